/*
 * Holds the one set of lifecycle hooks, created on first use.
 */
#include "LifecycleShell.h"

LifecycleShell& lifecycleShell()
{
    static LifecycleShell shell;
    return shell;
}
