#include "DemoProject.h"
#include "DemoConditions.h"
#include "DemoTrendTables.h"
#include "DemoDriverTables.h"

#include "AppContext.h"
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDrawDynField.h"
#include "CFunctionBuffer.h"
#include "CVisuDoc.h"
#include "ColorTable.h"
#include "Company.h"
#include "Database.h"
#include "DemoPageFunctions.h"
#include "DemoPageObjects.h"
#include "DemoSteps.h"
#include "CDAOColorSet.h"
#include "RefTextModel.h"
#include "DocumentEditor.h"
#include "DrawPage.h"
#include "DrawPrintRecord.h"
#include "NewProjekt.h"
#include "ProgramVersionText.h"
#include "ProjectSchema.h"
#include "StoredQueries.h"
#include "TargetSystemChoice.h"
#include "RecipeSheetModel.h"
#include "RecipePageModel.h"
#include "RemoveTree.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace {

bool addTrend(CVisuDoc& doc, const QString& group, DemoProjectIds& ids);
bool addStoredQueries(CVisuDoc& doc);
bool addReportPages(CVisuDoc& doc, const QString& group, DemoProjectIds& ids);
bool addReportObjects(CVisuDoc& doc, const QString& group, DemoProjectIds& ids);

const QString DemoLibrary = QStringLiteral("dev___graphic.so");
const QString DemoModel = QStringLiteral("QP-51");

// A text row in the first two languages, counted once by its user.
qint32 addText(CVisuDoc& doc, int code, const QString& english, const QString& german)
{
    const qint32 id = doc.GetNewMasterID();
    svHEADLINE_TEXT text;
    text.ParentID = id;
    text.Text_00 = english;
    text.Text_01 = german;
    if (id <= 0 || doc.GetRecordsetForType(code)->Write(id, &text) != 0)
        return 0;
    doc.GetStructSetForType(code)->IncCounter(id);
    return id;
}

template <class Row>
qint32 addObject(CVisuDoc& doc, int code, Row& row)
{
    row.CommonID = doc.GetNewMasterID();
    if (row.CommonID <= 0 || doc.GetRecordsetForType(code)->Write(row.CommonID, &row) != 0)
        return 0;
    return row.CommonID;
}

// A tank of 48 x 64 pixels with its level, in the 16 colours the demo panel shows.
QImage tankPicture()
{
    QImage tank(48, 64, QImage::Format_RGB32);
    tank.fill(Qt::white);
    QPainter painter(&tank);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(192, 192, 192));
    painter.drawRoundedRect(QRectF(4, 4, 40, 56), 8, 8);
    painter.fillRect(QRectF(8, 28, 32, 28), QColor(0, 0, 255));
    painter.end();
    if (c_color256[15] == 0)
        InitPalette256();
    QList<QRgb> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.append(colorOfIndex(i).rgb());
    return tank.convertToFormat(QImage::Format_Indexed8, sixteen, Qt::ThresholdDither);
}

// The objects of a page, stored the way the page editor stores them.
// Two pictures of a valve, 40 x 20 pixels each (the lists showing them are not sizable, and
// pictures of different sizes would be a warning of every run), in few colours so that the
// demo's 16-colour panel can show them.
bool addValvePictures(const QString& projectFolder)
{
    const QString folder = projectFolder + QStringLiteral("/Grafic");
    if (!QDir().mkpath(folder))
        return false;
    const QList<QRgb> colours = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)};
    QImage closed(40, 20, QImage::Format_Indexed8);
    closed.setColorTable(colours);
    closed.fill(0);
    QImage open(40, 20, QImage::Format_Indexed8);
    open.setColorTable(colours);
    open.fill(1);
    return closed.save(folder + QStringLiteral("/Valve_closed.png")) && open.save(folder + QStringLiteral("/Valve_open.png"))
           && tankPicture().save(folder + QStringLiteral("/Tank.png"));
}

// kind: the page list the page belongs to (5 pages, 6 base pages); storing keeps its [State].
bool addPageObjects(CVisuDoc& doc, qint32 pageId, void (*fill)(DrawPage&), int kind = 5)
{
    DocumentEditor editor(&doc);
    DrawPage page(&editor);
    page.Open(kind, pageId);
    fill(page);
    return page.StorePage() == 0;
}

// The base page: a window frame and a title bar under every page built on it.
void fillBasePage(DrawPage& page)
{
    page.AddObject(pageShape(ShapeRectangle, corners(4, 4, 316, 28), 0, 1, 0));
    addPageText(page, QStringLiteral("Demo plant"), QPoint(12, 8), 1, 15, 254);
}

// The start page: every shape in several colours and fills, texts in three character sets.
void fillStartPage(DrawPage& page)
{
    page.AddObject(pageShape(ShapeRectangle, corners(16, 40, 96, 96), 0, 12, 0));
    page.AddObject(pageShape(ShapeRoundRect, corners(112, 40, 200, 96), 4, 14, 3, 2));
    page.AddObject(pageShape(ShapeEllipse, corners(216, 40, 304, 96), 9, 254, 0, 2));
    page.AddObject(pageShape(ShapeRectangle, corners(16, 112, 96, 160), 1, 10, 2));
    page.AddObject(pageShape(ShapeEllipse, corners(112, 112, 200, 160), 5, 11, 4));
    page.AddObject(pageShape(ShapeRoundRect, corners(216, 112, 304, 160), 0, 13, 6));
    page.AddObject(pageShape(ShapeLine, corners(16, 176, 304, 176), 4, 15, 0, 3));
    page.AddObject(pageShape(ShapeLine, corners(304, 184, 16, 232), 2, 15, 0));
    addPageText(page, QStringLiteral("Boiler"), QPoint(24, 56), 0, 15, 254);
    addPageText(page, QStringLiteral("Pump 1"), QPoint(128, 120), 2, 0, 15);
    addPageText(page, QStringLiteral("Line pressure"), QPoint(120, 200), 0, 1, 14);
    addPagePicture(page, QStringLiteral("Tank.png"), QRect(256, 168, 48, 64));
}

