// Whole runs: the smallest report, a folder that cannot take the file, no printer,
// cancel, the project information rows, a leftover Temp.rtf and the printer into a PDF.
#include "QStringPrint.h"
#include "QtReportPrinter.h"
#include "ReportFixture.h"

#include <QDir>
#include <QRegularExpression>

using namespace report_test;

namespace {

class ReportRun : public ReportFixture {
protected:
    // A ReportOptions starts with its sections switched off, so only the header text is set here.
    // Tests switch on what they need.
    static ReportOptions allOff()
    {
        ReportOptions options;
        options.pages.header = QStringLiteral("Pages");
        return options;
    }
    static ReportOptions allOn()
    {
        ReportOptions options;
        ReportOptionsGeneral& g = options.general;
        // The switches are separate int32_t members, so the loop goes over their addresses. A
        // switch added to the options has to be added to this list too, or the tests that use
        // allOn() won't cover its section.
        for (int32_t* s : {&g.projectInfo, &g.messages, &g.pages, &g.printRecords, &g.pictureObjects, &g.variables,
                           &g.pcTable, &g.drivers, &g.recipes, &g.stations, &g.keys, &g.languages})
            *s = 1;
        options.messages.error = options.messages.status = options.messages.system = 1;
        return options;
    }
};

TEST_F(ReportRun, AllSwitchesOffGivesTheFrameOnly)
{
    ReportOptions options = allOff();
    CReportWriter writer(doc, &options, true);
    ASSERT_EQ(writer.Run(), 0);
    const QByteArray rtf = readFile(reportPath());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250")) << str(rtf.left(40));
    EXPECT_TRUE(rtf.contains("\\b\\qc\\ul\\f1\\fs44 Vistrel project report"));
    EXPECT_TRUE(rtf.contains("Plant \\{North\\}")) << "the customer on the title page";
    EXPECT_TRUE(rtf.contains("Contents")) << "the contents heading";
    EXPECT_FALSE(rtf.contains("Description"));
    // This is how a line of the contents list begins; the project information test below shows a
    // full one. With no section written the list keeps its heading but has no lines.
    EXPECT_FALSE(rtf.contains("\\fs26\\b0\\ul0 ")) << "no contents entry";
    EXPECT_FALSE(rtf.contains("Test"));
    EXPECT_TRUE(rtf.endsWith("}"));
    EXPECT_EQ(braceBalance(rtf), 0);
    // The body goes through Temp.rtf in the project's folder, and a finished run must not leave it
    // there.
    EXPECT_FALSE(QFile::exists(doc.folder + QStringLiteral("Temp.rtf")));
}

TEST_F(ReportRun, AFolderWhereTheFileShouldBeGivesThree)
{
    ASSERT_TRUE(QDir().mkpath(reportPath()));  // even root cannot write a file there
    ReportOptions options = allOn();
    CReportWriter writer(doc, &options, true);
    EXPECT_EQ(writer.Run(), 3);
    // The failed run must also leave the folder in place and not replace it with a file.
    EXPECT_TRUE(QFileInfo(reportPath()).isDir());
}

TEST_F(ReportRun, NoPrinterGivesMinusOne)
{
    ReportOptions options = allOn();
    // No doc.printer is set in this test, and with the last argument false the run has to give up
    // before it reports any progress.
    CReportWriter writer(doc, &options, false);
    EXPECT_EQ(writer.Run(), -1);
    EXPECT_TRUE(doc.progressItems.isEmpty()) << "before any window";
}

TEST_F(ReportRun, CancelInASectionGivesTwo)
{
    svAMIB analog;
    for (int i = 0; i < 5; ++i) {
        analog.Name = QStringLiteral("Value%1").arg(i);
        add(VAMIB_Def, analog);
    }
    svPC pc;
    pc.Name = QStringLiteral("Line1");
    add(VPC_Def, pc);
    // Cancel as soon as the PLC connections' page shows.
    doc.onProgress = [](int item, const QString&, int* error) {
        if (item == 204)
            *error = 2;
    };
    ReportOptions options = allOn();
    CReportWriter writer(doc, &options, true);
    EXPECT_EQ(writer.Run(), 2);
}

TEST_F(ReportRun, ProjectInformationRowsInTheirOrder)
{
    ReportOptions options = allOff();
    options.general.projectInfo = 1;
    CReportWriter writer(doc, &options, true);
    ASSERT_EQ(writer.Run(), 0);
    const QString rtf = QString::fromLatin1(readFile(reportPath()));
    // The pattern picks the bold 12 point cells, which hold the labels. The capture ends at the
    // first closing brace, which is enough because no label contains one.
    static const QRegularExpression label(QStringLiteral("\\{\\\\b\\\\f0\\\\fs24 ([^}]*)\\}\\\\cell"));
    QStringList labels;
    for (auto it = label.globalMatch(rtf); it.hasNext();)
        labels << it.next().captured(1).trimmed();
    // The empty entry after the comment is the blank row that separates the project's rows from
    // the languages. Order and number both count here, so a new row needs its place in this list.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Project :"), QStringLiteral("Version :"),
                                   QStringLiteral("Created :"), QStringLiteral("Changed :"),
                                   QStringLiteral("Customer :"), QStringLiteral("Author :"),
                                   QStringLiteral("Target device :"), QStringLiteral("Database :"),
                                   QStringLiteral("Tool version :"), QStringLiteral("Comment :"), QString(),
                                   QStringLiteral("Languages"), QStringLiteral("Language 1 :"),
                                   QStringLiteral("Language 2 :"), QStringLiteral("Language 3 :"),
                                   QStringLiteral("Language 4 :")}));
    // The first language sits in slot 1; the others are missing.
    EXPECT_EQ(rtf.count(QStringLiteral("{\\b0\\f0\\fs24  <none>}")), 3);
    EXPECT_TRUE(rtf.contains(QStringLiteral("Back\\\\slash and caf\\u233?")));
    // The first section starts on page 3 because the title and the contents take pages 1 and 2.
    // The number is padded with blanks.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\fs26\\b0\\ul0 Project information\\tab   3\\par")));
    EXPECT_EQ(braceBalance(rtf.toLatin1()), 0);
}

