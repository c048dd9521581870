// Modules: the file a module name stands for, and entry names found only in
// the module itself.
#include "scenario/FCDll.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Folder of the scene modules the tests load, taken from the DEMO_GAME_FOLDER macro.
const std::string gameFolder = DEMO_GAME_FOLDER;

TEST(ModuleTest, NamesStandForSharedObjects) {
    struct Case {
        const char* name;
        const char* file;
    };
    // Only one trailing ".dll" is replaced, whatever its case: "SCENE.DLL" becomes "SCENE.so",
    // "a.dll.dll" becomes "a.dll.so", and "hoge" simply gains ".so".
    const Case cases[] = {{"resident.dll", "/resident.so"},
                          {"SCENE.DLL", "/SCENE.so"},
                          {"hoge", "/hoge.so"},
                          {"a.dll.dll", "/a.dll.so"}};
    for (const Case& c : cases) {
        const std::string path = FCDll::modulePath(c.name).text();
        // Only the tail is compared because the folder in front of it varies, while the leading
        // '/' shows the path is absolute.
        EXPECT_EQ(path.substr(path.size() - std::string(c.file).size()), c.file) << c.name;
        EXPECT_EQ(path[0], '/') << c.name;
    }
}

TEST(ModuleTest, EntriesComeOnlyFromTheModuleItself) {
    FCDll module;
    ASSERT_TRUE(module.load((gameFolder + "/scene2.dll").c_str()));
    EXPECT_EQ(module.fileName(), (gameFolder + "/scene2.dll").c_str());
    EXPECT_NE(module.procAddress("second"), nullptr);
    EXPECT_NE(module.procAddress("interlude"), nullptr);
    // Exported by the C library and the class library, not by the module.
    EXPECT_EQ(module.procAddress("printf"), nullptr);
    EXPECT_EQ(module.procAddress("_ZN7FCOasys8instanceEv"), nullptr);
    EXPECT_EQ(module.procAddress("INIT_ENTRY"), nullptr);
    // A null name gives null rather than a lookup.
    EXPECT_EQ(module.procAddress(nullptr), nullptr);
    EXPECT_TRUE(module.contains(module.procAddress("second")));
    // Once freed, lookups give null and the file name is empty again.
    module.free();
    EXPECT_EQ(module.procAddress("second"), nullptr);
    EXPECT_EQ(module.fileName(), "");
}

TEST(ModuleTest, FailedLoadLeavesTheObjectEmpty) {
    FCDll module;
    ASSERT_TRUE(module.load((gameFolder + "/scene1.dll").c_str()));
    // A failed load also drops the module loaded before it: the handle is null, the name empty,
    // and an error text is kept.
    EXPECT_FALSE(module.load((gameFolder + "/nowhere.dll").c_str()));
    EXPECT_EQ(module.handle(), nullptr);
    EXPECT_EQ(module.fileName(), "");
    EXPECT_GT(module.loadError().length(), 0);
}

} // namespace
