/*
 * Builds the controls that driver pages share and carries parameter values between the driver
 * record, the combos and the host program. Combos, texts, record keys and control ids are parallel
 * lists joined by index, so a derived page must pass them in one order. The combos must exist
 * before preInitParameters, which turns the texts in m_record into what setUpCombos shows;
 * saveParameters takes them back. Sheet steps enter through event(), and edits end in SetModified.
 * Host functions are looked up by name when needed, and a missing one is skipped or replaced by a
 * default.
 */
#include "PlcDriverPageBase.h"

#include "ControlIds.h"
#include "DriverAdjustment.h"
#include "IpAddressEdit.h"
#include "LanguagePack.h"
#include "PlainParameterCombo.h"
#include "PluginSkeleton.h"
#include "plc_api.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

constexpr int IdName = 1123, IdGroup = 1207, IdProtocol = 2038, IdComment = 2037, IdCycle = 2035;
constexpr unsigned short ComboOptions = 523;
constexpr int CmdNewObject = 32898, CmdCopyAs = 32917, CmdProperties = 32785;

QLabel* newCaption(QWidget* parent, int id)
{
    auto* label = new QLabel(parent);
    driverpage::setControlId(label, id);
    return label;
}

}  // namespace

// Takes an optional sign and the digits after it, and ignores the rest: " 12ms" gives 12 and "-3x"
// gives -3. A text with no digits there, or a number too large for int, gives 0, so the caller
// cannot tell these from a real 0.
int driverpage::leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    return t.left(i).toInt();
}

// Rewrites the text only on an exact match with one of the three names. The number is then read
// from the bare name, because the added "<" would stop leadingNumber at once. "2" gives 1, "3" and
// "-1" give 0; a text without a leading number counts as 0 and so gives 1.
int driverpage::ParityConstant(QString* text)
{
    QString source = *text;
    for (unsigned id : {723u, 722u, 721u}) {
        const QString name = loadText(id);
        if (*text == name) {
            *text = QLatin1Char('<') + name + QLatin1Char('>');
            source = name;
            break;
        }
    }
    const int n = leadingNumber(source);
    return n >= 0 && n <= 2 ? 1 : 0;
}

// The id is also kept as the object name in decimal, so 2035 becomes "2035".
void driverpage::setControlId(QWidget* w, int id)
{
    SetDlgCtrlID(w, id);
    w->setObjectName(QString::number(id));
}

// The span is stored, not copied, so the id array behind it must outlive the page. m_texts gets
// one slot per id here, which lets preInitParameters assign by index.
PlcDriverPageBase::PlcDriverPageBase(QWidget* hostPage, std::span<const int> parameterControls, QWidget* parent)
    : QWidget(parent), m_host(hostPage), m_texts(parameterControls.size()), m_parameterControls(parameterControls)
{
}

PlcDriverPageBase::~PlcDriverPageBase() = default;

void PlcDriverPageBase::addSharedRows(QBoxLayout* layout)
{
    using namespace driverpage;
    auto* shared = new QFormLayout;
    layout->addLayout(shared);
    m_namePlaceholder = new QComboBox(this);
    m_groupPlaceholder = new QComboBox(this);
    m_protocolPlaceholder = new QComboBox(this);
    m_commentPlaceholder = new QLineEdit(this);
    m_cyclePlaceholder = new QLineEdit(this);
    setControlId(m_namePlaceholder, IdName);
    setControlId(m_groupPlaceholder, IdGroup);
    setControlId(m_protocolPlaceholder, IdProtocol);
    setControlId(m_commentPlaceholder, IdComment);
    setControlId(m_cyclePlaceholder, IdCycle);
    auto* cycleRow = new QHBoxLayout;
    cycleRow->addWidget(m_cyclePlaceholder);
    m_cycleUnit = newCaption(this, CycleUnit);
    cycleRow->addWidget(m_cycleUnit);
    m_cycleLabel = newCaption(this, CycleCaption);
    shared->addRow(newCaption(this, NameCaption), m_namePlaceholder);
    shared->addRow(newCaption(this, GroupCaption), m_groupPlaceholder);
    shared->addRow(newCaption(this, ProtocolCaption), m_protocolPlaceholder);
    shared->addRow(m_cycleLabel, cycleRow);
    shared->addRow(newCaption(this, CommentCaption), m_commentPlaceholder);
    // textEdited fires for typing but not for setText, so filling the field from the record does
    // not mark the page.
    connect(m_commentPlaceholder, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_cyclePlaceholder, &QLineEdit::textEdited, this, [this] { SetModified(); });
}

// An id that has no QLabel on this page is passed over, so one caption list can name controls that
// were not built.
void PlcDriverPageBase::setCaptionTexts(std::span<const std::pair<int, unsigned>> captions)
{
    for (const auto& [id, text] : captions)
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(this, id)))
            label->setText(loadText(text));
}

