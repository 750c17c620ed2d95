/*
 * Gives a loading program the code conversion and a font's comments and bitmaps. Both conversions
 * read the live tables, so a changed table B also changes the order in which GetFontComments fills
 * its lists.
 */
#include "GlyphenExports.h"

#include "CPanelFont.h"
#include "ConvertTables.h"

#include <memory>

// The mask keeps the index inside the 256 entries: 0x141 reads entry 0x41.
unsigned Convert_A(unsigned code) { return g_ConvertTableA[code & 0xFF]; }

unsigned Convert_B(unsigned code) { return g_ConvertTableB[code & 0xFF]; }

void ResetConvertTables()
{
    g_ConvertTableA = InitialConvertTableA();
    g_ConvertTableB = InitialConvertTableB();
}

int GetFontComments(const QString& fontPath, QObject* parent, QStringList* comments, QStringList* bitmaps,
                    std::vector<unsigned>* metrics)
{
    auto font = std::make_unique<CPanelFont>(parent, QString());
    if (!font->ReadPanelFont(fontPath))
        return 0;
    const sPanelFontChar space = font->GetPanelFontChar(0x20);
    const unsigned values[3] = {unsigned(space.horBytes), unsigned(space.horPixel), unsigned(space.verPixel)};
    if (metrics)
        for (std::size_t i = 0; i < 3 && i < metrics->size(); ++i)
            (*metrics)[i] = values[i];
    // A path containing this text, in exactly this case, is read in its own order; for others
    // Convert_B finds the panel code first.
    const bool panelOrder = fontPath.contains(QStringLiteral("FONTQP21"));
    for (int code = CPanelFont::FirstCode; code <= CPanelFont::LastCode; ++code) {
        const int panelCode = panelOrder ? code : int(Convert_B(unsigned(code)));
        const sPanelFontChar entry = font->GetPanelFontChar(panelCode);
        // Code 65 lands in element 33; codes beyond the end of a shorter list are skipped.
        const qsizetype index = code - CPanelFont::FirstCode;
        if (comments && index < comments->size())
            (*comments)[index] = entry.commentText();
        if (bitmaps && index < bitmaps->size())
            (*bitmaps)[index] = QString::fromLatin1(entry.bitmap);
    }
    return 1;
}
