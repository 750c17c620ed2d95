// The page editor pane's commands on the selection and the page: the clipboard, the
// alignment, properties, the help page, character sets, the style and colour bars, and
// the context menu.
#include "CDrawView.h"

#include "CDrawDynField.h"

#include "CColor16Bar.h"
#include "CComboToolBar.h"
#include "CDeviceDll.h"
#include "CDlgPageChoice.h"
#include "CDrawText.h"
#include "CPageCharTable.h"
#include "CVisuDoc.h"
#include "ClipboardFormats.h"
#include "CommandIds.h"
#include "DocumentEditor.h"
#include "DrawPage.h"
#include "LanguagePack.h"
#include "MissingService.h"
#include "ObjectListContextMenu.h"
#include "PageAlign.h"
#include "PageContextMenu.h"
#include "PageTools.h"
#include "PropertyEntries.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include <algorithm>

namespace {

constexpr int CmdHelpPage = 32781;

// Three runs of shape numbers count as fields: 5 to 8, 10 to 12 and 16 to 19. Shape 4 is outside
// them although it carries a character set, so the help page command is disabled for it.
bool isField(int shape)
{
    return (shape >= 5 && shape <= 8) || (shape >= 10 && shape <= 12) || (shape >= 16 && shape <= 19);
}

// Kinds whose character set the style bar shows, and kinds that have none.
bool showsCharSet(int shape)
{
    // This list and the one in withoutCharSet share no number; together they cover shape 4 and
    // every shape isField accepts. A shape in neither, such as 0 or 2, has no say in the state of
    // the style bar's combo.
    switch (shape) {
    case 4: case 5: case 6: case 10: case 11: case 17: case 18: case 19: return true;
    default: return false;
    }
}

bool withoutCharSet(int shape) { return shape == 7 || shape == 8 || shape == 12 || shape == 16; }

// A missing clipboard or missing data counts as not having the format, so the command that depends
// on it is merely disabled.
bool clipboardHas(const QString& format)
{
    const QMimeData* data = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    return data && data->hasFormat(format);
}

bool clipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    return data && data->hasText();
}

}  // namespace

// --- commands

