/*
 * Builds the page on which a PLC variable's address is shown, edited, checked and handed back to
 * the host. LoadPcIntoPage copies the host's record into m_record and keeps pointers to the host's
 * record and context; RefreshFromContext merges that context into m_context. The widgets are
 * filled from these copies, Check reads them back, and Save writes the copies to the host, so
 * Check has to run before Save. m_arrayChoice decides between an address of its own (0) and a bit
 * of the station's array (1). While m_loading is set, changes to widgets do not count as the
 * user's.
 */
#include "CPagePLC___Tabula.h"

#include "CaptionText.h"
#include "CCBObjektName.h"
#include "ControlIds.h"
#include "DriverAdjustment.h"
#include "LanguagePack.h"
#include "PluginSkeleton.h"
#include "ProfileFile.h"
#include "ProfileLanguage.h"
#include "ProfileRules.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    // The names count up from 81422, so their order is part of their value: TextFirstField is
    // 81431 and extension 2 is 81439. A name put in between shifts all that follow up to there.
    TextAddressDef = 81422, TextStation, TextStationNumber, TextAddressBox, TextOwnPc, TextArrayBit, TextBitNumber,
    TextName, TextDriver, TextFirstField,  // length ... extension 2
    TextAddressDefLabel = 81444,
    TextProtocol = 81403, TextCycleLabel = 81404, TextComment = 81405,
};
constexpr unsigned TextCheckFailed = 1171, CaptionCheckFailed = 51553, CaptionWarning = 51554;
constexpr unsigned TextBitRange = 1104, TextLength = 1181, TextCycle = 1206, TextTooLarge = 1210;
constexpr unsigned TextNeedsStation = 20011, TextNoStation = 21004, TextArrayEmpty = 86;
constexpr unsigned BoxWarning = 0x30;
constexpr unsigned short StationOptions = 528;

constexpr int IdName = 1003, IdDriver = 1018, IdComment = 1037, IdCommentCaption = 1437;
constexpr int IdStation = 1206, IdStationNumber = 1016, IdProtocolName = 1021, IdCycle = 1026;
constexpr int IdNameCaption = 2348, IdDriverCaption = 1484, IdProtocolCaption = 2041, IdCycleCaption = 1286;
constexpr int IdStationCaption = 2025;
constexpr int IdAddressBox = 2040, IdFormatList = 2051, IdOwnPc = 2022, IdArrayBit = 2023, IdBitNumber = 1027;
constexpr int IdArrayText = 1032, IdBitCaption = 2043, IdFormatEdit = 2028;

// ShowKeys, TextKeys, CaptionIds, fieldControls, m_positions, m_fields and m_labels share one
// index per field. A field that is moved or added must change place in all of them.
const char* const ShowKeys[] = {"ShowAddressDef", "ShowLength", "ShowType",    "ShowBase", "ShowOffs",
                                "ShowFrmt",       "ShowBit",    "ShowTrigBit", "ShowExt1", "ShowExt2"};
const char* const TextKeys[] = {"AddressDefText", "LengthText", "TypeText",    "BaseText", "OffsText",
                                "FrmtText",       "BitText",    "TrigBitText", "Ext1Text", "Ext2Text"};
const int CaptionIds[] = {2052, 2007, 2008, 2006, 2024, 2029, 2027, 2009, 2014, 2015};
// The program's own captions of the address fields, length to extension 2.
const unsigned HostFieldCaptions[] = {121, 120, 116, 117, 119, 118, 122, 123, 124};
// Which of the program's ten default titles (counting from 0) caption which control.
const std::pair<int, int> HostTitleCaptions[] = {{IdNameCaption, 0},    {IdDriverCaption, 1}, {IdProtocolCaption, 2},
                                                 {IdCycleCaption, 3},   {IdOwnPc, 5},         {IdArrayBit, 6},
                                                 {IdCommentCaption, 7}, {IdAddressBox, 8}};
constexpr unsigned TextHostStationCaption = 21005;

// The id goes into the object name as well, so control 1007 is also named "1007".
void setControlId(QWidget* w, int id)
{
    SetDlgCtrlID(w, id);
    w->setObjectName(QString::number(id));
}

constexpr quint32 AllBits = 0xFFFFFFFFu;

}  // namespace

// The format entry is the id of the list even on pages that edit the format as text, where
// buildControls gives the control the id 2028 instead.
const std::array<int, CPagePLC___Tabula::FieldCount>& CPagePLC___Tabula::fieldControls()
{
    static const std::array<int, FieldCount> ids = {2050, 1007, 1008, 1006, 1024, IdFormatList, 2026, 1009, 1014, 1015};
    return ids;
}

CPagePLC___Tabula::CPagePLC___Tabula(QWidget* hostPage, int pageIndex, int pageMode, int captionId, int protocolType,
                                     bool triggerBits, bool cycleTimeEditable, const QString& languageCode)
    : m_host(hostPage), m_pageIndex(pageIndex), m_pageMode(pageMode), m_protocolType(protocolType), m_captionId(captionId),
      m_triggerBits(triggerBits), m_cycleTimeEditable(cycleTimeEditable), m_languageCode(languageCode)
{
    m_setVpcTemp = hostCallback<PlcPcSetVpcTempFn>("g_PcSetVpcTempStructure");
    // The path has to be known before buildControls, which takes the captions from the profile.
    // Page mode 8 reads the section "Values8".
    m_profilePath = ProtocolProfileOf(pageIndex);
    m_section = QStringLiteral("Values%1").arg(pageMode);
    // The field layout: a field with a position in the page's section is shown there.
    const ProfileFile profile(m_profilePath);
    for (int i = 0; i < FieldCount; ++i)
        m_positions[size_t(i)] = profile.getString(m_section, QString::fromLatin1(ShowKeys[i]));
    buildControls();
}

CPagePLC___Tabula::CPagePLC___Tabula(QWidget* hostPage, int pageIndex, int pageMode, int captionId, int protocolType,
                                     bool triggerBits, bool cycleTimeEditable, const QString& languageCode,
                                     const FixedLayout& layout)
    : m_formatEdit(true), m_host(hostPage), m_pageIndex(pageIndex), m_pageMode(pageMode), m_protocolType(protocolType),
      m_captionId(captionId), m_triggerBits(triggerBits), m_cycleTimeEditable(cycleTimeEditable),
      m_languageCode(languageCode)
{
    m_setVpcTemp = hostCallback<PlcPcSetVpcTempFn>("g_PcSetVpcTempStructure");
    m_section = QStringLiteral("Values%1").arg(pageMode);
    m_positions = layout.positions;
    buildControls();
}

CPagePLC___Tabula::~CPagePLC___Tabula()
{
    // The global pointer must not outlive the page; if it already names another page it is left
    // alone.
    if (g_FirstPcPage == this)
        g_FirstPcPage = nullptr;
}

