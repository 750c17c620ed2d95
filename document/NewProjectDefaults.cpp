/*
 * Fills a new project's tables from the constant rows below, giving each object a new id on the
 * way. DefaultsWriter writes the variables and graphic lists first and collects their ids; the
 * pages come next, and their fields take those ids in table order. The order of the rows therefore
 * links the tables as much as the ids in them do. The date and time variables follow, and a loaded
 * device adds its own defaults last. The alarm page is written for two device types only, and both
 * pages also set links in the project info.
 */
#include "NewProjectDefaults.h"

#include "AppContext.h"
#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "DefaultRecords.h"
#include "LanguageLibrary.h"
#include "LanguagePack.h"
#include "PrivateProfile.h"

#include <QList>

#include <span>

namespace {

// The ids in these tables only tie rows together; every object gets a new id. In the
// page rows 1 stands for "the page's own id".
constexpr qint32 ThePage = 1;
constexpr quint8 Constant = 'K';

// Analog variables: the fault page's index and, on graphic panels that have one, the password.
constexpr sAMIBDef Variables[] = {
    {.CommonID = 150, .Name = "FaultPageMib", .Comment = " ", .UseCount = 1, .Group1 = " ", .Mode = 4, .Type = 1,
     .Oplaus = "K4", .OplType = Constant, .Uplaus = "K0", .UplType = Constant, .DefType = Constant, .DefVal = "0"},
    {.CommonID = 151, .Name = "Password", .Comment = " ", .UseCount = 1, .Group1 = " ", .Mode = 4, .Type = 1,
     .Oplaus = " ", .OplType = Constant, .Uplaus = " ", .UplType = Constant, .DefType = Constant, .DefVal = "0"},
};

// The order matters: the four popup fields take the first four lists and the alarm field takes the
// fifth. Number agrees with the count of rows GraphicListEntries holds for the list, 2 for each
// button and 5 for FaultPageList, so change both together.
constexpr sGMIBDef GraphicLists[] = {
    {.CommonID = 48, .Name = "POPUP_CURUP", .Comment = " ", .UseCount = 1, .Group1 = " ", .Number = 2, .State = 128,
     .XSize = 48, .YSize = 24},
    {.CommonID = 49, .Name = "POPUP_CURDOWN", .Comment = " ", .UseCount = 1, .Group1 = " ", .Number = 2,
     .State = 128, .XSize = 48, .YSize = 24},
    {.CommonID = 50, .Name = "POPUP_CLOSE", .Comment = " ", .UseCount = 1, .Group1 = " ", .Number = 2, .State = 128,
     .XSize = 48, .YSize = 24},
    {.CommonID = 51, .Name = "POPUP_OK", .Comment = " ", .UseCount = 1, .Group1 = " ", .Number = 2, .State = 128,
     .XSize = 48, .YSize = 24},
    {.CommonID = 149, .Name = "FaultPageList", .Comment = " ", .UseCount = 1, .Group1 = " ", .Number = 5,
     .State = 0, .XSize = 32, .YSize = 24},
};

// Entries of the lists above, by the list's id in that table.
constexpr sGMIBTabDef GraphicListEntries[] = {
    {.ParentID = 48, .Index = 1, .State = 1, .Grafic = "up0_48x24.bmp"},
    {.ParentID = 48, .Index = 2, .State = 0, .Grafic = "up1_48x24.bmp"},
    {.ParentID = 49, .Index = 1, .State = 1, .Grafic = "down0_48x24.bmp"},
    {.ParentID = 49, .Index = 2, .State = 0, .Grafic = "down1_48x24.bmp"},
    {.ParentID = 50, .Index = 1, .State = 1, .Grafic = "close0_48x24.bmp"},
    {.ParentID = 50, .Index = 2, .State = 0, .Grafic = "close1_48x24.bmp"},
    {.ParentID = 51, .Index = 1, .State = 1, .Grafic = "ok0_48x24.bmp"},
    {.ParentID = 51, .Index = 2, .State = 0, .Grafic = "ok1_48x24.bmp"},
    {.ParentID = 149, .First = 0, .Last = 0, .Index = 1, .State = 1, .Grafic = "FaultPage.bmp"},
    {.ParentID = 149, .First = 0, .Last = 0, .Index = 2, .State = 0, .Grafic = "FaultPage.bmp"},
    {.ParentID = 149, .First = 1, .Last = 1, .Index = 3, .State = 0, .Grafic = "FaultHist.bmp"},
    {.ParentID = 149, .First = 2, .Last = 2, .Index = 4, .State = 0, .Grafic = "OperPage.bmp"},
    {.ParentID = 149, .First = 3, .Last = 3, .Index = 5, .State = 0, .Grafic = "OperHist.bmp"},
};

// One field of a dynamic display: its own values; the list and variable are taken in
// table order from those written above.
struct FieldDef {
    // type and display go unchanged into the field's Type and Display.
    quint8 type;
    quint8 display;
    // True makes the field take the next unused variable id; only the alarm field does.
    bool withVariable;
    // The popup rectangles have the size of the button bitmaps: 16 to 64 is 48 wide, 4 to 28 is 24
    // high.
    qint16 left, top, right, bottom;
};

struct LineDef {
    qint16 left, top, right, bottom;
};

// The popup page is named in the language the project is made in, not in German always.
constexpr unsigned TextPopupPageName = 56724;

// What writePage needs for one page. displays and fields run in step by index, while functions is
// used up only by displays that have a function.
struct PageDef {
    sFtastDef page;
    bool alarmPage;  // the error page of VISU and panel-PC projects
    std::span<const sStaGrafDef> pictures;
    std::span<const LineDef> lines;
    std::span<const sDDIBDef> displays;
    std::span<const sFunctDef> functions;  // one per display with a function
    std::span<const FieldDef> fields;      // one per display
    unsigned nameText = 0;                 // the page's name in the user's language, when set
};

// The alarm symbol must stay first: writePage takes the first picture it meets out of the page and
// makes it the project's alarm object. Only the second one belongs to the popup page.
constexpr sStaGrafDef PopupPictures[] = {
    {.Left = 0, .Top = 0, .Right = 24, .Bottom = 24, .State = 0, .Grafic = "AlarmLogo.bmp"},
    {.Left = 0, .Top = 0, .Right = 144, .Bottom = 144, .State = 0, .Grafic = "popup144x144.bmp"},
};
constexpr LineDef PopupLines[] = {{8, 32, 136, 112}};
// Right and bottom serve only when window record 1 cannot be read; otherwise writePage replaces
// them with the window's size.
constexpr LineDef AlarmLines[] = {{0, 24, 320, 240}};

// FktID only says that the display has a function; writePage puts a new id in its place.
constexpr sDDIBDef PopupDisplays[] = {
    {.Comment = " ", .FktID = ThePage},
    {.Comment = " ", .FktID = ThePage},
    {.Comment = " ", .FktID = ThePage},
    {.Comment = " ", .FktID = ThePage},
};
constexpr sDDIBDef AlarmDisplays[] = {{}};

// Same order as PopupFields and the first four graphic lists: up, down, close, OK. Moving a row in
// one table alone would give a button the picture of another.
constexpr sFunctDef PopupFunctions[] = {
    {.Index = 1, .Description = "Cursor hoch in Liste",
     .Comment = "Diese Funktion setzt den Cursor auf die vorhergehende Zeile in einer Liste.",
     .FktFile = "CurUpLst.fct", .FktParameter = " ", .FktID = 739, .State = 64},
    {.Index = 1, .Description = "Cursor runter in Liste",
     .Comment = "Diese Funktion setzt den Cursor auf die nächste Zeile in einer Liste.", .FktFile = "CurDnLst.fct",
     .FktParameter = " ", .FktID = 738, .State = 64},
    {.Index = 1, .Description = "Schließen",
     .Comment = "Diese Funktion schließt ein Popupfenster auf dem Bildschirm.", .FktFile = "CLEARWIN.FCT",
     .FktParameter = " ", .FktID = 741, .State = 64},
    {.Index = 1, .Description = "Übernahme",
     .Comment = "Diese Funktion übernimmt den aktuellen Wert in einem Popupfenster.", .FktFile = "ENTERWIN.FCT",
     .FktParameter = " ", .FktID = 740, .State = 64},
};

constexpr FieldDef PopupFields[] = {
    {'S', 11, false, 16, 4, 64, 28},
    {'S', 11, false, 16, 116, 64, 140},
    {'S', 11, false, 80, 4, 128, 28},
    {'S', 11, false, 80, 116, 128, 140},
};
constexpr FieldDef AlarmFields[] = {{'I', 8, true, 0, 0, 32, 24}};

// The popup page must come first. Its pictures supply the alarm symbol and its four fields use up
// lists 1 to 4, which leaves FaultPageList for the alarm page.
const PageDef Pages[] = {
    {{.Name = "Popupfenster", .Comment = " ", .Group1 = " ", .DDIBID = ThePage, .StagrafID = ThePage,
      .StalineID = ThePage, .State = 1},
     false, PopupPictures, PopupLines, PopupDisplays, PopupFunctions, PopupFields, TextPopupPageName},
    {{.Name = "AlarmPage", .Comment = " ", .Group1 = " ", .DDIBID = ThePage, .StagrafID = 0, .StalineID = ThePage,
      .State = 0},
     true, {}, AlarmLines, AlarmDisplays, {}, AlarmFields},
};

constexpr int TextPanel = 1;
constexpr int GraphicPanel = 2;
constexpr int VisuPanel = 3;
constexpr int PanelPc = 4;

class DefaultsWriter {
public:
    explicit DefaultsWriter(CVisuDoc& doc) : m_doc(doc), m_device(doc.currentDevice())
    {
        // Without a device the type is 0, which matches none of the panel types: no password
        // variable, no alarm page and the long date format.
        m_type = m_device ? m_device->GetDeviceType() : 0;
    }

