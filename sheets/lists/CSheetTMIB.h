#pragma once
// The text list sheet: the general page (name, group, comment, list option or panel
// number, the entries at a glance) and the entry page (entries with their texts in an
// edit and a reference language and their value ranges) over TmibSheetModel.
#include "FieldListRows.h"
#include "FilteredNameLists.h"
#include "ListPageHelpers.h"
#include "ObjectSheet.h"
#include "TmibSheetModel.h"

#include <memory>

class CFieldListCtrl;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSpinBox;

class CPageTMIB_General : public ListGeneralPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 301;
    static constexpr int IdComment = 1715, IdRows = 1446, IdNumber = 1816,
                         IdNumberLabel = 1917, IdOption0 = 1837, IdOption1 = 1838, IdOptionFrame = 1836;
    CPageTMIB_General(TmibSheetModel& model, CFieldListCtrl* rows, QWidget* parent = nullptr);
    void FillControls();
    // The controls into the model; false when the name or group is refused.
    bool TakeControls();
    bool OnKillActive() override;
    CFieldListCtrl* rowList() const { return m_rows; }

private:
    TmibSheetModel& m_model;
    CFieldListCtrl* m_rows;
    CTextKindNameList m_names;
    QLineEdit* m_comment;
    QSpinBox* m_number;
    QRadioButton* m_option0;
    QRadioButton* m_option1;
};

class CPageTMIB_Attribut : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 276;
    static constexpr int IdRows = 1079, IdText = 1082, IdReference = 1083, IdEditLanguage = 1447,
                         IdReferenceLanguage = 1448, IdFirst = 1080, IdLast = 1081;
    static constexpr int CmdCharTable = 846, CmdCopy = 57634, CmdCut = 57635, CmdPaste = 57637, CmdSelectAll = 57642,
                         CmdUndo = 57643;
    CPageTMIB_Attribut(TmibSheetModel& model, CFieldListCtrl* general, QWidget* parent = nullptr);

    void FillControls();
    // Saves the entry being edited; false (the entry as it was) when its range is refused.
    bool SaveCurrent();
    bool OnSetActive() override;
    bool OnKillActive() override;
    CFieldListCtrl* rowList() const { return m_rows; }
    QLineEdit* textEdit() const { return m_text; }
    QLineEdit* firstEdit() const { return m_first; }
    QLineEdit* lastEdit() const { return m_last; }
    QComboBox* editLanguage() const { return m_editLanguage; }
    // Selects a row as a click does (the current entry is saved first).
    bool SelectRow(int row);
    // Return and Down: the next row (Return on the new row saves it), Up: the previous one.
    void OnRowKey(int key);
    // Menu 454 of the text edit with its items enabled as the edit allows.
    std::unique_ptr<QMenu> BuildTextMenu();
    void OnTextCommand(int command);
    int currentRow() const { return m_current; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRow(int row);
    void onTextEdited(const QString& text);
    void onEditLanguage(int index);
    bool isNewEntry(int row) const { return row >= m_model.rows().GetCount(); }

    TmibSheetModel& m_model;
    CFieldListCtrl* m_general;
    CFieldListCtrl* m_rows;
    QLineEdit* m_text;
    QLineEdit* m_reference;
    QComboBox* m_editLanguage;
    QComboBox* m_referenceLanguage;
    QLineEdit* m_first;
    QLineEdit* m_last;
    int m_current = -1;
    bool m_rangeChanged = false;
    bool m_filling = false;
};

class CSheetTMIB : public ObjectSheet {
    Q_OBJECT
public:
    CSheetTMIB(CVisuDoc* doc, const QString* name, QWidget* parent = nullptr);
    ~CSheetTMIB() override;
    int Read(qint32 id);
    // 1 stored, 0 a check or the store failed.
    int OnSheetApply();
    TmibSheetModel& model() { return m_model; }
    CPageTMIB_General* general() const { return m_general; }
    CPageTMIB_Attribut* attributes() const { return m_attributes; }
    // Whether the list option asks the entry lists for the prefix.
    bool ShowsListOption() const;
    // After the name combo picked another list, New or Copy: both pages show the model.
    void Refill();

private:
    FieldListRows m_rowData;
    TmibSheetModel m_model;
    CPageTMIB_General* m_general;
    CPageTMIB_Attribut* m_attributes;
};

// The entry of text lists: the object id, 0, or the delete's answer.
int OnPropertyTMIB(CVisuDoc* doc, const QString* name);