// Creates the widgets once, with the ids by which the other methods find them. Positions and
// visibility of the address fields are left to ShowFields.
void CPagePLC___Tabula::buildControls()
{
    const QString caption = loadCaption(unsigned(m_captionId));
    setWindowTitle(caption.isEmpty() ? loadText(TextAddressDef) : caption);
    auto* layout = new QVBoxLayout(this);
    auto* shared = new QFormLayout;
    layout->addLayout(shared);
    m_namePlaceholder = new QComboBox(this);
    m_driverPlaceholder = new QComboBox(this);
    m_commentPlaceholder = new QLineEdit(this);
    m_commentCaption = new QLabel(loadText(TextComment), this);
    setControlId(m_namePlaceholder, IdName);
    setControlId(m_driverPlaceholder, IdDriver);
    setControlId(m_commentPlaceholder, IdComment);
    setControlId(m_commentCaption, IdCommentCaption);
    m_protocolName = new QLabel(this);
    setControlId(m_protocolName, IdProtocolName);
    m_cycleTime = new QLineEdit(this);
    setControlId(m_cycleTime, IdCycle);
    m_station = new CCBObjektName(this);
    m_station->SetOwner(this);
    setControlId(m_station, IdStation);
    m_stationNumber = new QLineEdit(this);
    // The number follows from the chosen station and is not typed, yet Save reads it back from
    // this field.
    m_stationNumber->setReadOnly(true);
    setControlId(m_stationNumber, IdStationNumber);
    auto* stationRow = new QHBoxLayout;
    stationRow->addWidget(m_station, 2);
    stationRow->addWidget(new QLabel(loadText(TextStationNumber), this));
    stationRow->addWidget(m_stationNumber, 1);
    auto newCaption = [this](unsigned textId, int controlId) {
        auto* label = new QLabel(loadText(textId), this);
        setControlId(label, controlId);
        return label;
    };
    shared->addRow(newCaption(TextName, IdNameCaption), m_namePlaceholder);
    shared->addRow(newCaption(TextDriver, IdDriverCaption), m_driverPlaceholder);
    shared->addRow(newCaption(TextProtocol, IdProtocolCaption), m_protocolName);
    shared->addRow(newCaption(TextStation, IdStationCaption), stationRow);
    shared->addRow(newCaption(TextCycleLabel, IdCycleCaption), m_cycleTime);
    shared->addRow(m_commentCaption, m_commentPlaceholder);

    // A bit of a station's array, or an own PC: only PCs of mode 8 choose.
    auto* choice = new QHBoxLayout;
    m_ownPc = new QRadioButton(loadText(TextOwnPc), this);
    m_arrayBit = new QRadioButton(loadText(TextArrayBit), this);
    setControlId(m_ownPc, IdOwnPc);
    setControlId(m_arrayBit, IdArrayBit);
    auto* group = new QButtonGroup(this);
    // The button ids equal the values of m_arrayChoice, so a click hands its id straight to
    // OnArrayChoice.
    group->addButton(m_ownPc, 0);
    group->addButton(m_arrayBit, 1);
    m_bitNumber = new QLineEdit(this);
    setControlId(m_bitNumber, IdBitNumber);
    m_arrayText = new QLabel(this);
    setControlId(m_arrayText, IdArrayText);
    choice->addWidget(m_ownPc);
    choice->addWidget(m_arrayBit);
    auto* bitCaption = new QLabel(loadText(TextBitNumber), this);
    setControlId(bitCaption, IdBitCaption);
    choice->addWidget(bitCaption);
    choice->addWidget(m_bitNumber);
    choice->addWidget(m_arrayText, 1);
    layout->addLayout(choice);
    const bool chooses = m_pageMode == 8;
    for (QWidget* w : {static_cast<QWidget*>(m_ownPc), static_cast<QWidget*>(m_arrayBit)})
        w->setVisible(chooses);
    // idClicked comes only from a click, not from setChecked, so ShowChoice can set the buttons
    // without running OnArrayChoice again.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { OnArrayChoice(id); });

    m_addressBox = new QGroupBox(loadText(TextAddressBox), this);
    setControlId(m_addressBox, IdAddressBox);
    auto* boxLayout = new QVBoxLayout(m_addressBox);
    m_area = new QWidget(m_addressBox);
    // The fixed size keeps the places worked out by ShowFields valid whatever the size of the page
    // around it.
    m_area->setFixedSize(AreaSize);
    boxLayout->addWidget(m_area);
    layout->addWidget(m_addressBox);
    layout->addStretch(1);

    const ProfileFile profile(m_profilePath);
    const QString languageSection = languageSectionFor(profile, m_languageCode);
    for (int i = 0; i < FieldCount; ++i) {
        QWidget* field = nullptr;
        int controlId = fieldControls()[size_t(i)];
        // The format is either a number typed into 2028 or a choice from the list 2051. Only one
        // of the two exists on a page, and m_format is assigned here only for the list.
        if (controlId == IdFormatList && m_formatEdit) {
            controlId = IdFormatEdit;
            auto* line = new QLineEdit(m_area);
            connect(line, &QLineEdit::textChanged, this, [this] { SetModified(); });
            field = line;
        } else if (controlId == IdFormatList) {
            m_format = new QComboBox(m_area);
            // activated reports only the user's choice. It writes the record at once, which is why
            // Check of this class reads no format control. Picking the same entry again is no
            // change.
            connect(m_format, &QComboBox::activated, this, [this] {
                const qint32 format = m_format->currentData().toInt();
                if (format != m_record.Adr_Frmt) {
                    m_record.Adr_Frmt = format;
                    SetModified();
                }
            });
            field = m_format;
        } else {
            auto* line = new QLineEdit(m_area);
            // textChanged also fires when the program sets the text; SetModified ignores it as
            // long as m_loading is set.
            connect(line, &QLineEdit::textChanged, this, [this] { SetModified(); });
            field = line;
        }
        setControlId(field, controlId);
        m_fields[size_t(i)] = field;
        auto* label = new QLabel(m_area);
        setControlId(label, CaptionIds[i]);
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        // Field 1, the length, falls back to text 81431 and field 9, extension 2, to 81439; the
        // address definition has a number outside that run.
        const unsigned fallback = i == 0 ? TextAddressDefLabel : TextFirstField + unsigned(i - 1);
        const QString profileCaption =
            profileLanguageText(profile, languageSection, QString::fromLatin1(TextKeys[i]));
        // Remembered so that TakeHostCaptions later leaves a caption from the profile alone.
        m_profileCaption[size_t(i)] = !profileCaption.isEmpty();
        label->setText(profileCaption.isEmpty() ? loadText(fallback) : profileCaption);
        m_labels[size_t(i)] = label;
        field->hide();
        label->hide();
    }
    connect(m_cycleTime, &QLineEdit::textChanged, this, [this] { SetModified(); });
    connect(m_bitNumber, &QLineEdit::textChanged, this, [this] { SetModified(); });
}

// Gives null when the id belongs to no line edit, such as 2028 on a page with a format list;
// callers that may ask for such an id test for it.
QLineEdit* CPagePLC___Tabula::edit(int id) const
{
    return qobject_cast<QLineEdit*>(GetDlgItem(const_cast<CPagePLC___Tabula*>(this), id));
}

// A missing control, empty text, text that is no number and a number above 4294967295 all give 0.
// Where an empty field must differ from 0, look at the text itself.
quint32 CPagePLC___Tabula::number(int id) const
{
    const QLineEdit* line = edit(id);
    return line ? line->text().trimmed().toUInt() : 0;
}

