#pragma once
// One parameter of a PLC driver or station page that is either a constant or the value
// of an analog variable (a time-out the panel takes from a variable, say). It lists the
// analog variables and, by element type, the named constants the page allows, creates
// a typed new variable through the analog-variable sheet, and turns the choice into
// the stored parameter: "A" + variable id, "K" + constant, or " " for none.
//
//     combo.SetElementType(4);
//     combo.PreInit(stored);  combo.Init(doc, name, id, options);  combo.PostInit();
//     ... combo.Validate(min, max, 0, dx) ...  combo.OnSave();  stored = combo.parameter();
//     combo.OnUpdateUseCount();   // when the page is stored
#include "CCBObjektName.h"
#include "DriverParameterControl.h"

#include <span>

class CVisuDoc;

enum : int {
    UM_DRVPAGE_CONST1 = 3033,
    UM_DRVPAGE_CONST2 = 3034,
    UM_DRVPAGE_CONST3 = 3035,
    UM_DRVPAGE_CONST4 = 3036,
};

class CCBDriverPage : public CCBObjektName, public DriverParameterControl {
    Q_OBJECT
public:
    static constexpr int ValueLength = 31;
    static constexpr long FirstConstantData = -4;

    explicit CCBDriverPage(QWidget* parent = nullptr);
    ~CCBDriverPage() override;

    void SetElementType(int type) { m_nElementType = type; }
    int elementType() const { return m_nElementType; }
    // Takes a stored parameter apart; element type 4 rewrites "K0".."K2" to their names.
    void PreInit(QString& parameter);
    virtual int Validate(int minimum, int maximum, long ownId, CDataExchange* dx);
    virtual void Init(CVisuDoc* document, const QString& name, int controlId, unsigned short options);
    using CCBObjektName::Init;
    // Builds the parameter from what PreInit took and shows the choice.
    void PostInit();
    void GetList() override;
    void GetListWithConstants(std::span<const unsigned> constants);
    // Message 75: the constants the page allows, under the label's text.
    void DisplaySelectableValues(int labelControlId, std::span<const unsigned> constants);
    // Edits (32785) or creates (32898, 32917) the named variable through the program.
    void EditAMIB(int command);
    void OnSave();
    // Moves the variables' use counters when the reference changed since the last call.
    void OnUpdateUseCount();

    // The page whose constants this is; by default the first parent that is one.
    void SetDriverPageOwner(CDriverPageOwner* owner) { m_drvOwner = owner; }

    // DriverParameterControl, for the plug-ins' driver pages.
    QWidget* parameterWidget() override { return this; }
    void preInitParameter(QString& parameter) override { PreInit(parameter); }
    void initParameter(CVisuDoc* document, const QString& name, int controlId, unsigned short options) override
    {
        Init(document, name, controlId, options);
    }
    void postInitParameter() override { PostInit(); }
    int validateParameter(int minimum, int maximum, long ownId, CDataExchange* dx) override
    {
        return Validate(minimum, maximum, ownId, dx);
    }
    void saveParameter() override { OnSave(); }
    void updateParameterUseCount() override { OnUpdateUseCount(); }
    QString storedParameter() const override { return m_strParameter; }
    char storedKind() const override { return m_cKind; }
    void editParameterVariable(int command) override { EditAMIB(command); }

    char kind() const { return m_cKind; }
    const QString& valueText() const { return m_strValue; }
    const QString& parameter() const { return m_strParameter; }
    long previousReference() const { return m_lPrevRef; }
    long newReference() const { return m_lNewRef; }

private:
    struct ElementConstants {
        std::span<const unsigned> texts;
        int message;
        int labelControl;
    };
    // The constants of the element type; none outside 1 to 4.
    ElementConstants constants() const;
    // The page's answer; 0 without a page.
    int askPage(int message, QString* text) const;
    QString parityName(int value) const;
    void failAt(CDataExchange* dx);

    CVisuDoc* m_pDoc = nullptr;
    int m_nElementType = 0;
    char m_cKind = ' ';
    QString m_strValue;
    long m_lPrevRef = 0;
    long m_lNewRef = 0;
    QString m_strParameter;
    using MinMaxFn = long (*)(CDataExchange*, long, long, long);
    MinMaxFn m_pfnMinMax = nullptr;
    CDriverPageOwner* m_drvOwner = nullptr;
};