// Appends to m_params in the order of m_parameterControls; comboOf and saveParameters depend on
// equal indexes. elementTypes is read without a bounds check and needs at least as many entries as
// there are controls.
void PlcDriverPageBase::createParameters(QWidget* parent, std::span<const int> elementTypes)
{
    auto create = hostCallback<CreateDriverParameterFn>("g_CreateCCBDriverPage");
    for (size_t i = 0; i < m_parameterControls.size(); ++i) {
        DriverParameterControl* combo = create ? create(parent, elementTypes[i], this) : nullptr;
        // Covers both a host without the factory and a factory that returns null, so m_params
        // holds no null entries.
        if (!combo)
            combo = new PlainParameterCombo(parent);
        m_params.push_back(combo);
        QWidget* w = combo->parameterWidget();
        driverpage::setControlId(w, m_parameterControls[i]);
        w->installEventFilter(this);
        if (auto* box = qobject_cast<QComboBox*>(w))
            connect(box, &QComboBox::editTextChanged, this, [this, box] {
                // The text also changes while the page is being filled. Only a change in the
                // focused combo counts as the user's.
                if (box->hasFocus())
                    SetModified();
            });
    }
}

void PlcDriverPageBase::createAddressEdits(QWidget* parent, int ipControl, int subnetControl)
{
    m_ip = new IpAddressEdit(parent);
    m_subnet = new IpAddressEdit(parent);
    driverpage::setControlId(m_ip, ipControl);
    driverpage::setControlId(m_subnet, subnetControl);
    // Each typed digit, backspace or delete changes the address and marks the page.
    connect(m_ip, &IpAddressEdit::addressChanged, this, [this] { SetModified(); });
    connect(m_subnet, &IpAddressEdit::addressChanged, this, [this] { SetModified(); });
}

// Without init, or without its rows, the earlier values stay; by default both kinds of row are
// shown.
void PlcDriverPageBase::takeInit(const sPlcDriverInit* init)
{
    if (!init)
        return;
    m_document = init->document;
    if (init->rows) {
        m_cycleRowShown = init->rows[0] != 0;
        m_parameterRowsShown = init->rows[1] != 0;
    }
}

void PlcDriverPageBase::preInitParameters(std::span<const char* const> recordKeys)
{
    // The two addresses travel as text in the Baudrate and Databits columns of the record, so
    // m_record must be filled before this runs.
    m_ipValue = quint32(UnpackIpText(m_record.Baudrate));
    m_subnetValue = quint32(UnpackIpText(m_record.Databits));
    for (size_t i = 0; i < m_params.size(); ++i) {
        // Works on a copy: preInitParameter may change the text, and the result goes to m_texts
        // while the record keeps its stored form.
        QString text = *driverText(m_record, QString::fromLatin1(recordKeys[i]));
        m_params[i]->preInitParameter(text);
        m_texts[i] = text;
    }
}

void PlcDriverPageBase::setUpCombos()
{
    // mid(1) drops the leading kind letter that saveParameters stores in front of the value:
    // "K9600" is shown as "9600".
    for (size_t i = 0; i < m_params.size(); ++i)
        m_params[i]->initParameter(m_document, m_texts[i].mid(1), m_parameterControls[i], ComboOptions);
    // A second pass, so that postInitParameter runs only after every combo has been initialised.
    for (DriverParameterControl* combo : m_params)
        combo->postInitParameter();
}

// A host without this callback counts as agreeing.
bool PlcDriverPageBase::hostInitDialog()
{
    auto fn = hostCallback<PlcDriverOnInitDialogFn>("g_DriverOnInitDialog");
    return !fn
           || fn(m_host, m_namePlaceholder, m_groupPlaceholder, m_protocolPlaceholder, m_commentPlaceholder,
                 m_cyclePlaceholder) != 0;
}

bool PlcDriverPageBase::hostExchange(bool save)
{
    auto fn = hostCallback<PlcDriverDoDataExchangeFn>("g_DriverDoDataExchange");
    // A zero answer matters only when saving; when showing, the result is true whatever the host
    // answers.
    return !fn || fn(m_host, save ? 1 : 0, IdName) != 0 || !save;
}

void PlcDriverPageBase::showCycleRow()
{
    for (QWidget* w : {static_cast<QWidget*>(m_cycleLabel), static_cast<QWidget*>(m_cycleUnit)})
        w->setVisible(m_cycleRowShown);
    // The cycle-time edit is the program's own control once moved here.
    if (QWidget* cycle = GetDlgItem(this, IdCycle))
        cycle->setVisible(m_cycleRowShown);
}

