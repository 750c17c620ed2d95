/*
 * Tests loading shared libraries by path, finding them by name pattern, and looking up functions
 * that the host registers by name. The good case uses the sample library from SAMPLE_MODULE_DIR,
 * so that must be built first; the bad case writes a text file with a library's name.
 */
#include "HostFunctions.h"
#include "Module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(Module, OpensByAbsolutePathOnly)
{
    std::string error;
    EXPECT_EQ(Module::open("Sample___One.so", &error), nullptr);
    EXPECT_NE(error.find("absolute"), std::string::npos);

    // The pattern matches without regard to case, but the path returned keeps the spelling on
    // disk.
    auto found = findModules(SAMPLE_MODULE_DIR, "SAMPLE___*.SO");
    ASSERT_EQ(found.size(), 1u);
    auto module = Module::open(found[0], &error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_EQ(module->fileName(), "Sample___One.so");
    EXPECT_EQ(module->version(), "2.1.0");
    auto answer = module->function<int (*)()>("Answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(module->symbol("Missing"), nullptr);
}

TEST(Module, BrokenFileGivesErrorNotCrash)
{
    const auto dir = std::filesystem::temp_directory_path() / "vistrel_module_test";
    std::filesystem::create_directories(dir);
    const auto path = dir / "dev___broken.so";
    std::ofstream(path) << "not a library";
    std::string error;
    EXPECT_EQ(Module::open(path.string(), &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(findModules(dir.string(), "dev___*.dll").empty());
    // The search goes by name alone: the broken file is found, and only opening it fails.
    EXPECT_EQ(findModules(dir.string(), "DEV___*.SO").size(), 1u);
    EXPECT_TRUE(findModules((dir / "missing").string(), "*").empty());
    std::filesystem::remove_all(dir);
}

TEST(Module, MajorVersionIsTheLeadingNumber)
{
    // A leading zero does not matter, so "02.01" gives 2. Text that does not start with a digit
    // gives 0.
    const std::pair<const char*, int> cases[] = {{"2.0.1", 2}, {"02.01", 2}, {"1.0", 1}, {"", 0}, {"x2", 0}, {"10", 10}};
    for (auto [text, major] : cases)
        EXPECT_EQ(majorVersion(text), major) << text;
}

namespace {
int hostAnswer() { return 7; }
}

TEST(HostFunctions, MissingNamesAnswerNull)
{
    registerHostFunction("g_Answer", reinterpret_cast<void*>(&hostAnswer));
    auto fn = reinterpret_cast<int (*)()>(hostFunction("g_Answer"));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(), 7);
    EXPECT_EQ(hostFunction("g_Missing"), nullptr);
    EXPECT_EQ(hostFunction(nullptr), nullptr);
}
