#include "EveryVariantProject.h"

#include "PageChoiceAnswer.h"
#include "ProgramFunctionPage.h"

#include "AmibSheetModel.h"
#include "BmibSheetModel.h"
#include "CCBDriverPage.h"
#include "CDaoUserRecordset.h"
#include "CDlgPageChoice.h"
#include "CDrawDynField.h"
#include "CDrawTrend.h"
#include "CPlcDriverDll.h"
#include "CPlcDriverList.h"
#include "CSheetFtast.h"
#include "CollectionPageModel.h"
#include "CurveSheetModel.h"
#include "CVisuDoc.h"
#include "DemoGeneration.h"
#include "DemoPageObjects.h"
#include "DMenuModel.h"
#include "DmibSheetModel.h"
#include "DocumentEditor.h"
#include "DrawPage.h"
#include "DriverSheetModel.h"
#include "FieldSheets.h"
#include "FieldListRows.h"
#include "FileListRows.h"
#include "FunctionPageModel.h"
#include "GmibSheetModel.h"
#include "MessageDisplayOptions.h"
#include "MibListRows.h"
#include "PcPageModel.h"
#include "ModalDialogs.h"
#include "PageFtastSheetModel.h"
#include "ProgramPlcPlugins.h"
#include "ProjectSchema.h"
#include "SheetPages.h"
#include "SheetProtocol.h"
#include "StoermeldSheetModel.h"
#include "SystemMsgSheetModel.h"
#include "TestApplication.h"
#include "TmibSheetModel.h"
#include "TrendAxisPageModel.h"
#include "TrendCurvePageModel.h"
#include "TrendDataPageModel.h"
#include "TrendMultiplex.h"
#include "TrendSheetModel.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <tuple>

// The variants, by the name a test finds them under (code, variant):
//   'A' "index-addressed"              addressed by an index variable and an offset, with a function
//   'A' "collection element 1" ... "4" the elements of the named collection (1, 2) and of the
//                                      unnamed list (3, 4); 1 draws the trend line, 4 is its time slice
//   'T' "text list ranges"             entries typed with ranges (the graphic panel numbers them)
//   'G' "graphic list ranges"          pictures typed with ranges (the same)
//   'N' "named collection"             a text-list field is multiplexed over it
//   132 "multiplex over named collection", "multiplex over unnamed list"  the fields' multiplex owners
//   'C' "trend line", "multiplex element 1", "multiplex element 2"  the trend's curves
//   'H' "hidden axes"                  no X and no second Y axis, a multiplex curve over an unnamed
//                                      list of curves and an analog variable as its time slice
//   'D' "with function"                a digital variable whose function sets a bit
//   'D' "dynamic menu", 'P' "menu page"  a dynamic menu line and the page it opens
//   'P' "help page"                    called by the start page, the error message Overheat,
//                                      the status message PumpRunning, the system message
//                                      RecipeDone and an input field of the menu page
//   'A' "driver parameter"             the time-out of the second driver is read from it
//   'V' "second driver of one protocol", 'O' "second driver's port"  on COM2, speaking the
//                                      demo driver's protocol
//   'A' "scale limit"                  the upper scale limit of the three instruments below
//   'B' "variable scale limit"         a bar graph whose scale's upper limit is that variable,
//                                      shown on the details page
//   'p' "pointer variable scale limit", 'B' "unused variable scale limit"  a pointer
//                                      instrument and a bar graph with the same limit that
//                                      no page shows
//   'P' "unnamed base page", "unnamed help page"  pages nothing names (left unused on purpose);
//                                      the base page shows the next, coloured by a condition
//                                      and with a function, the help page is empty
//   'A' "shown on an unnamed page"     shown by the unnamed base page alone
//   'A' "unused analog", 'T' "unused text list"  left unused on purpose
// The demo's own objects carry the variant "demo"; from it come the page texts in three
// languages, the recipe with its pages and variable list, the touch field, soft key, panel
// key, page and analog variable functions and the print record. The builder gives the
// demo's error message LowPressure and status message PumpRunning a function each.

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

