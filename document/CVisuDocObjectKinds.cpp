// Object kinds by table code: the record set, counting set, name list, display name and
// object name of a kind, and the property editor entry around the current-object protocol.
#include "CVisuDoc.h"

#include "CDAOStructSet.h"
#include "DocumentShell.h"
#include "LanguagePack.h"
#include "MissingService.h"
#include "PropertyEntries.h"

#include <QVariant>

namespace {

// Maps a one-byte kind code, mostly a letter, to the document's record set and name list, to a
// display text and to an editor. The lookups mask the code to its low byte and answer an unknown
// one with null, 0 or an empty text. GetObjectName goes through GetRecordsetForType to read a row
// and then single fields of it. EditObject leaves the id, command and object type in document
// members before it calls the service for the kind; command and type are put back when it returns.
constexpr unsigned TextNoObject = 51532;

// The document table of a code; DocTableCount for none.
DocTable tableOfCode(int code)
{
    // A code above 127 held in a signed char arrives negative; the mask brings it back to the
    // table's value, so -110 becomes 146.
    code &= 0xFF;
    // Code 0 means no kind; without this test it would match a table whose own code is 0.
    if (code == 0)
        return DocTableCount;
    for (int t = 0; t < DocTableCount; ++t) {
        if (docTableInfo(DocTable(t)).code == code)
            return DocTable(t);
    }
    return DocTableCount;
}

struct TypeNameEntry {
    int code;
    unsigned text;
};

// GetTypeName searches this from the front. The text numbers have gaps (51853 is followed by
// 51856), so a text can't be computed from an entry's position.
constexpr TypeNameEntry TypeNames[] = {
    {' ', 51831}, {'K', 51832}, {'X', 51833}, {'A', 51834}, {'D', 51835}, {'S', 51836}, {'C', 51837},
    {'B', 51838}, {'H', 51839}, {'G', 51840}, {'T', 51841}, {'P', 51842}, {'Z', 51843}, {'R', 51844},
    {'Y', 51845}, {'U', 51846}, {'V', 51847}, {'h', 51848}, {'e', 51849}, {'s', 51850}, {'o', 51851},
    {'d', 51852}, {'t', 51853}, {'W', 51856}, {129, 51857}, {'i', 51858}, {'L', 51859}, {130, 51860},
    {131, 51861}, {132, 51862}, {133, 51863}, {134, 51864}, {135, 51865}, {136, 51866}, {138, 51867},
    {139, 51868}, {140, 51869}, {141, 51870}, {144, 51871}, {'E', 51872}, {'F', 51873}, {'I', 51874},
    {142, 51875}, {143, 51876}, {145, 51877}, {'J', 51878}, {'M', 51879}, {'O', 51880}, {146, 51882},
    {'p', 51894}, {'N', 51897},
};

// One field of the row a set just read, as text.
QString currentText(CDaoUserRecordset& set, const QString& field)
{
    // SetFieldMode gives the place where GetFieldValue puts the value. The text is made before
    // SetRecordMode returns the set to whole rows, which must happen on a failed read too; that
    // read yields an empty text.
    QVariant* value = set.SetFieldMode(field);
    const QString text = set.GetFieldValue() == 0 ? value->toString() : QString();
    set.SetRecordMode();
    return text;
}

// Puts the caller's command and object type back, on every path out of EditObject, and
// counts the property sheets open on the document.
// The sheets count their own depth (first show to window gone).
class ProtocolScope {
public:
    // Must be constructed before EditObject changes the command or type, because it remembers the
    // values it finds here.
    explicit ProtocolScope(CVisuDoc& doc)
        : m_doc(doc), m_command(doc.currentCommand()), m_type(doc.currentObjectType())
    {
    }
    ~ProtocolScope()
    {
        m_doc.setCurrentCommand(m_command);
        m_doc.setCurrentObjectType(m_type);
    }
    // A copy would put the old values back a second time, at the end of its own life.
    ProtocolScope(const ProtocolScope&) = delete;
    ProtocolScope& operator=(const ProtocolScope&) = delete;

private:
    CVisuDoc& m_doc;
    int m_command;
    qint16 m_type;
};

// Sets the sheet-without-draw-object flag for the call and resets it afterwards.
class WithoutDrawObject {
public:
    explicit WithoutDrawObject(CVisuDoc& doc) : m_doc(doc) { m_doc.setSheetWithoutDrawObject(1); }
    ~WithoutDrawObject() { m_doc.setSheetWithoutDrawObject(0); }
    WithoutDrawObject(const WithoutDrawObject&) = delete;
    WithoutDrawObject& operator=(const WithoutDrawObject&) = delete;

private:
    CVisuDoc& m_doc;
};

// The main-window command that opens a page of this [State] in its editor; 0 for none.
int pageWindowCommand(qint8 state)
{
    // The whole value is compared, not single bits: 96 gives 33017, while 33 gives 0 and opens
    // nothing.
    switch (state) {
    case 0:
    case 1:
        return 33013;
    case 32:
        return 33016;
    case 64:
        return 33014;
    case 96:
        return 33017;
    default:
        return 0;
    }
}

}  // namespace

