/*
 * Fixed tables for type choices, function events and default functions, with the small functions
 * that search them. Position carries meaning: an event's number is its index in c_FunctionEvents,
 * and SetEventBit turns that number into a bit in one of two 32-bit words. Inserting or reordering
 * names therefore changes the meaning of masks already stored.
 */
#include "SharedVocabulary.h"

// Values are bit masks and some overlap: Analog, 124, includes the bits of Long, Float and both
// unsigned types (8 + 16 + 32 + 64), and Pointbar, 144, is 128 + 16. The empty row after String
// ends the first list; the second starts at Long.
const sTypeEntry c_aMibTypes[12] = {
    {"Digital", 1, 'D', 51835},
    {"Analog", 124, 'A', 51834},
    {"String", 2, 'S', 51836},
    {"", 0, 0, 0},
    {"Long", 8, 'L', 51403},
    {"Float", 16, 'F', 51411},
    {"unsigned Integer", 32, 'J', 51402},
    {"unsigned Long", 64, 'M', 51404},
    {"Bar", 128, 'B', 51838},
    {"Trend", 256, 'H', 51839},
    {"Pointbar", 144, 'p', 51894},
    {"", 0, 0, 0},
};

// Default is -1, all bits set, so it matches every mask but 0. Zeigergrafik, 768, is 256 + 512 and
// is offered with either bit.
const sTypeEntry c_aFieldDispTypes[14] = {
    {"Default", -1, 0, 51533},
    {"Dezimal", 1, 1, 51413},
    {"Hexadezimal", 2, 2, 51414},
    {"Binär", 4, 3, 51415},
    {"Fixed", 8, 4, 51416},
    {"Float", 16, 5, 51411},
    {"String", 32, 6, 51836},
    {"", 0, 0, 0},
    {"Textliste", 64, 7, 51841},
    {"Grafikliste", 128, 8, 51840},
    {"Balkengrafik", 256, 9, 51838},
    {"Kurvengrafik", 512, 10, 51839},
    {"Touchfeld", 1024, 11, 26},
    {"Zeigergrafik", 768, 12, 51894},
};

const sTypeEntry c_aFieldTypes[4] = {
    {"Sollwert", 1, 'S', 51632},
    {"Istwert", 2, 'I', 51633},
    {"Soll-/Istwert", 4, 'W', 51655},
    {"", 0, 0, 0},
};

std::vector<const sTypeEntry*> g_TypeEntriesForMask(std::span<const sTypeEntry> table, qint32 mask)
{
    std::vector<const sTypeEntry*> offered;
    for (const sTypeEntry& entry : table) {
        // Stops at the empty row instead of skipping it, so a caller who wants the second list
        // must pass a span that starts behind it.
        if (entry.value == 0)
            break;
        if (entry.value & mask)
            offered.push_back(&entry);
    }
    // The pointers lead into the caller's table, which must outlive the result.
    return offered;
}

const char* const c_FunctionEvents[FunctionEventCount] = {
    "OnVarInit",      "OnVarInput",       "OnVarOutput",     "OnVarDataRec",    "OnVarMessage",    "OnVarCurve",
    "OnKeyPressed",   "OnKeyReleased",    "OnKeyRepeat",     "OnPageSelect",    "OnPageOpen",      "OnPageLeave",
    "OnPageRefresh",  "OnFieldSelect",    "OnFieldLeave",    "OnMessageArrive", "OnMessageDepart", "OnMessageAck",
    "OnAlarmArrive",  "OnAlarmDepart",    "OnAlarmAck",      "OnEventArrive",   "OnEventDepart",   "OnSystemArrive",
    "OnSystemDepart", "OnRecipeRead",     "OnRecipeWrite",   "OnRecipeReadPLC", "OnRecipeWritePLC", "OnInitPre",
    "OnInitPost",     "OnInitSystem",     "OnInitConnect",   "OnInitComActiv",  "OnPrintHardc",    "OnPrintMessLog",
    "OnPrintUser",    "OnAmibInit",       "OnDmibInit",      "OnSmibInit",      "OnInputOutput",   "OnTextList",
    "OnBarGraph",     "OnGraphicList",    "On45",            "On46",            "On47",            "On48",
    "On49",           "On50",             "On51",            "On52",            "On53",            "On54",
    "On55",           "On56",             "On57",            "On58",            "On59",            "On60",
    "On61",           "On62",             "On63",            "On64",
};

// Exact and case-sensitive; the -1 for an unknown name is ignored by SetEventBit. On45 gives 44,
// as names count from 1.
int FindFunctionEvent(const QString& name)
{
    for (int event = 0; event < FunctionEventCount; ++event)
        if (name == QLatin1StringView(c_FunctionEvents[event]))
            return event;
    return -1;
}

void SetEventBit(int event, bool on, quint32* low, quint32* high)
{
    if (event < 0 || event >= FunctionEventCount)
        return;
    quint32* word = event < 32 ? low : high;
    if (!word)
        return;
    // Event 44 goes to the high word as bit 12.
    const quint32 bit = quint32(1) << (event % 32);
    *word = on ? (*word | bit) : (*word & ~bit);
}

const QString c_strDefFunctions[DefFunctionCount] = {
    QStringLiteral("BITSET.FCT"),
    QStringLiteral("BITRESET.FCT"),
    QStringLiteral("BITTOG.FCT"),
    QStringLiteral("CHNGPAGE.FCT"),
};

// Matched by index with c_strDefFunctions: CHNGPAGE.FCT, at 3, has 1573.
const qint16 c_nDefFunctionsNo[DefFunctionCount] = {1668, 1669, 1670, 1573};
