// The language fonts of a run: their descriptions before any text is stored
// (InitLanguageTables), their images and the font table "fonttab" after the text steps
// (StoreLanguageDefinitions).
#include "ByteWriter.h"
#include "CDaoUserRecordset.h"
#include "FontResources.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "GlobalStrings.h"
#include "LanguageFonts.h"
#include "ProjectSchema.h"
#include "TableEmitter.h"
#include "TableEmitters.h"

#include <QDataStream>

namespace {

constexpr unsigned TextFontUnusable = 51730;
constexpr unsigned CaptionWarning = 51554;
constexpr int FontTableSlot = 35;
constexpr int MaxImage = 0x30000;
constexpr int FontTableEntry = 6;

void fontUnusable(CCodeGenerator& generator, const CDBCSFont& font)
{
    generator.messages().infoMessage(TextFontUnusable, CaptionWarning, font.GetDescription());
    ++generator.warningCount();
}

struct FontOfRow {
    const QString& name;
    int width;
    int height;
};

std::array<FontOfRow, 4> fontsOf(const svLNGUDEFTAB& row)
{
    return {{{row.Font1, row.Width1, row.Height1},
             {row.Font2, row.Width2, row.Height2},
             {row.Font3, row.Width3, row.Height3},
             {row.Font4, row.Width4, row.Height4}}};
}

void header(ByteWriter& image, uint16_t doubleByteCount, uint8_t kind, uint8_t count, const CDBCSFont& font,
            uint8_t width)
{
    image.u32(0);
    image.u32(0);
    image.u16(0xFFFF);
    image.u16(doubleByteCount);
    image.u8(kind);
    image.u8(count);
    image.u8(uint8_t(font.cellHeight()));
    image.u8(width);
}

// Kind 0: code byte and glyph per character, a zero byte at the end.
std::vector<uint8_t> singleByteImage(const CDBCSFont& font, const CDBCSBitmapFont& bitmap)
{
    ByteWriter image;
    const int count = font.GetSize();
    header(image, 0, 0, uint8_t(count), font, uint8_t(font.cellWidth()));
    for (int k = 0; k < count; ++k) {
        image.u8(uint8_t(font.codes()[size_t(k)]));
        image.bytes(bitmap.glyph(k), size_t(bitmap.glyphSize(k)));
    }
    image.u8(0);
    return image.data();
}

// The store of an image: 0 stored, negative the run's answer.
int storeImage(CCodeGenerator& generator, const std::vector<uint8_t>& image)
{
    g_lpszCodeGeneratorTabelle = QStringLiteral("Fonts");
    return generator.StoreTable("Fonts", image.data(), 1, int(image.size()), group::Fonts);
}

DrawnFontImage singleByteFontImage(const CDBCSFont& font)
{
    DrawnFontImage made;
    const CDBCSBitmapFont bitmap(font);
    if (!bitmap.rendered()) {
        made.size = -1;
        made.unusable = true;
        return made;
    }
    const long long size = 17 + (long long)font.GetSize() * (1 + bitmap.GlyphBytes());
    if (size >= MaxImage)
        return made;
    made.image = singleByteImage(font, bitmap);
    made.size = int(made.image.size());
    return made;
}

DrawnFontImage dbcsFontImage(const CDBCSFont& font)
{
    DrawnFontImage made;
    const CDBCSBitmapFont bitmap(font);
    if (!bitmap.rendered()) {
        made.size = -1;
        made.unusable = true;
        return made;
    }
    const int count = font.GetSize();
    const long long g = bitmap.GlyphBytes();
    if (!font.doubleByte()) {
        if (17 + count * (1 + g) >= MaxImage)
            return made;
        made.image = singleByteImage(font, bitmap);
        made.size = int(made.image.size());
        return made;
    }

    // The exact size: double-width glyphs count twice.
    long long glyphBytes = 0;
    int singles = 0;
    for (int k = 0; k < count; ++k) {
        glyphBytes += bitmap.glyphSize(k);
        singles += font.codes()[size_t(k)] <= 0xFF;
    }
    const long long size = 16 + 4LL * count + glyphBytes;
    if (size >= MaxImage) {
        made.unusable = true;
        return made;
    }
    ByteWriter image;
    header(image, uint16_t(count - singles), singles > 0 ? 3 : 2, uint8_t(singles), font,
           uint8_t(2 * font.cellWidth()));
    long long offset = 4LL * count;
    bool beyond = false;
    for (int k = 0; k < count; ++k) {
        image.u16(font.codes()[size_t(k)]);
        image.u16(uint16_t(offset));
        offset += bitmap.glyphSize(k);
        beyond |= offset > 0xFFFF;
    }
    for (int k = 0; k < count; ++k)
        image.bytes(bitmap.glyph(k), size_t(bitmap.glyphSize(k)));
    // Offsets keep their low 16 bits; the panel reads the image all the same.
    made.unusable = beyond;
    made.image = image.data();
    made.size = int(made.image.size());
    return made;
}

// Stores a font's image and reports it unusable where it was found so: its size (> 0)
// stored, 0 too large, -1 not rendered or not stored.
int storeFontImage(CCodeGenerator& generator, const CDBCSFont& font, const DrawnFontImage& made)
{
    if (made.image.empty()) {
        if (made.unusable)
            fontUnusable(generator, font);
        return made.size;
    }
    const int stored = storeImage(generator, made.image) < 0 ? -1 : made.size;
    // Offsets past 16 bits: stored all the same, and reported.
    if (made.unusable)
        fontUnusable(generator, font);
    return stored;
}

// Everything a font's image is drawn from, for finding the image the thrown-away pass drew.
QByteArray fontImageKey(const CDBCSFont& font)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << font.GetDescription() << font.face().file.path << font.face().file.index << font.face().codePage
        << font.restricted() << font.doubleByte() << font.isRaster() << font.cellWidth() << font.cellHeight()
        << font.hSpacing() << font.vSpacing() << font.charSet() << font.codePage() << font.firstChar()
        << font.lastChar();
    for (const uint16_t code : font.codes())
        out << code;
    return key;
}

}  // namespace

