/*
 * Checks what the outtext functions send to the output host and what they write to output.txt.
 * RecordingHost takes the place of the window and notes each message and clear in order, while the
 * fixture points settings, project and data folder into a temporary directory. Lines for tab 2
 * also go into the file, each with its type in brackets in front: (0) normal, (1) warning, (2)
 * error. Host, settings path and environment are global to the process, so SetUp sets them anew
 * for each test and TearDown unregisters the host. Further tests cover the scoped holds that keep
 * the file state for one command or hold back the lines of a tab.
 */
#include "OutText.h"
#include "OutputSettingsHold.h"
#include "OutputTabHold.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include "QStringPrint.h"


namespace {

// One call as the host received it. Messages and clears share the type so that a single list keeps
// their order relative to each other.
struct Call {
    QString what;  // "add" or "clear"
    int tab;
    QString text;
    QRgb colour;
    bool underline, bold, italic, lineEnd, toFront;
};

class RecordingHost final : public OutputHost {
public:
    int addMessage(int tab, const QString& text, QRgb colour, bool underline, bool bold, bool italic, bool lineEnd,
                   bool toFront) override
    {
        calls.append({QStringLiteral("add"), tab, text, colour, underline, bold, italic, lineEnd, toFront});
        // Accepts tabs 0 to 2 and returns 0 for others, but the call is recorded either way.
        return tab >= 0 && tab < 3 ? 1 : 0;
    }
    int clearEdit(int tab) override
    {
        // A clear has no text or format; the remaining fields are just filled.
        calls.append({QStringLiteral("clear"), tab, {}, 0, false, false, false, false, false});
        return tab >= 0 && tab < 3 ? 1 : 0;
    }
    void showOutputWindow() override { ++shown; }
    void pumpMessages() override { ++pumps; }
    QString activeProjectFolder() const override { return folder; }
    bool activeDocumentGenerating() const override { return generating; }

    // Messages of one tab in order of arrival, without the clears. The index into the result is
    // thus the number of the message on that tab.
    QList<Call> added(int tab) const
    {
        QList<Call> out;
        for (const Call& c : calls)
            if (c.what == QLatin1String("add") && c.tab == tab)
                out.append(c);
        return out;
    }

    QList<Call> calls;
    int shown = 0;
    // Only counted, no events are processed, so the tests need no application object.
    int pumps = 0;
    // Tests change this and generating between calls to act as a user switching projects or
    // starting a generation.
    QString folder;
    bool generating = false;
};

const QRgb Black = qRgb(0, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Red = qRgb(255, 0, 0);

class OutText : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_project = m_dir.filePath(QStringLiteral("project"));
        QDir().mkpath(m_project);
        // The settings file does not exist yet, so each test starts from the default flags.
        ProgramSettings::setFile(m_dir.filePath(QStringLiteral("vistrel.ini")));
        // Keeps the file written without a project inside the temporary directory and out of the
        // user's own data folder.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
        m_host.folder = m_project;
        setOutputHost(&m_host);
    }
    // m_host dies with the fixture; the global pointer must not outlast it.
    void TearDown() override { setOutputHost(nullptr); }

    QString outputFile() const { return QDir(m_project).filePath(QStringLiteral("output.txt")); }
    // A file that cannot be opened gives "<missing>", which keeps it apart from a file that exists
    // and is empty.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The cache is dropped first so that the value comes from the file on disk. Callers pass a
    // default unlike the value they expect: a result of 0 with default 1 proves that the key was
    // written.
    static int flag(const char* key, int defaultValue)
    {
        PrivateProfile::clearCache();
        return ProgramSettings::getInt(QStringLiteral("Flags"), QString::fromLatin1(key), defaultValue);
    }

    QTemporaryDir m_dir;
    QString m_project;
    RecordingHost m_host;
};

}  // namespace

