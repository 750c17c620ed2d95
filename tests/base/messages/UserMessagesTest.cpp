/*
 * Drives the functions that turn a text id, a caption id and printf-like inserts into something
 * the user sees, and checks what comes out at the far end. Texts come from a language pack
 * installed for the test. Results land either in scripted prompts, which record each box and hand
 * back a queued answer, or in a fake output host, which keeps the lines written to it. Pack, host,
 * settings file and help handler are process-wide state, so the fixture installs what every test
 * needs before the body and unhooks it afterwards. Answers must be queued before the call that
 * asks.
 */
#include "CommandOutput.h"
#include "FormatMismatch.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "ProgramSettings.h"
#include "ScriptedPrompts.h"
#include "UserMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include "QStringPrint.h"


namespace {

// One recorded output line, cut down to the properties the tests compare.
struct Line {
    QString text;
    QRgb colour;
    bool bold;
    int tab;
};

// Stands in for the output window. It keeps lines in the order they arrive, so tests can check
// sequence as well as content.
class LineHost final : public OutputHost {
public:
    // The unnamed flags are dropped, so a change in them goes unnoticed here; of the flags only
    // bold is kept.
    int addMessage(int tab, const QString& text, QRgb colour, bool, bool bold, bool, bool, bool) override
    {
        lines.append({text, colour, bold, tab});
        return 1;
    }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }

    QList<Line> lines;
};

// Gives each test a fresh pack, host and prompt script. The installed host is a plain pointer to a
// member, so it has to be taken out before the fixture object dies.
class UserMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes googletest skip the test body, while TearDown still runs.
        ASSERT_TRUE(m_dir.isValid());
        // The settings live in the temporary folder, so they vanish with it and the user's own
        // settings stay untouched.
        ProgramSettings::setFile(m_dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        // The pack knows just the ids set here. Tests rely on the gaps: 4711 has no text and
        // serves as the unknown id.
        auto pack = std::make_shared<LanguagePack>();
        pack->setText(51553, QStringLiteral("Error"));
        pack->setText(51554, QStringLiteral("Warning"));
        pack->setText(51232, QStringLiteral("Message"));
        pack->setText(51230, QStringLiteral("Show help?"));
        pack->setText(51231, QStringLiteral("File"));
        pack->setText(51233, QStringLiteral("System message"));
        pack->setText(32794, QStringLiteral("Table %s not found"));
        // The line break and the tab are deliberate: the info line test expects each to come out
        // as a single space.
        pack->setText(32793, QStringLiteral("Field %s\nof table\t%s"));
        pack->setText(57645, QStringLiteral("%s exists. Replace?"));
        pack->setText(5646, QStringLiteral("%s cannot be written"));
        // Mixes string and number placeholders, so that the mismatch test can supply inserts of
        // the wrong kind and number.
        pack->setText(100, QStringLiteral("%s has %d of %s"));
        // Closing line of a bounded run; its number is the count of lines held back.
        pack->setText(84118, QStringLiteral("... and %d more lines of this message."));
        setCurrentLanguagePack(pack);
        setOutputHost(&m_host);
    }
    void TearDown() override
    {
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
        // A test may have installed a handler that captures one of its locals by reference, so the
        // handler must not stay behind for the next test.
        setErrorHelp({});
    }

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    LineHost m_host;
};

}  // namespace

TEST_F(UserMessages, CaptionCarriesTheTextIdOnlyForErrorAndWarning)
{
    struct Case {
        unsigned text, caption;
        const char* wantCaption;
        const char* wantText;
    };
    // The number is the text id, not the caption id: 32794 under caption 51553 gives "Error
    // 32794". The number goes away when the caption is neither error nor warning, and also when
    // the text itself is unknown, as in the last row.
    const Case cases[] = {
        {32794, 51553, "Error 32794", "Table %s not found"},
        {32794, 51554, "Warning 32794", "Table %s not found"},
        {32794, 51232, "Message", "Table %s not found"},
        {32794, 0, "", "Table %s not found"},
        {32794, 4711, "", "Table %s not found"},  // caption without a text
        {4711, 51553, "Error", ""},               // unknown text: no number
    };
    for (const Case& c : cases) {
        // Both strings start out filled, so a case expecting an empty result fails if the function
        // leaves its output untouched.
        QString caption = QStringLiteral("stale"), text = QStringLiteral("stale");
        // No inserts are passed at this stage, which is why the expected texts still contain %s.
        FormatUserMessage(c.text, c.caption, &caption, &text);
        EXPECT_EQ(caption, QString::fromUtf8(c.wantCaption)) << c.text << '/' << c.caption;
        EXPECT_EQ(text, QString::fromUtf8(c.wantText)) << c.text << '/' << c.caption;
    }
}