void CDrawView::registerEditCommands()
{
    // The panes share the page, so a text may be in editing through another pane. It counts here
    // only when it is also this pane's sole selection; otherwise the commands below treat the
    // selection as plain objects.
    auto editingText = [this]() -> CDrawText* {
        CDrawObj* text = m_page->editingText();
        return text && m_selection.size() == 1 && m_selection.first() == text ? static_cast<CDrawText*>(text)
                                                                               : nullptr;
    };
    // Equal ends are a bare caret with nothing to copy or cut.
    auto hasTextSelection = [](const CDrawText* text) { return text->m_nSelStart < text->m_nSelEnd; };
    onCommand(Cmd::EditCopy, [this] { OnEditCopy(); }, [this, editingText, hasTextSelection](CommandUpdate& ui) {
        const CDrawText* text = editingText();
        ui.Enable(text ? hasTextSelection(text) : !m_selection.isEmpty());
    });
    // Cut works only inside a text in editing. Selected objects alone never enable it, unlike
    // Copy.
    onCommand(
        Cmd::EditCut,
        [this, editingText] {
            if (CDrawText* text = editingText()) {
                text->CutText();
                viewport()->update();
            }
        },
        [editingText, hasTextSelection](CommandUpdate& ui) {
            const CDrawText* text = editingText();
            ui.Enable(text && hasTextSelection(text));
        });
    // What enables Paste depends on the target: a text in editing needs plain text on the
    // clipboard, the page needs drawn objects.
    onCommand(Cmd::EditPaste, [this] { OnEditPaste(); }, [editingText](CommandUpdate& ui) {
        ui.Enable(editingText() ? clipboardHasText() : clipboardHas(g_cfDrawSample));
    });
    onCommand(Cmd::CharTable, [this, editingText] {
        CDrawText* text = editingText();
        if (!text || g_nCurrentTool != Tool::Select)
            return;
        // The dialog is locked to the text's own character set, so the accepted character fits the
        // text it goes into. It arrives through PasteText, which is why m_bCopyOnOk must be set
        // before the dialog runs.
        CPageCharTable table(m_document, this);
        table.m_nCharCode = 32;
        table.m_nCharSet = text->m_nCharSet;
        table.m_bCopyOnOk = 1;
        table.m_bLockCharSet = 1;
        if (table.DoModal() == QDialog::Accepted) {
            text->PasteText();
            viewport()->update();
        }
    });
    // The alignment ids run without a break except for None, which is skipped. Each handler
    // captures its own copy of command, so it keeps the id it was registered with.
    for (int command = AlignCommand::Left; command <= AlignCommand::CentreY; ++command) {
        if (command == AlignCommand::None)
            continue;
        onCommand(command, [this, command] { Align(command); },
                  [this](CommandUpdate& ui) { ui.Enable(m_selection.size() > 1); });
    }
    // Enabled for the page (nothing selected) or for one object that is not a plain text; several
    // selected objects have no common properties dialog.
    onCommand(Cmd::Properties, [this] { OnProperties(); }, [this](CommandUpdate& ui) {
        ui.Enable(m_selection.isEmpty() || (m_selection.size() == 1 && m_selection.first()->m_nShape != ShapeText));
    });
    onCommand(Cmd::PageProperties, [this] { EditProperties(); });
    onCommand(Cmd::PageSaveAsNew, [this] { SaveAsNewPage(); });
    onCommand(Cmd::PageClose, [this] { closeFrame(); });
    onCommand(CmdHelpPage, [this] { OnHelpPage(); }, [this](CommandUpdate& ui) {
        CDeviceDll* device = m_document->currentDevice();
        const bool features = device && device->GetDescInt672() != 0 && device->GetDescInt664() != 0;
        // Only fields have a help page of their own; without a selection the page's is chosen.
        ui.Enable(features
                  && (m_selection.isEmpty() || (m_selection.size() == 1 && isField(m_selection.first()->m_nShape))));
    });
    // The check mark follows the document's current font, not the selected objects. As
    // currentCharSet stays within 0 to 3, exactly one of the four commands is checked.
    for (int i = 0; i < 4; ++i)
        onCommand(Cmd::CharSet1 + i, [this, i] { SetCharSet(i); },
                  [this, i](CommandUpdate& ui) { ui.SetCheck(currentCharSet() == i); });
}

void CDrawView::Align(int command)
{
    if (m_selection.size() < 2 || !IsAlignCommand(command))
        return;
    QList<AlignItem> items;
    for (const CDrawObj* object : m_selection)
        items.append({object->m_rcPos, object->isLine()});
    // Every target is computed from the positions before anything moves, so no moved object
    // influences the next. The result is read by index and must keep the order of m_selection.
    const QList<QRect> placed = AlignRects(command, items);
    // Positions taken as they are: no snapping while aligning.
    const int mode = g_nDragMode;
    // The drag mode is global: it has to be put back after the loop, or later moves anywhere in
    // the editor would still run in Align mode.
    g_nDragMode = DragMode::Align;
    bool changed = false;
    for (qsizetype i = 0; i < m_selection.size(); ++i) {
        // Objects already in place are skipped, so aligning an aligned selection leaves the page
        // unmodified.
        if (m_selection.at(i)->m_rcPos == placed.at(i))
            continue;
        m_selection.at(i)->SetPosition(placed.at(i));
        changed = true;
    }
    g_nDragMode = mode;
    if (changed)
        m_page->setModified();
    viewport()->update();
}

void CDrawView::OnProperties()
{
    // One selected object opens its dialog only under the select tool. With another tool, or with
    // several selected, nothing but the repaint happens.
    if (m_selection.size() == 1 && g_nCurrentTool == Tool::Select) {
        m_selection.first()->EditProperties();
    } else if (m_selection.isEmpty()) {
        EditProperties();
    }
    viewport()->update();
}

