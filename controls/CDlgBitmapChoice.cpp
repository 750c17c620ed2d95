/*
 * Lets the user choose a picture file for an object and writes the choice into the object's record
 * on OK. SetObject comes first: it reads the rectangle, flag and name from the record and fills
 * the folder and file lists. From then on a change of selection updates the path, the preview and
 * the size shown, in that order. Row 0 of the list stands for a new picture and is refused on OK;
 * a double click on the preview turns it into a real file. The record is written in OnOK only,
 * after its checks have passed, so cancelling leaves it as it was.
 */
#include "CDlgBitmapChoice.h"

#include "AppContext.h"
#include "BitmapFiles.h"
#include "CDeviceDll.h"
#include "CDlgPictureFile.h"
#include "CDragSourceListBox.h"
#include "CFileNameCombo.h"
#include "CPicturePreview.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ModalRunner.h"
#include "PathJoin.h"
#include "SubFolderNames.h"
#include "UserMessages.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

namespace {
constexpr unsigned TextNewPicture = 51536, TextPictureMissing = 51578, TextCannotOpen = 51556;
constexpr unsigned TextCaption = 81820, TextFolder = 81811, TextWidth = 81813, TextHeight = 81814,
                   TextKeepSize = 81821, TextPreview = 81822;
const QString AllFiles = QStringLiteral("*.*");

}  // namespace

CDlgBitmapChoice::CDlgBitmapChoice(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(loadText(TextCaption));
    m_list = new CDragSourceListBox(this);
    m_folders = new CFileNameCombo(this);
    m_width = new QLineEdit(this);
    m_height = new QLineEdit(this);
    m_size = new QCheckBox(loadText(TextKeepSize), this);
    m_preview = new CPicturePreview(this);
    m_preview->setToolTip(loadText(TextPreview));
    for (QLineEdit* edit : {m_width, m_height})
        edit->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(loadText(TextFolder), this), 0, 0);
    grid->addWidget(m_folders, 0, 1, 1, 3);
    grid->addWidget(m_list, 1, 0, 4, 2);
    grid->addWidget(m_preview, 1, 2, 1, 2);
    grid->addWidget(m_size, 2, 2, 1, 2);
    grid->addWidget(new QLabel(loadText(TextWidth), this), 3, 2);
    grid->addWidget(m_width, 3, 3);
    grid->addWidget(new QLabel(loadText(TextHeight), this), 4, 2);
    grid->addWidget(m_height, 4, 3);
    grid->addWidget(buttons, 5, 0, 1, 4);
    openInEditor = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgBitmapChoice::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgBitmapChoice::reject);
    connect(m_list, &CDragSourceListBox::notify, this, &CDlgBitmapChoice::OnSelectionChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnListDoubleClick(); });
    // clicked reports the user's clicks only, so the setChecked in SetObject does not run
    // OnSizeCheck; OnSelectionChanged does that at its end.
    connect(m_size, &QCheckBox::clicked, this, &CDlgBitmapChoice::OnSizeCheck);
    connect(m_folders, &QComboBox::activated, this, &CDlgBitmapChoice::OnFolderChanged);
    connect(m_preview, &CPicturePreview::doubleClicked, this, &CDlgBitmapChoice::OnPreviewDoubleClick);
}

// Gives 0 without a document or device. Callers check a picture's colours only for 1 to 16, so 0
// means no check, just as 256 does.
int CDlgBitmapChoice::deviceColours() const
{
    const CDeviceDll* device = m_pDoc ? m_pDoc->currentDevice() : nullptr;
    return device ? device->GetColorCount() : 0;
}

bool CDlgBitmapChoice::newEntrySelected() const { return m_list->currentRow() == 0; }

void CDlgBitmapChoice::SetObject(CVisuDoc* document, svSTAGRAF* record)
{
    m_pDoc = document;
    m_pRecord = record;
    m_strNewEntry = loadText(TextNewPicture);
    const QRect r = QRect(QPoint(record->Left, record->Top), QPoint(record->Right, record->Bottom)).normalized();
    // The plain difference is used because width() would count one more: Left 10 and Right 110
    // give 100, and OnOK gets 110 back from 10 + 100.
    m_nObjectWidth = r.right() - r.left();
    m_nObjectHeight = r.bottom() - r.top();
    m_folders->FillFolders(m_pDoc);
    // Grafic is used only when BMPFile is empty.
    const QString name = !record->BMPFile.isEmpty() ? record->BMPFile : record->Grafic;
    m_strFile.clear();
    if (!name.isEmpty()) {
        m_strFile = m_folders->ResolveFile(name);
        m_strFolder = m_folders->SelectItem(-1);
    }
    // Reached without a name or with one that resolves to nothing; both start on the new entry in
    // the first folder.
    if (m_strFile.isEmpty()) {
        m_strFile = m_strNewEntry;
        m_strFolder = m_folders->SelectItem(0);
    }
    m_strPath = m_folders->GetFilePath(m_strFile);
    m_list->Fill(m_strFolder, AllFiles, m_strFile, deviceColours());
    if (m_list->currentRow() < 0)
        m_list->setCurrentRow(0);
    m_size->setChecked(record->State != 0);
    OnSelectionChanged();
    // OnSelectionChanged has just set the flag, so it must be cleared last or an untouched dialog
    // would count as modified.
    m_bModified = false;
}

void CDlgBitmapChoice::OnSelectionChanged()
{
    m_bModified = true;
    QListWidgetItem* item = m_list->currentItem();
    m_strFile = item ? item->text() : QString();
    m_strPath = joinPath(m_strFolder, m_strFile);
    // The preview must be up to date before OnSizeCheck, which may take its size from the picture.
    if (newEntrySelected() || !item)
        m_preview->Release();
    else
        m_preview->ShowFile(m_strPath);
    OnSizeCheck();
}

