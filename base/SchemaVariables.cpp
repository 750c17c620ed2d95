/*
 * Each table is described as data: one entry per column ties a struct member to the column name,
 * its database type, size, flags and default text. The objects are changeable inside this source,
 * while the rest of the program sees them through the const references at the end. As these are
 * references and not copies, a default replaced at run time shows at once to every user of them.
 * Member type and column type must agree: qint32 with dbLong, qint16 with dbInteger, quint8 with
 * dbByte, QString with dbText or dbMemo.
 */
#include "SchemaVariables.h"

namespace {

// Not const: the language texts replace some [Name] defaults at run time.
TableDefinition VAMIB = TableDefinition::of<svAMIB>("VAMIB", {
    field<&svAMIB::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svAMIB::Name>("[Name]", dbText, 32, dbVariableField, "AMIB_0"),
    field<&svAMIB::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svAMIB::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svAMIB::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svAMIB::PVID>("[PVID]", dbLong, 4, dbFixedField, "0"),
    field<&svAMIB::MultiplexID>("[MultiplexID]", dbLong, 4, dbFixedField, "0"),
    field<&svAMIB::FktID>("[FktID]", dbLong, 4, dbFixedField, "0"),
    field<&svAMIB::FktState>("[FktState]", dbByte, 1, dbFixedField, "0"),
    field<&svAMIB::Mode>("[Mode]", dbByte, 1, dbFixedField, "4"),
    field<&svAMIB::VarState>("[VarState]", dbInteger, 2, dbFixedField, "0"),
    field<&svAMIB::Type>("[Type]", dbByte, 1, dbFixedField, "1"),
    field<&svAMIB::DecimalSet>("[DecimalSet]", dbByte, 1, dbFixedField, "0"),
    field<&svAMIB::Oplaus>("[Oplaus]", dbText, 32, dbVariableField, nullptr),
    // Kind letter of a limit not yet given: a blank, code 32 in the database and in memory.
    field<&svAMIB::OplType>("[OplType]", dbByte, 1, dbFixedField, " "),
    field<&svAMIB::Uplaus>("[Uplaus]", dbText, 32, dbVariableField, nullptr),
    field<&svAMIB::UplType>("[UplType]", dbByte, 1, dbFixedField, " "),
    field<&svAMIB::DefType>("[DefType]", dbByte, 1, dbFixedField, "K"),
    field<&svAMIB::DefVal>("[DefVal]", dbText, 32, dbVariableField, "0"),
});

// The first eleven columns, CommonID to VarState, are the same in VAMIB, VDMIB and VSMIB apart
// from the default name, so a change to one of them usually belongs in all three. DefVal differs:
// one byte here, but a text of up to 32 characters in VAMIB.
TableDefinition VDMIB = TableDefinition::of<svDMIB>("VDMIB", {
    field<&svDMIB::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svDMIB::Name>("[Name]", dbText, 32, dbVariableField, "DMIB_0"),
    field<&svDMIB::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svDMIB::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB::PVID>("[PVID]", dbLong, 4, dbFixedField, "0"),
    field<&svDMIB::MultiplexID>("[MultiplexID]", dbLong, 4, dbFixedField, "0"),
    field<&svDMIB::FktID>("[FktID]", dbLong, 4, dbFixedField, "0"),
    field<&svDMIB::FktState>("[FktState]", dbByte, 1, dbFixedField, "0"),
    field<&svDMIB::Mode>("[Mode]", dbByte, 1, dbFixedField, "4"),
    field<&svDMIB::VarState>("[VarState]", dbInteger, 2, dbFixedField, "0"),
    field<&svDMIB::DefVal>("[DefVal]", dbByte, 1, dbFixedField, "0"),
    field<&svDMIB::Text_0ID>("[Text_0ID]", dbLong, 4, dbFixedField, "0"),
    field<&svDMIB::Text_1ID>("[Text_1ID]", dbLong, 4, dbFixedField, "0"),
});

// Length is a single byte, so it cannot exceed 255, and its column default is 20. DefStr is a
// memo: like the other memo columns it is given size 0 and no default, so this definition puts no
// length limit on it.
TableDefinition VSMIB = TableDefinition::of<svSMIB>("VSMIB", {
    field<&svSMIB::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svSMIB::Name>("[Name]", dbText, 32, dbVariableField, "SMIB_0"),
    field<&svSMIB::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSMIB::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svSMIB::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSMIB::PVID>("[PVID]", dbLong, 4, dbFixedField, "0"),
    field<&svSMIB::MultiplexID>("[MultiplexID]", dbLong, 4, dbFixedField, "0"),
    field<&svSMIB::FktID>("[FktID]", dbLong, 4, dbFixedField, "0"),
    field<&svSMIB::FktState>("[FktState]", dbByte, 1, dbFixedField, "0"),
    field<&svSMIB::Mode>("[Mode]", dbByte, 1, dbFixedField, "4"),
    field<&svSMIB::VarState>("[VarState]", dbInteger, 2, dbFixedField, "0"),
    field<&svSMIB::Length>("[Length]", dbByte, 1, dbFixedField, "20"),
    field<&svSMIB::DefStr>("[DefStr]", dbMemo, 0, dbVariableField, nullptr),
});

// These rows have neither CommonID nor Name and are tied to others through ParentID and MibID. The
// column defaults are a count of 10 and a step of 1, whereas a fresh svMULTIPLEX holds 0 in both.
// The default letter A is the one c_aMibTypes gives to Analog.
TableDefinition VMULTIPLEX = TableDefinition::of<svMULTIPLEX>("VMULTIPLEX", {
    field<&svMULTIPLEX::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svMULTIPLEX::MibID>("[MibID]", dbLong, 4, dbFixedField, "0"),
    field<&svMULTIPLEX::MibType>("[MibType]", dbByte, 1, dbFixedField, "A"),
    field<&svMULTIPLEX::State>("[State]", dbByte, 1, dbFixedField, "0"),
    field<&svMULTIPLEX::MuxCount>("[MuxCount]", dbInteger, 2, dbFixedField, "10"),
    field<&svMULTIPLEX::Step>("[Step]", dbInteger, 2, dbFixedField, "1"),
    field<&svMULTIPLEX::MuxTabID>("[MuxTabID]", dbLong, 4, dbFixedField, "0"),
});

// ID carries dbAutoIncrField, so the database engine numbers new rows itself and the default of 0
// is not the number a row ends up with. Several rows can share a ParentID; Index is a separate
// 16-bit column and is not numbered by the engine. The default kind letter is K here, not the A of
// VMULTIPLEX.
TableDefinition VMIBLIST = TableDefinition::of<svMibList>("VMIBLIST", {
    field<&svMibList::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svMibList::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
    field<&svMibList::Index>("[Index]", dbInteger, 2, dbFixedField, "0"),
    field<&svMibList::MibID>("[MibID]", dbLong, 4, dbFixedField, "0"),
    field<&svMibList::MibType>("[MibType]", dbByte, 1, dbFixedField, "K"),
    field<&svMibList::State>("[State]", dbByte, 1, dbFixedField, "0"),
});

// MIBListID and DefaultID both default to 0, while DefaultType defaults to the letter A, so the
// type alone does not tell whether a default element was chosen. State takes two bytes here but
// only one in VMULTIPLEX and VMIBLIST; copying it into those would drop the upper byte.
TableDefinition VCOLLECTION = TableDefinition::of<svCOLLECTION>("VCOLLECTION", {
    field<&svCOLLECTION::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svCOLLECTION::Name>("[Name]", dbText, 32, dbVariableField, "ElementList_0"),
    field<&svCOLLECTION::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svCOLLECTION::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svCOLLECTION::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svCOLLECTION::MIBListID>("[MIBListID]", dbLong, 4, dbFixedField, "0"),
    field<&svCOLLECTION::DefaultID>("[DefaultID]", dbLong, 4, dbFixedField, "0"),
    field<&svCOLLECTION::DefaultType>("[DefaultType]", dbByte, 1, dbFixedField, "A"),
    field<&svCOLLECTION::State>("[State]", dbInteger, 2, dbFixedField, "0"),
});

// Built like VMIBLIST, with an engine-numbered ID and a separate Index, but TargetType is a
// four-byte number that defaults to 0 and not a one-byte kind letter. The two row types therefore
// cannot be exchanged for each other.
TableDefinition VELEMENTLIST = TableDefinition::of<svElementList>("VELEMENTLIST", {
    field<&svElementList::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svElementList::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
    field<&svElementList::Index>("[Index]", dbInteger, 2, dbFixedField, "0"),
    field<&svElementList::TargetID>("[TargetID]", dbLong, 4, dbFixedField, "0"),
    field<&svElementList::TargetType>("[TargetType]", dbLong, 4, dbFixedField, "0"),
    field<&svElementList::State>("[State]", dbInteger, 2, dbFixedField, "0"),
});

// Holds just the four columns that also open the variable tables, without a Group1 of its own.
TableDefinition VGROUP = TableDefinition::of<svGROUP>("VGROUP", {
    field<&svGROUP::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svGROUP::Name>("[Name]", dbText, 32, dbVariableField, "Group_0"),
    field<&svGROUP::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svGROUP::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
});

}  // namespace

// The references can be bound before the objects behind them are built. A static initialiser in
// another source must therefore not read a definition, as the order between sources is not fixed;
// use them once main has started.
const TableDefinition& VAMIB_Def = VAMIB;
const TableDefinition& VDMIB_Def = VDMIB;
const TableDefinition& VSMIB_Def = VSMIB;
const TableDefinition& VMULTIPLEX_Def = VMULTIPLEX;
const TableDefinition& VMIBLIST_Def = VMIBLIST;
const TableDefinition& VCOLLECTION_Def = VCOLLECTION;
const TableDefinition& VELEMENTLIST_Def = VELEMENTLIST;
const TableDefinition& VGROUP_Def = VGROUP;
