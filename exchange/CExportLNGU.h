#pragma once
// The export of one language's texts into a language text database for the translator:
// "LNGU_<project>_<language - 1>.mdb" in the project folder, with the six text tables
// and the static page texts, each text twice ([ExportText] and [ImportText], which the
// translator edits), and the project's identification row that the import checks.
//
//     CExportLNGU out;
//     out.ExportLanguage(&project, 3);   // LNGU_Plant_2.mdb
#include <QString>

#include <array>
#include <memory>

class CDaoUserRecordset;
class LanguageTextDocument;
namespace dao {
class Database;
}

class CExportLNGU {
public:
    CExportLNGU();
    ~CExportLNGU();
    CExportLNGU(const CExportLNGU&) = delete;
    CExportLNGU& operator=(const CExportLNGU&) = delete;

    // 0 written; 1 nothing to do (a language outside 1 to 32); -1 failed after the user
    // was told (the database then holds nothing of this run).
    int ExportLanguage(LanguageTextDocument* doc, int language);
    const QString& TargetPath() const { return m_path; }

private:
    bool copyTemplate(LanguageTextDocument* doc);
    bool openTarget();
    int writeTexts(LanguageTextDocument* doc, int slot, class ProgressSink& progress);
    int writePageTexts(LanguageTextDocument* doc, int slot, class ProgressSink& progress);
    void close();

    QString m_path;
    bool m_madeFile = false;
    std::unique_ptr<dao::Database> m_db;
    std::unique_ptr<CDaoUserRecordset> m_stapag;
    std::array<std::unique_ptr<CDaoUserRecordset>, 6> m_texts;
};