TEST(OutTextWithoutMainWindow, WritesNothing)
{
    // Set explicitly, since the test has no fixture and must not depend on what ran before it.
    setOutputHost(nullptr);
    EXPECT_EQ(outtext(QStringLiteral("x"), OutError, 2), 0);
    EXPECT_EQ(clearouttextwin(2), 0);
    outtext_select(QStringLiteral("x"), OutNormal, 1, Red, 0, 0, 0, 0, 1);
    EXPECT_TRUE(outputFilePath().isEmpty());
}

TEST_F(OutText, ErrorLineOnOutputTabGoesRedBoldToFrontAndIntoTheFile)
{
    EXPECT_EQ(outtext(QStringLiteral("Table ANALOG missing"), OutError, 2), 1);
    EXPECT_EQ(read(outputFile()), QByteArray("(2)Table ANALOG missing\r\n"));
    // The clear that precedes the first line of a new file is recorded too, but added() leaves it
    // out, so one message is expected.
    const auto lines = m_host.added(2);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].colour, Red);
    EXPECT_TRUE(lines[0].bold);
    EXPECT_TRUE(lines[0].lineEnd);
    EXPECT_TRUE(lines[0].toFront);
    EXPECT_GE(m_host.shown, 1);

    outtext(QStringLiteral("next"), OutNormal, 2);
    outtext(QStringLiteral("careful"), OutWarning, 2);
    EXPECT_EQ(read(outputFile()), QByteArray("(2)Table ANALOG missing\r\n(0)next\r\n(1)careful\r\n"));
    // Index 2 is the third message on the tab, the warning: blue and not bold, unlike the error.
    EXPECT_EQ(m_host.added(2)[2].colour, Blue);
    EXPECT_FALSE(m_host.added(2)[2].bold);
}

TEST_F(OutText, TheFileHoldsEachLineInUtf8WhateverTheLinesBeforeIt)
{
    // Long and short lines in turn, letters beyond ASCII among them, and a lone surrogate
    // as the UTF-8 of the text has it.
    const QString lone = QStringLiteral("Tank ") + QChar(0xD800);
    // Long and short lines alternate so that a rest of a longer line would show up behind a
    // shorter one. "Ärger" has 5 characters but 6 bytes in UTF-8, so a length counted in
    // characters would lose its last byte.
    const QStringList lines = {QStringLiteral("a rather long line to start with"), QStringLiteral("Ärger"),
                               QStringLiteral("ok"), lone, QStringLiteral("x")};
    QByteArray expected;
    for (const QString& line : lines) {
        outtext(line, OutNormal, 2);
        // The expected bytes come from toUtf8, so for the lone surrogate the file has to match
        // Qt's own conversion.
        expected += "(0)" + line.toUtf8() + "\r\n";
    }
    EXPECT_EQ(read(outputFile()), expected);
}

TEST_F(OutText, FirstLineWithoutAFileClearsTheTabFirst)
{
    outtext(QStringLiteral("one"), OutNormal, 2);
    ASSERT_GE(m_host.calls.size(), 2);
    // The order matters: a clear after the message would take the new line away again.
    EXPECT_EQ(m_host.calls[0].what, QStringLiteral("clear"));
    EXPECT_EQ(m_host.calls[0].tab, 2);
    EXPECT_EQ(m_host.calls[1].text, QStringLiteral("one"));

    m_host.calls.clear();
    outtext(QStringLiteral("two"), OutNormal, 2);
    ASSERT_EQ(m_host.calls.size(), 1);  // the file exists now: no clearing
    EXPECT_EQ(m_host.calls[0].what, QStringLiteral("add"));

    // Removed behind our back: cleared and started anew.
    QFile::remove(outputFile());
    outtext(QStringLiteral("three"), OutNormal, 2);
    // Only the new line is in the file; the two earlier ones are not written again.
    EXPECT_EQ(read(outputFile()), QByteArray("(0)three\r\n"));
}

