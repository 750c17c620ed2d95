#pragma once
// Context help: turns a help request of a dialog, page or sheet button into a help
// page or a short text popup. "UseHtmlHelp" (section "Flags") 1 selects the HTML help
// of the current language; otherwise the WinHelp file name of the language is set and,
// Linux having no WinHelp, the language's HTML help is shown all the same. An id that
// the help index lacks falls back to the index page; with "DebugHtmlHelpId" 1 the user
// is told first and may switch the report off.
#include <QPoint>
#include <QString>

#include <functional>

// A help request for one control (its dialog control id) at a screen position.
struct HelpRequest {
    int controlId = 0;
    QPoint pos;
};

// Where help shows up: the program's help window and popups, a recorder in tests.
class HelpDisplay {
public:
    virtual ~HelpDisplay() = default;
    virtual void showPopup(const QString& text, const QPoint& globalPos) = 0;
    // An HTML page file; id is the help id asked for (0 for the page's start).
    virtual void showPage(const QString& path, unsigned long id) = 0;
};

// Never null: without an installed one, the help window and what's-this popups.
HelpDisplay& helpDisplay();
void setHelpDisplay(HelpDisplay* display);

class CHelp {
public:
    CHelp() = default;
    // Opens the help's start page (WinHelp mode: at id + 0x40000).
    explicit CHelp(long id);
    CHelp(const CHelp&) = default;
    CHelp& operator=(const CHelp&) = default;
    ~CHelp();

    // Opens a help file of the language (the index page when empty).
    static CHelp OpenFile(const QString& file);

    // A control of a dialog or page; the help id used, 0 for control 0.
    unsigned long OnHelp(const HelpRequest& request, const QString* file);
    // The active page of a sheet, by its dialog template.
    unsigned long OnHelpPage(int templateId);
    // A control of a sheet: only the standard buttons answer.
    unsigned long OnHelpSheet(const HelpRequest& request);

    unsigned long helpId() const { return m_dwHelpID; }
    bool htmlMode() const { return m_bHtmlHelp; }
    const QString& helpFolder() const { return m_strHelpFolder; }
    // The WinHelp file last chosen (shared by every CHelp).
    static QString winHelpFile();

protected:
    void SetHelpFile();
    // The page of the id; without an entry the index page, after the debug report, and
    // the help id becomes resetId. pageOffset selects the page variant of the report.
    QString lookUp(unsigned long resetId, bool pageVariant);
    void winHelp(unsigned long data, int command, const QPoint& pos = QPoint());
    void showTextPopup(unsigned long stringId, const QPoint& pos);
    QString indexPage() const;
    void DisplayHtmlHelp(const QString& file);

    unsigned long m_dwHelpID = 0;
    bool m_bHtmlHelp = false;
    QString m_strHelpFolder;
};

// The device library of the active project ([TargetDLL] of its project information);
// empty without a project.
QString GetDEVHelpfileName();
// The program tells where the active project's device library name comes from.
void SetDeviceLibraryNameSource(std::function<QString()> source);
