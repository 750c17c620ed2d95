// Runs a test binary for CTest so that each test runs once per test run, not twice.
//
//   test_result --whole <binary>          runs every test of <binary> in one process and keeps
//                                         the results for this CTest run
//   test_result <binary> <arguments...>   one test (--gtest_filter=<name>): answers the result of
//                                         the whole run of the same CTest run when there is one,
//                                         else runs the test in a process of its own
//
// The whole run's results are kept under the CTest process's id, so that a later CTest run that
// selects single tests (ctest -R) never reads an older run's results: those tests run alone.
// VISTREL_TEST_ALONE=1 runs every test alone, as a check that no test needs another's leftovers.

// Without Qt: a test run starts this once per test, and loading Qt took most of its time.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string resultsPrefix(const std::string& binary)
{
    return fs::path(binary).filename().string() + ".whole-";
}

fs::path resultsFile(const std::string& binary)
{
    return fs::path(binary).parent_path()
         / (resultsPrefix(binary) + std::to_string(getppid()) + ".json");
}

[[noreturn]] void run(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::perror(arguments[0].c_str());
    std::exit(127);
}

[[noreturn]] void runWhole(const std::string& binary)
{
    // A run that ends early (a crash, a timeout) must leave no results behind.
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(binary).parent_path(), ignored))
        if (entry.path().filename().string().starts_with(resultsPrefix(binary)))
            fs::remove(entry.path(), ignored);
    run({binary, "--gtest_output=json:" + resultsFile(binary).string()});
}

// The test's entry in the whole run's results, or null.
const nlohmann::json* findResult(const nlohmann::json& results, const std::string& name)
{
    const auto suites = results.find("testsuites");
    if (suites == results.end() || !suites->is_array())
        return nullptr;
    for (const nlohmann::json& suite : *suites) {
        const std::string prefix = suite.value("name", "") + ".";
        const auto tests = suite.find("testsuite");
        if (!name.starts_with(prefix) || tests == suite.end() || !tests->is_array())
            continue;
        for (const nlohmann::json& test : *tests)
            if (prefix + test.value("name", "") == name)
                return &test;
    }
    return nullptr;
}

// Prints the result as GoogleTest would and answers the exit code; -1 when the whole run has
// no result for the test.
int report(const std::string& binary, const std::string& name)
{
    std::ifstream file(resultsFile(binary));
    if (!file)
        return -1;
    const nlohmann::json results = nlohmann::json::parse(file, nullptr, false);
    const nlohmann::json* test = results.is_object() ? findResult(results, name) : nullptr;
    if (!test || !test->is_object() || test->value("status", "") != "RUN")
        return -1;
    const std::string time = test->value("time", "");
    std::printf("Result of the whole run of %s (run alone: %s --gtest_filter=%s)\n",
                fs::path(binary).filename().c_str(), binary.c_str(), name.c_str());
    std::printf("[ RUN      ] %s\n", name.c_str());
    const nlohmann::json failures = test->value("failures", nlohmann::json::array());
    for (const nlohmann::json& failure : failures)
        std::printf("%s\n", failure.is_object() ? failure.value("failure", "").c_str() : "");
    if (!failures.empty()) {
        std::printf("[  FAILED  ] %s (%s)\n", name.c_str(), time.c_str());
        return 1;
    }
    if (test->value("result", "") == "SKIPPED")
        std::printf("[  SKIPPED ] %s (%s)\n", name.c_str(), time.c_str());
    else
        std::printf("[       OK ] %s (%s)\n", name.c_str(), time.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--whole")
        runWhole(argv[2]);
    if (argc < 2) {
        std::fprintf(stderr, "usage: test_result --whole <binary> | test_result <binary> <arguments...>\n");
        return 2;
    }
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const char* alone = std::getenv("VISTREL_TEST_ALONE");
    if (!alone || std::string(alone) != "1") {
        for (const std::string& argument : arguments) {
            if (!argument.starts_with("--gtest_filter="))
                continue;
            int code = -1;
            try {
                code = report(arguments[0], argument.substr(15));
            } catch (const nlohmann::json::exception&) {
                // Results of another shape: the test runs alone.
            }
            if (code >= 0)
                return code;
        }
    }
    run(arguments);
}
