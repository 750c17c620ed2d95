#include "CPageDRIVER___Netrun.h"

#include "ControlIds.h"
#include "DataExchange.h"
#include "DriverAdjustment.h"
#include "IpAddressEdit.h"
#include "LanguagePack.h"
#include "NetrunAnswers.h"
#include "PlainParameterCombo.h"
#include "PluginSkeleton.h"
#include "UserMessages.h"
#include "plc_api.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextPage = 51550, TextComment = 83501, TextCycleUnit = 81421, TextSaveAnyway = 83500;
constexpr unsigned CaptionQuestion = 51554;
constexpr unsigned BoxYesNoQuestion = 0x04 | 0x20;
constexpr int AnswerYes = 6;

constexpr int IdName = 1123, IdGroup = 1207, IdProtocol = 2038, IdComment = 2037, IdCycle = 2035;
constexpr int IdCycleUnit = 2049, IdParameterBox = 2048, IdIpAddress = 1056, IdSubnet = 1011;
constexpr int IdIpLabel = 1532, IdSubnetLabel = 1583;
constexpr unsigned short ComboOptions = 523;
constexpr int CmdNewObject = 32898, CmdCopyAs = 32917, CmdProperties = 32785;

constexpr int ElementTypes[] = {3, 4, 5, 6, 8, 9, 10, 11, 12};
constexpr int LabelControls[] = {1584, 1585, 1534, 1536, 1587, 1588, 1589, 1590, 1591};
constexpr unsigned LabelTexts[] = {106, 107, 108, 109, 111, 112, 113, 114, 115};
constexpr const char* RecordKeys[] = {"Stopbits", "Parity", "StationNo", "MaxStationNo", "Retry",
                                      "Timeout",  "Parameter1", "Parameter2", "Parameter3"};
enum { Stopbits, Parity, StationNo, MaxStationNo };

int leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    return t.left(i).toInt();
}

void setControlId(QWidget* w, int id)
{
    SetDlgCtrlID(w, id);
    w->setObjectName(QString::number(id));
}

QLabel* newLabel(QWidget* parent, int id, unsigned textId)
{
    auto* label = new QLabel(loadText(textId), parent);
    setControlId(label, id);
    return label;
}

}  // namespace

const std::array<int, CPageDRIVER___Netrun::ParameterCount>& CPageDRIVER___Netrun::parameterControls()
{
    static const std::array<int, ParameterCount> ids = {1023, 1028, 1058, 1061, 1044, 1046, 1048, 1050, 1052};
    return ids;
}

CPageDRIVER___Netrun::CPageDRIVER___Netrun(QWidget* hostPage, QWidget* parent) : QWidget(parent), m_host(hostPage)
{
    buildControls();
}

CPageDRIVER___Netrun::~CPageDRIVER___Netrun() = default;