// For an object of 100 x 50 and a picture of 64 x 64, the checked box gives 100 x 50 and the
// unchecked one 64 x 64. Negative sizes become 0 first, as the unsigned cast would turn them into
// huge numbers.
void CDlgBitmapChoice::OnSizeCheck()
{
    if (m_size->isChecked()) {
        m_nWidth = unsigned(std::max(0, m_nObjectWidth));
        m_nHeight = unsigned(std::max(0, m_nObjectHeight));
    } else {
        m_nWidth = unsigned(m_preview->picture().GetImageWidth());
        m_nHeight = unsigned(m_preview->picture().GetImageHeight());
    }
    showSize();
}

void CDlgBitmapChoice::showSize()
{
    m_width->setText(QString::number(m_nWidth));
    m_height->setText(QString::number(m_nHeight));
}

void CDlgBitmapChoice::OnFolderChanged()
{
    const QString folder = m_folders->SelectItem(-1);
    // Choosing the same folder again keeps the selected file.
    if (folder == m_strFolder)
        return;
    m_strFolder = folder;
    m_list->Fill(m_strFolder, AllFiles, QString(), deviceColours());
    // No file name is handed to Fill, so a new folder starts on the new entry and the user has to
    // pick a file before OK.
    m_list->setCurrentRow(0);
    OnSelectionChanged();
}

void CDlgBitmapChoice::OnListDoubleClick()
{
    if (newEntrySelected()) {
        DisplayUserMessage(PictureTexts::NewEntryChosen, CaptionError);
        return;
    }
    const int colours = deviceColours();
    // Any result but 0 stops the double click here, while OnOK refuses only 1. A picture that
    // passes is still checked again by OnOK through accept.
    if (colours > 0 && colours <= 16 && CheckBitmapFile(m_strPath, true, colours) != 0)
        return;
    accept();
}

void CDlgBitmapChoice::OnPreviewDoubleClick()
{
    if (newEntrySelected()) {
        // A new picture of the size shown (the object's when it has one).
        const int width = m_nWidth > 0 ? int(m_nWidth) : std::max(m_nObjectWidth, 32);
        // The minimum of 32 applies only when the size shown is 0: an object height of 20 then
        // becomes 32, but a shown height of 20 stays 20. The dialog takes the height before the
        // width.
        const int height = m_nHeight > 0 ? int(m_nHeight) : std::max(m_nObjectHeight, 32);
        CDlgPictureFile dialog(m_strFolder, height, width, this);
        if (runModal(dialog) != QDialog::Accepted)
            return;
        const QString name = dialog.GetFileName();
        m_strPath = joinPath(m_strFolder, name);
        QList<QListWidgetItem*> found = m_list->findItems(name, Qt::MatchExactly);
        // The name may already be listed; its row is then reused instead of a second one being
        // added.
        if (found.isEmpty()) {
            m_list->addItem(name);
            found = {m_list->item(m_list->count() - 1)};
        }
        m_list->setCurrentItem(found.first());
        // Called directly so that the path, preview and size belong to the new file before the
        // editor opens it.
        OnSelectionChanged();
    }
    // Both cases meet here, the picture just made and one already selected. If the editor does not
    // open, the dialog stays open and a new file stays in the list.
    if (!openInEditor || !openInEditor(m_strPath)) {
        DisplayUserMessage(TextCannotOpen, CaptionError, 0, FormatArg(m_strPath));
        return;
    }
    m_bModified = true;
}

bool CDlgBitmapChoice::OnOK()
{
    if (!m_list->currentItem()) {
        DisplayUserMessage(PictureTexts::NoPictureChosen, CaptionError);
        return false;
    }
    if (newEntrySelected()) {
        DisplayUserMessage(PictureTexts::NewEntryChosen, CaptionError);
        return false;
    }
    m_strPath = joinPath(m_strFolder, m_strFile);
    // The file may have been removed since the list was filled.
    if (!QFileInfo(m_strPath).isFile()) {
        DisplayUserMessage(TextPictureMissing, CaptionError, 0, FormatArg(m_strPath));
        return false;
    }
    const int colours = deviceColours();
    if (colours > 0 && colours <= 16 && CheckBitmapFile(m_strPath, true, colours) == 1)
        return false;
    // Without a record there is nothing to write, yet the choice still counts as valid and the
    // dialog may close.
    if (!m_pRecord)
        return true;
    m_pRecord->State = m_size->isChecked() ? 1 : 0;
    // The top left corner stays and the other one moves: Left 10 with width 64 gives Right 74. The
    // sums have to fit 16 bits, so at most 32767.
    m_pRecord->Right = qint16(m_pRecord->Left + int(m_nWidth));
    m_pRecord->Bottom = qint16(m_pRecord->Top + int(m_nHeight));
    const QString name = m_folders->GetRelativeName(m_strFile);
    m_pRecord->Grafic = name;
    // BMPFile takes at most the first 32 characters, Grafic the whole name.
    m_pRecord->BMPFile = name.left(32);
    return true;
}

// The OK button and a double click in the list both end here, so neither can close the dialog past
// the checks of OnOK.
void CDlgBitmapChoice::accept()
{
    if (OnOK())
        QDialog::accept();
}

// QDialog ends both accept and reject through done, so the preview is released here for either
// result.
void CDlgBitmapChoice::done(int result)
{
    m_preview->Release();
    QDialog::done(result);
}
