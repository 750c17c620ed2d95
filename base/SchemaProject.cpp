/*
 * Describes the project-wide tables: common settings, languages, list layouts, texts in 32 slots,
 * ID lists and the text export tables. Each definition pairs struct members with column names,
 * types, sizes and default texts, and is published through a const reference at the end. For two
 * row types there are also accessors that turn a slot number from 0 to 31 into the matching
 * numbered member, by way of constant tables of member pointers. Those pointer tables are the only
 * link between a slot and a member, so their order must follow the member numbers. The number 32
 * recurs in the pointer tables, the range checks and the column lists, and has to change in all of
 * them together.
 */
#include "SchemaProject.h"

#include <algorithm>

namespace {
// Entry n must point to the member whose name ends in n, since text() uses the slot directly as
// the index. All entries have the same type, so two swapped ones would compile and exchange the
// texts of two slots unnoticed. More than 32 entries do not compile, but fewer leave null member
// pointers at the end, and using one of those is undefined. The table consists of constants, so it
// is ready before any of the table definitions below are built.
QString svHEADLINE_TEXT::* const ksvHEADLINE_TEXTTextSlots[32] = {
    &svHEADLINE_TEXT::Text_00, &svHEADLINE_TEXT::Text_01, &svHEADLINE_TEXT::Text_02, &svHEADLINE_TEXT::Text_03,
    &svHEADLINE_TEXT::Text_04, &svHEADLINE_TEXT::Text_05, &svHEADLINE_TEXT::Text_06, &svHEADLINE_TEXT::Text_07,
    &svHEADLINE_TEXT::Text_08, &svHEADLINE_TEXT::Text_09, &svHEADLINE_TEXT::Text_10, &svHEADLINE_TEXT::Text_11,
    &svHEADLINE_TEXT::Text_12, &svHEADLINE_TEXT::Text_13, &svHEADLINE_TEXT::Text_14, &svHEADLINE_TEXT::Text_15,
    &svHEADLINE_TEXT::Text_16, &svHEADLINE_TEXT::Text_17, &svHEADLINE_TEXT::Text_18, &svHEADLINE_TEXT::Text_19,
    &svHEADLINE_TEXT::Text_20, &svHEADLINE_TEXT::Text_21, &svHEADLINE_TEXT::Text_22, &svHEADLINE_TEXT::Text_23,
    &svHEADLINE_TEXT::Text_24, &svHEADLINE_TEXT::Text_25, &svHEADLINE_TEXT::Text_26, &svHEADLINE_TEXT::Text_27,
    &svHEADLINE_TEXT::Text_28, &svHEADLINE_TEXT::Text_29, &svHEADLINE_TEXT::Text_30, &svHEADLINE_TEXT::Text_31,
};
}  // namespace

// Gives write access to one of the 32 text members by number, so callers can loop over slots
// instead of naming members. The result is a reference into this row: assigning to it changes the
// row, and it must not be kept beyond the row's life. For example, text(5) is Text_05 itself. The
// unnamed namespace is closed before this point because a member function can't be defined inside
// a namespace that does not enclose its class.
QString& svHEADLINE_TEXT::text(int slot)
{
    // A slot outside 0 to 31 is a caller error and stops a debug build here. Q_ASSERT expands to
    // no check in a normal release build, so the next line has to cope with such a slot on its
    // own.
    Q_ASSERT(slot >= 0 && slot < 32);
    // The clamp keeps the index inside the table when the assertion is compiled out: slot -1 reads
    // entry 0 and slot 40 reads entry 31. The caller gets no sign of this, and a write through the
    // result then lands in Text_00 or Text_31.
    return this->*ksvHEADLINE_TEXTTextSlots[std::clamp(slot, 0, 31)];
}

// Read-only twin of the accessor above, chosen when the row is const. It returns a reference and
// not a copy, so a caller that needs the text after the row changes or goes away must copy it.
const QString& svHEADLINE_TEXT::text(int slot) const
{
    // Both overloads must accept the same range, or a slot that can be written could fail when
    // read back.
    Q_ASSERT(slot >= 0 && slot < 32);
    // The same pointer table serves both overloads. Applying a pointer to a QString member to a
    // const object yields a const QString, so no second table and no cast are needed.
    return this->*ksvHEADLINE_TEXTTextSlots[std::clamp(slot, 0, 31)];
}

