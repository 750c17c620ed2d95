// The paste memory reads and writes Project.ini as a batch of the private-profile layer
// does key by key: the same values read, the same file written.
#include "PasteMemory.h"
#include "IniFileText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One write: the section without its brackets, the number that follows ID_ in the key, and the raw
// value, which may carry blanks and quotes.
struct Set {
    const char* section;
    qint32 id;
    const char* value;
};

class PasteMemoryFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The memory is given the folder with its closing slash, while the batch is given the full
    // path of Project.ini; both must end up at the same file.
    QString folder() const { return dir.path() + u'/'; }
    QString ini() const { return dir.filePath(QStringLiteral("Project.ini")); }
    void writeIni(const QByteArray& text) { writeIniText(ini(), text); }
    QByteArray readIni() const { return readIniText(ini()); }
    static QString key(qint32 id) { return QStringLiteral("ID_") + QString::number(id); }
};

// The entries differ in the details a reader can get wrong: ID_5 twice in different case, a
// leading zero, blanks and quotes around a value, a negative number, a number beyond qint32, a
// section in lower case and a value of 300 characters, longer than the 254 asked for below.
const QByteArray kFile = "[Clipboard_VAMIB]\r\nID_5=20|/p/A\r\nid_5=17|/p/B\r\nID_07=3|/p/x\r\n  ID_8 = \"9|/p/q\" \r\n"
                         "ID_-2=4|/p/z\r\nID_99999999999=1|/p/y\r\nid_6=6|/p/w\r\n[Other]\r\nID_3=1|/p/o\r\n"
                         "[clipboard_vpc]\r\nID_1=" + QByteArray(300, 'v') + "\r\n";

TEST_F(PasteMemoryFile, ReadsWhatABatchReadsAndWritesTheFileABatchWritesKeyByKey)
{
    writeIni(kFile);
    const std::vector<Set> kept = {{"Clipboard_VAMIB", 3, "30|/p/A"}, {"Clipboard_VAMIB", 5, " '31|/p/A' "},
                                   {"Clipboard_VNEW", 1, "32|/p/A"},  {"Clipboard_VAMIB", 3, "33|/p/A"},
                                   {"Clipboard_VPC", 1, "34|/p/A"}};
    const std::vector<Set> takenBack = {{"Clipboard_VAMIB", 4, "40|/p/A"}, {"Clipboard_VX", 2, "41|/p/A"},
                                        {"Clipboard_VAMIB", 3, "42|/p/A"}};
    struct Read {
        const char* section;
        qint32 id;
    };
    const std::vector<Read> reads = {{"Clipboard_VAMIB", 5},  {"Clipboard_VAMIB", 7},  {"Clipboard_VAMIB", 8},
                                     {"Clipboard_VAMIB", -2}, {"Clipboard_VAMIB", 6},  {"CLIPBOARD_vamib", 6},
                                     {"Clipboard_VAMIB", 3},  {"Clipboard_VAMIB", 0},  {"Clipboard_VPC", 1},
                                     {"Clipboard_VNEW", 1},   {"Clipboard_Other", 3}, {"Clipboard_VAMIB", 4}};

    PrivateProfile::Batch batch{PrivateProfile(ini())};
    PasteMemory memory(folder());
    // The expected value is whatever the batch returns for the same key, so both readers are held
    // to one behaviour, including the cut at 254 characters.
    auto compareReads = [&](const char* when) {
        for (const Read& r : reads)
            EXPECT_EQ(memory.value(QString::fromLatin1(r.section), r.id),
                      batch.getString(QString::fromLatin1(r.section), key(r.id), QString(), 254))
                << when << ' ' << r.section << ' ' << r.id;
    };
    compareReads("before");
    for (const Set& s : kept) {
        memory.setValue(QString::fromLatin1(s.section), s.id, QString::fromLatin1(s.value));
        batch.writeString(QString::fromLatin1(s.section), key(s.id), QString::fromLatin1(s.value));
    }
    compareReads("after writes");
    // The mark is taken after the kept writes, so the rollback drops just the three that follow.
    // Key 3 goes from 33 to 42 and back to 33.
    const auto mark = memory.mark();
    // These go to the memory alone. The batch never sees them, so agreement after the rollback
    // shows that nothing of them is left.
    for (const Set& s : takenBack)
        memory.setValue(QString::fromLatin1(s.section), s.id, QString::fromLatin1(s.value));
    EXPECT_EQ(memory.value(QStringLiteral("Clipboard_VAMIB"), 3), QStringLiteral("42|/p/A"));
    memory.rollback(mark);
    compareReads("after the rollback");

    ASSERT_TRUE(memory.commit());
    const QByteArray written = readIni();
    // The first commit has changed the file, so the starting text is put back before the batch
    // commits. Otherwise the batch would write on top of the memory's result.
    writeIni(kFile);
    ASSERT_TRUE(batch.commit());
    EXPECT_EQ(written, readIni());
}

TEST_F(PasteMemoryFile, NothingSetWritesNoFile)
{
    PasteMemory memory(folder());
    EXPECT_TRUE(memory.value(QStringLiteral("Clipboard_VAMIB"), 5).isEmpty());
    memory.setValue(QStringLiteral("Clipboard_VAMIB"), 5, QStringLiteral("6|/p/A"));
    // Mark 0 is the state before the first setValue. With nothing left to write, commit still
    // reports success and must not create an empty file.
    memory.rollback(0);
    EXPECT_TRUE(memory.commit());
    EXPECT_FALSE(QFile::exists(ini()));
}

}  // namespace
