/*
 * Runs the property sheet of a graphic list: a general page for the names, comment and list
 * option, and a picture page that adds files and edits the value range of a row. Both pages work
 * on one model, and their row lists share the sheet's row data, so a change made on one page needs
 * only a Reload on the other. Refill carries the model into the controls after a read;
 * OnSheetApply takes the controls back, checks them and stores. A static pointer to the open sheet
 * lets the row lists ask for the list option.
 */
#include "CSheetGMIB.h"

#include "CCBObjektName.h"
#include "CDlgPictureFile.h"

#include "AppContext.h"
#include "CDeviceDll.h"
#include "CDragSourceListBox.h"
#include "CElementDropTarget.h"
#include "CFileListCtrl.h"
#include "CFileNameCombo.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ListPageHelpers.h"
#include "ListSheetRun.h"
#include "MessageFormat.h"
#include "ModalDialogs.h"
#include "PathJoin.h"
#include "PropertyEntry.h"
#include "SheetProtocol.h"
#include "SheetViewHelpers.h"
#include "SubFolderNames.h"
#include "UserMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>
#include <QUrl>

namespace {

constexpr unsigned TextFolderEmpty = 51582, TextCannotOpen = 51556;

// Holds the sheet constructed last, or null. The constructor sets it, the destructor clears it if
// it still points to that sheet, and GraphicSheetShowsListOption reads it.
CSheetGMIB*& openSheet()
{
    static CSheetGMIB* sheet = nullptr;
    return sheet;
}

// The row list of the picture page: a file dropped from the file list box arrives as its
// full path and is stored by its name inside the picture folders; any other is refused.
class PictureRowList final : public CFileListCtrl {
public:
    using CFileListCtrl::CFileListCtrl;
    // Turns the dropped path into the name to store; an empty result, or no function at all,
    // refuses the drop.
    std::function<QString(const QString&)> storedName;

protected:
    bool OnDropped() override
    {
        const QString name = storedName ? storedName(droppedText()) : QString();
        return !name.isEmpty() && InsertFile(name, dropRow()) == 0;
    }
};

// The name of a file inside one of the two picture folders ("Sub\\File.png"); empty
// outside them.
QString nameInPictureFolders(const CFileNameCombo* folders, const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    // The project's folder is tried first, so a file that lies under both folders is named
    // relative to the project's.
    for (const QString& base : {folders->projectPictureFolder(), folders->commonPictureFolder()}) {
        const QString root = QDir::cleanPath(base);
        // The added slash makes the match end at a folder boundary: with the root "Pictures", a
        // file in "Pictures2" is not taken for one inside it.
        if (root.isEmpty() || !clean.startsWith(root + QLatin1Char('/'), Qt::CaseInsensitive))
            continue;
        QString name = clean.mid(root.size() + 1);
        return name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    }
    return QString();
}

}  // namespace

// ---- General page

CPageGMIB_General::CPageGMIB_General(GmibSheetModel& model, CFileListCtrl* rows, QWidget* parent)
    : ListGeneralPage(TemplateId, parent), m_model(model), m_rows(rows)
{
    auto* grid = new QGridLayout(this);
    // Only lists of the sheet's own kind.
    if (CVisuDoc* doc = model.document())
        m_names.Bind(doc->GetDatabase(), model.twoPicture() ? GmibSheetModel::TwoPictureState : 0);
    m_comment = withId(new QLineEdit(this), IdComment);
    m_sizable = withId(new QCheckBox(loadText(ListText::Sizable), this), IdSizable);
    // The box only displays the record's value; TakeControls does not read it back.
    m_sizable->setEnabled(false);
    auto* frame = withId(new QGroupBox(loadText(ListText::Option), this), IdOptionFrame);
    auto* options = new QHBoxLayout(frame);
    m_option0 = withId(new QRadioButton(loadText(ListText::Option0), frame), IdOption0);
    m_option1 = withId(new QRadioButton(loadText(ListText::Option1), frame), IdOption1);
    options->addWidget(m_option0);
    options->addWidget(m_option1);
    options->addStretch();
    // The list arrives without a parent; adopting it makes this page its owner, so it is deleted
    // with the page.
    m_rows->setParent(this);
    SetDlgCtrlID(m_rows, IdRows);
    int row = 0;
    grid->addWidget(sheetLabel(this, ListText::Name), row, 0);
    grid->addWidget(m_name, row++, 1);
    grid->addWidget(sheetLabel(this, ListText::Group), row, 0);
    grid->addWidget(m_group, row++, 1);
    grid->addWidget(sheetLabel(this, ListText::Comment), row, 0);
    grid->addWidget(m_comment, row++, 1);
    grid->addWidget(m_sizable, row++, 1);
    grid->addWidget(frame, row++, 0, 1, 2);
    grid->addWidget(m_rows, row++, 0, 1, 2);
    auto modified = [this] {
        // FillControls also toggles the option buttons, and that must not mark the page as
        // modified.
        if (!m_filling)
            SetModified();
    };
    connect(m_comment, &QLineEdit::textEdited, this, modified);
    // One button of the exclusive pair is enough to watch, because it toggles on a change in
    // either direction. The model takes the option before the reload, since the rows' option query
    // reads it from there.
    connect(m_option1, &QRadioButton::toggled, this, [this, modified] {
        modified();
        m_model.listOption = m_option1->isChecked() ? 1 : 0;
        m_rows->Reload(-1);
    });
}

