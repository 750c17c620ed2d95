/*
 * Runs the PLC connection as a modal sheet of its own. The constructor builds the model on the
 * document, then the page on that model, and adds the widget the page reports as standing in the
 * sheet, which may be a plug-in's page from the start. OnPropertyPC gives RunPcEntry a factory
 * that wraps the sheet in a PcRun. The page refers to the model, so the destructor deletes the
 * page first.
 */
#include "CSheetPC.h"

#include "CaptionText.h"
#include "CPagePc.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

constexpr unsigned TextCaption = 54;

}  // namespace

CSheetPC::CSheetPC(unsigned captionTextId, CVisuDoc* doc, bool noApplyForNew, QWidget* parent)
    : ObjectSheet(loadCaption(captionTextId != 0 ? captionTextId : TextCaption), doc, parent)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const qint32 object = doc ? doc->currentObjectId() : 0;
    // Apply goes only when the caller asked for it and the document has no current object (id 0).
    if (noApplyForNew && object == 0)
        SetApplyVisible(false);
    m_model = std::make_unique<PcSheetModel>(doc);
    m_page = new CPagePc(m_model->page(), this);
    m_page->SetSheet(this);
    PropertyPage* shown = m_page->pageInSheet();
    if (shown != m_page)
        m_page->hide();
    AddPage(shown, shown->windowTitle());
    QGuiApplication::restoreOverrideCursor();
}

bool CSheetPC::event(QEvent* event)
{
    if (event->type() == PlcPageMessage::EventType) {
        auto* message = static_cast<PlcPageMessage*>(event);
        if (message->message == PLC_MSG_OWN_SHEET) {
            // 200 is CPagePc::TemplateId; with other parameters the message still counts as
            // handled but answers 0.
            message->result = message->wParam == 200 && message->lParam == PLC_MSG_OWN_SHEET ? 1 : 0;
            return true;
        }
    }
    return ObjectSheet::event(event);
}

CSheetPC::~CSheetPC()
{
    // The page leaves before the model it shows.
    delete m_page;
}

namespace {

class PcRun final : public SheetRun {
public:
    PcRun(CVisuDoc* doc, unsigned caption, bool interactive)
        : m_sheet(caption, doc, true, QApplication::activeWindow()), m_interactive(interactive)
    {
    }
    int DoModal() override
    {
        const int answer = RunModal(m_sheet);
        // Accepted gives 1, rejected 2, and other results of the run 0.
        return answer == QDialog::Accepted ? 1 : (answer == QDialog::Rejected ? 2 : 0);
    }
    qint32 ResultId() const override { return const_cast<CSheetPC&>(m_sheet).model().ResultId(); }
    int DeleteObject() override { return m_sheet.model().DeletePc(m_interactive); }

private:
    CSheetPC m_sheet;
    bool m_interactive;
};

}  // namespace

extern "C" qint32 OnPropertyPC(CVisuDoc* doc, int captionTextId, int interactive)
{
    return RunPcEntry(doc, interactive, [&](bool asked) -> std::unique_ptr<SheetRun> {
        return std::make_unique<PcRun>(doc, unsigned(captionTextId), asked);
    });
}
