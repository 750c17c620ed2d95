// Panel font files: golden round trip, header and character rules, file names, the ini
// view of the main program, corrupt files and the temporary folder.
#include "../GlyphsTestFiles.h"
#include "CPanelFont.h"
#include "LanguagePack.h"
#include "PrivateProfile.h"

#include <QCoreApplication>
#include <QObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Puts panel font texts together in memory, stores them in a temporary folder and has CPanelFont
// read and write them. The helpers build on one another: key lays out a line, header and character
// form sections from such lines, and PanelFont::file saves the text and returns its path.
// ReadPanelFont and WritePanelFont answer 1 for success and 0 for failure, and lastReadResult and
// ReadErrorText then explain a failed read. Tests that look at messages set a current LanguagePack
// first and reset it at their end, because it outlasts their own objects.
QByteArray key(const QByteArray& name, const QByteArray& value)
{
    // Name, equals sign and blanks fill 24 columns: COMMENT has 7 letters and gets 16 blanks. The
    // value goes in as it is, so a caller who needs quotes has to pass them along.
    return name + '=' + QByteArray(23 - name.size(), ' ') + value + "\r\n";
}

QByteArray header(const QByteArray& comment = "Hdr", int lineDistance = 8)
{
    // SUBLENGTH comes last on purpose: a foreign key is tolerated behind it but not before it.
    return "\r\n[TABDEF]\r\n" + key("COMMENT", comment) + key("LINEDISTANCE", QByteArray::number(lineDistance))
           + key("SUBLENGTH", "1");
}

QByteArray character(int code, const QByteArray& body)
{
    // The code is written in hexadecimal capitals, so 0x41 becomes [ASC_41] and 255 would become
    // [ASC_FF].
    return "\r\n[ASC_" + QByteArray::number(code, 16).toUpper() + "]\r\n" + body;
}

QByteArray fullCharacter(int code, const QByteArray& comment = "c")
{
    // One byte per row and eight rows make the eight bytes of the bitmap.
    return character(code, key("COMMENT", comment) + key("HORPIXEL", "8") + key("HORBYTES", "1")
                               + key("VERPIXEL", "8") + key("BITMAP", "01,02,03,04,05,06,07,08"));
}

