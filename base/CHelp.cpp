/*
 * Resolves help ids to pages or popup texts and hands them to the current HelpDisplay. Each public
 * request first calls SetHelpFile, so a changed mode or language takes effect at once. In HTML
 * mode lookUp checks m_dwHelpID against the index and may replace it; otherwise winHelp maps the
 * old help commands onto the same display. The installed display, the WinHelp file name and the
 * device library source are shared by the whole program.
 */
#include "CHelp.h"

#include "UserMessages.h"
#include "CHelpWindow.h"
#include "HelpIds.h"
#include "LanguageLibrary.h"
#include "LanguagePack.h"
#include "LanguagePackList.h"
#include "ProgramGlobals.h"
#include "ProgramSettings.h"
#include "SettingsKeys.h"
#include "UserPrompts.h"

#include <QWhatsThis>

namespace {

constexpr int HelpContext = 1;
constexpr int HelpContents = 3;
constexpr int HelpContextPopup = 8;
constexpr unsigned long HelpIndexCommand = 57670;
constexpr unsigned long WinHelpStartOffset = 0x40000;

class DefaultHelpDisplay final : public HelpDisplay {
public:
    void showPopup(const QString& text, const QPoint& globalPos) override { QWhatsThis::showText(globalPos, text); }
    void showPage(const QString& path, unsigned long id) override { CHelpWindow::instance()->showPage(path, id); }
};

// A static inside the function exists from its first use, so a display can be installed at any
// time. The pointer is not owned: the display must outlive its use, and setting null brings back
// the fallback.
HelpDisplay*& installedDisplay()
{
    static HelpDisplay* display = nullptr;
    return display;
}

QString& winHelpBuffer()
{
    static QString buffer;
    return buffer;
}

std::function<QString()>& deviceLibrarySource()
{
    static std::function<QString()> source;
    return source;
}

// Reports an id without a topic; No switches the reports off.
void reportMissingId(unsigned long id, bool pageVariant)
{
    if (ProgramSettings::getInt(SettingsKeys::Flags, QStringLiteral("DebugHtmlHelpId"), 0) != 1)
        return;
    QString text;
    if (pageVariant) {
        // The offset is printed in both notations: 370 appears as 00000172 in hexadecimal and as
        // 370 in decimal. %1 stands twice in the text and the first arg call fills both places.
        const unsigned long offset = id - PageHelpBase;
        const QString hex = QString::number(offset, 16).toUpper().rightJustified(8, u'0');
        text = QStringLiteral("Zur ID %1 wurde in der Hilfe kein Eintrag gefunden.\n"
                              "%1 = 0x00020000 + 0x%2 (= 131072 + %3)\nMeldung weiter anzeigen?")
                   .arg(id)
                   .arg(hex)
                   .arg(offset);
    } else {
        text = QStringLiteral("Zur ID %1 wurde in der Hilfe kein Eintrag gefunden.\nMeldung weiter anzeigen?").arg(id);
    }
    const int answer = userPrompts().messageBox(applicationTitle(), text, MessageBox::YesNo | MessageBox::IconQuestion);
    if (answer == Answer::No)
        ProgramSettings::writeString(SettingsKeys::Flags, QStringLiteral("DebugHtmlHelpId"), QStringLiteral("0"));
}

}  // namespace

HelpDisplay& helpDisplay()
{
    static DefaultHelpDisplay fallback;
    return installedDisplay() ? *installedDisplay() : fallback;
}

void setHelpDisplay(HelpDisplay* display) { installedDisplay() = display; }

// HTML mode ignores the id and opens the index page. Otherwise id 57 becomes 262144 + 57 = 262201
// before the lookup.
CHelp::CHelp(long id)
{
    SetHelpFile();
    if (m_bHtmlHelp) {
        helpDisplay().showPage(indexPage(), 0);
        return;
    }
    winHelp(static_cast<unsigned long>(id) + WinHelpStartOffset, HelpContext);
}

// Even a short-lived object reads the settings once more when it goes; outside HTML mode this
// refreshes the shared WinHelp file name.
CHelp::~CHelp() { SetHelpFile(); }

CHelp CHelp::OpenFile(const QString& file)
{
    CHelp help;
    help.SetHelpFile();
    if (help.m_bHtmlHelp)
        help.DisplayHtmlHelp(file.isEmpty() ? QStringLiteral("Index.chm") : file);
    else
        help.winHelp(HelpIndexCommand, HelpContents);
    return help;
}

QString CHelp::winHelpFile() { return winHelpBuffer(); }

// Only HTML mode sets m_strHelpFolder. In the other mode it keeps its former value, or stays
// empty, which is why indexPage and winHelp work out the folder themselves.
void CHelp::SetHelpFile()
{
    m_bHtmlHelp = ProgramSettings::getInt(SettingsKeys::Flags, SettingsKeys::UseHtmlHelp, 0) == 1;
    const QString codeLetters = theLanguageDllList().Current().codeLetters;
    if (m_bHtmlHelp)
        m_strHelpFolder = HtmlHelpFolder(HelpProgramFolder(), codeLetters);
    else
        winHelpBuffer() = WinHelpFileName(languageLibraryName());
}

