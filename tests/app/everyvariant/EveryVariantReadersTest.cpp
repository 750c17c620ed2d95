// Every reader over the project that holds each object kind in each variant its sheets
// store: Generate, the consistency update, Tidy up, the report and where-used each come out
// clean, and the generated tables show what the sheets set.
#include "DatabaseRows.h"
#include "EveryVariantProject.h"
#include "GeneratingFixture.h"
#include "ProgramPlcPlugins.h"
#include "TableReader.h"
#include "TestApplication.h"
#include "WhereUsedLines.h"

#include "CDAOStructSet.h"
#include "CReportWriter.h"
#include "CSheetLnguDef.h"
#include "CUpdateDatabase.h"
#include "CommandIds.h"
#include "Database.h"
#include "DocumentGenerator.h"
#include "DocumentMaintenance.h"
#include "DocumentObjectDelete.h"
#include "DocumentReport.h"
#include "GenerateCommand.h"
#include "ObjectServices.h"
#include "ReportSettings.h"
#include "SettingsServices.h"
#include "SheetProtocol.h"
#include "Statement.h"

#include <sqlite3.h>
#include "UserMessages.h"
#include "WhereUsedSearch.h"

#include <QFile>

#include <optional>

namespace {

class EveryVariantReaders : public GeneratingFixture {
protected:
    // The page fields take their cells from the fonts only where there is a GUI application.
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        GeneratingFixture::SetUp();
        plugins.emplace();
        QString error;
        ASSERT_TRUE(BuildEveryVariantProject(dir.path(), QStringLiteral(VISTREL_BIN_DIR), &project, &error))
            << str(error);
        doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(doc->OpenDatabase(project.databasePath));
        output.lines.clear();
    }
    void TearDown() override
    {
        doc.reset();
        objectServices() = ObjectServices();
        settingsServices() = SettingsServices();
        plugins.reset();
        GeneratingFixture::TearDown();
    }

    QStringList rows() { return DatabaseRowLines(*doc->GetDatabase()); }
    static QStringList missingFrom(const QStringList& lines, const QStringList& other)
    {
        QStringList missing;
        for (const QString& line : lines)
            if (!other.contains(line))
                missing << line;
        return missing;
    }
    int outputWith(const QString& text) const
    {
        int n = 0;
        for (const QString& line : output.lines)
            n += line.contains(text);
        return n;
    }
    TableReader tables()
    {
        DocumentGenerator& adapter = static_cast<ProjectCodeGenerator*>(doc->codeGenerator())->document();
        return TableReader(doc->GetProjectFolder(), adapter.applicationAreas(), adapter.bankAreas(),
                           doc->currentDevice()->GetAddressMode());
    }

    std::optional<ProgramPlcPlugins> plugins;
    EveryVariantProject project;
    std::unique_ptr<CVisuDoc> doc;
};

// Signed 16-bit words of a table, little-endian as the panel reads them.
QList<int> words(const QByteArray& bytes)
{
    QList<int> out;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out << int(qint16(quint16(quint8(bytes[i])) | quint16(quint8(bytes[i + 1])) << 8));
    return out;
}