// Tells the kinds whose rows GetObjectName may read by id. It is narrower than TypeNames: 'K', 'Y'
// and 'J' have a display name but are refused here.
bool IsObjectTypeLetter(int code)
{
    switch (code & 0xFF) {
    case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'G': case 'H': case 'I': case 'L':
    case 'M': case 'N': case 'O': case 'P': case 'R': case 'S': case 'T': case 'U': case 'V': case 'W':
    case 'X': case 'Z': case 'p': case 146:
        return true;
    default:
        return false;
    }
}

// The document keeps ownership of the returned set; callers must not delete it.
CDaoUserRecordset* CVisuDoc::GetRecordsetForType(int code) const
{
    const DocTable table = tableOfCode(code);
    return table == DocTableCount ? nullptr : m_sets[table].get();
}

CDAOStructSet* CVisuDoc::GetStructSetForType(int code) const
{
    const DocTable table = tableOfCode(code);
    // The kind is tested first because the static_cast below checks nothing at run time; a set of
    // another kind must end here as null.
    if (table == DocTableCount || docTableInfo(table).kind != DocSetKind::Counting)
        return nullptr;
    return static_cast<CDAOStructSet*>(m_sets[table].get());
}

CNameList* CVisuDoc::GetNameListForType(int code) const
{
    const DocTable table = tableOfCode(code);
    return table == DocTableCount ? nullptr : m_nameLists[table].get();
}

// Returns 1 with the text filled, or 0 with it empty, both for an unknown code and for a text that
// loads empty.
int CVisuDoc::GetTypeName(QString& text, int code) const
{
    text.clear();
    code &= 0xFF;
    for (const TypeNameEntry& entry : TypeNames) {
        if (entry.code == code) {
            text = loadText(entry.text);
            return text.isEmpty() ? 0 : 1;
        }
    }
    return 0;
}

void CVisuDoc::GetObjectName(QString& name, int code, qint32 id, QString* second)
{
    name.clear();
    code &= 0xFF;
    // These two must be handled before the letter test, which refuses both and would leave the
    // name empty.
    if (code == ' ' || code == 'K') {
        name = loadText(TextNoObject);
        return;
    }
    if (!IsObjectTypeLetter(code))
        return;
    CDaoUserRecordset* set = GetRecordsetForType(code);
    // The read also makes the row current, and currentText below depends on that.
    if (!set || set->Read(id) != 0)
        return;
    name = currentText(*set, QStringLiteral("[Name]"));
    // For other kinds, and on the early returns above, the caller's second string is left
    // untouched.
    if (code == 'U' && second)
        *second = currentText(*set, QStringLiteral("[PcInfo]"));
}

