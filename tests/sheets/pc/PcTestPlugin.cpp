// A PLC driver plug-in for the PLC connection page's tests. Protocols 110 and 120; its
// PLC-variable page keeps the base address and the first symbol and reaches the host page
// only through the g_Pc* callbacks. GetPcInfo writes "<protocol>:<base>.<bit>". The page
// holds a symbol list on Symbol_Offs of the PC's station, applied when the page saves.
// SwitchPcMode adds 1 to the base of a PC, 100 to the base of a symbol (mode bit 2) and
// doubles a bit offset (mode bit 4); a PC whose base is 999 fails. PCPAGE_LINK answers
// code -6 (station link) when set.
#include "plc_api.h"

#include "CListOfSymbols.h"

#include "ProgramGlobals.h"
#include "SchemaStations.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

// C linkage keeps the names unmangled, so the host can look the functions up by plain name, and
// default visibility exports them even from a build that hides symbols.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The position is both the protocol index and the page index. GetPageIndex must agree with this
// order: 120 gives page 1, and CreatePcPage turns page 1 back into 120.
constexpr int Types[] = {110, 120};
HostLookupFn g_lookup = nullptr;

template <class Fn>
Fn hostFn(const char* name)
{
    // Null before AttachHost has run or when the host does not know the name, so callers test the
    // result. The cast is unchecked: Fn must match the real signature.
    return g_lookup ? reinterpret_cast<Fn>(g_lookup(name)) : nullptr;
}

class TestPcPage final : public QWidget, public CListOfSymbolsOwner {
public:
    static constexpr int IdSymbol = 1300, IdOffset = 1301;
    TestPcPage(QWidget* host, int protocol) : host(host), protocol(protocol)
    {
        setWindowTitle(QStringLiteral("Address %1").arg(protocol));
        auto* layout = new QVBoxLayout(this);
        name = new QComboBox(this);
        driver = new QComboBox(this);
        comment = new QLineEdit(this);
        base = new QLineEdit(this);
        symbol = new QLineEdit(this);
        offset = new QLineEdit(this);
        offset->setObjectName(QStringLiteral("offset"));
        // The casts give the braced list one element type; without them the loop could not deduce
        // it.
        for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(driver), static_cast<QWidget*>(comment),
                           static_cast<QWidget*>(base), static_cast<QWidget*>(symbol), static_cast<QWidget*>(offset)})
            layout->addWidget(w);
        // A row of its own keeps the list in the same place below the fields each time
        // placeSymbols replaces it.
        symbolRow = new QVBoxLayout;
        layout->addLayout(symbolRow);
    }

    // The symbol list of the PC's station, made anew for every PC loaded.
    void placeSymbols(const svPC& pc, const sVpcTemp& context)
    {
        // Set before the list is built, so OnSymbolsDocument already returns this PC's document if
        // the list asks while it is being constructed.
        document = context.document;
        delete offsetSymbols;
        // Must be cleared here, because a PC without a station returns early and Save tests this
        // pointer.
        offsetSymbols = nullptr;
        const QString station = context.stationName.trimmed();
        if (station.isEmpty())
            return;
        // Station "S1" gives Symbol_S1.mdb. The symbol is trimmed because Save stores a single
        // blank for no symbol, and the offset goes in unsigned and comes back through the qint32
        // cast in Save.
        offsetSymbols = new CListOfSymbols(this, this, QStringLiteral("Symbol_%1.mdb").arg(station),
                                           QStringLiteral("Symbol_Offs"), IdSymbol, pc.Symbol_Offs.trimmed(), IdOffset,
                                           quint32(pc.Adr_Offs), QStringLiteral("Adr_Offs"), 0);
        offsetSymbols->setObjectName(QStringLiteral("offsetSymbols"));
        symbolRow->addWidget(offsetSymbols);
    }

    CVisuDoc* OnSymbolsDocument() override { return document; }
    QWidget* GetSymbolControl(int id) override { return id == IdOffset ? offset : nullptr; }

    bool event(QEvent* e) override
    {
        if (e->type() != PlcPageMessage::EventType)
            return QWidget::event(e);
        auto* m = static_cast<PlcPageMessage*>(e);
        if (m->message == PLC_PAGE_INITDIALOG) {
            // Without the host callback the result stays as the sender set it. The page has no
            // control for the last argument and passes null.
            if (auto fn = hostFn<PlcPcOnInitDialogFn>("g_PcOnInitDialog"))
                m->result = fn(host, name, driver, comment, nullptr);
        } else if (m->message == 3026) {
            m->result = m->wParam + 1;
        }
        return true;
    }

    QWidget* host;
    int protocol;
    QComboBox* name;
    QComboBox* driver;
    QLineEdit* comment;
    QLineEdit* base;
    QLineEdit* symbol;
    QLineEdit* offset;
    QVBoxLayout* symbolRow;
    CListOfSymbols* offsetSymbols = nullptr;
    CVisuDoc* document = nullptr;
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
    *description = QStringLiteral("PLC connection page test plug-in");
    *version = QStringLiteral("2.0");
}

