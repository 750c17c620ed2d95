/*
 * Owns the single hook table, built on first call and shared by reference.
 */
#include "MainFrameHooks.h"

MainFrameHooks& mainFrameHooks()
{
    static MainFrameHooks hooks;
    return hooks;
}
