/*
 * Describes the tables for messages, recipes, print records, fast keys and printer control texts,
 * and gives indexed access to the 32 language columns of a printer row. The column lists tie
 * struct members to DAO columns at compile time and are published through the const references at
 * the end, so readers see the same objects that are modified in here. The indexed access goes
 * through a table of member pointers, which turns a slot number into one of the separately named
 * members. The slot table, the VESC columns and the struct must therefore keep the same set of
 * PR_Lngu members.
 */
#include "SchemaMessages.h"

#include <algorithm>

namespace {
// Position in this array is the slot number: entry 0 is PR_Lngu_00 and entry 31 is PR_Lngu_31, so
// the order must not change. Member pointers are used because the slots are separate struct
// members, and stepping from one to the next with pointer arithmetic would be undefined. The array
// length is fixed at 32; if an entry were dropped, the last one would silently become a null
// member pointer, and using it would be undefined behaviour.
QString svESC::* const ksvESCLnguSlots[32] = {
    &svESC::PR_Lngu_00, &svESC::PR_Lngu_01, &svESC::PR_Lngu_02, &svESC::PR_Lngu_03,
    &svESC::PR_Lngu_04, &svESC::PR_Lngu_05, &svESC::PR_Lngu_06, &svESC::PR_Lngu_07,
    &svESC::PR_Lngu_08, &svESC::PR_Lngu_09, &svESC::PR_Lngu_10, &svESC::PR_Lngu_11,
    &svESC::PR_Lngu_12, &svESC::PR_Lngu_13, &svESC::PR_Lngu_14, &svESC::PR_Lngu_15,
    &svESC::PR_Lngu_16, &svESC::PR_Lngu_17, &svESC::PR_Lngu_18, &svESC::PR_Lngu_19,
    &svESC::PR_Lngu_20, &svESC::PR_Lngu_21, &svESC::PR_Lngu_22, &svESC::PR_Lngu_23,
    &svESC::PR_Lngu_24, &svESC::PR_Lngu_25, &svESC::PR_Lngu_26, &svESC::PR_Lngu_27,
    &svESC::PR_Lngu_28, &svESC::PR_Lngu_29, &svESC::PR_Lngu_30, &svESC::PR_Lngu_31,
};
}  // namespace

// Returns the member itself, so an assignment through the result changes this row, and the
// reference lives only as long as the row does. For example, lngu(7) picks the eighth entry of the
// slot table and yields PR_Lngu_07.
QString& svESC::lngu(int slot)
{
    // Reports a wrong slot in debug builds. Where Qt's assertions are compiled out, only the clamp
    // below takes effect.
    Q_ASSERT(slot >= 0 && slot < 32);
    // The clamp keeps the index inside the array: slot -1 becomes 0 and slot 40 becomes 31. A
    // caller with a wrong slot therefore gets the first or last text, not an error. The limits 0
    // and 31 belong to the array length and have to change with it.
    return this->*ksvESCLnguSlots[std::clamp(slot, 0, 31)];
}

// The overload for const rows. It repeats the lookup because the result must be a const reference;
// both bodies need the same bounds, or reading and writing a slot would reach different members.
const QString& svESC::lngu(int slot) const
{
    Q_ASSERT(slot >= 0 && slot < 32);
    return this->*ksvESCLnguSlots[std::clamp(slot, 0, 31)];
}

