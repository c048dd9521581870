/*
 * Fills UxGameSettings from an open FCIniFile and derives a few values from the raw numbers. Each
 * key is read with the field's current value as its default, so a missing key keeps the field's
 * default. The two helpers below carry that default into the read.
 */
#include "app/UxGameSettings.h"

#include "app/FCIniFile.h"

#include <algorithm>

namespace {

void readText(FCIniFile& file, const char* section, const char* key, FCString& value) {
    // getString returns the file's own text, which the next read overwrites, so it is assigned
    // into value at once.
    value = file.getString(key, value, section);
}

void readInt(FCIniFile& file, const char* section, const char* key, int& value) {
    value = file.getInt(key, value, section);
}

// 1 and 0 decide; any other value leaves it to the flag bit.
bool decided(int value, int flags, int bit) {
    // For example, recmax -1 with FLAGS 0x2 gives true, while recmax 0 with FLAGS 0x2 gives false.
    return value == 0 || value == 1 ? value == 1 : (flags & bit) != 0;
}

} // namespace

void UxGameSettings::read(FCIniFile& file) {
    readText(file, "setting", "I18N", language);
    readText(file, "setting", "CLASS", className);
    readInt(file, "setting", "WINCNF", windowConfigDialog);
    readInt(file, "setting", "SS_SCENARIO", scenarioStack);
    readText(file, "setting", "TITLE", title);
    readText(file, "copyright", "TITLE", aboutTitle);
    readText(file, "copyright", "URL", url);
    readText(file, "copyright", "COPYRIGHT", copyright);
    readText(file, "copyright", "VERSION", version);
    readInt(file, "setting", "FIT", fit);
    readInt(file, "setting", "W_VIEW", viewWidth);
    readInt(file, "setting", "H_VIEW", viewHeight);
    readText(file, "setting", "USER_FOLDER", userFolder);
    readInt(file, "setting", "DPMODE", displayMode);
    readInt(file, "setting", "QUIET", quiet);
    readInt(file, "release", "debug", debug);
    readText(file, "release", "scenario", scenario);
    readText(file, "release", "entry", entry);
    readInt(file, "option", "IMECtrl", imeControl);
    readInt(file, "option", "FLAGS", flags);
    readInt(file, "option", "recmax", recmax);
    readInt(file, "option", "NoAbortCheck", noAbortCheck);
    readInt(file, "option", "resize", resize);
    readInt(file, "option", "resizeMode", resizeMode);
    readInt(file, "setting", "WinConfig", winConfig);
    readText(file, "setting", "PLUGIN_FOLDER", plugInFolder);
}

int UxGameSettings::scenarioStackKb() const {
    // Out-of-range values are pulled in: 1024 gives 2048, and 65536 gives 32768.
    return std::clamp(scenarioStack, 2048, 32768);
}

bool UxGameSettings::remembersMaximised() const {
    // Bit 0x2 of FLAGS.
    return decided(recmax, flags, 0x2);
}

bool UxGameSettings::skipsAbortCheck() const {
    // Bit 0x10 of FLAGS.
    return decided(noAbortCheck, flags, 0x10);
}