TEST_F(UserMessages, BoxShowsFormattedTextWithDefaultTypeAndReturnsButton)
{
    // Type 0 asks for the default, checked below as 0x30. No answer is queued, and the script then
    // replies Ok.
    EXPECT_EQ(DisplayUserMessage(32794, 51553, 0, "ANALOG"), Answer::Ok);
    ASSERT_EQ(m_prompts.prompts().size(), 1);
    const auto& p = m_prompts.prompts().front();
    EXPECT_EQ(p.caption, QStringLiteral("Error 32794"));
    EXPECT_EQ(p.text, QStringLiteral("Table ANALOG not found"));
    EXPECT_EQ(p.type, 0x30u);

    m_prompts.answer(Answer::No);
    EXPECT_EQ(DisplayUserMessage(32794, 51554, MessageBox::YesNo, "X"), Answer::No);
    // A type other than 0 is passed on as given; the default is not mixed into it.
    EXPECT_EQ(m_prompts.prompts().back().type, unsigned(MessageBox::YesNo));
}

TEST_F(UserMessages, MismatchedPlaceholdersNeitherCrashNorLoseInserts)
{
    {
        // The mismatches are made on purpose here: the test binary's check is off meanwhile.
        const FormatMismatchesExpected mismatches;
        // The text has three placeholders. What replaces the two without an insert is left open;
        // the check covers the part up to "has ".
        DisplayUserMessage(100, 51553, 0, "first");          // too few inserts
        DisplayUserMessage(100, 51553, 0, 42, "second", 7);  // wrong kinds
        DisplayUserMessage(32794, 51553, 0, "a", "b", "c");  // too many
    }
    // The call with the wrong kinds is checked just for producing a box, since its exact text is
    // not fixed.
    ASSERT_EQ(m_prompts.prompts().size(), 3);
    EXPECT_TRUE(m_prompts.prompts()[0].text.startsWith(QStringLiteral("first has ")));
    // Surplus inserts are dropped: "b" and "c" leave no trace.
    EXPECT_EQ(m_prompts.prompts()[2].text, QStringLiteral("Table a not found"));
}

TEST_F(UserMessages, LongMessageIsCutTo1023Characters)
{
    // The full text would be 6 + 5000 + 10 = 5016 characters, counting "Table " and " not found"
    // around the insert.
    DisplayUserMessage(32794, 51553, 0, QString(5000, u'x'));
    EXPECT_EQ(m_prompts.prompts().front().text.size(), 1023);
}

TEST_F(UserMessages, InfoMessageIsOneLineInOutputTabColouredByCaption)
{
    // Unlike the box functions, this one takes no type: the inserts follow the caption id
    // directly. Caption, number and text are joined into one line.
    DisplayInfoMessage(32793, 51554, "NAME", "ANALOG");
    DisplayInfoMessage(32794, 51553, "DIGITAL");
    DisplayInfoMessage(32794, 51232, "PAGES");
    ASSERT_EQ(m_host.lines.size(), 3);
    EXPECT_EQ(m_host.lines[0].text, QStringLiteral("Warning 32793 Field NAME of table ANALOG"));
    // The caption id picks the colour: blue for a warning, red for an error, black for the plain
    // message caption.
    EXPECT_EQ(m_host.lines[0].colour, qRgb(0, 0, 255));
    EXPECT_EQ(m_host.lines[0].tab, 2);
    EXPECT_EQ(m_host.lines[1].text, QStringLiteral("Error 32794 Table DIGITAL not found"));
    EXPECT_EQ(m_host.lines[1].colour, qRgb(255, 0, 0));
    EXPECT_TRUE(m_host.lines[1].bold);
    EXPECT_EQ(m_host.lines[2].text, QStringLiteral("Message Table PAGES not found"));
    EXPECT_EQ(m_host.lines[2].colour, qRgb(0, 0, 0));
    // Info messages must not stop the user, so no box may have appeared.
    EXPECT_TRUE(m_prompts.prompts().isEmpty());
}

