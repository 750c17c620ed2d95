#include "CPageSoftkey.h"

#include "CDeviceDll.h"
#include "CLevelCombo.h"
#include "CVisuDoc.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"
#include "SoftkeySheetModel.h"
#include "TypedCombos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CPageSoftkey::CPageSoftkey(SoftkeySheetModel& sheet, QWidget* parent) : ObjectPage(TemplateId, parent), m_sheet(sheet)
{
    auto* grid = new QGridLayout(this);
    m_comment = withId(new QLineEdit(this), IdComment);
    m_level = withId(new CLevelCombo(this), IdLevel);
    auto* picture = withId(new QLabel(this), IdPicture);
    picture->setText(sheet.record() ? sheet.record()->Grafic : QString());
    grid->addWidget(sheetLabel(this, SheetText::Comment), 0, 0);
    grid->addWidget(m_comment, 0, 1);
    grid->addWidget(sheetLabel(this, SheetText::AccessLevel, LabelLevel), 1, 0);
    grid->addWidget(m_level, 1, 1);
    grid->addWidget(sheetLabel(this, SheetText::Picture), 2, 0);
    grid->addWidget(picture, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);

    m_comment->setText(sheet.comment);
    FillMaskedItemCombo(m_level, sheet.level, 1023);
    CDeviceDll* device = sheet.document() ? sheet.document()->currentDevice() : nullptr;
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
    if (level >= 0)
        m_sheet.level = level;
    return true;
}

bool CPageSoftkey::OnApply()
{
    OnKillActive();
    if (!m_sheet.OnSheetApply(1))
        return false;
    SetModified(false);
    return true;
}
