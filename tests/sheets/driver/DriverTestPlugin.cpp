// A PLC driver plug-in for the driver sheet's tests. Protocols 40 (any port), 50 (Ethernet
// ports only) and 10. Its driver page stands in the sheet and reaches the host page only
// through the g_Driver* callbacks. Answers the tests steer through the environment:
// DRVPAGE_LOW/DRVPAGE_HIGH (code -3), DRVPAGE_LIMIT (code -2, station limit),
// DRVPAGE_STYLE3 (comma list of array kinds answered with style 3).
#include "plc_api.h"

#include "CInitStationEx.h"
#include "ProgramGlobals.h"
#include "SchemaStations.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

// C linkage keeps the exported names unmangled, so a lookup by plain name finds them. Default
// visibility keeps them exported even when the library is built with hidden symbols.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// GetProtocolName reads this table by index and GetPageIndex searches it for the index, so the
// order is the numbering both share: index 1 stands for type 50. TypeCount has to change together
// with the table.
constexpr int Types[] = {40, 50, 10};
constexpr int TypeCount = 3;
// Null until AttachHost has run. Until then hostFn yields null and the page answers its messages
// with 0.
HostLookupFn g_lookup = nullptr;

template <class Fn>
Fn hostFn(const char* name)
{
    // The cast checks nothing: the Fn a caller names must be the real signature behind that
    // callback name.
    return g_lookup ? reinterpret_cast<Fn>(g_lookup(name)) : nullptr;
}

// Writes to the target only when the variable holds a whole number. Unset or unreadable text
// leaves the caller's value standing, so the host's own limits stay in force.
bool envInt(const char* name, int* value)
{
    bool ok = false;
    const int v = qEnvironmentVariable(name).toInt(&ok);
    if (ok)
        *value = v;
    return ok;
}

// The counter is a dynamic property of the application object, so a test can read it without
// linking to the plug-in. A property not set yet reads as 0, which makes the first call store 1.
void count(const char* what)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(what, app->property(what).toInt() + 1);
}

class TestDriverPage final : public QWidget {
public:
    explicit TestDriverPage(QWidget* host) : m_host(host)
    {
        // The widget gets no Qt parent. The host is merely remembered as the argument for the
        // callbacks, so placing and deleting the page is left to the caller.
        setWindowTitle(QStringLiteral("Test protocol"));
        auto* layout = new QVBoxLayout(this);
        name = new QComboBox(this);
        group = new QComboBox(this);
        protocol = new QComboBox(this);
        cycle = new QLineEdit(this);
        comment = new QLineEdit(this);
        parameter = new QLineEdit(this);
        parameter->setObjectName(QStringLiteral("parameter"));
        for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(group), static_cast<QWidget*>(protocol),
                           static_cast<QWidget*>(cycle), static_cast<QWidget*>(comment),
                           static_cast<QWidget*>(parameter)})
            layout->addWidget(w);
    }

    bool event(QEvent* e) override
    {
        if (e->type() != PlcPageMessage::EventType)
            return QWidget::event(e);
        auto* m = static_cast<PlcPageMessage*>(e);
        // The answer stays 0 when the host offers no matching callback, and such a message is not
        // counted below.
        m->result = 0;
        switch (m->message) {
        case PLC_PAGE_INITDIALOG:
            if (auto fn = hostFn<PlcDriverOnInitDialogFn>("g_DriverOnInitDialog"))
                m->result = fn(m_host, name, group, protocol, comment, cycle);
            break;
        case PLC_PAGE_SETACTIVE:
            if (auto fn = hostFn<PlcDriverHostFn>("g_DriverOnSetActive"))
                m->result = fn(m_host);
            break;
        case PLC_PAGE_KILLACTIVE:
            if (auto fn = hostFn<PlcDriverDoDataExchangeFn>("g_DriverDoDataExchange"))
                m->result = fn(m_host, 1, 1123) ? 1 : -1;
            break;
        case PLC_PAGE_APPLY:
            if (auto fn = hostFn<PlcDriverHostFn>("g_DriverOnUserApply"))
                m->result = fn(m_host) ? 1 : -1;
            break;
        default:
            break;
        }
        // A callback that itself answers 0 to the first two messages is not counted either.
        if (m->result != 0)
            count("drvpageForwarded");
        return true;
    }

    QComboBox* name;
    QComboBox* group;
    QComboBox* protocol;
    QLineEdit* cycle;
    QLineEdit* comment;
    QLineEdit* parameter;