// Writes the same kind and text to the caller's record and to m_record, so the page's copy stays
// in step. recordKeys needs an entry for each combo; forced may be shorter, and a missing or empty
// entry means the combo's own value is used.
void PlcDriverPageBase::saveParameters(svDRIVER& driver, std::span<const char* const> recordKeys,
                                       std::span<const QString> forced)
{
    for (size_t i = 0; i < m_params.size(); ++i) {
        DriverParameterControl* combo = m_params[i];
        // Must come before storedKind and storedParameter are read, and runs for forced entries
        // too.
        combo->saveParameter();
        const QString key = QString::fromLatin1(recordKeys[i]);
        const bool isForced = i < forced.size() && !forced[i].isEmpty();
        const quint8 kind = isForced ? quint8('K') : quint8(combo->storedKind());
        // The limit of 31 characters includes the kind letter: a forced value of 40 characters is
        // stored as K and its first 30.
        const QString text = (isForced ? QLatin1Char('K') + forced[i] : combo->storedParameter()).left(31);
        *driverType(driver, key) = kind;
        *driverType(m_record, key) = kind;
        *driverText(driver, key) = text;
        *driverText(m_record, key) = text;
    }
}

// Returns null for an id that is not a parameter combo; the menu handlers then do nothing.
DriverParameterControl* PlcDriverPageBase::comboOf(int controlId) const
{
    for (size_t i = 0; i < m_params.size(); ++i)
        if (m_parameterControls[i] == controlId)
            return m_params[i];
    return nullptr;
}

bool PlcDriverPageBase::event(QEvent* e)
{
    if (e->type() != PlcPageMessage::EventType)
        return QWidget::event(e);
    // The cast relies on the fixed event number alone, so no other event class may use EventType.
    // The sender reads the answer from result once the call returns.
    auto* m = static_cast<PlcPageMessage*>(e);
    switch (m->message) {
    case PLC_PAGE_INITDIALOG: m->result = OnInitDialog(); break;
    case PLC_PAGE_SETACTIVE: m->result = OnSetActive(); break;
    case PLC_PAGE_KILLACTIVE: m->result = DoDataExchange(true) ? 1 : -1; break;
    case PLC_PAGE_APPLY: m->result = OnApply(); break;
    default: m->result = 0; break;
    }
    return true;
}

bool PlcDriverPageBase::eventFilter(QObject* watched, QEvent* e)
{
    // A right click or double click names the combo whose menu the program's commands serve.
    if (e->type() == QEvent::MouseButtonDblClick
        || (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)) {
        if (auto fn = hostCallback<PlcRegisterNameComboFn>("g_RegisterCCBObjektName"))
            fn(static_cast<QWidget*>(watched));
        static_cast<QWidget*>(watched)->setFocus();
    }
    if (auto fn = hostCallback<PlcDriverPreTranslateFn>("g_DriverPreTranslateMessage")) {
        // Only key presses are offered to the host, and a non-zero answer swallows the key before
        // the combo sees it. Mouse events go on to the combo even after the registration above.
        if (e->type() == QEvent::KeyPress && fn(m_host, e, static_cast<QWidget*>(watched)) != 0)
            return true;
    }
    return QWidget::eventFilter(watched, e);
}

void PlcDriverPageBase::SetModified()
{
    // The host is told only on the change from unmodified to modified, not at each keystroke.
    if (m_modified)
        return;
    m_modified = true;
    if (auto fn = hostCallback<PlcDriverSetModifiedFn>("g_DriverOnSetModified"))
        fn(m_host, 1);
}

bool PlcDriverPageBase::OnObjCheckChange(long, int)
{
    SetModified();
    return false;
}

// The three menu handlers differ only in the command number they pass to the combo that has the
// control id.
void PlcDriverPageBase::OnObjNewObj(long, int controlId)
{
    if (DriverParameterControl* combo = comboOf(controlId))
        combo->editParameterVariable(CmdNewObject);
}

void PlcDriverPageBase::OnObjCopyAsObj(long, int controlId)
{
    if (DriverParameterControl* combo = comboOf(controlId))
        combo->editParameterVariable(CmdCopyAs);
}

void PlcDriverPageBase::OnObjPropertiesObj(long, int controlId)
{
    if (DriverParameterControl* combo = comboOf(controlId))
        combo->editParameterVariable(CmdProperties);
}

void PlcDriverPageBase::UpdateUseCounter()
{
    for (DriverParameterControl* combo : m_params)
        combo->updateParameterUseCount();
}

// The host's answer is not used; becoming active cannot be refused here.
int PlcDriverPageBase::OnSetActive()
{
    if (auto fn = hostCallback<PlcDriverHostFn>("g_DriverOnSetActive"))
        fn(m_host);
    return 1;
}

int PlcDriverPageBase::OnApply()
{
    auto fn = hostCallback<PlcDriverHostFn>("g_DriverOnUserApply");
    if (!fn)
        return 0;  // the sheet applies as the program's own page would
    return fn(m_host) ? 1 : -1;
}