// The start page's dynamic fields: the readings as value fields, the level as a bar, the
// operating mode as a text list and the pump's valve as a graphic list.
bool addStartPageFields(CVisuDoc& doc, const DemoProjectIds& ids)
{
    DocumentEditor editor(&doc);
    DrawPage page(&editor);
    page.Open(5, ids.startPage);
    auto field = [&](int kind, QRect rect, char type, qint32 variable, qint32 list, int length, int fill, int line) {
        addPageField(editor, page, {kind, rect, type, variable, list, length, fill, line});
    };
    field(ShapeSetValue, corners(24, 72, 24, 72), 'A', ids.temperature, 0, 5, 15, 0);
    field(ShapeActualValue, corners(120, 216, 120, 216), 'A', ids.pressure, 0, 6, 14, 1);
    field(ShapeBarGraph, corners(216, 168, 240, 232), 'A', ids.temperature, ids.level, 0, 15, 4);
    field(ShapeTextList, corners(128, 136, 184, 152), 'A', ids.pressure, ids.modes, 0, 15, 0);
    field(ShapeGraphicList, corners(24, 120, 56, 152), 'D', ids.pumpOn, ids.valve, 0, 15, 0);
    return page.StorePage() == 0;
}

// The start page's touch field: a key of two pictures; its function is chosen in its sheet.
bool addStartPageTouchField(CVisuDoc& doc, const DemoProjectIds& ids)
{
    svGMIB key;
    key.Name = QStringLiteral("PumpKey");
    key.Comment = QStringLiteral("Key that switches the pump");
    key.State = 0x80;
    key.Number = 2;
    key.XSize = 40;
    key.YSize = 48;
    const qint32 list = addObject(doc, 'G', key);
    if (!list)
        return false;
    key.IndexID = key.DefID = list;
    key.UseCount = 0;
    if (doc.GetRecordsetForType('G')->Write(list, &key) != 0)
        return false;
    const char* const pictures[] = {"Valve_closed.png", "Valve_open.png"};
    for (int i = 0; i < 2; ++i) {
        svGMIBTAB entry;
        entry.ParentID = list;
        entry.First = entry.Last = qint16(i);
        entry.Index = qint16(i + 1);
        entry.BMPFile = QStringLiteral(".");
        entry.Grafic = QString::fromLatin1(pictures[i]);
        if (doc.GetRecordsetForType(143)->Write(0, &entry) != 0)
            return false;
    }

    DocumentEditor editor(&doc);
    DrawPage page(&editor);
    page.Open(5, ids.startPage);
    auto touch = std::make_unique<CDrawDynField>(&editor, corners(256, 120, 296, 168), ShapeTouchField);
    touch->setView(&page);
    touch->LoadFromDatabase(0);
    touch->InitForKind();
    touch->m_recField.SymLstID = list;
    touch->CreateSubObject();
    touch->UpdateTypeText();
    page.AddObject(std::move(touch));
    return page.StorePage() == 0;
}

// The boiler log's layout: a title and the column heads in the head, one line of the
// temperature in the table and a closing line in the feet, stored as the layout stores them.
bool addProtocolObjects(CVisuDoc& doc, const DemoProjectIds& ids)
{
    DocumentEditor editor(&doc);
    DrawPrintRecord record(&editor, doc.recordset(TabPrintRecord));
    record.SetupEditor(10);
    if (record.LoadPrintRecord(ids.protocol) != 0)
        return false;
    const int cw = record.charWidth(), lh = record.lineHeight(), border = record.borderWidth();
    auto at = [&](int section, int column, int line) {
        return QPoint(border + column * cw, record.sectionArea(section).top() + line * lh);
    };
    auto text = [&](int section, const QString& words, int column, int line) {
        addPageText(record, words, at(section, column, line), 0, 0, 254);
        record.objects().last()->m_nParentId = record.sectionPage(section).CommonID;
    };
    text(DrawPrintRecord::Head, QStringLiteral("Boiler log"), 0, 0);
    text(DrawPrintRecord::Head, QStringLiteral("Pump start      Temperature"), 0, 2);
    text(DrawPrintRecord::Table, QStringLiteral("Started"), 0, 0);
    text(DrawPrintRecord::Feet, QStringLiteral("End of log"), 0, 0);
    const QPoint fieldAt = at(DrawPrintRecord::Table, 16, 0);
    addLayoutReading(editor, record, fieldAt, ids.temperature, record.sectionPage(DrawPrintRecord::Table).CommonID);
    return record.StorePage() == 0;
}

