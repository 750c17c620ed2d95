#pragma once
// Globals that every test must leave as it found them, so that a test binary passes in any
// order of its tests. A binary names its own, with a static LeftoverGlobal in one of its files;
// after each test the value is compared with the one before it, and a changed value fails that
// test, naming the global.
#include <functional>
#include <string>

struct LeftoverGlobal {
    LeftoverGlobal(const char* name, std::function<std::string()> value);
};
