/*
 * Keeps one factory for all callers; assigning through the reference changes what later callers
 * get.
 */
#include "StyleListSource.h"

StyleListFactory& styleListFactory()
{
    static StyleListFactory factory;
    return factory;
}
