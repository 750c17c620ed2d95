#include "EveryVariantProject.h"

#include "AmibSheetModel.h"
#include "CDaoUserRecordset.h"
#include "CDrawDynField.h"
#include "CVisuDoc.h"
#include "CollectionPageModel.h"
#include "DemoGeneration.h"
#include "DemoPageObjects.h"
#include "DocumentEditor.h"
#include "DrawPage.h"
#include "FieldListRows.h"
#include "FileListRows.h"
#include "GmibSheetModel.h"
#include "MessageDisplayOptions.h"
#include "MibListRows.h"
#include "ProjectSchema.h"
#include "SheetPages.h"
#include "SheetProtocol.h"
#include "TmibSheetModel.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <tuple>

// The variants, by the name a test finds them under:
//   analog "index-addressed"        an analog variable addressed by an index variable and an offset
//   analog "collection element"     the analog variables of the named collection and the unnamed list
//   text list "ranges"              a text list whose entries cover ranges of values
//   graphic list "ranges"           a graphic list whose pictures cover ranges of values
//   collection "named"              a named collection a text-list field is multiplexed over
//   page field owner "unnamed list" the owner of an unnamed list a graphic-list field is multiplexed over
//   analog "unused", text list "unused"  left unused on purpose
// The demo's own objects carry the variant "demo".

const EveryVariantObject* EveryVariantProject::find(const QString& variant) const
{
    for (const EveryVariantObject& object : objects)
        if (object.variant == variant)
            return &object;
    return nullptr;
}

qint32 EveryVariantProject::id(const QString& variant) const
{
    const EveryVariantObject* object = find(variant);
    return object ? object->id : 0;
}

std::vector<EveryVariantObject> EveryVariantProject::ofCode(int code) const
{
    std::vector<EveryVariantObject> found;
    for (const EveryVariantObject& object : objects)
        if (object.code == code)
            found.push_back(object);
    return found;
}

std::vector<EveryVariantObject> EveryVariantProject::unused() const
{
    std::vector<EveryVariantObject> found;
    for (const EveryVariantObject& object : objects)
        if (object.unused)
            found.push_back(object);
    return found;
}

namespace {

class Builder {
public:
    Builder(CVisuDoc& doc, EveryVariantProject& built, QString* error) : m_doc(doc), m_built(built), m_error(error) {}

    bool run();

private:
    bool fail(const QString& why)
    {
        if (m_error)
            *m_error = why;
        return false;
    }
    void note(int code, qint32 id, const QString& name, const QString& variant, bool unused = false)
    {
        m_built.objects.push_back({code, id, name, variant, unused});
    }
    void noteDemo();
    qint32 newAnalog(const QString& name, const std::function<void(AmibSheetModel&)>& edit = {});
    qint32 newTextList(const QString& name, const QList<std::tuple<QString, int, int>>& entries);
    qint32 newGraphicList(const QString& name, const QList<std::tuple<QString, int, int>>& entries);
    qint32 multiplexOwner(const QString& collectionName, const QList<qint32>& elements, qint32 index);
    bool addMessageOptions();