bool fillProject(CVisuDoc& doc, DemoProjectIds& ids, const QString& projectFolder)
{
    // The panel's page as window 1, as choosing the target writes it: the generator
    // bounds the pages' texts by it.
    EnsureBaseWindow(doc);
    // German beside English: the texts below carry both, and a translator's round trip
    // (language list, export and import of language texts) has a second language to go to.
    // Each language is named by its language, the first too (a new project calls it "Language").
    svLNGUDEFTAB english;
    CDaoUserRecordset* languages = doc.GetRecordsetForType('L');
    if (languages->Read(1, &english) != 0)
        return false;
    english.Name = QStringLiteral("English");
    if (languages->Write(english.CommonID, &english) != 0)
        return false;
    svLNGUDEFTAB german = english;
    german.CommonID = 2;
    german.Name = QStringLiteral("German");
    german.Comment = QString();
    german.State = 0;
    german.PromID = 2;
    if (languages->Write(german.CommonID, &german) != 0)
        return false;

    svGROUP group;
    group.Name = QStringLiteral("Plant");
    group.Comment = QStringLiteral("Everything of the demo plant");
    if (!(ids.group = addObject(doc, 'X', group)))
        return false;

    // The boiler's PLC connection; Temperature reads through it. The demo builder puts it
    // on the COM1 driver's station later (AddDemoStation).
    svPC pc;
    doc.recordset(TabPc)->Read(0, &pc);
    pc.Name = QStringLiteral("PC_Boiler");
    pc.Comment = QStringLiteral("Boiler temperature sensor");
    pc.Group1 = group.Name;
    pc.PcType = 2;
    pc.UseCount = 1;
    for (QString* symbol : {&pc.Symbol_Type, &pc.Symbol_Base, &pc.Symbol_Offs, &pc.Symbol_Frmt, &pc.Symbol_Bit,
                            &pc.Symbol_Trig_Bit, &pc.Symbol_Ext1, &pc.Symbol_Ext2})
        *symbol = QStringLiteral(" ");
    if (!(ids.boilerPc = addObject(doc, 'U', pc)))
        return false;

    svAMIB amib;
    amib.Group1 = group.Name;
    amib.PVID = ids.boilerPc;
    amib.Name = QStringLiteral("Temperature");
    amib.Comment = QStringLiteral("Boiler temperature in degrees Celsius");
    // 16-bit signed with one decimal place, read and written, starting at 20.0.
    amib.Type = 1;
    amib.DecimalSet = 1;
    amib.Mode = 4;
    amib.Oplaus = QStringLiteral("K120.0");
    amib.OplType = 'K';
    amib.Uplaus = QStringLiteral("K-20.0");
    amib.UplType = 'K';
    amib.DefType = 'K';
    amib.DefVal = QStringLiteral("20.0");
    if (!(ids.temperature = addObject(doc, 'A', amib)))
        return false;
    amib.Name = QStringLiteral("Pressure");
    amib.PVID = 0;
    amib.Comment = QStringLiteral("Line pressure in millibar");
    amib.Type = 2;
    amib.DecimalSet = 0;
    amib.Oplaus = QStringLiteral("K6000");
    amib.Uplaus = QStringLiteral("K0");
    amib.DefVal = QStringLiteral("1000");
    if (!(ids.pressure = addObject(doc, 'A', amib)))
        return false;

    svDMIB dmib;
    dmib.Group1 = group.Name;
    dmib.Name = QStringLiteral("PumpOn");
    dmib.Comment = QStringLiteral("Feed pump running");
    dmib.Text_0ID = addText(doc, 'd', QStringLiteral("Off"), QStringLiteral("Aus"));
    dmib.Text_1ID = addText(doc, 'd', QStringLiteral("On"), QStringLiteral("Ein"));
    dmib.DefVal = 1;
    if (!dmib.Text_0ID || !dmib.Text_1ID || !(ids.pumpOn = addObject(doc, 'D', dmib)))
        return false;

    svSMIB smib;
    smib.Group1 = group.Name;
    smib.Name = QStringLiteral("BatchName");
    smib.Comment = QStringLiteral("Name of the running batch");
    smib.Length = 16;
    smib.DefStr = QStringLiteral("Batch 1");
    if (!(ids.batchName = addObject(doc, 'S', smib)))
        return false;

    svTMIB tmib;
    tmib.Group1 = group.Name;
    tmib.Name = QStringLiteral("Modes");
    tmib.Comment = QStringLiteral("Operating modes");
    tmib.Number = 3;
    if (!(ids.modes = addObject(doc, 'T', tmib)))
        return false;
    const char* const modes[][2] = {{"Manual", "Hand"}, {"Automatic", "Automatik"}, {"Service", "Wartung"}};
    for (int i = 0; i < 3; ++i) {
        svTMIBTAB entry;
        entry.ParentID = ids.modes;
        entry.First = qint16(i);
        entry.Last = qint16(i);
        entry.IndexID = addText(doc, 't', QString::fromLatin1(modes[i][0]), QString::fromLatin1(modes[i][1]));
        if (!entry.IndexID || doc.GetRecordsetForType(142)->Write(0, &entry) != 0)
            return false;
    }
    // A stored list names its entries' parent in [IndexID] and [DefID].
    tmib.IndexID = tmib.DefID = ids.modes;
    if (doc.GetRecordsetForType('T')->Write(ids.modes, &tmib) != 0)
        return false;

    // A graphic list of a valve: closed as its default picture, open for the value 0. The
    // pictures lie in the project's picture folder.
    if (!addValvePictures(projectFolder))
        return false;
    svGMIB valve;
    valve.Group1 = group.Name;
    valve.Name = QStringLiteral("Valve");
    valve.Comment = QStringLiteral("Feed valve");
    valve.Number = 2;
    valve.XSize = 40;
    valve.YSize = 48;
    if (!(ids.valve = addObject(doc, 'G', valve)))
        return false;
    valve.IndexID = valve.DefID = ids.valve;
    if (doc.GetRecordsetForType('G')->Write(ids.valve, &valve) != 0)
        return false;
    const char* const pictures[] = {"Valve_closed.png", "Valve_open.png"};
    for (int i = 0; i < 2; ++i) {
        svGMIBTAB entry;
        entry.ParentID = ids.valve;
        entry.First = entry.Last = i == 0 ? qint16(0x8000) : qint16(0);
        entry.Index = qint16(i + 1);
        entry.BMPFile = QStringLiteral(".");
        entry.State = i == 0 ? 1 : 0;
        entry.Grafic = QString::fromLatin1(pictures[i]);
        if (doc.GetRecordsetForType(143)->Write(0, &entry) != 0)
            return false;
    }

    // A semigraphic object: three characters of the first character set, in order.
    svTMIB arrows;
    arrows.Group1 = group.Name;
    arrows.Name = QStringLiteral("Arrows");
    arrows.Comment = QStringLiteral("Flow arrows");
    arrows.Number = 3;
    if (!(ids.arrows = addObject(doc, 'T', arrows)))
        return false;
    arrows.IndexID = arrows.DefID = ids.arrows;
    if (doc.GetRecordsetForType('T')->Write(ids.arrows, &arrows) != 0)
        return false;
    const char characters[] = {'<', '-', '>'};
    for (int i = 0; i < 3; ++i) {
        svTMIBTAB entry;
        entry.ParentID = ids.arrows;
        entry.First = entry.Last = qint16(i);
        entry.State = 10;
        entry.IndexID = addText(doc, 't', QString(QChar::fromLatin1(characters[i])), QString());
        if (!entry.IndexID || doc.GetRecordsetForType(142)->Write(0, &entry) != 0)
            return false;
    }

    // A vertical bar graph and a pointer instrument, each with its scale (constants 0 - 100).
    svBMIB bar;
    bar.Group1 = group.Name;
    bar.Name = QStringLiteral("Level");
    bar.Comment = QStringLiteral("Boiler level");
    bar.Direction = 1;
    bar.Axis = 0x42;
    bar.FrameColor = 0;
    if (!(ids.level = addObject(doc, 'B', bar)))
        return false;
    svPMIB pointer;
    pointer.Group1 = group.Name;
    pointer.Name = QStringLiteral("Gauge");
    pointer.Comment = QStringLiteral("Line pressure");
    pointer.Axis = 0x40;
    pointer.FrameColor = 1;
    pointer.FktParameter = QStringLiteral("K0;K60;");
    if (!(ids.gauge = addObject(doc, 'p', pointer)))
        return false;
    for (qint32 owner : {ids.level, ids.gauge}) {
        svSCAL scale;
        scale.ParentID = owner;
        scale.ScalOpl = QStringLiteral("K100");
        scale.ScalOplType = 'K';
        scale.ScalUpl = QStringLiteral("K0");
        scale.ScalUplType = 'K';
        if (doc.recordset(TabScal)->Write(0, &scale) != 0)
            return false;
    }
    // [ScalID] names the scale's owner: the object itself.
    bar.ScalID = ids.level;
    pointer.ScalID = ids.gauge;
    if (doc.recordset(TabBmib)->Write(ids.level, &bar) != 0 || doc.recordset(TabPmib)->Write(ids.gauge, &pointer) != 0)
        return false;

    // A curve of both readings (each counted once more) and the message window's placement.
    svCURVE curve;
    doc.recordset(TabCurve)->Read(0, &curve);
    curve.Group1 = group.Name;
    curve.Name = QStringLiteral("BoilerTrend");
    curve.Comment = QStringLiteral("Temperature and pressure");
    curve.TriggerMode = 1;
    curve.MibID1 = ids.temperature;
    curve.MibID2 = ids.pressure;
    curve.BufferSize = 200;
    if (!(ids.curve = addObject(doc, 'C', curve)))
        return false;
    doc.GetStructSetForType('A')->IncCounter(ids.temperature);
    doc.GetStructSetForType('A')->IncCounter(ids.pressure);
    if (!addTrend(doc, group.Name, ids))
        return false;
    svWINDOW window;
    doc.recordset(TabWindow)->Read(0, &window);
    window.CommonID = ids.window = 4;
    window.Name = QStringLiteral("MessageLine");
    window.Comment = QStringLiteral("Message window at the bottom");
    window.Left = 0;
    window.Top = 208;
    window.Right = 319;
    window.Bottom = 239;
    window.AltLeft = 0;
    window.AltTop = 0;
    window.BgColor = 15;
    if (doc.recordset(TabWindow)->Write(window.CommonID, &window) != 0)
        return false;

    svERRORMSG message;
    message.Group1 = group.Name;
    message.Name = QStringLiteral("Overheat");
    message.Comment = QStringLiteral("Boiler too hot");
    message.Prio = 1;
    message.ErrorNumber = 1;
    message.TextID = addText(doc, 'e', QStringLiteral("Boiler temperature too high"),
                             QStringLiteral("Kesseltemperatur zu hoch"));
    if (!message.TextID || !(ids.overheat = addObject(doc, 'E', message)))
        return false;
    message.Name = QStringLiteral("LowPressure");
    message.Comment = QStringLiteral("Line pressure too low");
    message.ErrorNumber = 2;
    message.BitOffset = 1;
    message.TextID = addText(doc, 'e', QStringLiteral("Line pressure too low"), QStringLiteral("Leitungsdruck zu niedrig"));
    if (!message.TextID || !(ids.lowPressure = addObject(doc, 'E', message)))
        return false;

    // The start page's functions, stored before the page that names them.
    const qint32 function = addStartPageFunctions(doc, ids);
    if (function <= 0)
        return false;

    // The temperature's own function, which its sheet's function page shows: a new value
    // is copied, doubled, into the pressure. An analog variable keeps its functions
    // under its own id.
    {
        auto copy = std::make_unique<svFUNCT>();
        copy->Index = 1;
        copy->FktFile = QStringLiteral("CopyValue.fct");
        copy->FktID = 0x2003;
        copy->State = 0x2;
        copy->Description = QStringLiteral("Copy value");
        copy->Comment = QStringLiteral("Copies the value of an analog variable, multiplied by a factor 0 to 10, into a second one. ");
        copy->FktParameter = QStringLiteral("A%1;K2;").arg(ids.pressure);
        CFunctionBuffer buffer(&doc);
        buffer.InsertEntry(std::move(copy));
        if (buffer.Save(ids.temperature) != 0)
            return false;
    }
    {
        svAMIB temperature;
        CDaoUserRecordset* set = doc.GetRecordsetForType('A');
        if (set->Read(ids.temperature, &temperature) != 0)
            return false;
        temperature.FktID = ids.temperature;
        if (set->Write(ids.temperature, &temperature) != 0)
            return false;
    }

    // A collection of both readings.
    svCOLLECTION collection;
    collection.Name = QStringLiteral("Readings");
    collection.Comment = QStringLiteral("Boiler readings");
    // A named collection's elements hang on its own id.
    collection.CommonID = doc.GetNewMasterID();
    collection.MIBListID = collection.CommonID;
    collection.DefaultID = ids.temperature;
    collection.DefaultType = 'A';
    qint16 index = 0;
    for (const qint32 reading : {ids.temperature, ids.pressure}) {
        svMibList entry;
        entry.ParentID = collection.MIBListID;
        entry.Index = index++;
        entry.MibID = reading;
        entry.MibType = 'A';
        if (doc.GetRecordsetForType(130)->Write(0, &entry) != 0)
            return false;
        doc.GetStructSetForType('A')->IncCounter(reading);
    }
    if (collection.CommonID <= 0 ||
        doc.GetRecordsetForType('N')->Write(collection.CommonID, &collection) != 0)
        return false;
    ids.readings = collection.CommonID;

    // The base page: kind 0x40, the only kind the base-page picker lists; its [Flags] bit 0
    // gives the pages built on it a window frame.
    svFTAST base;
    base.Group1 = group.Name;
    base.Name = QStringLiteral("Frame");
    base.Comment = QStringLiteral("Window frame and title of the demo pages");
    base.State = 0x40;
    base.Flags = 1;
    if (!(ids.basePage = addObject(doc, 'P', base)) || !addPageObjects(doc, ids.basePage, fillBasePage, 6))
        return false;

    svFTAST page;
    page.BPageID = ids.basePage;
    page.Group1 = group.Name;
    page.FktID = function;
    page.Name = QStringLiteral("Start");
    page.Comment = QStringLiteral("Start page of the panel");
    page.MenuKey = 1;
    page.HeadlineID = addText(doc, 'h', QStringLiteral("Demo plant"), QStringLiteral("Demo-Anlage"));
    if (!page.HeadlineID || !(ids.startPage = addObject(doc, 'P', page)))
        return false;
    doc.GetStructSetForType('P')->IncCounter(ids.basePage);
    if (!addPageObjects(doc, ids.startPage, fillStartPage) || !addStartPageFields(doc, ids) ||
        !addStartPageTouchField(doc, ids) || !addStartPageConditions(doc, ids))
        return false;

    // The PLC driver on the panel's first serial port; no protocol chosen yet, so the
    // sheet shows the host page alone until a plug-in's protocol is picked.
    svDRIVER driver;
    doc.recordset(TabDriver)->Read(0, &driver);
    driver.Name = QStringLiteral("Driver_COM1");
    driver.Comment = QStringLiteral("Boiler controller");
    driver.Group1 = group.Name;
    driver.CycleTime = 5;
    driver.UseCount = 1;
    if (!(ids.driver = addObject(doc, 'V', driver)))
        return false;
    svPORT port;
    doc.recordset(TabPort)->Read(0, &port);
    port.Name = QStringLiteral("COM1");
    port.PortType = 1;
    port.DriverID = ids.driver;
    if (!(ids.port = addObject(doc, 'O', port)))
        return false;
    driver.PortID = ids.port;
    if (doc.recordset(TabDriver)->Write(ids.driver, &driver) != 0)
        return false;
    if (!addDemoDriverStation(doc, ids))
        return false;

    // A second digital variable on the pump's two texts (shared rows, counted twice), and
    // a dynamic menu line that opens the start page.
    svDMIB mixer;
    doc.recordset(TabDmib)->Read(0, &mixer);
    mixer.Group1 = group.Name;
    mixer.Name = QStringLiteral("MixerOn");
    mixer.Comment = QStringLiteral("Mixer running");
    mixer.Text_0ID = dmib.Text_0ID;
    mixer.Text_1ID = dmib.Text_1ID;
    if (!(ids.mixerOn = addObject(doc, 'D', mixer)) || doc.GetStructSetForType('d')->IncCounter(mixer.Text_0ID) != 0
        || doc.GetStructSetForType('d')->IncCounter(mixer.Text_1ID) != 0)
        return false;
    svDMIB menu;
    doc.recordset(TabDmib)->Read(0, &menu);
    menu.Group1 = group.Name;
    menu.Name = QStringLiteral("MenuStart");
    menu.Comment = QStringLiteral("Menu line to the start page");
    menu.Text_0ID = addText(doc, 'd', QStringLiteral("Start page"), QStringLiteral("Startbild"));
    menu.CommonID = doc.GetNewMasterID();
    menu.FktID = menu.CommonID;
    if (!menu.Text_0ID || menu.CommonID <= 0 || doc.GetRecordsetForType('D')->Write(menu.CommonID, &menu) != 0)
        return false;
    ids.menuStart = menu.CommonID;
    svFUNCT menuCall;
    menuCall.ParentID = menu.CommonID;
    menuCall.Index = 1;
    menuCall.FktFile = QStringLiteral("DynMenu.fct");
    menuCall.FktID = 0x2101;
    menuCall.Description = QStringLiteral("Dynamic menu");
    menuCall.FktParameter = QStringLiteral("P%1;").arg(ids.startPage);
    if (doc.GetRecordsetForType(131)->Write(0, &menuCall) != 0)
        return false;
    // The menu line's call is a use of the page it opens.
    doc.GetStructSetForType('P')->IncCounter(ids.startPage);

    // A print record printed when the pump starts, on the printer without a printer
    // variable; its head, table and foot pages count one use each.
    svPRINTRECORD protocol;
    doc.recordset(TabPrintRecord)->Read(0, &protocol);
    protocol.Name = QStringLiteral("Protocol_Boiler");
    protocol.Comment = QStringLiteral("Boiler log on every pump start");
    protocol.Group1 = group.Name;
    protocol.ProtoTrgID = ids.pumpOn;
    protocol.State = 0x40;
    // Nothing prints it by name, so it starts unused, as the print-record sheet stores a
    // new one.
    protocol.UseCount = 0;
    const char* parts[] = {"_Head", "__Tab", "_Feet"};
    const qint16 partLines[] = {4, 0, 2};
    qint32* partIds[] = {&protocol.HeadPageID, &protocol.TabPageID, &protocol.FeetPageID};
    for (int i = 0; i < 3; ++i) {
        svFTAST part;
        doc.recordset(TabFtast)->Read(0, &part);
        part.Name = protocol.Name + QLatin1String(parts[i]);
        part.State = 16;
        part.Lines = partLines[i];
        if (!(*partIds[i] = addObject(doc, 'P', part)) || doc.GetStructSetForType('P')->IncCounter(*partIds[i]) != 0)
            return false;
    }
    if (!(ids.protocol = addObject(doc, 'Z', protocol)) || doc.GetStructSetForType('D')->IncCounter(ids.pumpOn) != 0)
        return false;
    if (!addProtocolObjects(doc, ids))
        return false;

    // A recipe stored as the recipe sheet stores a new one, with the project's recipe
    // records (the text list, the recipe pages and the variable table).
    {
        doc.setCurrentCommand(SheetCommand::New);
        doc.setCurrentObjectId(0);
        RecipeSheetModel recipe;
        if (recipe.Init(&doc) != 0 || recipe.Read(0) != 0)
            return false;
        recipe.list().AddVariables({ids.temperature, ids.pressure});
        recipe.list().SetType('S');
        recipe.list().AddVariables({ids.batchName});
        recipe.OnListChanged();
        RecipePageModel::Typed typed;
        typed.name = QStringLiteral("Batch");
        typed.group = group.Name;
        typed.comment = QStringLiteral("Boiler set points of one batch");
        typed.number = 1;
        if (!recipe.recipe().Exchange(typed, recipe.rows().GetCount(), nullptr, nullptr) || recipe.StoreAll() != 0)
            return false;
        ids.recipe = recipe.resultId();
        doc.setCurrentCommand(0);
    }

    // One message of each kind the message sheets edit. The error message's text shows
    // the temperature (a reference, which the temperature counts); texts are keyed by the
    // message's own id.
    doc.setCurrentObjectType(2);
    svERRORMSG alarm;
    doc.recordset(TabErrorMsg)->Read(0, &alarm);
    alarm.Group1 = group.Name;
    alarm.Name = QStringLiteral("BoilerAlarm");
    alarm.Comment = QStringLiteral("Boiler temperature shown");
    alarm.Prio = 2;
    alarm.ErrorNumber = 3;
    alarm.BitOffset = 2;
    alarm.ErrorGroup = 0x0109;
    alarm.CommonID = doc.GetNewMasterID();
    if (alarm.CommonID <= 0)
        return false;
    {
        RefTextModel refs;
        refs.Bind(&doc);
        const QString english = QStringLiteral("Boiler alarm at ");
        refs.setText(0, english);
        refs.setText(1, QStringLiteral("Kesselalarm bei "));
        int caret = 0;
        if (!refs.PlaceReference(-1, 'A', ids.temperature, QStringLiteral("Temperature"), int(english.size()),
                                 int(english.size()), &caret)
            || refs.Store(alarm.CommonID) != 0)
            return false;
    }
    alarm.TextID = alarm.DDIBID = alarm.CommonID;
    if (doc.recordset(TabErrorMsg)->Write(alarm.CommonID, &alarm) != 0)
        return false;
    ids.boilerAlarm = alarm.CommonID;

    svSTATUSMSG status;
    doc.recordset(TabStatusMsg)->Read(0, &status);
    status.Group1 = group.Name;
    status.Name = QStringLiteral("PumpRunning");
    status.Comment = QStringLiteral("Pump switched on");
    status.ErrorNumber = 1;
    status.ErrorGroup = 0x0108;
    status.CommonID = status.TextID = doc.GetNewMasterID();
    svHEADLINE_TEXT statusText;
    statusText.ParentID = status.CommonID;
    statusText.UseCount = 1;
    statusText.Text_00 = QStringLiteral("Pump running");
    statusText.Text_01 = QStringLiteral("Pumpe läuft");
    if (status.CommonID <= 0 || doc.GetRecordsetForType('s')->Write(status.CommonID, &statusText) != 0
        || doc.recordset(TabStatusMsg)->Write(status.CommonID, &status) != 0)
        return false;
    ids.pumpRunning = status.CommonID;

    svSYSTEMMSG system;
    doc.recordset(TabSystemMsg)->Read(0, &system);
    system.Group1 = group.Name;
    system.Name = QStringLiteral("RecipeDone");
    system.Comment = QStringLiteral("Recipe transfer finished");
    system.Prio = 3;
    system.ErrorNumber = 300;
    system.CommonID = system.TextID = doc.GetNewMasterID();
    svColor colour;
    colour.ParentID = system.CommonID;
    colour.FgColor = 2;
    colour.BgColor = 15;
    svHEADLINE_TEXT systemText;
    systemText.ParentID = system.CommonID;
    systemText.UseCount = 1;
    systemText.Text_00 = QStringLiteral("Recipe transfer finished");
    systemText.Text_01 = QStringLiteral("Rezeptübertragung beendet");
    if (system.CommonID <= 0 || !doc.GetColorSet() || doc.GetColorSet()->Write(0, &colour) != 0)
        return false;
    system.ColorID = colour.ParentID;
    if (doc.GetRecordsetForType('o')->Write(system.CommonID, &systemText) != 0
        || doc.recordset(TabSystemMsg)->Write(system.CommonID, &system) != 0)
        return false;
    ids.recipeDone = system.CommonID;

    if (!addStoredQueries(doc) || !addReportPages(doc, group.Name, ids) || !addReportObjects(doc, group.Name, ids))
        return false;
    if (!addTrendTables(doc, ids))
        return false;

    // The panel starts on that page and shows errors there.
    svCommon& info = doc.projectInfo();
    info.StartPageID = ids.startPage;
    info.ErrorPageID = ids.startPage;
    info.Project = QStringLiteral("Demo");
    info.Comment = QStringLiteral("Demo project of the workstation");
    return doc.GetProjectInfoSet()->Write(-2, &info) == 0;
}