void CPageGMIB_General::FillControls()
{
    m_filling = true;
    CVisuDoc* doc = m_model.document();
    fillNames(doc, doc ? &m_names : nullptr, doc ? doc->nameList(TabGmib) : nullptr, m_model.name, m_model.objectId(),
              m_model.group);
    m_comment->setText(m_model.comment);
    m_sizable->setChecked(m_model.record.IsSizable != 0);
    (m_model.listOption == 1 ? m_option1 : m_option0)->setChecked(true);
    showItem(this, IdOptionFrame, m_model.listOptionShown());
    m_rows->Reload(-1);
    m_filling = false;
}

bool CPageGMIB_General::TakeControls()
{
    // A refused name ends the take-over before the comment is copied; OnKillActive passes the
    // false on, and OnSheetApply then brings this page to the front.
    if (!takeNames(m_model.objectId(), &m_model.name, &m_model.group))
        return false;
    m_model.comment = m_comment->text();
    m_model.listOption = m_option1->isChecked() ? 1 : 0;
    return true;
}

bool CPageGMIB_General::OnKillActive() { return TakeControls(); }

// ---- Picture page

CPageGMIB_Attribut::CPageGMIB_Attribut(GmibSheetModel& model, CFileListCtrl* general, QWidget* parent)
    : ObjectPage(TemplateId, parent), m_model(model), m_general(general)
{
    auto* rows = new PictureRowList(this);
    // The folder combo is created further down; the function looks at m_folder only when a drop
    // arrives.
    rows->storedName = [this](const QString& path) { return nameInPictureFolders(m_folder, path); };
    m_rows = withId<CFileListCtrl>(rows, IdRows);
    m_rows->Init(model.document(), model.twoPicture(),
                 model.twoPicture() ? GmibSheetModel::HeaderStates : GmibSheetModel::HeaderRanges);
    // Both lists now work on the same rows, which is why the handlers below follow a change with a
    // Reload of the general page's list.
    m_rows->ShareArrays(*general);
    m_rows->RegisterDropTarget(CElementDropTarget::TextFormat());
    m_folder = withId(new CFileNameCombo(this), IdFolder);
    m_files = withId(new CDragSourceListBox(this), IdFiles);
    m_preview = withId(new QLabel(this), IdPreview);
    m_preview->setMinimumSize(120, 90);
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->installEventFilter(this);
    m_size = withId(new QLabel(this), IdSize);
    m_first = withId(new QLineEdit(this), IdFirst);
    m_last = withId(new QLineEdit(this), IdLast);
    m_first->setMaxLength(6);
    m_last->setMaxLength(6);
    auto* grid = new QGridLayout(this);
    grid->addWidget(sheetLabel(this, ListText::Folder), 0, 0);
    grid->addWidget(m_folder, 0, 1, 1, 3);
    grid->addWidget(m_files, 1, 0, 2, 2);
    grid->addWidget(m_preview, 1, 2, 1, 2);
    grid->addWidget(m_size, 2, 2, 1, 2);
    grid->addWidget(m_rows, 3, 0, 1, 4);
    grid->addWidget(sheetLabel(this, ListText::First, 1510), 4, 0);
    grid->addWidget(m_first, 4, 1);
    grid->addWidget(sheetLabel(this, ListText::Last, 1511), 4, 2);
    grid->addWidget(m_last, 4, 3);

    connect(m_folder, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        m_folderPath = m_folder->SelectItem(-1);
        FillFiles();
    });
    connect(m_files, &CDragSourceListBox::notify, this, [this] {
        const int row = m_files->currentRow();
        QListWidgetItem* item = m_files->item(row);
        // Entry 0 is the new-picture entry and no file, so it clears the preview; AddFile refuses
        // it for the same reason.
        preview(item && row > 0 ? joinPath(m_folderPath, item->text()) : QString());
    });
    connect(m_files, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { AddFile(m_files->row(item)); });
    connect(m_rows->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Leaving a row first saves its typed range. If that is refused, the selection
                // returns to m_current, with m_filling raised so that this inner change does not
                // enter the handler again.
                if (m_filling || current.row() == m_current)
                    return;
                if (!SaveRange()) {
                    m_filling = true;
                    m_rows->SelectItem(m_current);
                    m_filling = false;
                    return;
                }
                showRow(current.row());
            });
    auto rangeEdited = [this] {
        m_rangeChanged = true;
        SetModified();
    };
    connect(m_first, &QLineEdit::textEdited, this, rangeEdited);
    connect(m_last, &QLineEdit::textEdited, this, rangeEdited);
    // The change has already been made in the shared rows, so the general page's list only
    // reloads, and the range fields are filled again for the row reported.
    connect(m_rows, &CElementListCtrl::rowsChanged, this, [this](int row) {
        SetModified();
        m_general->Reload(-1);
        m_current = -1;
        showRow(row);
    });
    // Return never closes the sheet from this page; the row list's keys move by rows.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void CPageGMIB_Attribut::FillFolders()
{
    m_filling = true;
    m_folder->FillFolders(m_model.document());
    // The folder of the first picture, else the project's own.
    QString file;
    if (m_model.rows().GetCount() > 0)
        file = m_folder->ResolveFile(m_model.rows().GetFileName(0));
    // An empty list and a first picture that cannot be resolved both end at the project's own
    // entry.
    m_folderPath = file.isEmpty() ? m_folder->SelectItem(m_folder->ProjectEntry()) : m_folder->SelectItem(-1);
    m_filling = false;
}

