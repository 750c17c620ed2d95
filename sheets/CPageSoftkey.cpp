/*
 * Shows a softkey's comment and access level for editing, together with its picture and the
 * picture's name, which are display only. The constructor fills the controls once from the sheet;
 * leaving the page copies comment and level back, and OnApply does the same before the sheet
 * stores them. The level can be changed only if the current device supports input levels.
 */
#include "CPageSoftkey.h"

#include "AppContext.h"
#include "CBitmapStatic.h"
#include "CDeviceDll.h"
#include "CLevelCombo.h"
#include "CVisuDoc.h"
#include "PictureFolders.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"
#include "SoftkeySheetModel.h"
#include "TypedCombos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace {

// A picture larger than this is shown scaled down, so that the page keeps its size.
constexpr int PictureWidth = 160, PictureHeight = 120;

// A blank name gives an empty pixmap without a file search. Scaling keeps the proportions, so 320
// by 120 becomes 160 by 60, and smaller pictures are not enlarged.
QPixmap softkeyPicture(CVisuDoc* doc, const QString& name)
{
    if (name.trimmed().isEmpty())
        return {};
    const QString file =
        FindPictureFile(PictureFolders(doc ? doc->GetProjectFolder() : QString(), appContext().programFolder), name);
    QPixmap picture(file);
    if (picture.width() > PictureWidth || picture.height() > PictureHeight)
        picture = picture.scaled(PictureWidth, PictureHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

}  // namespace

CPageSoftkey::CPageSoftkey(SoftkeySheetModel& sheet, QWidget* parent) : ObjectPage(TemplateId, parent), m_sheet(sheet)
{
    auto* grid = new QGridLayout(this);
    m_comment = withId(new QLineEdit(this), IdComment);
    m_level = withId(new CLevelCombo(this), IdLevel);
    // A sheet without a record yields an empty name, and so an empty picture.
    const QString pictureName = sheet.record() ? sheet.record()->Grafic.trimmed() : QString();
    m_picture = withId(new CBitmapStatic(this), IdPicture);
    m_picture->SetBitmap(softkeyPicture(sheet.document(), pictureName));
    m_pictureName = withId(new CBitmapStatic(this), IdPicture2);
    m_pictureName->setText(pictureName);
    grid->addWidget(sheetLabel(this, SheetText::Comment), 0, 0);
    grid->addWidget(m_comment, 0, 1);
    grid->addWidget(sheetLabel(this, SheetText::AccessLevel, LabelLevel), 1, 0);
    grid->addWidget(m_level, 1, 1);
    grid->addWidget(sheetLabel(this, SheetText::Picture), 2, 0);
    grid->addWidget(m_pictureName, 2, 1);
    grid->addWidget(m_picture, 3, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);

    m_comment->setText(sheet.comment);
    FillMaskedItemCombo(m_level, sheet.level, 1023);
    CDeviceDll* device = sheet.document() ? sheet.document()->currentDevice() : nullptr;
    // Without a document or device the level and its label are disabled too.
    const bool levels = device && device->SupportsInputLevel();
    enableItem(this, IdLevel, levels);
    enableItem(this, LabelLevel, levels);
    connect(m_comment, &QLineEdit::textEdited, this, [this] { SetModified(true); });
    connect(m_level, &QComboBox::activated, this, [this] { SetModified(true); });
}

bool CPageSoftkey::OnKillActive()
{
    m_sheet.comment = m_comment->text();
    const int level = GetSelectedItemData(m_level);
    // A negative result means no usable selection, so the level in the sheet stays as it was.
    if (level >= 0)
        m_sheet.level = level;
    return true;
}

bool CPageSoftkey::OnApply()
{
    // The sheet stores its own members, so the control values must be copied there first; nothing
    // is validated and the call always returns true.
    OnKillActive();
    if (!m_sheet.OnSheetApply(1))
        return false;
    SetModified(false);
    return true;
}