TEST_F(UserMessages, ABoundedRunWritesSoManyLinesOfEachMessageAndCountsTheRest)
{
    {
        // Two lines per text id are let through. Of the five in the loop, 0 and 1 are written and
        // 2, 3 and 4 are counted.
        InfoLineLimit limit(2);
        for (int i = 0; i < 5; ++i)
            DisplayInfoMessage(32794, 51553, QString::number(i));
        // Each text id has its own count, so this line still gets through although 32794 is used
        // up.
        DisplayInfoMessage(32793, 51554, "NAME", "ANALOG");
        EXPECT_TRUE(InfoLineLimit::full(32794));
        EXPECT_FALSE(InfoLineLimit::full(32793));
        // A caller that only asks counts the line with skip().
        EXPECT_TRUE(InfoLineLimit::skip(32794));
        {
            // The inner limit starts its own count. Had it gone on from the one line of 32793
            // already written outside, "A" would have been held back; instead "A" is written and
            // "C" counted.
            InfoLineLimit inner(1);  // the innermost limit counts
            DisplayInfoMessage(32793, 51554, "A", "B");
            DisplayInfoMessage(32793, 51554, "C", "D");
            // Writes the summary of the inner limit at this point, which puts it ahead of the
            // outer one in the expected list.
            inner.finish();
        }
        // Three lines held back in the loop plus the one reported through skip() make the 4 in the
        // summary. 32793 stayed below two lines out here, so it gets no summary from this limit.
        limit.finish();
    }
    // With no limit in force the same text id is written again, although it was full a moment ago.
    DisplayInfoMessage(32794, 51553, "after");
    QStringList texts;
    for (const Line& line : m_host.lines)
        texts << line.text;
    EXPECT_EQ(texts, QStringList({QStringLiteral("Error 32794 Table 0 not found"),
                                  QStringLiteral("Error 32794 Table 1 not found"),
                                  QStringLiteral("Warning 32793 Field NAME of table ANALOG"),
                                  QStringLiteral("Warning 32793 Field A of table B"),
                                  QStringLiteral("Warning 32793 ... and 1 more lines of this message."),
                                  QStringLiteral("Error 32794 ... and 4 more lines of this message."),
                                  QStringLiteral("Error 32794 Table after not found")}));
    // The summary takes the colour of the caption it stands for, here the red of an error.
    EXPECT_EQ(m_host.lines[5].colour, qRgb(255, 0, 0));
    EXPECT_FALSE(InfoLineLimit::full(32794));
}

// A command that says the same warning for every object writes a bounded number of lines
// and then how many more there were; its plain per-object lines all stay.
TEST_F(UserMessages, ACommandWritesABoundedNumberOfEachWarningButEveryPlainLine)
{
    constexpr int objects = 1000;
    {
        // The block matters: the closing summary is written when this object goes out of scope, so
        // the lines may be counted only after it.
        CommandOutput output;
        for (int i = 0; i < objects; ++i) {
            DisplayInfoMessage(32793, 51554, QString::number(i), "ANALOG");
            // Caption 0 makes a plain line, which the limit does not hold back.
            DisplayInfoMessage(32794, 0, QString::number(i));
        }
    }
    int warnings = 0, plain = 0;
    for (const Line& line : m_host.lines)
        (line.text.startsWith(QStringLiteral("Warning")) ? warnings : plain) += 1;
    EXPECT_EQ(plain, objects);
    // The extra one is the summary, which also starts with "Warning" and is therefore counted with
    // the warnings.
    EXPECT_EQ(warnings, CommandOutput::LinesPerText + 1);
    EXPECT_EQ(m_host.lines.back().text,
              QStringLiteral("Warning 32793 ... and %1 more lines of this message.")
                  .arg(objects - CommandOutput::LinesPerText));
}

