// The demo project's report as a user would read it: the RTF converted by LibreOffice,
// and the same report printed into a PDF, both read back as text.
#include "CReportWriter.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "DemoProject.h"
#include "DocumentReport.h"
#include "EditorServices.h"
#include "PageRenderService.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ProgramGlobals.h"
#include "ProgramSettings.h"
#include "QStringPrint.h"
#include "ReportTestApp.h"
#include "QtReportPrinter.h"
#include "ReportSettings.h"
#include "ReportTexts.h"
#include "ScriptedPrompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QSet>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The demo document with the printer of the test.
class PdfPrintingDocument final : public ReportDocument {
public:
    // Hands nearly everything on to the real DocumentReport, so both outputs draw on the same
    // data. Only the printer, saving, the consistency update and the progress window are replaced.
    PdfPrintingDocument(CVisuDoc& doc, QString pdf) : m_report(doc), m_pdf(std::move(pdf)) {}
    QString projectFolder() const override { return m_report.projectFolder(); }
    QString projectName() const override { return m_report.projectName(); }
    dao::Database* projectDatabase() override { return m_report.projectDatabase(); }
    ReportDevice device() const override { return m_report.device(); }
    int currentLanguage() const override { return m_report.currentLanguage(); }
    int save() override { return 0; }
    int runConsistencyUpdate() override { return 0; }
    // Prints into the PDF file named by the test, so no real printer is needed.
    std::unique_ptr<ReportPrinter> defaultPrinter() override { return std::make_unique<QtReportPrinter>(m_pdf); }
    // The writer has to run without a progress object here.
    std::unique_ptr<ReportProgress> openProgress(int*) override { return nullptr; }
    QSize panelPageSize() const override { return m_report.panelPageSize(); }
    QImage renderPage(qint32 id) override { return m_report.renderPage(id); }
    QImage renderPrintRecord(qint32 id) override { return m_report.renderPrintRecord(id); }
    QString functionFolder() const override { return m_report.functionFolder(); }
    QString programFolder() const override { return m_report.programFolder(); }

private:
    DocumentReport m_report;
    QString m_pdf;
};

// The demo document whose print records render as one picture much taller than a page.
class TallPictureDocument final : public ReportDocument {
public:
    // Differs from the demo document in the picture of a print record. There is no printer, so it
    // serves reports written to a file.
    explicit TallPictureDocument(CVisuDoc& doc) : m_report(doc) {}
    QString projectFolder() const override { return m_report.projectFolder(); }
    QString projectName() const override { return m_report.projectName(); }
    dao::Database* projectDatabase() override { return m_report.projectDatabase(); }
    ReportDevice device() const override { return m_report.device(); }
    int currentLanguage() const override { return m_report.currentLanguage(); }
    int save() override { return 0; }
    int runConsistencyUpdate() override { return 0; }
    std::unique_ptr<ReportPrinter> defaultPrinter() override { return nullptr; }
    std::unique_ptr<ReportProgress> openProgress(int*) override { return nullptr; }
    QSize panelPageSize() const override { return m_report.panelPageSize(); }
    QImage renderPage(qint32 id) override { return m_report.renderPage(id); }
    QImage renderPrintRecord(qint32) override
    {
        // 2400 to 640 is 3.75 times as high as wide, while an A4 sheet is about 1.4 times. At 15
        // cm width the picture would be 56 cm high, so it has to be scaled by its height.
        QImage tall(640, 2400, QImage::Format_RGB32);
        tall.fill(Qt::white);
        QPainter painter(&tall);
        // QPainter draws the right and bottom lines one pixel beyond the rectangle's size, so
        // without the adjustment they would fall outside the image.
        painter.drawRect(tall.rect().adjusted(0, 0, -1, -1));
        return tall;
    }
    QString functionFolder() const override { return m_report.functionFolder(); }
    QString programFolder() const override { return m_report.programFolder(); }

private:
    DocumentReport m_report;
};

class ReportDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        reportTestApp();
        ASSERT_TRUE(dir.isValid());
        // The tests read the reports through these programs, so without them they are skipped, not
        // failed. This comes before the slow part, the building of the demo project.
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "LibreOffice or poppler-utils missing (scripts/deps installs them)";
        // Settings go to a file in the temporary folder, so neither the user's settings nor those
        // of another test play a part.
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        g_strProductName = QStringLiteral("Vistrel");
        QString error;
        // The demo project is built anew for each test, so a report finds nothing that an earlier
        // one left in the project folder. The reason for a failure is shown with it.
        ASSERT_TRUE(BuildDemoProject(dir.filePath(QStringLiteral("Demo.mdb")), QStringLiteral(VISTREL_BIN_DIR), &error))
            << error.toStdString();
        // Installs the global renderer that pages and print records are drawn with; TearDown takes
        // it away again.
        installPageRenderer();
        doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(doc->OpenDatabase(dir.filePath(QStringLiteral("Demo.mdb"))));
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp was skipped or failed half way. The document may then
        // still be null, which reset allows.
        editorServices().renderPage = nullptr;
        doc.reset();
        setCurrentLanguagePack(nullptr);
    }

    // Runs a program to its end and returns its standard output as text. A timeout after two
    // minutes or an exit code other than 0 fails the test, but the function still returns, so
    // callers go on with what was printed, perhaps nothing.
    QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.start();
        EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // -layout keeps a contents entry and its page number on one line with a gap between them,
    // which the patterns below rely on. The final "-" sends the text to standard output.
    QString pdfText(const QString& pdf) { return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}); }
    int pdfPages(const QString& pdf)
    {
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        // Reads the number from a line such as "Pages:   12"; without that line the result is -1,
        // which matches no real page count.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // The PDF LibreOffice makes of an RTF report.
    QString convertedByLibreOffice(const QString& rtf)
    {
        // LibreOffice gets a profile folder of its own, so an instance that is already running
        // with the user's profile neither takes over the call nor blocks it. dir is absolute, so
        // the address begins with three slashes.
        run(QStringLiteral("soffice"),
            {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("lo")),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
             QStringLiteral("--outdir"), dir.path(), rtf});
        // LibreOffice names its result after the input: Demo.rtf becomes Demo.pdf in the output
        // folder.
        return dir.filePath(QFileInfo(rtf).completeBaseName() + QStringLiteral(".pdf"));
    }
    // Each contents entry's page number against the page on which LibreOffice shows that
    // heading first; also the writer's page count against the PDF's.
    void expectContentsOnTheirPages(const QString& pdf, const CReportWriter& writer, int minimum)
    {
        // pdftotext ends each page with a form feed, so pages[0] is page 1 and the last piece is
        // empty. The contents are expected on page 2, pages[1].
        const QStringList pages = pdfText(pdf).split(u'\f');
        ASSERT_GT(pages.size(), 2);
        // An entry is a heading, at least two blanks and a number at the end of the line.
        // "Languages      7" gives the heading Languages and page 7. Single blanks stay inside the
        // heading, so "Station 2      9" gives Station 2 and page 9.
        static const QRegularExpression entry(QStringLiteral("^\\s*(\\S.*\\S)\\s{2,}(\\d+)\\s*$"));
        int checked = 0;
        for (const QString& line : pages[1].split(u'\n')) {
            const QRegularExpressionMatch m = entry.match(line);
            if (!m.hasMatch())
                continue;
            const QString heading = m.captured(1);
            int shown = -1;
            // The search starts on page 3, behind the contents, so an entry does not find itself.
            // It ends at the first page that shows the heading.
            for (int page = 2; page < pages.size() && shown < 0; ++page) {
                for (const QString& text : pages[page].split(u'\n')) {
                    // A section that opens with its own table shows its heading there.
                    if (text.trimmed() == heading + loadText(ReportText::TableSuffix)) {
                        // page counts from 0, the printed number from 1.
                        shown = page + 1;
                        break;
                    }
                }
            }
            // Sections whose heading does not appear with the table suffix are passed over. The
            // caller's minimum keeps the test from passing with no entry compared.
            if (shown < 0)
                continue;
            EXPECT_EQ(m.captured(2).toInt(), shown) << str(heading);
            ++checked;
        }
        EXPECT_GE(checked, minimum);
        // The writer's own count must agree exactly with the PDF.
        EXPECT_EQ(pdfPages(pdf), writer.PageCount());
    }
    // Title, contents with page numbers, and the objects the tables list.
    static void expectReportTexts(const QString& text)
    {
        EXPECT_TRUE(text.contains(QStringLiteral("Vistrel project report"))) << text.toStdString();
        // The first section must start on page 3, after the title and the contents. For the
        // languages any page number will do, since their place depends on what comes before.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Project information\\s+3")).match(text).hasMatch())
            << text.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Languages\\s+\\d+")).match(text).hasMatch());
        EXPECT_TRUE(text.contains(QStringLiteral("Demo project of the workstation")));
        EXPECT_TRUE(text.contains(QStringLiteral("QP-51")));
    }

    // The document is declared last and so is destroyed before the folder that holds its database
    // is deleted; TearDown normally releases it earlier still.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<CVisuDoc> doc;
};

