#pragma once
// What the object sheets and their pages say to each other: the commands a sheet is
// opened for, the where-used codes, the page masks of a load, and the calls a page makes
// on its sheet (apply, load, name query, variable info). Results keep the sheet
// protocol's values: checks non-zero when valid, operations 0 or -1.
#include <QString>
#include <QtGlobal>

namespace SheetCommand {
inline constexpr int Properties = 32785;
inline constexpr int New = 32898;
inline constexpr int CopyAs = 32917;
inline constexpr int Edit = 32937;
inline constexpr int Clear = 57632;
inline constexpr int Cut = 57635;
inline constexpr int Paste = 57637;
inline constexpr int WhereUsed = 34138;
inline constexpr int List = 32781;
}  // namespace SheetCommand

// Object codes of the where-used dialog.
namespace CrossRefCode {
inline constexpr int TextList = 13, Semigraphic = 14, GraphicList = 15, BarGraph = 17, Pointer = 18, Trend = 19,
                     Digital = 22, Analog = 23, String = 25, PlcConnection = 27;
}

// Page bits of a load; -1 all pages, 0 no page reads the database.
namespace SheetPageBit {
inline constexpr int Basic = 1, Index = 2, Function = 4, Plc = 8, All = -1;
}

// The what of a variable-info call: the data type, or the scaling check box.
inline constexpr int VarInfoDataType = 0;
inline constexpr int VarInfoScaling = 1773;

class SheetInterface {
public:
    virtual ~SheetInterface() = default;
    // fromBasic 1 from the basic pages of the variable sheets. 0 when a check failed.
    virtual int OnSheetApply(int fromBasic) = 0;
    // 0 loaded, -1 a page could not read.
    virtual int OnSheetLoad(qint32 id, int pageMask) = 0;
    virtual QString OnGetName() = 0;
    virtual int OnSetVarInfo(int /*value*/, int /*what*/) { return 1; }
    virtual int OnGetStrLen(int* /*length*/) { return 0; }
    virtual int OnGetFktParam(int /*function*/, QString* /*parameter*/) { return 0; }
    // The PLC connection page asks: the page index of an array kind's page (-1 none), the
    // link number and id of the station the sheet edits (0 none), and tells that the station's
    // array PC of a kind was made or chosen.
    virtual int OnGetArrayPageIndex(int /*arrayKind*/) { return -1; }
    virtual int OnGetLinkNo() { return 0; }
    virtual qint32 OnGetStationId() { return 0; }
    virtual int OnArrayPcMade(qint32 /*pcId*/, int /*arrayKind*/) { return 0; }
};

// The page check of sheets whose pages need none.
int PageAlwaysValid();
