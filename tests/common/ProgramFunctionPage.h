#pragma once
// The program's function page in the sheets while this lives, whatever stand-in the test
// binary installs otherwise.
#include "FunctionPageModel.h"
#include "SheetPages.h"

#include <memory>

class ProgramFunctionPage {
public:
    ProgramFunctionPage() : m_saved(sheetPageFactories())
    {
        sheetPageFactories().makeFunctionPage = [] { return std::make_unique<FunctionPageModel>(); };
    }
    ~ProgramFunctionPage() { sheetPageFactories() = m_saved; }
    ProgramFunctionPage(const ProgramFunctionPage&) = delete;
    ProgramFunctionPage& operator=(const ProgramFunctionPage&) = delete;

private:
    SheetPageFactories m_saved;
};
