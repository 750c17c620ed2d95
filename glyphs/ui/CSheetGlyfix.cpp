/*
 * Connects the controls of the character editor page to one GlyphEditorModel, which owns the
 * current code and the changes. Scroll bar, wheel and buttons only call the model; its signals
 * then bring the bar, the buttons, the caption and the map selection in the sheet up to date. The
 * page also provides the dialogs that ask for codes and files. While no font is open the controls
 * are off, and the page waits for a mouse gesture that adds the conversion table tab.
 */
#include "CSheetGlyfix.h"

#include "CCharPropertiesDlg.h"
#include "CCodeRangeDlg.h"
#include "CCopyCharsDlg.h"
#include "CGlyfixDlg.h"
#include "ControlIds.h"
#include "ConvertTables.h"
#include "GlyphEditorModel.h"
#include "GlyphGridView.h"
#include "LanguagePack.h"
#include "UserPrompts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr unsigned TextPageTitle = 65601;
constexpr unsigned TextUndo = 65610;
constexpr unsigned TextProperties = 65611;
constexpr unsigned TextExecute = 65612;
constexpr unsigned TextOperation = 65620;
constexpr unsigned TextImportFilter = 61525;
constexpr unsigned TextImport = 61554;
constexpr unsigned TextImportCaption = 61556;
constexpr unsigned TextImportLabel = 61557;
constexpr unsigned TextGoToCaption = 61558;
constexpr unsigned TextGoToLabel = 61559;
// The corner of the page that finishes the hidden gesture.
constexpr int GestureCorner = 10;
}  // namespace

CSheetGlyfix::CSheetGlyfix(CGlyfixDlg* sheet) : QWidget(sheet), m_sheet(sheet), m_model(new GlyphEditorModel(this))
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextPageTitle));
    m_view = new GlyphGridView(m_model, this);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(m_scrollBar, Codes);
    m_scrollBar->setRange(GlyphEditorModel::FirstCode, GlyphEditorModel::LastCode);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(1);
    // Set before valueChanged is connected, so this start value selects nothing in the model.
    m_scrollBar->setValue(65);
    // The wheel steps one code, on the bar as on the page.
    m_scrollBar->installEventFilter(this);

    m_operations = new QComboBox(this);
    SetDlgCtrlID(m_operations, Operations);
    // The list is filled before its signal is connected. Adding the first item makes it current,
    // but OnOperationChanged does not hear of it and m_operation keeps its initial value until the
    // user chooses.
    for (int i = 0; i < CharacterOperation::Count; ++i)
        m_operations->addItem(loadText(CharacterOperationTextId(i)));
    m_execute = new QPushButton(loadText(TextExecute), this);
    SetDlgCtrlID(m_execute, Execute);
    m_undo = new QPushButton(loadText(TextUndo), this);
    SetDlgCtrlID(m_undo, Undo);
    m_properties = new QPushButton(loadText(TextProperties), this);
    SetDlgCtrlID(m_properties, Properties);

    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_settingScroll && m_model->font())
            m_model->selectCode(value);
    });
    connect(m_operations, &QComboBox::currentIndexChanged, this, &CSheetGlyfix::OnOperationChanged);
    connect(m_execute, &QPushButton::clicked, this, &CSheetGlyfix::OnExecute);
    connect(m_undo, &QPushButton::clicked, this, &CSheetGlyfix::OnUndo);
    connect(m_properties, &QPushButton::clicked, this, &CSheetGlyfix::OnProperties);
    connect(m_model, &GlyphEditorModel::codeChanged, this, &CSheetGlyfix::onCodeChanged);
    connect(m_model, &GlyphEditorModel::changed, this, &CSheetGlyfix::updateCaption);
    // The undo button follows this signal alone, which is why enableControls leaves it out.
    connect(m_model, &GlyphEditorModel::undoAvailable, m_undo, &QWidget::setEnabled);
    connect(m_model, &GlyphEditorModel::fontOpened, this, &CSheetGlyfix::enableControls);
    // Any change that outdates the display font is noted in the sheet, where the other pages can
    // see it.
    connect(m_model, &GlyphEditorModel::fontStale, this, [this] { m_sheet->setTempFontStale(true); });

    auto* top = new QHBoxLayout;
    top->addWidget(m_scrollBar);
    top->addWidget(m_view, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(loadText(TextOperation), this));
    bottom->addWidget(m_operations, 1);
    bottom->addWidget(m_execute);
    bottom->addSpacing(12);
    bottom->addWidget(m_undo);
    bottom->addWidget(m_properties);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    // The controls wait for fontOpened.
    enableControls(false);
    m_undo->setEnabled(false);
}

void CSheetGlyfix::enableControls(bool open)
{
    for (QWidget* control : {static_cast<QWidget*>(m_execute), static_cast<QWidget*>(m_operations),
                             static_cast<QWidget*>(m_properties), static_cast<QWidget*>(m_scrollBar)})
        control->setEnabled(open);
}

