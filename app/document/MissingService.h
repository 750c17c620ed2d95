#pragma once
// The parts of the program the document calls that are not built yet: a call does
// nothing, returns a neutral answer and says so in the output window.
#include <functional>
#include <utility>

// Writes "<name> is not available in this version yet." to the output window.
void reportMissingService(const char* name);

// Calls fn when it is set, else reports name and returns fallback.
template <class R, class... Params, class... Args>
R callService(const std::function<R(Params...)>& fn, const char* name, R fallback, Args&&... args)
{
    if (!fn) {
        reportMissingService(name);
        return fallback;
    }
    return fn(std::forward<Args>(args)...);
}

template <class... Params, class... Args>
void callService(const std::function<void(Params...)>& fn, const char* name, Args&&... args)
{
    if (!fn) {
        reportMissingService(name);
        return;
    }
    fn(std::forward<Args>(args)...);
}
