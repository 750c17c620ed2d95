/*
 * Keeps one process-wide map from names to function addresses, filled by registerHostFunction()
 * and read by hostFunction(), with a mutex held around each access.
 */
#include "HostFunctions.h"

#include <map>
#include <mutex>

namespace {
std::mutex g_mutex;
std::map<std::string, void*>& table()
{
    static std::map<std::string, void*> functions;
    return functions;
}
}  // namespace

void registerHostFunction(const std::string& name, void* function)
{
    std::lock_guard lock(g_mutex);
    table()[name] = function;
}

extern "C" void* hostFunction(const char* name)
{
    if (!name)
        return nullptr;
    std::lock_guard lock(g_mutex);
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second;
}
