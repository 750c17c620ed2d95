#pragma once
// Vocabulary shared by editors and generators: kinds of variables, display and field
// types, function events and the built-in function files.
#include <QString>
#include <QtGlobal>

#include <span>
#include <vector>

// One word of a vocabulary table: its name, a mask value, the code a choice stands for
// (a kind letter or a running number) and the language text shown for it.
struct sTypeEntry {
    const char* name;
    qint32 value;
    qint32 code;
    qint32 stringId;
};

// A list ends before the first entry whose value is 0; the entries behind that end row
// still belong to the table and are reached by index.
extern const sTypeEntry c_aMibTypes[12];        // variable kinds; code = kind letter
extern const sTypeEntry c_aFieldDispTypes[14];  // display types of fields; code = running number
extern const sTypeEntry c_aFieldTypes[4];       // field types; code = letter

// The entries a list offers for mask: in table order up to the end row, every entry whose
// value shares a bit with mask.
std::vector<const sTypeEntry*> g_TypeEntriesForMask(std::span<const sTypeEntry> table, qint32 mask);

// The 64 function events; an event's number is its position. A set of events is two
// 32-bit masks: events 0 to 31 in the first, 32 to 63 in the second, each at its number
// modulo 32.
inline constexpr int FunctionEventCount = 64;
extern const char* const c_FunctionEvents[FunctionEventCount];
// The number of the event named exactly so (letter case counts); -1 when none.
int FindFunctionEvent(const QString& name);
// Sets (on) or clears the event's bit in the pair of masks; other numbers change nothing.
void SetEventBit(int event, bool on, quint32* low, quint32* high);

// Built-in function files and their function numbers: a function row ([FktFile], [FktID])
// made for one of them.
inline constexpr int DefFunctionCount = 4;
extern const QString c_strDefFunctions[DefFunctionCount];
extern const qint16 c_nDefFunctionsNo[DefFunctionCount];
