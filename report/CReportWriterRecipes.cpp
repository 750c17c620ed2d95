// The recipe section (every recipe with its settings and variables) and the character set
// section (a sample and the character table of each distinct panel font of the language).
#include "CReportWriter.h"

#include "CDaoUserRecordset.h"
#include "CharacterTableGeometry.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "PanelFontPainter.h"
#include "ProjectSchema.h"
#include "PumpPendingMessages.h"
#include "ReportObjectTexts.h"
#include "ReportPageTexts.h"
#include "ReportTexts.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

// Walks the recipe records and lays each one out as a block: heading, property rows, then a table
// row for each entry of its variable list. The character set half looks up the fonts of the
// current language, draws a glyph grid into an off-screen image and hands it to EmbedBitmap. Page
// position and breaks are left to the shared row and block helpers, so the order of the calls is
// the order on the page. Both sections check m_nError between items and return it, which ends the
// run.
int CReportWriter::WriteRecipeTables()
{
    namespace T = ReportObjectText;
    // Label and value widths alternate, so three pairs take six entries. WriteTabStops gets the
    // array without a count, hence the closing -1.
    static const int first[] = {150, 230, 170, 150, 150, 150, -1};
    static const int second[] = {150, 350, 150, 350, -1};
    static const int table[] = {300, 300, 200, 200, -1};
    // Only arms the page break: the first recipe heading performs it. Without a printed recipe it
    // stays armed for the next heading.
    m_bNewPagePending = 1;
    const ReportUsageIndex* usage = UsageIndex();
    if (!usage || !m_db)
        return -1;
    QStringList titles = loadText(41850).split(u',');
    // A text with fewer than three commas would leave titles[3] out of range below; the missing
    // headings are printed empty instead.
    while (titles.size() < 4)
        titles.append(QString());
    CDaoUserRecordset set(VRECIPE_Def, m_db);
    set.SetDisplayMode(0);
    svRECIPE recipe;
    // -2 starts the walk and -3 moves on; a nonzero return ends the loop.
    for (int rc = set.Read(-2, &recipe); rc == 0; rc = set.Read(-3, &recipe)) {
        if (recipe.CommonID <= 0)
            continue;
        PumpPendingMessages();
        if (m_nError)
            return m_nError;
        BeginBlock(1);
        WriteHeading(12, true, true, formatMessage(loadText(T::RecipeHeading), {recipe.Name}));
        SkipLines(2);
        WriteHeading(11, true, false, loadText(ReportPageText::Properties) + u':');
        SkipLines(1);
        WritePairsRow(0, 3, first, {loadText(ReportPageText::Group), loadText(T::RecipeNumber), loadText(T::RecipeHead)},
                      {NoneIfEmpty(recipe.Group1), QString::number(recipe.Number), QString::number(recipe.Head)});
        // The id decides here, the letter only picks the table. With id 0 the number is parsed
        // from behind the letter, finds nothing, and the "none" text is printed.
        WritePairsRow(0, 2, second, {loadText(T::RecipeName), loadText(T::RecipeAcknowledge)},
                      {GetReferenceName(QStringLiteral("S"), false, recipe.RecipeNameID),
                       GetReferenceName(QStringLiteral("D"), false, recipe.AcknowledgeID)});
        WriteLabelValue(0, 11, loadText(ReportPageText::Address) + u':',
                        FormatBitAddress(recipe.DemandBitPCID, recipe.BitOffset));
        WriteLabelValue(0, 11, loadText(ReportPageText::Comment), NoneIfEmpty(recipe.Comment));
        SkipLines(2);
        WriteHeading(11, true, false, loadText(T::RecipeVariables));
        SkipLines(1);
        WriteTableRow(true, 4, table, {titles[0], titles[1], titles[2], titles[3]});
        for (const ReportListEntry& e : usage->listOf(recipe.MIBListID, true)) {
            PumpPendingMessages();
            // Letter and number form the reference that GetReferenceName parses when its id is 0:
            // type D with id 17 becomes "D17".
            const QString ref = QString(QChar(e.mibType)) + QString::number(e.mibId);
            WriteTableRow(false, 4, table,
                          {GetReferenceName(ref, false, 0), GetVariableKindText(QChar(e.mibType)),
                           QString::number(e.index), QString::number(e.state)});
        }
        EndBlock(2);
    }
    return 0;
}

