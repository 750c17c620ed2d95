/*
 * Shows the base page of the bar graph and pointer sheet and passes its input to the sheet model.
 * FillControls carries values from the model to the controls; exchange checks the controls and
 * carries them back. Edits of the symbol reach the model at once, so that the preview follows the
 * typing, while name, group and comment wait for exchange. Apply on this page stores the whole
 * sheet, after the other pages have handed over their values. Choosing another object, New or Copy
 * in the name combo changes the model first and then refills the controls.
 */
#include "CPageBMIBBase.h"

#include "BarGraphPainters.h"
#include "BmibSheetModel.h"
#include "CCBObjektName.h"
#include "CPageCharTable.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "FieldPreview.h"
#include "InstrumentViewHelpers.h"
#include "LanguagePack.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <climits>

// Both variants are painted from a bar row made from the base record, so layout edits on the scale
// page show here before they are stored.
void paintBmibPreview(BmibSheetModel& sheet, QPainter& painter, const QRect& rect)
{
    CVisuDoc* doc = sheet.document();
    const svBMIB bar = barRowOf(sheet.base().record);
    const int scaleColour = sheet.scale().row.ScalColor;
    // Opened from a field's sheet: the field's colours.
    const bool fromField = doc && doc->sheetWithoutDrawObject() != 0;
    const FieldPreview& preview = fieldPreview(doc);
    const int barColour = fromField ? preview.barForeground : 2;
    const int fillColour = fromField ? preview.barBackground : 10;
    if (!sheet.isPointer()) {
        PaintBarGraph(bar, painter, doc ? doc->defaultCharSet() : nullptr, rect, barColour, fillColour, scaleColour,
                      true);
        return;
    }
    // The clamped symbol is used because the typed one can be out of range while the user is still
    // typing.
    const PointerSymbol symbol = sheet.base().previewSymbol();
    CCharSet* font = doc ? doc->charSet(symbol.font) : nullptr;
    PaintCharBarGraph(bar, painter, QString(QChar(symbol.code)), font, rect, barColour, fillColour, scaleColour,
                      true);
}

CPageBMIBBase::CPageBMIBBase(BmibSheetModel& sheet, QWidget* parent) : ObjectPage(TemplateId, parent), m_sheet(sheet)
{
    auto* grid = new QGridLayout(this);
    m_name = withId(new CCBObjektName(this), BmibBaseModel::IdName);
    m_group = withId(new CCBObjektName(this), BmibBaseModel::IdGroup);
    m_comment = withId(new QLineEdit(this), BmibBaseModel::IdComment);
    m_font = withId(new QLineEdit(this), BmibBaseModel::IdFont);
    m_code = withId(new QLineEdit(this), BmibBaseModel::IdCode);
    m_symbol = withId(new QPushButton(loadText(InstrumentText::PointerSymbol), this), BmibBaseModel::IdSymbolButton);
    m_preview = withId(new InstrumentPreview(this), 1070);
    // The preview is a child of this page and is destroyed with it, so the captured pointer does
    // not outlive the page.
    m_preview->paint = [this](QPainter& p, const QRect& r) { paintBmibPreview(m_sheet, p, r); };

    grid->addWidget(sheetLabel(this, SheetText::Name), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(sheetLabel(this, SheetText::Group), 1, 0);
    grid->addWidget(m_group, 1, 1, 1, 2);
    grid->addWidget(sheetLabel(this, SheetText::Comment), 2, 0);
    grid->addWidget(m_comment, 2, 1, 1, 2);
    grid->addWidget(sheetLabel(this, InstrumentText::PointerGraphic, BmibBaseModel::LabelGraphic), 3, 0, 1, 3);
    grid->addWidget(sheetLabel(this, InstrumentText::Font, BmibBaseModel::LabelFont), 4, 0);
    grid->addWidget(m_font, 4, 1);
    grid->addWidget(sheetLabel(this, InstrumentText::Character, BmibBaseModel::LabelCode), 5, 0);
    grid->addWidget(m_code, 5, 1);
    grid->addWidget(m_symbol, 5, 2);
    grid->addWidget(m_preview, 6, 0, 1, 3);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);

    // The symbol controls exist for both variants and are only hidden for a bar graph, so the
    // other methods can use them without a check.
    const bool pointer = sheet.isPointer();
    for (int id : {BmibBaseModel::IdFont, BmibBaseModel::IdCode, BmibBaseModel::LabelFont, BmibBaseModel::LabelCode,
                   BmibBaseModel::IdSymbolButton, BmibBaseModel::LabelGraphic})
        showItem(this, id, pointer);
    // textEdited reports only the user's typing, not setText, so filling the fields from code does
    // not mark the page as changed.
    connect(m_comment, &QLineEdit::textEdited, this, &CPageBMIBBase::modified);
    connect(m_font, &QLineEdit::textEdited, this, &CPageBMIBBase::onSymbolEdited);
    connect(m_code, &QLineEdit::textEdited, this, &CPageBMIBBase::onSymbolEdited);
    connect(m_symbol, &QPushButton::clicked, this, &CPageBMIBBase::OnPointerSymbol);
    FillControls();
}