TEST_F(ReportRun, ALeftoverTempFileIsReplaced)
{
    QFile temp(doc.folder + QStringLiteral("Temp.rtf"));
    ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
    // If the run appended to the old file instead of starting it anew, this text would turn up in
    // the report.
    temp.write("stale body of an earlier run");
    temp.close();
    ReportOptions options = allOn();
    CReportWriter writer(doc, &options, true);
    ASSERT_EQ(writer.Run(), 0);
    EXPECT_FALSE(QFile::exists(temp.fileName()));
    const QByteArray rtf = readFile(reportPath());
    EXPECT_FALSE(rtf.contains("stale body"));
    EXPECT_EQ(braceBalance(rtf), 0);
}

TEST_F(ReportRun, EveryReportBalancesItsBraces)
{
    svAMIB analog;
    analog.Name = QStringLiteral("Tank {1}");
    analog.Comment = QStringLiteral("C:\\level");
    add(VAMIB_Def, analog);
    svPC pc;
    // The lone closing brace is the important one: written without its escape it would leave the
    // report one brace out of balance, whereas the pair in "Tank {1}" would cancel out.
    pc.Name = QStringLiteral("Line}");
    add(VPC_Def, pc);
    // The general and the messages orientation change together, so both the portrait and the
    // landscape section starts are checked for balance.
    for (int orientation : {0, 1}) {
        ReportOptions options = allOn();
        options.general.orientation = orientation;
        options.messages.orientation = orientation;
        CReportWriter writer(doc, &options, true);
        ASSERT_EQ(writer.Run(), 0) << orientation;
        const QByteArray rtf = readFile(reportPath());
        EXPECT_EQ(braceBalance(rtf), 0) << orientation;
        EXPECT_TRUE(rtf.contains("Line\\}")) << orientation;
        // The text looked for is a portrait section start followed directly by the header that
        // reads "Pages". Its right tab stop, 10202, is the printable width of the sheet.
        EXPECT_FALSE(rtf.contains("\\sectd \\pgwsxn11906\\pghsxn16838\\headery710\\footery1136\\endnhere\\sectdefaultcl "
                                  "{\\header \\pard\\plain \\nowidctlpar\\widctlpar\\brdrb\\brdrs\\brdrw10 \\tqc\\tqr"
                                  "\\tx10202\\adjustright \\f1\\fs20\\cgrid {\\ulnone Pages"))
            << "no empty messages section";
    }
}