void CPageDRIVER___Netrun::buildControls()
{
    setWindowTitle(loadText(TextPage));
    auto* layout = new QVBoxLayout(this);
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
    m_cycleUnit = newLabel(this, IdCycleUnit, TextCycleUnit);
    m_cycleLabel = newLabel(this, 2046, 21008);
    cycleRow->addWidget(m_cycleUnit);
    shared->addRow(newLabel(this, 2044, 21006), m_namePlaceholder);
    shared->addRow(newLabel(this, 1489, 51448), m_groupPlaceholder);
    shared->addRow(newLabel(this, 2045, 21007), m_protocolPlaceholder);
    shared->addRow(m_cycleLabel, cycleRow);
    shared->addRow(newLabel(this, 51789, TextComment), m_commentPlaceholder);
    connect(m_commentPlaceholder, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_cyclePlaceholder, &QLineEdit::textEdited, this, [this] { SetModified(); });

    m_parameterBox = new QGroupBox(loadText(21009), this);
    setControlId(m_parameterBox, IdParameterBox);
    m_grid = new QGridLayout(m_parameterBox);
    layout->addWidget(m_parameterBox);
    layout->addStretch(1);

    m_ip = new IpAddressEdit(m_parameterBox);
    m_subnet = new IpAddressEdit(m_parameterBox);
    setControlId(m_ip, IdIpAddress);
    setControlId(m_subnet, IdSubnet);
    // Each typed digit, backspace or delete changes the address and marks the page.
    connect(m_ip, &IpAddressEdit::addressChanged, this, [this] { SetModified(); });
    connect(m_subnet, &IpAddressEdit::addressChanged, this, [this] { SetModified(); });
    m_grid->addWidget(newLabel(m_parameterBox, IdIpLabel, 6016), 0, 0);
    m_grid->addWidget(m_ip, 1, 0);
    m_grid->addWidget(newLabel(m_parameterBox, IdSubnetLabel, 6017), 0, 1);
    m_grid->addWidget(m_subnet, 1, 1);

    auto create = hostCallback<CreateDriverParameterFn>("g_CreateCCBDriverPage");
    for (int i = 0; i < ParameterCount; ++i) {
        DriverParameterControl* combo = create ? create(m_parameterBox, ElementTypes[i], this) : nullptr;
        if (!combo)
            combo = new PlainParameterCombo(m_parameterBox);
        m_params[size_t(i)] = combo;
        QWidget* w = combo->parameterWidget();
        setControlId(w, parameterControls()[size_t(i)]);
        w->installEventFilter(this);
        if (auto* box = qobject_cast<QComboBox*>(w))
            connect(box, &QComboBox::editTextChanged, this, [this, box] {
                if (box->hasFocus())
                    SetModified();
            });
        const int row = 2 + (i / 2) * 2, column = i % 2;
        m_grid->addWidget(newLabel(m_parameterBox, LabelControls[i], LabelTexts[i]), row, column);
        m_grid->addWidget(w, row + 1, column);
    }
}

void CPageDRIVER___Netrun::setCaptions()
{
    for (int i = 0; i < ParameterCount; ++i)
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(this, LabelControls[i])))
            label->setText(loadText(LabelTexts[i]));
}

DriverParameterControl* CPageDRIVER___Netrun::comboOf(int controlId) const
{
    for (int i = 0; i < ParameterCount; ++i)
        if (parameterControls()[size_t(i)] == controlId)
            return m_params[size_t(i)];
    return nullptr;
}