// The offered function of that definition file; -1 when none.
int offeredIndex(const FunctionPageModel& page, const char* file)
{
    for (int i = 0; i < page.offered().size(); ++i)
        if (page.offered().at(i).fileName.compare(QLatin1String(file), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A call chosen on a function page: an object as its first parameter and a constant (a
// number, or a text for 'S') as its second, on the events given.
bool addCall(FunctionPageModel& page, const char* file, char letter, qint32 object, const QString& constant,
             quint32 events)
{
    if (!page.windowCreated())
        page.InitWindow();
    const int offered = offeredIndex(page, file);

    if (offered < 0 || page.AddFunction(offered) < 0)
        return false;
    page.SetParameterObject(0, object, page.objectName(letter, object));
    const bool taken = letter == 'S' ? page.SetParameterText(1, constant) : page.TakeConstant(1, constant);
    if (!taken || !page.CheckParameters(true))
        return false;
    page.SetEvents(events, 0);
    page.setModified();
    return true;
}


constexpr quint32 OnValueChanged = 0x1, OnKeyPressed = 0x40;

class Builder {
public:
    Builder(CVisuDoc& doc, const QString& programFolder, EveryVariantProject& built, QString* error)
        : m_doc(doc), m_programFolder(programFolder), m_built(built), m_error(error)
    {
    }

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
    qint32 newCurve(const QString& name, qint32 variable);
    qint32 newTrend(const QString& name, qint32 line, const QList<qint32>& multiplexed, qint32 index,
                    qint32 timeSlice);
    qint32 newMenu(const QString& name, const QString& text, const QString& page, qint32* pageId);
    qint32 newDigital(const QString& name, const QString& off, const QString& on,
                      const std::function<bool(FunctionPageModel&)>& functions);
    // A new page as the page sheet stores one: 5 a page, 6 a base page, 8 a help page.
    qint32 newPage(int type, const QString& name);
    qint32 newFieldFunction(qint32 variable);
    bool addUnnamedPages();
    qint32 newInstrument(bool pointer, const QString& name, qint32 upperLimit);
    bool addMessageFunctions(qint32 error, qint32 status);
    bool addHelpPages(const QString& help, qint32 page);
    qint32 newDriver(const QString& name, int portKind, int protocolType, const QString& timeoutVariable,
                     qint32* portId);

    CVisuDoc& m_doc;
    QString m_programFolder;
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
    // The demo shows its touch-field list and its pointer instrument in the report only; no
    // page places them.
    for (EveryVariantObject& object : m_built.objects)
        object.unused = object.id == d.valveKey || object.id == d.gauge;
}

// A new analog variable as its sheet stores one; edit fills the sheet's pages before the
// apply. Its id, 0 on failure.
qint32 Builder::newAnalog(const QString& name, const std::function<void(AmibSheetModel&)>& edit)
{
    ProgramFunctionPage real;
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

// A new curve of one analog variable as the curve sheet stores one.
qint32 Builder::newCurve(const QString& name, qint32 variable)
{
    m_doc.setCurrentCommand(SheetCommand::New);
    m_doc.setCurrentObjectId(0);
    CurveSheetModel curve;
    if (curve.Init(&m_doc, &name) != 0 || curve.Read(0) != 0)
        return 0;
    CurveInput input;
    input.firstText = QStringLiteral("variable");
    input.firstId = variable;
    input.bufferSize = 50;
    if (!curve.Exchange(input, nullptr))
        return 0;
    curve.typedName = name;
    curve.group = QStringLiteral("Plant");
    curve.modified = true;
    const qint32 id = curve.OnSheetApply(0) == 1 ? curve.ResultId() : 0;
    m_doc.setCurrentCommand(0);
    return id;
}

// A new trend as its sheet stores one: a line curve, a multiplex curve over an unnamed list
// of curves picked by an index variable, the X and second Y axis hidden and an analog
// variable as its time slice.
qint32 Builder::newTrend(const QString& name, qint32 line, const QList<qint32>& multiplexed, qint32 index,
                         qint32 timeSlice)
{
    m_doc.setCurrentCommand(SheetCommand::New);
    m_doc.setCurrentObjectId(0);
    CDrawTrend trend(&m_doc);
    TrendSheetModel sheet(trend);
    TrendSheetModel::General general = TrendSheetModel::Show(trend);
    general.name = name;
    general.group = QStringLiteral("Plant");
    general.comment = QStringLiteral("Tank levels");
    if (!sheet.Exchange(general))
        return 0;
    TrendCurvePageModel curves(trend);
    curves.Load();
    if (!curves.Add(line, QStringLiteral("TankLevelCurve")))
        return 0;
    // Back on the new-curve line, which the next curve is added from.
    if (!curves.Select(0, 0, QString()))
        return 0;
    curves.SetMultiplex(true);
    if (!curves.extraPage())
        return 0;
    CollectionPageModel& mux = curves.extraPage()->model();
    mux.SetIndexVariable(index);
    mux.AddElements(multiplexed);
    if (!curves.Add(0, QString()))
        return 0;
    for (const auto axis : {TrendAxisPageModel::X, TrendAxisPageModel::Y2}) {
        TrendAxisPageModel page(trend, axis);
        page.Load();
        page.SetShown(false);
        if (!page.Exchange(nullptr))
            return 0;
    }
    TrendTimeSlice slice = TrendData::Show(trend.m_rec);
    slice.variable = true;
    slice.variableId = timeSlice;
    if (!TrendData::Exchange(slice, &trend.m_rec))
        return 0;
    const qint32 id = sheet.Apply() == 1 ? trend.trendId() : 0;
    m_doc.setCurrentCommand(0);
    return id;
}

// A new dynamic menu line and the new page it opens, as the digital sheet stores them in
// its menu mode.
qint32 Builder::newMenu(const QString& name, const QString& text, const QString& page, qint32* pageId)
{
    m_doc.setCurrentObjectType(20);
    m_doc.setCurrentCommand(SheetCommand::New);
    m_doc.setCurrentObjectId(0);
    DmibSheetModel sheet(&m_doc, nullptr, true);
    DMenuModel& menu = sheet.menu();
    menu.name = name;
    menu.group = QStringLiteral("Plant");
    menu.text = text;
    menu.textChanged = true;
    menu.NewTargetPage(page);
    const qint32 id = sheet.OnSheetApply(1) == 1 ? sheet.ResultId() : 0;
    *pageId = menu.pageIdTyped;
    m_doc.setCurrentCommand(0);
    m_doc.setCurrentObjectType(0);
    return id;
}

// A new digital variable of two state texts with the functions its function page is given.
qint32 Builder::newDigital(const QString& name, const QString& off, const QString& on,
                           const std::function<bool(FunctionPageModel&)>& functions)
{
    ProgramFunctionPage real;
    m_doc.setCurrentCommand(SheetCommand::New);
    m_doc.setCurrentObjectId(0);
    DmibSheetModel sheet(&m_doc, &name, false);
    sheet.basic().typedName = name;
    sheet.basic().group = QStringLiteral("Plant");
    const QString texts[] = {off, on};
    for (int state = 0; state < 2; ++state) {
        sheet.basic().texts[std::size_t(state)].text = texts[state];
        sheet.basic().texts[std::size_t(state)].changed = true;
    }
    auto* page = dynamic_cast<FunctionPageModel*>(&sheet.functions());
    if (!page || !functions(*page))
        return 0;
    const qint32 id = sheet.OnSheetApply(1) == 1 ? sheet.ResultId() : 0;
    m_doc.setCurrentCommand(0);
    return id;
}

qint32 Builder::newPage(int type, const QString& name)
{
    m_doc.setCurrentCommand(SheetCommand::New);
    m_doc.setCurrentObjectId(0);
    m_doc.setCurrentObjectType(qint16(type));
    qint32 id = 0;
    {
        PageFtastSheetModel sheet;
        if (sheet.Init(&m_doc, 0) == 0) {
            sheet.page().Fill();
            sheet.page().name = name;
            id = sheet.StoreAll() == 0 ? sheet.storedId() : 0;
        }
    }
    m_doc.setCurrentCommand(0);
    m_doc.setCurrentObjectType(0);
    return id;
}

// A field's function as its sheet's function page stores it: a key press copies 2 into
// the variable. The group's id, 0 on failure.
qint32 Builder::newFieldFunction(qint32 variable)
{
    FunctionPageModel page(&m_doc);
    page.SetEventMask(OnKeyPressed, 0);
    if (page.LoadObject(0) != 0 || !addCall(page, "CopyValue.fct", 'A', variable, QStringLiteral("2"), OnKeyPressed))
        return 0;
    return page.StoreFunctions(0) == 0 ? page.GetFirstFunctionId() : 0;
}

// A base page and a help page that nothing names. The base page shows a variable that no
// other object shows, coloured by the pressure and copying into the temperature on a key
// press. The help page stays empty: the generator numbers an unused help page but
// registers its fields only when it is used, so a field on it would be a missing reference.
bool Builder::addUnnamedPages()
{
    const DemoProjectIds& d = m_built.demo;
    const qint32 level = newAnalog(QStringLiteral("SpareLevel"));
    const qint32 base = newPage(6, QStringLiteral("SpareFrame"));
    const qint32 help = newPage(8, QStringLiteral("SpareHelp"));
    if (!level || !base || !help)
        return fail(QStringLiteral("an unnamed page or its variable was not stored"));
    note('A', level, QStringLiteral("SpareLevel"), QStringLiteral("shown on an unnamed page"));
    note('P', base, QStringLiteral("SpareFrame"), QStringLiteral("unnamed base page"), true);
    note('P', help, QStringLiteral("SpareHelp"), QStringLiteral("unnamed help page"), true);
    DocumentEditor editor(&m_doc);
    DrawPage page(&editor);
    if (!page.Open(6, base))
        return fail(QStringLiteral("the unnamed base page does not open"));
    PageField reading{ShapeActualValue, corners(16, 40, 16, 40), 'A', level, 0, 6, 15, 0};
    reading.comment = "Spare level, coloured";
    addPageField(editor, page, reading);
    auto* field = dynamic_cast<CDrawDynField*>(page.objects().back());
    if (!field)
        return fail(QStringLiteral("the unnamed base page's reading was not placed"));
    svCondition high;
    high.MibType = 'A';
    high.MibID = level;
    high.Mib1 = QStringLiteral("A%1").arg(d.pressure);
    high.MibType1 = 'A';
    high.Mib2 = QStringLiteral("K");
    high.MibType2 = 'K';
    high.Condition = 5;
    field->m_aCondition.push_back(high);
    field->m_aConditionColor.push_back(svColor{});
    field->m_recDdib.FktID = newFieldFunction(d.temperature);
    if (field->m_recDdib.FktID <= 0)
        return fail(QStringLiteral("the unnamed base page's function was not stored"));
    if (page.StorePage() != 0)
        return fail(QStringLiteral("the unnamed base page was not stored"));
    return true;
}

// A new bar graph or pointer instrument as its sheet stores one, its scale shown and its
// upper limit read from an analog variable. (The demo's panel is of the graphic family: the
// scale page keeps the lower limit a constant, 0, while the upper one is a variable.)
qint32 Builder::newInstrument(bool pointer, const QString& name, qint32 upperLimit)
{
    m_doc.setPointerVariant(pointer ? 1 : 0);
    m_doc.setCurrentCommand(SheetCommand::New);
    m_doc.setCurrentObjectId(0);
    qint32 id = 0;
    {
        BmibSheetModel sheet(&m_doc, &name);
        BmibBaseModel& base = sheet.base();
        base.typedName = name;
        base.group = QStringLiteral("Plant");
        base.comment = QStringLiteral("Tank level against its maximum");
        if (pointer)
            base.symbol = {0, 94};
        base.modified = true;
        BmibScaleModel& scale = sheet.scale();
        scale.ApplyDisplayRules();
        scale.ApplyLayout(pointer ? 0 : 3);
        scale.SetScaleOn(true);
        scale.SetUpperSource(1);
        scale.upper.variable = upperLimit;
        InstrumentFailure failure;
        if (scale.Exchange(&failure) && sheet.OnSheetApply(1) == 1)
            id = sheet.ResultId();
    }
    m_doc.setPointerVariant(0);
    m_doc.setCurrentCommand(0);
    return id;
}

// A call on the function page of an error and of a status message, stored by its sheet:
// the mixer starts when the message comes. (The system message sheet gives its function
// page no events, so it offers no function.)
bool Builder::addMessageFunctions(qint32 error, qint32 status)
{
    ProgramFunctionPage real;
    // A message's bit in its station's array is kept by the program's PLC page.
    ProgramPlcPlugins plugins(m_programFolder);
    const SheetPageFactories saved = sheetPageFactories();
    sheetPageFactories().makePlcConnectionPage = [] { return std::make_unique<PcPageModel>(); };
    constexpr quint32 OnComing = 0x10;
    bool stored = true;
    for (const auto& [type, message] : {std::pair{2, error}, std::pair{3, status}}) {
        m_doc.setCurrentObjectType(qint16(type));
        m_doc.setCurrentCommand(SheetCommand::Properties);
        m_doc.setCurrentObjectId(message);
        StoermeldSheetModel sheet(&m_doc);
        auto* page = dynamic_cast<FunctionPageModel*>(&sheet.functions());
        stored = stored && sheet.Load() == 0 && sheet.hasFunctionPage() && page
                 && addCall(*page, "SetBit.fct", 'D', m_built.demo.mixerOn, QStringLiteral("1"), OnComing)
                 && sheet.OnSheetApply(1) == 1;
    }
    sheetPageFactories() = saved;
    m_doc.setCurrentCommand(0);
    m_doc.setCurrentObjectType(0);
    m_doc.setCurrentObjectId(0);
    return stored;
}

// The help page chosen for a page, an error and a status message and a system message,
// each through its own help command.
bool Builder::addHelpPages(const QString& help, qint32 page)
{
    const DemoProjectIds& d = m_built.demo;
    PageChoiceAnswer answer(help);
    const auto choose = [this](qint32 current) { return qint32(ChoosePageAndCount(current, &m_doc)); };
    constexpr int HelpPageCommand = 32781;
    m_doc.setCurrentCommand(HelpPageCommand);
    m_doc.setCurrentObjectId(page);
    m_doc.setCurrentObjectType(5);
    bool chosen = OnPropertyFtast(&m_doc, 0) > 0;
    for (const auto& [type, message] : {std::pair{2, d.overheat}, std::pair{3, d.pumpRunning}}) {
        m_doc.setCurrentObjectType(qint16(type));
        m_doc.setCurrentCommand(SheetCommand::Properties);
        m_doc.setCurrentObjectId(message);
        StoermeldSheetModel sheet(&m_doc);
        chosen = chosen && sheet.Load() == 0 && sheet.Lookup(choose) == message;
    }
    m_doc.setCurrentObjectType(4);
    m_doc.setCurrentCommand(SheetCommand::Properties);
    m_doc.setCurrentObjectId(d.recipeDone);
    {
        SystemMsgSheetModel sheet(&m_doc);
        chosen = chosen && sheet.Load() == 0 && sheet.Lookup(choose) == d.recipeDone;
    }
    m_doc.setCurrentCommand(0);
    m_doc.setCurrentObjectType(0);
    m_doc.setCurrentObjectId(0);
    return chosen;
}

// A new driver on a free port of the panel as the driver sheet stores one: the protocol
// picked (its plug-in's defaults come with it) and the time-out read from a variable, typed
// into the program's parameter combo that the protocol's page shows for it. Its id, with
// its port's in *portId; 0 on failure.
qint32 Builder::newDriver(const QString& name, int portKind, int protocolType, const QString& timeoutVariable,
                          qint32* portId)
{
    testApplication();  // the parameter combo is a widget
    // The driver sheet takes a protocol's name and defaults from the plug-ins.
    ProgramPlcPlugins plugins(m_programFolder);
    m_doc.setCurrentCommand(SheetCommand::New);
    m_doc.setCurrentObjectId(0);
    m_doc.setCurrentObjectType(qint16(portKind));
    qint32 id = 0;
    {
        DriverSheetModel sheet(&m_doc, 0, {});
        DriverRecordModel& driver = sheet.driver();
        CPlcDriverDll* binding = CPlcDriverList::FindPlcDriver(protocolType);
        if (sheet.IsValid() && binding && driver.IsNew()) {
            driver.SelectProtocol(protocolType);
            driver.protocolInSheet = protocolType;
            binding->GetDriverDefaultAdjustment(&driver.record, binding->GetPageIndex(protocolType), 0);
            driver.nameBuffer = name;
            driver.Touch();
            // The protocol page's time-out row: element type 9, control 1046.
            CCBDriverPage timeout;
            timeout.SetElementType(9);
            QString text = driver.record.Timeout;
            timeout.PreInit(text);
            timeout.Init(&m_doc, text.mid(1), 1046, OBJNAME_ALLOW_VALUE | OBJNAME_ACCEPT);
            timeout.PostInit();
            timeout.setEditText(timeoutVariable);
            if (timeout.Validate(0, 0, 0, nullptr)) {
                timeout.OnSave();
                driver.record.Timeout = timeout.parameter();
                driver.record.TimeoutType = quint8(timeout.kind());
                driver.ValidateChanges(name);
                if (timeout.kind() == 'A' && sheet.Apply() == 1) {
                    timeout.OnUpdateUseCount();
                    id = driver.storedId;
                    *portId = sheet.port().storedId;
                }
            }
        }
    }
    m_doc.setCurrentCommand(0);
    m_doc.setCurrentObjectType(0);
    return id;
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
        // A new value is copied, halved, into the pressure.
        if (auto* page = dynamic_cast<FunctionPageModel*>(&sheet.functions()))
            addCall(*page, "CopyValue.fct", 'A', d.pressure, QStringLiteral("0.5"), OnValueChanged);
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

    // Instruments whose scale's upper limit is a variable: a bar graph that the details page
    // shows, and a bar graph and a pointer instrument that no page shows. (A pointer on a
    // page is a reference the generator cannot resolve: the download has no table of them.)
    const qint32 tankMax = newAnalog(QStringLiteral("TankMax"));
    if (!tankMax)
        return fail(QStringLiteral("the scale limit variable was not stored"));
    note('A', tankMax, QStringLiteral("TankMax"), QStringLiteral("scale limit"));
    const qint32 tankBar = newInstrument(false, QStringLiteral("TankBar"), tankMax);
    const qint32 tankGauge = newInstrument(true, QStringLiteral("TankGauge"), tankMax);
    const qint32 spareBar = newInstrument(false, QStringLiteral("SpareBar"), tankMax);
    if (!tankBar || !tankGauge || !spareBar)
        return fail(QStringLiteral("an instrument with a variable scale limit was not stored"));
    note('B', tankBar, QStringLiteral("TankBar"), QStringLiteral("variable scale limit"));
    note('p', tankGauge, QStringLiteral("TankGauge"), QStringLiteral("pointer variable scale limit"), true);
    note('B', spareBar, QStringLiteral("SpareBar"), QStringLiteral("unused variable scale limit"), true);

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
        PageField bar{ShapeBarGraph, corners(260, 130, 284, 200), 'A', tanks[0], tankBar, 0, 15, 4};
        bar.comment = "Tank 1 against its maximum";
        for (const PageField& field : {reading, textList, graphicList, bar})
            addPageField(editor, page, field);
        if (page.StorePage() != 0)
            return fail(QStringLiteral("the details page was not stored"));
    }

    // A trend of the tanks: a line of the first tank, the other two multiplexed by the
    // pressure, the fourth tank's level as its time slice.
    const qint32 lineCurve = newCurve(QStringLiteral("TankLevelCurve"), tanks[0]);
    const qint32 muxCurve1 = newCurve(QStringLiteral("TankCurve2"), tanks[1]);
    const qint32 muxCurve2 = newCurve(QStringLiteral("TankCurve3"), tanks[2]);
    if (!lineCurve || !muxCurve1 || !muxCurve2)
        return fail(QStringLiteral("a curve was not stored"));
    note('C', lineCurve, QStringLiteral("TankLevelCurve"), QStringLiteral("trend line"));
    note('C', muxCurve1, QStringLiteral("TankCurve2"), QStringLiteral("multiplex element 1"));
    note('C', muxCurve2, QStringLiteral("TankCurve3"), QStringLiteral("multiplex element 2"));
    const qint32 trend = newTrend(QStringLiteral("TankHistory"), lineCurve, {muxCurve1, muxCurve2}, d.pressure, tanks[3]);
    if (!trend)
        return fail(QStringLiteral("the trend was not stored"));
    note('H', trend, QStringLiteral("TankHistory"), QStringLiteral("hidden axes"));

    // A digital variable whose function switches the pump on.
    const qint32 alarm = newDigital(QStringLiteral("TankAlarm"), QStringLiteral("Normal"), QStringLiteral("Overflow"),
                                    [&](FunctionPageModel& page) {
                                        return addCall(page, "SetBit.fct", 'D', d.pumpOn, QStringLiteral("1"),
                                                       OnValueChanged);
                                    });
    if (!alarm)
        return fail(QStringLiteral("the digital variable with a function was not stored"));
    note('D', alarm, QStringLiteral("TankAlarm"), QStringLiteral("with function"));

    // A help page, which the start page, two messages, a system message and an input field
    // of the menu page call.
    const qint32 help = newPage(8, QStringLiteral("TankHelp"));
    if (!help)
        return fail(QStringLiteral("the help page was not stored"));
    note('P', help, QStringLiteral("TankHelp"), QStringLiteral("help page"));

    // A dynamic menu line to a page of its own, which shows the trend.
    qint32 menuPage = 0;
    const qint32 menu = newMenu(QStringLiteral("MenuTanks"), QStringLiteral("Tanks"), QStringLiteral("TankPage"), &menuPage);
    if (!menu || menuPage <= 0)
        return fail(QStringLiteral("the dynamic menu line was not stored"));
    note('D', menu, QStringLiteral("MenuTanks"), QStringLiteral("dynamic menu"));
    note('P', menuPage, QStringLiteral("TankPage"), QStringLiteral("menu page"));
    {
        DocumentEditor editor(&m_doc);
        DrawPage page(&editor);
        page.Open(5, menuPage);
        PageField history{ShapeTrend, corners(8, 40, 312, 200), 'A', 0, trend, 0, 15, 0};
        history.comment = "Tank history";
        addPageField(editor, page, history);
        PageField state{ShapeActualValue, corners(16, 210, 16, 210), 'D', alarm, 0, 8, 15, 0};
        state.comment = "Tank alarm";
        addPageField(editor, page, state);
        PageField setPoint{ShapeSetValue, corners(200, 210, 200, 210), 'A', tanks[0], 0, 6, 15, 0};
        setPoint.comment = "Tank 1 set point";
        addPageField(editor, page, setPoint);
        auto* input = dynamic_cast<CDrawDynField*>(page.objects().back());
        {
            PageChoiceAnswer answer(QStringLiteral("TankHelp"));
            const FieldSheets saved = fieldSheets();
            fieldSheets().chooseHelpPage = [this](CDrawDynField&, qint32 current) {
                return qint32(ChoosePageAndCount(current, &m_doc));
            };
            const bool chosen = input && input->EditHelpPage() == 1;
            fieldSheets() = saved;
            if (!chosen)
                return fail(QStringLiteral("the input field's help page was not chosen"));
        }
        if (page.StorePage() != 0)
            return fail(QStringLiteral("the menu page was not stored"));
    }
    if (!addHelpPages(QStringLiteral("TankHelp"), d.startPage))
        return fail(QStringLiteral("a help page was not chosen"));
    if (!addMessageFunctions(d.lowPressure, d.pumpRunning))
        return fail(QStringLiteral("a message's function was not stored"));


    if (!addMessageOptions())
        return fail(QStringLiteral("the message options were not stored"));

    // A second driver of the demo driver's protocol, on COM2, its time-out read from a
    // variable.
    const qint32 timeout = newAnalog(QStringLiteral("LinkTimeout"));
    if (!timeout)
        return fail(QStringLiteral("the time-out variable was not stored"));
    note('A', timeout, QStringLiteral("LinkTimeout"), QStringLiteral("driver parameter"));
    qint32 port2 = 0;
    constexpr int Com2 = 31, DemoProtocol = 1101;
    const qint32 driver2 = newDriver(QStringLiteral("Driver_COM2"), Com2, DemoProtocol, QStringLiteral("LinkTimeout"),
                                     &port2);
    if (!driver2 || !port2)
        return fail(QStringLiteral("the second driver of the protocol was not stored"));
    note('V', driver2, QStringLiteral("Driver_COM2"), QStringLiteral("second driver of one protocol"));
    note('O', port2, QStringLiteral("COM2"), QStringLiteral("second driver's port"));

    if (!addUnnamedPages())
        return false;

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
        Builder builder(doc, programFolder, made, error);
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