QString CHelp::indexPage() const
{
    // WinHelp mode shows the HTML help of the language as well.
    const QString folder = m_bHtmlHelp ? m_strHelpFolder
                                       : HtmlHelpFolder(HelpProgramFolder(), theLanguageDllList().Current().codeLetters);
    return HelpPagePath(folder, QStringLiteral("Index.chm"));
}

QString CHelp::lookUp(unsigned long resetId, bool pageVariant)
{
    QString file = LookupHelpFile(HelpIndexPath(), m_dwHelpID);
    if (file.isEmpty()) {
        // Reported before the id is replaced, so that the user sees the id that was asked for.
        reportMissingId(m_dwHelpID, pageVariant);
        file = QStringLiteral("index.chm");
        m_dwHelpID = resetId;
    }
    const QString page = HelpPagePath(m_strHelpFolder, file);
    return page.isEmpty() ? indexPage() : page;
}

// String 0 is never loaded; like a missing or empty string it leads to the general "no topic"
// text. Callers use 0 on purpose for an id that lookUp could not find.
void CHelp::showTextPopup(unsigned long stringId, const QPoint& pos)
{
    bool found = false;
    QString text = stringId != 0 ? loadText(unsigned(stringId), &found) : QString();
    if (!found || text.isEmpty())
        text = loadText(TextNoHelpTopic);
    helpDisplay().showPopup(text, pos);
}

void CHelp::winHelp(unsigned long data, int command, const QPoint& pos)
{
    switch (command) {
    case HelpContextPopup: showTextPopup(data, pos); break;
    case HelpContext: {
        const QString folder = HtmlHelpFolder(HelpProgramFolder(), theLanguageDllList().Current().codeLetters);
        const QString page = HelpPagePath(folder, LookupHelpFile(HelpIndexPath(), data));
        // Unlike lookUp this neither reports a missing topic nor changes m_dwHelpID. When no page
        // results, the index page opens at its start with id 0.
        helpDisplay().showPage(page.isEmpty() ? indexPage() : page, page.isEmpty() ? 0 : data);
        break;
    }
    default: helpDisplay().showPage(indexPage(), 0); break;
    }
}

void CHelp::DisplayHtmlHelp(const QString& file)
{
    const QString page = HelpPagePath(m_strHelpFolder, file);
    helpDisplay().showPage(page.isEmpty() ? indexPage() : page, 0);
}

unsigned long CHelp::OnHelp(const HelpRequest& request, const QString* /*file*/)
{
    SetHelpFile();
    if (const unsigned long buttonId = ButtonHelpId(request.controlId)) {
        m_dwHelpID = buttonId;
        if (!m_bHtmlHelp) {
            winHelp(HelpIndexCommand, HelpContents);
            return m_dwHelpID;
        }
        // Called for its effect on m_dwHelpID and for the report; the page is not used, as a
        // control gets a popup. An unknown button resets the id to ButtonHelpBase, so the
        // subtraction below gives 0 and the general text appears.
        lookUp(ButtonHelpBase, false);
        showTextPopup(m_dwHelpID >= ButtonHelpBase ? m_dwHelpID - ButtonHelpBase : 0, request.pos);
        return m_dwHelpID;
    }
    m_dwHelpID = static_cast<unsigned long>(request.controlId);
    if (m_dwHelpID == 0)
        return 0;
    if (!m_bHtmlHelp) {
        winHelp(m_dwHelpID, HelpContextPopup, request.pos);
        return m_dwHelpID;
    }
    // Without an index entry the id becomes 0, so the popup shows the general text and the caller
    // gets 0 back.
    lookUp(0, false);
    showTextPopup(m_dwHelpID, request.pos);
    return m_dwHelpID;
}

unsigned long CHelp::OnHelpPage(int templateId)
{
    SetHelpFile();
    m_dwHelpID = PageHelpId(templateId);
    if (!m_bHtmlHelp) {
        winHelp(m_dwHelpID, HelpContext);
        return m_dwHelpID;
    }
    // lookUp can set m_dwHelpID to 0. The page then opens at its start, otherwise at the id asked
    // for.
    const unsigned long asked = m_dwHelpID;
    const QString page = lookUp(0, true);
    helpDisplay().showPage(page, m_dwHelpID == 0 ? 0 : asked);
    return m_dwHelpID;
}

unsigned long CHelp::OnHelpSheet(const HelpRequest& request)
{
    SetHelpFile();
    // Outside HTML mode a standard button opens the index page, not a popup. Any other control
    // shows nothing and returns 0.
    if (const unsigned long buttonId = ButtonHelpId(request.controlId)) {
        m_dwHelpID = buttonId;
        if (m_bHtmlHelp)
            return OnHelp(request, nullptr);
        winHelp(HelpIndexCommand, HelpContents);
        return m_dwHelpID;
    }
    m_dwHelpID = 0;
    return 0;
}

// The source is tested first because calling an empty std::function throws.
QString GetDEVHelpfileName() { return deviceLibrarySource() ? deviceLibrarySource()() : QString(); }

void SetDeviceLibraryNameSource(std::function<QString()> source) { deviceLibrarySource() = std::move(source); }