void CPageGMIB_Attribut::FillFiles(const QString& select)
{
    const CDeviceDll* device = m_model.document() ? m_model.document()->currentDevice() : nullptr;
    // The count includes the new-picture entry, so 1 means that the folder has no picture to
    // offer.
    const int listed = m_files->Fill(m_folderPath, QStringLiteral("*.*"), select, device ? device->GetColorCount() : 0);
    if (listed <= 1)
        DisplayUserMessage(TextFolderEmpty, CaptionWarning);
    // Without a wanted name, or when it is not in the list, the new-picture entry becomes current.
    if (select.isEmpty() || m_files->currentRow() < 0)
        m_files->setCurrentRow(0);
    // The signal is sent by hand so that the preview follows the new folder even if the current
    // row number stayed the same.
    emit m_files->notify();
}

bool CPageGMIB_Attribut::AddFile(int index)
{
    QListWidgetItem* item = m_files->item(index);
    if (!item || index == 0)
        return false;
    const QString stored = m_folder->GetRelativeName(item->text());
    // A refused picture leaves the page unmodified and both lists as they are.
    if (m_model.AddPicture(stored) != 0)
        return false;
    SetModified();
    // The reloads can move the current row; the flag keeps the selection handler from treating
    // that as the user leaving a row.
    m_filling = true;
    m_rows->Reload(-1);
    m_general->Reload(-1);
    m_filling = false;
    showRow(m_model.rows().GetCount() - 1);
    return true;
}

void CPageGMIB_Attribut::preview(const QString& path)
{
    // The path is kept even if the picture cannot be read, so OpenInEditor can still hand the file
    // to the desktop. An empty path clears picture and size.
    m_previewPath = path;
    QImageReader reader(path);
    const QImage image = path.isEmpty() ? QImage() : reader.read();
    if (image.isNull()) {
        m_preview->clear();
        m_size->clear();
        return;
    }
    // The picture is scaled but the text gives its own size: 240 by 90 in a label of 120 by 90 is
    // drawn at 120 by 45 and still reported as 240 and 90.
    m_preview->setPixmap(QPixmap::fromImage(image).scaled(m_preview->size(), Qt::KeepAspectRatio));
    m_size->setText(formatMessage(loadText(ListText::SizeFormat), {image.width(), image.height()}));
}

