// The clipboard tab of the output window as a large paste or copy fills it: one line per
// object, its name the underlined part, written through the output functions while the
// event loop runs only as they let it.
#include "CDockWin.h"
#include "OutText.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "ProgramSettings.h"

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "base_output_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = (qputenv("QT_QPA_PLATFORM", "offscreen"), new QApplication(argc, argv));
    return *app;
}

class DockHost final : public OutputHost {
public:
    explicit DockHost(CDockWin& win) : m_win(win) {}
    int addMessage(int tab, const QString& text, QRgb colour, bool underline, bool bold, bool italic, bool lineEnd,
                   bool toFront) override
    {
        return m_win.AddMessage(tab, text, colour, underline, bold, italic, lineEnd, toFront);
    }
    int clearEdit(int tab) override { return m_win.ClearEdit(tab); }
    void showOutputWindow() override {}
    void pumpMessages() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }

private:
    CDockWin& m_win;
};

void BM_ClipboardLinesOfAPaste(benchmark::State& state)
{
    application();
    QTemporaryDir dir;
    ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
    CDockWin win(QStringLiteral("Output"));
    win.AddView(0, QStringLiteral("Editor"));
    win.AddView(1, QStringLiteral("Clipboard"));
    win.AddView(2, QStringLiteral("Output"));
    win.show();
    DockHost host(win);
    setOutputHost(&host);
    const int lines = int(state.range(0));
    for (auto _ : state) {
        clearouttext_clip();
        for (int i = 0; i < lines; ++i)
            outtext_select_clip(QStringLiteral("Pasted: Analog variable: Variable_%1").arg(i), OutNormal, 0x0000FF,
                                25, 12, 1, 0, 0);
        QCoreApplication::processEvents();
    }
    setOutputHost(nullptr);
    state.counters["lines"] = lines;
}
BENCHMARK(BM_ClipboardLinesOfAPaste)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