namespace {
// Works as the text slot table does, but for the qint32 members of svIDTAB. It is a separate table
// because a member pointer is bound to both its class and its member type. The position again
// stands for the slot number: the entry at index 12 has to be ID_12.
qint32 svIDTAB::* const ksvIDTABIdSlots[32] = {
    &svIDTAB::ID_00, &svIDTAB::ID_01, &svIDTAB::ID_02, &svIDTAB::ID_03,
    &svIDTAB::ID_04, &svIDTAB::ID_05, &svIDTAB::ID_06, &svIDTAB::ID_07,
    &svIDTAB::ID_08, &svIDTAB::ID_09, &svIDTAB::ID_10, &svIDTAB::ID_11,
    &svIDTAB::ID_12, &svIDTAB::ID_13, &svIDTAB::ID_14, &svIDTAB::ID_15,
    &svIDTAB::ID_16, &svIDTAB::ID_17, &svIDTAB::ID_18, &svIDTAB::ID_19,
    &svIDTAB::ID_20, &svIDTAB::ID_21, &svIDTAB::ID_22, &svIDTAB::ID_23,
    &svIDTAB::ID_24, &svIDTAB::ID_25, &svIDTAB::ID_26, &svIDTAB::ID_27,
    &svIDTAB::ID_28, &svIDTAB::ID_29, &svIDTAB::ID_30, &svIDTAB::ID_31,
};
}  // namespace

// Returns the numbered ID member itself, so id(3) = 17 stores 17 in ID_03 of this row. Taking the
// result into a plain qint32 makes a copy, and changes to that copy do not reach the row.
qint32& svIDTAB::id(int slot)
{
    // The upper bound is exclusive here and inclusive in the clamp that follows; 32 and 31
    // describe the same limit and must be changed as a pair.
    Q_ASSERT(slot >= 0 && slot < 32);
    // std::clamp returns a reference to one of its arguments, and the 0 and 31 are temporaries
    // that live only until the end of this statement. Using the result at once as the index is
    // fine; if the line is split, the clamped value has to be stored by value and not as a
    // reference.
    return this->*ksvIDTABIdSlots[std::clamp(slot, 0, 31)];
}

// Hands out a const reference, so it follows later changes made to the row through the other
// overload. Take a copy where the ID must stay as it was read.
const qint32& svIDTAB::id(int slot) const
{
    // As in the writable form, this check covers debug builds only, and a bad slot in a release
    // build is decided by the clamp below.
    Q_ASSERT(slot >= 0 && slot < 32);
    // A slot past the end gives the ID of slot 31, which looks like any other ID. Callers should
    // therefore check a computed slot themselves before trusting the result.
    return this->*ksvIDTABIdSlots[std::clamp(slot, 0, 31)];
}