void CDrawView::EditProperties()
{
    // The property service is told what to edit through the document's current command, object id
    // and type, so these are set before the call. Only the command is restored; id and type stay
    // on this page.
    const int command = m_document->currentCommand();
    m_document->setCurrentCommand(Cmd::Properties);
    m_document->setCurrentObjectId(m_page->pageId());
    m_document->setCurrentObjectType(qint16(m_page->kind()));
    const int result = callService(propertyEntries().OnPropertyFtast, "OnPropertyFtast", 0, m_document,
                                   *m_languageIndex);
    m_document->setCurrentCommand(command);
    if (result > 0) {
        m_document->RefreshListView();
        // What is drawn and not stored yet stays.
        m_page->UpdateBasePageHelper();
        UpdateTitle();
        for (CDrawView* pane : *m_panes)
            pane->viewport()->update();
    }
}

void CDrawView::SaveAsNewPage()
{
    // Cancel in the question ends the command before the document's state is touched.
    if (!QueryClose())
        return;
    const int command = m_document->currentCommand();
    // The same service as in EditProperties makes the copy; the CopyAsNew command tells the two
    // uses apart.
    m_document->setCurrentCommand(DocCommand::CopyAsNew);
    m_document->setCurrentObjectId(m_page->pageId());
    m_document->setCurrentObjectType(qint16(m_page->kind()));
    const int result = callService(propertyEntries().OnPropertyFtast, "OnPropertyFtast", 0, m_document,
                                   *m_languageIndex);
    m_document->setCurrentCommand(command);
    // A positive result is the id of the new page: 57 makes this pane load page 57. Zero or less
    // leaves it on the present page.
    if (result <= 0)
        return;
    m_document->RefreshListView();
    loadPage(result);
}

void CDrawView::OnHelpPage()
{
    // Both branches may run dialogs that use the document's current command, object id and type,
    // so all three are saved here and put back at the end.
    const int command = m_document->currentCommand();
    const qint32 objectId = m_document->currentObjectId();
    const qint16 objectType = m_document->currentObjectType();
    if (m_selection.isEmpty()) {
        svFTAST& record = m_page->pageRecord();
        const long chosen = ChoosePageAndCount(record.HelpID, m_document, this);
        if (chosen != record.HelpID) {
            // The move needs the old id, so it is noted before the record is overwritten. With
            // HelpID 12, choosing 30 notes 12 to 30; choosing 12 again changes nothing and leaves
            // the page unmodified.
            m_page->noteHelpPageMove(record.HelpID, qint32(chosen));
            record.HelpID = qint32(chosen);
            m_page->setModified();
        }
    } else if (m_selection.size() == 1 && m_selection.first()->IsKindOf(CDrawObj::Kind::DynField)) {
        auto* field = static_cast<CDrawDynField*>(m_selection.first());
        // Kept beforehand because the edit replaces the field's HelpID.
        const qint32 before = field->m_recField.HelpID;
        if (field->EditHelpPage())
            m_page->noteHelpPageMove(before, field->m_recField.HelpID);
    }
    m_document->setCurrentCommand(command);
    m_document->setCurrentObjectId(objectId);
    m_document->setCurrentObjectType(objectType);
}

// A stored font outside the four sets is pulled to the nearest one: 5 gives 3, -1 gives 0.
int CDrawView::currentCharSet() const { return std::clamp<int>(m_document->currentFont(), 0, 3); }

void CDrawView::SetCharSet(int index)
{
    m_document->setCurrentFont(qint16(index));
    // There is one style bar for the program; it is left alone while it shows another document.
    if (CComboToolBar* bar = CComboToolBar::instance(); bar && bar->document() == m_document)
        bar->SetSelection(index, charSetDescriptions());
    for (CDrawObj* object : m_selection)
        object->SetCharSet(index);
    if (!m_selection.isEmpty())
        m_page->setModified();
    viewport()->update();
}