    void run()
    {
        writeVariables();
        writeGraphicLists();
        for (const PageDef& page : Pages) {
            // Skipping the alarm page leaves the last list and the first variable written but not
            // linked to a field here.
            if (page.alarmPage && m_type != VisuPanel && m_type != PanelPc)
                continue;
            writePage(page);
        }
        writeSystemVariables();
        // Comes last, when the default pages and variables are already in the tables.
        if (m_device && m_device->IsLoaded())
            m_device->SetDefault(&m_doc, m_device->GetModelName());
    }

private:
    CDaoUserRecordset* set(DocTable table) const { return m_doc.recordset(table); }
    qint32 newId() { return m_doc.GetNewMasterID(); }

    // Called after each change of a project info link, so the stored record follows the one in
    // memory; without a record set only the memory copy changes.
    void writeProjectInfo()
    {
        if (CDaoUserRecordset* info = m_doc.GetProjectInfoSet())
            info->Write(-2, &m_doc.projectInfo());
    }

    void writeVariables()
    {
        // The device is tested again although a graphic type implies one, which keeps the call on
        // m_device guarded by itself.
        const bool password = m_type == GraphicPanel && m_device && m_device->GetDescInt1344() != 0;
        for (const sAMIBDef& def : Variables) {
            if (qstrcmp(def.Name, "Password") == 0 && !password)
                continue;
            if (def.CommonID < 1)
                continue;
            svAMIB row;
            AMIBDef2AMIB(def, row);
            row.CommonID = newId();
            // Only the id of a variable that was really stored is kept, so a field cannot be
            // linked to one that failed.
            if (row.CommonID > 0 && set(TabAmib)->Write(0, &row) == 0)
                m_variables.append(row.CommonID);
        }
    }

