/*
 * Checks the English and German language packs in the program's binary folder rather than packs
 * made for the test. The tests load both files, compare the ids they hold and look for empty or
 * untranslated texts. The ids come from reading the files directly, because the comparison needs
 * the full set and not just a look-up by number.
 */
#include "LanguagePack.h"
#include "LanguagePackList.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Collects the number at the start of each line that has digits followed by a tab; header lines
// such as FileVersion= do not match. A file that can't be opened gives an empty set, so callers
// must check for that.
QSet<unsigned> textIds(const QString& path)
{
    QSet<unsigned> ids;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ids;
    static const QRegularExpression idLine(QStringLiteral("^(\\d+)\\t"));
    for (const QByteArray& line : file.readAll().split('\n')) {
        const auto match = idLine.match(QString::fromUtf8(line));
        if (match.hasMatch())
            ids.insert(match.captured(1).toUInt());
    }
    return ids;
}

TEST(BuiltPacks, EnglishAndGermanHoldTheSameTextsAndAreUsable)
{
    const QString bin = QStringLiteral(VISTREL_BIN_DIR);
    CLanguageDllList list(bin);
    for (const char* name : {"LNGGB.lng", "LNGD.lng"}) {
        SCOPED_TRACE(name);
        // 1 means that the pack was found and its version is usable.
        EXPECT_EQ(list.TestByName(name), 1);
        LanguagePack pack;
        QString error;
        EXPECT_TRUE(pack.load(bin + "/" + name, &error)) << error.toStdString();
        for (unsigned id : {28u, 738u, 739u, 51799u, 51800u, 51811u, 57345u, 51553u})
            EXPECT_FALSE(pack.text(id).isEmpty()) << id;
    }
    const QSet<unsigned> english = textIds(bin + "/LNGGB.lng");
    const QSet<unsigned> german = textIds(bin + "/LNGD.lng");
    // Without this check two unreadable files would give two empty sets and pass as equal.
    EXPECT_FALSE(english.isEmpty());
    EXPECT_EQ(english, german);
}

// The English pack speaks English: no German letters anywhere, and where both packs hold the
// same text, none of the German words that once stood there untranslated.
TEST(BuiltPacks, TheEnglishPackHoldsNoGerman)
{
    const QString bin = QStringLiteral(VISTREL_BIN_DIR);
    LanguagePack english, german;
    ASSERT_TRUE(english.load(bin + "/LNGGB.lng"));
    ASSERT_TRUE(german.load(bin + "/LNGD.lng"));
    static const QRegularExpression germanLetters(QStringLiteral("[äöüÄÖÜß]"));
    // The word boundaries keep English words out: "List" contains "ist" but does not match.
    // Projekt\w* also catches compounds.
    static const QRegularExpression germanWords(
        QStringLiteral("\\b(Tabelle|Keine?|Beschreibung|Zeichen|nicht|fehlerhaft|Projekt\\w*|Seite|Datei|Fehler|und|ist)\\b"));
    for (unsigned id : textIds(bin + "/LNGGB.lng")) {
        const QString text = english.text(id);
        EXPECT_FALSE(text.contains(germanLetters)) << id << " " << text.toStdString();
        // The word check covers only texts that are identical in both packs. A text that differs
        // from the German one has to pass the letter check alone.
        if (text == german.text(id)) {
            EXPECT_FALSE(text.contains(germanWords)) << id << " " << text.toStdString();
        }
    }
}

// What the code generator reports in the output window: its switchable checks, the menu
// keys it gives and the tables it refuses.
TEST(BuiltPacks, GeneratorMessagesHaveEnglishAndGermanTexts)
{
    const QString bin = QStringLiteral(VISTREL_BIN_DIR);
    for (const char* name : {"LNGGB.lng", "LNGD.lng"}) {
        SCOPED_TRACE(name);
        LanguagePack pack;
        // A pack that fails to load ends the test here, before its texts are asked for.
        ASSERT_TRUE(pack.load(bin + "/" + name));
        for (unsigned id : {51734u, 51735u, 51583u, 51741u, 51743u, 51611u, 51733u, 41860u, 7211u, 51740u, 2360u,
                            53731u, 51726u})
            EXPECT_FALSE(pack.text(id).isEmpty()) << id;
    }
}

}  // namespace
