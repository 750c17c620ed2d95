/*
 * Gives the report tests a small project and a document they can steer. SetUp loads the texts,
 * creates the database and fills its common record; FakeReportDocument then hands folder, database
 * and device to the code under test. Tests change the document's public fields before a report
 * runs and read its counters and progress items afterwards. For a single section, fileWriter opens
 * a writer, written returns its bytes and braceBalance checks the RTF groups. The language pack
 * and the prompts are set globally, so TearDown has to take them back.
 */
#pragma once
// A project made in code for the report's tests: a new project database in a temporary
// folder with its project folder, the English texts, scripted prompts and a document
// whose device, printer and progress window each test sets.
#include "CDaoUserRecordset.h"
#include "CReportWriter.h"
#include "Database.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "NewProjekt.h"
#include "ProgramGlobals.h"
#include "ProjectSchema.h"
#include "QStringPrint.h"
#include "ReportDocument.h"
#include "ReportOutput.h"
#include "ReportTestApp.h"
#include "ScriptedPrompts.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace report_test {

inline std::string str(const QByteArray& s) { return s.toStdString(); }

// Every capability on, a VISU panel.
inline ReportDevice fullDevice()
{
    ReportDevice d;
    d.deviceType = 3;
    // The switches are set through pointers in one loop; one that is not listed here keeps the
    // value ReportDevice starts with.
    for (int* v : {&d.errorMessages, &d.statusMessages, &d.systemMessages, &d.digitalVariables, &d.analogVariables,
                   &d.stringVariables, &d.curves, &d.graphicLists2, &d.pages, &d.printRecords, &d.recipes160,
                   &d.recipes1016, &d.recipes1020, &d.limitA5, &d.limitE5, &d.limitF5, &d.limitG5, &d.limitH5,
                   &d.limitJ5})
        *v = 1;
    d.serialPorts = 2;
    return d;
}

// Passes each progress item on to a callback. The callback made in openProgress refers to the
// document and to the caller's error variable, so both must outlive this object.
class RecordingProgress final : public ReportProgress {
public:
    explicit RecordingProgress(std::function<void(int, const QString&)> onItem) : m_onItem(std::move(onItem)) {}
    void setItem(int item, const QString& text) override
    {
        if (m_onItem)
            m_onItem(item, text);
    }

private:
    std::function<void(int, const QString&)> m_onItem;
};

