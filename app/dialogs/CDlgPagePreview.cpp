/*
 * Shows the objects of the document's current list as a grid of thumbnails and opens the one
 * chosen. fill renders each object once, keeps a packed picture and a name per row, and passes the
 * first thumbnails to buildThumbnails; zooming calls that again and scales the packed pictures
 * without rendering. Rows stay in the order of the object list, so a row number is also the index
 * the document opens. The document holds a PagePreviewWindow handle, and the user's ways out go
 * through leaveDocument, which closes the window and has the document drop the handle.
 */
#include "CDlgPagePreview.h"

#include "CDaoUserRecordset.h"
#include "CStatusProgress.h"
#include "CVisuDoc.h"
#include "DocumentShell.h"
#include "DocumentViews.h"
#include "EditorServices.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"
#include "PreviewThumbnails.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextFilling = 8989, TextTitle = 9055;
const QString PlacementKey = QStringLiteral("DlgPagePreview");
const QString ZoomSection = QStringLiteral("DlgPagePreview");
const QString ZoomKey = QStringLiteral("Zoom");
constexpr int ThumbRole = Qt::UserRole + 1;

bool isPageType(int type) { return type == 5 || type == 6 || type == 8 || type == 9; }
bool isPrintType(int type) { return type == 10 || type == 11; }

// A thumbnail over its name, each item as wide as its picture.
class ThumbDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QImage thumb = index.data(ThumbRole).value<QImage>();
        const QRect r = option.rect;
        if (option.state & QStyle::State_Selected)
            painter->fillRect(r, option.palette.highlight());
        // Centres the picture: a thumbnail 100 wide in an item 120 wide starts 10 to the right of
        // its left edge.
        const int x = r.left() + (r.width() - thumb.width()) / 2;
        painter->drawImage(QPoint(x, r.top()), thumb);
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                    : QPalette::Text));
        // The name gets whatever height is left under the picture.
        painter->drawText(QRect(r.left(), r.top() + thumb.height(), r.width(), r.height() - thumb.height()),
                          Qt::AlignHCenter | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QImage thumb = index.data(ThumbRole).value<QImage>();
        return QSize(thumb.width(), thumb.height() + option.fontMetrics.height() + 2);
    }
};

// Gives an empty name for any other type, and also when the table or the record cannot be read.
QString recordName(CVisuDoc* doc, int type, qint32 id)
{
    if (isPageType(type)) {
        svFTAST page;
        CDaoUserRecordset* pages = doc->recordset(TabFtast);
        return pages && pages->Read(id, &page) == 0 ? page.Name : QString();
    }
    if (isPrintType(type)) {
        svPRINTRECORD record;
        CDaoUserRecordset* records = doc->recordset(TabPrintRecord);
        return records && records->Read(id, &record) == 0 ? record.Name : QString();
    }
    return {};
}

}  // namespace

CDlgPagePreview::CDlgPagePreview(CVisuDoc* document, QWidget* parent) : QDialog(parent), m_doc(document)
{
    setObjectName(QStringLiteral("DlgPagePreview"));
    setModal(false);
    // Closing must not delete the window: the handle still refers to it and deletes it in its own
    // destructor.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("PreviewToolBar"));
    // One number serves as text id for caption and tooltip and as the commandId property by which
    // action() finds the button.
    auto add = [this](int command, const QString& icon, auto run) {
        QAction* action = m_toolBar->addAction(QIcon::fromTheme(icon), loadText(unsigned(command)));
        action->setProperty("commandId", command);
        action->setToolTip(loadText(unsigned(command)));
        connect(action, &QAction::triggered, this, run);
        m_actions.append(action);
        return action;
    };
    // The click also toggles the checkable button itself; setKeepOpen then writes the flag back
    // into it, so the flag decides what is shown.
    QAction* keep = add(PreviewCommand::Check, QStringLiteral("emblem-important"), [this] { setKeepOpen(!m_bKeepOpen); });
    keep->setCheckable(true);
    add(PreviewCommand::ZoomIn, QStringLiteral("zoom-in"), [this] { ZoomIn(); });
    add(PreviewCommand::ZoomOut, QStringLiteral("zoom-out"), [this] { ZoomOut(); });
    layout->addWidget(m_toolBar);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("PreviewList"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Fixed);
    m_list->setWrapping(true);
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(new ThumbDelegate(m_list));
    QPalette palette = m_list->palette();
    // Gives the list the dialog's background instead of the usual one for input fields.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    m_list->setPalette(palette);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // OpenSelected goes by the current row, so the clicked item has to become current first.
        m_list->setCurrentItem(item);
        OpenSelected();
    });
    resize(640, 480);
}

CDlgPagePreview::~CDlgPagePreview() = default;

QAction* CDlgPagePreview::action(int command) const
{
    for (QAction* a : m_actions)
        if (a->property("commandId").toInt() == command)
            return a;
    return nullptr;
}