void CPageGMIB_Attribut::showRow(int row)
{
    m_filling = true;
    m_current = row;
    if (row >= 0 && row < m_rows->GetItemCount())
        m_rows->SelectItem(row);
    const FileListRow* entry = m_model.rows().GetRow(row);
    // Row 0 and the rows of a two-picture list have no range to edit, so fields and labels are
    // hidden for them; SaveRange skips the same cases.
    const bool ranged = entry && row > 0 && !m_model.twoPicture();
    m_first->setText(entry ? QString::number(entry->First) : QString());
    // 32768 does not fit a signed 16-bit number and wraps to -32768, so that stored value is shown
    // as 32768 again.
    m_last->setText(entry ? QString::number(entry->Last == -32768 ? 32768 : int(entry->Last)) : QString());
    for (int id : {int(IdFirst), int(IdLast), 1510, 1511})
        showItem(this, id, ranged);
    if (entry)
        preview(ResolvePictureFile(m_model.document(), m_model.rows().GetFileName(row)));
    // The fields now show what is stored, so no range is waiting to be saved.
    m_rangeChanged = false;
    m_filling = false;
}

void CPageGMIB_Attribut::FillControls()
{
    m_filling = true;
    m_rows->Reload(-1);
    m_filling = false;
    // The folder has to be chosen before its files can be listed. showRow comes last because
    // FillFiles sets the preview too, and the picture of row 0 is to replace it.
    FillFolders();
    FillFiles();
    m_current = -1;
    showRow(0);
}

bool CPageGMIB_Attribut::SaveRange()
{
    // Having nothing to save counts as success, so the user can leave the row or the page.
    if (!m_rangeChanged || m_current <= 0 || m_model.twoPicture())
        return true;
    bool okFirst = false, okLast = false;
    const int first = m_first->text().toInt(&okFirst);
    const int last = m_last->text().toInt(&okLast);
    // SetRange gets the row by pointer and may change its number; m_current takes the result so
    // that the fields stay tied to the same picture.
    int row = m_current;
    // Text that is no number and a range the model refuses end alike: the focus goes to the first
    // field and m_rangeChanged stays set, so the next attempt checks again.
    if (!okFirst || !okLast || m_model.SetRange(&row, first, last) != 0) {
        m_first->setFocus();
        return false;
    }
    m_rangeChanged = false;
    m_filling = true;
    m_rows->Reload(-1);
    m_general->Reload(-1);
    m_filling = false;
    m_current = row;
    return true;
}

bool CPageGMIB_Attribut::OnKillActive() { return SaveRange(); }

void CPageGMIB_Attribut::OpenInEditor()
{
    if (m_files->currentRow() == 0 && !m_folderPath.isEmpty()) {
        // The new-picture entry: a new white picture of the list's size, then opened.
        const int width = m_model.record.XSize > 0 ? m_model.record.XSize : 32;
        // Each side falls back to 32 by itself: XSize 0 with YSize 48 gives a picture 32 wide and
        // 48 high. The dialog takes the height before the width.
        const int height = m_model.record.YSize > 0 ? m_model.record.YSize : 32;
        CDlgPictureFile dialog(m_folderPath, height, width, this);
        if (RunModal(dialog) != QDialog::Accepted)
            return;
        const QString name = dialog.GetFileName();
        // A name that is already listed is reused, so the list does not show the same file twice.
        QList<QListWidgetItem*> found = m_files->findItems(name, Qt::MatchExactly);
        if (found.isEmpty()) {
            m_files->addItem(name);
            found = {m_files->item(m_files->count() - 1)};
        }
        m_files->setCurrentItem(found.first());
        // This sets m_previewPath to the new file, which is the one opened below.
        preview(joinPath(m_folderPath, name));
    }
    if (m_previewPath.isEmpty())
        return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_previewPath)))
        DisplayUserMessage(TextCannotOpen, CaptionError, 0, m_previewPath);
    SetModified();
}

bool CPageGMIB_Attribut::OnRowKey(QObject* target, int key)
{
    if (target != m_rows) {
        // Elsewhere only Return is taken, and it does nothing.
        return key == Qt::Key_Return;
    }
    // Up goes back a row, Down and Return go forward one. At either end the selection stays, but
    // the key still counts as handled and goes no further.
    const int row = m_rows->currentRow();
    if (key == Qt::Key_Up) {
        if (row > 0)
            m_rows->SelectItem(row - 1);
    } else if (row < m_rows->GetItemCount() - 1) {
        m_rows->SelectItem(row + 1);
    }
    return true;
}

bool CPageGMIB_Attribut::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        // The Enter key of the number pad is treated as Return, so it cannot close the sheet
        // either.
        if (key == Qt::Key_Enter)
            key = Qt::Key_Return;
        if ((key == Qt::Key_Return || key == Qt::Key_Down || key == Qt::Key_Up) && OnRowKey(watched, key))
            return true;
    }
    if (watched == m_preview && event->type() == QEvent::MouseButtonDblClick) {
        OpenInEditor();
        return true;
    }
    return ObjectPage::eventFilter(watched, event);
}

