#pragma once
// The menu entry text sheet (CSheetSelection) with its one page (CPageSelection, dialog
// 360): the entry's name, and its text in an edit language beside the text of a reference
// language, both chosen from the project's language definitions. Every text typed goes
// into the menu entry record at once; OK checks the name.
#include "CCBObjektNameOwner.h"
#include "PropertySheet.h"

class CCBObjektName;
class CDataExchange;
class CMenuEntryRecord;
class QLineEdit;

class CSheetSelection : public PropertySheet {
    Q_OBJECT
public:
    explicit CSheetSelection(const QString& caption, QWidget* parent = nullptr);
};

class CPageSelection : public PropertyPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 360;
    static constexpr int IdName = 1381, IdReferenceText = 1386, IdEditText = 1384, IdReferenceLanguage = 1389,
                         IdEditLanguage = 1387;

    explicit CPageSelection(CMenuEntryRecord* record, QWidget* parent = nullptr);

    bool OnKillActive() override;
    void OnObjSelEndOk(long id, int controlId) override;

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* referenceEdit() const { return m_referenceText; }
    QLineEdit* textEdit() const { return m_editText; }
    CCBObjektName* referenceCombo() const { return m_referenceLanguage; }
    CCBObjektName* editCombo() const { return m_editLanguage; }

private:
    void OnInitDialog();
    void exchange(CDataExchange* dx);
    void onTextChanged(const QString& text);
    void showTexts();

    CMenuEntryRecord* m_record;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_referenceText = nullptr;
    QLineEdit* m_editText = nullptr;
    CCBObjektName* m_referenceLanguage = nullptr;
    CCBObjektName* m_editLanguage = nullptr;
    bool m_filling = false;
};