void CDrawView::UpdateCharSetCombo()
{
    CComboToolBar* bar = CComboToolBar::instance();
    if (!bar || bar->document() != m_document)
        return;
    if (m_selection.size() == 1) {
        const CDrawObj* object = m_selection.first();
        if (showsCharSet(object->m_nShape)) {
            bar->EnableCombo(true);
            if (const auto* text = dynamic_cast<const CDrawText*>(object))
                bar->SetSelection(text->m_nCharSet, charSetDescriptions());
        } else if (withoutCharSet(object->m_nShape)) {
            bar->EnableCombo(false);
            bar->ClearSelection();
        }
        return;
    }
    // Starts true for an empty selection, which disables the combo. Otherwise one object without a
    // character set is enough: shapes 4 and 7 disable it, 4 and 5 enable it with no entry chosen.
    bool without = m_selection.isEmpty();
    for (const CDrawObj* object : m_selection)
        without = without || withoutCharSet(object->m_nShape);
    bar->EnableCombo(!without);
    bar->ClearSelection();
}

void CDrawView::UpdateColorBar()
{
    CColor16Bar* bar = CColor16Bar::instance();
    if (!bar)
        return;
    bar->OnColorCommand(CColor16Bar::FillCommand + m_nFillColor);
    bar->OnColorCommand2(CColor16Bar::LineCommand + m_nLineColor);
    // The palette is allowed while every selected object has shape 0, 2 or 4, and so also with
    // nothing selected; shapes 0, 2 and 7 together forbid it.
    bool allowed = true;
    for (const CDrawObj* object : m_selection) {
        const int shape = object->m_nShape;
        allowed = allowed && (shape == 0 || shape == 2 || shape == 4);
    }
    bar->setPaletteAllowed(allowed);
}

// --- context menu

void CDrawView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // Mapped from the global position because ShowContextMenu expects viewport coordinates.
    ShowContextMenu(event->reason() == QContextMenuEvent::Mouse ? viewport()->mapFromGlobal(event->globalPos())
                                                                : QPoint(-1, -1));
}

void CDrawView::ShowContextMenu(QPoint at)
{
    activateFrame();
    if (at == QPoint(-1, -1)) {
        at = QPoint(0, 0);
        // The rectangle is normalised first, as its corners may be stored swapped. Without exactly
        // one selected object the menu opens at the viewport's top left corner.
        if (m_selection.size() == 1)
            at = pageToDevice(normalisedRect(m_selection.first()->m_rcPos).center());
    }
    PageMenuFacts facts;
    facts.selected = int(m_selection.size());
    if (m_selection.size() == 1) {
        const CDrawObj* object = m_selection.first();
        facts.shape = object->m_nShape;
        if (const auto* text = dynamic_cast<const CDrawText*>(object); text && text->m_bEditing) {
            facts.editingText = true;
            facts.textSelection = text->m_nSelStart < text->m_nSelEnd;
        }
    }
    facts.objectsOnClipboard = clipboardHas(g_cfDrawSample);
    facts.textOnClipboard = clipboardHasText();
    if (CDeviceDll* device = m_document->currentDevice())
        facts.helpFeatures = device->GetDescInt672() != 0 && device->GetDescInt664() != 0;

    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PageEditorMenu406"));
    for (const int id : PageContextMenuCommands()) {
        if (id == 0) {
            menu.addSeparator();
            continue;
        }
        PageMenuItemState state = PageContextMenuItemState(id, facts, hasHandler(id));
        // The page's own help page is chosen with nothing selected.
        if (id == CmdHelpPage && facts.selected == 0) {
            // Asks the handler from registerEditCommands, so the menu entry follows the same
            // device condition as the command itself.
            CommandUpdate ui;
            updateCommand(id, ui);
            state.enabled = ui.enabled;
        }
        QAction* action = menu.addAction(loadText(ContextMenuTextId(id)));
        action->setObjectName(QStringLiteral("command%1").arg(id));
        action->setData(id);
        action->setEnabled(state.enabled);
        // Only checked entries become checkable; the others show no empty box.
        if (state.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        QObject::connect(action, &QAction::triggered, this, [this, id] {
            if (IsPageContextCommand(id))
                runCommand(id);
        });
    }
    const QPoint global = viewport()->mapToGlobal(at);
    // A tracker, when set, receives the menu instead of exec. The menu lives on this stack frame,
    // so the tracker must be done with it when it returns.
    if (ContextMenuTracker& tracker = contextMenuTracker())
        tracker(menu, global);
    else
        menu.exec(global);
}
