#pragma once
// A language pack: the numbered texts through which the program addresses every
// user-visible text. File layout (UTF-8): header lines "FileVersion=..." and
// "Comments=..." and "QtLanguage=..." (the language of Qt's own dialog texts, e.g. "de"),
// then one "id<TAB>text" line per text; "\n", "\t" and "\\" are escapes.
#include <QHash>
#include <QString>

#include <memory>

class LanguagePack {
public:
    // Reads a pack; false with a message in *error when the file is missing or malformed.
    bool load(const QString& path, QString* error = nullptr);

    const QString& path() const { return m_path; }
    const QString& fileVersion() const { return m_fileVersion; }
    const QString& comments() const { return m_comments; }
    // Empty: Qt's own texts stay English.
    const QString& qtLanguage() const { return m_qtLanguage; }
    bool contains(unsigned id) const { return m_texts.contains(id); }
    QString text(unsigned id) const { return m_texts.value(id); }
    qsizetype size() const { return m_texts.size(); }
    // Adds or replaces one text (tests and program-own fallback texts).
    void setText(unsigned id, const QString& text) { m_texts.insert(id, text); }

private:
    QString m_path;
    QString m_fileVersion;
    QString m_comments;
    QString m_qtLanguage;
    QHash<unsigned, QString> m_texts;
};

// The pack in use; every numbered text of the program comes from it. Qt's own texts
// (standard buttons, file dialogs) follow its Qt language.
std::shared_ptr<const LanguagePack> currentLanguagePack();
void setCurrentLanguagePack(std::shared_ptr<const LanguagePack> pack);

// The text with this number from the pack in use; empty (and *found false) when missing.
QString loadText(unsigned id, bool* found = nullptr);
