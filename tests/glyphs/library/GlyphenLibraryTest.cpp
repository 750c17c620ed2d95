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
    dlclose(handle);
}