private:
    QWidget* m_host;
};

}  // namespace

EXPORT const char* ModuleVersion() { return "2.0"; }

EXPORT int AttachHost(HostLookupFn lookup)
{
    g_lookup = lookup;
    return 0;
}

EXPORT void GetDllVersion(QString* description, QString* version)
{
    *description = QStringLiteral("driver page test plug-in");
    *version = QStringLiteral("2.0");
}

EXPORT int GetProtocolName(int index, QString* name)
{
    if (index < 0 || index >= TypeCount)
        return -1;
    *name = QStringLiteral("Test %1").arg(Types[index]);
    return Types[index];
}

EXPORT void* SetLanguage(const QString*)
{
    // The address of one of the plug-in's own functions lies inside this library, which is what
    // ties the handle to this module.
    return PlcOwnModuleHandle(reinterpret_cast<const void*>(&GetProtocolName));
}

// The reverse of GetProtocolName: type 10 gives 2, an unknown type gives -1.
EXPORT int GetPageIndex(int protocolType)
{
    for (int i = 0; i < TypeCount; ++i)
        if (Types[i] == protocolType)
            return i;
    return -1;
}

EXPORT int GetPlcAnswer(int code, void* data)
{
    switch (code) {
    case -1: {
        // A null pointer counts as port 0. With protocol 50 active, port 602 is accepted while 604
        // and 0 are refused; the other protocols accept any port.
        const int port = data ? *static_cast<int*>(data) : 0;
        return g_ActProtocolType == 50 ? (port >= 600 && port <= 603 ? 1 : 0) : 1;
    }
    case -2:
        if (data)
            envInt("DRVPAGE_LIMIT", reinterpret_cast<int*>(&static_cast<CInitStationPageClass*>(data)->m_nMaxStations));
        return 1;
    case -3:
        if (data) {
            // For this code the data is two ints, low before high. Each is replaced on its own, so
            // a test may set just one of them.
            auto* pair = static_cast<int*>(data);
            envInt("DRVPAGE_LOW", &pair[0]);
            envInt("DRVPAGE_HIGH", &pair[1]);
        }
        return 1;
    default:
        if (code >= 1 && code <= 19 && data) {
            // With "1,3" codes 1 and 3 match. The comparison is by text, so a blank after the
            // comma would keep an entry from matching. An unset variable gives an empty list.
            const QStringList kinds = qEnvironmentVariable("DRVPAGE_STYLE3").split(u',', Qt::SkipEmptyParts);
            if (kinds.contains(QString::number(code)))
                static_cast<CStationSheetPcPage*>(data)->m_nSecond = 3;
        }
        return 1;
    }
}

EXPORT QWidget* CreateDriverPage(QWidget* host, int)
{
    count("drvpagePages");
    return new TestDriverPage(host);
}

EXPORT int LoadDriver(QWidget* page, svDRIVER* driver, sPlcDriverInit*, int)
{
    // A null page or one of another class fails the cast and is passed over, yet the answer is
    // still 0.
    if (auto* p = dynamic_cast<TestDriverPage*>(page))
        p->parameter->setText(driver->Parameter1);
    return 0;
}

EXPORT void SaveDriver(QWidget* page, svDRIVER* driver)
{
    if (auto* p = dynamic_cast<TestDriverPage*>(page))
        driver->Parameter1 = p->parameter->text();
}

EXPORT int ValidateDriver(QWidget*) { return 1; }
EXPORT void UpdateUseCounter(QWidget*) {}

EXPORT void GetDriverDefaultAdjustment(svDRIVER* driver, int, int)
{
    count("drvpageAdjustments");
    driver->Parameter1 = QStringLiteral("K9600");
}

EXPORT void Load(QWidget*, svPC* pc, sVpcTemp* context, int)
{
    // Without a context the kind reads as 0; GetPcInfo uses -1 for a missing station number.
    pc->PcInfo = QStringLiteral("loaded kind %1").arg(context ? context->arrayKind : 0);
}

EXPORT void GetPcInfo(int, svPC*, sVpcTemp* context, QString* text)
{
    *text = QStringLiteral("station %1").arg(context ? context->stationNo : -1);
}
