// The numbered texts that the design names: each one the program shows under its number
// is in both built packs, and the English pack holds the text listed for it, so that a
// number never quietly comes to mean another text. Texts that stand inside sentences and
// alone as captions take a capital only where they stand alone.
#include "CaptionText.h"

#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

namespace {

// id -> second column of a tab-separated table (comments and blank lines skipped).
QHash<unsigned, QString> table(const QString& path)
{
    QHash<unsigned, QString> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        bool ok = false;
        const unsigned id = line.section(u'\t', 0, 0).toUInt(&ok);
        if (ok)
            rows.insert(id, line.section(u'\t', 1));
    }
    return rows;
}

TEST(NumberedTexts, EveryNumberShownHoldsItsTextInBothPacks)
{
    const QString bin = QStringLiteral(VISTREL_BIN_DIR);
    const QHash<unsigned, QString> listed = table(QStringLiteral(VISTREL_TEST_DATA "/numbered-texts.tsv"));
    const QHash<unsigned, QString> english = table(bin + "/LNGGB.lng");
    const QHash<unsigned, QString> german = table(bin + "/LNGD.lng");
    ASSERT_GT(listed.size(), 800);
    for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
        EXPECT_EQ(english.value(it.key()), it.value()) << it.key();
        EXPECT_FALSE(german.value(it.key()).isEmpty()) << it.key();
    }
}

TEST(NumberedTexts, EveryNumberListedApartSaysWhy)
{
    const QHash<unsigned, QString> apart = table(QStringLiteral(VISTREL_TEST_DATA "/numbered-texts-apart.tsv"));
    ASSERT_FALSE(apart.isEmpty());
    for (auto it = apart.cbegin(); it != apart.cend(); ++it)
        EXPECT_GE(it.value().size(), 5) << it.key();
}

TEST(NumberedTexts, ACaptionStartsWithACapital)
{
    const struct {
        const char* text;
        const char* caption;
    } cases[] = {{"error array", "Error array"},     {"LED array", "LED array"}, {"&keyboard array", "&Keyboard array"},
                 {"ärger", "Ärger"},                {"", ""},                   {"&", "&"},
                 {"Picture file", "Picture file"}};
    for (const auto& c : cases)
        EXPECT_EQ(captionCase(QString::fromUtf8(c.text)), QString::fromUtf8(c.caption)) << c.text;
}

}  // namespace
