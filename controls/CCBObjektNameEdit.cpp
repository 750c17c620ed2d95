/*
 * Lets a user pick a project object by name and opens the property editor for its type to change,
 * copy or create one. A type letter chooses both the name list and the editor. The command and
 * object id travel through the document, so a call sets them, runs callEditor, puts the old values
 * back and lets afterEditor show the result. The exported g_OnEditAMIB follows the same pattern
 * for analog variables in any combo box of the base type.
 */
#include "CCBObjektNameEdit.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "HostFunctions.h"
#include "MainStatusBar.h"
#include "MissingService.h"
#include "NameFieldScope.h"
#include "ProjectSchema.h"
#include "PropertyEntries.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QLineEdit>

namespace {

constexpr quint16 CmdNewObject = 32898;
constexpr quint16 CmdCopyAsNew = 32917;
constexpr quint16 CmdEdit = 32937;
constexpr quint16 CmdProperties = 32785;
constexpr unsigned short ShowsObject = 0x0008;
constexpr unsigned short NoObjectShown = 0x0400;
constexpr int NameBuffer = 32;

void warnBox(unsigned textId)
{
    DisplayUserMessage(textId, CaptionWarning, MessageBox::Ok | MessageBox::IconWarning);
}

// Sets a document value for the length of one editor call.
template <class Get, class Set>
struct Around {
    // Reads the old value before setting the new one. The object must have a name, as an unnamed
    // one would be destroyed, and the value put back, before the editor runs.
    Around(Get get, Set set, int value) : m_set(set), m_old(get())
    {
        m_set(value);
    }
    ~Around() { m_set(m_old); }
    Set m_set;
    int m_old;
};

// Runs during static initialisation, so that CCBDriverPage::EditAMIB can find the function by its
// name; the bool only gives the lambda something to initialise.
[[maybe_unused]] const bool g_exported = [] {
    registerHostFunction("g_OnEditAMIB", reinterpret_cast<void*>(&g_OnEditAMIB));
    return true;
}();

}  // namespace

CCBObjektNameEdit::CCBObjektNameEdit(QWidget* parent) : CCBObjektName(parent) {}

void CCBObjektNameEdit::SetObjectPickerType(CVisuDoc* document, char letter, int controlId)
{
    m_pDoc = document;
    m_cType = letter;
    // Replaces all options, so the Init methods add theirs after this call.
    m_wOptions = PickerFlags;
    m_nCtrlID = controlId;
    if (!document)
        return;
    dao::Database* db = document->GetDatabase();
    switch (letter) {
    case 'A':
    case 'B':
    case 'C':
    case 'H':
    case 'S':
    case 'p': m_pNameList = document->GetNameListForType(letter); break;
    case 'D':
        // Letters D, G, T and g use lists that are members of this control, bound here to the
        // database; T and g share one list, told apart by the number passed to Bind.
        m_digitals.Bind(db, 0);
        m_pNameList = &m_digitals;
        break;
    case 'G':
        m_graphicLists.Bind(db, 0);
        m_pNameList = &m_graphicLists;
        break;
    case 'T':
    case 'g':
        m_textKinds.Bind(db, letter == 'T' ? 1 : 0);
        m_pNameList = &m_textKinds;
        break;
    default: break;  // 'K' and the like: a plain field
    }
}

void CCBObjektNameEdit::Init(CVisuDoc* document, char letter, long id, int controlId, unsigned short extra)
{
    SetObjectPickerType(document, letter, controlId);
    // An id of 0 or less means no object, so one of the two flags is added here, not both.
    m_wOptions |= id <= 0 ? NoObjectShown : ShowsObject;
    m_wOptions |= extra;
    CCBObjektName::Init(m_pNameList, id, controlId, m_wOptions);
}

void CCBObjektNameEdit::InitByName(CVisuDoc* document, char letter, const QString& name, int controlId,
                                   unsigned short extra)
{
    SetObjectPickerType(document, letter, controlId);
    m_wOptions |= name.isEmpty() ? NoObjectShown : ShowsObject;
    m_wOptions |= extra;
    CCBObjektName::Init(m_pNameList, name, controlId, m_wOptions);
}

