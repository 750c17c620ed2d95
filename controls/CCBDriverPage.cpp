/*
 * Turns a stored driver parameter into a combo box choice and back. PreInit splits the text into
 * kind and value, Init binds the variable list, and PostInit swaps a variable's id for its name,
 * so they run in that order. Validate then sets kind and value from the typed text, OnSave joins
 * them again, and OnUpdateUseCount moves the use counters from the old reference to the new one.
 * Named constants pass through askPage, which lets the surrounding page refuse them.
 */
#include "CCBDriverPage.h"

#include "CDAOStructSet.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "ControlIds.h"
#include "DataExchange.h"
#include "HostFunctions.h"
#include "LanguagePack.h"
#include "ProjectSchema.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QGuiApplication>
#include <QLineEdit>

#include <array>

namespace {

constexpr unsigned TextNotAllowed = 75;
constexpr unsigned TextNotCreated = 51213;
constexpr unsigned TextNoneEntry = 51532;
constexpr int CmdNewObject = 32898;
constexpr int CmdProperties = 32785;

// Baud rate, data bits, stop bits, parity: their constants in list order.
constexpr std::array<unsigned, 6> kBaudRates = {7170, 98, 73, 74, 88, 97};
constexpr std::array<unsigned, 2> kDataBits = {92, 93};
constexpr std::array<unsigned, 2> kStopBits = {95, 96};
// Stored as "K0", "K1", "K2" in this order.
constexpr std::array<unsigned, 3> kParityStored = {723, 722, 721};
// Listed in this order.
constexpr std::array<unsigned, 3> kParityListed = {723, 721, 722};

using OnPropertyAMIBFn = qint32 (*)(CVisuDoc*, const QString*);
using OnEditAMIBFn = void (*)(QWidget*, CVisuDoc*, CCBObjektName*, long, int, QString*, long*, char*, int);

long itemId(const QComboBox* combo, int index) { return long(combo->itemData(index).toLongLong()); }

}  // namespace

CCBDriverPage::CCBDriverPage(QWidget* parent) : CCBObjektName(parent)
{
    m_pfnMinMax = reinterpret_cast<MinMaxFn>(hostFunction("g_DDV_MinMaxInt"));
}

CCBDriverPage::~CCBDriverPage() = default;

CCBDriverPage::ElementConstants CCBDriverPage::constants() const
{
    // The spans point at namespace-scope arrays, so they stay valid after the return. An empty
    // span tells GetList and Validate that the type has no named constants.
    switch (m_nElementType) {
    case 1: return {kBaudRates, UM_DRVPAGE_CONST1, 1532};
    case 2: return {kDataBits, UM_DRVPAGE_CONST2, 1583};
    case 3: return {kStopBits, UM_DRVPAGE_CONST3, 1584};
    case 4: return {kParityListed, UM_DRVPAGE_CONST4, 1585};
    default: return {{}, 0, 0};
    }
}

int CCBDriverPage::askPage(int message, QString* text) const
{
    // An owner set by SetDriverPageOwner wins; otherwise the nearest parent that is a
    // CDriverPageOwner answers. The 0 given without a page counts as a refusal, so no named
    // constant is listed.
    CDriverPageOwner* page = m_drvOwner;
    for (QWidget* w = parentWidget(); !page && w; w = w->parentWidget())
        page = dynamic_cast<CDriverPageOwner*>(w);
    return page ? page->OnDrvPageConst(message, text) : 0;
}

QString CCBDriverPage::parityName(int value) const
{
    // Value must be 0 to 2, the range both callers keep to.
    return QLatin1Char('<') + loadText(kParityStored[std::size_t(value)]) + QLatin1Char('>');
}

void CCBDriverPage::failAt(CDataExchange* dx)
{
    setFocus();
    if (dx) {
        dx->PrepareCtrl(this);
        dx->Fail();
    }
}

void CCBDriverPage::PreInit(QString& parameter)
{
    // Example: "A17" gives kind 'A', previous reference 17 and value "17". Any kind other than 'A'
    // or 'K' leaves the value empty and no previous reference.
    m_lPrevRef = 0;
    m_cKind = parameter.isEmpty() ? ' ' : char(parameter.at(0).toLatin1());
    if (m_cKind == 'A')
        m_lPrevRef = parameter.mid(1).toLong();
    if (m_cKind != 'A' && m_cKind != 'K') {
        m_strValue.clear();
        m_lPrevRef = 0;
        return;
    }
    // K1 turns into K plus the bracketed text 722, the entry at index 1; a number outside 0 to 2
    // stays as it is.
    if (m_nElementType == 4 && m_cKind == 'K') {
        bool ok = false;
        const int value = parameter.mid(1).toInt(&ok);
        if (ok && value >= 0 && value <= 2)
            parameter = QLatin1Char('K') + parityName(value);
    }
    m_strValue = parameter.mid(1, ValueLength);
}