    void writeGraphicLists()
    {
        for (const sGMIBDef& def : GraphicLists) {
            if (def.CommonID < 1)
                continue;
            svGMIB row;
            GMIBDef2GMIB(def, row);
            const qint32 id = newId();
            if (id <= 0)
                continue;
            // A list starts with the same new id in all three columns; its entries refer to it
            // through ParentID.
            row.CommonID = row.IndexID = row.DefID = id;
            set(TabGmib)->Write(0, &row);
            m_lists.append(id);
            // Entries are matched by the id in the table, then moved to the new one: the five rows
            // with ParentID 149 all get the new id of FaultPageList.
            for (const sGMIBTabDef& entryDef : GraphicListEntries) {
                if (entryDef.ParentID != def.CommonID)
                    continue;
                svGMIBTAB entry;
                GMIBTabDef2GMIBTab(entryDef, entry);
                entry.ParentID = id;
                set(TabGmibTab)->Write(0, &entry);
            }
        }
    }

    // One row of the colour every default object starts with, stored through the colour
    // set (an equal colour set is reused); the set's id.
    qint32 storeColour(qint32 owner)
    {
        svColor colour;
        colour.ParentID = owner;
        colour.FgColor = 0;
        colour.BgColor = 15;
        // The id is read back from the row after the write, because the colour set may have put
        // the id of an equal set there. Callers must store the returned id, not the owner they
        // passed in.
        m_doc.GetColorSet()->Write(0, &colour);
        return colour.ParentID;
    }

