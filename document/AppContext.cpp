/*
 * Constructs the one shared context on the first call.
 */
#include "AppContext.h"

AppContext& appContext()
{
    static AppContext context;
    return context;
}
