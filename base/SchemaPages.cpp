/*
 * Describes the tables for pages and their parts, one TableDefinition object per table. Each field
 * entry ties a struct member to a bracketed column name, a DAO column type, a size, attributes and
 * a default written as text. The entries follow the member order of the row structs in
 * SchemaPages.h, so a change to one list belongs in the other as well. The objects sit in an
 * unnamed namespace, and other code names them through the const references at the end. Those are
 * aliases, so a default replaced at run time shows through them at once.
 */
#include "SchemaPages.h"

namespace {

// Not const: the language texts replace some [Name] defaults at run time.
TableDefinition VFTAST = TableDefinition::of<svFTAST>("VFTAST", {
    field<&svFTAST::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svFTAST::Name>("[Name]", dbText, 32, dbVariableField, "Page_0"),
    field<&svFTAST::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svFTAST::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svFTAST::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svFTAST::FktID>("[FktID]", dbLong, 4, dbFixedField, "0"),
    field<&svFTAST::FktState>("[FktState]", dbByte, 1, dbFixedField, "0"),
    field<&svFTAST::SoftKeyID>("[SoftKeyID]", dbLong, 4, dbFixedField, "0"),
    field<&svFTAST::MenuKey>("[MenuKey]", dbInteger, 2, dbFixedField, "0"),
    field<&svFTAST::HeadlineID>("[HeadlineID]", dbLong, 4, dbFixedField, "0"),
    field<&svFTAST::HelpID>("[HelpID]", dbLong, 4, dbFixedField, "0"),
    field<&svFTAST::BPageID>("[BPageID]", dbLong, 4, dbFixedField, "0"),
    field<&svFTAST::DDIBID>("[DDIBID]", dbLong, 4, dbFixedField, "0"),
    field<&svFTAST::ColorID>("[ColorID]", dbLong, 4, dbFixedField, "0"),
    field<&svFTAST::StapagID>("[StapagID]", dbLong, 4, dbFixedField, "0"),
    field<&svFTAST::StagrafID>("[StagrafID]", dbLong, 4, dbFixedField, "0"),
    field<&svFTAST::StalineID>("[StalineID]", dbLong, 4, dbFixedField, "0"),
    field<&svFTAST::DarkID>("[DarkID]", dbLong, 4, dbFixedField, "0"),
    field<&svFTAST::State>("[State]", dbByte, 1, dbFixedField, "0"),
    field<&svFTAST::Flags>("[Flags]", dbLong, 4, dbFixedField, "0"),
    field<&svFTAST::Lines>("[Lines]", dbInteger, 2, dbFixedField, "0"),
    field<&svFTAST::KeyPos>("[KeyPos]", dbByte, 1, dbFixedField, "0"),
});

// Rows hang below a parent and carry their own [ID], which is a plain long here without
// dbAutoIncrField. Code that adds rows therefore has to supply the number itself, or several rows
// of one parent end up with the default 0. The references to other rows, such as [FieldID] and
// [ColorID], start at 0 too.
TableDefinition VDDIB = TableDefinition::of<svDDIB>("VDDIB", {
    field<&svDDIB::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svDDIB::ID>("[ID]", dbLong, 4, dbFixedField, "0"),
    field<&svDDIB::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svDDIB::FktID>("[FktID]", dbLong, 4, dbFixedField, "0"),
    field<&svDDIB::FktState>("[FktState]", dbByte, 1, dbFixedField, "0"),
    field<&svDDIB::State>("[State]", dbByte, 1, dbFixedField, "0"),
    field<&svDDIB::KeyPos>("[KeyPos]", dbByte, 1, dbFixedField, "0"),
    field<&svDDIB::FieldID>("[FieldID]", dbLong, 4, dbFixedField, "0"),
    field<&svDDIB::MultiplexID>("[MultiplexID]", dbLong, 4, dbFixedField, "0"),
    field<&svDDIB::DarkID>("[DarkID]", dbLong, 4, dbFixedField, "0"),
    field<&svDDIB::ColorID>("[ColorID]", dbLong, 4, dbFixedField, "0"),
    field<&svDDIB::ConditionID>("[ConditionID]", dbLong, 4, dbFixedField, "0"),
});

// The defaults differ from what svFIELD{} holds: the struct starts with [Length] 0 and both type
// bytes 0, while the definition gives "5", "A" and "S". A row built in code has to set these
// itself to match a defaulted one. [MibType] and [Type] are byte columns whose default is a
// letter, whereas [ChrSet] beside them has a digit, so whatever reads the default text meets both
// forms.
TableDefinition VFIELD = TableDefinition::of<svFIELD>("VFIELD", {
    field<&svFIELD::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svFIELD::MibID>("[MibID]", dbLong, 4, dbFixedField, "0"),
    field<&svFIELD::MibType>("[MibType]", dbByte, 1, dbFixedField, "A"),
    field<&svFIELD::Type>("[Type]", dbByte, 1, dbFixedField, "S"),
    field<&svFIELD::ChrSet>("[ChrSet]", dbByte, 1, dbFixedField, "0"),
    field<&svFIELD::Display>("[Display]", dbByte, 1, dbFixedField, "0"),
    field<&svFIELD::SymLstID>("[SymLstID]", dbLong, 4, dbFixedField, "0"),
    field<&svFIELD::Length>("[Length]", dbInteger, 2, dbFixedField, "5"),
    field<&svFIELD::Left>("[Left]", dbInteger, 2, dbFixedField, "0"),
    field<&svFIELD::Top>("[Top]", dbInteger, 2, dbFixedField, "0"),
    field<&svFIELD::Right>("[Right]", dbInteger, 2, dbFixedField, "0"),
    field<&svFIELD::Bottom>("[Bottom]", dbInteger, 2, dbFixedField, "0"),
    field<&svFIELD::HelpID>("[HelpID]", dbLong, 4, dbFixedField, "0"),
});

// [Text] is a memo with size 0, meaning that no length is declared, not that the text must be
// empty. As in VDDIB, [ID] is not a counter column, so the writer numbers the texts of a page.
TableDefinition VSTAPAG = TableDefinition::of<svSTAPAG>("VSTAPAG", {
    field<&svSTAPAG::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svSTAPAG::ID>("[ID]", dbLong, 4, dbFixedField, "0"),
    field<&svSTAPAG::Left>("[Left]", dbInteger, 2, dbFixedField, "0"),
    field<&svSTAPAG::Top>("[Top]", dbInteger, 2, dbFixedField, "0"),
    field<&svSTAPAG::Right>("[Right]", dbInteger, 2, dbFixedField, "0"),
    field<&svSTAPAG::Bottom>("[Bottom]", dbInteger, 2, dbFixedField, "0"),
    field<&svSTAPAG::State>("[State]", dbByte, 1, dbFixedField, "0"),
    field<&svSTAPAG::Text>("[Text]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSTAPAG::ChrSet>("[ChrSet]", dbByte, 1, dbFixedField, "0"),
    field<&svSTAPAG::ColorID>("[ColorID]", dbLong, 4, dbFixedField, "0"),
});

// Unlike VSTAPAG, this table marks [ID] with dbAutoIncrField, so the database hands out the number
// for a new row. The flag is combined with dbFixedField by a bitwise or, because both belong to
// one attribute value. [BMPFile] is limited to 32 characters although its QString member has no
// such limit; a 40 character path would not fit the column.
TableDefinition VSTAGRAF = TableDefinition::of<svSTAGRAF>("VSTAGRAF", {
    field<&svSTAGRAF::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svSTAGRAF::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
    field<&svSTAGRAF::Left>("[Left]", dbInteger, 2, dbFixedField, "0"),
    field<&svSTAGRAF::Top>("[Top]", dbInteger, 2, dbFixedField, "0"),
    field<&svSTAGRAF::Right>("[Right]", dbInteger, 2, dbFixedField, "0"),
    field<&svSTAGRAF::Bottom>("[Bottom]", dbInteger, 2, dbFixedField, "0"),
    field<&svSTAGRAF::State>("[State]", dbByte, 1, dbFixedField, "0"),
    field<&svSTAGRAF::BMPFile>("[BMPFile]", dbText, 32, dbVariableField, nullptr),
    field<&svSTAGRAF::Grafic>("[Grafic]", dbMemo, 0, dbVariableField, nullptr),
});

// [reserve] is the one fixed column in these page tables with no default text; the other fixed
// columns give one. The shape values also differ from svSTALINE{}: line type and width default to
// 1 and both radii to 16, while the struct starts them at 0.
TableDefinition VSTALINE = TableDefinition::of<svSTALINE>("VSTALINE", {
    field<&svSTALINE::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svSTALINE::ID>("[ID]", dbLong, 4, dbFixedField, "0"),
    field<&svSTALINE::Left>("[Left]", dbInteger, 2, dbFixedField, "0"),
    field<&svSTALINE::Top>("[Top]", dbInteger, 2, dbFixedField, "0"),
    field<&svSTALINE::Right>("[Right]", dbInteger, 2, dbFixedField, "0"),
    field<&svSTALINE::Bottom>("[Bottom]", dbInteger, 2, dbFixedField, "0"),
    field<&svSTALINE::LineType>("[LineType]", dbInteger, 2, dbFixedField, "1"),
    field<&svSTALINE::RadiusX>("[RadiusX]", dbInteger, 2, dbFixedField, "16"),
    field<&svSTALINE::RadiusY>("[RadiusY]", dbInteger, 2, dbFixedField, "16"),
    field<&svSTALINE::Type>("[Type]", dbByte, 1, dbFixedField, "0"),
    field<&svSTALINE::LineWidth>("[LineWidth]", dbByte, 1, dbFixedField, "1"),
    field<&svSTALINE::FillPattern>("[FillPattern]", dbByte, 1, dbFixedField, "0"),
    field<&svSTALINE::reserve>("[reserve]", dbByte, 1, dbFixedField, nullptr),
    field<&svSTALINE::ColorID>("[ColorID]", dbLong, 4, dbFixedField, "0"),
});

// [Index] and [KeyPos] are separate columns of different width, two bytes signed against one byte
// unsigned, so an index of 300 fits the first but not the second. The brackets matter for names
// such as [Index], which is a reserved word in the SQL of the database engine.
TableDefinition VSOFTKEY = TableDefinition::of<svSOFTKEY>("VSOFTKEY", {
    field<&svSOFTKEY::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svSOFTKEY::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
    field<&svSOFTKEY::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSOFTKEY::FktID>("[FktID]", dbLong, 4, dbFixedField, "0"),
    field<&svSOFTKEY::FktState>("[FktState]", dbByte, 1, dbFixedField, "0"),
    field<&svSOFTKEY::Grafic>("[Grafic]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSOFTKEY::KeyPos>("[KeyPos]", dbByte, 1, dbFixedField, "0"),
    field<&svSOFTKEY::Index>("[Index]", dbInteger, 2, dbFixedField, "0"),
    field<&svSOFTKEY::State>("[State]", dbByte, 1, dbFixedField, "0"),
});

// Windows are top-level rows with [CommonID] and [Name], like pages, and not children with a
// [ParentID]. Their colours stand in the row itself instead of behind a [ColorID]. The defaults
// pair foreground 0 with background 15, whereas svWINDOW{} holds 0 for both, so code that builds a
// row must set the background. [AltLeft] and [AltTop] give a second corner only, with no matching
// right or bottom.
TableDefinition VWINDOW = TableDefinition::of<svWINDOW>("VWINDOW", {
    field<&svWINDOW::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svWINDOW::Name>("[Name]", dbText, 32, dbVariableField, "Window_0"),
    field<&svWINDOW::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svWINDOW::Left>("[Left]", dbInteger, 2, dbFixedField, "0"),
    field<&svWINDOW::Top>("[Top]", dbInteger, 2, dbFixedField, "0"),
    field<&svWINDOW::Right>("[Right]", dbInteger, 2, dbFixedField, "0"),
    field<&svWINDOW::Bottom>("[Bottom]", dbInteger, 2, dbFixedField, "0"),
    field<&svWINDOW::AltLeft>("[AltLeft]", dbInteger, 2, dbFixedField, "0"),
    field<&svWINDOW::AltTop>("[AltTop]", dbInteger, 2, dbFixedField, "0"),
    field<&svWINDOW::Style>("[Style]", dbInteger, 2, dbFixedField, "0"),
    field<&svWINDOW::ChrSet>("[ChrSet]", dbByte, 1, dbFixedField, "0"),
    field<&svWINDOW::FgColor>("[FgColor]", dbByte, 1, dbFixedField, "0"),
    field<&svWINDOW::BgColor>("[BgColor]", dbByte, 1, dbFixedField, "15"),
    field<&svWINDOW::FrameColor>("[FrameColor]", dbByte, 1, dbFixedField, "0"),
    field<&svWINDOW::Prio>("[Prio]", dbByte, 1, dbFixedField, "0"),
});

// The two longs and four bytes add up to the 12 bytes that the static_assert on svColor demands. A
// fifth byte column would make 13, padded to 16 by the alignment of the longs, and the build would
// stop there until the record array side is adapted.
TableDefinition VCOLOR = TableDefinition::of<svColor>("VCOLOR", {
    field<&svColor::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svColor::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
    field<&svColor::FgColor>("[FgColor]", dbByte, 1, dbFixedField, "0"),
    field<&svColor::BgColor>("[BgColor]", dbByte, 1, dbFixedField, "15"),
    field<&svColor::Attrib>("[Attrib]", dbByte, 1, dbFixedField, "0"),
    field<&svColor::State>("[State]", dbByte, 1, dbFixedField, "0"),
});

// The first operand is held as a numeric [MibID], the other two as texts of up to 32 characters,
// each with a type byte of its own. The defaults have to agree within a pair: "K0" goes with type
// "K", so changing one means changing the other.
TableDefinition VCONDITION = TableDefinition::of<svCondition>("VCONDITION", {
    field<&svCondition::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svCondition::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
    field<&svCondition::MibID>("[MibID]", dbLong, 4, dbFixedField, "0"),
    field<&svCondition::MibType>("[MibType]", dbByte, 1, dbFixedField, "A"),
    field<&svCondition::Mib1>("[Mib1]", dbText, 32, dbVariableField, "K0"),
    field<&svCondition::MibType1>("[MibType1]", dbByte, 1, dbFixedField, "K"),
    field<&svCondition::Mib2>("[Mib2]", dbText, 32, dbVariableField, "K0"),
    field<&svCondition::MibType2>("[MibType2]", dbByte, 1, dbFixedField, "K"),
    field<&svCondition::Condition>("[Condition]", dbByte, 1, dbFixedField, "0"),
    field<&svCondition::ColorID>("[ColorID]", dbLong, 4, dbFixedField, "0"),
    field<&svCondition::State>("[State]", dbByte, 1, dbFixedField, "0"),
});

// [FktID] is a two byte integer here but a long in the page, display field and soft key tables. A
// value of 40000 fits those and not this one, whose limit is 32767. [State] and [State1] are longs
// with default -1, which has all 32 bits set, while svFUNCT{} starts them at 0 and the [State]
// columns of the other page tables are bytes.
TableDefinition VFUNCT = TableDefinition::of<svFUNCT>("VFUNCT", {
    field<&svFUNCT::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svFUNCT::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
    field<&svFUNCT::Index>("[Index]", dbInteger, 2, dbFixedField, "0"),
    field<&svFUNCT::Description>("[Description]", dbMemo, 0, dbVariableField, nullptr),
    field<&svFUNCT::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svFUNCT::FktFile>("[FktFile]", dbText, 32, dbVariableField, nullptr),
    field<&svFUNCT::FktParameter>("[FktParameter]", dbMemo, 0, dbVariableField, nullptr),
    field<&svFUNCT::FktID>("[FktID]", dbInteger, 2, dbFixedField, "0"),
    field<&svFUNCT::State>("[State]", dbLong, 4, dbFixedField, "-1"),
    field<&svFUNCT::State1>("[State1]", dbLong, 4, dbFixedField, "-1"),
});

}  // namespace

// Binding a reference to a static object needs no run-time step, but the table behind it is built
// during static initialisation. An initialiser in another source that reads a definition may
// therefore run before the field list exists.
const TableDefinition& VFTAST_Def = VFTAST;
const TableDefinition& VDDIB_Def = VDDIB;
const TableDefinition& VFIELD_Def = VFIELD;
const TableDefinition& VSTAPAG_Def = VSTAPAG;
// The name bound here has to match the table on the right by hand. All these references have the
// same type, so a mix-up would compile and hand out the columns of another table.
const TableDefinition& VSTAGRAF_Def = VSTAGRAF;
const TableDefinition& VSTALINE_Def = VSTALINE;
const TableDefinition& VSOFTKEY_Def = VSOFTKEY;
const TableDefinition& VWINDOW_Def = VWINDOW;
const TableDefinition& VCOLOR_Def = VCOLOR;
const TableDefinition& VCONDITION_Def = VCONDITION;
// A new table needs its row struct, its definition above, an extern line in the header and a
// reference here. If the reference is left out, code that uses the extern name compiles but does
// not link.
const TableDefinition& VFUNCT_Def = VFUNCT;