TEST_F(OutText, OtherTabsAndASwitchedOffFileLeaveTheFileAlone)
{
    outtext(QStringLiteral("editor"), OutNormal, 0);
    outtext(QStringLiteral("clip"), OutError, 1);
    EXPECT_FALSE(QFile::exists(outputFile()));

    // Switching the file off affects the mirror alone: the line still reaches tab 2 and the call
    // still returns 1.
    ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
    EXPECT_EQ(outtext(QStringLiteral("shown only"), OutNormal, 2), 1);
    EXPECT_FALSE(QFile::exists(outputFile()));
    EXPECT_EQ(m_host.added(2).size(), 1);
}

TEST_F(OutText, ReadOnlyFileIsMadeWritable)
{
    QFile f(outputFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("(0)old\r\n");
    f.close();
    // Only reading is left to the owner. The call has to restore write access and then append,
    // keeping "(0)old".
    ASSERT_TRUE(QFile::setPermissions(outputFile(), QFileDevice::ReadOwner));
    EXPECT_EQ(outtext(QStringLiteral("new"), OutNormal, 2), 1);
    EXPECT_EQ(read(outputFile()), QByteArray("(0)old\r\n(0)new\r\n"));
}

TEST_F(OutText, UnwritableFileTurnsMirroringOffWithOneWarningLine)
{
    // A folder cannot be opened for writing as a file, and changing its permissions does not help,
    // so the write fails for good.
    ASSERT_TRUE(QDir().mkpath(outputFile()));  // a folder where the file belongs
    EXPECT_EQ(outtext(QStringLiteral("first"), OutError, 2), 1);
    outtext(QStringLiteral("second"), OutNormal, 2);
    // The failure is stored in the settings as OutPutFile = 0, so mirroring stays off for later
    // lines as well.
    EXPECT_EQ(flag("OutPutFile", 1), 0);

    QStringList texts;
    int warnings = 0;
    for (const Call& c : m_host.added(2)) {
        texts << c.text;
        if (c.text == QLatin1String(OutputFileWarning)) {
            ++warnings;
            // The warning line has the look of a normal line even though the line that ran into
            // the failure was a red, bold error.
            EXPECT_EQ(c.colour, Black);
            EXPECT_FALSE(c.bold);
        }
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("first")));
    EXPECT_TRUE(texts.contains(QStringLiteral("second")));
}

TEST_F(OutText, UnwritableFileWithUnwritableSettingsStillWarnsOnce)
{
    ASSERT_TRUE(QDir().mkpath(outputFile()));
    // Settings path inside a folder that does not exist and cannot be made: no write-back.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    QFile b(blocker);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.close();
    // "blocker" is a plain file, so no folder can be made below it and OutPutFile = 0 cannot be
    // saved. That the warning comes only once must then rest on something other than the stored
    // flag.
    ProgramSettings::setFile(blocker + QStringLiteral("/sub/vistrel.ini"));
    outtext(QStringLiteral("a"), OutNormal, 2);
    outtext(QStringLiteral("b"), OutNormal, 2);
    int warnings = 0;
    for (const Call& c : m_host.added(2))
        warnings += c.text == QLatin1String(OutputFileWarning);
    EXPECT_EQ(warnings, 1);
}

TEST_F(OutText, UnwritableFileUnderAHoldStillWarnsOnceAndTheSettingIsReadAgainAfterIt)
{
    ASSERT_TRUE(QDir().mkpath(outputFile()));
    {
        // Nested holds act as one: the end of the inner one must not disturb the outer one, and
        // both are gone at the closing brace.
        const OutputSettingsHold outer;
        const OutputSettingsHold inner;
        outtext(QStringLiteral("first"), OutError, 2);
        outtext(QStringLiteral("second"), OutNormal, 2);
    }
    int warnings = 0;
    for (const Call& c : m_host.added(2))
        warnings += c.text == QLatin1String(OutputFileWarning);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(flag("OutPutFile", 1), 0);

    // Switched on again once the hold is gone: the next line mirrors.
    ASSERT_TRUE(QDir().rmdir(outputFile()));
    // The folder in the way is removed and the flag set back to 1. Values remembered during the
    // hold would still say off, so a mirrored "third" shows that they were dropped with it.
    ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 1);
    outtext(QStringLiteral("third"), OutNormal, 2);
    EXPECT_EQ(read(outputFile()), QByteArray("(0)third\r\n"));
}

