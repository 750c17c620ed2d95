/*
 * Checks the names under which a font list offers its fonts and what a lookup by such a name
 * returns. Entries come in one at a time through AddFont or together through Enumerate, and
 * displayNames, FindFont and fontTypeOf then read them back. Each test builds its own list, so
 * fonts added by hand do not reach the next test.
 */
#include "CFontNameList.h"
#include "TestBitmapFace.h"

#include "TestApplication.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

bool fontListGuiReady()
{
    testApplication();
    return true;
}

sLogFont fontOf(const QString& face, int charSet)
{
    sLogFont font;
    font.faceName = face;
    font.charSet = charSet;
    return font;
}

TEST(FontNameList, OneEntryPerScriptWithTheScriptInParentheses)
{
    // Without Enumerate() the list holds just what is added here, so the names can be compared
    // whole: five fonts, three entries.
    CFontNameList list;
    list.AddFont(fontOf(QStringLiteral("Term"), 0), RasterFontType);
    list.AddFont(fontOf(QStringLiteral("Term"), 204), RasterFontType);
    list.AddFont(fontOf(QStringLiteral("Term"), 161), RasterFontType);
    list.AddFont(fontOf(QStringLiteral("Term"), 7), RasterFontType);     // no known character set
    list.AddFont(fontOf(QStringLiteral("@Term"), 128), RasterFontType);  // vertical face
    EXPECT_EQ(list.displayNames(),
              QStringList({QStringLiteral("Term"), QStringLiteral("Term (Cyrillic)"), QStringLiteral("Term (Greek)")}));
    const QString cyrillic = QStringLiteral("Term (Cyrillic)");
    ASSERT_NE(list.FindFont(&cyrillic), nullptr);
    EXPECT_EQ(list.FindFont(&cyrillic)->charSet, 204);
    EXPECT_EQ(list.FindFont(&cyrillic)->faceName, QStringLiteral("Term"));
    const QString missing = QStringLiteral("Term (Thai)");
    EXPECT_EQ(list.FindFont(&missing), nullptr);
}

TEST(FontNameList, NullNameGivesTheFirstAndALaterFontTakesTheName)
{
    CFontNameList list;
    list.Enumerate();
    const int before = int(list.displayNames().size());
    list.AddFont(fontOf(QStringLiteral("Zz Test Face"), 0), RasterFontType);
    list.AddFont(fontOf(QStringLiteral("Zz Test Face"), 0), TrueTypeFontType);
    // Both fonts are listed, hence two more names and not one, but a lookup by the shared name
    // gives the type of the later one.
    EXPECT_EQ(list.displayNames().size(), before + 2);
    EXPECT_EQ(list.fontTypeOf(QStringLiteral("Zz Test Face")), TrueTypeFontType);
    ASSERT_NE(list.FindFont(nullptr), nullptr);
    // Cuts the script off a name such as "Term (Greek)", since faceName holds just "Term".
    EXPECT_EQ(list.FindFont(nullptr)->faceName, list.displayNames().first().section(QStringLiteral(" ("), 0, 0));
}

TEST(FontNameList, EnumerationListsFixedPitchFamiliesPerScriptAndBitmapFaces)
{
    // Has to be in place before Enumerate(), which is what brings the bitmap face into this list.
    TestBitmapFaceScope face(QStringLiteral("Panel Test Face"));
    if (!fontListGuiReady())
        GTEST_SKIP() << "no GUI application";
    CFontNameList list;
    list.Enumerate();
    const QStringList& names = list.displayNames();
    EXPECT_TRUE(names.contains(QStringLiteral("DejaVu Sans Mono")));
    EXPECT_TRUE(names.contains(QStringLiteral("DejaVu Sans Mono (Cyrillic)")));
    EXPECT_TRUE(names.contains(QStringLiteral("DejaVu Sans Mono (Greek)")));
    EXPECT_FALSE(names.contains(QStringLiteral("DejaVu Sans")));  // proportional
    EXPECT_TRUE(names.contains(QStringLiteral("Panel Test Face")));
    EXPECT_EQ(list.fontTypeOf(QStringLiteral("Panel Test Face")), RasterFontType);
}

}  // namespace