// Translates the sheet's messages into calls of the page's methods and leaves the answer in the
// message's result. A message without a case here is still consumed, with the answer 0; other
// events go on to QWidget.
bool CPagePLC___Tabula::event(QEvent* e)
{
    if (e->type() != PlcPageMessage::EventType)
        return QWidget::event(e);
    auto* m = static_cast<PlcPageMessage*>(e);
    switch (m->message) {
    case PLC_PAGE_INITDIALOG: m->result = OnInitDialog(); break;
    case PLC_PAGE_SETACTIVE: m->result = OnSetActive(); break;
    case PLC_MSG_BEGIN_LOAD:
        // The answer is the former state. A sender that hands it back as wParam of the end message
        // can nest loads, as the inner end then leaves the outer load in force.
        m->result = m_loading ? 1 : 0;
        m_loading = true;
        break;
    case PLC_MSG_END_LOAD:
        m_loading = m->wParam != 0;
        m->result = 0;
        break;
    // With m_takenOver set, Check no longer asks for a station, OnArrayChoice refuses a bit of the
    // array and Save leaves the context's station number as it is.
    case 3026: {
        // Carry-over to another driver: the fields the user typed go along.
        m_takenOver = true;
        m_editedId = int(m->lParam);
        m->result = 0;
        // A record with id 0 on which nothing was typed and nothing is demanded by wParam takes
        // along no base address.
        if (m_hostRecord && m->lParam == 0 && !m_modified && m->wParam == 0) {
            m_hostRecord->Adr_Base = 0;
        } else if (m_hostRecord && (m_modified || m->wParam != 0)) {
            // Only text that is a whole number replaces the former value: "12" gives 12, while an
            // empty field or "12a" keeps what the host's record holds.
            auto decimal = [this](int id, quint32 former) {
                bool ok = false;
                const quint32 value = edit(id) ? edit(id)->text().trimmed().toUInt(&ok) : 0;
                return ok ? value : former;
            };
            m_hostRecord->CycleTime = qint32(decimal(IdCycle, quint32(m_hostRecord->CycleTime)));
            m_hostRecord->Adr_Base = qint32(decimal(1006, quint32(m_hostRecord->Adr_Base)));
            m_hostRecord->Adr_Offs = qint32(decimal(1024, quint32(m_hostRecord->Adr_Offs)));
            m_hostRecord->Adr_Trig_Bit = qint32(decimal(1009, quint32(m_hostRecord->Adr_Trig_Bit)));
            if (m_hostContext)
                m_hostContext->bitIndex = qint32(decimal(IdBitNumber, quint32(m_hostContext->bitIndex)));
            // Only the bit 0x4000 of State belongs to this page; the mask keeps the other fifteen
            // bits as the host set them.
            m_hostRecord->State = qint16((quint16(m_hostRecord->State) & ~0x4000u) | (m_bitArrayState ? 0x4000u : 0u));
            m->result = 1;
        }
        break;
    }
    // The document pointer travels as an integer, so the receiver has to cast it back.
    case 3027: m->result = reinterpret_cast<intptr_t>(m_context.document); break;
    case 3030:
        // During a load SetModified does nothing, so the answer can still be 0.
        SetModified();
        m->result = m_modified ? 1 : 0;
        break;
    case 3037:
        m_bitNumber->setEnabled(false);
        m->result = 1;
        break;
    default: m->result = 0; break;
    }
    return true;
}

// The host is told once, at the first change. LoadPcIntoPage and Save clear m_modified, after
// which the next change is reported again.
void CPagePLC___Tabula::SetModified()
{
    if (m_modified || m_loading)
        return;
    m_modified = true;
    if (auto fn = hostCallback<PlcPcSetModifiedFn>("g_PcOnSetModified"))
        fn(m_host, 1);
}

// Merges the host's context into the page's copy. In the numbers -1, and in the array kind, array
// id and pointers 0 or null, mean "not given" and leave the page's value standing. With an own
// array length of 64 and a context that says -1, 64 stays, unless m_forceRefresh is set, which
// takes over the -1.
void CPagePLC___Tabula::RefreshFromContext()
{
    if (!m_hostContext)
        return;
    // The host gets m_record before its context is read, so a method that changes the station
    // writes StationID first and refreshes afterwards.
    if (m_setVpcTemp)
        m_setVpcTemp(m_host, &m_record, m_hostContext);
    const sVpcTemp& c = *m_hostContext;
    const bool all = m_forceRefresh;
    if (all || c.stationNo != -1)
        m_context.stationNo = c.stationNo;
    if (all || c.arrayLength != -1)
        m_context.arrayLength = c.arrayLength;
    if (all || c.bitIndex != -1)
        m_context.bitIndex = c.bitIndex;
    if (all || c.triggerLength != -1)
        m_context.triggerLength = c.triggerLength;
    if (all || c.dataType != -1)
        m_context.dataType = c.dataType;
    if (all || c.arrayKind != 0)
        m_context.arrayKind = c.arrayKind;
    if (all || c.arrayPcId != 0)
        m_context.arrayPcId = c.arrayPcId;
    if (all || c.document)
        m_context.document = c.document;
    if (all || c.stationNames)
        m_context.stationNames = c.stationNames;
    // The names and the count have no such mark: an empty name is taken over like any other.
    m_context.stationName = c.stationName;
    m_context.bitName = c.bitName;
    m_context.stationCount = c.stationCount;
    // The force holds for one refresh only; whoever needs it sets it right before the call.
    m_forceRefresh = false;
}

// Brings places, visibility and enabled state in line with m_arrayChoice, the positions and the
// page mode. It has to run after each change of the choice, as nothing else hides the address
// fields again.
void CPagePLC___Tabula::ShowFields()
{
    const bool arrayBit = m_arrayChoice == 1;
    for (int i = 0; i < FieldCount; ++i) {
        QWidget* field = m_fields[size_t(i)];
        QLabel* label = m_labels[size_t(i)];
        const bool trigger = fieldControls()[size_t(i)] == 1009;
        // A field is shown only if it has a position; the trigger bit also needs m_triggerBits. A
        // bit of the array has no address of its own, so then all of them go.
        const bool shown = !arrayBit && !m_positions[size_t(i)].isEmpty() && (!trigger || m_triggerBits);
        CListOfSymbols* symbols = symbolList(fieldControls()[size_t(i)]);
        if (shown) {
            const DriverFieldPlace place = placeDriverField(m_positions[size_t(i)], m_area->size(), 9, 13);
            field->setGeometry(place.input);
            label->setGeometry(place.label);
            // The symbol list has the size of its field and begins 8 pixels to the right of the
            // field's edge.
            if (symbols)
                symbols->setGeometry(place.input.translated(place.input.width() + 8, 0));
        }
        field->setVisible(shown);
        label->setVisible(shown);
        if (symbols)
            symbols->setVisible(shown);
    }
    m_addressBox->setVisible(!arrayBit);
    // The caption of the bit number is not kept in a member and is found by its id.
    for (QWidget* w : {static_cast<QWidget*>(m_bitNumber), static_cast<QWidget*>(m_arrayText), GetDlgItem(this, IdBitCaption)})
        w->setVisible(arrayBit);
    m_namePlaceholder->setEnabled(!arrayBit);
    m_cycleTime->setEnabled(!arrayBit && m_cycleTimeEditable);
    m_commentPlaceholder->setReadOnly(arrayBit);
    // On pages of mode 16 and 32 the station cannot be changed.
    const bool ownStation = m_pageMode != 16 && m_pageMode != 32;
    m_station->setEnabled(ownStation && !arrayBit);
    // The array's own record supplies the text beside the bit number. Without the callback or the
    // record the text is empty. m_bitArrayState goes into State when Save runs.
    if (arrayBit) {
        svPC array;
        auto getPc = hostCallback<PlcPcGetPcByIdFn>("g_PcGetPcByID");
        m_arrayText->setText(getPc && getPc(m_host, m_context.arrayPcId, &array) ? array.PcInfo : QString());
        m_bitArrayState = true;
    }
}