    CVisuDoc& m_doc;
    EveryVariantProject& m_built;
    QString* m_error;
};

void Builder::noteDemo()
{
    const DemoProjectIds& d = m_built.demo;
    const struct {
        int code;
        qint32 id;
        const char* name;
    } demo[] = {
        {'X', d.group, "Plant"},          {'A', d.temperature, "Temperature"}, {'A', d.pressure, "Pressure"},
        {'D', d.pumpOn, "PumpOn"},        {'D', d.mixerOn, "MixerOn"},         {'D', d.menuStart, "MenuStart"},
        {'S', d.batchName, "BatchName"},  {'T', d.modes, "Modes"},             {'G', d.valve, "Valve"},
        {'T', d.arrows, "Arrows"},        {'B', d.level, "Level"},             {'p', d.gauge, "Gauge"},
        {'E', d.overheat, "Overheat"},    {'E', d.lowPressure, "LowPressure"}, {'P', d.startPage, "Start"},
        {'P', d.basePage, "Frame"},       {'P', d.detailsPage, "Details"},     {'N', d.readings, "Readings"},
        {'V', d.driver, "Driver_COM1"},   {'U', d.boilerPc, "PC_Boiler"},      {'Z', d.protocol, "Protocol_Boiler"},
        {'R', d.recipe, "Batch"},         {'E', d.boilerAlarm, "BoilerAlarm"}, {'F', d.pumpRunning, "PumpRunning"},
        {'I', d.recipeDone, "RecipeDone"}, {'C', d.curve, "BoilerTrend"},     {'H', d.trend, "BoilerHistory"},
        {'G', d.valveKey, "ValveKey"},    {'W', d.window, "MessageLine"},      {'O', d.port, "COM1"},
    };
    for (const auto& object : demo)
        note(object.code, object.id, QString::fromLatin1(object.name), QStringLiteral("demo"));
}

// A new analog variable as its sheet stores one; edit fills the sheet's pages before the
// apply. Its id, 0 on failure.
qint32 Builder::newAnalog(const QString& name, const std::function<void(AmibSheetModel&)>& edit)
{
    m_doc.setCurrentCommand(SheetCommand::New);
    m_doc.setCurrentObjectId(0);
    AmibSheetModel sheet(&m_doc, &name);
    AmibInput input;
    input.upperText = QStringLiteral("1000");
    input.lowerText = QStringLiteral("0");
    input.defaultText = QStringLiteral("0");
    if (!sheet.basic().ExchangeValues(input, nullptr))
        return 0;
    sheet.basic().group = QStringLiteral("Plant");
    if (edit)
        edit(sheet);
    const qint32 id = sheet.OnSheetApply(1) == 1 ? sheet.ResultId() : 0;
    m_doc.setCurrentCommand(0);
    return id;
}

// A new text list of (text, first, last) entries as its sheet stores one.
qint32 Builder::newTextList(const QString& name, const QList<std::tuple<QString, int, int>>& entries)
{
    m_doc.setCurrentCommand(SheetCommand::New);
    m_doc.setCurrentObjectId(0);
    FieldListRows rows;
    TmibSheetModel list(rows, TmibSheetModel::Kind::TextList);
    if (list.Init(&m_doc, &name) != 0 || list.Read(0) != 0)
        return 0;
    list.group = QStringLiteral("Plant");
    for (const auto& [text, first, last] : entries)
        if (list.SaveRow(-1, text, first, last) != 0)
            return 0;
    const qint32 id = list.CheckApply() && list.StoreAll() == 0 ? list.resultId() : 0;
    m_doc.setCurrentCommand(0);
    return id;
}

// A new graphic list of (picture, first, last) entries as its sheet stores one.
qint32 Builder::newGraphicList(const QString& name, const QList<std::tuple<QString, int, int>>& entries)
{
    m_doc.setCurrentCommand(SheetCommand::New);
    m_doc.setCurrentObjectId(0);
    FileListRows rows;
    GmibSheetModel list(rows);
    if (list.Init(&m_doc, &name) != 0 || list.Read(0) != 0)
        return 0;
    list.group = QStringLiteral("Plant");
    for (const auto& [picture, first, last] : entries) {
        int row = list.AddPicture(picture);
        if (row < 0 || list.SetRange(&row, first, last) != 0)
            return 0;
    }
    const qint32 id = list.CheckRows() && list.StoreAll() == 0 ? list.resultId() : 0;
    m_doc.setCurrentCommand(0);
    return id;
}

// The multiplex of a new page field, as the field sheet's collection page stores it: over
// the named collection (made when new) or, without a name, over an unnamed list of the
// elements. The owner's id, which the field names; 0 on failure.
qint32 Builder::multiplexOwner(const QString& collectionName, const QList<qint32>& elements, qint32 index)
{
    const qint32 owner = m_doc.GetNewMasterID();
    MibListRows rows;
    CollectionPageModel page(rows);
    if (owner <= 0 || page.Init(&m_doc, false, 'A') != 0 || page.Read(owner) != 0)
        return 0;
    if (!collectionName.isEmpty())
        page.SetName(collectionName);
    page.AddElements(elements);
    page.SetIndexVariable(index);
    return page.CheckData() && page.Store(owner) == 0 ? owner : 0;
}

// The error and status messages' special objects, as the options page stores them.
bool Builder::addMessageOptions()
{
    const DemoProjectIds& d = m_built.demo;
    for (int errors : {1, 0}) {
        MessageDisplayOptions options;
        if (options.Init(&m_doc, errors) != 0 || options.Read() != 0)
            return false;
        options.marks = {QStringLiteral(">>"), QStringLiteral("<<"), QStringLiteral("!")};
        options.ReplaceUse('Z', options.printRecord, d.protocol);
        options.printRecord = d.protocol;
        options.ReplaceUse('D', options.digitals[0], d.pumpOn);
        options.ReplaceUse('D', options.digitals[1], d.mixerOn);
        options.digitals = {d.pumpOn, d.mixerOn};
        options.changed = true;
        if (options.Store() != 0)
            return false;
    }
    return true;
}

bool Builder::run()
{
    noteDemo();
    const DemoProjectIds& d = m_built.demo;

    // Index addressing: the pressure picks the reading, three places on.
    const qint32 indexed = newAnalog(QStringLiteral("IndexedLevel"), [&](AmibSheetModel& sheet) {
        IndexPageModel& index = sheet.index();
        index.enabled = true;
        index.TakeIndexVariable(QStringLiteral("Pressure"), d.pressure);
        index.TakeOffset(QStringLiteral("3"), 0);
        index.MarkChanged();
    });
    if (!indexed)
        return fail(QStringLiteral("the index-addressed variable was not stored"));
    note('A', indexed, QStringLiteral("IndexedLevel"), QStringLiteral("index-addressed"));

    QList<qint32> tanks;
    for (const char* name : {"Tank1", "Tank2", "Tank3", "Tank4"}) {
        const qint32 tank = newAnalog(QString::fromLatin1(name));
        if (!tank)
            return fail(QStringLiteral("the variable %1 was not stored").arg(QLatin1String(name)));
        tanks.append(tank);
        note('A', tank, QString::fromLatin1(name), QStringLiteral("collection element %1").arg(tanks.size()));
    }

    const qint32 ranges = newTextList(QStringLiteral("LevelRanges"), {{QStringLiteral("Empty"), 0, 9},
                                                                        {QStringLiteral("Low"), 10, 49},
                                                                        {QStringLiteral("Full"), 50, 100}});
    if (!ranges)
        return fail(QStringLiteral("the text list with ranges was not stored"));
    note('T', ranges, QStringLiteral("LevelRanges"), QStringLiteral("text list ranges"));

    const qint32 pictures = newGraphicList(QStringLiteral("ValveRanges"), {{QStringLiteral("Valve_closed.png"), -10, 0},
                                                                           {QStringLiteral("Valve_open.png"), 1, 500}});
    if (!pictures)
        return fail(QStringLiteral("the graphic list with ranges was not stored"));
    note('G', pictures, QStringLiteral("ValveRanges"), QStringLiteral("graphic list ranges"));

    // The lists shown over a named collection and over an unnamed list, on the details page.
    const qint32 namedOwner = multiplexOwner(QStringLiteral("Tanks"), tanks.mid(0, 2), d.pressure);
    const qint32 unnamedOwner = multiplexOwner(QString(), tanks.mid(2, 2), d.temperature);
    if (!namedOwner || !unnamedOwner)
        return fail(QStringLiteral("a field's multiplex was not stored"));
    svMULTIPLEX named;
    if (m_doc.recordset(TabMultiplex)->Read(namedOwner, &named) != 0)
        return fail(QStringLiteral("the named collection's multiplex is missing"));
    note('N', named.MuxTabID, QStringLiteral("Tanks"), QStringLiteral("named collection"));
    note(132, namedOwner, QString(), QStringLiteral("multiplex over named collection"));
    note(132, unnamedOwner, QString(), QStringLiteral("multiplex over unnamed list"));
    {
        DocumentEditor editor(&m_doc);
        DrawPage page(&editor);
        page.Open(5, d.detailsPage);
        PageField reading{ShapeActualValue, corners(200, 40, 200, 40), 'A', indexed, 0, 6, 15, 0};
        reading.comment = "Level by index";
        PageField textList{ShapeTextList, corners(16, 100, 72, 116), 'A', 0, ranges, 0, 15, 0};
        textList.multiplex = namedOwner;
        textList.comment = "Tank level over the named collection";
        PageField graphicList{ShapeGraphicList, corners(200, 100, 240, 120), 'A', 0, pictures, 0, 15, 0};
        graphicList.multiplex = unnamedOwner;
        graphicList.comment = "Valve over the unnamed list";
        for (const PageField& field : {reading, textList, graphicList})
            addPageField(editor, page, field);
        if (page.StorePage() != 0)
            return fail(QStringLiteral("the details page was not stored"));
    }

    if (!addMessageOptions())
        return fail(QStringLiteral("the message options were not stored"));

    // Left unused on purpose.
    const qint32 spare = newAnalog(QStringLiteral("SpareValue"));
    const qint32 spareTexts = newTextList(QStringLiteral("SpareTexts"), {{QStringLiteral("Spare"), 0, 0}});
    if (!spare || !spareTexts)
        return fail(QStringLiteral("an unused object was not stored"));
    note('A', spare, QStringLiteral("SpareValue"), QStringLiteral("unused analog"), true);
    note('T', spareTexts, QStringLiteral("SpareTexts"), QStringLiteral("unused text list"), true);
    return true;
}

}  // namespace

bool BuildEveryVariantProject(const QString& folder, const QString& programFolder, EveryVariantProject* built,
                              QString* error)
{
    EveryVariantProject made;
    made.databasePath = QDir(folder).filePath(QStringLiteral("EveryVariant.mdb"));
    if (!BuildWholeDemoProject(made.databasePath, programFolder, error, &made.demo))
        return false;
    {
        CVisuDoc doc(programFolder);
        if (!doc.OpenDatabase(made.databasePath)) {
            if (error)
                *error = QStringLiteral("cannot open %1").arg(made.databasePath);
            return false;
        }
        Builder builder(doc, made, error);
        if (!builder.run())
            return false;
        if (doc.DoFileSave() != 1) {
            if (error)
                *error = QStringLiteral("cannot save %1").arg(made.databasePath);
            return false;
        }
        for (const QString& file : {doc.GetBackupPath(), doc.GetBackupIniPath()})
            if (!file.isEmpty())
                QFile::remove(file);
    }
    if (built)
        *built = std::move(made);
    return true;
}
