// The clipboard tab of the output window as a large paste or copy fills it: one line per
// object, its name the underlined part, written through the output functions while the
// event loop runs only as they let it. Each case is timed until the window has painted its
// last line, five times; the median counts. Target: a line costs a few microseconds, the
// same at 1k and 100k lines and however many the window holds already.
#include "CDockWin.h"
#include "OutText.h"

#include <QAbstractEventDispatcher>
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

// The event loop until it is idle: the view has placed and painted the last line.
void untilIdle()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int turn = 0; turn < 100; ++turn) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher || !dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

struct ShownWindow {
    QApplication& app = application();  // before any widget
    QTemporaryDir dir;
    CDockWin win{QStringLiteral("Output")};
    DockHost host{win};

    ShownWindow()
    {
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        win.AddView(0, QStringLiteral("Editor"));
        win.AddView(1, QStringLiteral("Clipboard"));
        win.AddView(2, QStringLiteral("Output"));
        win.resize(900, 250);
        win.show();
        setOutputHost(&host);
        untilIdle();
    }
    ~ShownWindow() { setOutputHost(nullptr); }
};

void writeLines(int from, int count)
{
    for (int i = from; i < from + count; ++i)
        outtext_select_clip(QStringLiteral("Pasted: Analog variable: Variable_%1").arg(i), OutNormal, 0x0000FF, 25,
                            12, 1, 0, 0);
}

// A paste's lines into the empty clipboard tab, until the window has painted the last one:
// the time grows with the lines alone (the BigO row's coefficient is the cost of a line).
void BM_ClipboardLinesOfAPaste(benchmark::State& state)
{
    ShownWindow shown;
    const int lines = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        clearouttext_clip();
        untilIdle();
        state.ResumeTiming();
        writeLines(0, lines);
        untilIdle();
    }
    state.counters["lines"] = lines;
    state.SetComplexityN(lines);
}
BENCHMARK(BM_ClipboardLinesOfAPaste)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A thousand lines more into a tab that holds many already: a line costs the same however
// many the window holds.
void BM_LinesIntoAFullWindow(benchmark::State& state)
{
    ShownWindow shown;
    const int held = int(state.range(0));
    constexpr int More = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        clearouttext_clip();
        writeLines(0, held);
        untilIdle();
        state.ResumeTiming();
        writeLines(held, More);
        untilIdle();
    }
    state.counters["held"] = held;
    state.counters["s_per_line"] = benchmark::Counter(More, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_LinesIntoAFullWindow)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
