/*
 * Tests SettingsStore, which keeps string values in one ini file addressed by a root, a key path
 * and a value name. Paths and names match regardless of case, values come back exactly as given,
 * surrounding spaces and the empty text included, and roots are kept apart. Null roots and values
 * with line breaks are refused before any file exists. forUser places the store under
 * XDG_CONFIG_HOME.
 */
#include "platform/files/SettingsStore.h"
#include "tests/config/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(SettingsStoreTest, KeepsValuesPerKeyAcrossInstances) {
    TempFolder temp;
    // Neither parent folder exists yet; the successful writes and the reread show they get
    // created.
    SettingsStore store(temp.path("deep/er/registry.ini"));
    std::string value = "unchanged";
    // A failed read leaves the out value as it was.
    EXPECT_FALSE(store.getString(HKEY_CURRENT_USER, "EUDC\\932", "SystemDefaultEUDCFont", value));
    EXPECT_EQ(value, "unchanged");

    EXPECT_TRUE(store.setString(HKEY_CURRENT_USER, "EUDC\\932", "SystemDefaultEUDCFont",
                                "  C:\\fonts\\表.tte "));
    EXPECT_TRUE(store.setString(HKEY_CURRENT_USER, "EUDC\\936", "SystemDefaultEUDCFont", ""));

    SettingsStore again(temp.path("deep/er/registry.ini"));
    // A new store on the same path reads what the first wrote, with key path and value name given
    // in other case.
    EXPECT_TRUE(again.getString(HKEY_CURRENT_USER, "eudc\\932", "systemdefaulteudcfont", value));
    EXPECT_EQ(value, "  C:\\fonts\\表.tte ");
    EXPECT_TRUE(again.getString(HKEY_CURRENT_USER, "EUDC\\936", "SystemDefaultEUDCFont", value));
    EXPECT_EQ(value, "");
    // The same key under the local machine root was never written.
    EXPECT_FALSE(again.getString(HKEY_LOCAL_MACHINE, "EUDC\\932", "SystemDefaultEUDCFont", value));
}

TEST(SettingsStoreTest, RefusesUnknownRootsAndLineBreaks) {
    TempFolder temp;
    SettingsStore store(temp.path("registry.ini"));
    std::string value;
    EXPECT_FALSE(store.setString(HKEY(nullptr), "EUDC\\932", "v", "x"));
    EXPECT_FALSE(store.setString(HKEY_CURRENT_USER, "EUDC\\932", "v", "a\nb"));
    EXPECT_FALSE(store.getString(HKEY(nullptr), "EUDC\\932", "v", value));
    // Refused calls create no file at all.
    EXPECT_EQ(temp.fileCount(), 0);
}

TEST(SettingsStoreTest, UserStoreLivesInTheConfigurationHome) {
    TempFolder temp;
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    std::string previous = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", temp.folder().c_str(), 1);
    EXPECT_EQ(SettingsStore::forUser().path(), temp.path("lumivex/registry.ini"));
    // Puts the previous value back, or unsets the variable if there was none.
    saved ? setenv("XDG_CONFIG_HOME", previous.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

} // namespace