// Returns what the kind's service returns, or 0 for an unknown code and for a page opened in its
// editor.
int CVisuDoc::EditObject(int code, qint32 id, const QString* name, int command, qint16 extra)
{
    // An empty name counts as no name, so the services get either null or a text with content.
    if (name && name->isEmpty())
        name = nullptr;
    ProtocolScope scope(*this);
    m_nCurrentObjectID = id;
    // An explicit command wins. With command 0 the id decides: id 7 means Edit, id 0 means New.
    m_nCurrentCommand = command != 0 ? command : (id != 0 ? DocCommand::Edit : DocCommand::New);

    PropertyEntries& entries = propertyEntries();
    switch (code & 0xFF) {
    case 'A':
        return callService(entries.OnPropertyAMIB, "OnPropertyAMIB", 0, this, name);
    case 'B':
    case 'p': {
        // 'B' and 'p' share one service and differ only in this member, so it is set on both
        // paths.
        m_nPointerVariant = (code & 0xFF) == 'p' ? 1 : 0;
        WithoutDrawObject flag(*this);
        return callService(entries.OnPropertyBMIB, "OnPropertyBMIB", 0, this, name);
    }
    case 'C':
        return callService(entries.OnPropertyCurve, "OnPropertyCurve", 0, this, name);
    case 'D':
        return callService(entries.OnPropertyDMIB, "OnPropertyDMIB", 0, this, name);
    case 'E':
        // 'E' and 'F' share one service too; type 2 or 3 tells it which is meant. The scope
        // restores the caller's type afterwards.
        m_nCurrentObjectType = 2;
        return callService(entries.OnPropertyStoermeld, "OnPropertyStoermeld", 0, this);
    case 'F':
        m_nCurrentObjectType = 3;
        return callService(entries.OnPropertyStoermeld, "OnPropertyStoermeld", 0, this);
    case 'G': {
        m_newGraphicListSize = QSize(24, 24);
        svGMIB gmib;
        // Graphic lists marked by bit 7 of [State] are the other variant of the sheet.
        if (id != 0 && m_sets[TabGmib]->Read(id, &gmib) == 0 && (gmib.State & 0x80) != 0)
            m_nCurrentObjectType = 16;
        return callService(entries.OnPropertyGMIB, "OnPropertyGMIB", 0, this, static_cast<const QString*>(nullptr));
    }
    case 'H': {
        WithoutDrawObject flag(*this);
        return callService(entries.OnPropertyHMIB, "OnPropertyHMIB", 0, this, name);
    }
    case 'I':
        return callService(entries.OnPropertySystemMSG, "OnPropertySystemMSG", 0, this);
    case 'L':
        return callService(entries.OnPropertyLanguage, "OnPropertyLanguage", 0, this, 1);
    case 'N':
        return callService(entries.OnPropertyCollection, "OnPropertyCollection", 0, this);
    case 'P': {
        // Any command but Edit takes the sheet, even when an id is given.
        if (m_nCurrentCommand != DocCommand::Edit)
            return callService(entries.OnPropertyFtast, "OnPropertyFtast", 0, this, m_nCurrentLanguage - 1);
        // Editing a page opens it in its editor rather than in a sheet.
        svFTAST page;
        // A page that can't be read opens nothing, since its State is needed to choose the editor.
        if (m_sets[TabFtast]->Read(id, &page) != 0)
            return 0;
        const int windowCommand = pageWindowCommand(qint8(page.State));
        if (windowCommand == 0)
            return 0;
        // The main window gets the command only when no view could be activated for this page.
        if (!ActivateViewForPage(id))
            callService(documentShell().sendMainWindowCommand, "CMainFrame", windowCommand);
        return 0;
    }
    case 'R':
        return callService(entries.OnPropertyRecipe, "OnPropertyRecipe", 0, this);
    case 'S':
        return callService(entries.OnPropertySMIB, "OnPropertySMIB", 0, this, name, extra);
    case 'T':
        return callService(entries.OnPropertyTMIB, "OnPropertyTMIB", 0, this, name);
    case 'g':
        return callService(entries.OnPropertySemigrafic, "OnPropertySemigrafic", 0, this, name);
    case 'U':
        return callService(entries.OnPropertyPC, "OnPropertyPC", 0, this, 0, 1);
    case 'V':
        m_nCurrentObjectType = 29;
        return callService(entries.OnPropertyDriver, "OnPropertyDriver", 0, this, 0);
    case 'X':
        return callService(entries.ShowChoiceDialog, "ShowChoiceDialog", 0, this);
    case 'Z':
        return callService(entries.OnPropertyPrint, "OnPropertyPrint", 0, this);
    case 146:
        return callService(entries.OnPropertyStation, "OnPropertyStation", 0, this, 0, -1, 1);
    default:
        return 0;
    }
}
