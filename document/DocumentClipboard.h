#pragma once
// The project document as the object clipboard, its paste memory and the busy guard of
// long operations see it. Made per operation:
//
//   DocumentClipboard clip(document);
//   CClipboardData data(id, kind, &clip, 'L', 0);
#include "ClipboardDocument.h"

class CVisuDoc;

class DocumentClipboard final : public ClipboardDocument {
public:
    explicit DocumentClipboard(CVisuDoc& document) : m_document(document) {}

    dao::Database* database() override;
    QString databasePath() const override;
    QString projectName() const override;
    QString projectFolder() const override;
    int deviceFamily() const override;
    bool deviceOffersKind(int kind) const override;
    int currentLanguage() const override;
    CDAOConditionSet* conditionSet() override;
    CDAOColorSet* colorSet() override;
    qint32 GetNewMasterID() override;
    int AddUse(int typeLetter, qint32 id) override;
    int ReleaseUse(int typeLetter, qint32 id) override;
    void setBusy(bool busy) override;
    bool isBusy() const override;

private:
    CVisuDoc& m_document;
};
