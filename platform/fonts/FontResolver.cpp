/*
 * Turns a face name into a font file, a face index within it and a code page. resolve() drives the
 * search: each helper answers nullopt on a miss, so control falls through to the next source and
 * the first hit ends it. Registered files are opened through FreeType on each search, while
 * installed fonts come from fontconfig. The two lists a resolver holds are set by its constructor
 * and only read afterwards, and no result is kept between calls.
 */
#include "FontResolver.h"

#include "CharSetCodePages.h"
#include "FreeTypeLibrary.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace fonts {

namespace {

// The string found belongs to the pattern, so it is copied and outlives the pattern. A missing
// property gives an empty QString, which callers take as unusable for a path.
QString fcString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// fontconfig leaves value untouched when the property cannot be read, so the fallback survives
// without a check of the result.
int fcInt(FcPattern* pattern, const char* object, int fallback)
{
    int value = fallback;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

}  // namespace

FontResolver::FontResolver(QStringList registeredFiles, FontSubstitutes substitutes)
    : m_registered(std::move(registeredFiles)), m_substitutes(std::move(substitutes))
{
}

// Files are tried in list order and the first equal family name wins, whatever its style. A file
// FreeType cannot open is skipped.
std::optional<FaceFile> FontResolver::registeredFace(const QString& face) const
{
    FT_Library library = freeTypeLibrary();
    if (!library)
        return std::nullopt;
    for (const QString& path : m_registered) {
        const QByteArray file = path.toLocal8Bit();
        FT_Face probe = nullptr;
        if (FT_New_Face(library, file.constData(), 0, &probe) != 0)
            continue;
        const long faces = probe->num_faces;
        for (long i = 0; i < faces; ++i) {
            FT_Face f = probe;
            // Face 0 is the probe itself; only further faces of a collection are opened, and
            // closed, on their own.
            if (i > 0 && FT_New_Face(library, file.constData(), i, &f) != 0)
                continue;
            const QString family = QString::fromUtf8(f->family_name ? f->family_name : "");
            if (i > 0)
                FT_Done_Face(f);
            if (family.compare(face, Qt::CaseInsensitive) == 0) {
                FT_Done_Face(probe);
                return FaceFile{path, int(i), family};
            }
        }
        FT_Done_Face(probe);
    }
    return std::nullopt;
}

std::optional<FaceFile> FontResolver::installedFamily(const QString& family)
{
    if (family.isEmpty() || !FcInit())
        return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    std::optional<FaceFile> best;
    // Lower is better, and this start value lies above any real score. Bold upright scores |200 -
    // 80| = 120 and regular italic 1000, so an upright face wins over a slanted one at any weight.
    int bestScore = 1 << 30;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        // The regular upright style, as a plain LOGFONT asks for.
        const int score = std::abs(fcInt(font, FC_WEIGHT, FC_WEIGHT_REGULAR) - FC_WEIGHT_REGULAR) +
                          1000 * (fcInt(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN);
        const QString path = fcString(font, FC_FILE);
        // At equal scores the font listed first stays.
        if (path.isEmpty() || score >= bestScore)
            continue;
        bestScore = score;
        best = FaceFile{path, fcInt(font, FC_INDEX, 0), fcString(font, FC_FAMILY)};
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return best;
}

std::optional<FaceFile> FontResolver::bestForLanguage(const char* language)
{
    if (!language || !FcInit())
        return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* wanted = FcLangSetCreate();
    FcLangSetAdd(wanted, reinterpret_cast<const FcChar8*>(language));
    FcPatternAddLangSet(pattern, FC_LANG, wanted);
    // FcFontMatch expects a pattern that has been through the configuration's substitutions and
    // then the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<FaceFile> found;
    if (match) {
        // The language set read here is owned by match, so it is tested before match is destroyed.
        FcLangSet* covered = nullptr;
        // A best match that lacks the language's glyphs is no match.
        if (FcPatternGetLangSet(match, FC_LANG, 0, &covered) == FcResultMatch &&
            FcLangSetHasLang(covered, reinterpret_cast<const FcChar8*>(language)) != FcLangDifferentLang) {
            const QString path = fcString(match, FC_FILE);
            if (!path.isEmpty())
                found = FaceFile{path, fcInt(match, FC_INDEX, 0), fcString(match, FC_FAMILY)};
        }
        FcPatternDestroy(match);
    }
    FcLangSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return found;
}

std::optional<ResolvedFace> FontResolver::resolve(const QString& face, int charSet) const
{
    if (face.isEmpty())
        return std::nullopt;
    if (auto file = registeredFace(face))
        return ResolvedFace{*file, 0};
    if (auto file = installedFamily(face))
        return ResolvedFace{*file, 0};
    if (const auto substitute = m_substitutes.find(face)) {
        if (auto file = registeredFace(substitute->family))
            return ResolvedFace{*file, substitute->codePage};
        if (auto file = installedFamily(substitute->family))
            return ResolvedFace{*file, substitute->codePage};
    }
    if (auto file = bestForLanguage(languageOfCharSet(charSet)))
        return ResolvedFace{*file, 0};
    return std::nullopt;
}

}  // namespace fonts
