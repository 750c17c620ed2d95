/*
 * Copies built-in constant rows field by field into the row structs of the record sets. Each
 * converter assigns its fields without reading the record first, so a record can be reused for row
 * after row, while any field not named in the converter keeps its former value. Texts are decoded
 * from UTF-8 into strings of their own, and a null pointer gives an empty text. Those passed
 * through fixedText are cut to 32 characters, the others are taken whole. Nothing is written to a
 * database here, and ids are copied as they stand.
 */
#include "DefaultRecords.h"

namespace {

// A fixed-size text field keeps at most its size in characters.
QString fixedText(const char* text, int size) { return QString::fromUtf8(text).left(size); }

}  // namespace

// The name is cut after decoding, so the limit counts characters and not UTF-8 bytes: 32 letters
// of two bytes each still fit. The four column texts are not cut.
void LDefault2LStrukt(const sListDefault& def, svListStruct& record)
{
    record.CommonID = def.CommonID;
    record.Name = fixedText(def.Name, 32);
    record.Count = def.Count;
    record.Display = def.Display;
    record.Checkbutton = def.Checkbutton;
    record.Icon = def.Icon;
    record.TableField = QString::fromUtf8(def.TableField);
    record.FieldName = QString::fromUtf8(def.FieldName);
    record.FieldSize = QString::fromUtf8(def.FieldSize);
    record.FieldType = QString::fromUtf8(def.FieldType);
}

// ParentID and ID come straight from the constant row, so the table itself must keep the pairs
// consistent with the parent rows it refers to.
void DDIBDef2DDIB(const sDDIBDef& def, svDDIB& record)
{
    record.ParentID = def.ParentID;
    record.ID = def.ID;
    record.Comment = QString::fromUtf8(def.Comment);
    record.FktID = def.FktID;
    record.FktState = def.FktState;
    record.State = def.State;
    record.KeyPos = def.KeyPos;
    record.FieldID = def.FieldID;
    record.MultiplexID = def.MultiplexID;
    record.DarkID = def.DarkID;
    record.ColorID = def.ColorID;
    record.ConditionID = def.ConditionID;
}

// The references to other rows are plain numbers and are not checked here; the rows they name must
// come from elsewhere.
void FtastDef2Ftast(const sFtastDef& def, svFTAST& record)
{
    record.CommonID = def.CommonID;
    record.Name = fixedText(def.Name, 32);
    record.Comment = QString::fromUtf8(def.Comment);
    record.UseCount = def.UseCount;
    record.Group1 = QString::fromUtf8(def.Group1);
    record.FktID = def.FktID;
    record.FktState = def.FktState;
    record.SoftKeyID = def.SoftKeyID;
    record.MenuKey = def.MenuKey;
    record.HeadlineID = def.HeadlineID;
    record.HelpID = def.HelpID;
    record.BPageID = def.BPageID;
    record.DDIBID = def.DDIBID;
    record.ColorID = def.ColorID;
    record.StapagID = def.StapagID;
    record.StagrafID = def.StagrafID;
    record.StalineID = def.StalineID;
    record.DarkID = def.DarkID;
    record.State = def.State;
    record.Flags = def.Flags;
    record.Lines = def.Lines;
    record.KeyPos = def.KeyPos;
}

// FktFile is cut to 32 characters but FktParameter is not, so a long parameter text arrives
// complete.
void FunctDef2Funct(const sFunctDef& def, svFUNCT& record)
{
    record.ParentID = def.ParentID;
    record.ID = def.ID;
    record.Index = def.Index;
    record.Description = QString::fromUtf8(def.Description);
    record.Comment = QString::fromUtf8(def.Comment);
    record.FktFile = fixedText(def.FktFile, 32);
    record.FktParameter = QString::fromUtf8(def.FktParameter);
    record.FktID = def.FktID;
    record.State = def.State;
    record.State1 = def.State1;
}

// Oplaus, Uplaus and DefVal are carried as text, whatever OplType, UplType and DefType say, and
// each is cut to 32 characters; no number is parsed or checked.
void AMIBDef2AMIB(const sAMIBDef& def, svAMIB& record)
{
    record.CommonID = def.CommonID;
    record.Name = fixedText(def.Name, 32);
    record.Comment = QString::fromUtf8(def.Comment);
    record.UseCount = def.UseCount;
    record.Group1 = QString::fromUtf8(def.Group1);
    record.PVID = def.PVID;
    record.MultiplexID = def.MultiplexID;
    record.FktID = def.FktID;
    record.FktState = def.FktState;
    record.Mode = def.Mode;
    record.VarState = def.VarState;
    record.Type = def.Type;
    record.DecimalSet = def.DecimalSet;
    record.Oplaus = fixedText(def.Oplaus, 32);
    record.OplType = def.OplType;
    record.Uplaus = fixedText(def.Uplaus, 32);
    record.UplType = def.UplType;
    record.DefType = def.DefType;
    record.DefVal = fixedText(def.DefVal, 32);
}

void GMIBDef2GMIB(const sGMIBDef& def, svGMIB& record)
{
    record.CommonID = def.CommonID;
    record.Name = fixedText(def.Name, 32);
    record.Comment = QString::fromUtf8(def.Comment);
    record.UseCount = def.UseCount;
    record.Group1 = QString::fromUtf8(def.Group1);
    record.Number = def.Number;
    record.IndexID = def.IndexID;
    record.DefID = def.DefID;
    record.State = def.State;
    record.XSize = def.XSize;
    record.YSize = def.YSize;
    record.IsSizable = def.IsSizable;
}

// First and Last are copied without a check of their order. BMPFile is cut to 32 characters, while
// Grafic is kept whole.
void GMIBTabDef2GMIBTab(const sGMIBTabDef& def, svGMIBTAB& record)
{
    record.ParentID = def.ParentID;
    record.ID = def.ID;
    record.First = def.First;
    record.Last = def.Last;
    record.Index = def.Index;
    record.BMPFile = fixedText(def.BMPFile, 32);
    record.State = def.State;
    record.Grafic = QString::fromUtf8(def.Grafic);
}

// The four edges are copied as given, neither swapped nor turned into a width and height.
void StaGrafDef2StaGraf(const sStaGrafDef& def, svSTAGRAF& record)
{
    record.ParentID = def.ParentID;
    record.ID = def.ID;
    record.Left = def.Left;
    record.Top = def.Top;
    record.Right = def.Right;
    record.Bottom = def.Bottom;
    record.State = def.State;
    record.BMPFile = fixedText(def.BMPFile, 32);
    record.Grafic = QString::fromUtf8(def.Grafic);
}

void WINDOWDef2WINDOW(const sWINDOWDef& def, svWINDOW& record)
{
    record.CommonID = def.CommonID;
    record.Name = fixedText(def.Name, 32);
    record.Comment = QString::fromUtf8(def.Comment);
    record.Left = def.Left;
    record.Top = def.Top;
    record.Right = def.Right;
    record.Bottom = def.Bottom;
    record.AltLeft = def.AltLeft;
    record.AltTop = def.AltTop;
    record.Style = def.Style;
    // The mask makes the narrowing to one byte explicit: 0x00FE stays 0xFE, and 0x0107 would
    // become 0x07. Style and the positions above keep their full 16 bits.
    record.ChrSet = quint8(def.ChrSet & 0xFF);
    record.FgColor = quint8(def.FgColor & 0xFF);
    record.BgColor = quint8(def.BgColor & 0xFF);
    record.FrameColor = quint8(def.FrameColor & 0xFF);
    record.Prio = quint8(def.Prio & 0xFF);
}