// What the report's picture objects show beyond the lists above: a touch-field graphic
// list whose entries are the valve pictures for pressed and released.
bool addReportObjects(CVisuDoc& doc, const QString& group, DemoProjectIds& ids)
{
    svGMIB key;
    key.Group1 = group;
    key.Name = QStringLiteral("ValveKey");
    key.Comment = QStringLiteral("Touch field of the feed valve");
    key.Number = 2;
    key.State = 0x80;
    key.XSize = 40;
    key.YSize = 48;
    if (!(ids.valveKey = addObject(doc, 'G', key)))
        return false;
    key.IndexID = key.DefID = ids.valveKey;
    if (doc.GetRecordsetForType('G')->Write(ids.valveKey, &key) != 0)
        return false;
    const char* const pictures[] = {"Valve_closed.png", "Valve_open.png"};
    for (int i = 0; i < 2; ++i) {
        svGMIBTAB entry;
        entry.ParentID = ids.valveKey;
        entry.Index = qint16(i + 1);
        entry.BMPFile = QStringLiteral(".");
        entry.State = i == 0 ? 1 : 0;  // released, pressed
        entry.Grafic = QString::fromLatin1(pictures[i]);
        if (doc.GetRecordsetForType(143)->Write(0, &entry) != 0)
            return false;
    }
    return true;
}

