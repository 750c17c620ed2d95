/*
 * Runs the editing pane for one print record. The constructor loads the record, viewportEvent
 * filters the mouse before the base view sees it, and closing and the properties sheet both settle
 * unsaved changes through SavePrintRecord first. UpdateTitle does more than write the caption: it
 * also works out m_bReadOnly, which blocks storing, so it has to run once the frame is set.
 */
#include "CDruPro.h"

#include "CChildFrame.h"
#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "CommandIds.h"
#include "DocumentEditor.h"
#include "DrawPrintRecord.h"
#include "LanguagePack.h"
#include "MissingService.h"
#include "PageTools.h"
#include "ProgramSettings.h"
#include "SettingsKeys.h"
#include "PropertyEntries.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace {

constexpr unsigned TextSaveQuestion = 32935;
constexpr unsigned TextReadOnly = 51617, TextReadOnlyCaption = 51618;
constexpr int CmdLayoutProperties = 32913, CmdLayoutSave = 32943, CmdLayoutCopyAsNew = 32944;

}  // namespace

struct CDruPro::Parts {
    std::shared_ptr<DocumentEditor> editor;
    std::shared_ptr<DrawPrintRecord> record;
    bool otherLanguage = false;
};


// The lambda runs before the base class is constructed, because CDrawView takes the editor and the
// record as arguments. It builds and loads both in Parts and hands them to the private
// constructor.
CDruPro::CDruPro(CVisuDoc* document, QWidget* parent) : CDruPro(document, [document] {
        Parts parts;
        parts.editor = std::make_shared<DocumentEditor>(document);
        parts.record = std::make_shared<DrawPrintRecord>(parts.editor.get(), document->recordset(TabPrintRecord));
        const qint32 id = document->currentObjectId();
        int type = document->currentObjectType();
        // Types 10 and 11 are taken as they are. Otherwise the stored row decides by the lowest
        // bit of State: 3 gives 11 and 2 gives 10. No recordset, no positive id or a failed read
        // also gives 10.
        if (type != 10 && type != 11) {
            svPRINTRECORD row;
            CDaoUserRecordset* records = document->recordset(TabPrintRecord);
            type = records && id > 0 && records->Read(id, &row) == 0 && (row.State & 1) ? 11 : 10;
        }
        // The flag says whether this record is open in another language already; asking
        // for a window on no record clears it.
        parts.otherLanguage = document->otherLanguageView();
        document->ActivateViewForPage(-1);
        parts.record->SetupEditor(type);
        // Before loading: a field's tip names its PLC variable only where tips are on.
        parts.record->toolTipsOn = ProgramSettings::getInt(SettingsKeys::Flags, SettingsKeys::PcToolTip,
                                                           SettingsKeys::DefaultPcToolTip) != 0;
        parts.record->baseToolTipsOn = ProgramSettings::getInt(SettingsKeys::Flags, SettingsKeys::PcToolTipBk,
                                                               SettingsKeys::DefaultPcToolTipBk) != 0;
        parts.record->LoadPrintRecord(id);
        // Cleared after the load, so that closing an untouched record does not ask to save.
        parts.record->setModifiedFlag(false);
        return parts;
    }(), parent)
{
}

// The base is initialised first and gets copies of the shared pointers, so parts.record is still
// set when m_record takes its plain pointer from it.
CDruPro::CDruPro(CVisuDoc* document, Parts parts, QWidget* parent)
    : CDrawView(document, parts.editor, parts.record, parent), m_record(parts.record.get()),
      m_bOtherLanguage(parts.otherLanguage)
{
    setObjectName(QStringLiteral("DruPro"));
    // One pane per record: the page editor's split boxes stay hidden.
    for (const char* box : {"SplitRowBox", "SplitColumnBox"})
        if (QWidget* w = findChild<QWidget*>(QLatin1String(box)))
            w->hide();
    m_kind = loadText(m_record->kindTextId());
    registerLayoutCommands();
}

CDruPro::~CDruPro() = default;

void CDruPro::registerLayoutCommands()
{
    for (int section = DrawPrintRecord::Head; section <= DrawPrintRecord::Feet; ++section) {
        onCommand(Cmd::SectionFirst + section, [this, section] { SelectSection(section); },
                  [this, section](CommandUpdate& ui) {
                      ui.Enable(m_record->sectionHasLines(section));
                      ui.SetCheck(m_record->currentSection() == section);
                  });
    }
    onCommand(CmdLayoutProperties, [this] { EditProperties(false); });
    // With nothing selected the properties are the record's.
    onCommand(Cmd::Properties, [this] {
        if (selection().isEmpty())
            EditProperties(false);
        else
            OnProperties();
    });
    onCommand(CmdLayoutSave, [this] { SavePrintRecord(false); },
              [this](CommandUpdate& ui) { ui.Enable(m_record->isModified() && !m_bReadOnly); });
    onCommand(CmdLayoutCopyAsNew, [this] { EditProperties(true); });
}

// --- mouse

bool CDruPro::acceptsPress(QPoint p) const
{
    // Works in page coordinates. A press is refused above the page, on the left border strip and
    // inside a section other than the current one; to the right of the page width no section is
    // tested.
    const DrawPrintRecord& r = *m_record;
    if (p.y() < 0)
        return false;
    if (p.x() <= r.borderWidth() && p.y() <= r.pageHeight())
        return false;
    if (p.x() <= r.pageWidth()) {
        for (int section = DrawPrintRecord::Head; section <= DrawPrintRecord::Feet; ++section) {
            if (section == r.currentSection())
                continue;
            const QRect a = r.sectionArea(section);
            // The bottom edge is excluded: with top 100 and bottom 140, a press at y 139 is
            // refused here and one at y 140 is left to the other sections.
            if (p.y() >= a.top() && p.y() < a.bottom() && p.x() > a.left())
                return false;
        }
    }
    return true;
}

