/*
 * Builds the run's ordered list of named steps from a constant table, to which functions are
 * attached later. The constructor copies the rows in array order, each with an empty function, and
 * set() finds an entry by a linear search on its name.
 */
#include "EmitterTable.h"

namespace {

struct Row {
    int step;
    const char* name;
    bool ends;
};

// Array order is the order of entries(), also among rows that share a step number. Names must stay
// unique, since set() stops at the first match.
constexpr Row Order[] = {
    {1, "InitLanguageTables", false},
    {2, "NumberVFTAST", true},
    {3, "LanguageSteps", false},
    {4, "StoreLanguageDefinitions", false},
    {5, "PrepareVDMIB", true},       {5, "PrepareVAMIB", true},       {5, "PrepareVSMIB", true},
    {6, "StoreVTMIB", true},         {6, "StoreVGMIB", true},
    {7, "StoreVHCURVE1", true},
    {8, "StoreVPRINTRECORD1", true},
    {9, "StoreVDRIVER1", true},      {9, "StoreDriverPositions", true}, {9, "StoreVDRIVER2", true},
    {9, "StoreVPC", true},           {9, "StoreVSTATION", true},
    {10, "StoreVCURVE", true},
    {11, "StoreVMIBLIST", true},
    {12, "StoreVRECIPE", true},
    {13, "StoreVMULTIPLEX", true},
    {14, "StoreVSCAL", true},
    {15, "StoreVBMIB", true},
    {16, "StoreVHCURVE2", true},     {16, "StoreVHMIB", true},
    {17, "StoreVSTAGRAF", true},     {17, "StoreVSTALINE", true},
    {18, "StoreVCONDITION", true},
    {19, "StoreVFUNCT", true},
    {20, "StoreVSOFTKEY", true},
    {21, "StoreVFIELD", true},       {21, "StoreVDDIB", true},
    {22, "StoreVFTAST", true},
    {23, "StoreVPRINTRECORD2", true},
    {24, "StoreVERRORMSG", true},    {24, "StoreVSTATUSMSG", true},   {24, "StoreVSYSTEMMSG", true},
    {25, "StoreVFASTKEY", true},     {25, "StoreVWINDOW", true},
    {26, "StoreVDMIB", true},        {26, "StoreVAMIB", true},        {26, "StoreVSMIB", true},
};

}  // namespace

EmitterTable::EmitterTable()
{
    for (const Row& row : Order)
        m_entries.push_back({row.step, row.name, row.ends, {}});
}

bool EmitterTable::set(std::string_view name, EmitterFn fn)
{
    // Answers false although the row exists: this step works through storePageTexts and
    // storeTextTable, not through its entry's function.
    if (name == LanguageSteps)
        return false;
    for (EmitterEntry& entry : m_entries) {
        if (name == entry.name) {
            // Registering a name again replaces the earlier function.
            entry.run = std::move(fn);
            return true;
        }
    }
    return false;
}