// What the report's pages section shows beyond the start page: a second page reached by
// a panel key, whose soft key leads back to the page before it, and its fields (the pump's state texts and the
// operating modes as a text list).
bool addReportPages(CVisuDoc& doc, const QString& group, DemoProjectIds& ids)
{
    svFTAST details;
    doc.recordset(TabFtast)->Read(0, &details);
    details.BPageID = ids.basePage;
    details.Group1 = group;
    details.Name = QStringLiteral("Details");
    details.Comment = QStringLiteral("Pump and operating mode");
    details.MenuKey = 2;
    if (!(ids.detailsPage = addObject(doc, 'P', details)))
        return false;
    doc.GetStructSetForType('P')->IncCounter(ids.basePage);
    // Its soft keys and fields are listed under its own id.
    details.CommonID = ids.detailsPage;
    details.SoftKeyID = details.DDIBID = ids.detailsPage;
    if (doc.recordset(TabFtast)->Write(ids.detailsPage, &details) != 0)
        return false;

    // Back by the previous-page function: it names no page, so the start page's use
    // count stays as it is.
    svSOFTKEY back;
    back.ParentID = ids.detailsPage;
    back.Index = 0;
    back.FktID = addPreviousPageFunction(doc);
    back.Comment = QStringLiteral("Back to the previous page");
    if (back.FktID <= 0 || doc.recordset(TabSoftkey)->Write(0, &back) != 0)
        return false;

    // The pump's state and the operating mode, placed as the page editor places them.
    DocumentEditor editor(&doc);
    DrawPage page(&editor);
    page.Open(5, ids.detailsPage);
    PageField pump{ShapeActualValue, corners(16, 40, 16, 40), 'D', ids.pumpOn, 0, 1, 15, 0};
    pump.comment = "Pump state";
    PageField mode{ShapeTextList, corners(16, 60, 72, 76), 'A', ids.pressure, ids.modes, 0, 15, 0};
    mode.comment = "Operating mode";
    addPageField(editor, page, pump);
    addPageField(editor, page, mode);
    return page.StorePage() == 0;
}

