#pragma once
// The PLC-variable page of the PLC plug-ins: it stands in the PC sheet (and the variable
// sheets' PLC connection tab) in place of the program's own page and shows the station of the
// PC and the address fields that the protocol's profile places. The PC name, driver and
// comment are the program's controls, moved onto this page's placeholders; everything goes
// back to the program through the g_Pc* callbacks, always with the host page.
#include "CCBObjektNameOwner.h"
#include "CListOfSymbols.h"
#include "SchemaStations.h"
#include "plc_api.h"

#include <QSize>
#include <QWidget>

#include <array>

class CCBObjektName;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CPagePLC___Tabula : public QWidget, public CCBObjektNameOwner, public CListOfSymbolsOwner {
public:
    static constexpr QSize AreaSize{640, 300};
    static constexpr int FieldCount = 10;
    // Controls of the ten profile fields: address definition, length, type, base, offset,
    // format, bit, trigger bit, extension 1, extension 2.
    static const std::array<int, FieldCount>& fieldControls();

    CPagePLC___Tabula(QWidget* hostPage, int pageIndex, int pageMode, int captionId, int protocolType,
                      bool triggerBits, bool cycleTimeEditable, const QString& languageCode);
    ~CPagePLC___Tabula() override;

    // The single-protocol plug-ins' pages: fields at fixed places (no profile), the format
    // as a plain number edit (2028), no address definition.
    struct FixedLayout {
        std::array<QString, FieldCount> positions;
    };

    QWidget* hostPage() const { return m_host; }
    int pageIndex() const { return m_pageIndex; }
    int pageMode() const { return m_pageMode; }
    bool initialised() const { return m_initialised; }
    bool modified() const { return m_modified; }
    int arrayChoice() const { return m_arrayChoice; }
    const svPC& recordCopy() const { return m_record; }
    // The text of the last failed check and the control it concerns (0 when valid).
    const QString& errorText() const { return m_errorText; }
    int focusId() const { return m_focusId; }

    // The exports' work: Load (into the page), Validate and Save.
    void LoadPcIntoPage(svPC& pc, sVpcTemp* context, int editedId);
    virtual int Check();
    // The check as code -5 runs it (a page may refuse a direct store beyond it).
    virtual int CheckFields() { return Check(); }
    // The host's part of a store (name, comment and its own checks); 0 refused.
    int ExchangeHostPart();
    void Save(svPC& pc, sVpcTemp* context);

    int OnInitDialog();
    int OnSetActive();
    // The choice between own PC and array bit is open except in the connection's own sheet.
    void EnableArrayChoice();

    // CCBObjektNameOwner: the station combo.
    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long, int) override { SetModified(); }
    void OnObjNameFocus(long, int controlId) override;

    // The radio buttons: 0 own PC (2022), 1 bit of the station's array PC (2023).
    virtual void OnArrayChoice(int choice);
    // The host makes the station's array PC; its length in bits (0 when none was made).
    int CreateBitArray();

    // CListOfSymbolsOwner: the symbol lists of the base and offset fields.
    CVisuDoc* OnSymbolsDocument() override { return m_context.document; }
    QWidget* GetSymbolControl(int id) override;
    CListOfSymbols* symbolList(int fieldControl) const;

protected:
    CPagePLC___Tabula(QWidget* hostPage, int pageIndex, int pageMode, int captionId, int protocolType,
                      bool triggerBits, bool cycleTimeEditable, const QString& languageCode,
                      const FixedLayout& layout);
    bool event(QEvent* event) override;

    void buildControls();
    void RefreshFromContext();
    void ShowFields();
    void TakeDisplayFields();
    void FillFormatList();
    void SetModified();
    void DisplayError();
    void PlaceSymbolLists();
    // False when it chose the driver's first station itself and opened the list.
    bool RefillStationCombo();
    int StationChoice();
    void NewStationDialogue();
    void ShowArrayPc();
    void ShowChoice();
    void RunNextMsgBit(const svPC& kept);
    void message(unsigned textId, unsigned captionId, const QString& insert = QString());
    bool stationsListed() const { return m_context.stationCount > 0; }
    QLineEdit* edit(int id) const;
    quint32 number(int id) const;

    bool m_formatEdit = false;          // 2028 in place of the choice list
    bool m_lengthForEveryKind = false;  // the framework leaves [Length] alone for kind 4
    bool m_resetUnsetIndex = true;      // choosing the array bit starts an unset index at 0
    QString m_fixedProtocolName;        // a plug-in of one protocol names it without a list
    QWidget* m_host;
    int m_pageIndex;
    int m_pageMode;
    int m_protocolType;
    int m_captionId;
    bool m_triggerBits;
    bool m_cycleTimeEditable;
    QString m_languageCode;
    QString m_profilePath;
    QString m_section;
    PlcPcSetVpcTempFn m_setVpcTemp = nullptr;

    svPC m_record;
    sVpcTemp m_context;
    sVpcTemp* m_hostContext = nullptr;
    svPC* m_hostRecord = nullptr;
    int m_editedId = 0;
    int m_arrayChoice = 0;
    bool m_bitArrayState = false;
    bool m_initialised = false;
    bool m_modified = false;
    bool m_loading = false;
    bool m_forceRefresh = true;
    bool m_takenOver = false;
    bool m_skipStationFocus = false;
    bool m_noStationPrompt = false;
    qint32 m_lastIndex = -1;
    QString m_errorText;
    int m_focusId = 0;

    std::array<QString, FieldCount> m_positions;
    std::array<QWidget*, FieldCount> m_fields{};
    std::array<QLabel*, FieldCount> m_labels{};
    QComboBox* m_namePlaceholder = nullptr;
    QComboBox* m_driverPlaceholder = nullptr;
    QLineEdit* m_commentPlaceholder = nullptr;
    QLabel* m_commentCaption = nullptr;
    CCBObjektName* m_station = nullptr;
    QLineEdit* m_stationNumber = nullptr;
    QLabel* m_protocolName = nullptr;
    QLineEdit* m_cycleTime = nullptr;
    QGroupBox* m_addressBox = nullptr;
    QWidget* m_area = nullptr;
    QComboBox* m_format = nullptr;
    QRadioButton* m_ownPc = nullptr;
    QRadioButton* m_arrayBit = nullptr;
    QLineEdit* m_bitNumber = nullptr;
    QLabel* m_arrayText = nullptr;
    CListOfSymbols* m_baseSymbols = nullptr;
    CListOfSymbols* m_offsetSymbols = nullptr;
};