// Fills the controls from m_record and m_context. Typed values that Check has not yet taken over
// are lost here.
void CPagePLC___Tabula::TakeDisplayFields()
{
    // The former state is restored at the end instead of plain false, because the method also runs
    // inside a load of the sheet.
    const bool wasLoading = m_loading;
    m_loading = true;
    m_stationNumber->setText(m_context.stationNo >= 0 ? QString::number(m_context.stationNo) : QString());
    // The casts show the stored bits as unsigned numbers: a length kept as -25536 appears as
    // 40000, and an address part of -1 as 4294967295.
    const std::pair<int, quint32> values[] = {
        {1007, quint32(quint16(m_record.Length))}, {1008, quint32(m_record.Adr_Type)},
        {1006, quint32(m_record.Adr_Base)},        {1024, quint32(m_record.Adr_Offs)},
        {2026, quint32(m_record.Adr_Bit)},         {1009, quint32(m_record.Adr_Trig_Bit)},
        {IdFormatEdit, quint32(m_record.Adr_Frmt)},
        {1014, quint32(m_record.Adr_Ext1)},        {1015, quint32(m_record.Adr_Ext2)},
        {IdCycle, quint32(m_record.CycleTime)}};
    // An id without a line edit is passed over, which is the case for 2028 when the format is a
    // list.
    for (const auto& [id, value] : values)
        if (QLineEdit* line = edit(id))
            line->setText(QString::number(value));
    m_bitNumber->setText(m_context.bitIndex >= 0 ? QString::number(m_context.bitIndex) : QString());
    QString protocol = m_fixedProtocolName;
    // A name fixed by the derived page comes before the one the skeleton gives for the page index.
    if (protocol.isEmpty())
        SkeletonProtocolName(m_pageIndex, &protocol);
    m_protocolName->setText(protocol);
    // The address definition as the Write rules build it from the record.
    if (!m_positions[0].isEmpty()) {
        PcAddress address{quint16(m_record.Length), m_record.Adr_Type, m_record.Adr_Base, m_record.Adr_Offs,
                          m_record.Adr_Frmt, m_record.Adr_Bit, m_record.Adr_Trig_Bit, m_record.Adr_Ext1,
                          m_record.Adr_Ext2};
        QString text;
        EvalProfileWriteRule(address, &text, m_profilePath, m_section);
        edit(2050)->setText(text);
    }
    if (m_format) {
        // The entry is sought by its number, not its row. A format the list does not name gives -1
        // and leaves the box without a choice.
        const int index = m_format->findData(m_record.Adr_Frmt);
        m_format->setCurrentIndex(index);
    }
    m_loading = wasLoading;
}

void CPagePLC___Tabula::FillFormatList()
{
    // Refills the list from nothing, so that a second initialisation does not double the entries.
    // The added "@" closes the last item.
    m_format->clear();
    // "x 8-bit@16-bit@@32-bit": the part before the first blank is dropped; every "@" ends an item.
    QString list = ProfileFile(m_profilePath).getString(m_section, QStringLiteral("Frmt")) + u'@';
    // Without a blank there is no list at all, and the box stays empty.
    const qsizetype blank = list.indexOf(u' ');
    list = blank < 0 ? QString() : list.mid(blank + 1);
    while (!list.isEmpty() && list.front().isSpace())
        list.remove(0, 1);
    // Empty items are left out but still counted. The example gives "8-bit" the number 0, "16-bit"
    // 1 and "32-bit" 3, so Adr_Frmt 3 selects the third row; the row must not be used as the
    // format.
    int item = 0;
    QString text;
    for (QChar ch : list) {
        if (ch != u'@') {
            text += ch;
            continue;
        }
        if (!text.isEmpty())
            m_format->addItem(text, item);
        text.clear();
        ++item;
    }
    m_format->setCurrentIndex(m_format->findData(m_record.Adr_Frmt));
}

// Without the program's titles the page keeps its own captions; a profile's caption always wins.
void CPagePLC___Tabula::TakeHostCaptions()
{
    const auto titlesFn = hostCallback<PlcPcDefaultTitlesFn>("g_PcGetDefaultPcTitles");
    if (!titlesFn)
        return;
    QString titles[10];
    if (titlesFn(m_host, titles)) {
        // The kind of the control decides how its title is set: labels and buttons take a text,
        // the group box a title. Titles 4 and 9 are not used.
        for (const auto& [controlId, title] : HostTitleCaptions) {
            QWidget* w = GetDlgItem(this, controlId);
            if (auto* label = qobject_cast<QLabel*>(w))
                label->setText(titles[title]);
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                button->setText(titles[title]);
            else if (auto* box = qobject_cast<QGroupBox*>(w))
                box->setTitle(titles[title]);
        }
        // The station's caption is not among the ten titles and comes from the language texts, but
        // only when the host has supplied its titles.
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(this, IdStationCaption)))
            label->setText(loadText(TextHostStationCaption));
    }
    // Field 0 has no caption from the program, hence the start at 1 and the shifted index: field 1
    // takes text 121, field 9 text 124. This also runs when the host returns no titles.
    for (int i = 1; i < FieldCount; ++i)
        if (!m_profileCaption[size_t(i)])
            m_labels[size_t(i)]->setText(loadText(HostFieldCaptions[i - 1]));
}

// Sets the page up for its first display. LoadPcIntoPage may have run before it or may follow;
// both orders end with filled controls.
int CPagePLC___Tabula::OnInitDialog()
{
    // The station list below is built from m_context, so the context is merged first.
    RefreshFromContext();
    TakeHostCaptions();
    const bool wasLoading = m_loading;
    m_loading = true;
    m_station->Init(m_context.stationNames, m_context.stationName.trimmed(), IdStation, StationOptions);
    m_loading = wasLoading;
    // Without the callback the set-up counts as successful. The host receives the placeholders for
    // its own controls here.
    int result = 1;
    if (auto fn = hostCallback<PlcPcOnInitDialogFn>("g_PcOnInitDialog"))
        result = fn(m_host, m_namePlaceholder, m_driverPlaceholder, m_commentPlaceholder, m_commentCaption);
    // The host may have changed its context during the callback, so it is read again before
    // anything is displayed.
    RefreshFromContext();
    // The list must have its entries before TakeDisplayFields looks for the record's format in it.
    if (m_format)
        FillFormatList();
    TakeDisplayFields();
    EnableArrayChoice();
    // From here on LoadPcIntoPage refreshes the widgets itself, Check may ask for a station and
    // Save writes; before this Save does nothing.
    m_initialised = true;
    ShowFields();
    return result ? 1 : -1;
}