TEST_F(ReportRun, PrinterIntoAPdf)
{
    svAMIB analog;
    analog.Name = QStringLiteral("Temperature");
    add(VAMIB_Def, analog);
    svPC pc;
    pc.Name = QStringLiteral("Line1");
    add(VPC_Def, pc);
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    // The run makes its printer through this function. The path is captured by value, so the
    // function doesn't depend on the local string.
    doc.printer = [pdf] { return std::make_unique<QtReportPrinter>(pdf); };
    ReportOptions options = allOn();
    options.general.outputTarget = 1;
    CReportWriter writer(doc, &options, false);
    ASSERT_EQ(writer.Run(), 0);
    const QByteArray bytes = readFile(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF")) << bytes.size();
    // Progress item 203 names the destination, here the path of the PDF.
    EXPECT_TRUE(doc.progressItems.contains(QStringLiteral("203:to ") + pdf));
}

}  // namespace

namespace {

// A printer that keeps what lands on each page.
class RecordingPrinter final : public ReportPrinter {
public:
    struct Page {
        int orientation = 0;
        QStringList texts;
    };
    QList<Page>* pages;
    int* documents;
    int current = 0;
    explicit RecordingPrinter(QList<Page>* p, int* d) : pages(p), documents(d) {}
    QString deviceName() const override { return QStringLiteral("Recorder"); }
    QString portName() const override { return QStringLiteral("LPT9"); }
    ReportPrinterMetrics metrics() const override
    {
        ReportPrinterMetrics m;
        // Sheet and printable area swap their sides with the orientation, so the writer has to ask
        // again after a change. The 10 mm between the 210 mm sheet and the 200 mm area make 5 mm
        // on each side, about 283 twips.
        m.paperWidth = current ? 16838 : 11906;
        m.paperHeight = current ? 11906 : 16838;
        m.printableWidthMm = current ? 287 : 200;
        m.printableHeightMm = current ? 200 : 287;
        m.offsetX = m.offsetY = 283;
        return m;
    }
    bool setOrientation(int landscape) override
    {
        current = landscape;
        return true;
    }
    int orientation() const override { return current; }
    int startDocument(const QString&) override { return 1; }
    int startPage() override
    {
        // The page keeps the orientation in force when it starts; a later setOrientation affects
        // only the pages after it.
        pages->append(Page{current, {}});
        return 1;
    }
    int endPage() override { return 1; }
    int endDocument() override
    {
        ++*documents;
        return 1;
    }
    void abortDocument() override {}
    void setFont(const QString&, int, bool, bool) override {}
    void drawText(int, int, const QString& text) override
    {
        // Text drawn before the first page has started is dropped, since there is no page to file
        // it under.
        if (!pages->isEmpty())
            pages->last().texts.append(text);
    }
    void drawLine(int, int, int, int) override {}
};

TEST_F(ReportRun, PrinterPagesTitleFirstContentsLastNumberedTwo)
{
    QList<RecordingPrinter::Page> pages;
    int documents = 0;
    // The lambda captures by reference, so both locals must outlive the run.
    doc.printer = [&] { return std::make_unique<RecordingPrinter>(&pages, &documents); };
    ReportOptions options = allOff();
    options.general.outputTarget = 1;
    options.general.projectInfo = 1;
    options.general.orientation = 1;  // the front pages and the tables in landscape
    CReportWriter writer(doc, &options, false);
    ASSERT_EQ(writer.Run(), 0);
    EXPECT_EQ(documents, 1);
    // The contents can be printed only when the page numbers of the sections are known. The order
    // on paper is therefore title, project information (page 3), contents (page 2), still within
    // one document.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].texts.contains(QStringLiteral("Vistrel project report")));
    EXPECT_TRUE(pages[1].texts.contains(QStringLiteral("Page 3")));
    EXPECT_TRUE(pages[1].texts.contains(QStringLiteral("Project information")));
    EXPECT_TRUE(pages[2].texts.contains(QStringLiteral("Page 2"))) << "the contents, printed last";
    EXPECT_TRUE(pages[2].texts.contains(QStringLiteral("Project information")));
    EXPECT_TRUE(pages[2].texts.contains(QStringLiteral("   3")));
    for (const auto& page : pages)
        EXPECT_EQ(page.orientation, 1);
}

}  // namespace
