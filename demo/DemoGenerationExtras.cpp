#include "DemoGenerationExtras.h"

#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawRect.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "DemoPageObjects.h"
#include "DemoSteps.h"
#include "DocumentEditor.h"
#include "DocumentGenerator.h"
#include "DrawPage.h"
#include "DrawPrintRecord.h"
#include "Filter.h"
#include "LanguageDefModel.h"
#include "ListOption.h"
#include "ProjectSchema.h"
#include "TableEmitters.h"

#include <QHash>

namespace {

// The language slot (text column) of the Russian language: language 3.
constexpr int RussianLanguage = 3;
constexpr int RussianSlot = RussianLanguage - 1;
// The pop-up page opens in window 9 ([Flags] bits 4 to 7 zero).
constexpr int PopupWindow = 9;

// What the pages' texts read in Russian; a text without an entry is copied as it stands.
// Transliterated: on a graphic panel every language shares fonts 1 to 3, and texts go out
// in the code page of font 1, so the demo's Latin panel font carries Russian in Latin
// letters (German keeps its umlauts).
const QHash<QString, QString>& russianPageTexts()
{
    static const QHash<QString, QString> texts = {
        {QStringLiteral("Demo plant"), QStringLiteral("Demo-ustanovka")},
        {QStringLiteral("Boiler"), QStringLiteral("Kotyol")},
        {QStringLiteral("Pump 1"), QStringLiteral("Nasos 1")},
        {QStringLiteral("Line pressure"), QStringLiteral("Davlenie v linii")},
        {QStringLiteral("Pump"), QStringLiteral("Nasos")},
        {QStringLiteral("Pressure"), QStringLiteral("Davlenie")},
    };
    return texts;
}

template <class Row>
bool findByName(CVisuDoc& doc, int code, const char* name, Row* row)
{
    return doc.GetRecordsetForType(code)->Find(dao::Filter::equals(u"[Name]", QString::fromLatin1(name)), row) == 0;
}

// The Russian language: a copy of the first language, whose fonts 1 to 3 (the demo's
// panel font first) every language of a graphic panel shares, stored the way the
// language sheet stores them.
bool addRussianLanguage(CVisuDoc& doc)
{
    CDaoUserRecordset* languages = doc.GetRecordsetForType('L');
    svLNGUDEFTAB russian;
    if (languages->Read(1, &russian) != 0)
        return false;
    russian.CommonID = RussianLanguage;
    russian.Name = QStringLiteral("Russian");
    russian.Comment = QStringLiteral("Texts in Latin letters");
    russian.State = 0;
    russian.PromID = RussianLanguage;
    return languages->Write(russian.CommonID, &russian) == 0 &&
           LanguageDefModel::CopyGraphicFonts(&doc, 1) == 0;
}

// A text row of a list in English, German and Russian, counted once by its entry.
qint32 addListText(CVisuDoc& doc, const QString& english, const QString& german, const QString& russian)
{
    const qint32 id = doc.GetNewMasterID();
    svHEADLINE_TEXT text;
    text.ParentID = id;
    text.Text_00 = english;
    text.Text_01 = german;
    text.Text_02 = russian;
    if (id <= 0 || doc.GetRecordsetForType('t')->Write(id, &text) != 0)
        return 0;
    doc.GetStructSetForType('t')->IncCounter(id);
    return id;
}

// The operating modes in Russian beside their English and German texts.
bool translateModes(CVisuDoc& doc)
{
    svTMIB modes;
    if (!findByName(doc, 'T', "Modes", &modes))
        return false;
    const QString russian[] = {QStringLiteral("Ruchnoy"), QStringLiteral("Avtomat"), QStringLiteral("Servis")};
    std::vector<svTMIBTAB> entries;
    CDaoUserRecordset* set = doc.GetRecordsetForType(142);
    svTMIBTAB entry;
    for (int rc = set->Read(modes.CommonID, &entry); rc == 0; rc = set->Read(-1, &entry))
        entries.push_back(entry);
    CDaoUserRecordset* texts = doc.GetRecordsetForType('t');
    for (const svTMIBTAB& e : entries) {
        svHEADLINE_TEXT text;
        if (e.First < 0 || e.First > 2 || texts->Read(e.IndexID, &text) != 0)
            return false;
        text.Text_02 = russian[e.First];
        if (texts->Write(e.IndexID, &text) != 0)
            return false;
    }
    return true;
}

// A text list of the pump's two states with the list option set (display code 15).
qint32 addPumpStates(CVisuDoc& doc, const QString& group)
{
    svTMIB list;
    list.Group1 = group;
    list.Name = QStringLiteral("PumpStates");
    list.Comment = ApplyListOption(QStringLiteral("Pump states in the list option's form"), 1);
    list.Number = 2;
    list.CommonID = doc.GetNewMasterID();
    list.IndexID = list.DefID = list.CommonID;
    if (list.CommonID <= 0 || doc.GetRecordsetForType('T')->Write(list.CommonID, &list) != 0)
        return 0;
    const char* const words[][2] = {{"Stopped", "Gestoppt"}, {"Running", "Läuft"}};
    const QString russian[] = {QStringLiteral("Stop"), QStringLiteral("Rabota")};
    for (int i = 0; i < 2; ++i) {
        svTMIBTAB entry;
        entry.ParentID = list.CommonID;
        entry.First = entry.Last = qint16(i);
        entry.IndexID = addListText(doc, QString::fromLatin1(words[i][0]), QString::fromUtf8(words[i][1]), russian[i]);
        if (!entry.IndexID || doc.GetRecordsetForType(142)->Write(0, &entry) != 0)
            return 0;
    }
    return list.CommonID;
}

// A graphic list of the valve's pictures with the list option set (display code 16).
qint32 addValveLamp(CVisuDoc& doc, const QString& group)
{
    svGMIB list;
    list.Group1 = group;
    list.Name = QStringLiteral("ValveLamp");
    list.Comment = ApplyListOption(QStringLiteral("Feed valve in the list option's form"), 1);
    list.Number = 2;
    list.XSize = 40;
    list.YSize = 20;
    list.CommonID = doc.GetNewMasterID();
    list.IndexID = list.DefID = list.CommonID;
    if (list.CommonID <= 0 || doc.GetRecordsetForType('G')->Write(list.CommonID, &list) != 0)
        return 0;
    const char* const pictures[] = {"Valve_closed.png", "Valve_open.png"};
    for (int i = 0; i < 2; ++i) {
        svGMIBTAB entry;
        entry.ParentID = list.CommonID;
        entry.First = entry.Last = qint16(i);
        entry.Index = qint16(i + 1);
        entry.BMPFile = QStringLiteral(".");
        entry.Grafic = QString::fromLatin1(pictures[i]);
        if (doc.GetRecordsetForType(143)->Write(0, &entry) != 0)
            return 0;
    }
    return list.CommonID;
}

// Window 9, where a page of [State] 1 with [Flags] 0 opens.
bool addPopupWindow(CVisuDoc& doc)
{
    svWINDOW window;
    doc.recordset(TabWindow)->Read(0, &window);
    window.CommonID = PopupWindow;
    window.Name = QStringLiteral("Popup");
    window.Comment = QStringLiteral("Pop-up window of the pump page");
    window.Left = 40;
    window.Top = 40;
    window.Right = 280;
    window.Bottom = 200;
    window.AltLeft = 0;
    window.AltTop = 0;
    window.BgColor = 15;
    return doc.recordset(TabWindow)->Write(window.CommonID, &window) == 0;
}

struct Variables {
    qint32 temperature = 0;
    qint32 pressure = 0;
    qint32 pumpOn = 0;
    qint32 batchName = 0;
    qint32 arrows = 0;  // semigraphic object
};

// The pop-up page's objects: a frame, a line, two texts, the tank picture and fields of
// display codes 1 to 5 (decimal, hexadecimal, binary, fixed and floating point readings),
// 6 (a string), 14 (semigraphic), 15 and 16 (lists with the list option).
bool fillPopupPage(CVisuDoc& doc, qint32 pageId, const Variables& v, qint32 pumpStates, qint32 valveLamp)
{
    DocumentEditor editor(&doc);
    DrawPage page(&editor);
    page.Open(5, pageId);
    page.AddObject(pageShape(ShapeRectangle, corners(2, 2, 236, 156), 0, 254, 1));
    page.AddObject(pageShape(ShapeLine, corners(8, 28, 228, 28), 4, 15, 0));
    addPageText(page, QStringLiteral("Pump"), QPoint(8, 8), 0, 0, 15);
    addPageText(page, QStringLiteral("Pressure"), QPoint(8, 40), 0, 0, 15);
    addPagePicture(page, QStringLiteral("Tank.png"), QRect(176, 40, 48, 64));
    auto field = [&](int kind, int display, QRect rect, char type, qint32 variable, qint32 list, int length) {
        addPageField(editor, page, {kind, rect, type, variable, list, length, 15, 0, display});
    };
    field(ShapeActualValue, 2, corners(96, 40, 96, 40), 'A', v.pressure, 0, 6);
    field(ShapeActualValue, 6, corners(8, 64, 8, 64), 'S', v.batchName, 0, 16);
    field(ShapeTextList, 15, corners(8, 88, 72, 104), 'A', v.pressure, pumpStates, 0);
    field(ShapeGraphicList, 16, corners(96, 112, 136, 132), 'D', v.pumpOn, valveLamp, 0);
    // The codes the field sheet gives a new analog and digital reading, and the flow
    // arrows as a semigraphic field.
    field(ShapeActualValue, 1, corners(96, 64, 96, 64), 'A', v.temperature, 0, 6);
    field(ShapeActualValue, 3, corners(96, 88, 96, 88), 'D', v.pumpOn, 0, 2);
    field(ShapeTextList2, 14, corners(8, 112, 32, 128), 'A', v.pressure, v.arrows, 0);
    // The temperature in fixed point and in floating point.
    field(ShapeActualValue, 4, corners(8, 136, 8, 136), 'A', v.temperature, 0, 6);
    field(ShapeActualValue, 5, corners(96, 136, 96, 136), 'A', v.temperature, 0, 6);
    return page.StorePage() == 0;
}

// The pop-up page of the pump: [State] 1 in window 9, on no base page.
qint32 addPopupPage(CVisuDoc& doc, const QString& group)
{
    svFTAST page;
    doc.recordset(TabFtast)->Read(0, &page);
    page.Group1 = group;
    page.Name = QStringLiteral("PumpPopup");
    page.Comment = QStringLiteral("Pump details in a pop-up window");
    page.State = 1;
    // A dialog page is in use as a page of its own.
    page.UseCount = 1;
    page.Flags = 0;
    page.CommonID = doc.GetNewMasterID();
    if (page.CommonID <= 0 || doc.recordset(TabFtast)->Write(page.CommonID, &page) != 0)
        return 0;
    return page.CommonID;
}

// The page's texts of the first language copied into the Russian language, translated.
bool translatePageTexts(CVisuDoc& doc, qint32 pageId)
{
    svFTAST page;
    if (doc.recordset(TabFtast)->Read(pageId, &page) != 0 || page.StapagID <= 0)
        return false;
    CDaoUserRecordset* keys = doc.recordset(TabIdTab);
    svIDTAB key;
    if (keys->Read(page.StapagID, &key) != 0 || key.id(0) <= 0)
        return false;
    CDaoUserRecordset* texts = doc.recordset(TabStaPag);
    std::vector<svSTAPAG> rows;
    svSTAPAG row;
    for (int rc = texts->Read(key.id(0), &row); rc == 0; rc = texts->Read(-1, &row))
        rows.push_back(row);
    const qint32 russianGroup = doc.GetNewMasterID();
    if (rows.empty() || russianGroup <= 0)
        return false;
    for (svSTAPAG copy : rows) {
        copy.ParentID = russianGroup;
        copy.ID = doc.GetNewMasterID();
        copy.Text = russianPageTexts().value(copy.Text, copy.Text);
        if (copy.ID <= 0 || texts->Write(0, &copy) != 0)
            return false;
    }
    key.id(RussianSlot) = russianGroup;
    return keys->Write(page.StapagID, &key) == 0;
}

// The start page's headline in Russian.
bool translateHeadline(CVisuDoc& doc, qint32 pageId)
{
    svFTAST page;
    if (doc.recordset(TabFtast)->Read(pageId, &page) != 0 || page.HeadlineID <= 0)
        return true;
    CDaoUserRecordset* headlines = doc.GetRecordsetForType('h');
    svHEADLINE_TEXT text;
    if (headlines->Read(page.HeadlineID, &text) != 0)
        return false;
    text.Text_02 = russianPageTexts().value(text.Text_00, text.Text_00);
    return headlines->Write(page.HeadlineID, &text) == 0;
}

// The boiler log's head (a page of [State] 16): a rule under the title and the pressure
// as a reading of display code 2, placed in the log's character cells.
bool addLogHeadObjects(CVisuDoc& doc, qint32 pressure)
{
    svPRINTRECORD log;
    if (!findByName(doc, 'Z', "Protocol_Boiler", &log))
        return false;
    DocumentEditor editor(&doc);
    DrawPrintRecord record(&editor, doc.recordset(TabPrintRecord));
    record.SetupEditor(10);
    if (record.LoadPrintRecord(log.CommonID) != 0)
        return false;
    const int cw = record.charWidth(), lh = record.lineHeight(), border = record.borderWidth();
    const qint32 head = record.sectionPage(DrawPrintRecord::Head).CommonID;
    auto at = [&](int column, int line) {
        return QPoint(border + column * cw, record.sectionArea(DrawPrintRecord::Head).top() + line * lh);
    };
    const QPoint from = at(0, 1), to = at(26, 1);
    auto rule = pageShape(ShapeLine, corners(from.x(), from.y(), to.x(), to.y()), 0, 254, 0);
    rule->m_nParentId = head;
    record.AddObject(std::move(rule));
    addLayoutReading(editor, record, at(16, 0), pressure, head, 2);
    return record.StorePage() == 0;
}

bool addExtras(CVisuDoc& doc, QString* error)
{
    svGROUP plant;
    if (!findByName(doc, 'X', "Plant", &plant))
        return DemoFail(error, QStringLiteral("the demo project has no group Plant"));
    svAMIB temperature, pressure;
    svDMIB pumpOn;
    svSMIB batchName;
    svTMIB arrows;
    svFTAST start, base;
    if (!findByName(doc, 'A', "Temperature", &temperature) || !findByName(doc, 'A', "Pressure", &pressure)
        || !findByName(doc, 'T', "Arrows", &arrows) || !findByName(doc, 'D', "PumpOn", &pumpOn)
        || !findByName(doc, 'S', "BatchName", &batchName) || !findByName(doc, 'P', "Start", &start)
        || !findByName(doc, 'P', "Frame", &base))
        return DemoFail(error, QStringLiteral("the demo project lacks a variable or page of its start page"));
    const Variables v{temperature.CommonID, pressure.CommonID, pumpOn.CommonID, batchName.CommonID, arrows.CommonID};

    if (!addRussianLanguage(doc) || !translateModes(doc))
        return DemoFail(error, QStringLiteral("cannot add the Russian language"));
    const qint32 pumpStates = addPumpStates(doc, plant.Name);
    const qint32 valveLamp = addValveLamp(doc, plant.Name);
    if (!pumpStates || !valveLamp)
        return DemoFail(error, QStringLiteral("cannot add the lists with the list option"));
    qint32 popup = 0;
    if (!addPopupWindow(doc) || !(popup = addPopupPage(doc, plant.Name))
        || !fillPopupPage(doc, popup, v, pumpStates, valveLamp))
        return DemoFail(error, QStringLiteral("cannot add the pop-up page"));
    for (const qint32 page : {base.CommonID, start.CommonID, popup})
        if (!translatePageTexts(doc, page))
            return DemoFail(error, QStringLiteral("cannot translate the texts of page %1").arg(page));
    if (!translateHeadline(doc, start.CommonID))
        return DemoFail(error, QStringLiteral("cannot translate the start page's headline"));
    if (!addLogHeadObjects(doc, pressure.CommonID))
        return DemoFail(error, QStringLiteral("cannot add the boiler log's rule and reading"));
    return true;
}

}  // namespace

bool AddDemoGenerationExtras(const QString& databasePath, const QString& programFolder, QString* error)
{
    std::unique_ptr<dao::Database> db = OpenDemoDatabase(databasePath, error);
    if (!db)
        return false;
    CVisuDoc doc(programFolder);
    if (!doc.AttachProject(std::move(db)) || !doc.currentDevice())
        return DemoFail(error, QStringLiteral("cannot load %1 as a project").arg(databasePath));
    if (!addExtras(doc, error))
        return false;
    // The panel's popup windows, which the program adds to a project that lacks them: with
    // them in place the demo opens unchanged and closes without asking to save.
    DocumentGenerator generatorDocument(doc);
    AddPopupWindows(generatorDocument, *doc.currentDevice());
    return true;
}
