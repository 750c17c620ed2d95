// Kind names, paste-memory sections, broken-reference lines, the existence test and the
// paste memory after a delete.
#include "CClipRecordCodec.h"
#include "ClipFixture.h"
#include "IniFileText.h"
#include "ProjectSchema.h"

#include <QFile>

namespace {

// Each test gets a fresh codec together with the document and database of ClipFixture, so nothing
// carries over between tests. The first tests look up names by number: kind names, section table
// names and broken-reference lines. The existence test writes page and function rows first and
// then asks for ids. The paste-memory tests write a Project.ini, let the codec invalidate entries
// and read the file back, either by key or as raw bytes.
class ClipCodec : public ClipFixture {
protected:
    CClipRecordCodec codec;
};

TEST_F(ClipCodec, KindNamesComeFromTheLanguagePack)
{
    struct Case {
        int kind;
        const char* name;
    };
    // Kinds 10 and 11 share one name, and kinds without a name of their own give the text
    // "Unknown" rather than an empty string.
    const Case cases[] = {
        {2, "Error message"}, {6, "Base page"}, {8, "Help page"}, {9, "Help base page"}, {10, "Print record"},
        {11, "Print record"}, {14, "Graphic list"}, {126, "Text list"}, {20, "Dynamic menu"}, {77, "Function key"},
        {145, "Trend curve"}, {7, "Unknown"}, {0, "Unknown"},
    };
    for (const Case& c : cases) {
        QString name;
        codec.GetKindName(c.kind, name);
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.kind;
    }
    // Every kind names a text the pack holds.
    for (int kind = -5; kind < 260; ++kind) {
        QString name;
        codec.GetKindName(kind, name);
        EXPECT_FALSE(name.isEmpty()) << kind;
    }
}

TEST_F(ClipCodec, SectionTableNames)
{
    struct Case {
        int kind;
        const char* table;
    };
    // Kinds without a section give the literal word "empty". The kinds covered differ from those
    // of GetKindName: 7 is "Unknown" there but has the table VFTAST here.
    const Case cases[] = {
        {2, "VERRORMSG"}, {7, "VFTAST"}, {11, "VPRINTRECORD"}, {126, "VTMIB"}, {14, "empty"}, {124, "VGMIB"},
        {20, "VDYNMENU"}, {22, "VDMIB"}, {121, "VCOLOR"}, {134, "VSOFTKEY"}, {28, "empty"}, {55, "empty"},
    };
    for (const Case& c : cases) {
        QString name;
        codec.GetSectionTableName(c.kind, name);
        EXPECT_EQ(name, QString::fromLatin1(c.table)) << c.kind;
    }
}

TEST_F(ClipCodec, ReferenceErrorLines)
{
    QString line;
    codec.FormatReferenceError(line, QStringLiteral("Page_1"), -3);
    EXPECT_EQ(line, QStringLiteral("Page_1: reference to a missing Text removed"));
    codec.FormatReferenceError(line, QStringLiteral("Field"), -10);
    EXPECT_EQ(line, QStringLiteral("Field: reference to a missing Base page removed"));
    codec.FormatReferenceError(line, QStringLiteral("Var"), -19);
    EXPECT_EQ(line, QStringLiteral("Var: reference to a missing Analog variable removed"));
    // The codes -29 to -2 each name a kind of object, so a new gap in this range would show up as
    // "Unknown".
    for (int code = -29; code <= -2; ++code) {
        codec.FormatReferenceError(line, QStringLiteral("X"), code);
        EXPECT_TRUE(line.startsWith(QStringLiteral("X: "))) << code;
        EXPECT_FALSE(line.contains(QStringLiteral("Unknown"))) << code;
    }
    for (int code : {-1, 0, 1, -30, -200}) {
        // The old text proves that a code outside the range clears the line instead of leaving the
        // previous message in it.
        line = QStringLiteral("old");
        codec.FormatReferenceError(line, QStringLiteral("X"), code);
        EXPECT_TRUE(line.isEmpty()) << code;
    }
}

TEST_F(ClipCodec, RecordExistsWithThePageStateRule)
{
    CDaoUserRecordset pages(VFTAST_Def, database());
    svFTAST help;
    help.CommonID = 10;
    help.Name = QStringLiteral("Help");
    help.State = 0x40;
    ASSERT_EQ(pages.Write(10, &help), 0);
    // The copy keeps the other fields equal, so the page cases below differ by State and not by
    // some other column.
    svFTAST base = help;
    base.CommonID = 11;
    base.Name = QStringLiteral("Base");
    base.State = 0x20;
    ASSERT_EQ(pages.Write(11, &base), 0);
    CDaoUserRecordset functions(VFUNCT_Def, database());
    svFUNCT f;
    f.ParentID = 70;
    ASSERT_EQ(functions.Write(0, &f), 0);

    struct Case {
        int code;
        qint32 id;
        qint32 result;
    };
    // A hit returns the id, a miss returns 0, and a code that cannot be checked returns -1. Codes
    // 5 to 9 ask about the same page table but filter by State: page 10 with 0x40 exists for 6 and
    // 7 but not for 5 or 8, and page 11 with 0x20 exists for 8 but not for 9.
    const Case cases[] = {
        {6, 10, 10}, {5, 10, 0}, {7, 10, 10}, {8, 10, 0}, {8, 11, 11}, {9, 11, 0},
        {120, 70, 70},  // child rows by their owner
        {120, 71, 0}, {23, 5, 0}, {23, -1, 0}, {14, 10, -1}, {300, 10, -1}, {12, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codec.RecordExists(c.code, c.id, doc), c.result) << c.code << " " << c.id;
}

class ClipPasteMemory : public ClipCodec {
protected:
    // The folder and file name are joined without a separator, so doc.folder has to end in one.
    QString ini() const { return doc.folder + QStringLiteral("Project.ini"); }
    void writeIni(const QByteArray& text) { writeIniText(ini(), text); }
    QByteArray readIni() const { return readIniText(ini()); }
};

TEST_F(ClipPasteMemory, OnlyTheFirstMatchingKeyIsInvalidated)
{
    // The number before the first bar is the id a key maps to. ID_5 and ID_9 both map to 17 to
    // show that one call stops at the first match, and the VDMIB entry shows that code 23 stays
    // within its own section.
    writeIni("[Clipboard_VAMIB]\r\nID_3=20|/p/C\r\nID_5=17|/p/A\r\nID_9=17|/p/B\r\n"
             "[Clipboard_VDMIB]\r\nID_1=17|/p/D\r\n");
    EXPECT_EQ(codec.InvalidatePasteMapping(23, 17, doc), 0);
    PrivateProfile profile(ini());
    // A two-part value gains an empty middle part when invalidated: 17|/p/A becomes -1||/p/A.
    EXPECT_EQ(profile.getString(QStringLiteral("Clipboard_VAMIB"), QStringLiteral("ID_5")), QStringLiteral("-1||/p/A"));
    EXPECT_EQ(profile.getString(QStringLiteral("Clipboard_VAMIB"), QStringLiteral("ID_9")), QStringLiteral("17|/p/B"));
    EXPECT_EQ(profile.getString(QStringLiteral("Clipboard_VAMIB"), QStringLiteral("ID_3")), QStringLiteral("20|/p/C"));
    EXPECT_EQ(profile.getString(QStringLiteral("Clipboard_VDMIB"), QStringLiteral("ID_1")), QStringLiteral("17|/p/D"));

    // An invalidated key no longer maps; the next delete of 17 takes the second one.
    codec.InvalidatePasteMapping(23, 17, doc);
    PrivateProfile again(ini());
    EXPECT_EQ(again.getString(QStringLiteral("Clipboard_VAMIB"), QStringLiteral("ID_9")), QStringLiteral("-1||/p/B"));
}

TEST_F(ClipPasteMemory, SeveralDeletedObjectsEachInvalidateTheirFirstKey)
{
    writeIni("[Clipboard_VAMIB]\r\nID_3=20|/p/C\r\nID_5=17|/p/A\r\nID_9=17|/p/B\r\nID_7=21|/p/E\r\n");
    // Id 17 takes ID_5 and leaves ID_9 alone, 21 takes ID_7 further down, and 99 matches nothing
    // without turning the result into an error.
    EXPECT_EQ(codec.InvalidatePasteMappings(23, {17, 21, 99}, doc), 0);
    PrivateProfile profile(ini());
    const QString section = QStringLiteral("Clipboard_VAMIB");
    EXPECT_EQ(profile.getString(section, QStringLiteral("ID_3")), QStringLiteral("20|/p/C"));
    EXPECT_EQ(profile.getString(section, QStringLiteral("ID_5")), QStringLiteral("-1||/p/A"));
    EXPECT_EQ(profile.getString(section, QStringLiteral("ID_9")), QStringLiteral("17|/p/B"));
    EXPECT_EQ(profile.getString(section, QStringLiteral("ID_7")), QStringLiteral("-1||/p/E"));
}

TEST_F(ClipPasteMemory, AKeyWrittenTwiceMapsByItsFirstLineOnly)
{
    // Reads see ID_5 as 20: its second line maps nothing, and the id goes on to ID_9.
    writeIni("[Clipboard_VAMIB]\r\nID_5=20|/p/A\r\nid_5=17|/p/B\r\nID_9=\"17|/p/C\"\r\n");
    EXPECT_EQ(codec.InvalidatePasteMappings(23, {17}, doc), 0);
    // Key names match without regard to case, which makes id_5 a repeat of ID_5. Both of those
    // lines stay as they were, while the rewritten ID_9 loses its quotes.
    EXPECT_EQ(readIni(), QByteArray("[Clipboard_VAMIB]\r\nID_5=20|/p/A\r\nid_5=17|/p/B\r\nID_9=-1||/p/C\r\n"));
}

TEST_F(ClipPasteMemory, ThreePartValuesKeepTheirSecondPart)
{
    // This value already has a middle part, so replacing the leading id is enough and no empty
    // part is inserted.
    writeIni("[Clipboard_VFTAST]\r\nID_1=8|x|y|z\r\n");
    codec.InvalidatePasteMapping(5, 8, doc);
    EXPECT_EQ(PrivateProfile(ini()).getString(QStringLiteral("Clipboard_VFTAST"), QStringLiteral("ID_1")),
              QStringLiteral("-1|x|y|z"));
}

TEST_F(ClipPasteMemory, UnmatchedSectionsStayByteForByte)
{
    const QByteArray text = "[Clipboard_VAMIB]\r\nID_3=20|/p/C\r\nID_4=-1||/p/C\r\n[Other]\r\nID_1=17\r\n";
    writeIni(text);
    EXPECT_EQ(codec.InvalidatePasteMapping(23, 17, doc), 0);
    // The file has no section for code 2, which counts as no change, just like a section without a
    // matching id.
    EXPECT_EQ(codec.InvalidatePasteMapping(2, 17, doc), 0);
    EXPECT_EQ(readIni(), text);
}

TEST_F(ClipPasteMemory, KeysBeyondTheOldBufferAreFound)
{
    // The 600 entries make a section of nearly 12,000 bytes, and id 599 sits in its last line, so
    // a read that stops early would miss it.
    QByteArray text = "[Clipboard_VAMIB]\r\n";
    for (int i = 0; i < 600; ++i)
        text += "ID_" + QByteArray::number(100000 + i) + "=" + QByteArray::number(i) + "|/p/A\r\n";
    writeIni(text);
    codec.InvalidatePasteMapping(23, 599, doc);
    EXPECT_EQ(PrivateProfile(ini()).getString(QStringLiteral("Clipboard_VAMIB"), QStringLiteral("ID_100599")),
              QStringLiteral("-1||/p/A"));
}

TEST_F(ClipPasteMemory, NoProjectIniIsNoChange)
{
    // A missing file is a success, and the call must not create one.
    EXPECT_EQ(codec.InvalidatePasteMapping(23, 17, doc), 0);
    EXPECT_FALSE(QFile::exists(ini()));
}

}  // namespace