int CDlgPagePreview::OnInitDialog()
{
    WindowPlacement placement;
    if (LoadWindowPlacement(&placement, PlacementKey))
        applyPlacement(this, placement);
    bool ok = false;
    const float stored = ProgramSettings::getString(ZoomSection, ZoomKey, QStringLiteral("1.0")).toFloat(&ok);
    // Text that is no number, zero or a negative value falls back to 1.0; any other value is
    // brought into the allowed range, in case the limits or the setting were changed.
    m_fZoom = ok && stored > 0 ? std::clamp(stored, PreviewZoom::Minimum, PreviewZoom::Maximum) : 1.0f;
    const int rc = fill();
    if (rc < 0)
        m_nSelected = -1;
    return rc;
}

void CDlgPagePreview::setKeepOpen(bool on)
{
    m_bKeepOpen = on;
    if (QAction* keep = action(PreviewCommand::Check))
        keep->setChecked(on);
}

// Rebuilds everything from the document's object list. Returns -1 without a document, a list view
// or any entry, after the old content has already been cleared.
int CDlgPagePreview::fill()
{
    m_pictures.clear();
    m_names.clear();
    m_list->clear();
    ProjectListView* objects = m_doc ? m_doc->listView() : nullptr;
    const int n = objects ? objects->itemCount() : 0;
    if (n <= 0)
        return -1;
    // Two steps per object: with 5 objects the bar has 10, five taken while rendering and five
    // once the list is built.
    CStatusProgress progress(TextFilling, 2 * n);
    setWindowTitle(QStringLiteral(" ") + QFileInfo(m_doc->GetPathName()).fileName() + QStringLiteral(" : ")
                   + loadText(TextTitle));
    const int type = objects->objectType();
    const EditorServices& services = editorServices();
    m_objectSize = QSize();
    QList<QImage> thumbnails;
    thumbnails.reserve(n);
    // Declared outside the loop so that one image object is used for all conversions.
    QImage indexed;
    for (int i = 0; i < n; ++i) {
        const qint32 id = objects->itemObjectId(i);
        QImage image;
        if (isPageType(type) && services.renderPage)
            image = services.renderPage(m_doc, id);
        else if (isPrintType(type) && services.renderPrintRecord)
            image = services.renderPrintRecord(m_doc, id);
        // The first object gives the size of all.
        if (i == 0)
            m_objectSize = image.size();
        // The thumbnail comes from the fresh picture; the kept one only serves a zoom.
        PreviewIndexed(image, indexed);
        // Let go of the picture: the renderer reuses its memory.
        image = QImage();
        thumbnails.append(PreviewThumbnail(indexed, m_objectSize, m_fZoom));
        // Packed to save memory; picture() unpacks it again when a zoom needs it. Pictures, names
        // and thumbnails must each grow by one per object, since they are matched by index.
        m_pictures.append(PackPreviewPicture(indexed));
        m_names.append(recordName(m_doc, type, id));
        progress.StepIt();
    }
    buildThumbnails(std::move(thumbnails));
    for (int i = 0; i < n; ++i)
        progress.StepIt();
    return 0;
}

QImage CDlgPagePreview::picture(int index) const
{
    return index >= 0 && index < m_pictures.size() ? UnpackPreviewPicture(m_pictures.at(index)) : QImage();
}

QImage CDlgPagePreview::thumbnail(int index) const
{
    QListWidgetItem* item = m_list->item(index);
    return item ? item->data(ThumbRole).value<QImage>() : QImage();
}

// Fills the list from the thumbnails passed in and makes the absent ones from the kept pictures.
// fill passes all of them, a zoom passes none.
void CDlgPagePreview::buildThumbnails(QList<QImage> made)
{
    m_list->clear();
    for (int i = 0; i < m_pictures.size(); ++i) {
        auto* item = new QListWidgetItem(m_names.value(i), m_list);
        item->setData(ThumbRole, i < made.size() ? made.at(i) : PreviewThumbnail(picture(i), m_objectSize, m_fZoom));
        // The item now holds the image, so this reference is dropped.
        if (i < made.size())
            made[i] = QImage();
    }
    // If arrange gives up because no column fits yet, the 0 makes the next resize lay out the
    // items.
    m_nColumns = 0;
    arrange(false);
    // Clearing the list lost the selection; the row opened last is marked again if it still
    // exists.
    if (m_nSelected >= 0 && m_nSelected < m_list->count())
        m_list->setCurrentRow(m_nSelected);
    if (QAction* in = action(PreviewCommand::ZoomIn))
        in->setEnabled(previewZoomInEnabled(m_fZoom));
    if (QAction* out = action(PreviewCommand::ZoomOut))
        out->setEnabled(previewZoomOutEnabled(m_fZoom));
    update();
}