    qint32 storeFieldColours(qint32 owner)
    {
        svColor colours[3];
        // The group write takes a list of pointers, closed by a null pointer. The three rows
        // differ only in State, 0 to 2, and form one colour set under one owner.
        svColor* group[4] = {&colours[0], &colours[1], &colours[2], nullptr};
        for (quint8 state = 0; state < 3; ++state) {
            colours[state].ParentID = owner;
            colours[state].BgColor = 15;
            colours[state].State = state;
        }
        m_doc.GetColorSet()->Write(group);
        return colours[0].ParentID;
    }

    void writePage(const PageDef& def)
    {
        // The page id comes first because lines, pictures and displays are stored under it.
        // Without a valid id the whole page is left out, contents included.
        const qint32 pageId = newId();
        if (pageId <= 0)
            return;
        svFTAST page;
        FtastDef2Ftast(def.page, page);
        // Replaces the name copied from the table; a page with nameText 0, such as the alarm page,
        // keeps the table's name.
        if (def.nameText)
            page.Name = loadText(def.nameText);
        page.CommonID = pageId;
        page.StapagID = 0;
        // A positive link in the table means "this page has such parts" and becomes the page's own
        // id. Zero stays zero, as for StagrafID of the alarm page, which has no pictures.
        for (qint32* link : {&page.DDIBID, &page.StagrafID, &page.StalineID})
            if (*link > 0)
                *link = pageId;
        // Must precede the write of the page row, which stores the returned colour id.
        page.ColorID = storeColour(pageId);
        set(TabFtast)->Write(0, &page);
        if (def.alarmPage) {
            // Makes this page the project's error page; the new id is known only here.
            m_doc.projectInfo().ErrorPageID = pageId;
            writeProjectInfo();
        }

        for (const sStaGrafDef& pictureDef : def.pictures) {
            svSTAGRAF picture;
            StaGrafDef2StaGraf(pictureDef, picture);
            // The flag belongs to the writer, not to the page, so just one picture of the whole
            // run is taken out.
            if (!m_alarmObjectTaken) {
                // The first picture of the defaults is the alarm symbol, an object of its own.
                m_alarmObjectTaken = true;
                picture.ParentID = newId();
                m_doc.projectInfo().AlarmObjID = picture.ParentID;
                writeProjectInfo();
            } else {
                picture.ParentID = pageId;
            }
            set(TabStaGraf)->Write(0, &picture);
        }

        for (const LineDef& lineDef : def.lines) {
            svSTALINE line;
            line.ParentID = pageId;
            // A line has an id of its own beside the page's, and its colour is stored under that
            // one.
            line.ID = newId();
            line.Left = lineDef.left;
            line.Top = lineDef.top;
            line.Right = lineDef.right;
            line.Bottom = lineDef.bottom;
            line.RadiusX = line.RadiusY = 16;
            line.LineWidth = 1;
            svWINDOW window;
            // The alarm line's far corner is set one past the window's: a window with Right 639
            // and Bottom 479 gives 640 and 480. Left and top stay at 0 and 24.
            if (def.alarmPage && set(TabWindow)->Read(1, &window) == 0) {
                line.Right = qint16(window.Right + 1);
                line.Bottom = qint16(window.Bottom + 1);
            }
            line.ColorID = storeColour(line.ID);
            set(TabStaLine)->Write(0, &line);
        }

        // Counts apart from i, since it moves on only for a display with a function; a display
        // without one does not use up a row.
        std::size_t function = 0;
        for (std::size_t i = 0; i < def.displays.size(); ++i) {
            svDDIB display;
            DDIBDef2DDIB(def.displays[i], display);
            display.ParentID = pageId;
            const qint32 own = newId();
            // One new id ties display and field together: writeField gets the same id as ParentID.
            // ColorID is only preset here and is replaced by the id of the stored colours.
            display.ID = display.FieldID = display.ColorID = own;
            qint32 functionId = 0;
            // The id put into the display is also the ParentID of the function row written below,
            // which is how the two are linked.
            if (display.FktID > 0)
                display.FktID = functionId = newId();
            display.ColorID = storeFieldColours(own);
            set(TabDdib)->Write(0, &display);
            if (functionId > 0 && function < def.functions.size()) {
                svFUNCT row;
                FunctDef2Funct(def.functions[function++], row);
                row.ParentID = functionId;
                set(TabFunct)->Write(0, &row);
            }
            if (i < def.fields.size())
                writeField(def.fields[i], own);
        }
    }