// The sheet decides by its answer whether the user may switch between an own PC and a bit of the
// array: 0 enables both buttons, anything else locks both.
void CPagePLC___Tabula::EnableArrayChoice()
{
    if (m_pageMode != 8)
        return;
    PlcPageMessage ask(PLC_MSG_OWN_SHEET, 200, PLC_MSG_OWN_SHEET);
    // window() is the top-level widget, which is the sheet only once the page has been placed in
    // it.
    QCoreApplication::sendEvent(window(), &ask);
    m_ownPc->setEnabled(ask.result == 0);
    m_arrayBit->setEnabled(ask.result == 0);
}

int CPagePLC___Tabula::OnSetActive()
{
    RefreshFromContext();
    // A page set up before its sheet had it asks the sheet again once it stands in it.
    EnableArrayChoice();
    // On these pages the station box is locked, so its text and number are renewed here from the
    // context.
    if (m_pageMode == 16 || m_pageMode == 32) {
        m_stationNumber->setText(m_context.stationNo >= 0 ? QString::number(m_context.stationNo) : QString());
        m_station->setEditText(m_context.stationName.trimmed());
    }
    ShowFields();
    if (auto fn = hostCallback<PlcPcHostFn>("g_PcOnSetActive"))
        fn(m_host);
    return 1;
}

// A station was picked in the box. The choice is carried out first, so m_record already has the
// new StationID when the host hears of the change.
void CPagePLC___Tabula::OnObjSelEndOk(long, int controlId)
{
    if (controlId != IdStation)
        return;
    StationChoice();
    SetModified();
}

void CPagePLC___Tabula::message(unsigned textId, unsigned captionId, const QString& insert)
{
    // Without the host's callback no message appears, and the caller goes on as if it had been
    // shown.
    if (auto display = hostCallback<PlcDisplayUserMessageFn>("g_DisplayUserMessage")) {
        const QString empty;
        display(textId, captionId, BoxWarning, &insert, &empty, &empty, nullptr);
    }
}

void CPagePLC___Tabula::ShowChoice()
{
    m_ownPc->setChecked(m_arrayChoice == 0);
    m_arrayBit->setChecked(m_arrayChoice == 1);
}

// Lists the stations of the record's driver and shows the current one. The answer is false only
// when the first station was chosen here and the list opened, in which case the caller must not
// ask for a station as well.
bool CPagePLC___Tabula::RefillStationCombo()
{
    const bool wasLoading = m_loading;
    m_loading = true;
    // The name list holds every station of the project: those of other drivers go.
    CNameList* names = m_context.stationNames;
    m_station->Init(names, QString(), IdStation, StationOptions);
    m_station->GetList();
    // Each station's entry carries the id of its driver.
    for (int i = m_station->count() - 1; i >= 0; --i)
        if (m_station->itemData(i).toLongLong() != m_record.DriverID)
            m_station->removeItem(i);
    bool chosenByUser = true;
    if (m_record.StationID != 0) {
        // The host's context is the fresher source; the page's copy serves only until the first
        // load with a context.
        const sVpcTemp& c = m_hostContext ? *m_hostContext : m_context;
        const QString name = c.stationName.trimmed();
        const int index = m_station->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A name the list does not hold is still shown, with the id 0.
        m_station->NewName(name, index >= 0 ? long(m_station->itemData(index).toLongLong()) : 0);
        m_stationNumber->setText(c.stationNo >= 0 ? QString::number(c.stationNo) : QString());
    } else if (stationsListed() && !m_noStationPrompt && m_station->count() > 0) {
        // The user confirms a station: the first one is chosen and the list opened.
        m_skipStationFocus = true;
        m_station->setCurrentIndex(0);
        // The loading state ends before the choice, so that what StationChoice changes can count
        // as a modification.
        m_loading = wasLoading;
        StationChoice();
        m_station->setFocus();
        m_station->showPopup();
        chosenByUser = false;
    }
    m_loading = wasLoading;
    return chosenByUser;
}

// Takes over the station selected in the box, with its number and id, and gives 0 if the host
// knows none for it. The choice starts as an own PC; on pages of mode 8 a filled array of the new
// station turns it into a bit of that array.
int CPagePLC___Tabula::StationChoice()
{
    m_arrayChoice = 0;
    const int index = m_station->currentIndex();
    const long data = index >= 0 ? long(m_station->itemData(index).toLongLong()) : 0;
    auto stationNo = hostCallback<PlcPcGetStationNoFn>("g_PcGetStationNo");
    const QString name = index >= 0 ? m_station->itemText(index) : QString();
    // An entry without an id, an empty selection and a missing callback all end as -1, which
    // empties the station's name and number.
    const int number = data >= 1 && stationNo ? stationNo(m_host, &name, int(data)) : -1;
    if (number < 0) {
        m_station->setEditText(QString());
        m_context.stationName.clear();
        m_stationNumber->clear();
        return 0;
    }
    m_context.stationName = name;
    // The host packs two values into one number: the upper 16 bits are the station number, the
    // lower 16 its id. 196620, or 0x0003000C, is station 3 with the id 12.
    m_context.stationNo = qint16(quint32(number) >> 16);
    m_record.StationID = number & 0xFFFF;
    m_stationNumber->setText(QString::number(m_context.stationNo));
    // The values of the former station must not survive: without the force, a new station with the
    // array length -1 would keep the old one's length.
    m_forceRefresh = true;
    RefreshFromContext();
    if (m_pageMode != 8)
        return 1;
    if (m_context.arrayPcId != 0) {
        // A new PC starts at bit 0, while an edited one keeps its bit.
        if (m_editedId == 0)
            m_context.bitIndex = 0;
        ShowArrayPc();
    }
    ShowFields();
    if (auto flip = hostCallback<PlcPcHostFn>("g_PcMsgPageFlip"))
        flip(m_host);
    ShowChoice();
    return 1;
}

void CPagePLC___Tabula::OnObjNameFocus(long, int controlId)
{
    if (controlId != IdStation)
        return;
    // The mark counts for one focus report and is used up by it.
    if (m_skipStationFocus) {
        m_skipStationFocus = false;
        return;
    }
    // There is nothing more to do if the list has been opened for the user or if the current
    // station was found in it.
    if (!RefillStationCombo() || m_station->currentIndex() >= 0)
        return;
    m_station->ReInit(QString(), 0);
    m_stationNumber->clear();
    // The focus leaves the station box before the message appears, so that its return does not
    // start this method again.
    if (QWidget* name = GetDlgItem(this, IdName))
        name->setFocus();
    NewStationDialogue();
}

