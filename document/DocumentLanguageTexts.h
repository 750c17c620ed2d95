#pragma once
// The project document as the language text export, import and removal see it, and the
// document's two commands that run them: 33128 exports the texts of a language into a
// language text database, 33129 imports one into a language (or a new language).
#include "LanguageTextDocument.h"

class CVisuDoc;

class DocumentLanguageTexts final : public LanguageTextDocument {
public:
    explicit DocumentLanguageTexts(CVisuDoc* doc) : m_doc(doc) {}

    dao::Database* GetProjectDatabase() override;
    CDaoUserRecordset* GetRecordsetForType(int code) override;
    CDAOColorSet* GetColorSet() override;
    QString GetProjectFolder() override;
    QString GetProjectName() override;
    QString GetTemplateFolder() override;
    int GetCurrentLanguage() override;
    qint32 GetProjectStamp() override;
    int StampAndSave(qint32 stamp) override;
    qint32 GetNewMasterID() override;
    int NewLanguage() override;
    void ReloadAfterRollback() override;
    QDateTime CurrentTime() override;

private:
    CVisuDoc* m_doc;
};

inline constexpr int CmdExportLanguage = 33128;
inline constexpr int CmdImportLanguage = 33129;

// Command 33128: the texts of the language (1 to 32) into its language text database.
int ExportLanguageTexts(CVisuDoc* document, int language);
// Command 33129: a language text database into the language, or a new one (-1).
int ImportLanguageTexts(CVisuDoc* document, int language);
// Fills exchangeServices().DeleteLanguageTexts.
void installLanguageTexts();
