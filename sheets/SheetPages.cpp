#include "SheetPages.h"

#include "StandInPages.h"

SheetPageFactories& sheetPageFactories()
{
    // Created on the first call and returned by reference, so an installed factory is seen by
    // every later caller.
    static SheetPageFactories factories;
    return factories;
}

std::unique_ptr<PlcConnectionPage> makePlcConnectionPage()
{
    if (sheetPageFactories().makePlcConnectionPage) {
        if (auto page = sheetPageFactories().makePlcConnectionPage())
            return page;
    }
    return std::make_unique<StandInPlcConnectionPage>();
}

std::unique_ptr<FunctionPage> makeFunctionPage()
{
    if (sheetPageFactories().makeFunctionPage) {
        if (auto page = sheetPageFactories().makeFunctionPage())
            return page;
    }
    return std::make_unique<StandInFunctionPage>();
}

std::unique_ptr<ScalingPage> makeScalingPage()
{
    if (sheetPageFactories().makeScalingPage) {
        if (auto page = sheetPageFactories().makeScalingPage())
            return page;
    }
    return std::make_unique<StandInScalingPage>();
}