class PanelFont : public ::testing::Test {
protected:
    // The default name is the same on every call, so a loop over cases replaces the file of the
    // case before.
    QString file(const QByteArray& text, const QString& name = QStringLiteral("font.ZZZ"))
    {
        const QString path = dir.filePath(name);
        writeBytes(path, text);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(PanelFont, GoldenFileReadsAndWritesBackByteForByte)
{
    const QByteArray golden = readBytes(testData("font8x8.ZZZ"));
    ASSERT_FALSE(golden.isEmpty());
    // A plain QObject can take the place of a window here, since setProperty creates the title as
    // a dynamic property. It is declared before the font and so outlives it.
    QObject owner;
    owner.setProperty("windowTitle", QStringLiteral("Editor"));
    CPanelFont font(&owner);
    ASSERT_EQ(font.ReadPanelFont(file(golden)), 1);
    EXPECT_TRUE(font.isLoaded());
    // Whatever the read shows in the title meanwhile, the old text has to be back when it returns.
    EXPECT_EQ(owner.property("windowTitle").toString(), QStringLiteral("Editor"));

    EXPECT_EQ(font.headerComment(), QByteArray("Test font 8x8"));
    EXPECT_EQ(font.lineDistance(), 8);
    EXPECT_EQ(font.subLength(), 1);
    // The width is HORPIXEL times HORBYTES, so 16 is for instance 8 pixels in each of 2 bytes.
    EXPECT_EQ(font.widestChar(), 16);
    const sPanelFontChar a = font.GetPanelFontChar('A');
    EXPECT_EQ(a.comment, QByteArray("A"));
    EXPECT_EQ(a.horPixel, 6);
    EXPECT_EQ(a.horBytes, 1);
    EXPECT_EQ(a.verPixel, 8);
    // One byte per row, the pixels in its low six bits: 0C is 001100, the tip of the A, and 3F is
    // 111111, its crossbar.
    EXPECT_EQ(a.bitmap, QByteArray("0C,12,21,21,3F,21,21,00"));
    EXPECT_EQ(font.GetPanelFontChar(0x8E).comment, QByteArray("\x8E-Umlaut"));
    EXPECT_EQ(font.GetPanelFontChar(0xE1).comment, QByteArray("say \"sz\"; ok"));
    EXPECT_EQ(font.GetPanelFontChar(0x20).comment, QByteArray());
    // 24 bytes as two digits each, with 23 commas between them, make 71 characters.
    EXPECT_EQ(font.GetPanelFontChar(0xFF).bitmap.size(), 71);
    const sPanelFontChar none = font.GetPanelFontChar('B');  // no section: the presets
    EXPECT_EQ(none.horPixel, 6);
    EXPECT_EQ(none.horBytes, 1);
    // The preset height is the line distance of the header, 8 in this file.
    EXPECT_EQ(none.verPixel, 8);
    EXPECT_TRUE(none.bitmap.isEmpty());
    EXPECT_TRUE(font.GetPanelFontChar(31).bitmap.isEmpty());  // outside 32..255: empty

    const QString copy = dir.filePath("copy.ZZZ");
    ASSERT_EQ(font.WritePanelFont(copy), 1);
    // Equal bytes also mean that the writer adds no section for a code such as 'B', which holds
    // nothing but presets.
    EXPECT_EQ(readBytes(copy), golden);
    EXPECT_EQ(owner.property("windowTitle").toString(), QStringLiteral("Editor"));
}

TEST_F(PanelFont, HeaderDecidesWhetherTheFileIsRead)
{
    // The header is strict where characters are lenient: a foreign key among its keys or a comment
    // of 31 characters refuses the whole file. With a header and no characters at all, the read
    // still succeeds.
    struct Case {
        const char* name;
        QByteArray text;
        int result;
    } cases[] = {
        {"no TABDEF", fullCharacter(0x41), 0},
        {"no LINEDISTANCE", "[TABDEF]\r\n" + key("COMMENT", "x") + key("SUBLENGTH", "1") + fullCharacter(0x41), 0},
        {"foreign key before the last", "[TABDEF]\r\n" + key("COMMENT", "x") + key("FOO", "1")
                                            + key("LINEDISTANCE", "8") + key("SUBLENGTH", "1"), 0},
        {"foreign key after the last", header() + key("FOO", "1") + fullCharacter(0x41), 1},
        {"comment of 30", header(QByteArray(30, 'h')), 1},
        {"comment of 31", header(QByteArray(31, 'h')), 0},
        {"header only", header(), 1},
    };
    for (const Case& c : cases) {
        // A new font for each case, so that a refused file cannot show characters of the one
        // before.
        CPanelFont font;
        EXPECT_EQ(font.ReadPanelFont(file(c.text)), c.result) << c.name;
        EXPECT_EQ(font.isLoaded(), c.result == 1) << c.name;
        if (!c.result) {
            // The first two files do contain a complete 0x41, yet nothing of it may be taken over
            // once the header has failed.
            EXPECT_TRUE(font.GetPanelFontChar(0x41).bitmap.isEmpty()) << c.name;
        }
    }
}

TEST_F(PanelFont, HeaderCommentOfThirtyRoundTrips)
{
    CPanelFont font;
    font.setHeaderComment(QString(30, u'h'));
    font.setLineDistance(8);
    font.SetPanelFontBitmap(0x41, "FF");
    ASSERT_EQ(font.WritePanelFont(dir.filePath("h30.ZZZ")), 1);
    CPanelFont back;
    ASSERT_EQ(back.ReadPanelFont(dir.filePath("h30.ZZZ")), 1);
    EXPECT_EQ(back.headerComment(), QByteArray(30, 'h'));

    // Writing does not check the length and answers 1; the limit of 30 takes effect when the file
    // is read.
    font.setHeaderComment(QString(31, u'h'));
    ASSERT_EQ(font.WritePanelFont(dir.filePath("h31.ZZZ")), 1);
    EXPECT_EQ(back.ReadPanelFont(dir.filePath("h31.ZZZ")), 0);
    EXPECT_EQ(back.lastReadResult(), CKeywordFile::ReadTooLong);
}

TEST_F(PanelFont, FaultyCharacterSectionsGetThePresets)
{
    // The sections ask for 8 rows and the header for 12, so a height of 12 below proves that the
    // preset was used. The sound section 0x44 comes last to show that reading goes on behind the
    // faulty ones.
    const QByteArray text = header("x", 12)
                            + character(0x41, key("COMMENT", "a") + key("HORPIXEL", "8") + key("HORBYTES", "1")
                                                  + key("VERPIXEL", "8"))  // no BITMAP
                            + character(0x42, key("COMMENT", "b") + key("EXTRA", "1") + key("HORPIXEL", "8")
                                                  + key("HORBYTES", "1") + key("VERPIXEL", "8")
                                                  + key("BITMAP", "01"))  // a foreign key
                            + character(0x43, key("COMMENT", "c") + key("HORPIXEL", "99999999999")
                                                  + key("HORBYTES", "1") + key("VERPIXEL", "8")
                                                  + key("BITMAP", "01"))  // a number beyond 32 bits
                            + fullCharacter(0x44);
    CPanelFont font;
    ASSERT_EQ(font.ReadPanelFont(file(text)), 1);
    for (int code : {0x41, 0x42, 0x43}) {
        const sPanelFontChar c = font.GetPanelFontChar(code);
        EXPECT_EQ(c.horPixel, 6) << code;
        EXPECT_EQ(c.horBytes, 1) << code;
        EXPECT_EQ(c.verPixel, 12) << code;
        EXPECT_TRUE(c.bitmap.isEmpty()) << code;
        // The comment itself was readable in these sections, but a fault discards the section as a
        // whole, not just the bad key.
        EXPECT_TRUE(c.comment.isEmpty()) << code;
    }
    EXPECT_EQ(font.GetPanelFontChar(0x44).bitmap, QByteArray("01,02,03,04,05,06,07,08"));
}

TEST_F(PanelFont, LongCharacterCommentIsCutAndTheGlyphKept)
{
    const QByteArray comment40 = QByteArray("0123456789").repeated(4);
    CPanelFont font;
    ASSERT_EQ(font.ReadPanelFont(file(header() + fullCharacter(0x41, comment40))), 1);
    // 40 characters are cut to 30 without an error, unlike the header's comment, which makes the
    // read fail.
    EXPECT_EQ(font.GetPanelFontChar(0x41).comment, comment40.left(30));
    EXPECT_EQ(font.GetPanelFontChar(0x41).bitmap, QByteArray("01,02,03,04,05,06,07,08"));
}

TEST_F(PanelFont, WritesHeaderAndOneSectionPerGlyph)
{
    CPanelFont font;
    font.setHeaderComment(QStringLiteral("ASCII"));
    font.setLineDistance(8);
    for (int code = 32; code <= 126; ++code) {
        font.SetPanelFontMetrics(code, QString(), 8, 1, 8, QByteArray());
        font.SetPanelFontComment(code, QString(QChar(code)));
        font.SetPanelFontBitmap(code, "00,01,02,03,04,05,06,07");
    }
    ASSERT_EQ(font.WritePanelFont(dir.filePath("ascii.zzz")), 1);
    // Written as ascii.zzz but read here as ascii.ZZZ, because a new file gets its extension in
    // capitals.
    const QList<QByteArray> lines = readBytes(dir.filePath("ascii.ZZZ")).split('\n');
    // Five lines of header with its empty line, seven for each of the 95 characters (empty line,
    // section, five keys), and the empty rest behind the last line feed: 671.
    ASSERT_EQ(lines.size(), 5 + 95 * 7 + 1);
    EXPECT_EQ(lines[0], QByteArray("\r"));
    EXPECT_EQ(lines[1], QByteArray("[TABDEF]\r"));
    for (int i = 0; i < 95; ++i) {
        const int at = 5 + 7 * i;
        EXPECT_EQ(lines[at], QByteArray("\r"));
        EXPECT_EQ(lines[at + 1], "[ASC_" + QByteArray::number(32 + i, 16).toUpper() + "]\r");
        EXPECT_TRUE(lines[at + 2].startsWith("COMMENT="));
        EXPECT_TRUE(lines[at + 6].startsWith("BITMAP="));
    }
    EXPECT_EQ(lines.last(), QByteArray());

    CPanelFont back;
    ASSERT_EQ(back.ReadPanelFont(dir.filePath("ascii.zzz")), 1);
    // Blank, quote and semicolon cannot stand bare in a value, so these comments survive only if
    // the writer quotes them and the reader undoes it.
    EXPECT_EQ(back.GetPanelFontChar(' ').comment, QByteArray(" "));
    EXPECT_EQ(back.GetPanelFontChar('"').comment, QByteArray("\""));
    EXPECT_EQ(back.GetPanelFontChar(';').comment, QByteArray(";"));
    EXPECT_EQ(back.GetPanelFontChar('~').bitmap, QByteArray("00,01,02,03,04,05,06,07"));
    EXPECT_TRUE(back.GetPanelFontChar(127).bitmap.isEmpty());
}

TEST_F(PanelFont, MainProgramReadsTheNumbersThroughTheIniLayer)
{
    CPanelFont font;
    font.setLineDistance(16);
    font.SetPanelFontMetrics(0x20, QString(), 7, 2, 16, QByteArray());
    // The bitmap is what gets the character a section; with metrics alone, ASC_20 would not be in
    // the file.
    font.SetPanelFontBitmap(0x20, "00,00");
    ASSERT_EQ(font.WritePanelFont(dir.filePath("ini.ZZZ")), 1);
    const PrivateProfile profile(dir.filePath("ini.ZZZ"), 1252);
    // The default of -1 tells a missing key from a value that was read. The blanks that pad the
    // value must not disturb the number.
    EXPECT_EQ(profile.getInt("TABDEF", "LINEDISTANCE", -1), 16);
    EXPECT_EQ(profile.getInt("ASC_20", "HORPIXEL", -1), 7);
    EXPECT_EQ(profile.getInt("ASC_20", "HORBYTES", -1), 2);
}

TEST_F(PanelFont, FileNameIsDecidedOnceWithoutRegardToCase)
{
    CPanelFont font;
    font.setLineDistance(8);
    font.SetPanelFontBitmap(0x41, "01");
    // The file on disk differs from the requested name in case alone. The write has to replace it,
    // where a case-sensitive file system would otherwise end up with two files.
    file("old", QStringLiteral("TEMP.ZZZ"));
    ASSERT_EQ(font.WritePanelFont(dir.filePath("temp.zzz")), 1);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"TEMP.ZZZ"});
    EXPECT_TRUE(readBytes(dir.filePath("TEMP.ZZZ")).startsWith("\r\n[TABDEF]\r\n"));