namespace {

// The character table of one font; a null image when it cannot be made.
QImage characterTable(const QString& face, int w, int h)
{
    // The caller leaves the picture out on a null image.
    if (w <= 0 || h <= 0)
        return {};
    const CharacterTableGeometry g = CharacterTableGeometry::of(w, h);
    // Larger than any panel font gives: treated as a picture that cannot be made.
    if (g.width > 8192 || g.height > 8192)
        return {};
    QImage grid(g.gridWidth, g.gridHeight, QImage::Format_RGB32);
    QImage picture(g.width, g.height, QImage::Format_RGB32);
    if (grid.isNull() || picture.isNull())
        return {};
    // A new QImage holds undefined pixels, and the gaps between the glyphs are never painted
    // later.
    grid.fill(Qt::white);
    picture.fill(Qt::white);
    const PanelFontPainter painter = PanelFontPainter::forFace(face);
    {
        // The inner scope ends this painter before the grid is used as a source image below.
        QPainter p(&grid);
        // A face missing from the font table is drawn in a plain fixed font of its size.
        QFont fallback(QStringLiteral("DejaVu Sans Mono"));
        fallback.setPixelSize(h);
        p.setFont(fallback);
        p.setPen(Qt::black);
        // 14 rows of 16 cover the codes 0x20 to 0xFF; row 2, column 1 is 0x20 + 32 + 1 = 0x41, the
        // letter A.
        for (int j = 0; j < 14; ++j)
            for (int k = 0; k < 16; ++k) {
                const char code = char(0x20 + 16 * j + k);
                // Cells are one pixel larger than the glyph each way. With 8 by 16 glyphs, column
                // 2 of row 1 starts at x 19, y 18.
                const QPoint at(k * (w + 1) + 1, j * (h + 1) + 1);
                if (!painter.isNull())
                    painter.draw(p, at, QByteArrayView(&code, 1));
                else
                    p.drawText(QRect(at, QSize(w, h)), Qt::AlignLeft | Qt::AlignTop,
                               QString(QChar(QLatin1Char(code))));
            }
    }
    QPainter p(&picture);
    // The label font "Arial" of this system's fonts.
    QFont labels(QStringLiteral("Liberation Sans"));
    labels.setPixelSize(std::max(1, g.label));
    p.setFont(labels);
    p.setPen(Qt::black);
    const QFontMetrics metrics(labels);
    for (int k = 0; k < 16; ++k) {
        const QString text = QString::number(k, 16).toUpper();
        // Middle of the column at double size, less one pixel: for w = 8 the first two columns
        // give 8 and 26 past the label column. Half the text width is taken off when drawing.
        const int x = g.labelColumn + (2 * k + 1) * (w + 1) - 1;
        p.drawText(x - metrics.horizontalAdvance(text) / 2, metrics.ascent(), text);
    }
    for (int j = 0; j < 14; ++j) {
        // Centres the label on the doubled glyph height: h = 16, label 12 and row 1 give 34 + 10 +
        // 1 = 45 below labelRow.
        const int y = g.labelRow + 2 * j * (h + 1) + (2 * h - g.label) / 2 + 1;
        // The row label is the high hex digit of the code, from 2 to F; the column label is the
        // low one.
        p.drawText(0, y + metrics.ascent(), QString::number(j + 2, 16).toUpper());
    }
    p.drawImage(QRect(g.labelColumn, g.labelRow, 2 * g.gridWidth, 2 * g.gridHeight), grid);
    return picture;
}

}  // namespace

int CReportWriter::WriteCharacterSetTables()
{
    namespace T = ReportObjectText;
    svLNGUDEFTAB language;
    if (m_db) {
        CDaoUserRecordset set(VLNGUDEFTAB_Def, m_db);
        set.SetDisplayMode(0);
        if (set.Find(QStringLiteral("[CommonID]"), long(GetCurrentLanguage()), &language, true) != 0)
            language = svLNGUDEFTAB();
    }
    EndBlock(1);
    const QString faces[] = {language.Font1, language.Font2, language.Font3, language.Font4};
    const int widths[] = {language.Width1, language.Width2, language.Width3, language.Width4};
    const int heights[] = {language.Height1, language.Height2, language.Height3, language.Height4};
    // Seeded with an empty name, so font slots without a face count as already printed.
    QStringList printed{QString()};
    for (int i = 0; i < 4; ++i) {
        const QString face = faces[i].left(31);
        // A face used in several slots appears once, with the width and height of its first slot.
        // Names are compared by their first 31 characters.
        if (face.startsWith(u'<') || printed.contains(face))
            continue;
        printed.append(face);
        PumpPendingMessages();
        BeginBlock(1);
        WriteHeading(12, true, true, loadText(T::CharacterSet) + face);
        SkipLines(2);
        WriteHeading(11, true, false, loadText(T::Sample));
        SkipLines(1);
        // Takes the slot number, not the face: WritePanelText reads the language record again by
        // itself.
        WritePanelText(i, QStringLiteral("Abc"), -2, true);
        SkipLines(2);
        WriteHeading(11, true, false, loadText(T::Characters));
        SkipLines(1);
        const QImage table = characterTable(face, widths[i], heights[i]);
        if (!table.isNull())
            EmbedBitmap(table, -1, 0, false);
        EndBlock(2);
        if (m_nError)
            return m_nError;
    }
    return 0;
}