EXPORT int GetProtocolName(int index, QString* name)
{
    // An index outside 0 to 1 returns -1 and leaves the name untouched.
    if (index < 0 || index >= 2)
        return -1;
    *name = QStringLiteral("PC test %1").arg(Types[index]);
    return Types[index];
}

EXPORT void* SetLanguage(const QString*)
{
    return PlcOwnModuleHandle(reinterpret_cast<const void*>(&GetProtocolName));
}

EXPORT int GetPageIndex(int protocolType) { return protocolType == 120 ? 1 : 0; }

EXPORT int GetPlcAnswer(int code, void*)
{
    // Only the presence of the variable counts, not its value. It is read on each call, so a test
    // can switch the answer while the plug-in stays loaded.
    if (code == -6)
        return qEnvironmentVariableIsSet("PCPAGE_LINK") ? 1 : 0;
    return 1;
}

EXPORT QWidget* CreatePcPage(QWidget* host, int pageIndex, int, int)
{
    return new TestPcPage(host, Types[pageIndex == 1 ? 1 : 0]);
}

EXPORT void GetPcInfo(int, svPC* pc, sVpcTemp*, QString* text)
{
    *text = QStringLiteral("%1:%2.%3").arg(g_ActProtocolType).arg(pc->Adr_Base).arg(pc->Adr_Bit);
}

EXPORT void Load(QWidget* page, svPC* pc, sVpcTemp* context, int)
{
    // A page of another type is ignored, here and in Save.
    if (auto* p = dynamic_cast<TestPcPage*>(page)) {
        p->base->setText(QString::number(pc->Adr_Base));
        p->symbol->setText(pc->Symbol_Base);
        if (context)
            p->placeSymbols(*pc, *context);
    }
}

EXPORT int Save(QWidget* page, svPC* pc, sVpcTemp*)
{
    if (auto* p = dynamic_cast<TestPcPage*>(page)) {
        // Text that is not a number is stored as 0.
        pc->Adr_Base = p->base->text().toInt();
        pc->Symbol_Base = p->symbol->text();
        // Symbol and offset change only when the list exists and accepts the apply; otherwise the
        // PC keeps both.
        if (p->offsetSymbols && p->offsetSymbols->OnApply()) {
            pc->Symbol_Offs = p->offsetSymbols->currentName().isEmpty() ? QStringLiteral(" ")
                                                                        : p->offsetSymbols->currentName();
            pc->Adr_Offs = qint32(p->offsetSymbols->value(0));
        }
    }
    return 1;
}

EXPORT int Validate(QWidget*) { return 1; }

EXPORT int SwitchPcMode(svPC* pc, int16_t*, int mode)
{
    // Tested before bit 2, so mode 6 only doubles the bit offset and leaves the base alone.
    if (mode & 4) {
        pc->Adr_Bit *= 2;
        return 1;
    }
    if (mode & 2) {
        pc->Adr_Base += 100;
        return 1;
    }
    // Only the plain PC mode can fail, and it fails before any change. A base of 998 still becomes
    // 999; the next call returns 0.
    if (pc->Adr_Base == 999)
        return 0;
    pc->Adr_Base += 1;
    return 1;
}
