#pragma once
// A driver parameter combo as a plug-in page reaches it: the program makes the combo
// (g_CreateCCBDriverPage, by name) and the page drives it through this interface only, so
// nothing of the program has to be linked into the plug-in.
#include <QString>

class CDataExchange;
class CVisuDoc;
class QWidget;

// The page's side of the constants: message 3033 to 3036 asks whether the text may be
// stored as a constant (non-zero yes); the page may rewrite the text, which the list
// then shows (the parity page puts its names in angle brackets).
class CDriverPageOwner {
public:
    virtual ~CDriverPageOwner() = default;
    virtual int OnDrvPageConst(int message, QString* text) = 0;
};

class DriverParameterControl {
public:
    virtual ~DriverParameterControl() = default;
    virtual QWidget* parameterWidget() = 0;
    virtual void preInitParameter(QString& parameter) = 0;
    virtual void initParameter(CVisuDoc* document, const QString& name, int controlId, unsigned short options) = 0;
    virtual void postInitParameter() = 0;
    // 1 valid; 0 failed the exchange.
    virtual int validateParameter(int minimum, int maximum, long ownId, CDataExchange* dx) = 0;
    virtual void saveParameter() = 0;
    virtual void updateParameterUseCount() = 0;
    // Kind letter and value text, as a driver record stores them ("K9600", "A17", " ").
    virtual QString storedParameter() const = 0;
    virtual char storedKind() const = 0;
    virtual void editParameterVariable(int command) = 0;
};

extern "C" {
// The program's combo of the element type (1 baud rate ... 12 parameter 3) on parent.
typedef DriverParameterControl* (*CreateDriverParameterFn)(QWidget* parent, int elementType, CDriverPageOwner* owner);
}