    ASSERT_EQ(font.WritePanelFont(dir.filePath("fresh.zzz")), 1);
    EXPECT_EQ(folderEntries(dir.path()), (QStringList{"TEMP.ZZZ", "fresh.ZZZ"}));
    CPanelFont back;
    EXPECT_EQ(back.ReadPanelFont(dir.filePath("fresh.zzz")), 1);
    // Neither the capital F nor the foreign extension matters: the name leads to fresh.ZZZ.
    EXPECT_EQ(back.ReadPanelFont(dir.filePath("Fresh.fnt")), 1);

    // A file whose extension is already "zzz" in small letters keeps its name.
    file("old", QStringLiteral("low.zzz"));
    ASSERT_EQ(font.WritePanelFont(dir.filePath("low.zzz")), 1);
    EXPECT_EQ(folderEntries(dir.path()), (QStringList{"TEMP.ZZZ", "fresh.ZZZ", "low.zzz"}));
    EXPECT_EQ(back.ReadPanelFont(dir.filePath("LOW.ZZZ")), 1);
}

TEST_F(PanelFont, FailedWriteLeavesNothingBehind)
{
    writeBytes(dir.filePath("plain"), "x");
    QObject owner;
    owner.setProperty("windowTitle", QStringLiteral("Editor"));
    CPanelFont font(&owner);
    font.setLineDistance(8);
    font.SetPanelFontBitmap(0x41, "01");
    // "plain" is a file, so no path below it can be created.
    EXPECT_EQ(font.WritePanelFont(dir.filePath("plain/font.ZZZ")), 0);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"plain"});
    EXPECT_EQ(owner.property("windowTitle").toString(), QStringLiteral("Editor"));
}