// Makes sure that m_record has a station, from the list or made by the host. If none comes of it,
// the page returns to an own PC.
void CPagePLC___Tabula::NewStationDialogue()
{
    // Kinds 16 and 32 are the station's arrays themselves; no station is asked for them here.
    if ((m_record.PcType & (16 | 32)) != 0)
        return;
    message(TextNeedsStation, CaptionWarning);
    if (QWidget* name = GetDlgItem(this, IdName))
        name->setFocus();
    if (stationsListed()) {
        RefillStationCombo();
        // Both ways leave their result in the host's record, where it is read below. After a
        // carry-over it is set to 0, so the missing station is reported.
        if (m_hostRecord)
            m_hostRecord->StationID = m_takenOver ? 0 : m_record.StationID;
    } else if (auto create = hostCallback<PlcPcHostFn>("g_PcCreateNewStation")) {
        create(m_host);
    }
    const qint32 station = m_hostRecord ? m_hostRecord->StationID : 0;
    if (station <= 0) {
        message(TextNoStation, CaptionWarning);
        m_arrayChoice = 0;
        ShowChoice();
        return;
    }
    m_record.StationID = station;
    m_forceRefresh = true;
    RefreshFromContext();
    // StationID is set by now, so this call shows the station's name and does not choose the first
    // entry again.
    RefillStationCombo();
    if (m_context.arrayKind == 0)
        return;
    // A length of -1 or 0 means there is no usable array. Then no bit can be chosen and the user
    // is told so.
    if (m_context.arrayLength != -1 && m_context.arrayLength != 0) {
        m_context.bitIndex = 0;
        ShowArrayPc();
    } else {
        m_arrayChoice = 0;
        ShowChoice();
        message(TextArrayEmpty, CaptionWarning, loadText(unsigned(m_captionId)));
    }
}

// Switches to the bit of the array if the array's record has a length. With a length of 0 the page
// falls back to an own PC; if the record cannot be fetched, the choice stays as it was.
void CPagePLC___Tabula::ShowArrayPc()
{
    svPC array;
    auto getPc = hostCallback<PlcPcGetPcByIdFn>("g_PcGetPcByID");
    if (getPc && getPc(m_host, m_context.arrayPcId, &array)) {
        if (array.Length != 0) {
            m_arrayChoice = 1;
            m_bitNumber->setText(QString::number(m_context.bitIndex));
            ShowFields();
        } else {
            m_arrayChoice = 0;
        }
    }
    // The buttons are set in every case, as the choice may have changed either way.
    ShowChoice();
}

// Lets the host create the missing array and gives its length, or 0 if there still is none. The
// caller takes 0 as the sign to stay with an own PC.
int CPagePLC___Tabula::CreateBitArray()
{
    // The host works on the page's own record and context, so the new length is read from
    // m_context before the merge below.
    if (auto create = hostCallback<PlcPcCreateBitarrayPcFn>("g_PcCreateBitarrayPc"))
        create(m_host, &m_record, &m_context);
    const int length = m_context.arrayLength == -1 ? 0 : m_context.arrayLength;
    if (length != 0) {
        RefreshFromContext();
        // The host's record may have got its station only now; the copy follows it.
        if (m_hostRecord)
            m_record.StationID = m_hostRecord->StationID;
    }
    const QString station = m_context.stationName.trimmed();
    const int index = station.isEmpty() ? -1 : m_station->findText(station, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        // A station the list does not hold would be blanked by the choice: it is run only on one it holds.
        m_station->setCurrentIndex(index);
        // StationChoice merges the context by force and may set the bit to 0, so a typed bit 5 has
        // to be put aside and restored.
        const qint32 bit = m_context.bitIndex;
        StationChoice();
        // The station choice starts a new PC at bit 0; a bit the user typed stays.
        if (bit >= 0)
            m_context.bitIndex = bit;
    }
    return length;
}

// Carries out a click on one of the two buttons. The choice of the bit may fail on the way, so
// buttons, fields and focus are set at the end from m_arrayChoice and not from the argument.
void CPagePLC___Tabula::OnArrayChoice(int choice)
{
    if (choice == 0) {
        SetModified();
        m_arrayChoice = 0;
        ShowFields();
        if (auto flip = hostCallback<PlcPcHostFn>("g_PcMsgPageFlip"))
            flip(m_host);
        return;
    }
    // After a carry-over to another driver a bit of the array is not open to choice.
    if (m_takenOver)
        return;
    // With m_resetUnsetIndex off the index stays -1 and the field below stays empty, so that the
    // user has to type a number.
    if (m_context.bitIndex == -1 && m_resetUnsetIndex)
        m_context.bitIndex = 0;
    m_bitNumber->setText(m_context.bitIndex >= 0 ? QString::number(m_context.bitIndex) : QString());
    if (m_station->fillState() == -1)
        m_station->GetList();
    // Set before the dialogue and the check, both of which may put it back to 0.
    m_arrayChoice = 1;
    RefreshFromContext();
    SetModified();
    if (m_record.StationID == 0)
        NewStationDialogue();
    // With no array yet, Check of this class has it created through CreateBitArray and returns the
    // choice to 0 if that fails.
    if (m_arrayChoice == 1 && (m_context.arrayLength == -1 || m_context.arrayLength == 0))
        Check();
    ShowChoice();
    ShowFields();
    if (auto flip = hostCallback<PlcPcHostFn>("g_PcMsgPageFlip"))
        flip(m_host);
    (m_arrayChoice == 1 ? m_arrayBit : m_ownPc)->setFocus();
}

// Only the base and the offset can be set through a symbol; other ids give null.
QWidget* CPagePLC___Tabula::GetSymbolControl(int id)
{
    return id == 1006 || id == 1024 ? GetDlgItem(this, id) : nullptr;
}

// Null also when the list was not created, for want of a station, a document or a position;
// ShowFields tests for that.
CListOfSymbols* CPagePLC___Tabula::symbolList(int fieldControl) const
{
    return fieldControl == 1006 ? m_baseSymbols : fieldControl == 1024 ? m_offsetSymbols : nullptr;
}

void CPagePLC___Tabula::PlaceSymbolLists()
{
    // The station's symbol database names the base and the offset of its PLC connections.
    delete m_baseSymbols;
    delete m_offsetSymbols;
    // Cleared before the early return below, since ShowFields and Save would otherwise use deleted
    // lists.
    m_baseSymbols = m_offsetSymbols = nullptr;
    const QString station = m_context.stationName.trimmed();
    if (station.isEmpty() || !m_context.document)
        return;
    // A station called "Press" leads to the file "Symbol_Press.mdb"; the name is trimmed first, as
    // blanks would become part of the file name.
    const QString file = QStringLiteral("Symbol_%1.mdb").arg(station);
    const bool wasLoading = m_loading;
    m_loading = true;
    // Positions 3 and 4 are base and offset in the order of the fields; a list is created only
    // beside a field that has a place. ShowFields sets its geometry later.
    if (!m_positions[3].isEmpty()) {
        m_baseSymbols = new CListOfSymbols(this, m_area, file, QStringLiteral("Symbol_Base"), 1306,
                                           m_record.Symbol_Base.trimmed(), 1006, quint32(m_record.Adr_Base),
                                           QStringLiteral("Adr_Base"), 0);
        m_baseSymbols->setObjectName(QStringLiteral("baseSymbols"));
    }
    if (!m_positions[4].isEmpty()) {
        m_offsetSymbols = new CListOfSymbols(this, m_area, file, QStringLiteral("Symbol_Offs"), 1324,
                                             m_record.Symbol_Offs.trimmed(), 1024, quint32(m_record.Adr_Offs),
                                             QStringLiteral("Adr_Offs"), 0);
        m_offsetSymbols->setObjectName(QStringLiteral("offsetSymbols"));
    }
    m_loading = wasLoading;
}

