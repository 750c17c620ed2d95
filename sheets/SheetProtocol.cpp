/*
 * Supplies a page check that passes unconditionally, non-zero meaning valid.
 */
#include "SheetProtocol.h"

int PageAlwaysValid()
{
    return 1;
}
