/*
 * Carries out the character editor's list operations on the font held by a GlyphEditorModel.
 * RunCharacterOperation checks the operation, asks for confirmation where several characters may
 * be overwritten, and dispatches. Doubling and halving work on the model's decoded grid and a copy
 * of the character's numbers, then store both; the variants for all characters load each glyph
 * into the model in turn and select the former code again at the end. Copying and importing move
 * whole entries between codes without going through the grid. Operations that edit end by marking
 * the model modified and emitting changed, while going to a code and the empty list entry return
 * before that.
 */
#include "CharacterOperations.h"

#include "GlyphEditorModel.h"
#include "LanguagePack.h"
#include "UserMessages.h"
#include "UserPrompts.h"
#include "WaitCursor.h"

#include <QList>

#include <algorithm>
#include <memory>

namespace {

namespace Op = CharacterOperation;

// Indexed by the CharacterOperation constants, so the order must match them. The ids are not
// consecutive: index 4, DoubleWidthAll, has 9158.
constexpr unsigned OperationTexts[Op::Count] = {61509, 61510, 61511, 61512, 9158,  61514, 61515, 61516, 61517,
                                                61518, 61519, 61520, 61521, 61522, 61523, 61553, 61554, 61555};

constexpr unsigned TextNotDoubled = 61534;
constexpr unsigned TextNotAll = 61535;
constexpr unsigned TextContinue = 61536;
constexpr unsigned TextNoOperation = 61537;
constexpr unsigned TextNotHalved = 61538;
constexpr unsigned TextNotPanelFont = 9090;

// Working copy of a character's metrics. Transforms run in sequence pass it on, so the second sees
// the numbers left by the first before anything is stored in the font.
struct Numbers {
    int horPixel = 0;
    int horBytes = 0;
    int verPixel = 0;
};

// Each transform changes the grid and the numbers, or refuses and changes nothing.
using Transform = bool (*)(GlyphGrid&, Numbers&);

// A width in pixels that a file's numbers may not overflow.
int pixelWidth(int horPixel, int horBytes)
{
    // Each factor is limited to 0..Size before multiplying, so the product is at most Size squared
    // and never negative.
    return std::clamp(horPixel, 0, int(GlyphGrid::Size)) * std::clamp(horBytes, 0, int(GlyphGrid::Size));
}

bool doubleHeight(GlyphGrid& grid, Numbers& n)
{
    // The largest height accepted is 20 rows, which gives 40.
    if (n.verPixel >= 21)
        return false;
    GlyphGrid out;
    out.reset(grid.width(), n.verPixel * 2);
    for (int c = 0; c < grid.width(); ++c)
        for (int r = 0; r < grid.height(); ++r)
            if (grid.cell(c, r)) {
                // Source row r fills rows 2r and 2r + 1: row 3 becomes rows 6 and 7.
                out.setCell(c, 2 * r, true);
                out.setCell(c, 2 * r + 1, true);
            }
    grid = out;
    n.verPixel *= 2;
    return true;
}

bool doubleWidth(GlyphGrid& grid, Numbers& n)
{
    // One or two bytes per row are accepted, giving at most four.
    if (n.horBytes >= 3)
        return false;
    GlyphGrid out;
    // Only the byte count doubles while the pixels per byte stay: 8 pixels in 1 byte become 8
    // pixels in each of 2 bytes, 16 columns in all.
    out.reset(pixelWidth(n.horPixel, n.horBytes * 2), grid.height());
    for (int c = 0; c < grid.width(); ++c)
        for (int r = 0; r < grid.height(); ++r)
            if (grid.cell(c, r)) {
                out.setCell(2 * c, r, true);
                out.setCell(2 * c + 1, r, true);
            }
    grid = out;
    n.horBytes *= 2;
    return true;
}

bool halveHeight(GlyphGrid& grid, Numbers& n)
{
    // The smallest height accepted is 12 rows, which gives 6.
    if (n.verPixel <= 11)
        return false;
    GlyphGrid out;
    out.reset(grid.width(), n.verPixel / 2);
    // Keeps the even source rows and drops the odd ones instead of merging them, so a line one
    // pixel high on an odd row disappears. With 25 rows the result has 12, taken from rows 0 to
    // 22.
    for (int c = 0; c < out.width(); ++c)
        for (int r = 0; r < out.height(); ++r)
            out.setCell(c, r, grid.cell(c, 2 * r));
    grid = out;
    n.verPixel /= 2;
    return true;
}

bool halveWidth(GlyphGrid& grid, Numbers& n)
{
    if (n.horBytes <= 1)
        return false;
    GlyphGrid out;
    out.reset(pixelWidth(n.horPixel, n.horBytes / 2), grid.height());
    // Columns are sampled like the rows in halveHeight: column c comes from column 2c, and what is
    // set only in odd columns is lost.
    for (int c = 0; c < out.width(); ++c)
        for (int r = 0; r < out.height(); ++r)
            out.setCell(c, r, grid.cell(2 * c, r));
    grid = out;
    n.horBytes /= 2;
    return true;
}

// Runs the transforms on the model's current character (already decoded) and stores
// the result; false when any of them refused.
bool transformCurrent(GlyphEditorModel& model, std::initializer_list<Transform> transforms)
{
    CPanelFont* font = model.font();
    const sPanelFontChar entry = model.currentChar();
    Numbers n{entry.horPixel, entry.horBytes, entry.verPixel};
    bool ok = true;
    for (Transform transform : transforms) {
        // The transform gets a copy, which goes back to the model only on success, so a refusal
        // leaves the model's grid as the previous transform made it.
        GlyphGrid grid = model.grid();
        if (!transform(grid, n)) {
            ok = false;
            // A refusal does not stop the later transforms. Doubling both on a character of 24
            // rows and 1 byte per row refuses the height, still doubles the width, and returns
            // false.
            continue;
        }
        model.grid() = grid;
    }
    // Unchanged numbers mean there is nothing to store, as when every transform refused.
    if (n.horPixel == entry.horPixel && n.horBytes == entry.horBytes && n.verPixel == entry.verPixel)
        return ok;
    const int code = model.currentCode();
    // The empty comment and bitmap do not erase the stored ones, because this setter stores only
    // the three numbers. The new bitmap comes from the model's grid in the next step.
    font->SetPanelFontMetrics(code, QString(), n.horPixel, n.horBytes, n.verPixel, QByteArray());
    model.storeGlyph();
    // Only growth matters here: halving leaves the line distance alone, since other characters may
    // still need it.
    if (n.verPixel > entry.verPixel)
        model.raiseLineDistance(n.verPixel);
    return ok;
}

bool transformAll(GlyphEditorModel& model, std::initializer_list<Transform> transforms)
{
    WaitCursor wait;
    const int current = model.currentCode();
    bool ok = true;
    for (int code = CPanelFont::FirstCode; code <= CPanelFont::LastCode; ++code) {
        if (model.font()->GetPanelFontChar(code).bitmap.isEmpty())
            continue;
        model.loadCode(code);
        // The call stands left of && so that it runs for each character even after an earlier one
        // was refused; the other order would skip the rest.
        ok = transformCurrent(model, transforms) && ok;
    }
    // The loop left the model on the last character it loaded, so the user's character is selected
    // again.
    model.selectCode(current);
    return ok;
}

// Sets every cell of one row in every character that has a glyph and reaches that row.
void markRowAll(GlyphEditorModel& model, int row)
{
    WaitCursor wait;
    const int current = model.currentCode();
    for (int code = CPanelFont::FirstCode; code <= CPanelFont::LastCode; ++code) {
        if (model.font()->GetPanelFontChar(code).bitmap.isEmpty())
            continue;
        model.loadCode(code);
        GlyphGrid& grid = model.grid();
        // Characters differ in height, so a row taken from "A" may lie outside this one, which
        // then stays as it is. A row of -1, from an "A" without rows, marks nothing.
        if (row < 0 || row >= grid.height())
            continue;
        for (int c = 0; c < grid.width(); ++c)
            grid.setCell(c, row, true);
        model.storeGlyph();
    }
    model.selectCode(current);
}

// The underline row from character "A": below its glyph, in its empty bottom rows.
int underlineRow(const CPanelFont& font)
{
    const sPanelFontChar a = font.GetPanelFontChar('A');
    const QList<QByteArray> bytes = a.bitmap.isEmpty() ? QList<QByteArray>() : a.bitmap.split(',');
    int zeros = 0;
    // Counts the "00" bytes from the end of the bitmap, which is its bottom right, back to the
    // first byte with a pixel set.
    for (auto it = bytes.crbegin(); it != bytes.crend() && it->trimmed() == "00"; ++it)
        ++zeros;
    const int emptyRows = a.horBytes > 0 ? zeros / a.horBytes : 0;
    // With 16 rows of 1 byte and three trailing "00", rows 13 to 15 are empty and the result is
    // 14, which keeps one blank row under the glyph. With one empty row or none, the last row, 15,
    // is used.
    return emptyRows > 1 ? a.verPixel + 1 - emptyRows : a.verPixel - 1;
}

// Replaces the whole entry. The bitmap and comment need their own setters after the metrics, and
// the comment is passed as panel bytes, so it takes no detour through text.
void copyEntry(CPanelFont& font, int code, const sPanelFontChar& entry)
{
    font.SetPanelFontMetrics(code, QString(), entry.horPixel, entry.horBytes, entry.verPixel, entry.bitmap);
    font.SetPanelFontBitmap(code, entry.bitmap);
    font.SetPanelFontCommentBytes(code, entry.comment);
}

// Repeats the range check that CPanelFont keeps private.
bool validCode(int code) { return code >= CPanelFont::FirstCode && code <= CPanelFont::LastCode; }

// A sourceEnd of 0 means one source, which fills the whole target range. Otherwise the source
// range sets the length and targetEnd is not used: sources 65..67 with target 200 fill 200..202.
void copyCharacters(GlyphEditorModel& model, int targetStart, int targetEnd, int sourceStart, int sourceEnd)
{
    CPanelFont& font = *model.font();
    if (sourceEnd == 0) {
        // Held by value, so the copy stays intact when the target range includes the source code.
        const sPanelFontChar source = font.GetPanelFontChar(sourceStart);
        const int last = targetEnd == 0 ? targetStart : targetEnd;
        for (int code = std::max(targetStart, int(CPanelFont::FirstCode)); code <= std::min(last, int(CPanelFont::LastCode));
             ++code)
            copyEntry(font, code, source);
    } else {
        // The sources are taken before any is written, so overlapping ranges copy the
        // characters as they were.
        QList<sPanelFontChar> sources;
        for (int code = sourceStart; code <= sourceEnd && code <= CPanelFont::LastCode; ++code)
            sources.append(font.GetPanelFontChar(code));
        // Targets outside 32..255 are left out, but the other sources keep their offset from
        // targetStart.
        for (int i = 0; i < sources.size(); ++i)
            if (validCode(targetStart + i))
                copyEntry(font, targetStart + i, sources[i]);
    }
    model.selectCode(validCode(targetStart) ? targetStart : model.currentCode());
}

bool importCharacters(GlyphEditorModel& model, CharacterOperationInputs& inputs, QObject* fontOwner)
{
    const QString file = inputs.askImportFile();
    if (file.isEmpty())
        return false;
    int start = 128;
    int end = 255;
    if (!inputs.askCodeRange(&start, &end))
        return false;
    // Read into a font of its own, so a file that fails to read leaves the edited font untouched.
    auto other = std::make_unique<CPanelFont>(fontOwner);
    {
        WaitCursor wait;
        if (!other->ReadPanelFont(file)) {
            DisplayUserMessage(TextNotPanelFont, CaptionError, 0, file);
            return false;
        }
    }
    CPanelFont& font = *model.font();
    const int last = end == 0 ? start : end;
    // Characters keep their codes. An entry that is empty in the imported font also replaces the
    // one here.
    for (int code = std::max(start, int(CPanelFont::FirstCode)); code <= std::min(last, int(CPanelFont::LastCode)); ++code)
        copyEntry(font, code, other->GetPanelFontChar(code));
    model.raiseLineDistance(other->lineDistance());
    // The current character may be among those replaced, so it is selected again.
    model.selectCode(model.currentCode());
    return true;
}

void error(unsigned textId) { DisplayUserMessage(textId, CaptionError, MessageBox::Ok | MessageBox::IconError); }

// True for operations that can overwrite more than the current character. None of them takes a
// snapshot in RunCharacterOperation, unlike the single-character transforms.
bool asksFirst(int operation)
{
    switch (operation) {
    case Op::DoubleHeightAll:
    case Op::DoubleWidthAll:
    case Op::DoubleBothAll:
    case Op::HalveHeightAll:
    case Op::HalveWidthAll:
    case Op::HalveBothAll:
    case Op::UnderlineAll:
    case Op::StrikeThroughAll:
    case Op::Copy:
    case Op::Import:
        return true;
    default:
        return false;
    }
}

}  // namespace