TEST_F(EveryVariantReaders, GenerateRunsWithoutErrorsOrWarningsAndTheTablesShowWhatTheSheetsSet)
{
    programOptions().codeInfo = 1;
    const int generated = OnGenerateCode(*doc);
    const QString log = output.lines.join(u'\n');
    ASSERT_EQ(generated, 0) << str(log);
    EXPECT_EQ(outputWith(QStringLiteral("Memory used:")), 2) << str(log);
    EXPECT_EQ(outputWith(loadText(CaptionWarning) + u' '), 0) << str(log);
    EXPECT_EQ(outputWith(QStringLiteral("Warnings:")), 0) << str(log);
    EXPECT_EQ(outputWith(loadText(CaptionError) + u' '), 0) << str(log);

    const TableReader t = tables();
    // A list's element: [Number] - 1, then the index of its first entry (text lists: every
    // list in key order; graphic lists: the used ones). Entries of 6 bytes: first value,
    // last value, text or picture. The graphic panel numbers the entries typed with ranges:
    // the sheet keeps positions 0, 1, 2 of the text list on it.
    const auto position = [&](const char* table, qint32 id, bool usedOnly) {
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement(QByteArray("SELECT COUNT(*) FROM ") + table +
                                                           " WHERE CommonID > 0 AND CommonID < ?" +
                                                           (usedOnly ? " AND UseCount > 0" : ""),
                                                       &error);
        st->bindInt(1, id);
        return st->step() == SQLITE_ROW ? int(st->columnInt(0)) : -1;
    };
    const auto entries = [&](const char* listTable, int listSize, const char* entryTable, int at, int count) {
        const QList<int> element = words(t.slot(listTable, listSize).mid(at * listSize, listSize));
        const QList<int> all = words(t.slot(entryTable, 6));
        QList<QPair<int, int>> ranges;
        for (int i = 0; element.size() > 1 && i < count && 3 * (quint16(element[1]) + i) + 1 < all.size(); ++i)
            ranges.append({all[3 * (quint16(element[1]) + i)], all[3 * (quint16(element[1]) + i) + 1]});
        return ranges;
    };
    const QList<QPair<int, int>> numbered3 = {{0, 0}, {1, 1}, {2, 2}};
    EXPECT_EQ(entries("tmib", 6, "tmibtex", position("VTMIB", project.id("text list ranges"), false), 3), numbered3);
    // On it the graphic list's first picture is the default (offset 8 of the element), the
    // next one the entry of value 0.
    const int graphic = position("VGMIB", project.id("graphic list ranges"), true);
    const QList<QPair<int, int>> valueZero = {{0, 0}};
    EXPECT_EQ(entries("gmib", 12, "gmibpic", graphic, 1), valueZero);
    EXPECT_NE(quint16(words(t.slot("gmib", 12).mid(graphic * 12, 12)).value(4, -1)), 0xFFFF);
    // Multiplex entries of 6 bytes: object count, index type, index position, list
    // position. The details page's reading over the demo's collection, the two lists
    // over the named collection and the unnamed list and the trend's multiplex curve (two
    // elements each, indexed by an analog variable), and the index-addressed variable's
    // operand (one element).
    const QByteArray multiplex = t.slot("multiplex", 6);
    int overTwo = 0, overOne = 0;
    for (qsizetype i = 0; i + 6 <= multiplex.size(); i += 6) {
        const int count = quint8(multiplex[i]), type = quint8(multiplex[i + 1]);
        const int list = quint16(quint8(multiplex[i + 4]) | quint8(multiplex[i + 5]) << 8);
        EXPECT_NE(list, 0xFFFF) << "multiplex entry " << i / 6 << " without its list";
        EXPECT_EQ(type, 'A') << "multiplex entry " << i / 6;
        overTwo += count == 2;
        overOne += count == 1;
    }
    EXPECT_EQ(overTwo, 4);
    EXPECT_EQ(overOne, 1);

    // The messages' elements: the function position at offset 10 (errormsg, statusmsg) or 6
    // (systemmsg), the help page's at 18 or 12, 0xFFFF for none. One help page serves the
    // error message, the status message and the system message; the error and the status
    // message each have their function.
    const auto u16At = [](const QByteArray& bytes, qsizetype at) {
        return int(quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8));
    };
    QSet<int> helpPositions;
    const struct {
        const char* table;
        int size, function, help, functions, helps;
    } messageTables[] = {{"errormsg", 22, 10, 18, 1, 1}, {"statusmsg", 22, 10, 18, 1, 1}, {"systemmsg", 16, 6, 12, 0, 1}};
    for (const auto& m : messageTables) {
        const QByteArray elements = t.slot(m.table, m.size);
        int functions = 0, helps = 0;
        for (qsizetype at = 0; at + m.size <= elements.size(); at += m.size) {
            functions += u16At(elements, at + m.function) != 0xFFFF;
            if (const int help = u16At(elements, at + m.help); help != 0xFFFF) {
                ++helps;
                helpPositions.insert(help);
            }
        }
        EXPECT_EQ(functions, m.functions) << m.table;
        EXPECT_EQ(helps, m.helps) << m.table;
    }
    EXPECT_EQ(helpPositions.size(), 1);
    // Driver lines of 53 bytes: the variable flags at offset 41 (bit 7: the time-out is a
    // variable), the protocol type at 51. Two lines speak the demo protocol, one of them
    // with its time-out read from a variable.
    const QByteArray lines = t.slot("linepar", 53);
    int demoProtocol = 0, variableTimeout = 0;
    for (qsizetype at = 0; at + 53 <= lines.size(); at += 53) {
        const bool demo = u16At(lines, at + 51) == 1101;
        demoProtocol += demo;
        variableTimeout += demo && (u16At(lines, at + 41) & 0x80) != 0;
    }
    EXPECT_EQ(demoProtocol, 2);
    EXPECT_EQ(variableTimeout, 1);

    // Scales of 12 bytes: the limits' kinds at 0 and 1, the upper limit at 2, the lower at 6;
    // a variable limit is its analog variable's position (the variables something uses or
    // whose function starts, in key order). The shown bar graph reads its maximum from
    // TankMax over a constant 0; the instruments no page shows have no scale there. The bar
    // graph's element (7 bytes, used ones in key order) names its scale at 3.
    const auto u32At = [](const QByteArray& bytes, qsizetype at) {
        return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 |
               quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
    };
    quint32 tankMax = 0;
    {
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement(
            "SELECT COUNT(*) FROM VAMIB WHERE CommonID > 0 AND CommonID < ? AND (UseCount > 0 OR FktID > 0)", &error);
        st->bindInt(1, project.id("scale limit"));
        ASSERT_EQ(st->step(), SQLITE_ROW);
        tankMax = quint32(st->columnInt(0));
    }
    const QByteArray scales = t.slot("scale", 12);
    int variableScales = 0;
    for (qsizetype at = 0; at + 12 <= scales.size(); at += 12) {
        if (quint8(scales[at]) != 'A')
            continue;
        ++variableScales;
        EXPECT_EQ(u32At(scales, at + 2), tankMax);
        EXPECT_EQ(quint8(scales[at + 1]), 'K');
        EXPECT_EQ(u32At(scales, at + 6), 0u);
    }
    EXPECT_EQ(variableScales, 1);
    const int bar = position("VBMIB", project.id("variable scale limit"), true);
    const QByteArray bars = t.slot("bmib", 7);
    ASSERT_LE((bar + 1) * 7, bars.size());
    const int barScale = u16At(bars, bar * 7 + 3);
    ASSERT_LE((barScale + 1) * 12, scales.size());
    EXPECT_EQ(quint8(scales[barScale * 12]), 'A');
    EXPECT_EQ(u32At(scales, barScale * 12 + 2), tankMax);
}

