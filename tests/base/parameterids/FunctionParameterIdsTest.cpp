#include "FunctionParameterIds.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

qint32 shifted(QChar, qint32 id) { return id + 1000; }
qint32 kept(QChar, qint32 id) { return id; }

TEST(FunctionParameterIds, RewritesIdTokensAndPassesValues)
{
    struct Case {
        QString text;
        qint32 (*map)(QChar, qint32);
        QString expected;
    };
    const std::vector<Case> cases = {
        {"A12;K5;", shifted, "A1012;K5;"},
        {"A12;S7;", kept, "A12;S7;"},
        {"P46", shifted, "P1046"},                   // a last token without ";"
        {"K5", shifted, "K5"},
        {";;A1;", shifted, ";;A1001;"},              // empty tokens stay empty
        {"Qtext 12;A5", shifted, "Qtext 12;A1005"},  // a text value is no id
        {"A012;", kept, "A12;"},                     // other forms are written back plain
        {"A+5;A5x;", kept, "A5;A5;"},
        {"A;", kept, "A0;"},
        {"A-5;", kept, "A-5;"},
        {"A-0;", kept, "A0;"},
        {"A99999999999;D3", kept, "A0;D3"},          // beyond 32 bits reads as 0
        {"A-2147483648;", kept, "A-2147483648;"},
        {"A2147483647;", kept, "A2147483647;"},
        {"", shifted, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(RewriteParameterIds(c.text, c.map), c.expected);
        QString inPlace = c.text;
        EXPECT_EQ(RewriteParameterIdsInPlace(inPlace, c.map), c.expected != c.text);
        EXPECT_EQ(inPlace, c.expected);
    }
}

TEST(FunctionParameterIds, AsksForEachIdInOrderAndLeavesAnUnchangedTextAlone)
{
    std::vector<std::pair<QChar, qint32>> asked;
    QString text = QStringLiteral("A12;K5;S7;Q9;P46");
    const QString shared = text;
    EXPECT_FALSE(RewriteParameterIdsInPlace(text, [&](QChar letter, qint32 id) {
        asked.emplace_back(letter, id);
        return id;
    }));
    const std::vector<std::pair<QChar, qint32>> expected = {{u'A', 12}, {u'S', 7}, {u'P', 46}};
    EXPECT_EQ(asked, expected);
    // Not copied: the text still shares its data.
    EXPECT_EQ(text.constData(), shared.constData());

    // Only the second id changes: what comes before it is kept as it was.
    EXPECT_TRUE(RewriteParameterIdsInPlace(text, [](QChar letter, qint32 id) { return letter == u'S' ? -3 : id; }));
    EXPECT_EQ(text, QStringLiteral("A12;K5;S-3;Q9;P46"));
}

}  // namespace