// A trend of the boiler curve: a line and a bar curve of it (the curve counted twice), a
// scaled X axis, both Y axes with their scales and the pressure as its time slice.
bool addTrend(CVisuDoc& doc, const QString& group, DemoProjectIds& ids)
{
    svHMIB trend;
    doc.recordset(TabHmib)->Read(0, &trend);
    trend.CommonID = ids.trend = doc.GetNewMasterID();
    trend.Name = QStringLiteral("BoilerHistory");
    trend.Group1 = group;
    trend.Comment = QStringLiteral("Boiler readings over time");
    trend.Attribute = 0x80;  // grid
    trend.ValueNumber = 100;
    trend.TimeSlice = QStringLiteral("A%1").arg(ids.pressure);
    trend.TimeSliceType = 'A';
    trend.Axis = 0x1 | 0x2 | 0x4 | 0x8 | 0x80;  // Y1, Y2, X shown, Y1 reference line, scaled X
    trend.X_ScalID = trend.Y1_ScalID = trend.Y2_ScalID = trend.CurveID = ids.trend;
    trend.NrHcurve = 2;
    for (int i = 0; i < 2; ++i) {
        svHCURVE curve;
        doc.recordset(TabHCurve)->Read(0, &curve);
        curve.ParentID = ids.trend;
        curve.ID = doc.GetNewMasterID();
        curve.CurveID = ids.curve;
        curve.MultiplexID = 0;
        curve.Attribute = i == 0 ? 0 : 0x0201;  // a line; bars with a cross hatch
        curve.BarWidth = i == 0 ? 0 : 10;
        curve.Color = i == 0 ? 4 : 2;
        curve.AlarmColorOpl = 1;
        curve.AlarmColorUpl = 11;
        if (doc.recordset(TabHCurve)->Write(curve.ID, &curve) != 0)
            return false;
        doc.GetStructSetForType('C')->IncCounter(ids.curve);
    }
    const char* upper[3] = {"K60", "K150", "K10"};
    for (int axis = 0; axis < 3; ++axis) {
        svSCAL scale;
        doc.recordset(TabScal)->Read(0, &scale);
        scale.ID = 0;
        scale.ParentID = ids.trend;
        scale.ScalID = quint8(axis + 1);
        scale.ScalOpl = QString::fromLatin1(upper[axis]);
        scale.ScalOplType = 'K';
        scale.ScalUpl = QStringLiteral("K0");
        scale.ScalUplType = 'K';
        scale.ScalColor = quint8(axis == 2 ? 2 : 0);
        if (doc.recordset(TabScal)->Write(0, &scale) != 0)
            return false;
    }
    doc.GetStructSetForType('A')->IncCounter(ids.pressure);
    return doc.recordset(TabHmib)->Write(ids.trend, &trend) == 0;
}

