#pragma once
// The import of a language text database that CExportLNGU wrote and a translator edited:
// the database must carry this project's identification; the texts of the target
// language (the one chosen, or a new one) are removed and [ImportText] of every row is
// written in their place. Removal and import are one transaction on the project: a
// failure part-way leaves the project as it was.
//
//     CImportLNGU in;
//     in.ImportLanguage(&project, 2);    // asks for the file, then for the removal
#include <QString>

#include <array>
#include <memory>

class CDaoUserRecordset;
class LanguageTextDocument;
class ProgressSink;
namespace dao {
class Database;
}

class CImportLNGU {
public:
    CImportLNGU();
    ~CImportLNGU();
    CImportLNGU(const CImportLNGU&) = delete;
    CImportLNGU& operator=(const CImportLNGU&) = delete;

    // language 1 to 32 the target, anything else a new language. 0 imported; 1 nothing
    // done (no file, refused, or cancelled); -1 failed (told, the project unchanged).
    int ImportLanguage(LanguageTextDocument* doc, int language);
    // The open dialog in the project folder; true when a file was chosen (SourcePath).
    bool AskSourceFile();
    const QString& SourcePath() const { return m_path; }

private:
    bool openSource();
    void removeLanguage(int language);
    int importTexts(int slot, ProgressSink& progress);
    int importPageTexts(int slot, ProgressSink& progress);
    void close();

    LanguageTextDocument* m_doc = nullptr;
    QString m_path;
    std::unique_ptr<dao::Database> m_db;
    std::unique_ptr<CDaoUserRecordset> m_stapag;
    std::array<std::unique_ptr<CDaoUserRecordset>, 6> m_texts;
};
