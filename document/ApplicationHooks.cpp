/*
 * Hands out one shared hook table, created on first use.
 */
#include "ApplicationHooks.h"

ApplicationHooks& applicationHooks()
{
    static ApplicationHooks hooks;
    return hooks;
}
