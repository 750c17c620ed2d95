#pragma once
// Finds the font file of a face name as Windows found its fonts: first the font files of the
// program's font registry (the files given, read by FreeType, ".fnt" included), then an
// installed family (fontconfig, case-blind), then the family of the substitution table;
// a double-byte character set without a face takes fontconfig's best match for its language.
#include "FontSubstitutes.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace fonts {

struct FaceFile {
    QString path;
    int index = 0;    // face within the file
    QString family;   // as the file names it
};

struct ResolvedFace {
    FaceFile file;
    int codePage = 0;  // from a substitute entry; 0 for the character set's own
};

class FontResolver {
public:
    explicit FontResolver(QStringList registeredFiles = {}, FontSubstitutes substitutes = {});

    std::optional<ResolvedFace> resolve(const QString& face, int charSet) const;
    std::optional<FaceFile> registeredFace(const QString& face) const;
    // The regular style of an installed family.
    static std::optional<FaceFile> installedFamily(const QString& family);
    // fontconfig's best face for a language ("ja"); none when no installed face covers it.
    static std::optional<FaceFile> bestForLanguage(const char* language);

    const FontSubstitutes& substitutes() const { return m_substitutes; }

private:
    QStringList m_registered;
    FontSubstitutes m_substitutes;
};

}  // namespace fonts
