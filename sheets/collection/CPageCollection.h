#pragma once
// The collection page: the window over CollectionPageModel. Embedded in the sheet of a
// dynamic field or trend curve it also shows the index variable; in CSheetCollection it
// edits a named collection alone.
#include "CCBObjektNameOwner.h"
#include "CollectionPageModel.h"
#include "ObjectSheet.h"

class CCBObjektName;
class CCBObjektNameEdit;
class CMibListCtrl;
class CMibRefListCtrl;
class CTypeLetterCombo;
class QComboBox;
class QLineEdit;
class QPushButton;

class CPageCollection : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    explicit CPageCollection(QWidget* parent = nullptr);
    ~CPageCollection() override;

    CollectionPageModel& model() { return *m_model; }
    int Init(CVisuDoc* doc, bool standAlone, char defaultType);
    int Read(qint32 id);
    int Store(qint32 id);
    int Reload(qint32 id);
    void GetFirstElement(char* type, qint32* id) const { m_model->GetFirstElement(type, id); }
    // Restricts the element kinds offered (the dynamic-field sheet offers "ADS").
    void RestrictElementTypes(const QString& letters);
    void FillControls();
    // The data check of a store; false keeps the page with the failing control focused.
    bool Exchange();

    CMibListCtrl* elementList() const { return m_elements; }
    CCBObjektName* nameCombo() const { return m_name; }
    CMibRefListCtrl* sourceList() const { return m_source; }

    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnCancel() override;

    // The name and group combos.
    void OnObjSelEndOk(long id, int controlId) override;
    bool OnObjCheckChange(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;
    void OnObjNewObj(long value, int controlId) override;
    void OnObjCopyAsObj(long id, int controlId) override;

signals:
    // Stand-alone: an existing collection was chosen in the name combo.
    void collectionChosen(qint32 id);
    // Stand-alone: the page now holds a collection that gets a new id when stored.
    void becameNew();

private:
    void addSelected();
    void removeSelected();
    void elementTypeChosen();
    void indexTypeChosen();
    void nameChosen(qint32 id);
    void refreshSource();
    void changed();

    CMibListCtrl* m_elements = nullptr;
    std::unique_ptr<CollectionPageModel> m_model;
    CCBObjektName* m_name = nullptr;
    CCBObjektName* m_group = nullptr;
    QLineEdit* m_comment = nullptr;
    CTypeLetterCombo* m_elementType = nullptr;
    CMibRefListCtrl* m_source = nullptr;
    CTypeLetterCombo* m_indexType = nullptr;
    CCBObjektNameEdit* m_indexVariable = nullptr;
    QList<QWidget*> m_indexControls;
    QString m_letters = QStringLiteral("ADSC");
    bool m_filling = false;
    // Stand-alone: a collection not stored yet; the name combo is locked to it.
    bool m_newObject = false;
};
