/*
 * Connects the table-building steps to a generator, which then calls them by name or through its
 * hooks without knowing their shared state. One state object is created for each installation and
 * bound into the callbacks that need it, so what a preparing or numbering step leaves there is
 * found by the storing steps after it. The same state answers the run's questions about positions
 * and expected sizes, and is reset through a hook.
 */
#include "TableEmitters.h"

#include "CCodeGenerator.h"

std::shared_ptr<EmitterState> InstallTableEmitters(CCodeGenerator& generator)
{
    auto state = std::make_shared<EmitterState>();
    // The maps get the address of the generator's own counter, so the returned state must not be
    // used for lookups once the generator is gone.
    state->maps.countWarningsInto(&generator.warningCount());
    using Step = int (*)(CCodeGenerator&, EmitterState&);
    const std::pair<const char*, Step> steps[] = {
        {"NumberVFTAST", &NumberVFTAST}, {"PrepareVDMIB", &PrepareVDMIB}, {"PrepareVAMIB", &PrepareVAMIB},
        {"PrepareVSMIB", &PrepareVSMIB}, {"StoreVFUNCT", &StoreVFUNCT},   {"StoreVFTAST", &StoreVFTAST},
        {"StoreVDMIB", &StoreVDMIB},     {"StoreVAMIB", &StoreVAMIB},     {"StoreVSMIB", &StoreVSMIB},
        {"InitLanguageTables", &InitLanguageTables}, {"StoreLanguageDefinitions", &StoreLanguageDefinitions},
        {"StoreVERRORMSG", &StoreVERRORMSG}, {"StoreVSTATUSMSG", &StoreVSTATUSMSG}, {"StoreVSYSTEMMSG", &StoreVSYSTEMMSG},
        {"StoreVCONDITION", &StoreVCONDITION}, {"StoreVMULTIPLEX", &StoreVMULTIPLEX}, {"StoreVFASTKEY", &StoreVFASTKEY},
        {"StoreVWINDOW", &StoreVWINDOW},       {"StoreVHCURVE1", &StoreVHCURVE1},     {"StoreVHCURVE2", &StoreVHCURVE2},
        {"StoreVHMIB", &StoreVHMIB},           {"StoreVCURVE", &StoreVCURVE},
        {"StoreVSTAGRAF", &StoreVSTAGRAF}, {"StoreVSTALINE", &StoreVSTALINE}, {"StoreVFIELD", &StoreVFIELD},
        {"StoreVDDIB", &StoreVDDIB},
        {"StoreVTMIB", &StoreVTMIB},     {"StoreVGMIB", &StoreVGMIB},     {"StoreVBMIB", &StoreVBMIB},
        {"StoreVMIBLIST", &StoreVMIBLIST}, {"StoreVSOFTKEY", &StoreVSOFTKEY}, {"StoreVSCAL", &StoreVSCAL},
        {"StoreVPRINTRECORD1", &StoreVPRINTRECORD1}, {"StoreVPRINTRECORD2", &StoreVPRINTRECORD2},
        {"StoreVDRIVER1", &StoreVDRIVER1}, {"StoreDriverPositions", &StoreDriverPositions},
        {"StoreVDRIVER2", &StoreVDRIVER2}, {"StoreVPC", &StoreVPC}, {"StoreVSTATION", &StoreVSTATION},
        {"StoreVRECIPE", &StoreVRECIPE},
    };
    // The state and the function pointer are captured by value: the array of steps is gone when
    // this function returns, while the callbacks live on.
    for (const auto& [name, step] : steps)
        generator.emitters().set(name, [state, step](CCodeGenerator& g) { return step(g, *state); });

    // Page texts and text tables are built per slot and language, which the plain step signature
    // cannot carry, so they have callbacks of their own.
    generator.emitters().storePageTexts = [state](CCodeGenerator& g, int slot, int language) {
        return StorePageTexts(g, *state, slot, language);
    };
    generator.emitters().storeTextTable = [state](CCodeGenerator& g, TextTable table, int slot, int language) {
        return StoreTextTable(g, *state, table, slot, language);
    };

    // The hooks set here replace whatever was there before; resetEmitters alone is chained.
    GeneratorHooks& hooks = generator.hooks();
    hooks.addPopupWindows = &AddPopupWindows;
    hooks.numberPagesWithoutMenuKey = [state](CCodeGenerator& g) { NumberPagesWithoutMenuKey(g, *state); };
    hooks.sureBytesOfStep = [state](std::string_view step) { return SureBytesOfStep(*state, step); };
    hooks.findPosition = [state](const char* table, int32_t id) { return state->maps.find(table, id); };
    // Another hook may already be there (name records of other emitters): both run.
    hooks.resetEmitters = [state, earlier = hooks.resetEmitters](CCodeGenerator& g) {
        if (earlier)
            earlier(g);
        state->reset(g.restartPass());
    };
    return state;
}

// The names compared here must match those registered above: a step renamed in one place only
// would fall through to 0. That 0 means nothing is known in advance, not that the step stores
// nothing.
qint64 SureBytesOfStep(const EmitterState& state, std::string_view step)
{
    if (step == "StoreVDMIB")
        return PreparedVariableBytes(state, 'D');
    if (step == "StoreVAMIB")
        return PreparedVariableBytes(state, 'A');
    if (step == "StoreVSMIB")
        return PreparedVariableBytes(state, 'S');
    // Read from the state rather than counted here, so it is only as current as the last count of
    // the field rows.
    if (step == "StoreVFIELD")
        return state.fieldTableBytes;
    return 0;
}