// Call this after each change of the shown object. The preview is repainted at the end, when the
// model and the controls agree.
void CPageBMIBBase::FillControls()
{
    // Until this is cleared, modified() ignores change reports that come from filling the
    // controls.
    m_filling = true;
    BmibBaseModel& m = m_sheet.base();
    CVisuDoc* doc = m.document();
    const unsigned short flags = m.command == SheetCommand::New ? 0x130 : 0x100;
    m_name->Init(doc ? doc->nameList(m.isPointer() ? TabPmib : TabBmib) : nullptr, m.typedName, BmibBaseModel::IdName,
                 flags);
    m_group->Init(doc ? doc->nameList(TabGroup) : nullptr, m.group, BmibBaseModel::IdGroup, 0x215);
    m_comment->setText(m.comment);
    m_font->setText(QString::number(m.symbol.font));
    m_code->setText(QString::number(m.symbol.code));
    m_filling = false;
    // The page takes its flag from the model, so a refill neither loses nor invents a change.
    SetModified(m.modified);
    m_preview->update();
}

// Sets the flag in the model, which decides whether anything is stored, and the one of the page,
// which is there for the sheet's display.
void CPageBMIBBase::modified()
{
    if (m_filling)
        return;
    m_sheet.base().modified = true;
    SetModified(true);
}

void CPageBMIBBase::onSymbolEdited()
{
    // No range check happens while typing; exchange does that when the page is left or applied.
    m_sheet.base().symbol.font = int(typedNumber(m_font, 0));
    m_sheet.base().symbol.code = int(typedNumber(m_code, 60));
    m_preview->update();
    modified();
}

// Opens the character table at the symbol shown in the preview and takes over the choice only if
// the dialog is accepted.
void CPageBMIBBase::OnPointerSymbol()
{
    BmibBaseModel& m = m_sheet.base();
    CVisuDoc* doc = m.document();
    if (!doc)
        return;
    const PointerSymbol shown = m.previewSymbol();
    // The document's current font is borrowed for the time of the dialog and put back before the
    // answer is looked at, so Cancel restores it too.
    const qint16 font = doc->currentFont();
    doc->setCurrentFont(qint16(shown.font));
    CPageCharTable table(doc, this);
    table.m_nCharSet = shown.font;
    table.m_nCharCode = shown.code;
    const int answer = table.DoModal();
    doc->setCurrentFont(font);
    if (answer == QDialog::Accepted) {
        m.symbol = ClampPointerSymbol({table.m_nCharSet, table.m_nCharCode});
        m_font->setText(QString::number(m.symbol.font));
        m_code->setText(QString::number(m.symbol.code));
        // Must be called here, because setText does not trigger the edit signal.
        modified();
    }
    m_preview->update();
}