bool CDruPro::acceptsMove(QPoint p) const
{
    const DrawPrintRecord& r = *m_record;
    // Tested before the negative check, so a move past the right or lower page edge passes even
    // when the other coordinate is below zero.
    if (p.x() > r.pageWidth() || p.y() > r.pageHeight())
        return true;
    if (p.x() < 0 || p.y() < 0 || r.currentSection() > DrawPrintRecord::Feet)
        return false;
    const QRect a = r.sectionArea(r.currentSection());
    return p.x() > a.left() && p.x() < a.right() && p.y() > a.top() && p.y() < a.bottom();
}

bool CDruPro::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A refused left press still takes the keyboard focus, then ends here, so no tool starts
        // on it.
        if (mouse->button() == Qt::LeftButton && !acceptsPress(deviceToPage(mouse->position().toPoint()))) {
            setFocus();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!acceptsMove(deviceToPage(mouse->position().toPoint())))
            return true;
        break;
    }
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The base handles the double click first, and a section is chosen only if no captured
        // drag is under way after that. Returning true below keeps the base from getting the event
        // twice.
        CDrawView::viewportEvent(event);
        if (g_nDragMode == DragMode::None || !isCaptured()) {
            const QPoint p = deviceToPage(mouse->position().toPoint());
            for (int section = DrawPrintRecord::Head; section <= DrawPrintRecord::Feet; ++section) {
                const QRect a = m_record->sectionArea(section);
                if (p.x() >= a.left() && p.x() <= a.right() && p.y() >= a.top() && p.y() < a.bottom()) {
                    SelectSection(section);
                    break;
                }
            }
        }
        return true;
    }
    default: break;
    }
    return CDrawView::viewportEvent(event);
}

// --- sections, saving, properties

void CDruPro::SelectSection(int section)
{
    if (m_record->SelectSection(section))
        viewport()->update();
}

int CDruPro::SavePrintRecord(bool ask)
{
    g_nCurrentTool = Tool::Select;
    if (!m_record->isModified() || m_bReadOnly)
        return 0;
    if (ask) {
        const int answer = DisplayUserMessage(TextSaveQuestion, CaptionWarning,
                                              MessageBox::YesNoCancel | MessageBox::IconQuestion,
                                              m_record->printRecord().Name);
        if (answer == Answer::Cancel)
            return 1;
        if (answer == Answer::No) {
            // No counts as done: it returns 0, so the caller goes on to close or to open the
            // sheet. Only Cancel returns 1 and stops it.
            m_record->DiscardChanges();
            return 0;
        }
    }
    m_record->StorePage();
    viewport()->update();
    return 0;
}

bool CDruPro::QueryClose() { return SavePrintRecord(true) == 0; }

void CDruPro::EditProperties(bool copyAsNew)
{
    // Changes are settled first because an accepted sheet ends in a reload of the record, which
    // would lose them.
    if (SavePrintRecord(true) != 0)
        return;
    CVisuDoc* doc = editor().document();
    const qint32 id = m_record->printRecordId();
    // The command, id and type reach the sheet through the document. The command is put back
    // afterwards; the id and type stay set.
    const int savedCommand = doc->currentCommand();
    doc->setCurrentCommand(copyAsNew ? DocCommand::CopyAsNew : DocCommand::Properties);
    doc->setCurrentObjectId(id);
    doc->setCurrentObjectType(qint16(m_record->objectType()));
    const int result = callService(propertyEntries().OnPropertyPrint, "OnPropertyPrint", 0, doc);
    doc->setCurrentCommand(savedCommand);
    // For a copy the result is also the id to load: a result of 57 makes the pane show record 57.
    // Below 1 the pane stays as it is.
    if (result < 1)
        return;
    // The selection holds plain object pointers, so it is emptied before the objects are cleared.
    DeselectObject(nullptr);
    m_record->ClearObjects();
    m_record->LoadPrintRecord(copyAsNew ? result : id);
    m_record->setModifiedFlag(false);
    UpdateTitle();
    viewport()->update();
}

QString CDruPro::UpdateTitle()
{
    QString caption = editor().title() + QStringLiteral(" : ") + m_kind + QStringLiteral(" : ")
                      + m_record->printRecord().Name + QStringLiteral(" : ") + editor().languageName();
    if (m_bOtherLanguage || editor().isWriteProtected()) {
        caption += loadText(TextReadOnlyCaption);
        // Nothing in this class sets the flag back to false; from here on SavePrintRecord returns
        // 0 without asking or storing.
        m_bReadOnly = true;
        setWriteProtectedFlag(true);
    }
    if (frame())
        frame()->setWindowTitle(caption);
    if (m_bReadOnly && !m_bSaidReadOnly) {
        // Set before the message opens, so that a title update during it cannot show a second one.
        m_bSaidReadOnly = true;
        DisplayUserMessage(TextReadOnly, CaptionWarning);
    }
    return caption;
}

void CDruPro::setFrame(CChildFrame* frame, const QString& kind)
{
    setFrameOnly(frame);
    if (!kind.isEmpty())
        m_kind = kind;
    UpdateTitle();
}