// ---- Sheet

namespace {

// Applying from the general page has to store both pages, so the call goes to the sheet, whose
// result 1 means that the list was stored.
class GmibGeneralInSheet final : public CPageGMIB_General {
public:
    GmibGeneralInSheet(CSheetGMIB* sheet, GmibSheetModel& model, CFileListCtrl* rows)
        : CPageGMIB_General(model, rows, sheet), m_sheet(sheet)
    {
    }
    bool OnApply() override { return m_sheet->OnSheetApply() == 1; }

private:
    CSheetGMIB* m_sheet;
};

}  // namespace

CSheetGMIB::CSheetGMIB(CVisuDoc* doc, const QString* name, QWidget* parent)
    : ObjectSheet(loadText(doc && doc->currentObjectType() == GmibSheetModel::TwoPictureType
                               ? GmibSheetModel::TextTouchCaption
                               : GmibSheetModel::TextCaption),
                  doc, parent),
      m_model(m_rowData)
{
    // The model comes first, because twoPicture decides how both row lists are set up.
    m_model.Init(doc, name);
    auto* generalRows = new CFileListCtrl;
    generalRows->Init(doc, m_model.twoPicture(),
                      m_model.twoPicture() ? GmibSheetModel::HeaderStates : GmibSheetModel::HeaderRanges);
    // The model, this list and, through it, the picture page's list all use the sheet's m_rowData.
    generalRows->rows().ShareArrays(m_rowData);
    generalRows->SetListOptionQuery([] { return GraphicSheetShowsListOption(); });
    m_general = new GmibGeneralInSheet(this, m_model, generalRows);
    m_attributes = new CPageGMIB_Attribut(m_model, generalRows, this);
    m_attributes->rowList()->SetListOptionQuery([] { return GraphicSheetShowsListOption(); });
    AddPage(m_general, loadText(ListText::General));
    AddPage(m_attributes, loadText(ListText::Pictures));
    openSheet() = this;
    m_general->connectSheet(m_model, m_attributes, [this] { Refill(); });
}

void CSheetGMIB::Refill()
{
    m_general->FillControls();
    m_attributes->FillControls();
}

CSheetGMIB::~CSheetGMIB()
{
    if (openSheet() == this)
        openSheet() = nullptr;
    // The pages refer to m_model and the shared rows, which are members of the sheet. Left to the
    // parent's cleanup, they would be deleted only after those members are gone.
    delete m_general;
    delete m_attributes;
}

int CSheetGMIB::Read(qint32 id)
{
    const int rc = m_model.Read(id);
    // The original is read first and then turned into a copy, before Refill, so the controls
    // already show the copy. They are filled whatever Read returned; the caller gets that result.
    if (document() && document()->currentCommand() == SheetCommand::CopyAs)
        m_model.TurnIntoCopy();
    Refill();
    return rc;
}

int CSheetGMIB::OnSheetApply()
{
    if (!m_general->TakeControls()) {
        SetActivePage(m_general);
        return 0;
    }
    // A range still being typed is not in the model yet, so SaveRange has to run before StoreAll
    // or the edit would not be stored.
    if (!m_model.CheckRows() || !m_attributes->SaveRange()) {
        SetActivePage(m_attributes);
        return 0;
    }
    if (m_model.StoreAll() != 0)
        return 0;
    // The name combo now names the stored list.
    m_general->FillControls();
    return 1;
}

bool GraphicSheetShowsListOption()
{
    CSheetGMIB* sheet = openSheet();
    // Without an open sheet the answer is false, the same as for option 0.
    return sheet && sheet->general() && sheet->model().listOptionShown() && sheet->model().listOption == 1;
}

int OnPropertyGMIB(CVisuDoc* doc, const QString* name)
{
    if (!doc)
        return 0;
    switch (doc->currentCommand()) {
    case SheetCommand::Clear:
        // Graphic lists are deleted by the object delete; the sheet keeps every record.
        return -1;
    // Neither command opens the sheet here; both give 0, as a missing document does.
    case SheetCommand::CopyAs:
    case SheetCommand::Cut:
        return 0;
    default:
        return RunPropertyEntry(doc, {CrossRefCode::GraphicList, false},
                                [&]() -> std::unique_ptr<SheetRun> {
                                    // The sheet is built only when RunPropertyEntry calls this
                                    // function.
                                    return std::make_unique<ListSheetRun<CSheetGMIB>>(doc, name);
                                });
    }
}