// Image size (> 0) stored, 0 too large, -1 not rendered or not stored.
int StoreFonts(CCodeGenerator& generator, const CDBCSFont& font)
{
    return storeFontImage(generator, font, singleByteFontImage(font));
}

int StoreDbcsFonts(CCodeGenerator& generator, const CDBCSFont& font)
{
    return storeFontImage(generator, font, dbcsFontImage(font));
}

int InitLanguageTables(CCodeGenerator& generator, EmitterState& state)
{
    if (generator.codeInfo().isOpen())
        generator.codeInfo().write("Codegenerator Init VLNGUDEFTAB\n");
    state.fonts->fontSlots.clear();
    fonts::FontSubstitutes substitutes;
    GeneratorDocument* document = generator.document();
    if (document)
        for (const QString& file : document->fontSubstituteFiles())
            substitutes.readFile(file);
    state.fonts->resolver = std::make_unique<fonts::FontResolver>(g_FontResources(), substitutes);
    CDaoUserRecordset* languages = OwnSet(generator, state, 'L');
    if (!document || !languages)
        return 0;

    // Fonts go by language slot, as the text steps number them: a gap in the download list
    // takes no slot.
    const std::array<int16_t, 4> entries = document->downloadLanguages();
    int slot = -1;
    for (int i = 0; i < 4; ++i) {
        if (entries[size_t(i)] < 1 || entries[size_t(i)] > 32)
            continue;
        ++slot;
        svLNGUDEFTAB row;
        const int rc = languages->Read(entries[size_t(i)], &row);
        if (rc < 0)
            return 0;  // a read error ends the step before equal fonts are merged
        if (rc != 0)
            continue;
        const auto rowFonts = fontsOf(row);
        for (int k = 0; k < 4; ++k) {
            const FontOfRow& f = rowFonts[size_t(k)];
            if (f.name.isEmpty() || f.name == g_strNoneElement)
                continue;
            auto font = std::make_unique<CDBCSFont>(f.name, f.width, f.height, 0, 0, false, *state.fonts->resolver);
            if (font->failed()) {
                fontUnusable(generator, *font);
                continue;
            }
            // The language's texts are written in its first font's code page.
            if (k == 0)
                generator.setLanguageCodePage(slot, font->codePage());
            state.fonts->fontSlots.set(4 * slot + k, std::move(font));
        }
    }
    state.fonts->fontSlots.mergeEqual();
    return 0;
}

int StoreLanguageDefinitions(CCodeGenerator& generator, EmitterState& state)
{
    TableEmitter progress(generator, state, VLNGUDEFTAB_Def, 'L');
    progress.progress("VLNGUDEFTAB");
    if (generator.codeInfo().isOpen())
        generator.codeInfo().write("Codegenerator Store VLNGUDEFTAB\n");
    const int languages = generator.languageSlotCount();
    if (languages <= 0)
        return 0;
    std::vector<uint8_t> table(size_t(languages) * 4 * FontTableEntry, 0);
    for (int slot = 0; slot < languages * 4; ++slot) {
        uint8_t* entry = &table[size_t(slot) * FontTableEntry];
        uint32_t address = 0;
        uint16_t bank = 0xFFFF;
        if (const int shared = state.fonts->fontSlots.sharing(slot); shared >= 0) {
            std::copy_n(&table[size_t(shared) * FontTableEntry], FontTableEntry, entry);
            continue;
        }
        if (const CDBCSFont* font = state.fonts->fontSlots.font(slot)) {
            // The restart in bank mode stores the fonts of the pass it threw away again:
            // drawn once a command.
            const QByteArray key = fontImageKey(*font);
            auto drawn = state.fonts->drawnImages.find(key);
            if (drawn == state.fonts->drawnImages.end())
                drawn = state.fonts->drawnImages
                            .emplace(key, font->restricted() ? dbcsFontImage(*font) : singleByteFontImage(*font))
                            .first;
            const int size = storeFontImage(generator, *font, drawn->second);
            if (size > 0) {
                address = generator.GetTableAddress();
                bank = uint16_t(int16_t(generator.lastBank()));
            }
        }
        putU32(entry, address);
        putU16(entry + 4, bank);
    }
    generator.SetTableName(QStringLiteral("fonttab"));
    const int result = generator.StoreInApplicationArea(table.data(), 4 * FontTableEntry, languages);
    if (result < 0)
        return result;
    generator.header().setTableSlot(FontTableSlot, generator.GetTableAddress(), -1, 4);
    return 0;
}