unsigned CharacterOperationTextId(int operation)
{
    return operation >= 0 && operation < Op::Count ? OperationTexts[operation] : 0;
}

int CharacterOperationOfText(const QString& text)
{
    // If two operations have the same loaded text, the one with the lower number is returned.
    for (int i = 0; i < Op::Count; ++i)
        if (loadText(OperationTexts[i]) == text)
            return i;
    return -1;
}

bool RunCharacterOperation(GlyphEditorModel& model, int operation, CharacterOperationInputs& inputs, QObject* fontOwner)
{
    if (!model.font() || operation < 0 || operation >= Op::Count)
        return false;
    if (asksFirst(operation)
        && DisplayUserMessage(TextContinue, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion) != Answer::Yes)
        return false;

    switch (operation) {
    case Op::DoubleHeight:
    case Op::DoubleWidth:
    case Op::DoubleBoth:
    case Op::HalveHeight:
    case Op::HalveWidth:
    case Op::HalveBoth: {
        // Must come before the transform, which overwrites the model's grid and the stored glyph.
        model.takeSnapshot();
        bool ok;
        if (operation == Op::DoubleHeight)
            ok = transformCurrent(model, {doubleHeight});
        else if (operation == Op::DoubleWidth)
            ok = transformCurrent(model, {doubleWidth});
        else if (operation == Op::DoubleBoth)
            ok = transformCurrent(model, {doubleHeight, doubleWidth});
        else if (operation == Op::HalveHeight)
            ok = transformCurrent(model, {halveHeight});
        else if (operation == Op::HalveWidth)
            ok = transformCurrent(model, {halveWidth});
        else
            ok = transformCurrent(model, {halveHeight, halveWidth});
        // Only operations 0..2 and 6..8 get here, so one comparison tells doubling from halving.
        // The message does not end the operation, as one half of a combined transform may have
        // been applied.
        if (!ok)
            error(operation <= Op::DoubleBoth ? TextNotDoubled : TextNotHalved);
        break;
    }
    case Op::DoubleHeightAll:
    case Op::DoubleWidthAll:
    case Op::DoubleBothAll:
    case Op::HalveHeightAll:
    case Op::HalveWidthAll:
    case Op::HalveBothAll: {
        bool ok;
        if (operation == Op::DoubleHeightAll)
            ok = transformAll(model, {doubleHeight});
        else if (operation == Op::DoubleWidthAll)
            ok = transformAll(model, {doubleWidth});
        else if (operation == Op::DoubleBothAll)
            ok = transformAll(model, {doubleHeight, doubleWidth});
        else if (operation == Op::HalveHeightAll)
            ok = transformAll(model, {halveHeight});
        else if (operation == Op::HalveWidthAll)
            ok = transformAll(model, {halveWidth});
        else
            ok = transformAll(model, {halveHeight, halveWidth});
        const bool widthChanged = operation != Op::DoubleHeightAll && operation != Op::HalveHeightAll;
        // Recalculation waits until every character accepted the transform. It only raises values,
        // so halving does not reduce the line distance.
        if (ok && widthChanged) {
            const int lineDistance = model.font()->lineDistance();
            model.font()->RecalcPanelFontMetrics();
            // The font is changed directly here, so the model's signal has to be emitted by hand,
            // and only for a real change.
            if (model.font()->lineDistance() != lineDistance)
                emit model.lineDistanceChanged(model.font()->lineDistance());
        }
        if (!ok)
            error(TextNotAll);
        break;
    }
    case Op::UnderlineAll: {
        CPanelFont& font = *model.font();
        markRowAll(model, underlineRow(font));
        // Changes the underline flag alone. The flags are handed to CFntWriter when the Windows
        // fonts are built.
        font.setStyle(font.italic(), true, font.strikeOut());
        break;
    }
    case Op::StrikeThroughAll: {
        CPanelFont& font = *model.font();
        // The middle row of "A" serves all characters: with 16 rows it is row 8.
        markRowAll(model, font.GetPanelFontChar('A').verPixel / 2);
        font.setStyle(font.italic(), font.underline(), true);
        break;
    }
    case Op::None:
        DisplayUserMessage(TextNoOperation, CaptionWarning);
        return true;
    case Op::Copy: {
        int targetStart = 32, targetEnd = 0, sourceStart = model.currentCode(), sourceEnd = 0;
        if (!inputs.askCopyCodes(model.currentCode(), &targetStart, &targetEnd, &sourceStart, &sourceEnd))
            return false;
        copyCharacters(model, targetStart, targetEnd, sourceStart, sourceEnd);
        break;
    }
    case Op::Import:
        if (!importCharacters(model, inputs, fontOwner))
            return false;
        break;
    case Op::GoTo: {
        int code = 65;
        if (!inputs.askCode(&code))
            return false;
        // A code outside 32..255 leaves the selection as it was, and the operation still counts as
        // run.
        if (validCode(code))
            model.selectCode(code);
        return true;
    }
    }
    // Reached only through the cases that break; cancelled and purely navigating operations have
    // returned by now.
    model.markModified();
    emit model.changed();
    return true;
}