long CCBObjektNameEdit::GetID() const
{
    auto* self = const_cast<CCBObjektNameEdit*>(this);
    // Works from the visible text rather than m_lID. An entry with a negative number gives 0, the
    // same as an unlisted name.
    const QString text = currentText().left(NameBuffer);
    // Must be read before GetList fills the list. After a first fill the cursor goes to the end of
    // the text with nothing selected.
    const bool wasLoaded = m_nFillState == 0;
    self->GetList();
    long id = 0;
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == text) {
            const long data = long(itemData(i).toLongLong());
            id = data < 0 ? 0 : data;
            break;
        }
    if (!wasLoaded)
        self->lineEdit()->end(false);
    return id;
}

void CCBObjektNameEdit::OnSelchange()
{
    const int index = currentIndex();
    if (index < 0) {
        m_wOptions &= ~ShowsObject;
        return;
    }
    const long id = long(itemData(index).toLongLong());
    // Name and id are stored before the owner is told, so its handler can read the new choice.
    m_strName = itemText(index);
    m_lID = id;
    if (g_pwndStatusBar)
        g_pwndStatusBar->showMessage(m_strName);
    SendOwner(UM_OBJ_SELENDOK, id);
    m_wOptions |= ShowsObject;
}

void CCBObjektNameEdit::OnEditchange()
{
    m_strName = lineEdit()->text();
    if (m_strName.isEmpty())
        m_wOptions &= ~ShowsObject;
    else
        m_wOptions |= ShowsObject;
    SendOwner(UM_OBJ_EDITCHANGE, 0);
}

void CCBObjektNameEdit::OnEditNew()
{
    // afterEditor clears the command again. The owner hears of a new object only when a positive
    // id came back, but OnEditchange runs either way.
    m_nCommand = CmdNewObject;
    const long result = EditSelected(20);
    if (result > 0)
        SendOwner(UM_OBJ_SELENDOK, result);
    OnEditchange();
    update();
}

void CCBObjektNameEdit::OnEditCopy()
{
    m_strName = lineEdit()->text();
    m_nCommand = CmdCopyAsNew;
    const long result = EditSelected(20);
    if (result > 0)
        SendOwner(UM_OBJ_COPYASOBJ, result);
    OnEditchange();
    update();
}

void CCBObjektNameEdit::OnEditProperties()
{
    // A name that GetID cannot find opens the editor for a new object instead of an edit.
    m_nCommand = GetID() != 0 ? CmdEdit : CmdNewObject;
    if (EditSelected(20) != 0)
        OnEditchange();
    update();
}

bool CCBObjektNameEdit::OnLButtonDblClk()
{
    OnEditProperties();
    return true;
}

long CCBObjektNameEdit::callEditor(char letter, const QString* name, int width, long start)
{
    PropertyEntries& e = propertyEntries();
    CVisuDoc* doc = m_pDoc;
    // Returned by value without a copy, so the flag is set once and put back once, when the local
    // variable in the case block ends.
    auto preview = [doc] {
        return Around([doc] { return doc->sheetWithoutDrawObject(); },
                      [doc](int v) { doc->setSheetWithoutDrawObject(v); }, 1);
    };
    switch (letter) {
    case 'A': return callService(e.OnPropertyAMIB, "OnPropertyAMIB", 0, doc, name);
    case 'B':
    case 'p': {
        auto flag = preview();
        return callService(e.OnPropertyBMIB, "OnPropertyBMIB", 0, doc, name);
    }
    case 'C': return callService(e.OnPropertyCurve, "OnPropertyCurve", 0, doc, name);
    case 'D': return callService(e.OnPropertyDMIB, "OnPropertyDMIB", 0, doc, name);
    case 'G': {
        // No name is passed to this editor, and the current object type is 15 just for the call.
        Around type([doc] { return int(doc->currentObjectType()); },
                    [doc](int v) { doc->setCurrentObjectType(qint16(v)); }, 15);
        return callService(e.OnPropertyGMIB, "OnPropertyGMIB", 0, doc, static_cast<const QString*>(nullptr));
    }
    case 'H': {
        auto flag = preview();
        return callService(e.OnPropertyHMIB, "OnPropertyHMIB", 0, doc, name);
    }
    case 'S': return callService(e.OnPropertySMIB, "OnPropertySMIB", 0, doc, name, qint16(width));
    case 'T': return callService(e.OnPropertyTMIB, "OnPropertyTMIB", 0, doc, name);
    case 'g': return callService(e.OnPropertySemigrafic, "OnPropertySemigrafic", 0, doc, name);
    // A letter without an editor hands back start: the current id from EditSelected, 0 from
    // OpenPropertyEditor.
    default: return start;
    }
}