    void writeField(const FieldDef& def, qint32 owner)
    {
        svFIELD field;
        field.ParentID = owner;
        field.MibType = 'A';
        field.Type = def.type;
        field.ChrSet = 0;
        field.Display = def.display;
        field.Length = 5;
        field.Left = def.left;
        field.Top = def.top;
        field.Right = def.right;
        field.Bottom = def.bottom;
        // Each field uses up one list, across pages: the popup fields take positions 0 to 3 and
        // the alarm field position 4. With no list left, SymLstID keeps its initial value.
        if (m_nextList < m_lists.size())
            field.SymLstID = m_lists[m_nextList++];
        // The alarm field is the first to ask and so gets FaultPageMib, the first row of
        // Variables.
        if (def.withVariable && m_nextVariable < m_variables.size())
            field.MibID = m_variables[m_nextVariable++];
        set(TabField)->Write(0, &field);
    }

    // The date and time variables and the format function that fills them; stops at the
    // first default row that cannot be read or record that cannot be written.
    void writeSystemVariables()
    {
        QString dateFormat = QStringLiteral("DD.MM.YYYY");
        // Text and graphic panels get a two-digit year: cut to 8 characters, "DD.MM.YYYY" becomes
        // "DD.MM.YY".
        if (m_type == TextPanel || m_type == GraphicPanel)
            dateFormat.truncate(8);
        const QString timeFormat = QStringLiteral("hh:mm:ss");

        // Reads the table's default row, changes only what differs and stores it under a new id.
        // Returns that id, or 0 if the read, the id or the write fails. Length follows the format
        // text: 10 or 8 for the date, 8 for the time.
        const auto stringVariable = [&](const QString& name, const QString& value) -> qint32 {
            svSMIB row;
            if (set(TabSmib)->Read(0, &row) != 0)
                return 0;
            row.CommonID = newId();
            row.Name = name;
            row.DefStr = value;
            row.Length = quint8(value.size());
            row.UseCount = 1;
            return row.CommonID > 0 && set(TabSmib)->Write(0, &row) == 0 ? row.CommonID : 0;
        };
        // Rows written before a later step fails are not taken back.
        const qint32 date = stringVariable(QStringLiteral("Sys_Date"), dateFormat);
        if (!date)
            return;
        const qint32 time = stringVariable(QStringLiteral("Sys_Time"), timeFormat);
        if (!time)
            return;

        svFUNCT function;
        if (set(TabFunct)->Read(0, &function) != 0)
            return;
        // One id serves the function row and the variable that calls it, so it is fetched before
        // either is written.
        const qint32 format = newId();
        if (format <= 0)
            return;
        function.ParentID = format;
        function.Index = 1;
        // The lookup ignores case because the file's name on disk may be spelled differently. If
        // it is not found, or has no entry for the language, the English text stands in.
        const QString file = findCaseBlind(appContext().programFolder, QStringLiteral("funct/TiFormat.fct"));
        function.Description = file.isEmpty() ? QStringLiteral("date/time format")
                                              : PrivateProfile(file).getString(QStringLiteral("Function"),
                                                                               languageLibraryName(),
                                                                               QStringLiteral("date/time format"));
        function.Description.truncate(79);
        function.FktFile = QStringLiteral("TiFormat.fct");
        // Names the two string variables by id, date first: ids 12 and 13 give "S12;S13;". Both
        // must have been stored by now.
        function.FktParameter = QStringLiteral("S%1;S%2;").arg(date).arg(time);
        function.FktID = 131;
        function.State = 1;
        function.State1 = 0;
        if (set(TabFunct)->Write(0, &function) != 0)
            return;

        // Stores one text under a new id and returns it, or 0 on failure. All 32 language slots
        // get the same value, so the format does not depend on the language shown.
        const auto text = [&](const QString& value) -> qint32 {
            svDMIB_TEXT row;
            if (set(TabDmibText)->Read(0, &row) != 0)
                return 0;
            row.ParentID = newId();
            // Both texts are used by the format variable once.
            row.UseCount = 1;
            for (int slot = 0; slot < 32; ++slot)
                row.text(slot) = value;
            return row.ParentID > 0 && set(TabDmibText)->Write(0, &row) == 0 ? row.ParentID : 0;
        };
        const qint32 dateText = text(dateFormat);
        if (!dateText)
            return;
        const qint32 timeText = text(timeFormat);
        if (!timeText)
            return;

        // Written last because it refers to the function and both texts: text 0 is the date
        // format, text 1 the time format.
        svDMIB variable;
        if (set(TabDmib)->Read(0, &variable) != 0)
            return;
        variable.CommonID = format;
        variable.Name = QStringLiteral("Sys_TimeFormat");
        variable.FktID = format;
        variable.Text_0ID = dateText;
        variable.Text_1ID = timeText;
        set(TabDmib)->Write(0, &variable);
    }

    CVisuDoc& m_doc;
    // Null when the document has no current device.
    CDeviceDll* m_device;
    int m_type = 0;
    QList<qint32> m_variables;  // new ids in table order
    QList<qint32> m_lists;
    // Positions of the next unused id in the two lists above; they run on from page to page and
    // are not reset.
    qsizetype m_nextVariable = 0;
    qsizetype m_nextList = 0;
    bool m_alarmObjectTaken = false;
};

}  // namespace

// The result is 1 whatever happened, so a caller cannot learn from it that a row failed.
int SetNewProjectDefaults(CVisuDoc& doc)
{
    DefaultsWriter(doc).run();
    return 1;
}
