#include "CPageDRIVER___Tabula.h"

#include "ControlIds.h"
#include "DataExchange.h"
#include "DriverAdjustment.h"
#include "IpAddressEdit.h"
#include "LanguagePack.h"
#include "PlainParameterCombo.h"
#include "PluginSkeleton.h"
#include "ProfileFile.h"
#include "plc_api.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    TextPage = 81400, TextName, TextGroup, TextProtocol, TextCycle, TextComment, TextParameters,
    TextFirstParameter,  // baud rate ... parameter 3 in table order
    TextIpAddress = 81419, TextSubnet = 81420, TextCycleUnit = 81421,
};

constexpr int IdName = 1123, IdGroup = 1207, IdProtocol = 2038, IdComment = 2037, IdCycle = 2035;
constexpr int IdCycleCaption = 2046, IdCycleUnit = 2049, IdParameterBox = 2048;
constexpr int IdIpAddress = 1057, IdSubnet = 1012;
constexpr unsigned short ComboOptions = 523;
constexpr int CmdNewObject = 32898, CmdCopyAs = 32917, CmdProperties = 32785;

// Parameter combos and their captions, in the record's order (baud rate ... parameter 3).
constexpr int ParameterControls[] = {1056, 1011, 1023, 1028, 1058, 1061, 1042, 1044, 1046, 1048, 1050, 1052};
constexpr int ParameterCaptions[] = {1532, 1583, 1584, 1585, 1534, 1536, 1586, 1587, 1588, 1589, 1590, 1591};
// The record's keys in the same order.
constexpr const char* ParameterKeys[] = {"Baudrate", "Databits", "Stopbits", "Parity", "StationNo", "MaxStationNo",
                                         "Filecode", "Retry", "Timeout", "Parameter1", "Parameter2", "Parameter3"};

// The number at the start of a text, leading blanks skipped, as the C library reads it.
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

QLabel* newLabel(QWidget* parent, int id)
{
    auto* label = new QLabel(parent);
    setControlId(label, id);
    return label;
}

}  // namespace

CPageDRIVER___Tabula::CPageDRIVER___Tabula(QWidget* hostPage, int pageIndex, const QString& languageCode,
                                           QWidget* parent)
    : QWidget(parent), m_host(hostPage), m_pageIndex(pageIndex), m_languageCode(languageCode)
{
    m_profilePath = ProtocolProfileOf(pageIndex);
    buildControls();
}

CPageDRIVER___Tabula::~CPageDRIVER___Tabula() = default;

void CPageDRIVER___Tabula::buildControls()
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
    m_cycleUnit = newLabel(this, IdCycleUnit);
    cycleRow->addWidget(m_cycleUnit);
    m_cycleLabel = newLabel(this, IdCycleCaption);
    shared->addRow(newLabel(this, 2044), m_namePlaceholder);
    shared->addRow(newLabel(this, 1489), m_groupPlaceholder);
    shared->addRow(newLabel(this, 2045), m_protocolPlaceholder);
    shared->addRow(m_cycleLabel, cycleRow);
    shared->addRow(newLabel(this, 51789), m_commentPlaceholder);
    connect(m_commentPlaceholder, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_cyclePlaceholder, &QLineEdit::textEdited, this, [this] { SetModified(); });

    // The parameter rows sit where the profile places them, in a fixed area of the page.
    m_parameterBox = new QGroupBox(this);
    setControlId(m_parameterBox, IdParameterBox);
    auto* boxLayout = new QVBoxLayout(m_parameterBox);
    m_area = new QWidget(m_parameterBox);
    m_area->setFixedSize(AreaSize);
    boxLayout->addWidget(m_area);
    layout->addWidget(m_parameterBox);
    layout->addStretch(1);

    auto create = hostCallback<CreateDriverParameterFn>("g_CreateCCBDriverPage");
    for (int i = 0; i < ParameterCount; ++i) {
        DriverParameterControl* combo = create ? create(m_area, i + 1, this) : nullptr;
        if (!combo)
            combo = new PlainParameterCombo(m_area);
        m_params[size_t(i)] = combo;
        QWidget* w = combo->parameterWidget();
        setControlId(w, ParameterControls[i]);
        w->installEventFilter(this);
        if (auto* box = qobject_cast<QComboBox*>(w))
            connect(box, &QComboBox::editTextChanged, this, [this, box] {
                if (box->hasFocus())
                    SetModified();
            });
    }
    m_ip = new IpAddressEdit(m_area);
    m_subnet = new IpAddressEdit(m_area);
    setControlId(m_ip, IdIpAddress);
    setControlId(m_subnet, IdSubnet);
    connect(m_ip, &IpAddressEdit::addressChanged, this, [this] { SetModified(); });
    connect(m_subnet, &IpAddressEdit::addressChanged, this, [this] { SetModified(); });

    // The fourteen rows in profile order.
    int param = 0;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const DriverField& field = driverFields()[row];
        if (field.control == IdIpAddress)
            m_rows[row].input = m_ip;
        else if (field.control == IdSubnet)
            m_rows[row].input = m_subnet;
        else
            m_rows[row].input = m_params[size_t(param++)]->parameterWidget();
        m_rows[row].label = newLabel(m_area, field.label);
        m_rows[row].label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
    // Until the dialog is set up every row sits in a plain grid.
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const int x = int(row % 2) * 320 + 10, y = int(row / 2) * 42 + 2;
        m_rows[row].label->setGeometry(x, y, 300, 16);
        m_rows[row].input->setGeometry(x, y + 16, 300, 24);
    }
    setCaptions();
}