TEST_F(PanelFont, MetricsAreRaisedNeverLowered)
{
    CPanelFont font;
    font.setLineDistance(8);
    // 8 pixels times 3 bytes give the 24. Setting the metrics raises the widest character at once,
    // without a call of RecalcPanelFontMetrics.
    font.SetPanelFontMetrics(0x41, QString(), 8, 3, 8, QByteArray());
    EXPECT_EQ(font.widestChar(), 24);
    font.SetPanelFontMetrics(0x42, QString(), 6, 1, 8, QByteArray());
    EXPECT_EQ(font.widestChar(), 24);
    font.SetPanelFontMetrics(0x41, QString(), 6, 1, 20, QByteArray());
    font.RecalcPanelFontMetrics();
    EXPECT_EQ(font.widestChar(), 24);  // not lowered although no character is that wide now
    // The height of 20 lifts the line distance from 8. Going back to 6 below does not take it down
    // again.
    EXPECT_EQ(font.lineDistance(), 20);
    font.SetPanelFontMetrics(0x41, QString(), 6, 1, 6, QByteArray());
    font.RecalcPanelFontMetrics();
    EXPECT_EQ(font.lineDistance(), 20);
    // The product is far beyond 32 bits; it has to stop at the largest value instead of wrapping
    // round to a small or negative width.
    font.SetPanelFontMetrics(0x41, QString(), 2000000000, 2000000000, 6, QByteArray());
    EXPECT_EQ(font.widestChar(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(PanelFont, CorruptFilesGiveAClearErrorAndNoCrash)
{
    const QByteArray golden = readBytes(testData("font8x8.ZZZ"));
    QList<QByteArray> inputs = {
        QByteArray(),
        QByteArray(512, '\0'),
        "[TABDEF]\r\nCOMMENT=\"never closed\\",
        "[TABDEF\r\nLINEDISTANCE=8\r\n",
        "[TABDEF]\r\nLINEDISTANCE=" + QByteArray(200000, '9') + "\r\n",
        "[TABDEF]\r\nCOMMENT=\"\\w99x\\w99x\\w99x\"\r\nLINEDISTANCE=8\r\nSUBLENGTH=0\r\n",
        header() + character(0x41, key("BITMAP", "\"" + QByteArray(5000, 'F') + "\"")),
    };
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator random(1511);
    for (int i = 0; i < 20; ++i) {
        QByteArray noise(int(random.bounded(1, 4000)), '\0');
        for (char& c : noise)
            c = char(random.bounded(256));
        // The cut length is below the size of the golden file, so at least its last byte is
        // missing, and it may be cut down to nothing.
        inputs << noise << golden.left(int(random.bounded(golden.size())));
    }
    LanguagePack pack;
    ASSERT_TRUE(pack.load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
    // The error texts are taken from the current pack, so it has to be set before ReadErrorText is
    // called.
    setCurrentLanguagePack(std::make_shared<LanguagePack>(pack));
    for (const QByteArray& input : inputs) {
        CPanelFont font;
        // Some of these inputs may well be readable, such as a golden file cut off behind its
        // header. The result is therefore not asserted: a refused file must give a message that
        // names the file and the section, and the rest must merely not crash.
        if (font.ReadPanelFont(file(input, QStringLiteral("bad.ZZZ"))) == 0) {
            const QString message = font.ReadErrorText();
            EXPECT_TRUE(message.contains(QStringLiteral("bad.ZZZ"))) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("TABDEF"))) << message.toStdString();
        }
    }
    CPanelFont missing;
    EXPECT_EQ(missing.ReadPanelFont(dir.filePath("none.ZZZ")), 0);
    EXPECT_EQ(missing.lastReadResult(), CKeywordFile::ReadCannotOpen);
    EXPECT_TRUE(missing.ReadErrorText().contains(QStringLiteral("none.ZZZ")));
    // Takes the pack away again, so that tests running later in this process do not depend on it.
    setCurrentLanguagePack(nullptr);
}

TEST(PanelFontTemp, TemporaryFilesLiveInAFolderOfTheirOwn)
{
    const QString folder = CPanelFont::GetTempFontFolder();
    EXPECT_TRUE(folder.endsWith(u'/'));
    EXPECT_TRUE(folder.startsWith(QDir::tempPath()));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(CPanelFont::GetTempFontFolder(), folder);

    // A file that is not there counts as removed, so callers need not check for it first.
    EXPECT_EQ(CPanelFont::RemoveTempFontFile(), 1);  // absent
    const QString fnt = folder + CPanelFont::TempFontFileName();
    ASSERT_TRUE(writeBytes(fnt, "x"));
    EXPECT_EQ(CPanelFont::RemoveTempFontFile(), 1);
    EXPECT_FALSE(QFileInfo::exists(fnt));
}

TEST_F(PanelFont, SectionsOutOfOrderRepeatedOrBehindAnOverlongLineReadAsFromTheTop)
{
    // 0x42 before 0x41; 0x43 twice, its first section without a bitmap; 0x44 split around
    // an overlong value, behind which a read from the top sees nothing.
    const QByteArray text = header("x", 12) + fullCharacter(0x42, "b")
                            + character(0x43, key("COMMENT", "c1") + key("HORPIXEL", "8") + key("HORBYTES", "1")
                                                  + key("VERPIXEL", "8"))
                            + fullCharacter(0x41, "a") + character(0x43, key("BITMAP", "0A,0B"))
                            + character(0x44, key("COMMENT", "d") + key("HORPIXEL", "8"))
                            + key("OVERLONG", QByteArray(4000, 'v')) + fullCharacter(0x44, "d2")
                            + fullCharacter(0x45, "e");
    const QString path = file(text);
    CPanelFont font;
    ASSERT_EQ(font.ReadPanelFont(path), 1);
    // Each character as a read of its own section from the top of the file gives it.
    for (int code = 0x41; code <= 0x46; ++code) {
        QByteArray comment, bitmap;
        std::int32_t horPixel = 0, horBytes = 0, verPixel = 0;
        const QByteArray name = "ASC_" + QByteArray::number(code, 16).toUpper();
        // The first row keeps a bare pointer into name, so name has to stay alive and unchanged
        // until the read is done.
        sKeywordEntry section[] = {
            {name.constData(), KeywordKind::Section, KeywordState::Read, nullptr, nullptr},
            {"COMMENT", KeywordKind::Buffer, KeywordState::Read, &comment, nullptr},
            {"HORPIXEL", KeywordKind::Int, KeywordState::Read, &horPixel, nullptr},
            {"HORBYTES", KeywordKind::Int, KeywordState::Read, &horBytes, nullptr},
            {"VERPIXEL", KeywordKind::Int, KeywordState::Read, &verPixel, nullptr},
            {"BITMAP", KeywordKind::Buffer, KeywordState::Read, &bitmap, nullptr},
            {},
        };
        // The reference result: a new reader that searches the whole file from its top for this
        // one section. ReadPanelFont may take a quicker way through the file but has to arrive at
        // the same values.
        CKeywordFile fromTheTop;
        const bool read = fromTheTop.ReadKeywordConfig(path, QStringLiteral("ZZZ"), section) == CKeywordFile::ReadOk;
        const sPanelFontChar entry = font.GetPanelFontChar(code);
        EXPECT_EQ(entry.comment, read ? comment : QByteArray()) << code;
        EXPECT_EQ(entry.bitmap, read ? bitmap : QByteArray()) << code;
        EXPECT_EQ(entry.horPixel, read ? horPixel : 6) << code;
    }
    // The cases the file was made for did occur.
    EXPECT_EQ(font.GetPanelFontChar(0x42).comment, QByteArray("b"));
    // The first section of 0x43 has no BITMAP, so the value comes from the second one, which
    // repeats nothing else.
    EXPECT_EQ(font.GetPanelFontChar(0x43).bitmap, QByteArray("0A,0B"));
    // 0x45 is complete, but it stands behind the overlong value, where reading has already ended.
    EXPECT_TRUE(font.GetPanelFontChar(0x45).bitmap.isEmpty());
}

TEST_F(PanelFont, AFileBeyondTheLimitIsNotReadAndSaysSo)
{
    // The text itself is valid, so the size alone can make the read fail.
    const QString path = file(header() + fullCharacter(0x41));
    {
        // The block closes the file before it is read.
        QFile grown(path);
        ASSERT_TRUE(grown.open(QIODevice::Append));
        // Resizing takes the file one byte past the limit without having to write out its content.
        ASSERT_TRUE(grown.resize(CKeywordFile::MaxFileSize + 1));
    }
    LanguagePack pack;
    ASSERT_TRUE(pack.load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
    setCurrentLanguagePack(std::make_shared<LanguagePack>(pack));
    CPanelFont font;
    EXPECT_EQ(font.ReadPanelFont(path), 0);
    EXPECT_EQ(font.lastReadResult(), CKeywordFile::ReadTooLarge);
    EXPECT_TRUE(font.ReadErrorText().contains(QStringLiteral("16 MB"))) << font.ReadErrorText().toStdString();
    setCurrentLanguagePack(nullptr);
    CKeywordFile keywords;
    // The indexed read applies the same limit when it begins, before a section is asked for.
    EXPECT_EQ(keywords.BeginIndexedRead(path, QStringLiteral("ZZZ")), CKeywordFile::ReadTooLarge);
}

}  // namespace