TEST_F(EveryVariantReaders, TheConsistencyUpdateCorrectsNothing)
{
    const QStringList before = rows();
    CUpdateDatabase update;
    update.SetReportSwitch(1);
    EXPECT_EQ(update.Run(doc.get()), 0);
    EXPECT_EQ(update.ErrorCount(), 0) << str(output.lines.join(u'\n'));
    const QStringList after = rows();
    EXPECT_EQ(missingFrom(before, after), QStringList()) << "changed by the update";
}

TEST_F(EveryVariantReaders, TidyUpRemovesOnlyWhatNothingUses)
{
    installObjectDeleteServices();
    installLanguageSheets();
    installTableMaintenance();
    const QStringList before = rows();
    ASSERT_TRUE(doc->runCommand(Cmd::TidyUp));
    const QStringList after = rows();
    EXPECT_EQ(missingFrom(after, before), QStringList()) << "written by the tidy-up";
    // Whatever it removed was detached (a negative first key) or unused on purpose.
    QSet<QString> unusedKeys;
    for (const EveryVariantObject& object : project.unused())
        unusedKeys << QString::number(object.id);
    for (const QString& line : missingFrom(before, after)) {
        const QString key = line.section(u':', 1).section(u'|', 0, 0);
        EXPECT_TRUE(key.startsWith(u'-') || unusedKeys.contains(key)) << str(line);
    }
}