TEST_F(UserMessages, SystemAndFileErrorsShowTheSystemText)
{
    DisplaySystemMessage(ENOENT);
    // Code 0 means "take errno". It is set directly before the call because any library call in
    // between could change it.
    errno = EACCES;
    DisplaySystemMessage(0);
    // The file error needs no answer here: without a help handler the box has just an Ok button,
    // and the function returns 0.
    EXPECT_EQ(DisplayFileError(QStringLiteral("/p/a.mdb"), ENOSPC), 0);
    ASSERT_EQ(m_prompts.prompts().size(), 3);
    EXPECT_EQ(m_prompts.prompts()[0].caption, QStringLiteral("System message"));
    EXPECT_EQ(m_prompts.prompts()[0].text, QString::fromLocal8Bit(std::strerror(ENOENT)));
    // Icon and buttons share one number, so the mask picks out the part under test.
    EXPECT_EQ(m_prompts.prompts()[0].type & MessageBox::IconMask, unsigned(MessageBox::IconInformation));
    EXPECT_EQ(m_prompts.prompts()[1].text, QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_EQ(m_prompts.prompts()[2].text,
              QStringLiteral("File: /p/a.mdb\n%1 (%2)").arg(QString::fromLocal8Bit(std::strerror(ENOSPC))).arg(ENOSPC));
    EXPECT_EQ(m_prompts.prompts()[2].type & MessageBox::ButtonMask, unsigned(MessageBox::Ok));
}

TEST_F(UserMessages, FileErrorOffersHelpOnlyWhenThereIsHelp)
{
    QList<long> opened;
    // Having a handler is what turns the Ok box into a Yes/No question with the help line
    // appended. No leaves the handler alone, Yes calls it once with context 0.
    setErrorHelp([&](long context) { opened.append(context); });
    m_prompts.answer(Answer::No);
    DisplayFileError(QStringLiteral("a.txt"), EIO);
    EXPECT_TRUE(opened.isEmpty());
    m_prompts.answer(Answer::Yes);
    DisplayFileError(QStringLiteral("a.txt"), EIO);
    EXPECT_EQ(opened, QList<long>{0});
    EXPECT_TRUE(m_prompts.prompts().back().text.endsWith(QStringLiteral("\n\nShow help?")));
    EXPECT_EQ(m_prompts.prompts().back().type & MessageBox::ButtonMask, unsigned(MessageBox::YesNo));
}

TEST_F(UserMessages, DatabaseErrorShowsTextAndNumberOrTheStatusFields)
{
    // With a description, the box shows it followed by the number in brackets; the status fields
    // appear when the description is empty.
    DisplayDaoError(QStringLiteral("Table locked"), 3211);
    // 0x800A0BB8 splits into code 0x0BB8 = 3000, facility 0x00A = 10 and severity 1 from the top
    // bit. The 32-bit cast makes the value negative before it widens to long, so the last field
    // prints as -2146825288.
    DisplayDaoError(QString(), long(std::int32_t(0x800A0BB8)));
    // The same split with the top bit clear: code 5, facility 4, severity 0.
    DisplayDaoError(QString(), 0x00040005);
    ASSERT_EQ(m_prompts.prompts().size(), 3);
    EXPECT_EQ(m_prompts.prompts()[0].text, QStringLiteral("Table locked   (3211)"));
    EXPECT_EQ(m_prompts.prompts()[1].text,
              QStringLiteral("ERROR:CDaoException\n\nSCODE_CODE\t\t=3000\nSCODE_FACILITY\t=10\n"
                             "SCODE_SEVERITY\t=1\nResultFromScode\t=%1\n")
                  .arg(std::int32_t(0x800A0BB8)));
    EXPECT_TRUE(m_prompts.prompts()[2].text.contains(QStringLiteral("SCODE_CODE\t\t=5\nSCODE_FACILITY\t=4\n"
                                                                     "SCODE_SEVERITY\t=0\n")));
}

TEST_F(UserMessages, TestFileReplaceAsksOnlyForExistingFiles)
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.txt"));
    EXPECT_EQ(TestFileReplace(missing), 1);
    EXPECT_TRUE(m_prompts.prompts().isEmpty());

    const QString existing = m_dir.filePath(QStringLiteral("existing.txt"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    // Closing flushes the content to disk before the check runs and lets the same object be
    // reopened for reading below.
    f.close();
    m_prompts.answer(Answer::No);
    EXPECT_EQ(TestFileReplace(existing), 0);
    m_prompts.answer(Answer::Yes);
    EXPECT_EQ(TestFileReplace(existing), 1);
    // One question per call: a file that can be written causes no further message after the Yes.
    ASSERT_EQ(m_prompts.prompts().size(), 2);
    EXPECT_EQ(m_prompts.prompts()[0].caption, QStringLiteral("Warning 57645"));
    EXPECT_EQ(m_prompts.prompts()[0].text, existing + QStringLiteral(" exists. Replace?"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));  // the check itself changes nothing
}

TEST_F(UserMessages, TestFileReplaceReportsAPathThatCannotBeWritten)
{
    // A folder in the way cannot be opened for writing, whoever runs the test.
    const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    // A folder counts as existing, so the replace question comes first and needs its Yes; the
    // write test then fails and adds the error box.
    m_prompts.answer(Answer::Yes);
    EXPECT_EQ(TestFileReplace(blocked), 0);
    ASSERT_EQ(m_prompts.prompts().size(), 2);
    EXPECT_EQ(m_prompts.prompts()[1].caption, QStringLiteral("Error 5646"));
    EXPECT_EQ(m_prompts.prompts()[1].text, blocked + QStringLiteral(" cannot be written"));
}