TEST_F(OutText, ACommandLooksForTheFileOnceAndTheNextCommandSeesItsChange)
{
    // Counts clears of tab 2. One occurs whenever a line finds no output file, so the number tells
    // how often a missing file was noticed.
    const auto clears = [this] {
        int n = 0;
        for (const Call& c : m_host.calls)
            n += c.what == QLatin1String("clear") && c.tab == 2;
        return n;
    };
    {
        const OutputSettingsHold run;
        // The first line looks for the file, finds none, clears the tab and starts it; the second
        // relies on that and appends.
        outtext(QStringLiteral("first"), OutNormal, 2);
        outtext(QStringLiteral("second"), OutWarning, 2);
    }
    EXPECT_EQ(read(outputFile()), QByteArray("(0)first\r\n(1)second\r\n"));
    EXPECT_EQ(clears(), 1);
    {
        const OutputSettingsHold run;
        outtext(QStringLiteral("third"), OutNormal, 2);
        // Removed while the command runs: it is not looked for again before the command ends.
        ASSERT_TRUE(QFile::remove(outputFile()));
        // Still treated as if the file were there: the line goes to the tab only, with no new file
        // and no further clear.
        outtext(QStringLiteral("fourth"), OutNormal, 2);
        EXPECT_FALSE(QFile::exists(outputFile()));
    }
    EXPECT_EQ(clears(), 1);
    {
        const OutputSettingsHold run;
        // A new hold looks again, finds the file gone and starts it anew, which is the second
        // clear.
        outtext(QStringLiteral("fifth"), OutNormal, 2);
    }
    EXPECT_EQ(read(outputFile()), QByteArray("(0)fifth\r\n"));
    EXPECT_EQ(clears(), 2);
    // All five lines reached the tab, "fourth" among them, though the file never received that
    // one.
    EXPECT_EQ(m_host.added(2).size(), 5);
}

TEST_F(OutText, WarningsDuringGenerationFollowShowWarning)
{
    struct Case {
        bool generating;
        int showWarning;  // -1: not set
        int want;
    };
    // Only a generating document with ShowWarning at 0 drops the warning. An unset key counts as
    // 1, and outside generation a 0 has no effect.
    const Case cases[] = {{true, 0, 0}, {true, 1, 1}, {true, -1, 1}, {false, 0, 1}};
    for (const Case& c : cases) {
        m_host.calls.clear();
        m_host.generating = c.generating;
        // Removes the value of the case before, otherwise the case with -1 would not test an unset
        // key.
        ProgramSettings::profile().deleteKey(QStringLiteral("Flags"), QStringLiteral("ShowWarning"));
        if (c.showWarning >= 0)
            ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("ShowWarning"), c.showWarning);
        // The error at the end of each round writes the file, so it has to go before its existence
        // can tell anything about the warning.
        QFile::remove(outputFile());
        // A dropped warning returns 0 and leaves no trace: no message on the tab and no file.
        EXPECT_EQ(outtext(QStringLiteral("warn"), OutWarning, 2), c.want) << c.generating << c.showWarning;
        EXPECT_EQ(m_host.added(2).size(), c.want);
        EXPECT_EQ(QFile::exists(outputFile()), c.want == 1);
        // Errors are never dropped.
        EXPECT_EQ(outtext(QStringLiteral("err"), OutError, 2), 1);
    }
}

