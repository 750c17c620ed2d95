#pragma once
// Writing to the tabs of the output window from anywhere: tab 0 "Editor",
// tab 1 "Clipboard", tab 2 "Output" (mirrored to output.txt of the project folder).
#include <QRgb>
#include <QString>

enum OutKind { OutNormal = 0, OutWarning = 1, OutError = 2 };

// What the main window gives the output functions; without one nothing is written.
class OutputHost {
public:
    virtual ~OutputHost() = default;
    // CDockWin::AddMessage: 1 written, 0 for a tab outside the views.
    virtual int addMessage(int tab, const QString& text, QRgb colour, bool underline, bool bold,
                           bool italic, bool lineEnd, bool toFront) = 0;
    virtual int clearEdit(int tab) = 0;
    virtual void showOutputWindow() = 0;
    // Lets pending window messages run so long operations stay painted. Called at most
    // every few tens of milliseconds.
    virtual void pumpMessages() = 0;
    // Folder of the active project document, empty without one.
    virtual QString activeProjectFolder() const = 0;
    // The active document's code-generation flag.
    virtual bool activeDocumentGenerating() const = 0;
};

// The main window registers itself; null (at its end) also lets go of output.txt.
void setOutputHost(OutputHost* host);
OutputHost* outputHost();

// Where tab 2 is mirrored: output.txt of the active project folder, or of the data
// folder ($XDG_DATA_HOME/vistrel/) without a project. Empty without a host.
QString outputFilePath();

// The line of the output-file warning; also written to tab 2.
inline constexpr const char* OutputFileWarning =
    "Warning: Can not write into output.txt file. Reset Value of 'OutPutFile' in table 'Flags' to FALSE";

int outtext(const QString& text, int kind, int tab);
void outtext_select(const QString& text, int kind, int tab, QRgb markColour, int markUnderline,
                    int markBold, int markItalic, int markStart, int markLength);
int clearouttextwin(int tab);

inline int outtext_edit(const QString& text, int kind) { return outtext(text, kind, 0); }
inline int outtext_clip(const QString& text, int kind) { return outtext(text, kind, 1); }
inline int outtext_outp(const QString& text, int kind) { return outtext(text, kind, 2); }
inline void outtext_select_edit(const QString& text, int kind, QRgb colour, int start, int length,
                                int underline, int bold, int italic)
{
    outtext_select(text, kind, 0, colour, underline, bold, italic, start, length);
}
inline void outtext_select_clip(const QString& text, int kind, QRgb colour, int start, int length,
                                int underline, int bold, int italic)
{
    outtext_select(text, kind, 1, colour, underline, bold, italic, start, length);
}
inline void outtext_select_outp(const QString& text, int kind, QRgb colour, int start, int length,
                                int underline, int bold, int italic)
{
    outtext_select(text, kind, 2, colour, underline, bold, italic, start, length);
}
inline int clearouttext_edit() { return clearouttextwin(0); }
inline int clearouttext_clip() { return clearouttextwin(1); }
inline int clearouttext_outp() { return clearouttextwin(2); }
