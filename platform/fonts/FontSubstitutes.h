#pragma once
// Faces that projects name but Linux does not install, and the family drawn in their place:
// built-in defaults (metric-compatible Liberation faces, DejaVu for the Windows system
// faces), then section [FontSubstitutes] of fontsubst.ini in the program folder, then the
// same section of the program settings; a later entry wins. An entry reads
// "face=family[;codepage]", the face compared case-blind.
#include <QHash>
#include <QString>

#include <optional>

namespace fonts {

struct Substitute {
    QString family;
    int codePage = 0;  // 0: the code page of the face's character set
};

class FontSubstitutes {
public:
    // The built-in entries.
    FontSubstitutes();
    // Adds the entries of the file's [FontSubstitutes]; a missing file adds nothing.
    void readFile(const QString& path);
    void set(const QString& face, const Substitute& substitute);
    std::optional<Substitute> find(const QString& face) const;

    static constexpr const char* Section = "FontSubstitutes";
    // The program folder's file of entries.
    static constexpr const char* FileName = "fontsubst.ini";

private:
    QHash<QString, Substitute> m_entries;  // by lower-case face
};

}  // namespace fonts