TEST_F(OutText, ClearingTabTwoEmptiesTheFileOtherTabsDoNot)
{
    outtext(QStringLiteral("line"), OutNormal, 2);
    EXPECT_EQ(clearouttextwin(1), 1);
    EXPECT_EQ(read(outputFile()), QByteArray("(0)line\r\n"));
    EXPECT_EQ(clearouttextwin(2), 0);
    // The file is emptied, not deleted; a deleted one would read as "<missing>". The next line
    // then starts at its beginning.
    EXPECT_EQ(read(outputFile()), QByteArray(""));
    outtext(QStringLiteral("after"), OutNormal, 2);
    EXPECT_EQ(read(outputFile()), QByteArray("(0)after\r\n"));
    EXPECT_EQ(clearouttextwin(7), 0);
}

TEST_F(OutText, WithoutAProjectTheFileLivesInTheDataFolder)
{
    // SetUp made the project folder only, so the data folder has to be created on the way to the
    // first write.
    m_host.folder.clear();
    outtext(QStringLiteral("no project"), OutNormal, 2);
    const QString path = m_dir.filePath(QStringLiteral("data/vistrel/output.txt"));
    EXPECT_EQ(outputFilePath(), path);
    EXPECT_EQ(read(path), QByteArray("(0)no project\r\n"));
}

TEST_F(OutText, FollowsTheActiveProjectFolder)
{
    outtext(QStringLiteral("a"), OutNormal, 2);
    const QString other = m_dir.filePath(QStringLiteral("other"));
    QDir().mkpath(other);
    // The folder is asked for again with the next line, so "b" goes to the new project and the old
    // file keeps just "a".
    m_host.folder = other;
    outtext(QStringLiteral("b"), OutNormal, 2);
    EXPECT_EQ(read(outputFile()), QByteArray("(0)a\r\n"));
    EXPECT_EQ(read(QDir(other).filePath(QStringLiteral("output.txt"))), QByteArray("(0)b\r\n"));
}

TEST_F(OutText, PumpsAtMostEveryFewMilliseconds)
{
    // Tab 0 keeps file access out of the timing. At least one pump keeps the window responding;
    // fewer than 20 for 200 lines shows that they are limited by time and not made for each line.
    for (int i = 0; i < 200; ++i)
        outtext(QStringLiteral("line"), OutNormal, 0);
    EXPECT_GE(m_host.pumps, 1);
    EXPECT_LT(m_host.pumps, 20);
}

TEST_F(OutText, SelectSplitsTheLineAroundTheMark)
{
    const QRgb green = qRgb(0, 128, 0);
    // Start 2 and length 3 give "ab", "cde" and "fg". The outer parts take red and bold from
    // OutError; the mark has its own colour and flags, so it is not bold. Only the last part ends
    // the line, which keeps all three on one line.
    outtext_select_clip(QStringLiteral("abcdefg"), OutError, green, 2, 3, 1, 0, 1);
    const auto parts = m_host.added(1);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].text, QStringLiteral("ab"));
    EXPECT_EQ(parts[0].colour, Red);
    EXPECT_TRUE(parts[0].bold);
    EXPECT_FALSE(parts[0].lineEnd);
    EXPECT_EQ(parts[1].text, QStringLiteral("cde"));
    EXPECT_EQ(parts[1].colour, green);
    EXPECT_TRUE(parts[1].underline);
    EXPECT_FALSE(parts[1].bold);
    EXPECT_TRUE(parts[1].italic);
    EXPECT_FALSE(parts[1].lineEnd);
    EXPECT_EQ(parts[2].text, QStringLiteral("fg"));
    EXPECT_EQ(parts[2].colour, Red);
    EXPECT_TRUE(parts[2].lineEnd);
    for (const Call& c : parts)
        EXPECT_TRUE(c.toFront);
}