void CPageDRIVER___Tabula::setCaptions()
{
    const std::pair<int, unsigned> captions[] = {{2044, TextName},     {1489, TextGroup},     {2045, TextProtocol},
                                                 {IdCycleCaption, TextCycle}, {51789, TextComment},
                                                 {IdCycleUnit, TextCycleUnit}, {1533, TextIpAddress},
                                                 {1592, TextSubnet}};
    for (const auto& [id, text] : captions)
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(this, id)))
            label->setText(loadText(text));
    for (int i = 0; i < ParameterCount; ++i)
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(this, ParameterCaptions[i])))
            label->setText(loadText(TextFirstParameter + unsigned(i)));
    m_parameterBox->setTitle(loadText(TextParameters));
}

QWidget* CPageDRIVER___Tabula::parameterWidget(int index) const
{
    return m_params[size_t(index)]->parameterWidget();
}

DriverParameterControl* CPageDRIVER___Tabula::comboOf(int controlId) const
{
    for (int i = 0; i < ParameterCount; ++i)
        if (ParameterControls[i] == controlId)
            return m_params[size_t(i)];
    return nullptr;
}

bool CPageDRIVER___Tabula::event(QEvent* e)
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

bool CPageDRIVER___Tabula::eventFilter(QObject* watched, QEvent* e)
{
    // A right click or double click names the combo whose menu the program's commands serve.
    if (e->type() == QEvent::MouseButtonDblClick
        || (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)) {
        if (auto fn = hostCallback<PlcRegisterNameComboFn>("g_RegisterCCBObjektName"))
            fn(static_cast<QWidget*>(watched));
    }
    if (auto fn = hostCallback<PlcDriverPreTranslateFn>("g_DriverPreTranslateMessage")) {
        if (e->type() == QEvent::KeyPress && fn(m_host, e, static_cast<QWidget*>(watched)) != 0)
            return true;
    }
    return QWidget::eventFilter(watched, e);
}

void CPageDRIVER___Tabula::SetModified()
{
    if (m_modified)
        return;
    m_modified = true;
    if (auto fn = hostCallback<PlcDriverSetModifiedFn>("g_DriverOnSetModified"))
        fn(m_host, 1);
}

bool CPageDRIVER___Tabula::OnObjCheckChange(long, int)
{
    SetModified();
    return false;
}

void CPageDRIVER___Tabula::OnObjNewObj(long, int controlId)
{
    if (DriverParameterControl* combo = comboOf(controlId))
        combo->editParameterVariable(CmdNewObject);
}