// Starts work on a record of the host. The page keeps the addresses of the record and the context
// and uses them after the return, so both must stay alive while the page works on them. An
// editedId of 0 stands for a new PC.
void CPagePLC___Tabula::LoadPcIntoPage(svPC& pc, sVpcTemp* context, int editedId)
{
    m_editedId = editedId;
    // Set before any rule is evaluated, as the state is shared by the module's rules and not part
    // of this page.
    if (auto devType = hostCallback<PlcPcGetDevTypeFn>("g_PcGetDevType"); devType && context)
        moduleRuleState().deviceFamily = devType(context->document);
    // The former record is needed by RunNextMsgBit for comparison and has to be copied before it
    // is overwritten.
    const svPC kept = m_record;
    m_record = pc;
    m_hostRecord = &pc;
    m_hostContext = context;
    m_forceRefresh = true;
    RefreshFromContext();
    m_arrayChoice = 0;
    // The page mode determines the kind; only a page of mode 0 keeps the kind the record came
    // with.
    if (m_pageMode != 0)
        m_record.PcType = qint16(m_pageMode);
    if (m_pageMode == 8 && context) {
        // As an unsigned number -1 becomes 4294967295 and fails the test, so one comparison covers
        // both ends: with 16 bits, 0 to 15 choose the array.
        if (quint32(context->bitIndex) < quint32(qMax<int>(0, m_context.arrayLength)))
            m_arrayChoice = 1;
        if (m_context.arrayPcId != 0) {
            // A new PC is proposed as bit 0 of an existing array. An edited one whose index is -1
            // remains an own PC.
            if (editedId == 0 && m_context.bitIndex == -1)
                m_context.bitIndex = 0;
            if (m_context.bitIndex != -1)
                m_arrayChoice = 1;
            svPC array;
            auto getPc = hostCallback<PlcPcGetPcByIdFn>("g_PcGetPcByID");
            if (getPc && getPc(m_host, m_context.arrayPcId, &array))
                m_lastIndex = context->bitIndex;
        }
        // Without an index in the array the PC has an address of its own, and only that can be
        // moved on by the rules.
        if (m_context.bitIndex == -1)
            RunNextMsgBit(kept);
    }
    m_bitArrayState = (quint16(pc.State) & 0x4000u) != 0;
    m_ownPc->setChecked(m_arrayChoice == 0);
    m_arrayBit->setChecked(m_arrayChoice == 1);
    // Needs the merged station name and the final address, and must come before ShowFields, which
    // places the lists.
    PlaceSymbolLists();
    // A page not yet initialised skips this; OnInitDialog fills its controls from the same copies.
    if (m_initialised) {
        // A page set up before its first load gets the station list now.
        const bool wasLoading = m_loading;
        m_loading = true;
        m_station->Init(m_context.stationNames, m_context.stationName.trimmed(), IdStation, StationOptions);
        m_loading = wasLoading;
        TakeDisplayFields();
        ShowFields();
    }
    // Last, so that nothing set during the load leaves the page marked as changed.
    m_modified = false;
}

void CPagePLC___Tabula::RunNextMsgBit(const svPC& kept)
{
    // The host loads the next bit of a series as the same address with the bit one higher:
    // the profile's NextMsgBit rules may move the address on.
    const svPC& r = m_record;
    // All parts must agree with the former record except the bit: after bit 7 only bit 8 is the
    // next one. The length is not compared.
    const bool next = r.PcType == kept.PcType && r.DriverID == kept.DriverID && r.StationID == kept.StationID
                      && r.Adr_Type == kept.Adr_Type && r.Adr_Base == kept.Adr_Base && r.Adr_Offs == kept.Adr_Offs
                      && r.Adr_Frmt == kept.Adr_Frmt && r.Adr_Trig_Bit == kept.Adr_Trig_Bit
                      && r.Adr_Ext1 == kept.Adr_Ext1 && r.Adr_Ext2 == kept.Adr_Ext2 && r.Adr_Bit == kept.Adr_Bit + 1;
    const ProfileFile profile(m_profilePath);
    if (!next || profile.getString(m_section, QStringLiteral("NextMsgBit")).isEmpty())
        return;
    PcAddress address{quint16(r.Length), r.Adr_Type, r.Adr_Base, r.Adr_Offs, r.Adr_Frmt,
                      r.Adr_Bit,         r.Adr_Trig_Bit, r.Adr_Ext1, r.Adr_Ext2};
    QString text;
    // The definition field still shows the former address here, because the load renews the
    // display only afterwards.
    EvalProfileReadRule(QStringLiteral("NextMsgBit"), edit(2050)->text(), m_section, m_profilePath, address, &text,
                        languageSectionFor(profile, m_languageCode));
    // The rules work on a copy of the address; the record has to take it back before
    // TakeDisplayFields shows it.
    m_record.Length = qint16(address.Length);
    m_record.Adr_Type = address.Adr_Type;
    m_record.Adr_Base = address.Adr_Base;
    m_record.Adr_Offs = address.Adr_Offs;
    m_record.Adr_Frmt = address.Adr_Frmt;
    m_record.Adr_Bit = address.Adr_Bit;
    m_record.Adr_Trig_Bit = address.Adr_Trig_Bit;
    m_record.Adr_Ext1 = address.Adr_Ext1;
    m_record.Adr_Ext2 = address.Adr_Ext2;
}