// Checks symbol, name and group in that order and stops at the first failure. The symbol is
// already in the model by then, but name, group and comment are taken over only after their
// checks.
void CPageBMIBBase::exchange(CDataExchange* dx)
{
    BmibBaseModel& m = m_sheet.base();
    // INT_MIN lies outside both permitted ranges, so for a pointer CheckSymbol refuses it.
    m.symbol.font = int(typedNumber(m_font, INT_MIN));
    m.symbol.code = int(typedNumber(m_code, INT_MIN));
    InstrumentFailure failure;
    if (!m.CheckSymbol(&failure)) {
        reportFailure(dx, failure);
        return;
    }
    dx->PrepareCtrl(m_name);
    // The shown object's id goes along with the name, being 0 for a new object or a copy.
    if (!m_name->Validate(m.shownId, dx))
        return;
    m.typedName = m_name->GetName();
    dx->PrepareCtrl(m_group);
    if (!m_group->Validate(0, dx))
        return;
    m.group = m_group->GetName();
    m.comment = m_comment->text();
}

bool CPageBMIBBase::OnSetActive()
{
    RememberPage();
    // A new object counts as changed as soon as the page shows. StoreAll would otherwise return
    // without writing it if the user applied the defaults.
    if (m_sheet.base().command == SheetCommand::New)
        modified();
    return true;
}

// The page can be left only with valid input; a failed exchange also keeps it as the remembered
// page.
bool CPageBMIBBase::OnKillActive()
{
    const bool ok = UpdateData(this, true, [this](CDataExchange* dx) { exchange(dx); });
    if (ok)
        ForgetPage();
    return ok;
}

bool CPageBMIBBase::OnApply()
{
    // The base page stores the whole sheet; a failed store keeps the sheet open.
    if (!OnKillActive())
        return false;
    // The scale page must fill its row and the shared record's layout bits before the store reads
    // them.
    if (exchangeOtherPages && !exchangeOtherPages())
        return false;
    if (!m_sheet.OnSheetApply(1))
        return false;
    // The object may have just received its id, so the combo is bound again to the stored name and
    // id.
    m_name->ReInit(m_sheet.base().typedName, m_sheet.base().shownId);
    SetModified(false);
    if (sheet())
        sheet()->UpdateApplyButton();
    return true;
}

// Only the scale's tracked variable uses need undoing here: the group's use is moved during a
// store, inside its savepoint.
void CPageBMIBBase::OnCancel()
{
    m_sheet.scale().uses().Rollback();
}

// A choice in the name combo loads that object and makes it the edited one. A choice in the group
// combo is an ordinary edit.
void CPageBMIBBase::OnObjSelEndOk(long id, int controlId)
{
    if (controlId == BmibBaseModel::IdName) {
        m_sheet.OnSheetLoad(qint32(id), int(id));
        FillControls();
        return;
    }
    modified();
}

// True while either page holds changes that are not stored, not just this one.
bool CPageBMIBBase::OnObjCheckChange(long, int)
{
    return m_sheet.anyModified();
}

void CPageBMIBBase::OnObjEditChange(long, int)
{
    modified();
}

void CPageBMIBBase::OnObjNewObj(long, int controlId)
{
    if (controlId != BmibBaseModel::IdName)
        return;
    // The typed text is read as an argument before the model reloads, since the reload can refill
    // the combo.
    m_sheet.TurnIntoNew(m_name->currentText().trimmed());
    FillControls();
    // Follows FillControls, which would otherwise set the page's flag from the model again.
    modified();
}

// As with New, only the name combo can start a copy; the group combo's request is ignored.
void CPageBMIBBase::OnObjCopyAsObj(long, int controlId)
{
    if (controlId != BmibBaseModel::IdName)
        return;
    m_sheet.TurnIntoCopy();
    FillControls();
    modified();
}