void CPageDRIVER___Tabula::OnObjCopyAsObj(long, int controlId)
{
    if (DriverParameterControl* combo = comboOf(controlId))
        combo->editParameterVariable(CmdCopyAs);
}

void CPageDRIVER___Tabula::OnObjPropertiesObj(long, int controlId)
{
    if (DriverParameterControl* combo = comboOf(controlId))
        combo->editParameterVariable(CmdProperties);
}

int CPageDRIVER___Tabula::OnDrvPageConst(int message, QString* text)
{
    switch (message) {
    case 3033: return 1;
    case 3034: {
        const int n = leadingNumber(*text);
        return n == 7 || n == 8 ? 1 : 0;
    }
    case 3035: {
        const int n = leadingNumber(*text);
        return n == 1 || n == 2 ? 1 : 0;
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
    default: return 0;
    }
}

void CPageDRIVER___Tabula::Load(const svDRIVER& driver, const sPlcDriverInit* init)
{
    m_record = driver;
    m_ipValue = quint32(UnpackIpText(driver.Baudrate));
    m_subnetValue = quint32(UnpackIpText(driver.Databits));
    m_profilePath = ProtocolProfileOf(m_pageIndex);
    if (init) {
        m_document = init->document;
        if (init->rows) {
            m_cycleRowShown = init->rows[0] != 0;
            m_parameterRowsShown = init->rows[1] != 0;
        }
    }
    for (int i = 0; i < ParameterCount; ++i) {
        QString text = *driverText(m_record, QString::fromLatin1(ParameterKeys[i]));
        m_params[size_t(i)]->preInitParameter(text);
        m_texts[size_t(i)] = text;
    }
    if (m_initialised) {
        setUpCombos();
        m_ip->setAddress(m_ipValue);
        m_subnet->setAddress(m_subnetValue);
        applyShowFlags();
    }
}

void CPageDRIVER___Tabula::setUpCombos()
{
    for (int i = 0; i < ParameterCount; ++i)
        m_params[size_t(i)]->initParameter(m_document, m_texts[size_t(i)].mid(1), ParameterControls[i], ComboOptions);
    for (DriverParameterControl* combo : m_params)
        combo->postInitParameter();
}

int CPageDRIVER___Tabula::OnInitDialog()
{
    setCaptions();
    int result = 1;
    if (auto fn = hostCallback<PlcDriverOnInitDialogFn>("g_DriverOnInitDialog"))
        result = fn(m_host, m_namePlaceholder, m_groupPlaceholder, m_protocolPlaceholder, m_commentPlaceholder,
                    m_cyclePlaceholder);
    m_pageSize = m_area->size();
    ReadDriverFieldLayout();
    setUpCombos();
    m_ip->setAddress(m_ipValue);
    m_subnet->setAddress(m_subnetValue);
    m_initialised = true;
    applyShowFlags();
    return result ? 1 : -1;
}

void CPageDRIVER___Tabula::applyShowFlags()
{
    if (m_parameterRowsShown) {
        m_parameterBox->setEnabled(true);
        ApplyDriverFieldLayout();
    } else {
        for (Row& row : m_rows) {
            row.input->hide();
            row.label->hide();
        }
        m_parameterBox->setEnabled(false);
    }
    for (QWidget* w : {static_cast<QWidget*>(m_cycleLabel), static_cast<QWidget*>(m_cycleUnit)})
        w->setVisible(m_cycleRowShown);
    // The cycle-time edit is the program's own control once moved here.
    if (QWidget* cycle = GetDlgItem(this, IdCycle))
        cycle->setVisible(m_cycleRowShown);
}

void CPageDRIVER___Tabula::ReadDriverFieldLayout()
{
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const DriverFieldPlace place = readDriverFieldPlace(m_profilePath, int(row), m_pageSize);
        m_rows[row].shown = place.shown;
        m_rows[row].inputRect = place.input;
        m_rows[row].labelRect = place.label;
    }
}