bool CPageDRIVER___Netrun::event(QEvent* e)
{
    if (e->type() != PlcPageMessage::EventType)
        return QWidget::event(e);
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

bool CPageDRIVER___Netrun::eventFilter(QObject* watched, QEvent* e)
{
    // A right click or double click names the combo whose menu the program's commands serve.
    if (e->type() == QEvent::MouseButtonDblClick
        || (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)) {
        if (auto fn = hostCallback<PlcRegisterNameComboFn>("g_RegisterCCBObjektName"))
            fn(static_cast<QWidget*>(watched));
        static_cast<QWidget*>(watched)->setFocus();
    }
    if (auto fn = hostCallback<PlcDriverPreTranslateFn>("g_DriverPreTranslateMessage")) {
        if (e->type() == QEvent::KeyPress && fn(m_host, e, static_cast<QWidget*>(watched)) != 0)
            return true;
    }
    return QWidget::eventFilter(watched, e);
}

void CPageDRIVER___Netrun::SetModified()
{
    if (m_modified)
        return;
    m_modified = true;
    if (auto fn = hostCallback<PlcDriverSetModifiedFn>("g_DriverOnSetModified"))
        fn(m_host, 1);
}

bool CPageDRIVER___Netrun::OnObjCheckChange(long, int)
{
    SetModified();
    return false;
}

void CPageDRIVER___Netrun::OnObjNewObj(long, int controlId)
{
    if (DriverParameterControl* combo = comboOf(controlId))
        combo->editParameterVariable(CmdNewObject);
}

void CPageDRIVER___Netrun::OnObjCopyAsObj(long, int controlId)
{
    if (DriverParameterControl* combo = comboOf(controlId))
        combo->editParameterVariable(CmdCopyAs);
}

void CPageDRIVER___Netrun::OnObjPropertiesObj(long, int controlId)
{
    if (DriverParameterControl* combo = comboOf(controlId))
        combo->editParameterVariable(CmdProperties);
}

int CPageDRIVER___Netrun::OnDrvPageConst(int message, QString* text)
{
    switch (message) {
    case 3035: {
        const int n = leadingNumber(*text);
        return n >= 0 && n <= 2 ? 1 : 0;
    }
    case 3036: {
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
    default: return 1;
    }
}

void CPageDRIVER___Netrun::Load(const svDRIVER& driver, const sPlcDriverInit* init)
{
    m_record = driver;
    m_ipValue = quint32(UnpackIpText(driver.Baudrate));
    m_subnetValue = quint32(UnpackIpText(driver.Databits));
    if (init) {
        m_document = init->document;
        if (init->rows) {
            m_cycleRowShown = init->rows[0] != 0;
            m_parameterRowsShown = init->rows[1] != 0;
        }
    }
    for (int i = 0; i < ParameterCount; ++i) {
        QString text = *driverText(m_record, QString::fromLatin1(RecordKeys[i]));
        m_params[size_t(i)]->preInitParameter(text);
        m_texts[size_t(i)] = text;
    }
    m_forced = {};
    LoadOptions(driver);
    if (m_initialised) {
        setUpCombos();
        m_ip->setAddress(m_ipValue);
        m_subnet->setAddress(m_subnetValue);
        ShowOptions();
        applyShowFlags();
    }
}

void CPageDRIVER___Netrun::applyShowFlags()
{
    // A hidden combo is not checked, so a page without parameter rows stores them as loaded.
    m_parameterBox->setVisible(m_parameterRowsShown);
    for (QWidget* w : {static_cast<QWidget*>(m_cycleLabel), static_cast<QWidget*>(m_cycleUnit)})
        w->setVisible(m_cycleRowShown);
    // The cycle-time edit is the program's own control once moved here.
    if (QWidget* cycle = GetDlgItem(this, IdCycle))
        cycle->setVisible(m_cycleRowShown);
}

void CPageDRIVER___Netrun::setUpCombos()
{
    for (int i = 0; i < ParameterCount; ++i)
        m_params[size_t(i)]->initParameter(m_document, m_texts[size_t(i)].mid(1), parameterControls()[size_t(i)],
                                           ComboOptions);
    for (DriverParameterControl* combo : m_params)
        combo->postInitParameter();
}

int CPageDRIVER___Netrun::OnInitDialog()
{
    setCaptions();
    int result = 1;
    if (auto fn = hostCallback<PlcDriverOnInitDialogFn>("g_DriverOnInitDialog"))
        result = fn(m_host, m_namePlaceholder, m_groupPlaceholder, m_protocolPlaceholder, m_commentPlaceholder,
                    m_cyclePlaceholder);
    setUpCombos();
    m_ip->setAddress(m_ipValue);
    m_subnet->setAddress(m_subnetValue);
    m_initialised = true;
    ShowOptions();
    applyShowFlags();
    m_modified = false;
    return result ? 1 : -1;
}

bool CPageDRIVER___Netrun::check(CDataExchange& dx, int index, int minimum, int maximum)
{
    return dx.failed() || m_params[size_t(index)]->validateParameter(minimum, maximum, 0, &dx) != 0;
}

bool CPageDRIVER___Netrun::CheckParameters(CDataExchange& dx)
{
    // Stop bits and parity are checked against their constants (messages 3035, 3036).
    bool ok = check(dx, Stopbits, 0, 2) && check(dx, Parity, 0, 2) && check(dx, StationNo, 0, 32);
    if (ok) {
        DriverParameterControl* station = m_params[StationNo];
        auto* stationBox = qobject_cast<QComboBox*>(station->parameterWidget());
        const int lowest = station->storedKind() == 'K' && stationBox ? leadingNumber(stationBox->currentText()) : 0;
        ok = check(dx, MaxStationNo, lowest, 32);
    }
    for (int index = MaxStationNo + 1; index < ParameterCount; ++index)
        ok = ok && check(dx, index, 0, 0);
    return ok && !dx.failed();
}

bool CPageDRIVER___Netrun::DoDataExchange(bool save)
{
    if (auto fn = hostCallback<PlcDriverDoDataExchangeFn>("g_DriverDoDataExchange")) {
        if (fn(m_host, save ? 1 : 0, IdName) == 0 && save)
            return false;
    }
    if (!save) {
        m_ip->setAddress(m_ipValue);
        m_subnet->setAddress(m_subnetValue);
        ShowOptions();
        return true;
    }
    m_ipValue = m_ip->address();
    m_subnetValue = m_subnet->address();
    m_forced = {};
    CDataExchange dx(this, true);
    if (!TakeOptions(dx))
        return false;
    if (CheckParameters(dx))
        return true;
    return OfferSaveInvalid();
}

bool CPageDRIVER___Netrun::OfferSaveInvalid()
{
    if (!NetrunMayOfferSaveInvalid())
        return false;
    if (DisplayUserMessage(TextSaveAnyway, CaptionQuestion, BoxYesNoQuestion) != AnswerYes)
        return false;
    // Every typed number stands as it was typed.
    for (int i = 0; i < ParameterCount; ++i) {
        auto* box = qobject_cast<QComboBox*>(m_params[size_t(i)]->parameterWidget());
        QString text = box ? box->currentText() : QString();
        while (!text.isEmpty() && text.front().isSpace())
            text.remove(0, 1);
        if (!text.isEmpty() && (text.front().isDigit() || text.front() == u'-'))
            m_forced[size_t(i)] = text.left(32);
    }
    return true;
}

int CPageDRIVER___Netrun::Save(svDRIVER& driver)
{
    if (!m_initialised)
        return 0;
    m_modified = false;
    driver.Baudrate = PackIpText(m_ip->address());
    driver.BaudrateType = 'K';
    driver.Databits = PackIpText(m_subnet->address());
    driver.DatabitsType = 'K';
    m_record.Baudrate = driver.Baudrate;
    m_record.Databits = driver.Databits;
    for (int i = 0; i < ParameterCount; ++i) {
        DriverParameterControl* combo = m_params[size_t(i)];
        combo->saveParameter();
        const QString key = QString::fromLatin1(RecordKeys[i]);
        const bool forced = !m_forced[size_t(i)].isEmpty();
        const quint8 kind = forced ? quint8('K') : quint8(combo->storedKind());
        const QString text = (forced ? QLatin1Char('K') + m_forced[size_t(i)] : combo->storedParameter()).left(31);
        *driverType(driver, key) = kind;
        *driverType(m_record, key) = kind;
        *driverText(driver, key) = text;
        *driverText(m_record, key) = text;
    }
    m_forced = {};
    SaveOptions(driver);
    return 1;
}

void CPageDRIVER___Netrun::UpdateUseCounter()
{
    for (DriverParameterControl* combo : m_params)
        combo->updateParameterUseCount();
}

int CPageDRIVER___Netrun::OnSetActive()
{
    if (auto fn = hostCallback<PlcDriverHostFn>("g_DriverOnSetActive"))
        fn(m_host);
    return 1;
}

int CPageDRIVER___Netrun::OnApply()
{
    auto fn = hostCallback<PlcDriverHostFn>("g_DriverOnUserApply");
    if (!fn)
        return 0;
    return fn(m_host) ? 1 : -1;
}