class FakeReportDocument final : public ReportDocument {
public:
    QString folder;
    QString name = QStringLiteral("Demo");
    dao::Database* db = nullptr;
    ReportDevice dev = fullDevice();
    int language = 1;
    int saves = 0;
    // What runConsistencyUpdate returns. In the command's tests -1 stops the command before the
    // sheet opens, and 1 makes it save a second time.
    int updateResult = 0;
    int updates = 0;
    // Called anew for each request; while it is empty, the document has no printer.
    std::function<std::unique_ptr<ReportPrinter>()> printer;
    // Called on every progress item; a test cancels by storing 2 into *error there.
    std::function<void(int item, const QString& text, int* error)> onProgress;
    QStringList progressItems;
    QSize panel{320, 240};
    QString functions;  // the function folder
    QString installedFunctions;  // updated function files, found first
    int renders = 0;
    // Pages and print records drawn as a renderer stand-in draws them: background and frame.
    QImage frame() const
    {
        // An empty panel size gives a null image instead of one without pixels.
        if (panel.isEmpty())
            return {};
        QImage image(panel, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Draws a black frame one pixel wide along the edges: for 320 x 240 these are rows 0 and
        // 239 and, in the second loop, columns 0 and 319.
        for (int x = 0; x < panel.width(); ++x)
            image.setPixel(x, 0, qRgb(0, 0, 0)), image.setPixel(x, panel.height() - 1, qRgb(0, 0, 0));
        for (int y = 0; y < panel.height(); ++y)
            image.setPixel(0, y, qRgb(0, 0, 0)), image.setPixel(panel.width() - 1, y, qRgb(0, 0, 0));
        return image;
    }

    QString projectFolder() const override { return folder; }
    QString projectName() const override { return name; }
    dao::Database* projectDatabase() override { return db; }
    ReportDevice device() const override { return dev; }
    int currentLanguage() const override { return language; }
    int save() override
    {
        ++saves;
        return 0;
    }
    int runConsistencyUpdate() override
    {
        ++updates;
        return updateResult;
    }
    std::unique_ptr<ReportPrinter> defaultPrinter() override { return printer ? printer() : nullptr; }
    QSize panelPageSize() const override { return panel; }
    // Pages and print records share the one counter, which goes up before the picture is made.
    QImage renderPage(qint32) override { return ++renders, frame(); }
    QImage renderPrintRecord(qint32) override { return ++renders, frame(); }
    QString functionFolder() const override { return functions; }
    QString installedFunctionFolder() const override { return installedFunctions; }
    std::unique_ptr<ReportProgress> openProgress(int* error) override
    {
        return std::make_unique<RecordingProgress>([this, error](int item, const QString& text) {
            // Recorded before the callback runs, so the item at which a test cancels is in the
            // list too. The form is number, colon, text.
            progressItems.append(QStringLiteral("%1:%2").arg(item).arg(text));
            if (onProgress)
                onProgress(item, text, error);
        });
    }
};

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application has to exist before fonts are measured.
        reportTestApp();
        ASSERT_TRUE(dir.isValid());
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        // The pack is made current before the global texts are set up, so that they can come from
        // it.
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        g_strProductName = QStringLiteral("Vistrel");
        // Set before the project is created, so a question asked on the way goes to the script and
        // opens no window.
        setUserPrompts(&prompts);
        ASSERT_EQ(NewProjekt(dir.filePath(QStringLiteral("Demo.mdb")), db), 1);
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Demo"))));
        // Paths are built by adding a file name directly to the folder, so it must end in a slash.
        doc.folder = dir.filePath(QStringLiteral("Demo")) + u'/';
        doc.db = db.get();
        svCommon info;
        CDaoUserRecordset common(VCOMMON_Def, db.get());
        // The common record has the key -2. It is read first and then written back, so that fields
        // not set here keep what NewProjekt gave them.
        ASSERT_EQ(common.Read(-2, &info), 0);
        info.Project = QStringLiteral("Demo");
        info.Author = QStringLiteral("A. Author");
        // The braces here and the backslash and accented letter in the comment are characters that
        // RTF text cannot hold as they are, so each report has to escape them.
        info.Custumer = QStringLiteral("Plant {North}");
        info.Comment = QStringLiteral("Back\\slash and caf\u00e9");
        info.LanguageID = 1;
        ASSERT_EQ(common.Write(-2, &info), 0);
    }
    void TearDown() override
    {
        // prompts is a member of the fixture, so the global pointer to it must be gone before the
        // fixture is destroyed.
        setUserPrompts(nullptr);
        setCurrentLanguagePack(nullptr);
    }

    // A writer on the fixture with the file open, as Run has it while sections write.
    std::unique_ptr<CReportWriter> fileWriter(ReportOptions* options, int charWidth = 0)
    {
        auto writer = std::make_unique<CReportWriter>(doc, options, true);
        // A positive charWidth gives every run the same text widths, whatever fonts are installed;
        // 0 leaves the writer's own measuring in place.
        if (charWidth > 0)
            writer->SetMeasurer(std::make_unique<FixedReportMeasurer>(charWidth));
        writer->OpenOutputDevice();
        writer->m_file.setFileName(doc.folder + QStringLiteral("fragment.rtf"));
        EXPECT_TRUE(writer->m_file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        // LineHeight depends on the font selected, so size 8 is chosen just to take the small
        // line's height. Size 10 comes last and is the font the caller starts with.
        writer->SelectReportFont(8, false, false);
        writer->m_nSmallLine = writer->LineHeight();
        writer->SelectReportFont(10, false, false);
        return writer;
    }
    // What the writer wrote so far.
    static QByteArray written(CReportWriter& writer)
    {
        // The file is read through a second handle, which does not see what the first one still
        // holds in its buffer.
        writer.m_file.flush();
        QFile file(writer.m_file.fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    template <class Row>
    qint32 add(const TableDefinition& def, Row& row)
    {
        CDaoUserRecordset set(def, db.get());
        // Numbers the row itself, from 1000 upwards, and overwrites any CommonID the caller has
        // set. The number also stays in the caller's row.
        row.CommonID = nextId++;
        EXPECT_EQ(set.Write(row.CommonID, &row), 0);
        return row.CommonID;
    }
    QString reportPath() const { return doc.folder + QStringLiteral("Demo.rtf"); }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are destroyed in reverse order, so the document goes before the database it points
    // to, and the database is closed before its folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    FakeReportDocument doc;
    ScriptedPrompts prompts;
    qint32 nextId = 1000;
};

// Groups open and closed in the RTF text, escaped braces not counted; -1 when a group
// closes that was never opened.
inline int braceBalance(const QByteArray& rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '\\') {
            // Skips whatever follows a backslash. In {a\{b} the middle brace is passed over and
            // the result is 0; in \\} the pair of backslashes is used up and the brace counts.
            ++i;
            continue;
        }
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            return -1;
    }
    // A positive result is the number of groups still open at the end.
    return depth;
}

}  // namespace report_test
