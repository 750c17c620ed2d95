#pragma once
// The host's name-to-function table. Where a plug-in or device library calls the
// program "by name", it asks this table (handed over when it attaches); a missing name
// answers null and the caller skips the call.
#include <string>

extern "C" {
typedef void* (*HostLookupFn)(const char* name);
}

// Registers a function of the program under its exported name (replaces an earlier one).
void registerHostFunction(const std::string& name, void* function);
// The lookup handed to libraries.
extern "C" void* hostFunction(const char* name);