namespace {

// Not const: the language texts replace some [Name] defaults at run time.
TableDefinition VERRORMSG = TableDefinition::of<svERRORMSG>("VERRORMSG", {
    field<&svERRORMSG::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svERRORMSG::Name>("[Name]", dbText, 32, dbVariableField, "FaultMessage_0"),
    field<&svERRORMSG::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG::FktID>("[FktID]", dbLong, 4, dbFixedField, "0"),
    field<&svERRORMSG::FktState>("[FktState]", dbByte, 1, dbFixedField, "0"),
    field<&svERRORMSG::Prio>("[Prio]", dbByte, 1, dbFixedField, "0"),
    field<&svERRORMSG::TextID>("[TextID]", dbLong, 4, dbFixedField, "0"),
    field<&svERRORMSG::DDIBID>("[DDIBID]", dbLong, 4, dbFixedField, "0"),
    field<&svERRORMSG::ColorID>("[ColorID]", dbLong, 4, dbFixedField, "0"),
    field<&svERRORMSG::HelpID>("[HelpID]", dbLong, 4, dbFixedField, "0"),
    field<&svERRORMSG::ErrorNumber>("[ErrorNumber]", dbInteger, 2, dbFixedField, "0"),
    field<&svERRORMSG::ErrorGroup>("[ErrorGroup]", dbInteger, 2, dbFixedField, "0"),
    field<&svERRORMSG::PVID>("[PVID]", dbLong, 4, dbFixedField, "0"),
    field<&svERRORMSG::BitOffset>("[BitOffset]", dbLong, 4, dbFixedField, "-1"),
    field<&svERRORMSG::Symbol_Msg_Bit>("[Symbol_Msg_Bit]", dbText, 32, dbVariableField, nullptr),
});

// Has the same sixteen columns as VERRORMSG, in the same order, and differs only in the default of
// [Name]. BitOffset defaults to -1, not 0, so a row that was never given an offset can be told
// apart from one that uses offset 0. A column added to one of the two tables should be considered
// for the other as well.
TableDefinition VSTATUSMSG = TableDefinition::of<svSTATUSMSG>("VSTATUSMSG", {
    field<&svSTATUSMSG::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svSTATUSMSG::Name>("[Name]", dbText, 32, dbVariableField, "StatusMessage_0"),
    field<&svSTATUSMSG::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG::FktID>("[FktID]", dbLong, 4, dbFixedField, "0"),
    field<&svSTATUSMSG::FktState>("[FktState]", dbByte, 1, dbFixedField, "0"),
    field<&svSTATUSMSG::Prio>("[Prio]", dbByte, 1, dbFixedField, "0"),
    field<&svSTATUSMSG::TextID>("[TextID]", dbLong, 4, dbFixedField, "0"),
    field<&svSTATUSMSG::DDIBID>("[DDIBID]", dbLong, 4, dbFixedField, "0"),
    field<&svSTATUSMSG::ColorID>("[ColorID]", dbLong, 4, dbFixedField, "0"),
    field<&svSTATUSMSG::HelpID>("[HelpID]", dbLong, 4, dbFixedField, "0"),
    field<&svSTATUSMSG::ErrorNumber>("[ErrorNumber]", dbInteger, 2, dbFixedField, "0"),
    field<&svSTATUSMSG::ErrorGroup>("[ErrorGroup]", dbInteger, 2, dbFixedField, "0"),
    field<&svSTATUSMSG::PVID>("[PVID]", dbLong, 4, dbFixedField, "0"),
    field<&svSTATUSMSG::BitOffset>("[BitOffset]", dbLong, 4, dbFixedField, "-1"),
    field<&svSTATUSMSG::Symbol_Msg_Bit>("[Symbol_Msg_Bit]", dbText, 32, dbVariableField, nullptr),
});

// Covers the first thirteen columns of the two message tables above and stops after ErrorGroup.
// There is no PVID, BitOffset or Symbol_Msg_Bit, so code shared by the three kinds of message must
// not ask for these columns here. Like the other two, the table has no UseCount.
TableDefinition VSYSTEMMSG = TableDefinition::of<svSYSTEMMSG>("VSYSTEMMSG", {
    field<&svSYSTEMMSG::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svSYSTEMMSG::Name>("[Name]", dbText, 32, dbVariableField, "SystemMessage_0"),
    field<&svSYSTEMMSG::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG::FktID>("[FktID]", dbLong, 4, dbFixedField, "0"),
    field<&svSYSTEMMSG::FktState>("[FktState]", dbByte, 1, dbFixedField, "0"),
    field<&svSYSTEMMSG::Prio>("[Prio]", dbByte, 1, dbFixedField, "0"),
    field<&svSYSTEMMSG::TextID>("[TextID]", dbLong, 4, dbFixedField, "0"),
    field<&svSYSTEMMSG::DDIBID>("[DDIBID]", dbLong, 4, dbFixedField, "0"),
    field<&svSYSTEMMSG::ColorID>("[ColorID]", dbLong, 4, dbFixedField, "0"),
    field<&svSYSTEMMSG::HelpID>("[HelpID]", dbLong, 4, dbFixedField, "0"),
    field<&svSYSTEMMSG::ErrorNumber>("[ErrorNumber]", dbInteger, 2, dbFixedField, "0"),
    field<&svSYSTEMMSG::ErrorGroup>("[ErrorGroup]", dbInteger, 2, dbFixedField, "0"),
});

// The references to other objects are long IDs that default to 0, while BitOffset defaults to -1
// as in VERRORMSG, which keeps it distinct from a real offset 0. BitSymbol is the text beside it
// and has no default. Date, Time and Count are bracketed like all columns here, and need it
// because these words have a meaning of their own in Jet SQL. Date and Time are 16-bit integers,
// not DAO date values.
TableDefinition VRECIPE = TableDefinition::of<svRECIPE>("VRECIPE", {
    field<&svRECIPE::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svRECIPE::Name>("[Name]", dbText, 32, dbVariableField, "Recipe_0"),
    field<&svRECIPE::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svRECIPE::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svRECIPE::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svRECIPE::FktID>("[FktID]", dbLong, 4, dbFixedField, "0"),
    field<&svRECIPE::FktState>("[FktState]", dbByte, 1, dbFixedField, "0"),
    field<&svRECIPE::MIBListID>("[MIBListID]", dbLong, 4, dbFixedField, "0"),
    field<&svRECIPE::RecipeListID>("[RecipeListID]", dbLong, 4, dbFixedField, "0"),
    field<&svRECIPE::DemandBitPCID>("[DemandBitPCID]", dbLong, 4, dbFixedField, "0"),
    field<&svRECIPE::AcknowledgeID>("[AcknowledgeID]", dbLong, 4, dbFixedField, "0"),
    field<&svRECIPE::RecipeNameID>("[RecipeNameID]", dbLong, 4, dbFixedField, "0"),
    field<&svRECIPE::ReserveID>("[ReserveID]", dbLong, 4, dbFixedField, "0"),
    field<&svRECIPE::Number>("[Number]", dbInteger, 2, dbFixedField, "0"),
    field<&svRECIPE::Head>("[Head]", dbInteger, 2, dbFixedField, "0"),
    field<&svRECIPE::Count>("[Count]", dbInteger, 2, dbFixedField, "0"),
    field<&svRECIPE::Date>("[Date]", dbInteger, 2, dbFixedField, "0"),
    field<&svRECIPE::Time>("[Time]", dbInteger, 2, dbFixedField, "0"),
    field<&svRECIPE::State>("[State]", dbInteger, 2, dbFixedField, "0"),
    field<&svRECIPE::BitOffset>("[BitOffset]", dbLong, 4, dbFixedField, "-1"),
    field<&svRECIPE::BitSymbol>("[BitSymbol]", dbText, 32, dbVariableField, nullptr),
});

// Holds only a CommonID and four page columns, all longs with the default 0. There is no [Name]
// column, so code that works through the tables by name, such as the replacement of name defaults,
// finds nothing to work on here.
TableDefinition VRECTEMP = TableDefinition::of<svRECTEMP>("VRECTEMP", {
    field<&svRECTEMP::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svRECTEMP::Page_0>("[Page_0]", dbLong, 4, dbFixedField, "0"),
    field<&svRECTEMP::Page_1>("[Page_1]", dbLong, 4, dbFixedField, "0"),
    field<&svRECTEMP::Page_2>("[Page_2]", dbLong, 4, dbFixedField, "0"),
    field<&svRECTEMP::Page_3>("[Page_3]", dbLong, 4, dbFixedField, "0"),
});

// Several columns differ from their namesakes in the other tables of this file. [Name] is a memo
// with the default text 0, not a 32-character text, and State is a long, where VRECIPE has a
// 16-bit integer and VPRINTRECORD a byte. ID is not an auto-increment column, so the code that
// adds a row has to provide the number.
TableDefinition VRMIBLIST = TableDefinition::of<svRMIBLIST>("VRMIBLIST", {
    field<&svRMIBLIST::ID>("[ID]", dbLong, 4, dbFixedField, "0"),
    field<&svRMIBLIST::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svRMIBLIST::MibID>("[MibID]", dbLong, 4, dbFixedField, "0"),
    field<&svRMIBLIST::MibType>("[MibType]", dbByte, 1, dbFixedField, "0"),
    field<&svRMIBLIST::Name>("[Name]", dbMemo, 0, dbVariableField, "0"),
    field<&svRMIBLIST::Length>("[Length]", dbInteger, 2, dbFixedField, "0"),
    field<&svRMIBLIST::State>("[State]", dbLong, 4, dbFixedField, "0"),
});

// A row made from the column defaults has 80 columns, 66 lines and a border of 6, while its page,
// trigger and file name IDs start at 0. The three measures are signed 16-bit columns, whereas
// CycleTime is a long. State is a single byte, so it has room for values from 0 to 255 only.
TableDefinition VPRINTRECORD = TableDefinition::of<svPRINTRECORD>("VPRINTRECORD", {
    field<&svPRINTRECORD::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svPRINTRECORD::Name>("[Name]", dbText, 32, dbVariableField, "Protocol_0"),
    field<&svPRINTRECORD::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svPRINTRECORD::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svPRINTRECORD::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svPRINTRECORD::BPageID>("[BPageID]", dbLong, 4, dbFixedField, "0"),
    field<&svPRINTRECORD::HeadPageID>("[HeadPageID]", dbLong, 4, dbFixedField, "0"),
    field<&svPRINTRECORD::TabPageID>("[TabPageID]", dbLong, 4, dbFixedField, "0"),
    field<&svPRINTRECORD::FeetPageID>("[FeetPageID]", dbLong, 4, dbFixedField, "0"),
    field<&svPRINTRECORD::Columns>("[Columns]", dbInteger, 2, dbFixedField, "80"),
    field<&svPRINTRECORD::Lines>("[Lines]", dbInteger, 2, dbFixedField, "66"),
    field<&svPRINTRECORD::Border>("[Border]", dbInteger, 2, dbFixedField, "6"),
    field<&svPRINTRECORD::PagenumMibID>("[PagenumMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svPRINTRECORD::ProtoOnID>("[ProtoOnID]", dbLong, 4, dbFixedField, "0"),
    field<&svPRINTRECORD::CycleTime>("[CycleTime]", dbLong, 4, dbFixedField, "0"),
    field<&svPRINTRECORD::ProtoTrgID>("[ProtoTrgID]", dbLong, 4, dbFixedField, "0"),
    field<&svPRINTRECORD::ProtoDatID>("[ProtoDatID]", dbLong, 4, dbFixedField, "0"),
    field<&svPRINTRECORD::ProtoPrID>("[ProtoPrID]", dbLong, 4, dbFixedField, "0"),
    field<&svPRINTRECORD::ProtoDruckID>("[ProtoDruckID]", dbLong, 4, dbFixedField, "0"),
    field<&svPRINTRECORD::ProtoDiskID>("[ProtoDiskID]", dbLong, 4, dbFixedField, "0"),
    field<&svPRINTRECORD::FileNameID>("[FileNameID]", dbLong, 4, dbFixedField, "0"),
    field<&svPRINTRECORD::State>("[State]", dbByte, 1, dbFixedField, "0"),
});

// Carries two IDs: CommonID, which the caller supplies, and ID, which the engine numbers because
// of dbAutoIncrField. The default 0 of ID is thus not what a stored row ends up with. The LED
// columns come in two sets, LedID with LedBlink and LedID2 with LedBlink2, and a change to one set
// normally concerns the other. KeyPos, Key and KeyExt are bytes.
TableDefinition VFASTKEY = TableDefinition::of<svFASTKEY>("VFASTKEY", {
    field<&svFASTKEY::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svFASTKEY::Name>("[Name]", dbText, 32, dbVariableField, "FastKey_0"),
    field<&svFASTKEY::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svFASTKEY::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svFASTKEY::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
    field<&svFASTKEY::FuncDesc>("[FuncDesc]", dbMemo, 0, dbVariableField, nullptr),
    field<&svFASTKEY::FktID>("[FktID]", dbLong, 4, dbFixedField, "0"),
    field<&svFASTKEY::FktState>("[FktState]", dbByte, 1, dbFixedField, "0"),
    field<&svFASTKEY::KeyFkt>("[KeyFkt]", dbByte, 1, dbFixedField, "0"),
    field<&svFASTKEY::FKeyID>("[FKeyID]", dbLong, 4, dbFixedField, "0"),
    field<&svFASTKEY::LedID>("[LedID]", dbLong, 4, dbFixedField, "0"),
    field<&svFASTKEY::LedID2>("[LedID2]", dbLong, 4, dbFixedField, "0"),
    field<&svFASTKEY::LedBlink>("[LedBlink]", dbByte, 1, dbFixedField, "0"),
    field<&svFASTKEY::LedBlink2>("[LedBlink2]", dbByte, 1, dbFixedField, "0"),
    field<&svFASTKEY::KeyPos>("[KeyPos]", dbByte, 1, dbFixedField, "0"),
    field<&svFASTKEY::Key>("[Key]", dbByte, 1, dbFixedField, "0"),
    field<&svFASTKEY::KeyExt>("[KeyExt]", dbByte, 1, dbFixedField, "0"),
});

// The text sizes are upper limits in characters and vary by group: 4 for line feed, colours and
// language slots, 6 for switching bold, underline and flash, 8 for line distances, 10 or 12 for
// the density texts. A longer sequence needs a larger column, not just a longer string.
// PR_BasicInit is the one fixed column in this table without a default, and PR_DownLode is a long
// binary with no size set. Another language slot would need a struct member, a column here, an
// entry in the slot table and new bounds in both lngu overloads.
TableDefinition VESC = TableDefinition::of<svESC>("VESC", {
    field<&svESC::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svESC::Name>("[Name]", dbText, 32, dbVariableField, "Printer_0"),
    field<&svESC::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svESC::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svESC::PR_LF>("[PR_LF]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_CR>("[PR_CR]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_FF>("[PR_FF]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_BasicInit>("[PR_BasicInit]", dbByte, 1, dbFixedField, nullptr),
    field<&svESC::PR_BoldOn>("[PR_BoldOn]", dbText, 6, dbVariableField, nullptr),
    field<&svESC::PR_BoldOff>("[PR_BoldOff]", dbText, 6, dbVariableField, nullptr),
    field<&svESC::PR_UnderlineOn>("[PR_UnderlineOn]", dbText, 6, dbVariableField, nullptr),
    field<&svESC::PR_UnderlineOff>("[PR_UnderlineOff]", dbText, 6, dbVariableField, nullptr),
    field<&svESC::PR_FlashOn>("[PR_FlashOn]", dbText, 6, dbVariableField, nullptr),
    field<&svESC::PR_FlashOff>("[PR_FlashOff]", dbText, 6, dbVariableField, nullptr),
    field<&svESC::PR_2Dense>("[PR_2Dense]", dbText, 10, dbVariableField, nullptr),
    field<&svESC::PR_4Densef>("[PR_4Densef]", dbText, 10, dbVariableField, nullptr),
    field<&svESC::PR_24Pins2Dense>("[PR_24Pins2Dense]", dbText, 12, dbVariableField, nullptr),
    field<&svESC::PR_24Pins3Dense>("[PR_24Pins3Dense]", dbText, 12, dbVariableField, nullptr),
    field<&svESC::PR_PHPos>("[PR_PHPos]", dbText, 10, dbVariableField, nullptr),
    field<&svESC::PR_LineDist>("[PR_LineDist]", dbText, 8, dbVariableField, nullptr),
    field<&svESC::PR_LineDistBold>("[PR_LineDistBold]", dbText, 8, dbVariableField, nullptr),
    field<&svESC::PR_LineShiftBold>("[PR_LineShiftBold]", dbText, 8, dbVariableField, nullptr),
    field<&svESC::PR_Black>("[PR_Black]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Red>("[PR_Red]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Blue>("[PR_Blue]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Violet>("[PR_Violet]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Yellow>("[PR_Yellow]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Orange>("[PR_Orange]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Green>("[PR_Green]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Brown>("[PR_Brown]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Norm>("[PR_Norm]", dbText, 10, dbVariableField, nullptr),
    field<&svESC::PR_PrintRecord>("[PR_PrintRecord]", dbText, 10, dbVariableField, nullptr),
    field<&svESC::PR_ASCII>("[PR_ASCII]", dbText, 6, dbVariableField, nullptr),
    field<&svESC::PR_ANSI>("[PR_ANSI]", dbText, 6, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_00>("[PR_Lngu_00]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_01>("[PR_Lngu_01]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_02>("[PR_Lngu_02]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_03>("[PR_Lngu_03]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_04>("[PR_Lngu_04]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_05>("[PR_Lngu_05]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_06>("[PR_Lngu_06]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_07>("[PR_Lngu_07]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_08>("[PR_Lngu_08]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_09>("[PR_Lngu_09]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_10>("[PR_Lngu_10]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_11>("[PR_Lngu_11]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_12>("[PR_Lngu_12]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_13>("[PR_Lngu_13]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_14>("[PR_Lngu_14]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_15>("[PR_Lngu_15]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_16>("[PR_Lngu_16]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_17>("[PR_Lngu_17]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_18>("[PR_Lngu_18]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_19>("[PR_Lngu_19]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_20>("[PR_Lngu_20]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_21>("[PR_Lngu_21]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_22>("[PR_Lngu_22]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_23>("[PR_Lngu_23]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_24>("[PR_Lngu_24]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_25>("[PR_Lngu_25]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_26>("[PR_Lngu_26]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_27>("[PR_Lngu_27]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_28>("[PR_Lngu_28]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_29>("[PR_Lngu_29]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_30>("[PR_Lngu_30]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_Lngu_31>("[PR_Lngu_31]", dbText, 4, dbVariableField, nullptr),
    field<&svESC::PR_DownLode>("[PR_DownLode]", dbLongBinary, 0, dbVariableField, "0"),
});

}  // namespace

// These references must follow the definitions, whose names are visible only in this file. They
// are const, so users can read a table but not alter it, yet a default replaced in the object
// behind is seen through them at once.
const TableDefinition& VERRORMSG_Def = VERRORMSG;
const TableDefinition& VSTATUSMSG_Def = VSTATUSMSG;
const TableDefinition& VSYSTEMMSG_Def = VSYSTEMMSG;
const TableDefinition& VRECIPE_Def = VRECIPE;
const TableDefinition& VRECTEMP_Def = VRECTEMP;
const TableDefinition& VRMIBLIST_Def = VRMIBLIST;
const TableDefinition& VPRINTRECORD_Def = VPRINTRECORD;
const TableDefinition& VFASTKEY_Def = VFASTKEY;
// Refers to the same object for the whole run, so holding on to its address is fine; copying the
// definition would freeze the defaults as they were at that moment.
const TableDefinition& VESC_Def = VESC;