void CPageDRIVER___Tabula::ApplyDriverFieldLayout()
{
    const ProfileFile profile(m_profilePath);
    for (size_t row = 0; row < m_rows.size(); ++row) {
        Row& r = m_rows[row];
        if (!r.shown) {
            r.input->hide();
            r.label->hide();
            continue;
        }
        r.input->setGeometry(r.inputRect);
        r.input->show();
        r.label->setGeometry(r.labelRect);
        r.label->show();
        r.label->setText(profile.getString(m_languageCode, QString::fromLatin1(driverFields()[row].key)));
    }
}

bool CPageDRIVER___Tabula::DoDataExchange(bool save)
{
    if (auto fn = hostCallback<PlcDriverDoDataExchangeFn>("g_DriverDoDataExchange")) {
        if (fn(m_host, save ? 1 : 0, IdName) == 0 && save)
            return false;
    }
    if (!save) {
        m_ip->setAddress(m_ipValue);
        m_subnet->setAddress(m_subnetValue);
        return true;
    }
    m_ipValue = m_ip->address();
    m_subnetValue = m_subnet->address();
    CDataExchange dx(this, true);
    const bool ipShown = m_rows[1].shown && m_parameterRowsShown;
    const bool subnetShown = m_rows[3].shown && m_parameterRowsShown;
    const int minStation = stationLimit("MinStationNo", 0);
    const int maxStation = stationLimit("MaxStationNo", 32);
    auto check = [&](int index, int minimum, int maximum) {
        DriverParameterControl* combo = m_params[size_t(index)];
        return dx.failed() || combo->validateParameter(minimum, maximum, 0, &dx) != 0;
    };
    bool ok = true;
    if (!ipShown)
        ok = ok && check(0, 0, 0);
    if (!subnetShown)
        ok = ok && check(1, 5, 8);
    ok = ok && check(2, 0, 2) && check(3, 0, 2) && check(4, minStation, maxStation);
    if (ok) {
        // The highest station starts at a typed station number.
        DriverParameterControl* station = m_params[4];
        auto* stationBox = qobject_cast<QComboBox*>(station->parameterWidget());
        const int highestMinimum =
            station->storedKind() == 'K' && stationBox ? leadingNumber(stationBox->currentText()) : minStation;
        ok = check(5, highestMinimum, maxStation);
    }
    for (int index : {7, 8, 6, 9, 10, 11})  // retry, timeout, file code, parameters 1 to 3
        ok = ok && check(index, 0, 0);
    return ok && !dx.failed();
}

int CPageDRIVER___Tabula::stationLimit(const char* key, int defaultValue) const
{
    return ProfileFile(m_profilePath).getInt(QStringLiteral("GetPlcAnswer"), QString::fromLatin1(key), defaultValue);
}

int CPageDRIVER___Tabula::Save(svDRIVER& driver)
{
    if (!m_initialised)
        return 0;
    m_modified = false;
    for (int i = 0; i < ParameterCount; ++i) {
        DriverParameterControl* combo = m_params[size_t(i)];
        combo->saveParameter();
        const QString key = QString::fromLatin1(ParameterKeys[i]);
        const quint8 kind = quint8(combo->storedKind());
        const QString text = combo->storedParameter().left(31);
        *driverType(driver, key) = kind;
        *driverType(m_record, key) = kind;
        *driverText(driver, key) = text;
        *driverText(m_record, key) = text;
    }
    if (!m_ip->isHidden() && m_rows[1].shown && m_parameterRowsShown)
        driver.Baudrate = PackIpText(m_ip->address());
    if (!m_subnet->isHidden() && m_rows[3].shown && m_parameterRowsShown)
        driver.Databits = PackIpText(m_subnet->address());
    return 1;
}

void CPageDRIVER___Tabula::UpdateUseCounter()
{
    for (DriverParameterControl* combo : m_params)
        combo->updateParameterUseCount();
}

int CPageDRIVER___Tabula::OnSetActive()
{
    if (auto fn = hostCallback<PlcDriverHostFn>("g_DriverOnSetActive"))
        fn(m_host);
    return 1;
}

int CPageDRIVER___Tabula::OnApply()
{
    auto fn = hostCallback<PlcDriverHostFn>("g_DriverOnUserApply");
    if (!fn)
        return 0;  // the sheet applies as the program's own page would
    return fn(m_host) ? 1 : -1;
}
