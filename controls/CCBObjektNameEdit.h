#pragma once
// The object picker: an object-name combo box that lists the objects of one kind, chosen
// by its type letter, and opens the property editor of the shown object, of a new object
// or of a copy without leaving the page. After an editor stored an object the picker
// lists and shows it.
//
//     picker->Init(doc, 'A', variableId, 1020, 0);
//     ... picker->ValidateExchange(dx, false, true) ... picker->GetID() ...
#include "CCBObjektName.h"
#include "FilteredNameLists.h"

class CDataExchange;
class CVisuDoc;

class CCBObjektNameEdit : public CCBObjektName {
    Q_OBJECT
public:
    // The flags every binding starts from.
    static constexpr unsigned short PickerFlags = 0x0A45;
    static constexpr unsigned TextNameRequired = 51480;
    static constexpr unsigned TextNotCreated = 51213;

    explicit CCBObjektNameEdit(QWidget* parent = nullptr);

    // Binds document and letter and chooses the list of the kind.
    void SetObjectPickerType(CVisuDoc* document, char letter, int controlId);
    void Init(CVisuDoc* document, char letter, long id, int controlId, unsigned short extra);
    void InitByName(CVisuDoc* document, char letter, const QString& name, int controlId, unsigned short extra);
    using CCBObjektName::Init;

    // The id of the listed object named exactly as the field shows; 0 when none.
    long GetID() const override;
    // The object of the typed name; an unknown name is created through its editor.
    long ValidateOrCreate(char letter, CVisuDoc* document, CDataExchange* dx);
    int ValidateExchange(CDataExchange* dx, bool allowEmpty, bool openEditor);
    long OpenPropertyEditor(char letter, CVisuDoc* document, long id, const QString* name, int width);
    long EditSelected(int width);
    static CCBObjektNameEdit* EnableControlAndMark(QWidget* dialog, CCBObjektNameEdit* picker, int controlId);
    void SelectByItemData(long id);

    char letter() const { return m_cType; }
    CVisuDoc* document() const { return m_pDoc; }

    void OnSelchange() override;
    void OnEditchange() override;
    void OnEditNew() override;
    void OnEditCopy() override;
    void OnEditProperties() override;
    bool OnLButtonDblClk() override;

private:
    // The editor entry of a letter; the id it returned (start for a letter without one).
    long callEditor(char letter, const QString* name, int width, long start);
    void afterEditor(long result);

    CVisuDoc* m_pDoc = nullptr;
    char m_cType = 0;
    quint16 m_nCommand = 0;
    qint16 m_nWidth = 20;
    CObjectNameList m_graphicLists;
    CDigitalNameList m_digitals;
    CTextKindNameList m_textKinds;
};

// The driver-page combo of the base library edits or creates the analog variable it
// names through this export (command 32785, 32898, 32917 or 32937).
extern "C" void g_OnEditAMIB(QWidget* parent, CVisuDoc* document, CCBObjektName* combo, long unused, int command,
                             QString* text, long* id, char* letter, int startEmpty);