void CCBDriverPage::Init(CVisuDoc* document, const QString& name, int controlId, unsigned short options)
{
    m_nCtrlID = controlId;
    m_pDoc = document;
    CCBObjektName::Init(document ? document->GetNameListForType('A') : nullptr, name, controlId, options);
}

void CCBDriverPage::PostInit()
{
    // The parameter is joined first, while m_strValue still holds the id; below, it becomes the
    // variable's name for display. A record that cannot be read gives an empty name.
    m_strParameter = QLatin1Char(m_cKind) + m_strValue;
    if (m_cKind == 'A') {
        m_lID = m_strValue.toLong();
        svAMIB row;
        CDaoUserRecordset set(VAMIB_Def, m_pDoc ? m_pDoc->GetDatabase() : nullptr);
        m_strValue = (m_lID > 0 && m_pDoc && set.Read(m_lID, &row) == 0) ? row.Name : QString();
    }
    ReInit(m_strValue, 0);
    m_wOptions |= OBJNAME_NO_OBJECT;
}

void CCBDriverPage::GetList()
{
    const ElementConstants table = constants();
    if (table.texts.empty())
        CCBObjektName::GetList();
    else
        GetListWithConstants(table.texts);
}

void CCBDriverPage::GetListWithConstants(std::span<const unsigned> texts)
{
    // -1 marks a list not yet filled; with another state the call returns at once.
    if (m_nFillState != -1)
        return;
    m_nFillState = 0;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    const bool blocked = blockSignals(true);
    clear();
    m_nTempIndex = -1;
    m_nCurrent = -1;
    if (m_pNameList)
        m_pNameList->GetList();
    m_nEntryCount = m_pNameList ? m_pNameList->GetCount() : 0;
    const int message = constants().message;
    long data = FirstConstantData;
    for (unsigned textId : texts) {
        QString text = loadText(textId);
        if (askPage(message, &text) != 0)
            addItem(text, QVariant::fromValue<qlonglong>(data));
        // Counts down for refused constants too, so the number tells the position in the table: if
        // the second baud rate is refused, the third still carries -6.
        --data;
    }
    for (int i = 1; i < m_nEntryCount; ++i) {
        const long id = m_pNameList->GetID(i);
        if (id >= 0)
            addItem(m_pNameList->GetName(i), QVariant::fromValue<qlonglong>(id));
    }
    if (m_wOptions & OBJNAME_NONE_ENTRY) {
        insertItem(0, loadText(TextNoneEntry), QVariant::fromValue<qlonglong>(0));
        if (m_lID == 0) {
            setCurrentIndex(0);
            m_strName = itemText(0);
        }
    }
    // Comes after the none entry is inserted, as that shifts the other indexes by one.
    if (!m_strName.isEmpty()) {
        SetTheText(m_strName, true);
        if (isListedEntry(m_nCurrent))
            m_lID = itemId(this, m_nCurrent);
    }
    blockSignals(blocked);
    setUpdatesEnabled(true);
    QGuiApplication::restoreOverrideCursor();
    SelectObj();
}

int CCBDriverPage::Validate(int minimum, int maximum, long ownId, CDataExchange* dx)
{
    // While loading, or when the field is hidden, nothing is checked and kind and value keep their
    // state; OnSave allows for that.
    if (dx && !(dx->m_bSaveAndValidate && isVisible()))
        return 1;
    if (!dx)
        m_strName = lineEdit()->text();
    const int result = CCBObjektName::Validate(ownId, dx);
    if (!result) {
        failAt(dx);
        return 0;
    }
    // Ids below -1 stand for constants, the named ones from -4 down. The page judges a copy of the
    // text, so a rewrite by the page does not touch m_strName.
    if (m_lID < -1) {
        const ElementConstants table = constants();
        if (!table.texts.empty()) {
            QString candidate = m_strName;
            if (askPage(table.message, &candidate) == 0) {
                DisplaySelectableValues(table.labelControl, table.texts);
                failAt(dx);
                return 0;
            }
        } else if ((m_nElementType == 5 || m_nElementType == 6) && m_pfnMinMax) {
            setFocus();
            if (dx)
                dx->PrepareCtrl(this);
            // Text that is no number converts to 0 and is tested as 0. An accepted 250 gets kind
            // 'K' and value "250", which OnSave joins to "K250".
            m_pfnMinMax(dx, m_strName.trimmed().toLong(), minimum, maximum);
            if (dx && dx->failed())
                return 0;
        }
        m_strValue = m_strName.left(ValueLength);
        m_cKind = 'K';
        return result;
    }
    if (m_lID == 0 || m_lID == -1) {
        const QString name = m_strName.trimmed();
        // An allowed empty field or the none entry is no parameter, not a variable to create.
        const bool noParameter = m_lID == 0 && (name.isEmpty() || (m_nCurrent >= 0 && itemId(this, m_nCurrent) == 0));
        if (noParameter) {
            m_strValue.clear();
            m_cKind = ' ';
            return result;
        }
        // -1 means there was no name or document to work with, 0 that nothing was created; both
        // end in the message below.
        long id = -1;
        if (!name.isEmpty() && m_pDoc) {
            id = 0;
            if (auto create = reinterpret_cast<OnPropertyAMIBFn>(hostFunction("OnPropertyAMIB"))) {
                // The document's current command and object are set for a new object with id 0
                // during the call, then put back so that the rest of the program finds them
                // unchanged.
                const int command = m_pDoc->currentCommand();
                const qint32 object = m_pDoc->currentObjectId();
                m_pDoc->setCurrentCommand(CmdNewObject);
                m_pDoc->setCurrentObjectId(0);
                id = create(m_pDoc, &name);
                m_pDoc->setCurrentCommand(command);
                m_pDoc->setCurrentObjectId(object);
            }
            if (CDaoUserRecordset* amibs = m_pDoc->GetRecordsetForType('A'))
                amibs->Requery();
            svAMIB row;
            CDaoUserRecordset set(VAMIB_Def, m_pDoc->GetDatabase());
            if (id > 0 && set.Read(id, &row) == 0)
                ReInit(row.Name, id);
        }
        if (id <= 0) {
            m_strValue.clear();
            m_cKind = ' ';
            DisplayUserMessage(TextNotCreated, CaptionWarning, MessageBox::Ok | MessageBox::IconWarning);
        } else {
            m_lID = id;
            m_strValue = QString::number(id);
            m_cKind = 'A';
        }
        // The page shows the outcome before anything is stored.
        failAt(dx);
        return 0;
    }
    m_strValue = QString::number(m_lID);
    m_cKind = 'A';
    return result;
}

