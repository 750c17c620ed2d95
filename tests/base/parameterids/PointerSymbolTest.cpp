// The pointer instrument's symbol as its parameter text holds it: font and character code.
#include "PointerSymbol.h"

#include <gtest/gtest.h>

namespace {

TEST(PointerSymbolTest, ParsesAndFormatsTheFontAndCharacterPair)
{
    struct Case {
        const char* text;
        bool ok;
        // What the text leaves out is expected as font 0 and code 60: "K1;" gives 1 and 60, while
        // "x;K70;" gives 0 and 70, because a token without the K still takes up the font's place.
        int font, code;
    } const cases[] = {
        {"", true, 0, 60},       {"K1;K65;", true, 1, 65}, {"K2;K255;", true, 2, 255},
        {"K1", false, 0, 60},    {"K1;", true, 1, 60},     {"x;K70;", true, 0, 70},
    };
    for (const Case& c : cases) {
        PointerSymbol symbol;
        EXPECT_EQ(ParsePointerSymbol(QString::fromLatin1(c.text), &symbol), c.ok) << c.text;
        // After a refused text such as "K1" the symbol is not looked at, so the numbers in that
        // row assert nothing.
        if (c.ok) {
            EXPECT_EQ(symbol.font, c.font) << c.text;
            EXPECT_EQ(symbol.code, c.code) << c.text;
        }
    }
    EXPECT_EQ(FormatPointerSymbol({2, 200}), QStringLiteral("K2;K200;"));
}

}  // namespace