// A stored query to open from the project's menu in the tree (its root).
bool addStoredQueries(CVisuDoc& doc)
{
    dao::Error error;
    return StoredQueries::create(doc.GetDatabase(), QStringLiteral("Plant variables"),
                                 QStringLiteral("SELECT Name, Comment FROM VAMIB WHERE Group1 = 'Plant'"), &error)
           == 0;
}

}  // namespace

bool BuildDemoProject(const QString& databasePath, const QString& deviceFolder, QString* error, DemoProjectIds* ids)
{
    const QFileInfo database(databasePath);
    if (!QDir().mkpath(database.absolutePath()))
        return DemoFail(error, QStringLiteral("cannot make the folder %1").arg(database.absolutePath()));
    // A new project: no project folder of an earlier build stays behind.
    const QString projectFolder = database.absolutePath() + u'/' + database.completeBaseName();
    if (QFileInfo::exists(projectFolder))
        removeTree(projectFolder);

    std::unique_ptr<dao::Database> db;
    if (NewProjekt(database.absoluteFilePath(), db) != 1 || !db)
        return DemoFail(error, QStringLiteral("cannot create %1").arg(databasePath));
    {
        CDaoUserRecordset info(VCOMMON_Def, db.get());
        svCommon common;
        if (info.Read(-2, &common) != 0)
            return DemoFail(error, QStringLiteral("no project information in %1").arg(databasePath));
        // The program stamps its name on the project, as every save does.
        QString product;
        g_GetProductName(&product);
        common.ToolName = product.left(30);
        // Built today by this program, as if it had just been saved.
        GetProgramVersion(&common.ToolVersion);
        common.CreationDate = common.Date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        common.TargetDLL = DemoLibrary;
        common.TargetDevice = DemoModel;
        common.LanguageID = 1;
        // The target system's configuration page shows the panel's machine text.
        common.MachineText = QStringLiteral("Boiler house").leftJustified(20, u' ');
        if (info.Write(-2, &common) != 0)
            return DemoFail(error, QStringLiteral("cannot write the project information"));
    }

    CVisuDoc doc(deviceFolder);
    if (!doc.AttachProject(std::move(db)))
        return DemoFail(error, QStringLiteral("cannot load %1 as a project").arg(databasePath));
    if (!doc.currentDevice())
        return DemoFail(error, QStringLiteral("the panel model %1 of %2 is not in %3").arg(DemoModel, DemoLibrary, deviceFolder));
    DemoProjectIds made;
    // The recipe's pages read their page type from the program's function folder.
    const QString programFolder = appContext().programFolder;
    appContext().programFolder = QDir(deviceFolder).absolutePath() + u'/';
    const bool filled = fillProject(doc, made, projectFolder);
    appContext().programFolder = programFolder;
    if (!filled)
        return DemoFail(error, QStringLiteral("cannot write the demo objects"));
    if (ids)
        *ids = made;
    return true;
}
