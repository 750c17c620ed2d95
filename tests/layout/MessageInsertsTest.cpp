/*
 * Runs the message check over the program's own sources and language packs, and over one small
 * file with known short calls. Both tests count placeholders by letting the real formatter render
 * a text without inserts and tallying what its mismatch observer is told. The check therefore
 * follows the formatter's own idea of a placeholder instead of a second parser.
 */
#include "FormatMismatch.h"
#include "IncludeFloors.h"
#include "MessageFormat.h"
#include "MessageInserts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString sourceRoot = QStringLiteral(VISTREL_SOURCE_DIR);

// The observer is a plain function without state of its own, so it counts here. The counter is set
// to 0 before each text.
int g_counted = 0;
void countPlaceholder(const QString&, const QString&) { ++g_counted; }

// The inserts the formatter takes from a text: each placeholder it would render without one.
int placeholdersOf(const QString& text)
{
    const FormatMismatchObserver before = setFormatMismatchObserver(&countPlaceholder);
    g_counted = 0;
    formatMessage(text, {});
    // The earlier observer has to be put back, or later formatting in this process would go on
    // counting here and no longer reach it.
    setFormatMismatchObserver(before);
    return g_counted;
}

QString describe(const QList<layout::ShortCall>& calls)
{
    QString text;
    for (const auto& c : calls)
        text += QStringLiteral("%1:%2 shows text %3 (%4 placeholders) with %5 inserts\n")
                    .arg(c.file)
                    .arg(c.line)
                    .arg(c.textId)
                    .arg(c.placeholders)
                    .arg(c.inserts);
    return text;
}

}  // namespace

// Every call of the program that names its text's number gives each placeholder its insert
// (the test binaries fail at run time on a raw placeholder of the calls they make; this
// covers the calls no test makes).
TEST(MessageInserts, EveryCallOfANumberedTextPassesAnInsertForEachPlaceholder)
{
    QStringList packs;
    for (const QString& name : QDir(sourceRoot + "/lang/texts").entryList({"*.tsv"}, QDir::Files))
        packs << sourceRoot + "/lang/texts/" + name;
    const auto texts = layout::readPackTexts(packs);
    ASSERT_FALSE(texts.isEmpty());
    QStringList program;
    for (const QString& file : layout::treeFiles(sourceRoot))
        if (!file.startsWith(QLatin1String("tests/")))
            program << file;
    const auto scan = layout::scanMessageCalls(sourceRoot, program, texts, &placeholdersOf);
    EXPECT_GT(scan.checkedCalls, 100);  // the calls are found at all
    EXPECT_TRUE(scan.shortCalls.isEmpty()) << describe(scan.shortCalls).toStdString();
}

TEST(MessageInserts, FindsTheShortCallsAmongTheNumberedOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("Shows.cpp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("constexpr unsigned TextPort = 825;\n"
               "constexpr unsigned TextPlain = 826;\n"
               "int DisplayUserMessage(unsigned textId, unsigned captionId, unsigned boxType);\n"
               "void f(int channel, unsigned id) {\n"
               "    DisplayUserMessage(channel == -1001 ? TextPlain : TextPort, CaptionError);\n"
               "    DisplayUserMessage(TextPort, CaptionError, 0, channel);\n"
               "    DisplayInfoMessage(2356, CaptionError, f(\"a, b\", 1));\n"
               "    DisplayInfoMessage(2356, CaptionError);\n"
               "    DisplayUserMessage(id, CaptionError);\n"
               "}\n");
    // The scan opens the file by its path, so the buffered text has to be on disk by then.
    file.close();
    const QHash<unsigned, QStringList> texts = {
        {825, {"The upload could not be started (%d).", "Der Upload ... (%d)."}},
        {826, {"No device library.", "Keine."}},
        {2356, {"No %s panel.", "Kein %s-Gerät."}},
    };
    const auto scan = layout::scanMessageCalls(dir.path(), {"Shows.cpp"}, texts, &placeholdersOf);
    EXPECT_EQ(scan.checkedCalls, 4);
    EXPECT_EQ(describe(scan.shortCalls), "Shows.cpp:5 shows text 825 (1 placeholders) with 0 inserts\n"
                                         "Shows.cpp:8 shows text 2356 (1 placeholders) with 0 inserts\n");
}