void CCBObjektNameEdit::afterEditor(long result)
{
    // With 0 the field is not set up again; otherwise it is rebuilt on the returned object.
    // Clearing the command below lets the next call choose one from the id.
    if (result != 0)
        Init(m_pDoc, m_cType, result, m_nCtrlID, 0);
    if (!g_GetNameFieldScope())
        g_SetNameFieldScope(parentWidget());
    m_nCommand = 0;
}

long CCBObjektNameEdit::EditSelected(int width)
{
    if (!m_pDoc)
        return 0;
    CVisuDoc* doc = m_pDoc;
    const int savedCommand = doc->currentCommand();
    const qint32 savedObject = doc->currentObjectId();
    const long id = GetID();
    doc->setCurrentObjectId(qint32(id));
    // Without a preset command, a found id means edit and 0 means new. A copy keeps the id of the
    // object it starts from, while a new object gets 0 below.
    doc->setCurrentCommand(m_nCommand ? m_nCommand : (id != 0 ? CmdEdit : CmdNewObject));
    QString buffer = m_strName.left(NameBuffer);
    if (m_nCommand == CmdNewObject) {
        doc->setCurrentObjectId(0);
        // A new object proposed from a shown object starts without a name; a typed
        // unknown name is proposed.
        if (id > 0)
            buffer.clear();
    }
    long result;
    {
        // The block ends both temporary settings before the document's command and object are
        // restored and afterEditor runs.
        Around picker([doc] { return doc->openedFromPicker(); }, [doc](int v) { doc->setOpenedFromPicker(v); }, 1);
        if (m_cType == 'D') {
            Around mode([doc] { return doc->digitalSheetMode(); }, [doc](int v) { doc->setDigitalSheetMode(v); }, 6);
            result = callEditor(m_cType, &buffer, width, id);
        } else {
            result = callEditor(m_cType, &buffer, width, id);
        }
    }
    doc->setCurrentCommand(savedCommand);
    doc->setCurrentObjectId(savedObject);
    afterEditor(result);
    if (QWidget* parent = parentWidget())
        parent->repaint();
    return result;
}

long CCBObjektNameEdit::OpenPropertyEditor(char letter, CVisuDoc* document, long id, const QString* name, int width)
{
    if (!document)
        return 0;
    m_pDoc = document;
    if (width < 0)
        width = m_nWidth;
    const QString* passed = name && !name->isEmpty() ? name : nullptr;
    const int savedCommand = document->currentCommand();
    const qint32 savedObject = document->currentObjectId();
    document->setCurrentObjectId(qint32(id));
    document->setCurrentCommand(m_nCommand ? m_nCommand : (id != 0 ? CmdEdit : CmdNewObject));
    // B and p share one editor; this value tells them apart and is not put back after the call.
    if (letter == 'B')
        document->setPointerVariant(0);
    else if (letter == 'p')
        document->setPointerVariant(1);
    const long result = callEditor(letter, passed, width, 0);
    document->setCurrentCommand(savedCommand);
    document->setCurrentObjectId(savedObject);
    afterEditor(result);
    return result;
}

long CCBObjektNameEdit::ValidateOrCreate(char letter, CVisuDoc* document, CDataExchange* dx)
{
    const QString text = currentText().left(NameBuffer);
    // An empty field is set to object 1 before the warning, yet the exchange still fails and 0 is
    // returned. For K, empty or not, the result is 0 without a failure.
    if (text.isEmpty()) {
        if (letter != 'K') {
            Init(document, letter, 1, m_nCtrlID, 0);
            warnBox(TextNameRequired);
            if (dx) {
                dx->PrepareCtrl(this);
                dx->Fail();
            }
        }
        return 0;
    }
    if (letter == 'K')
        return 0;
    // An unlisted name is proposed to the editor with object id 0; if an object is created, its id
    // is returned, and if not, the exchange fails.
    long id = GetID();
    if (id == 0) {
        id = OpenPropertyEditor(letter, document, 0, &text, -1);
        if (id == 0) {
            warnBox(TextNotCreated);
            if (dx) {
                dx->PrepareCtrl(this);
                dx->Fail();
            }
        }
    }
    return id;
}