// Sets the grid for the current zoom. The list is in Fixed mode and does not rearrange itself on a
// resize, so this does it, but on a resize only when the number of columns changes.
void CDlgPagePreview::arrange(bool onResize)
{
    const QSize thumb = PreviewThumbSize(m_objectSize, m_fZoom);
    const int columns = PreviewColumns(m_list->viewport()->width(), thumb.width());
    if (columns <= 0 || (onResize && columns == m_nColumns))
        return;
    // For a thumbnail of 100 by 80 and a font height of 16, the item is 80 + 2 + 16 + 2 = 100 high
    // and the grid cell 112 by 110.
    const int itemHeight = thumb.height() + 2 + m_list->fontMetrics().height() + 2;
    m_list->setGridSize(QSize(thumb.width() + 12, itemHeight + 10));
    m_list->doItemsLayout();
    m_nColumns = columns;
}

void CDlgPagePreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    arrange(true);
}

void CDlgPagePreview::ZoomIn()
{
    m_fZoom = PreviewZoom::in(m_fZoom);
    buildThumbnails();
}

void CDlgPagePreview::ZoomOut()
{
    m_fZoom = PreviewZoom::out(m_fZoom);
    buildThumbnails();
}

// An empty list ends the preview. After -1 the handle may be gone, so the caller must not touch it
// again.
int CDlgPagePreview::Refresh()
{
    if (fill() < 0) {
        leaveDocument();
        return -1;
    }
    return 0;
}

void CDlgPagePreview::OpenSelected()
{
    const int index = m_list->currentRow();
    if (index < 0 || !m_doc)
        return;
    // Remembered so that a later rebuild can select the same row.
    m_nSelected = index;
    m_doc->OpenListItem(index, true);
    if (!m_bKeepOpen)
        leaveDocument();
}

void CDlgPagePreview::Close()
{
    // Close is reached from leaveDocument and from the handle, including its destructor. Only the
    // first call saves the placement and the zoom.
    if (m_bClosed)
        return;
    m_bClosed = true;
    SaveWindowPlacement(placementOf(this), PlacementKey);
    // A zoom of 1 is written as 1.000000, which OnInitDialog reads back as a number.
    ProgramSettings::writeString(ZoomSection, ZoomKey, QString::asprintf("%f", double(m_fZoom)));
    hide();
}

void CDlgPagePreview::leaveDocument()
{
    // Runs first, so that the settings are saved and the window hidden before the document drops
    // the handle; a further Close from there does nothing.
    Close();
    // The document lets go of its preview; that deletes this window later.
    if (m_doc && m_doc->pagePreview())
        m_doc->closePagePreview();
}

void CDlgPagePreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Handled here because QDialog would answer Escape with reject, which hides the window but
    // leaves the document holding its preview.
    case Qt::Key_Escape: leaveDocument(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: OpenSelected(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void CDlgPagePreview::closeEvent(QCloseEvent* event)
{
    // Accepting lets Qt finish the close; the handle is released just as with Escape.
    event->accept();
    leaveDocument();
}

// --- the document's handle

PagePreviewWindow::~PagePreviewWindow()
{
    if (m_dialog) {
        m_dialog->Close();
        // The handle can be destroyed from inside one of the dialog's own handlers, for example
        // after Escape. Deleting at once would remove the object while its method still runs.
        m_dialog->deleteLater();
    }
}

void PagePreviewWindow::Close()
{
    if (m_dialog)
        m_dialog->Close();
}

void PagePreviewWindow::Refresh()
{
    // An empty list closes the preview, and the document deletes this handle meanwhile.
    if (CDlgPagePreview* dialog = m_dialog)
        dialog->Refresh();
}

double PagePreviewWindow::zoom() const { return m_dialog ? double(m_dialog->zoom()) : 1.0; }

bool PagePreviewWindow::isChecked() const { return m_dialog && m_dialog->keepOpen(); }

void PagePreviewWindow::enableCommand(int command, bool on)
{
    // Without a dialog, or with a number that belongs to no button, the call does nothing.
    if (QAction* a = m_dialog ? m_dialog->action(command) : nullptr)
        a->setEnabled(on);
}

void PagePreviewWindow::checkCommand(int command, bool on)
{
    if (QAction* a = m_dialog ? m_dialog->action(command) : nullptr)
        a->setChecked(on);
}

// Registers the factory through which the document shell creates previews. The returned handle
// takes over the dialog and deletes it even though the dialog has a parent window.
void installPagePreview()
{
    documentShell().makePagePreview = [](CVisuDoc* document, int) -> std::unique_ptr<PagePreview> {
        auto* dialog = new CDlgPagePreview(document, QApplication::activeWindow());
        dialog->show();
        dialog->OnInitDialog();
        return std::make_unique<PagePreviewWindow>(dialog);
    };
}
