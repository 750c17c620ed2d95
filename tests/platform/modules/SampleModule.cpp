// Exports two unmangled C functions for ModuleTest.cpp to find by name.
extern "C" const char* ModuleVersion() { return "2.1.0"; }
extern "C" int Answer() { return 42; }