int CCBObjektNameEdit::ValidateExchange(CDataExchange* dx, bool allowEmpty, bool openEditor)
{
    int result = Validate(m_lID, dx);
    // -1 stands for an unknown name. Even when the editor then creates the object, this pass
    // fails, so the caller has to run the exchange again.
    if (m_lID == -1) {
        if (openEditor)
            OnEditProperties();
        if (dx) {
            dx->PrepareCtrl(this);
            dx->Fail();
        }
        result = 0;
    }
    if (allowEmpty || !m_strName.isEmpty())
        return result;
    if (openEditor)
        DisplayUserMessage(TextNameRequired, CaptionWarning, MessageBox::Ok);
    if (dx) {
        dx->PrepareCtrl(this);
        dx->Fail();
    }
    return 0;
}

CCBObjektNameEdit* CCBObjektNameEdit::EnableControlAndMark(QWidget* dialog, CCBObjektNameEdit* picker, int controlId)
{
    if (QWidget* control = GetDlgItem(dialog, controlId))
        control->setEnabled(true);
    if (picker) {
        // The two flags exclude each other, so one is cleared as the other is set.
        picker->m_wOptions &= ~NoObjectShown;
        picker->m_wOptions |= ShowsObject;
    }
    return picker;
}

void CCBObjektNameEdit::SelectByItemData(long id)
{
    m_lID = id;
    GetList();
    QString text;
    for (int i = 0; i < count(); ++i)
        if (long(itemData(i).toLongLong()) == id) {
            text = itemText(i);
            break;
        }
    m_strName = text;
    SetTheText(text, true);
}

extern "C" void g_OnEditAMIB(QWidget* parent, CVisuDoc* document, CCBObjektName* combo, long /*unused*/,
                             int command, QString* text, long* id, char* letter, int startEmpty)
{
    if (!document || !combo || !text || !id || !letter)
        return;
    // Validate works the id out afresh from the text.
    CDataExchange dx(parent, true);
    if (!combo->Validate(0, &dx))
        return;
    *text = combo->GetName();
    long current = combo->GetID();
    // Quiet for a listed object, a copy or an empty name. A typed unknown name or number
    // is proposed to the editor, and a failed creation is told.
    const bool quiet = current > 0 || command == CmdCopyAsNew || text->isEmpty();
    // Requery comes first and runs even for 0, so the set is up to date before the row is read by
    // id.
    auto reread = [&](long result) {
        if (CDaoUserRecordset* set = document->GetRecordsetForType('A'))
            set->Requery();
        if (result == 0)
            return;
        svAMIB row;
        CDaoUserRecordset* set = document->GetRecordsetForType('A');
        if (set && set->Read(result, &row) == 0) {
            combo->ReInit(row.Name, result);
            *text = row.Name;
        }
    };
    PropertyEntries& e = propertyEntries();
    const int savedCommand = document->currentCommand();
    const qint32 savedObject = document->currentObjectId();
    // An edit needs a listed object. Without one, a command other than new or copy reaches neither
    // branch, and only the text has been updated.
    if (current > 0 && command != CmdNewObject && command != CmdCopyAsNew) {
        *id = current;
        *letter = 'A';
        document->setCurrentCommand(CmdEdit);
        document->setCurrentObjectId(qint32(current));
        const QString name = combo->GetName();
        const long result = callService(e.OnPropertyAMIB, "OnPropertyAMIB", 0, document, &name);
        document->setCurrentCommand(savedCommand);
        document->setCurrentObjectId(savedObject);
        reread(result);
        return;
    }
    if (command == CmdNewObject || (command == CmdCopyAsNew && current > 0 && !text->isEmpty())) {
        document->setCurrentCommand(CmdNewObject);
        document->setCurrentObjectId(startEmpty ? 0 : qint32(current));
        const QString name = combo->GetName();
        // The name is proposed only for an unlisted, non-empty text that did not validate to -2:
        // with id -1 it is passed on, with id 12 it is not.
        const QString* passed = !quiet && current != -2 ? &name : nullptr;
        const long result = callService(e.OnPropertyAMIB, "OnPropertyAMIB", 0, document, passed);
        document->setCurrentCommand(savedCommand);
        document->setCurrentObjectId(savedObject);
        reread(result);
        current = result;
        // On failure the caller's id stays as it was, and the blank letter marks that there is no
        // variable.
        if (current > 0) {
            *id = current;
            *letter = 'A';
        } else {
            *letter = ' ';
            if (!quiet)
                DisplayUserMessage(CCBObjektNameEdit::TextNotCreated, CaptionWarning, MessageBox::Ok);
        }
    }
}
