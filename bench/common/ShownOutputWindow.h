#pragma once
// The output window as the main window shows it, for benchmarks that time a command as the
// user waits for it: three views, the lines written through the output functions, the event
// loop let through between lines as the main window lets it, and tab 2 mirrored to
// output.txt in the project folder given, or in that of the active document.
#include "CDockWin.h"
#include "OutText.h"

#include <QString>

class CVisuDoc;

class ShownOutputWindow final : public OutputHost {
public:
    explicit ShownOutputWindow(const QString& projectFolder = {});
    ~ShownOutputWindow() override;
    ShownOutputWindow(const ShownOutputWindow&) = delete;
    ShownOutputWindow& operator=(const ShownOutputWindow&) = delete;

    int addMessage(int tab, const QString& text, QRgb colour, bool underline, bool bold, bool italic, bool lineEnd,
                   bool toFront) override;
    int clearEdit(int tab) override;
    void showOutputWindow() override;
    void pumpMessages() override;
    QString activeProjectFolder() const override { return m_folder; }
    bool activeDocumentGenerating() const override;

    CDockWin& window() { return m_window; }
    void setProjectFolder(const QString& folder);
    // The document the main window would have active: its project folder takes the mirror,
    // and its warnings follow the setting that hides them while it generates.
    void setActiveDocument(const CVisuDoc* document);

private:
    CDockWin m_window;
    QString m_folder;
    const CVisuDoc* m_document = nullptr;
};

// Waits until the work on the thread pool is done; the pool keeps its threads.
void WaitForThreadPool();

// Waits until the program is idle again: the work a command left running after it returned
// (on the thread pool, the paste memory) is done and the event loop has nothing left to do,
// the output window's last lines laid out and painted.
void WaitUntilIdle();