TEST_F(EveryVariantReaders, TheReportListsEveryObject)
{
    DocumentReport report(*doc);
    ReportOptions options = ReportSettings::Defaults(report.device(), QStringLiteral("EveryVariant"), QString());
    for (int32_t* on : {&options.general.messages, &options.general.pages, &options.general.printRecords,
                        &options.general.pictureObjects, &options.general.variables, &options.general.pcTable,
                        &options.general.drivers, &options.general.recipes, &options.general.stations,
                        &options.messages.error, &options.messages.status, &options.messages.system,
                        &options.variables.digital, &options.variables.analog, &options.variables.string,
                        &options.variables.curves, &options.pictureObjects.textLists,
                        &options.pictureObjects.graphicLists, &options.pictureObjects.graphicLists2,
                        &options.pictureObjects.barGraphs, &options.pictureObjects.pointers,
                        &options.pictureObjects.trends})
        *on = 1;
    CReportWriter writer(report, &options, true);
    ASSERT_EQ(writer.Run(), 0);
    QFile file(writer.ReportPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    // Kinds the report lists by name; groups, collections, windows and ports it does not.
    // A driver is listed in the drivers' table by its name, its port and its station count.
    const QSet<int> listed = {'A', 'D', 'S', 'T', 'G', 'B', 'p', 'C', 'H', 'P', 'E', 'F', 'I', 'Z', 'R', 'U', 'V'};
    const qsizetype driversAt = text.indexOf(QStringLiteral("Drivers (table)"));
    const QString drivers = text.mid(driversAt, text.indexOf(QStringLiteral("(table)"), driversAt + 16) - driversAt);
    const QString tab = QStringLiteral("\\tab ");
    int checked = 0;
    for (const EveryVariantObject& object : project.objects) {
        if (!listed.contains(object.code) || object.name.isEmpty())
            continue;
        ++checked;
        if (object.code != 'V') {
            EXPECT_TRUE(text.contains(object.name)) << str(object.name) << " (" << str(object.variant) << ")";
            continue;
        }
        svDRIVER driver;
        svPORT port;
        ASSERT_EQ(doc->recordset(TabDriver)->Read(object.id, &driver), 0) << str(object.name);
        ASSERT_EQ(doc->recordset(TabPort)->Read(driver.PortID, &port), 0) << str(object.name);
        EXPECT_TRUE(drivers.contains(object.name + tab))
            << str(object.name) << " on " << str(port.Name);
        EXPECT_TRUE(drivers.contains(tab + port.Name + tab + QString::number(driver.StationCount) + tab))
            << str(object.name) << " on " << str(port.Name) << " with " << driver.StationCount << " stations";
    }
    EXPECT_GT(checked, 30);
}

// Every use an object's counter holds is a line of where-used; an unused object has none.
TEST_F(EveryVariantReaders, WhereUsedFindsEveryUseTheCountersHold)
{
    const WhereUsedProject where = whereUsedProjectOf(doc->GetDatabase(), doc->projectInfo());
    WhereUsedCaptions captions;
    captions.LoadAll();
    const QMap<int, int> kinds = {{'A', CrossRefCode::Analog},   {'D', CrossRefCode::Digital},
                                  {'S', CrossRefCode::String},   {'T', CrossRefCode::TextList},
                                  {'G', CrossRefCode::GraphicList}, {'B', CrossRefCode::BarGraph},
                                  {'p', CrossRefCode::Pointer}};
    int searched = 0;
    for (const EveryVariantObject& object : project.objects) {
        if (!kinds.contains(object.code))
            continue;
        SCOPED_TRACE(str(object.name));
        WhereUsedSearch search(where, captions, kinds.value(object.code), object.id, object.name);
        WhereUsedLines lines;
        search.RunSearch(&lines);
        const int stored = doc->GetStructSetForType(object.code)->GetCounter(object.id);
        // Nothing refers to a dynamic menu line: it is one of the panel's menu.
        const bool menuLine = object.id == project.demo.menuStart || object.variant == QStringLiteral("dynamic menu");
        if (!menuLine) {
            EXPECT_EQ(stored == 0, object.unused);
        }
        EXPECT_EQ(int(lines.lines.size()), stored) << str(lines.lines.join(u'\n'));
        ++searched;
    }
    EXPECT_GT(searched, 15);
}

}  // namespace
