// The library loads by absolute path on its own and answers its version by name.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

TEST(GlyphenLibrary, LoadsAndReportsItsVersion)
{
    const std::string path = std::string(VISTREL_BIN_DIR) + "/libGlyphen.so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    using VersionFn = const char* (*)();
    auto version = reinterpret_cast<VersionFn>(dlsym(handle, "ModuleVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version(), "1.0.0.0");
    // The program looks these up by their plain names.
    for (const char* name : {"Glyphen", "Convert_A", "Convert_B", "GetFontComments", "ResetConvertTables"})
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    using ConvertFn = unsigned (*)(unsigned);
    auto convertA = reinterpret_cast<ConvertFn>(dlsym(handle, "Convert_A"));
    ASSERT_NE(convertA, nullptr);
    EXPECT_EQ(convertA(0x180), 0xC7u);
    dlclose(handle);
}