// Moves the typed values into m_record or m_context and gives 1 if all of them are valid,
// otherwise 0 after showing the error. Valid values are taken over even if others fail. Each
// failure replaces the one before, so the order of the tests decides which field gets the focus.
int CPagePLC___Tabula::Check()
{
    m_focusId = 0;
    m_errorText.clear();
    auto fail = [this](int id, const QString& text) {
        m_focusId = id;
        m_errorText = text;
    };
    auto tooLarge = [&](int id) { fail(id, loadText(TextTooLarge)); };
    if (!m_takenOver && m_initialised && m_record.StationID == 0 && m_record.PcType != 16 && m_record.PcType != 32) {
        // Storing needs a station: the dialogue offers one and the store waits for the user.
        NewStationDialogue();
        return 0;
    }
    if (m_arrayChoice == 0) {
        const quint32 trigger = number(1009);
        // Without a trigger length (-1) only 0 passes, except on pages of mode 16 and 32, where
        // any number does. With a length of 16 the numbers 0 to 16 pass and 17 fails.
        const bool triggerPasses = m_context.triggerLength == -1
                                       ? (m_pageMode == 16 || m_pageMode == 32 || trigger == 0)
                                       : trigger <= quint32(quint16(m_context.triggerLength));
        // The failure is reported only where the user can see and correct the field.
        if (!triggerPasses && m_triggerBits && !m_positions[7].isEmpty()) {
            const ProfileFile profile(m_profilePath);
            QString text = profileLanguageText(profile, languageSectionFor(profile, m_languageCode),
                                               QStringLiteral("TrigBitField"));
            text.replace(QStringLiteral("%d"), QString::number(qMax<int>(0, m_context.triggerLength)));
            fail(1009, text);
        }
        for (const auto& [id, field] : {std::pair{1015, &m_record.Adr_Ext2}, {1014, &m_record.Adr_Ext1},
                                        {1009, &m_record.Adr_Trig_Bit}}) {
            // The value with all 32 bits set is refused and the record keeps its former one;
            // otherwise it would be stored as -1.
            if (number(id) == AllBits)
                tooLarge(id);
            else
                *field = qint32(number(id));
        }
        // The limit is that of 16 unsigned bits. 40000 is stored as -25536, which is why the
        // length is read through quint16 wherever it is shown or passed to the rules.
        if (number(1007) > 65535)
            fail(1007, loadText(TextLength));
        else
            m_record.Length = qint16(number(1007));
        for (const auto& [id, field] : {std::pair{1008, &m_record.Adr_Type}, {2026, &m_record.Adr_Bit},
                                        {1024, &m_record.Adr_Offs}, {1006, &m_record.Adr_Base}}) {
            if (number(id) == AllBits)
                tooLarge(id);
            else
                *field = qint32(number(id));
        }
        if (number(IdCycle) > 65535)
            fail(IdCycle, loadText(TextCycle));
        else
            m_record.CycleTime = qint32(number(IdCycle));
    } else {
        const quint32 bit = number(IdBitNumber);
        // With no array, or a length of -1, the limit becomes 0 and every bit fails; the block
        // below then drops that error and tries to create the array.
        if (bit < quint32(qMax<int>(0, m_context.arrayLength)))
            m_context.bitIndex = qint32(bit);
        else
            fail(IdBitNumber,
                 loadText(TextBitRange).replace(QStringLiteral("%d"), QString::number(m_context.arrayLength - 1)));
        if (m_context.arrayLength == -1 || m_context.arrayLength == 0) {
            // No array of the kind yet: the host makes it, else the PC stays an own PC.
            m_focusId = 0;
            m_errorText.clear();
            if (CreateBitArray() == 0) {
                m_arrayChoice = 0;
            } else {
                if (m_context.bitIndex == -1)
                    m_context.bitIndex = 0;
                // The array exists now; this settles the choice by its record and shows the bit
                // number.
                ShowArrayPc();
            }
            ShowChoice();
        }
    }
    if (!m_positions[0].isEmpty() && m_arrayChoice == 0) {
        // The rules start from the values just read from the single fields. What they derive from
        // the definition text replaces those, so the definition has the last word.
        PcAddress address{quint16(m_record.Length), m_record.Adr_Type, m_record.Adr_Base, m_record.Adr_Offs,
                          m_record.Adr_Frmt, m_record.Adr_Bit, m_record.Adr_Trig_Bit, m_record.Adr_Ext1,
                          m_record.Adr_Ext2};
        QString message;
        const ProfileFile profile(m_profilePath);
        if (EvalProfileReadRule(QStringLiteral("Read0"), edit(2050)->text(), m_section, m_profilePath, address,
                                &message, languageSectionFor(profile, m_languageCode))
            != 0) {
            fail(2050, message);
        } else {
            m_record.Length = qint16(address.Length);
            m_record.Adr_Type = address.Adr_Type;
            m_record.Adr_Base = address.Adr_Base;
            m_record.Adr_Offs = address.Adr_Offs;
            m_record.Adr_Frmt = address.Adr_Frmt;
            m_record.Adr_Bit = address.Adr_Bit;
            m_record.Adr_Trig_Bit = address.Adr_Trig_Bit;
            m_record.Adr_Ext1 = address.Adr_Ext1;
            m_record.Adr_Ext2 = address.Adr_Ext2;
            // The single fields now show what the definition was read as.
            TakeDisplayFields();
        }
    }
    if (m_focusId != 0)
        DisplayError();
    return m_focusId == 0 ? 1 : 0;
}

// Without the callback the host has nothing to object and the exchange counts as successful.
int CPagePLC___Tabula::ExchangeHostPart()
{
    auto exchange = hostCallback<PlcPcDoDataExchangeFn>("g_PcDoDataExchange");
    return exchange ? exchange(m_host, 1, IdName) : 1;
}

// Expects m_focusId and m_errorText to be set. The page is brought to the front first, since a
// control on a hidden page could not take the focus.
void CPagePLC___Tabula::DisplayError()
{
    if (auto active = hostCallback<PlcPcHostFn>("g_SetActivePage"))
        active(m_host);
    if (auto display = hostCallback<PlcDisplayUserMessageFn>("g_DisplayUserMessage")) {
        const QString empty;
        display(TextCheckFailed, CaptionCheckFailed, 0x10, &m_errorText, &empty, &empty, nullptr);
    }
    if (QWidget* w = GetDlgItem(this, m_focusId))
        w->setFocus();
}

void CPagePLC___Tabula::Save(svPC& pc, sVpcTemp* context)
{
    // Before initialisation the widgets hold nothing from the record, and writing them back would
    // overwrite the host's values.
    if (!m_initialised)
        return;
    pc.State = qint16((quint16(pc.State) & ~0x4000u) | (m_bitArrayState ? 0x4000u : 0u));
    pc.CycleTime = m_record.CycleTime;
    // On pages of mode 4 the host's length stays as it is, unless the derived page asks for the
    // length on every kind.
    if (m_pageMode != 4 || m_lengthForEveryKind)
        pc.Length = m_record.Length;
    pc.Adr_Type = m_record.Adr_Type;
    pc.Adr_Base = m_record.Adr_Base;
    pc.Adr_Offs = m_record.Adr_Offs;
    pc.Adr_Frmt = m_record.Adr_Frmt;
    pc.Adr_Bit = m_record.Adr_Bit;
    pc.Adr_Trig_Bit = m_record.Adr_Trig_Bit;
    pc.Adr_Ext1 = m_record.Adr_Ext1;
    pc.Adr_Ext2 = m_record.Adr_Ext2;
    if (context) {
        // An empty number field falls back to the number in m_context. After a carry-over the
        // host's number is left untouched.
        if (!m_takenOver)
            context->stationNo = qint16(m_stationNumber->text().trimmed().isEmpty()
                                            ? m_context.stationNo
                                            : m_stationNumber->text().trimmed().toInt());
        context->stationName = m_station->currentText();
        // The data type is the lower half of the format: 0x00010005 gives 5.
        if (m_pageMode == 2)
            context->dataType = qint16(m_record.Adr_Frmt & 0xFFFF);
        if (m_pageMode == 8) {
            // The index tells the host which choice was made: -1 stands for an own PC, any other
            // value for that bit of the array.
            context->bitIndex = m_arrayChoice == 1 ? m_context.bitIndex : -1;
            context->bitName = QStringLiteral(" ");
        }
        if (m_pageMode == 16)
            context->arrayLength = pc.Length;
    }
    // Runs after the address was copied above, because the value of a symbol replaces the typed
    // base or offset in the host's record. A list that was not created is passed over, and the
    // symbol name stays as it was.
    for (const auto& [list, name, value] : {std::tuple{m_baseSymbols, &pc.Symbol_Base, &pc.Adr_Base},
                                            std::tuple{m_offsetSymbols, &pc.Symbol_Offs, &pc.Adr_Offs}}) {
        if (list && list->OnApply()) {
            // Without a symbol the typed number stands; a symbol brings its own value.
            *name = list->currentName().isEmpty() ? QStringLiteral(" ") : list->currentName();
            if (!list->currentName().isEmpty())
                *value = qint32(list->value(0));
        }
    }
    m_modified = false;
}