namespace {

// Not const: the language texts replace some [Name] defaults at run time.
TableDefinition VCOMMON = TableDefinition::of<svCommon>("VCOMMON", {
    // The product name; g_InitGlobalStrings binds it.
    field<&svCommon::ToolName>("[ToolName]", dbText, 31, dbVariableField, ""),
    field<&svCommon::ToolVersion>("[ToolVersion]", dbMemo, 0, dbVariableField, nullptr),
    field<&svCommon::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svCommon::Author>("[Author]", dbMemo, 0, dbVariableField, nullptr),
    field<&svCommon::Custumer>("[Custumer]", dbMemo, 0, dbVariableField, nullptr),
    field<&svCommon::Version>("[Version]", dbMemo, 0, dbVariableField, nullptr),
    field<&svCommon::Project>("[Project]", dbMemo, 0, dbVariableField, nullptr),
    field<&svCommon::Count>("[Count]", dbInteger, 2, dbFixedField, "0"),
    field<&svCommon::CreationDate>("[CreationDate]", dbText, 12, dbVariableField, "18.05.1992"),
    field<&svCommon::Date>("[Date]", dbText, 12, dbVariableField, "00.00.0000"),
    field<&svCommon::MachineText>("[MachineText]", dbText, 20, dbVariableField, nullptr),
    field<&svCommon::ComTask_1ID>("[ComTask_1ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::ComTask_2ID>("[ComTask_2ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::ComTask_3ID>("[ComTask_3ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::ComTask_4ID>("[ComTask_4ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::StartPageID>("[StartPageID]", dbLong, 4, dbFixedField, "1"),
    field<&svCommon::ErrorPageID>("[ErrorPageID]", dbLong, 4, dbFixedField, "1"),
    field<&svCommon::TargetDLL>("[TargetDLL]", dbMemo, 0, dbVariableField, "OLDVU22.DLL"),
    field<&svCommon::IsFirstTime>("[IsFirstTime]", dbBoolean, 1, dbFixedField, "1"),
    field<&svCommon::TargetDevice>("[TargetDevice]", dbText, 32, dbVariableField, nullptr),
    field<&svCommon::MasterID>("[MasterID]", dbLong, 4, dbFixedField, "10"),
    field<&svCommon::LanguageID>("[LanguageID]", dbInteger, 2, dbFixedField, "0"),
    field<&svCommon::RefLanguageID>("[RefLanguageID]", dbInteger, 2, dbFixedField, "0"),
    field<&svCommon::FontID>("[FontID]", dbInteger, 2, dbFixedField, "0"),
    field<&svCommon::VideoMode>("[VideoMode]", dbInteger, 2, dbFixedField, "13"),
    field<&svCommon::DebugFlag>("[DebugFlag]", dbInteger, 2, dbFixedField, "0"),
    field<&svCommon::SortFlag>("[SortFlag]", dbInteger, 2, dbFixedField, "0"),
    field<&svCommon::AlarmObjID>("[AlarmObjID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::StdobjID>("[StdobjID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker02ID>("[Anker02ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker03ID>("[Anker03ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker04ID>("[Anker04ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker05ID>("[Anker05ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker06ID>("[Anker06ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker07ID>("[Anker07ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker08ID>("[Anker08ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker09ID>("[Anker09ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::ModeID>("[ModeID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::HupeID>("[HupeID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::LampeID>("[LampeID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker10ID>("[Anker10ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker11ID>("[Anker11ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker12ID>("[Anker12ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker13ID>("[Anker13ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker14ID>("[Anker14ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker15ID>("[Anker15ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker16ID>("[Anker16ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker17ID>("[Anker17ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker18ID>("[Anker18ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::Anker19ID>("[Anker19ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCommon::UpdateCounter>("[UpdateCounter]", dbLong, 4, dbFixedField, "0"),
});

// After the five leading columns come four groups of font name, width and height, 17 columns in
// all. The default font is the same in the four groups and only the cell size differs: 8 by 8, 8
// by 16, 16 by 16 and again 8 by 8. Defaults are text even for numbers, so "16" stands for the
// value 16. The font names are memo columns without a declared length, while the language [Name]
// is limited to 32 characters.
TableDefinition VLNGUDEFTAB = TableDefinition::of<svLNGUDEFTAB>("VLNGUDEFTAB", {
    field<&svLNGUDEFTAB::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svLNGUDEFTAB::Name>("[Name]", dbText, 32, dbVariableField, "Language_0"),
    field<&svLNGUDEFTAB::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svLNGUDEFTAB::State>("[State]", dbInteger, 2, dbFixedField, "0"),
    field<&svLNGUDEFTAB::PromID>("[PromID]", dbInteger, 2, dbFixedField, "0"),
    field<&svLNGUDEFTAB::Font1>("[Font1]", dbMemo, 0, dbVariableField, "IBM437"),
    field<&svLNGUDEFTAB::Width1>("[Width1]", dbInteger, 2, dbFixedField, "8"),
    field<&svLNGUDEFTAB::Height1>("[Height1]", dbInteger, 2, dbFixedField, "8"),
    field<&svLNGUDEFTAB::Font2>("[Font2]", dbMemo, 0, dbVariableField, "IBM437"),
    field<&svLNGUDEFTAB::Width2>("[Width2]", dbInteger, 2, dbFixedField, "8"),
    field<&svLNGUDEFTAB::Height2>("[Height2]", dbInteger, 2, dbFixedField, "16"),
    field<&svLNGUDEFTAB::Font3>("[Font3]", dbMemo, 0, dbVariableField, "IBM437"),
    field<&svLNGUDEFTAB::Width3>("[Width3]", dbInteger, 2, dbFixedField, "16"),
    field<&svLNGUDEFTAB::Height3>("[Height3]", dbInteger, 2, dbFixedField, "16"),
    field<&svLNGUDEFTAB::Font4>("[Font4]", dbMemo, 0, dbVariableField, "IBM437"),
    field<&svLNGUDEFTAB::Width4>("[Width4]", dbInteger, 2, dbFixedField, "8"),
    field<&svLNGUDEFTAB::Height4>("[Height4]", dbInteger, 2, dbFixedField, "8"),
});

// [Display] is a byte column whose default is the letter H, unlike the numeric defaults around it.
// [Checkbutton] and [Icon] are real boolean columns and start cleared. The four memo columns
// describing the listed fields have no default, so a new row starts with [Count] 0 and no field
// descriptions; code that fills them has to set the count as well.
TableDefinition VLISTSTRUCT = TableDefinition::of<svListStruct>("VLISTSTRUCT", {
    field<&svListStruct::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svListStruct::Name>("[Name]", dbText, 32, dbVariableField, "ListView"),
    field<&svListStruct::Count>("[Count]", dbInteger, 2, dbFixedField, "0"),
    field<&svListStruct::Display>("[Display]", dbByte, 1, dbFixedField, "H"),
    field<&svListStruct::Checkbutton>("[Checkbutton]", dbBoolean, 1, dbFixedField, "0"),
    field<&svListStruct::Icon>("[Icon]", dbBoolean, 1, dbFixedField, "0"),
    field<&svListStruct::TableField>("[TableField]", dbMemo, 0, dbVariableField, nullptr),
    field<&svListStruct::FieldName>("[FieldName]", dbMemo, 0, dbVariableField, nullptr),
    field<&svListStruct::FieldSize>("[FieldSize]", dbMemo, 0, dbVariableField, nullptr),
    field<&svListStruct::FieldType>("[FieldType]", dbMemo, 0, dbVariableField, nullptr),
});

// One row holds 32 texts next to each other for one parent, instead of one row per text. With
// [ParentID] and [UseCount] in front there are 34 columns, so counting from 0 the text of slot n
// is column n + 2: slot 5 is column 7 and slot 31 is column 33. Inserting a column before
// [Text_00] would move that offset for any code that works by position. The text columns have no
// default, which differs from giving them a default text.
TableDefinition VHEADLINE_TEXT = TableDefinition::of<svHEADLINE_TEXT>("VHEADLINE_TEXT", {
    field<&svHEADLINE_TEXT::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svHEADLINE_TEXT::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svHEADLINE_TEXT::Text_00>("[Text_00]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_01>("[Text_01]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_02>("[Text_02]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_03>("[Text_03]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_04>("[Text_04]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_05>("[Text_05]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_06>("[Text_06]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_07>("[Text_07]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_08>("[Text_08]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_09>("[Text_09]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_10>("[Text_10]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_11>("[Text_11]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_12>("[Text_12]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_13>("[Text_13]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_14>("[Text_14]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_15>("[Text_15]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_16>("[Text_16]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_17>("[Text_17]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_18>("[Text_18]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_19>("[Text_19]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_20>("[Text_20]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_21>("[Text_21]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_22>("[Text_22]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_23>("[Text_23]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_24>("[Text_24]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_25>("[Text_25]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_26>("[Text_26]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_27>("[Text_27]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_28>("[Text_28]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_29>("[Text_29]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_30>("[Text_30]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHEADLINE_TEXT::Text_31>("[Text_31]", dbMemo, 0, dbVariableField, nullptr),
});

// Repeats the column layout of VHEADLINE_TEXT under another table name and row type. Six tables
// share this layout, so adding a slot means extending all six lists to keep them alike, in
// addition to the slot table used by text().
TableDefinition VERRORMSG_TEXT = TableDefinition::of<svERRORMSG_TEXT>("VERRORMSG_TEXT", {
    field<&svERRORMSG_TEXT::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svERRORMSG_TEXT::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svERRORMSG_TEXT::Text_00>("[Text_00]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_01>("[Text_01]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_02>("[Text_02]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_03>("[Text_03]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_04>("[Text_04]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_05>("[Text_05]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_06>("[Text_06]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_07>("[Text_07]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_08>("[Text_08]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_09>("[Text_09]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_10>("[Text_10]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_11>("[Text_11]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_12>("[Text_12]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_13>("[Text_13]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_14>("[Text_14]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_15>("[Text_15]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_16>("[Text_16]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_17>("[Text_17]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_18>("[Text_18]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_19>("[Text_19]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_20>("[Text_20]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_21>("[Text_21]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_22>("[Text_22]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_23>("[Text_23]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_24>("[Text_24]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_25>("[Text_25]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_26>("[Text_26]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_27>("[Text_27]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_28>("[Text_28]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_29>("[Text_29]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_30>("[Text_30]", dbMemo, 0, dbVariableField, nullptr),
    field<&svERRORMSG_TEXT::Text_31>("[Text_31]", dbMemo, 0, dbVariableField, nullptr),
});

// [ParentID] says which row the texts belong to but not which kind of object that is. The kind
// follows from the table alone, so code that handles several of the text tables must carry the
// table along with the ID.
TableDefinition VSTATUSMSG_TEXT = TableDefinition::of<svSTATUSMSG_TEXT>("VSTATUSMSG_TEXT", {
    field<&svSTATUSMSG_TEXT::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svSTATUSMSG_TEXT::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svSTATUSMSG_TEXT::Text_00>("[Text_00]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_01>("[Text_01]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_02>("[Text_02]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_03>("[Text_03]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_04>("[Text_04]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_05>("[Text_05]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_06>("[Text_06]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_07>("[Text_07]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_08>("[Text_08]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_09>("[Text_09]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_10>("[Text_10]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_11>("[Text_11]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_12>("[Text_12]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_13>("[Text_13]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_14>("[Text_14]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_15>("[Text_15]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_16>("[Text_16]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_17>("[Text_17]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_18>("[Text_18]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_19>("[Text_19]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_20>("[Text_20]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_21>("[Text_21]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_22>("[Text_22]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_23>("[Text_23]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_24>("[Text_24]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_25>("[Text_25]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_26>("[Text_26]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_27>("[Text_27]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_28>("[Text_28]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_29>("[Text_29]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_30>("[Text_30]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTATUSMSG_TEXT::Text_31>("[Text_31]", dbMemo, 0, dbVariableField, nullptr),
});

// [UseCount] is a signed two byte integer in all the text tables and ends at 32767. One more than
// that no longer fits, so code that counts up has to stop or check before it gets there. The
// default 0 means that a new row starts out uncounted.
TableDefinition VSYSTEMMSG_TEXT = TableDefinition::of<svSYSTEMMSG_TEXT>("VSYSTEMMSG_TEXT", {
    field<&svSYSTEMMSG_TEXT::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svSYSTEMMSG_TEXT::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svSYSTEMMSG_TEXT::Text_00>("[Text_00]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_01>("[Text_01]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_02>("[Text_02]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_03>("[Text_03]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_04>("[Text_04]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_05>("[Text_05]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_06>("[Text_06]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_07>("[Text_07]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_08>("[Text_08]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_09>("[Text_09]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_10>("[Text_10]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_11>("[Text_11]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_12>("[Text_12]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_13>("[Text_13]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_14>("[Text_14]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_15>("[Text_15]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_16>("[Text_16]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_17>("[Text_17]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_18>("[Text_18]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_19>("[Text_19]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_20>("[Text_20]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_21>("[Text_21]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_22>("[Text_22]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_23>("[Text_23]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_24>("[Text_24]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_25>("[Text_25]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_26>("[Text_26]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_27>("[Text_27]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_28>("[Text_28]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_29>("[Text_29]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_30>("[Text_30]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSYSTEMMSG_TEXT::Text_31>("[Text_31]", dbMemo, 0, dbVariableField, nullptr),
});

// The size 0 on the memo columns means that no maximum is declared. These texts are thus not bound
// to the 32 characters that a [Name] column allows, and copying one into such a column may need
// shortening.
TableDefinition VDMIB_TEXT = TableDefinition::of<svDMIB_TEXT>("VDMIB_TEXT", {
    field<&svDMIB_TEXT::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svDMIB_TEXT::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svDMIB_TEXT::Text_00>("[Text_00]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_01>("[Text_01]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_02>("[Text_02]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_03>("[Text_03]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_04>("[Text_04]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_05>("[Text_05]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_06>("[Text_06]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_07>("[Text_07]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_08>("[Text_08]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_09>("[Text_09]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_10>("[Text_10]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_11>("[Text_11]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_12>("[Text_12]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_13>("[Text_13]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_14>("[Text_14]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_15>("[Text_15]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_16>("[Text_16]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_17>("[Text_17]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_18>("[Text_18]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_19>("[Text_19]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_20>("[Text_20]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_21>("[Text_21]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_22>("[Text_22]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_23>("[Text_23]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_24>("[Text_24]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_25>("[Text_25]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_26>("[Text_26]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_27>("[Text_27]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_28>("[Text_28]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_29>("[Text_29]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_30>("[Text_30]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDMIB_TEXT::Text_31>("[Text_31]", dbMemo, 0, dbVariableField, nullptr),
});

// Slot numbers in the column names have two digits. Code that builds a name from a number must pad
// it, since slot 7 is [Text_07] and a name made as [Text_7] matches no column.
TableDefinition VTMIB_TEXT = TableDefinition::of<svTMIB_TEXT>("VTMIB_TEXT", {
    field<&svTMIB_TEXT::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svTMIB_TEXT::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svTMIB_TEXT::Text_00>("[Text_00]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_01>("[Text_01]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_02>("[Text_02]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_03>("[Text_03]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_04>("[Text_04]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_05>("[Text_05]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_06>("[Text_06]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_07>("[Text_07]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_08>("[Text_08]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_09>("[Text_09]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_10>("[Text_10]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_11>("[Text_11]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_12>("[Text_12]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_13>("[Text_13]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_14>("[Text_14]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_15>("[Text_15]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_16>("[Text_16]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_17>("[Text_17]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_18>("[Text_18]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_19>("[Text_19]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_20>("[Text_20]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_21>("[Text_21]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_22>("[Text_22]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_23>("[Text_23]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_24>("[Text_24]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_25>("[Text_25]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_26>("[Text_26]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_27>("[Text_27]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_28>("[Text_28]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_29>("[Text_29]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_30>("[Text_30]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB_TEXT::Text_31>("[Text_31]", dbMemo, 0, dbVariableField, nullptr),
});

// Holds 32 IDs for one parent, with [ParentID] as the only column in front and no [UseCount].
// Counting from 0, slot n is therefore column n + 1, one less than in the text tables: slot 5 is
// column 6 here and column 7 there. The ID columns are fixed longs with default 0, so an unset
// slot reads as the number 0, unlike the text slots, which have no default.
TableDefinition VIDTAB = TableDefinition::of<svIDTAB>("VIDTAB", {
    field<&svIDTAB::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_00>("[ID_00]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_01>("[ID_01]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_02>("[ID_02]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_03>("[ID_03]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_04>("[ID_04]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_05>("[ID_05]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_06>("[ID_06]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_07>("[ID_07]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_08>("[ID_08]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_09>("[ID_09]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_10>("[ID_10]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_11>("[ID_11]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_12>("[ID_12]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_13>("[ID_13]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_14>("[ID_14]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_15>("[ID_15]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_16>("[ID_16]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_17>("[ID_17]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_18>("[ID_18]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_19>("[ID_19]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_20>("[ID_20]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_21>("[ID_21]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_22>("[ID_22]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_23>("[ID_23]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_24>("[ID_24]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_25>("[ID_25]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_26>("[ID_26]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_27>("[ID_27]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_28>("[ID_28]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_29>("[ID_29]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_30>("[ID_30]", dbLong, 4, dbFixedField, "0"),
    field<&svIDTAB::ID_31>("[ID_31]", dbLong, 4, dbFixedField, "0"),
});

// An export row carries one pair of texts per entry, one going out and one coming back, instead of
// 32 slots. No column records which slot a text was taken from, so the code that fills and reads
// back the table must know this from elsewhere.
TableDefinition EXPORT_DMIB_TEXT = TableDefinition::of<svEXPORT_DMIB_TEXT>("EXPORT_DMIB_TEXT", {
    field<&svEXPORT_DMIB_TEXT::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svEXPORT_DMIB_TEXT::ExportText>("[ExportText]", dbMemo, 0, dbVariableField, nullptr),
    field<&svEXPORT_DMIB_TEXT::ImportText>("[ImportText]", dbMemo, 0, dbVariableField, nullptr),
});

// Uses the same three columns as the export table before it. [ParentID] is the only key in the
// row, so it must be kept unchanged between export and import to find the texts again.
TableDefinition EXPORT_HEADLINE_TEXT = TableDefinition::of<svEXPORT_HEADLINE_TEXT>("EXPORT_HEADLINE_TEXT", {
    field<&svEXPORT_HEADLINE_TEXT::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svEXPORT_HEADLINE_TEXT::ExportText>("[ExportText]", dbMemo, 0, dbVariableField, nullptr),
    field<&svEXPORT_HEADLINE_TEXT::ImportText>("[ImportText]", dbMemo, 0, dbVariableField, nullptr),
});

// [ExportText] and [ImportText] are separate memo columns, so writing the returned text leaves the
// exported one in place and the two can still be compared.
TableDefinition EXPORT_ERRORMSG_TEXT = TableDefinition::of<svEXPORT_ERRORMSG_TEXT>("EXPORT_ERRORMSG_TEXT", {
    field<&svEXPORT_ERRORMSG_TEXT::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svEXPORT_ERRORMSG_TEXT::ExportText>("[ExportText]", dbMemo, 0, dbVariableField, nullptr),
    field<&svEXPORT_ERRORMSG_TEXT::ImportText>("[ImportText]", dbMemo, 0, dbVariableField, nullptr),
});

// Neither text column has a default, so a row that was exported but not yet filled in has no
// returned text from the definition. Import code has to expect that case.
TableDefinition EXPORT_STATUSMSG_TEXT = TableDefinition::of<svEXPORT_STATUSMSG_TEXT>("EXPORT_STATUSMSG_TEXT", {
    field<&svEXPORT_STATUSMSG_TEXT::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svEXPORT_STATUSMSG_TEXT::ExportText>("[ExportText]", dbMemo, 0, dbVariableField, nullptr),
    field<&svEXPORT_STATUSMSG_TEXT::ImportText>("[ImportText]", dbMemo, 0, dbVariableField, nullptr),
});

// There is no [UseCount] and no counter column here, unlike the text tables and EXPORT_STAPAG.
// Nothing in these columns tells two rows with the same [ParentID] apart.
TableDefinition EXPORT_SYSTEMMSG_TEXT = TableDefinition::of<svEXPORT_SYSTEMMSG_TEXT>("EXPORT_SYSTEMMSG_TEXT", {
    field<&svEXPORT_SYSTEMMSG_TEXT::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svEXPORT_SYSTEMMSG_TEXT::ExportText>("[ExportText]", dbMemo, 0, dbVariableField, nullptr),
    field<&svEXPORT_SYSTEMMSG_TEXT::ImportText>("[ImportText]", dbMemo, 0, dbVariableField, nullptr),
});

// Last of the five export tables with the plain three column layout; a column added to one of them
// is likely needed in the other four, because each has its own row type and list.
TableDefinition EXPORT_TMIB_TEXT = TableDefinition::of<svEXPORT_TMIB_TEXT>("EXPORT_TMIB_TEXT", {
    field<&svEXPORT_TMIB_TEXT::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svEXPORT_TMIB_TEXT::ExportText>("[ExportText]", dbMemo, 0, dbVariableField, nullptr),
    field<&svEXPORT_TMIB_TEXT::ImportText>("[ImportText]", dbMemo, 0, dbVariableField, nullptr),
});

// Static page texts need more than the text pair, so each row also carries the page name, the
// position and the look of the text. The colours stand in the row itself, with foreground 0 and
// background 15 as defaults, where VSTAPAG has only a [ColorID]. [Attrib] is a long here but a
// byte in VCOLOR, so a value going back must fit 0 to 255. [ID] is a counter column while the one
// in VSTAPAG is not, so the two numbers need not agree. Only the left and top edges are kept, not
// right and bottom.
TableDefinition EXPORT_STAPAG = TableDefinition::of<svEXPORT_STAPAG>("EXPORT_STAPAG", {
    field<&svEXPORT_STAPAG::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svEXPORT_STAPAG::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
    field<&svEXPORT_STAPAG::PageName>("[PageName]", dbMemo, 0, dbVariableField, nullptr),
    field<&svEXPORT_STAPAG::Left>("[Left]", dbInteger, 2, dbFixedField, "0"),
    field<&svEXPORT_STAPAG::Top>("[Top]", dbInteger, 2, dbFixedField, "0"),
    field<&svEXPORT_STAPAG::State>("[State]", dbByte, 1, dbFixedField, "0"),
    field<&svEXPORT_STAPAG::ChrSet>("[ChrSet]", dbByte, 1, dbFixedField, "0"),
    field<&svEXPORT_STAPAG::FgColor>("[FgColor]", dbByte, 1, dbFixedField, "0"),
    field<&svEXPORT_STAPAG::BgColor>("[BgColor]", dbByte, 1, dbFixedField, "15"),
    field<&svEXPORT_STAPAG::Attrib>("[Attrib]", dbLong, 4, dbFixedField, "0"),
    field<&svEXPORT_STAPAG::ExportText>("[ExportText]", dbMemo, 0, dbVariableField, nullptr),
    field<&svEXPORT_STAPAG::ImportText>("[ImportText]", dbMemo, 0, dbVariableField, nullptr),
});

}  // namespace

// Columns of VCOMMON cannot be found by counting on from an Anker number: [ModeID], [HupeID] and
// [LampeID] stand between [Anker09ID] and [Anker10ID]. [LanguageID], [RefLanguageID] and [FontID]
// are two byte integers, while the other ID columns are longs. Most IDs default to 0, but the
// start and error pages default to 1 and [MasterID] to 10.
const TableDefinition& VCOMMON_Def = VCOMMON;
// The reference is an alias and not a copy, so a [Name] default that is replaced at run time is
// seen by code that took the reference earlier.
const TableDefinition& VLNGUDEFTAB_Def = VLNGUDEFTAB;
const TableDefinition& VLISTSTRUCT_Def = VLISTSTRUCT;
// The six text definitions look alike in their columns, so a reference bound to the wrong one
// would still read plausible names. Check the table name on both sides when editing this block.
const TableDefinition& VHEADLINE_TEXT_Def = VHEADLINE_TEXT;
const TableDefinition& VERRORMSG_TEXT_Def = VERRORMSG_TEXT;
const TableDefinition& VSTATUSMSG_TEXT_Def = VSTATUSMSG_TEXT;
const TableDefinition& VSYSTEMMSG_TEXT_Def = VSYSTEMMSG_TEXT;
const TableDefinition& VDMIB_TEXT_Def = VDMIB_TEXT;
const TableDefinition& VTMIB_TEXT_Def = VTMIB_TEXT;
// Readers of this definition and callers of svIDTAB::id() rely on the same numbering; the column
// list and the pointer table must stay in step.
const TableDefinition& VIDTAB_Def = VIDTAB;
// The export tables have no V in front of their names, neither in the variable nor in the table
// name passed to the definition. Code that derives one name from the other has to allow for that.
const TableDefinition& EXPORT_DMIB_TEXT_Def = EXPORT_DMIB_TEXT;
const TableDefinition& EXPORT_HEADLINE_TEXT_Def = EXPORT_HEADLINE_TEXT;
const TableDefinition& EXPORT_ERRORMSG_TEXT_Def = EXPORT_ERRORMSG_TEXT;
const TableDefinition& EXPORT_STATUSMSG_TEXT_Def = EXPORT_STATUSMSG_TEXT;
const TableDefinition& EXPORT_SYSTEMMSG_TEXT_Def = EXPORT_SYSTEMMSG_TEXT;
const TableDefinition& EXPORT_TMIB_TEXT_Def = EXPORT_TMIB_TEXT;
// The references are bound without run-time work, but the definitions above are built in the order
// they are written, this one last. Code that runs during static initialisation elsewhere can't
// count on any of them being ready.
const TableDefinition& EXPORT_STAPAG_Def = EXPORT_STAPAG;
