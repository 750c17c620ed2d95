#pragma once
// The project document as the page editor and its draw objects see it.
#include "EditorDocument.h"

class CVisuDoc;

class DocumentEditor final : public EditorDocument {
public:
    explicit DocumentEditor(CVisuDoc* document) : m_doc(document) {}

    CDaoUserRecordset* recordset(EditorTable table) override;
    CDAOColorSet* colorSet() override;
    qint32 newMasterId() override;
    dao::Database* database() override;
    int deviceFamily() const override;
    QRect deviceWindowRect(int window) const override;
    bool deviceRaster(int* textStep, int* graphicStep) const override;
    int deviceObjectLimit(char group, int pageKind) const override;
    bool isWriteProtected() const override;
    int languageIndex() const override;
    QString languageName() const override;
    CCharSet* charSet(int index) const override;
    QString title() const override;
    QStringList pictureFolders() const override;
    int deviceColorCount() const override;
    void refreshLists() override;
    CDAOStructSet* analogSet() override;
    int maxPromTextLength(qint32 textListId) override;
    CCharSet* scaleCharSet() const override;
    CDAOStructSet* countingSet(char type) override;
    // The consistency update counts the operands of the fields' colour conditions, so the
    // page editor moves those uses as it stores and deletes fields.
    bool countsConditionUses() const override { return true; }
    int deleteMultiplex(qint32 id) override;

    CVisuDoc* document() const { return m_doc; }

private:
    CVisuDoc* m_doc;
};