TEST_F(ReportDemo, LibreOfficeReadsTheRtfReport)
{
    DocumentReport report(*doc);
    ReportOptions options = ReportSettings::Defaults(report.device(), QStringLiteral("Demo"), QStringLiteral("Footer"));
    // With true the writer produces the RTF file that ReportPath names; the printer test passes
    // false.
    CReportWriter writer(report, &options, true);
    ASSERT_EQ(writer.Run(), 0);
    const QString rtf = writer.ReportPath();
    run(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("lo")),
                                    QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                    QStringLiteral("--outdir"), dir.path(), rtf});
    const QString pdf = dir.filePath(QStringLiteral("Demo.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = pdfText(pdf);
    expectReportTexts(text);
    // One page more or less passes here, while expectContentsOnTheirPages asks for the same
    // number.
    EXPECT_LE(std::abs(pdfPages(pdf) - writer.PageCount()), 1) << writer.PageCount();

    // The pages section: the page names, the field rows and one image per picture.
    for (const char* expected : {"Details", "Start", "Pump state", "Operating mode", "Protocol_Boiler"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    QFile file(rtf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each picture in RTF is a group with the control word \pict, so counting the word counts the
    // pictures.
    const qsizetype pictures = file.readAll().count("\\pict");
    EXPECT_GE(pictures, 5);
    const QStringList images =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n', Qt::SkipEmptyParts);
    // The list of pdfimages starts with two heading lines: 7 lines mean 5 images. The numbers
    // agree when LibreOffice has taken over each picture of the file as one image.
    EXPECT_EQ(images.size() - 2, pictures) << images.join(u'\n').toStdString();
}

TEST_F(ReportDemo, TheContentsGiveThePagesLibreOfficeShows)
{
    DocumentReport report(*doc);
    ReportOptions options = ReportSettings::Defaults(report.device(), QStringLiteral("Demo"), QStringLiteral("Footer"));
    CReportWriter writer(report, &options, true);
    ASSERT_EQ(writer.Run(), 0);
    // At least four contents entries must have been found and compared.
    expectContentsOnTheirPages(convertedByLibreOffice(writer.ReportPath()), writer, 4);
}

TEST_F(ReportDemo, APictureTallerThanAPageIsScaledToOnePage)
{
    TallPictureDocument report(*doc);
    ReportOptions options = ReportSettings::Defaults(report.device(), QStringLiteral("Demo"), QStringLiteral("Footer"));
    // Only print records return the tall picture, so they have to be switched on whatever the
    // defaults say.
    options.general.printRecords = 1;
    CReportWriter writer(report, &options, true);
    ASSERT_EQ(writer.Run(), 0);
    const QString pdf = convertedByLibreOffice(writer.ReportPath());
    expectContentsOnTheirPages(pdf, writer, 1);
    // No page is left without a picture and with no text but its header and footer.
    QSet<int> withPictures;
    for (const QString& line : run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n')) {
        bool number = false;
        // The first column of the list is the page number. The two heading lines do not begin with
        // a number and are left out by the check below.
        const int page = line.simplified().section(u' ', 0, 0).toInt(&number);
        if (number)
            withPictures.insert(page);
    }
    EXPECT_FALSE(withPictures.isEmpty());
    // Dropping empty parts removes the piece after the last form feed, which would otherwise count
    // as a page without text.
    const QStringList pages = pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    for (int page = 0; page < pages.size(); ++page) {
        const QStringList lines = pages[page].split(u'\n', Qt::SkipEmptyParts);
        // Header and footer take up to two lines, so a page with more than two has text of its
        // own. Any other page must hold a picture; pages count from 0 here and from 1 in
        // withPictures.
        EXPECT_TRUE(lines.size() > 2 || withPictures.contains(page + 1)) << "page " << page + 1;
    }
}

// Every switch on: one heading per listed object, the where-used counts and the character
// tables as pictures.
TEST_F(ReportDemo, EverySwitchOnListsObjectsWhereUsedAndCharacterTables)
{
    DocumentReport report(*doc);
    ReportOptions options = ReportSettings::Defaults(report.device(), QStringLiteral("Demo"), QStringLiteral("Footer"));
    // The switches are set after Defaults, so they hold whatever the device's defaults are. A new
    // switch has to be added to this list to be covered by the test.
    for (int32_t* on : {&options.general.projectInfo, &options.general.messages, &options.general.pages,
                        &options.general.printRecords, &options.general.pictureObjects, &options.general.variables,
                        &options.general.pcTable, &options.general.drivers, &options.general.recipes,
                        &options.general.stations, &options.general.keys, &options.general.languages,
                        &options.messages.error, &options.messages.status, &options.messages.system,
                        &options.messages.variables, &options.messages.functions, &options.messages.tables,
                        &options.variables.digital, &options.variables.analog, &options.variables.string,
                        &options.variables.curves, &options.variables.tables, &options.variables.functions,
                        &options.variables.whereUsed, &options.pictureObjects.textLists,
                        &options.pictureObjects.graphicLists, &options.pictureObjects.graphicLists2,
                        &options.pictureObjects.barGraphs, &options.pictureObjects.pointers,
                        &options.pictureObjects.pageButtons, &options.pictureObjects.trends,
                        &options.pictureObjects.tables, &options.pictureObjects.whereUsed,
                        &options.pictureObjects.entryPictures})
        *on = 1;
    CReportWriter writer(report, &options, true);
    ASSERT_EQ(writer.Run(), 0);
    const QString rtf = writer.ReportPath();
    run(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("lo")),
                                    QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                    QStringLiteral("--outdir"), dir.path(), rtf});
    const QString pdf = dir.filePath(QStringLiteral("Demo.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = pdfText(pdf);
    const ReportDevice device = report.device();
    // The variables the demo has, by the headings the variables section writes.
    int listed = 0;
    // Each entry joins a table, the label its headings begin with and the device's switch for that
    // kind. Kinds the device lacks are passed over.
    for (auto [table, label, gate] : {std::tuple{"VAMIB", "Analog variable: ", device.analogVariables},
                                      std::tuple{"VSMIB", "String variable: ", device.stringVariables}}) {
        if (!gate)
            continue;
        dao::Error error;
        // Rows with an id above 0 are the ones the report has to list.
        auto st = doc->GetDatabase()->privateStatement(QByteArray("SELECT Name FROM ") + table + " WHERE CommonID > 0",
                                                       &error);
        // A statement that could not be prepared ends the loop at once. If that happens for both
        // tables, listed stays 0 and the check after the loops fails.
        while (st && st->step() == SQLITE_ROW) {
            const QString heading = QLatin1String(label) + st->columnText(0);
            // count() finds the heading inside longer ones too: with variables Level and Level2
            // the first would be counted twice. So no name in the demo may be the beginning of
            // another in the same table.
            EXPECT_EQ(text.count(heading), 1) << heading.toStdString();
            ++listed;
        }
    }
    EXPECT_GT(listed, 0);
    // Picture objects of both graphic-list kinds, the message and the page button.
    for (const char* heading : {"Graphic list: Valve", "Touch field: ValveKey", "Text list: Modes",
                                "Error message BoilerAlarm", "Dynamic menu: MenuStart"})
        EXPECT_EQ(text.count(QLatin1String(heading)), 1) << heading;
    // Each listed variable needs its count of uses, so 3 variables ask for at least 3 such lines;
    // picture objects may add more.
    EXPECT_GE(text.count(QRegularExpression(QStringLiteral("Uses:\\s+\\d+"))), listed) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Character set: "))) << text.toStdString();
    QFile file(rtf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray body = file.readAll();
    const qsizetype pictures = body.count("\\pict");
    // Each character set block holds its sample and its table.
    const qsizetype charSets = body.count("Character set: ");
    EXPECT_GE(charSets, 1);
    // Counts from the first character set to the end of the file: 3 sets must give 6 pictures. So
    // no other section with pictures may follow the character sets.
    EXPECT_EQ(body.mid(body.indexOf("Character set: ")).count("\\pict"), 2 * charSets);
    const QStringList images =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(images.size() - 2, pictures) << images.join(u'\n').toStdString();
}

// The details page's trend field, placed by the page editor, shows its trend as the
// display object: a field of kind 10 names a trend, as the generator and the counts read it.
TEST_F(ReportDemo, ATrendFieldNamesItsTrend)
{
    DocumentReport report(*doc);
    ReportOptions options = ReportSettings::Defaults(report.device(), QStringLiteral("Demo"), QStringLiteral("Footer"));
    ReportOptionsGeneral& general = options.general;
    // All other sections are off, so a name found in the file comes from the pages section and its
    // field rows, not from a list of trends or variables.
    general.projectInfo = general.messages = general.printRecords = general.pictureObjects = 0;
    general.variables = general.pcTable = general.drivers = general.recipes = general.stations = 0;
    general.keys = general.languages = 0;
    general.pages = 1;
    options.pages.fields = 1;
    CReportWriter writer(report, &options, true);
    ASSERT_EQ(writer.Run(), 0);
    QFile file(writer.ReportPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray body = file.readAll();
    EXPECT_TRUE(body.contains("BoilerHistory"));
    // The field has to show the trend it refers to, so this other name must not turn up anywhere
    // in the file.
    EXPECT_FALSE(body.contains("BoilerTrend"));
}

TEST_F(ReportDemo, ThePrinterPrintsTheSameTexts)
{
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    PdfPrintingDocument report(*doc, pdf);
    ReportOptions options = ReportSettings::Defaults(report.device(), QStringLiteral("Demo"), QStringLiteral("Footer"));
    // The printer needs both settings: output target 1 in the options and false as the writer's
    // last argument.
    options.general.outputTarget = 1;
    CReportWriter writer(report, &options, false);
    ASSERT_EQ(writer.Run(), 0);
    // The PDF is read while the writer still exists, so it must be complete when Run returns. The
    // texts are the same ones the RTF report is checked for.
    expectReportTexts(pdfText(pdf));
}

}  // namespace