// Asks the page again for each constant, so the message reflects what it allows now and not what
// was allowed when the list was filled.
void CCBDriverPage::DisplaySelectableValues(int labelControlId, std::span<const unsigned> texts)
{
    QWidget* labelControl = parentWidget() ? GetDlgItem(parentWidget(), labelControlId) : nullptr;
    QString label = labelControl ? labelControl->property("text").toString() : QString();
    QStringList allowed;
    const int message = constants().message;
    for (unsigned textId : texts) {
        QString text = loadText(textId);
        if (askPage(message, &text) != 0)
            allowed.append(text);
    }
    DisplayUserMessage(TextNotAllowed, CaptionError, MessageBox::Ok | MessageBox::IconError, label,
                       allowed.join(QStringLiteral(",\n")));
}

void CCBDriverPage::EditAMIB(int command)
{
    QString text = lineEdit()->text();
    // The editor gets pointers to the id and kind of this object and writes its result there; the
    // final 1 makes a new variable start from object 0 instead of the current one.
    if (auto edit = reinterpret_cast<OnEditAMIBFn>(hostFunction("g_OnEditAMIB")))
        edit(parentWidget(), m_pDoc, this, m_nCtrlID, command, &text, &m_lID, &m_cKind, 1);
    if (command == CmdProperties)
        m_strValue = m_lID > 0 ? QString::number(m_lID) : QStringLiteral("0");
}

void CCBDriverPage::OnSave()
{
    // Worked out afresh on each save; it stays 0 for a constant or no parameter, which lets
    // OnUpdateUseCount release the old variable.
    m_lNewRef = 0;
    if (m_cKind == 'A') {
        // The reference is stored by id: a field the page did not check (hidden) still
        // shows the variable's name, and a missing variable leaves no parameter.
        if (m_lID > 0) {
            m_lNewRef = m_lID;
            m_strValue = QString::number(m_lID);
        } else {
            m_cKind = ' ';
            m_strValue.clear();
        }
    } else if (m_cKind != 'K') {
        m_cKind = ' ';
    }
    // Turns the shown parity name back into its number, ignoring case: the bracketed text 722
    // matches at value 1 and is stored as K1. Other text falls through to the general form.
    if (m_cKind == 'K' && m_nElementType == 4) {
        for (int value = 0; value < 3; ++value) {
            if (m_strName.compare(parityName(value), Qt::CaseInsensitive) == 0) {
                m_strParameter = QStringLiteral("K%1").arg(value);
                return;
            }
        }
    }
    m_strParameter = QLatin1Char(m_cKind) + m_strValue;
}

void CCBDriverPage::OnUpdateUseCount()
{
    // Needs OnSave first. Going from 5 to 9 takes one from variable 5 and adds one to 9; copying
    // the reference at the end makes a repeated call do nothing.
    if (m_lPrevRef == m_lNewRef)
        return;
    if (m_pDoc) {
        CDAOStructSet set(VAMIB_Def, m_pDoc->GetDatabase());
        if (m_lPrevRef != 0)
            set.MoveCounter(m_lPrevRef, -1);
        if (m_lNewRef != 0)
            set.MoveCounter(m_lNewRef, +1);
    }
    m_lPrevRef = m_lNewRef;
}