TEST_F(OutText, SelectWithoutAMarkWritesTheWholeLine)
{
    struct Case {
        int start, length;
    };
    // No mark is made for a length of 0, a negative start or a negative length. The single message
    // then takes colour and weight from the line type, so it is blue and not bold although the
    // mark asks for red and bold.
    for (const Case c : {Case{0, 0}, Case{-1, 3}, Case{2, -1}}) {
        m_host.calls.clear();
        outtext_select_outp(QStringLiteral("abcdefg"), OutWarning, Red, c.start, c.length, 1, 1, 1);
        const auto parts = m_host.added(2);
        ASSERT_EQ(parts.size(), 1);
        EXPECT_EQ(parts[0].text, QStringLiteral("abcdefg"));
        EXPECT_EQ(parts[0].colour, Blue);
        EXPECT_TRUE(parts[0].underline);  // the mark's underline
        EXPECT_FALSE(parts[0].bold);
        EXPECT_TRUE(parts[0].lineEnd);
    }
    // No output file for select lines, and a mark beyond the text is harmless.
    EXPECT_FALSE(QFile::exists(outputFile()));
    m_host.calls.clear();
    // The start lies behind the two characters. Three messages are still sent, and joined they
    // give the text once, with nothing lost or repeated.
    outtext_select_edit(QStringLiteral("ab"), OutNormal, Red, 5, 10, 0, 0, 0);
    const auto parts = m_host.added(0);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].text + parts[1].text + parts[2].text, QStringLiteral("ab"));
}

// Held lines of a tab come out as they would have, on release; dropped ones never do, nor
// those a clear of the tab took away. Other tabs, and tab 2, are never held.
TEST_F(OutText, AHeldTabShowsItsLinesOnReleaseOnly)
{
    const QRgb green = qRgb(0, 128, 0);
    {
        // Tab 1 is held from here on, while messages for tab 0 pass straight through.
        OutputTabHold hold(1);
        outtext_clip(QStringLiteral("gone"), OutNormal);
        // The clear succeeds during the hold and also discards "gone", which must not come back on
        // release.
        EXPECT_EQ(clearouttext_clip(), 1);
        // Start 1 and length 2 give "a", "bc" and "d", held as three parts with their own formats.
        outtext_select_clip(QStringLiteral("abcd"), OutError, green, 1, 2, 1, 0, 0);
        outtext_edit(QStringLiteral("editor"), OutNormal);
        EXPECT_TRUE(m_host.added(1).isEmpty());
        EXPECT_EQ(m_host.added(0).size(), 1);
        // Sends the held parts now. The hold object still exists, but the next line goes out
        // directly and so comes after them.
        hold.release();
        outtext_clip(QStringLiteral("after"), OutWarning);
    }
    const auto parts = m_host.added(1);
    // Three parts of the split line and "after".
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0].text, QStringLiteral("a"));
    EXPECT_EQ(parts[1].text, QStringLiteral("bc"));
    EXPECT_EQ(parts[1].colour, green);
    EXPECT_TRUE(parts[1].underline);
    EXPECT_FALSE(parts[1].lineEnd);
    EXPECT_EQ(parts[2].text, QStringLiteral("d"));
    EXPECT_TRUE(parts[2].lineEnd);
    EXPECT_TRUE(parts[2].bold);
    EXPECT_EQ(parts[3].text, QStringLiteral("after"));
    EXPECT_EQ(parts[3].colour, Blue);

    m_host.calls.clear();
    {
        OutputTabHold hold(1);
        // A hold on tab 2 has no effect: "shown" is expected at the host below.
        OutputTabHold output(2);
        {
            // This hold ends while the one on tab 1 is still active, and its end must not release
            // or cancel that one.
            OutputTabHold another(0);
        }
        outtext_clip(QStringLiteral("dropped"), OutNormal);
        outtext_outp(QStringLiteral("shown"), OutNormal);
    }
    // The hold on tab 1 ended without release(), so "dropped" is lost; "later" shows that the tab
    // works normally again.
    outtext_clip(QStringLiteral("later"), OutNormal);
    ASSERT_EQ(m_host.added(1).size(), 1);
    EXPECT_EQ(m_host.added(1)[0].text, QStringLiteral("later"));
    EXPECT_EQ(m_host.added(2).size(), 1);
}
