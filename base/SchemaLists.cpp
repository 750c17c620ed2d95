/*
 * Binds the columns of eleven tables for lists, bars, pointers, scales, trends, curves and SPC
 * objects to members of their row structs. An entry joins a member pointer to a bracketed column
 * name, a DAO type, a size, attributes and a default text. A renamed member therefore stops the
 * build, while a mistyped column string still compiles. The definitions stay modifiable inside the
 * unnamed namespace, and other files reach them through the const references at the end, which
 * show later changes because they alias the same objects. A freshly built row struct holds zeros
 * and empty strings, not the column defaults given here.
 */
#include "SchemaLists.h"

namespace {

// Not const: the language texts replace some [Name] defaults at run time.
TableDefinition VTMIB = TableDefinition::of<svTMIB>("VTMIB", {
    field<&svTMIB::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svTMIB::Name>("[Name]", dbText, 32, dbVariableField, "TextList_0"),
    field<&svTMIB::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svTMIB::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svTMIB::Number>("[Number]", dbInteger, 2, dbFixedField, "0"),
    field<&svTMIB::IndexID>("[IndexID]", dbLong, 4, dbFixedField, "0"),
    field<&svTMIB::DefID>("[DefID]", dbLong, 4, dbFixedField, "0"),
});

// The entry rows carry their own ID, which the database engine assigns because of dbAutoIncrField,
// and point to their list through ParentID. ParentID is an ordinary long column in this
// definition, with no relation attached to it. The brackets around names such as [First] and
// [Last] matter because Jet SQL also uses these words for its own functions.
TableDefinition VTMIBTAB = TableDefinition::of<svTMIBTAB>("VTMIBTAB", {
    field<&svTMIBTAB::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svTMIBTAB::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
    field<&svTMIBTAB::First>("[First]", dbInteger, 2, dbFixedField, "0"),
    field<&svTMIBTAB::Last>("[Last]", dbInteger, 2, dbFixedField, "0"),
    field<&svTMIBTAB::IndexID>("[IndexID]", dbLong, 4, dbFixedField, "0"),
    field<&svTMIBTAB::State>("[State]", dbByte, 1, dbFixedField, "0"),
});

// The first eight columns match those of VTMIB in name, type and size, so a change to the common
// part has to be made in both tables. IsSizable is a dbBoolean column of size 1, while svGMIB
// holds it as a qint32; the column size is therefore not the size of the member.
TableDefinition VGMIB = TableDefinition::of<svGMIB>("VGMIB", {
    field<&svGMIB::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svGMIB::Name>("[Name]", dbText, 32, dbVariableField, "GraficList_0"),
    field<&svGMIB::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svGMIB::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svGMIB::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svGMIB::Number>("[Number]", dbInteger, 2, dbFixedField, "0"),
    field<&svGMIB::IndexID>("[IndexID]", dbLong, 4, dbFixedField, "0"),
    field<&svGMIB::DefID>("[DefID]", dbLong, 4, dbFixedField, "0"),
    field<&svGMIB::State>("[State]", dbByte, 1, dbFixedField, "0"),
    field<&svGMIB::XSize>("[XSize]", dbInteger, 2, dbFixedField, "0"),
    field<&svGMIB::YSize>("[YSize]", dbInteger, 2, dbFixedField, "0"),
    field<&svGMIB::IsSizable>("[IsSizable]", dbBoolean, 1, dbFixedField, "0"),
});

// Unlike VTMIBTAB, which has a long IndexID, this table has a 16-bit Index, so code handling both
// kinds of entry can't treat the two columns alike. BMPFile takes at most 32 characters, whereas
// Grafic is a memo with size 0, meaning that no length is set here.
TableDefinition VGMIBTAB = TableDefinition::of<svGMIBTAB>("VGMIBTAB", {
    field<&svGMIBTAB::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svGMIBTAB::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
    field<&svGMIBTAB::First>("[First]", dbInteger, 2, dbFixedField, "0"),
    field<&svGMIBTAB::Last>("[Last]", dbInteger, 2, dbFixedField, "0"),
    field<&svGMIBTAB::Index>("[Index]", dbInteger, 2, dbFixedField, "0"),
    field<&svGMIBTAB::BMPFile>("[BMPFile]", dbText, 32, dbVariableField, nullptr),
    field<&svGMIBTAB::State>("[State]", dbByte, 1, dbFixedField, "0"),
    field<&svGMIBTAB::Grafic>("[Grafic]", dbMemo, 0, dbVariableField, nullptr),
});

// Direction and Axis have non-zero column defaults. A svBMIB that was only constructed has
// Direction 0 and Axis 0, while the defaults here are 1 and 3, so code that builds a row by hand
// has to set both if it wants the same start values.
TableDefinition VBMIB = TableDefinition::of<svBMIB>("VBMIB", {
    field<&svBMIB::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svBMIB::Name>("[Name]", dbText, 32, dbVariableField, "Bar_0"),
    field<&svBMIB::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svBMIB::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svBMIB::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svBMIB::Direction>("[Direction]", dbByte, 1, dbFixedField, "1"),
    field<&svBMIB::Notation>("[Notation]", dbInteger, 2, dbFixedField, "0"),
    field<&svBMIB::Axis>("[Axis]", dbByte, 1, dbFixedField, "3"),
    field<&svBMIB::FrameColor>("[FrameColor]", dbByte, 1, dbFixedField, "0"),
    field<&svBMIB::State>("[State]", dbInteger, 2, dbFixedField, "0"),
    field<&svBMIB::ScalID>("[ScalID]", dbLong, 4, dbFixedField, "0"),
});

// The first eleven columns repeat those of VBMIB in the same order, and FktParameter follows as a
// memo. svPMIB and svBMIB are still unrelated types, so a column added to the shared part must be
// entered in both structs and both definitions.
TableDefinition VPMIB = TableDefinition::of<svPMIB>("VPMIB", {
    field<&svPMIB::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svPMIB::Name>("[Name]", dbText, 32, dbVariableField, "Bar_0"),
    field<&svPMIB::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svPMIB::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svPMIB::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svPMIB::Direction>("[Direction]", dbByte, 1, dbFixedField, "1"),
    field<&svPMIB::Notation>("[Notation]", dbInteger, 2, dbFixedField, "0"),
    field<&svPMIB::Axis>("[Axis]", dbByte, 1, dbFixedField, "3"),
    field<&svPMIB::FrameColor>("[FrameColor]", dbByte, 1, dbFixedField, "0"),
    field<&svPMIB::State>("[State]", dbInteger, 2, dbFixedField, "0"),
    field<&svPMIB::ScalID>("[ScalID]", dbLong, 4, dbFixedField, "0"),
    field<&svPMIB::FktParameter>("[FktParameter]", dbMemo, 0, dbVariableField, nullptr),
});

// ScalID is a single byte here, while the ScalID columns of VBMIB and VPMIB are longs. A value
// such as 300 fits those but not this one, which ends at 255. The two limits are stored as text
// with a type byte beside each; the text defaults K100 and K0 begin with the same letter that is
// the default of their type columns.
TableDefinition VSCAL = TableDefinition::of<svSCAL>("VSCAL", {
    field<&svSCAL::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svSCAL::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
    field<&svSCAL::ScalID>("[ScalID]", dbByte, 1, dbFixedField, "0"),
    field<&svSCAL::ScalOpl>("[ScalOpl]", dbText, 32, dbVariableField, "K100"),
    field<&svSCAL::ScalOplType>("[ScalOplType]", dbByte, 1, dbFixedField, "K"),
    field<&svSCAL::ScalUpl>("[ScalUpl]", dbText, 32, dbVariableField, "K0"),
    field<&svSCAL::ScalUplType>("[ScalUplType]", dbByte, 1, dbFixedField, "K"),
    field<&svSCAL::DecimalSet>("[DecimalSet]", dbByte, 1, dbFixedField, "0"),
    field<&svSCAL::ScalColor>("[ScalColor]", dbByte, 1, dbFixedField, "0"),
});

// TimeSlice and TimeSliceType form a pair like the limits in VSCAL: the text default K10 goes with
// the type default K, so the two should be changed together. The three scale columns and CurveID
// are longs that start at 0. ValueNumber defaults to 50 in the column but to 0 in a newly
// constructed svHMIB.
TableDefinition VHMIB = TableDefinition::of<svHMIB>("VHMIB", {
    field<&svHMIB::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svHMIB::Name>("[Name]", dbText, 32, dbVariableField, "Trend_0"),
    field<&svHMIB::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHMIB::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svHMIB::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svHMIB::Attribute>("[Attribute]", dbInteger, 2, dbFixedField, "0"),
    field<&svHMIB::ValueNumber>("[ValueNumber]", dbInteger, 2, dbFixedField, "50"),
    field<&svHMIB::TimeSlice>("[TimeSlice]", dbText, 32, dbVariableField, "K10"),
    field<&svHMIB::TimeSliceType>("[TimeSliceType]", dbByte, 1, dbFixedField, "K"),
    field<&svHMIB::Axis>("[Axis]", dbInteger, 2, dbFixedField, "0"),
    field<&svHMIB::X_ScalID>("[X_ScalID]", dbLong, 4, dbFixedField, "0"),
    field<&svHMIB::Y1_ScalID>("[Y1_ScalID]", dbLong, 4, dbFixedField, "0"),
    field<&svHMIB::Y2_ScalID>("[Y2_ScalID]", dbLong, 4, dbFixedField, "0"),
    field<&svHMIB::CurveID>("[CurveID]", dbLong, 4, dbFixedField, "0"),
    field<&svHMIB::SetValueGraphicID>("[SetValueGraphicID]", dbLong, 4, dbFixedField, "0"),
    field<&svHMIB::NrHcurve>("[NrHcurve]", dbInteger, 2, dbFixedField, "0"),
});

// ID has no dbAutoIncrField here, in contrast to VTMIBTAB, VGMIBTAB and VSCAL. The engine does not
// number these rows, so whoever adds one has to supply the ID; otherwise the default 0 would be
// the same for several rows. BarWidth is a byte with the default 5, so it can hold 0 to 255.
TableDefinition VHCURVE = TableDefinition::of<svHCURVE>("VHCURVE", {
    field<&svHCURVE::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
    field<&svHCURVE::ID>("[ID]", dbLong, 4, dbFixedField, "0"),
    field<&svHCURVE::CurveID>("[CurveID]", dbLong, 4, dbFixedField, "0"),
    field<&svHCURVE::MultiplexID>("[MultiplexID]", dbLong, 4, dbFixedField, "0"),
    field<&svHCURVE::BarWidth>("[BarWidth]", dbByte, 1, dbFixedField, "5"),
    field<&svHCURVE::Attribute>("[Attribute]", dbInteger, 2, dbFixedField, "0"),
    field<&svHCURVE::LineType>("[LineType]", dbInteger, 2, dbFixedField, "0"),
    field<&svHCURVE::LimitState>("[LimitState]", dbByte, 1, dbFixedField, "0"),
    field<&svHCURVE::Color>("[Color]", dbByte, 1, dbFixedField, "0"),
    field<&svHCURVE::AlarmColorOpl>("[AlarmColorOpl]", dbByte, 1, dbFixedField, "0"),
    field<&svHCURVE::AlarmColorUpl>("[AlarmColorUpl]", dbByte, 1, dbFixedField, "0"),
});

// The PV columns go in pairs with a bit number: PV1ID with BitNumber1, PV2ID with BitNumber2,
// PV1QID with BitNumber1Q and PV2QID with BitNumber2Q. The IDs are longs and the bit numbers
// 16-bit, all with the default 0. BufferSize is a signed 16-bit column, so its default of 100 can
// be raised to 32767 at most.
TableDefinition VCURVE = TableDefinition::of<svCURVE>("VCURVE", {
    field<&svCURVE::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svCURVE::Name>("[Name]", dbText, 32, dbVariableField, "Curve_0"),
    field<&svCURVE::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svCURVE::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svCURVE::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svCURVE::TriggerMode>("[TriggerMode]", dbByte, 1, dbFixedField, "0"),
    field<&svCURVE::MibID1>("[MibID1]", dbLong, 4, dbFixedField, "0"),
    field<&svCURVE::MibID2>("[MibID2]", dbLong, 4, dbFixedField, "0"),
    field<&svCURVE::PV1ID>("[PV1ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCURVE::BitNumber1>("[BitNumber1]", dbInteger, 2, dbFixedField, "0"),
    field<&svCURVE::PV2ID>("[PV2ID]", dbLong, 4, dbFixedField, "0"),
    field<&svCURVE::BitNumber2>("[BitNumber2]", dbInteger, 2, dbFixedField, "0"),
    field<&svCURVE::PV1QID>("[PV1QID]", dbLong, 4, dbFixedField, "0"),
    field<&svCURVE::BitNumber1Q>("[BitNumber1Q]", dbInteger, 2, dbFixedField, "0"),
    field<&svCURVE::PV2QID>("[PV2QID]", dbLong, 4, dbFixedField, "0"),
    field<&svCURVE::BitNumber2Q>("[BitNumber2Q]", dbInteger, 2, dbFixedField, "0"),
    field<&svCURVE::BufferSize>("[BufferSize]", dbInteger, 2, dbFixedField, "100"),
});

// Apart from the leading columns, this table consists largely of long MibID columns that default
// to 0. Two blocks follow a fixed pattern: OEG, Set and UEG for X, S and R give nine columns, and
// the Error block with OTG, OEG, UEG and UTG for X, S and R gives twelve. The four Graf columns
// are text even though their defaults 1, 4, 1 and 1 look like numbers. The brackets are needed for
// [Left] and [Right], which are Jet SQL keywords.
TableDefinition VSPC = TableDefinition::of<svSPC>("VSPC", {
    field<&svSPC::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::Name>("[Name]", dbText, 32, dbVariableField, "PLC_0"),
    field<&svSPC::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSPC::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
    field<&svSPC::Group1>("[Group1]", dbMemo, 0, dbVariableField, nullptr),
    field<&svSPC::Left>("[Left]", dbInteger, 2, dbFixedField, "0"),
    field<&svSPC::Top>("[Top]", dbInteger, 2, dbFixedField, "0"),
    field<&svSPC::Right>("[Right]", dbInteger, 2, dbFixedField, "0"),
    field<&svSPC::Bottom>("[Bottom]", dbInteger, 2, dbFixedField, "0"),
    field<&svSPC::MibListID>("[MibListID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::BufferSize>("[BufferSize]", dbInteger, 2, dbFixedField, "0"),
    field<&svSPC::Cycles>("[Cycles]", dbInteger, 2, dbFixedField, "0"),
    field<&svSPC::Mode>("[Mode]", dbInteger, 2, dbFixedField, "0"),
    field<&svSPC::PreviewCardMibID>("[PreviewCardMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::CardSizeMibID>("[CardSizeMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::PreviewCardSizeMibID>("[PreviewCardSizeMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::BreakCycleMibID>("[BreakCycleMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::CarchetMibID>("[CarchetMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::GrafVal_1>("[GrafVal_1]", dbText, 32, dbVariableField, "1"),
    field<&svSPC::GrafVal_2>("[GrafVal_2]", dbText, 32, dbVariableField, "4"),
    field<&svSPC::GrafDisp_1>("[GrafDisp_1]", dbText, 32, dbVariableField, "1"),
    field<&svSPC::GrafDisp_2>("[GrafDisp_2]", dbText, 32, dbVariableField, "1"),
    field<&svSPC::State>("[State]", dbInteger, 2, dbFixedField, "0"),
    field<&svSPC::XqMibID>("[XqMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::SMibID>("[SMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::RMibID>("[RMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::XqqMibID>("[XqqMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::SqMibID>("[SqMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::RqMibID>("[RqMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::CMMibID>("[CMMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::CMKMibID>("[CMKMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::CPMibID>("[CPMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::CPKMibID>("[CPKMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::OEGXMibID>("[OEGXMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::SetXMibID>("[SetXMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::UEGXMibID>("[UEGXMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::OEGSMibID>("[OEGSMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::SetSMibID>("[SetSMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::UEGSMibID>("[UEGSMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::OEGRMibID>("[OEGRMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::SetRMibID>("[SetRMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::UEGRMibID>("[UEGRMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::ErrorOTGXMibID>("[ErrorOTGXMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::ErrorOEGXMibID>("[ErrorOEGXMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::ErrorUEGXMibID>("[ErrorUEGXMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::ErrorUTGXMibID>("[ErrorUTGXMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::ErrorOTGSMibID>("[ErrorOTGSMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::ErrorOEGSMibID>("[ErrorOEGSMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::ErrorUEGSMibID>("[ErrorUEGSMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::ErrorUTGSMibID>("[ErrorUTGSMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::ErrorOTGRMibID>("[ErrorOTGRMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::ErrorOEGRMibID>("[ErrorOEGRMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::ErrorUEGRMibID>("[ErrorUEGRMibID]", dbLong, 4, dbFixedField, "0"),
    field<&svSPC::ErrorUTGRMibID>("[ErrorUTGRMibID]", dbLong, 4, dbFixedField, "0"),
});

}  // namespace

// A reference bound to an object with static storage is set before any dynamic initialisation
// runs, but the definition behind it may be filled only when this file's initialisers run. Static
// initialisers in other files should therefore not read a table through these references, since
// the language does not order the files.
const TableDefinition& VTMIB_Def = VTMIB;
const TableDefinition& VTMIBTAB_Def = VTMIBTAB;
const TableDefinition& VGMIB_Def = VGMIB;
const TableDefinition& VGMIBTAB_Def = VGMIBTAB;
const TableDefinition& VBMIB_Def = VBMIB;
const TableDefinition& VPMIB_Def = VPMIB;
const TableDefinition& VSCAL_Def = VSCAL;
const TableDefinition& VHMIB_Def = VHMIB;
const TableDefinition& VHCURVE_Def = VHCURVE;
const TableDefinition& VCURVE_Def = VCURVE;
// The definitions above have internal linkage, so a table becomes usable elsewhere only through a
// line like this together with its extern declaration in the header. With the declaration alone,
// users would compile but fail to link.
const TableDefinition& VSPC_Def = VSPC;