void CSheetGlyfix::showCharacter(int code) { m_model->showCharacter(code); }

void CSheetGlyfix::setActive(bool active)
{
    // The plain caption is restored first, so the character disappears from it when another page
    // comes to the front; updateCaption adds it again only for the active page.
    m_active = active;
    m_sheet->setWindowTitle(m_sheet->storedCaption());
    updateCaption();
}

void CSheetGlyfix::updateCaption()
{
    // The text is always built from the stored caption, not from the current title, or the
    // suffixes would pile up with each change.
    if (m_active && m_model->font())
        m_sheet->setWindowTitle(m_sheet->storedCaption() + m_model->captionSuffix());
}

void CSheetGlyfix::onCodeChanged(int code)
{
    // The bar only follows here. Without the flag its valueChanged would call selectCode again
    // from inside the model's own signal, and a code outside the bar's range would come back as
    // the nearest limit.
    m_settingScroll = true;
    m_scrollBar->setValue(code);
    m_settingScroll = false;
    // The character map shows the Windows code of this panel character.
    m_sheet->setMapSelectedCode(g_ConvertTableA[code & 0xFF]);
    updateCaption();
}

// No limit is applied here: from the last code a step forward asks selectCode for LastCode + 1.
void CSheetGlyfix::stepCode(int steps)
{
    if (m_model->font())
        m_model->selectCode(m_model->currentCode() + steps);
}

void CSheetGlyfix::wheelEvent(QWheelEvent* event)
{
    // Only the sign counts, so one event moves one code however far the wheel turned. A purely
    // horizontal turn has a delta of 0 and moves nothing.
    const int delta = event->angleDelta().y();
    // Turning the wheel toward the user goes to the next code.
    if (delta != 0)
        stepCode(delta < 0 ? 1 : -1);
    // Accepting keeps the event from going on to the parent widgets, also when no step was made.
    event->accept();
}

bool CSheetGlyfix::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true withholds the event from the bar, which would otherwise scroll by its own
    // rule in addition to this step.
    if (watched == m_scrollBar && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CSheetGlyfix::mousePressEvent(QMouseEvent* event)
{
    // Without a font: a right press, then a left click in the top left corner.
    if (m_model->font())
        return;
    // A right press anywhere on the page arms the gesture, and it stays armed until the next left
    // press.
    if (event->button() == Qt::RightButton) {
        m_gestureArmed = true;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // Both coordinates must be below 10: (9, 9) completes the gesture, (10, 3) does not. Either
    // way the left press disarms it, so a miss has to start over with the right button.
    if (m_gestureArmed && pos.x() < GestureCorner && pos.y() < GestureCorner)
        m_sheet->addConversionTablePage();
    m_gestureArmed = false;
}

void CSheetGlyfix::OnUndo() { m_model->undo(); }

void CSheetGlyfix::OnProperties()
{
    if (!m_model->font())
        return;
    CCharPropertiesDlg dialog(*m_model->font(), m_model->currentCode(), this);
    if (dialog.run() != 1)
        return;
    // The model is changed only here, after OK, with all values in one call.
    m_model->applyProperties(dialog.horPixel(), dialog.horBytes(), dialog.verPixel(), dialog.comment());
}

// The page hands itself over along with the model, being the object that has the ask methods
// below.
void CSheetGlyfix::OnExecute() { RunCharacterOperation(*m_model, m_operation, *this, m_sheet); }

void CSheetGlyfix::OnOperationChanged(int index)
{
    // The operation is found by the item's text and not by its position. A negative result leaves
    // the previous choice in force.
    const int operation = CharacterOperationOfText(m_operations->itemText(index));
    if (operation >= 0)
        m_operation = operation;
}

// The four codes are written even when the dialog is cancelled, so they count only if this returns
// true.
bool CSheetGlyfix::askCopyCodes(int currentCode, int* targetStart, int* targetEnd, int* sourceStart, int* sourceEnd)
{
    CCopyCharsDlg dialog(currentCode, this);
    return dialog.run(targetStart, targetEnd, sourceStart, sourceEnd) == 1;
}

bool CSheetGlyfix::askCodeRange(int* start, int* end)
{
    // The first argument selects the form of the dialog and has to match the call: true with
    // runRange here, false with runSingle in askCode.
    CCodeRangeDlg dialog(true, TextImportCaption, TextImportLabel, this);
    return dialog.runRange(start, end) == 1;
}

bool CSheetGlyfix::askCode(int* code)
{
    CCodeRangeDlg dialog(false, TextGoToCaption, TextGoToLabel, this);
    return dialog.runSingle(code) == 1;
}

QString CSheetGlyfix::askImportFile()
{
    // The dialog starts in the folder shared by the sheet's pages; the folder of the chosen file
    // is not stored here.
    return userPrompts().openFileName(loadText(TextImport), m_sheet->lastDir(), loadText(TextImportFilter));
}
