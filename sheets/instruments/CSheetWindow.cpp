/*
 * Lets the user edit one window's position, size, colours, character set and priority in a modal
 * sheet. The entry function builds the sheet, calls Init for the window id and then Read, which
 * loads the model before creating the page that displays it. Values travel from model to controls
 * in FillControls and back in exchange, which runs whenever the page is left or applied. The model
 * checks the numbers and does the storing; the page only tracks edits through the modified flag,
 * which both share.
 */
#include "CSheetWindow.h"

#include "CCBObjektName.h"
#include "CColorPickButton.h"
#include "CVisuDoc.h"
#include "DataExchange.h"
#include "InstrumentViewHelpers.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "SheetProtocol.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <climits>

using W = WindowPageModel;

CPageWindow::CPageWindow(WindowPageModel& model, QWidget* parent) : ObjectPage(TemplateId, parent), m_model(model)
{
    auto* grid = new QGridLayout(this);
    m_name = withId(new CCBObjektName(this), W::IdName);
    m_comment = withId(new QLineEdit(this), W::IdComment);
    m_x = withId(new QLineEdit(this), W::IdX);
    m_y = withId(new QLineEdit(this), W::IdY);
    m_width = withId(new QLineEdit(this), W::IdWidth);
    m_height = withId(new QLineEdit(this), W::IdHeight);
    m_altLeft = withId(new QLineEdit(this), W::IdAltLeft);
    m_altTop = withId(new QLineEdit(this), W::IdAltTop);
    m_priority = withId(new QLineEdit(this), W::IdPriority);
    m_charSet = withId(new QComboBox(this), W::IdCharSet);
    m_foreground = withId(new CColorPickButton(this), W::IdForeground);
    m_background = withId(new CColorPickButton(this), W::IdBackground);
    m_frame = withId(new CColorPickButton(this), W::IdFrame);
    m_default = withId(new QPushButton(loadText(InstrumentText::DefaultButton), this), W::IdDefault);

    int row = 0;
    // Lays out up to two label and field pairs per row and advances row itself. A null label
    // leaves its column empty, which is how the default button ends up in column 3 with nothing
    // before it.
    auto add = [&](QWidget* label, QWidget* field, QWidget* label2 = nullptr, QWidget* field2 = nullptr) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        if (label2)
            grid->addWidget(label2, row, 2);
        if (field2)
            grid->addWidget(field2, row, 3);
        ++row;
    };
    grid->addWidget(sheetLabel(this, SheetText::Name), row, 0);
    grid->addWidget(m_name, row++, 1, 1, 3);
    grid->addWidget(sheetLabel(this, SheetText::Comment), row, 0);
    grid->addWidget(m_comment, row++, 1, 1, 3);
    add(sheetLabel(this, InstrumentText::X, W::LabelX), m_x, sheetLabel(this, InstrumentText::Y, W::LabelY), m_y);
    add(sheetLabel(this, InstrumentText::Width, W::LabelWidth), m_width,
        sheetLabel(this, InstrumentText::Height, W::LabelHeight), m_height);
    add(sheetLabel(this, InstrumentText::AltLeft), m_altLeft, sheetLabel(this, InstrumentText::AltTop), m_altTop);
    add(sheetLabel(this, InstrumentText::CharSet), m_charSet, sheetLabel(this, InstrumentText::Priority), m_priority);
    add(sheetLabel(this, InstrumentText::Foreground, W::LabelForeground), m_foreground,
        sheetLabel(this, InstrumentText::Background, W::LabelBackground), m_background);
    add(sheetLabel(this, InstrumentText::Frame), m_frame, nullptr, m_default);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // textEdited and activated fire on user input only, not on setText or setCurrentIndex, so
    // filling these controls from code does not mark the page as edited.
    for (QLineEdit* e : {m_comment, m_x, m_y, m_width, m_height, m_altLeft, m_altTop, m_priority})
        connect(e, &QLineEdit::textEdited, this, &CPageWindow::modified);
    connect(m_charSet, &QComboBox::activated, this, &CPageWindow::modified);
    for (CColorPickButton* b : {m_foreground, m_background, m_frame}) {
        // b is captured by value because the loop variable is gone by the time a click arrives.
        // The edit counts only when the picker answers 1, and no picker opens while the model
        // disallows colours.
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (m_model.colourAllowed() && b->PickColor() == 1)
                modified();
        });
    }
    connect(m_default, &QPushButton::clicked, this, &CPageWindow::OnDefault);
    FillControls();
}

QLineEdit* CPageWindow::edit(int id) const
{
    return qobject_cast<QLineEdit*>(GetDlgItem(const_cast<CPageWindow*>(this), id));
}

// Copies the model into the controls. SetModified at the end takes the model's flag, so a refill
// shows the edit state the model reports instead of resetting it.
void CPageWindow::FillControls()
{
    m_filling = true;
    W& m = m_model;
    CVisuDoc* doc = m.document();
    // An empty character set box marks the first display: the name box then gets its list through
    // Init and the four entries are added. Later calls find count() at 4 and only reinitialise the
    // name, so entries are not added twice.
    if (m_charSet->count() == 0) {
        m_name->Init(doc ? doc->nameList(TabWindow) : nullptr, m.name, W::IdName, m.nameFlags);
        for (unsigned text : InstrumentText::CharSetTexts)
            m_charSet->addItem(loadText(text).remove(QLatin1Char('&')));
    } else {
        m_name->ReInit(m.name, m.shownId);
    }
    m_comment->setText(m.comment);
    m_x->setText(QString::number(m.x));
    m_y->setText(QString::number(m.y));
    m_width->setText(QString::number(m.width));
    m_height->setText(QString::number(m.height));
    m_altLeft->setText(QString::number(m.altLeft));
    m_altTop->setText(QString::number(m.altTop));
    m_priority->setText(QString::number(m.priority));
    // Keeps the index within the four entries: a stored 7 selects entry 3, and a negative value
    // selects entry 0. The next exchange takes the index from the box, so the clamped value then
    // replaces the original in the model.
    m_charSet->setCurrentIndex(qBound(0, m.charSet, 3));
    m_foreground->setColorIndex(m.foreground);
    m_background->setColorIndex(m.background);
    m_frame->setColorIndex(m.frame);
    showByWindow();
    m_filling = false;
    SetModified(m.modified);
}

// Shows only the controls the model reports for this window, each label together with its field.
// The colour items need both the window's own setting and the general permission.
void CPageWindow::showByWindow()
{
    const WindowControls c = m_model.controls();
    const bool colours = c.colours && m_model.colourAllowed();
    for (int id : {W::IdForeground, W::IdBackground, W::LabelForeground, W::LabelBackground})
        showItem(this, id, colours);
    for (int id : {W::IdX, W::LabelX, W::IdY, W::LabelY})
        showItem(this, id, c.position);
    showItem(this, W::IdWidth, c.width);
    showItem(this, W::LabelWidth, c.width);
    showItem(this, W::IdHeight, c.height);
    showItem(this, W::LabelHeight, c.height);
}

// Edits are ignored during a fill. This matters for the name box, whose callbacks also end here;
// the plain edits stay silent when set from code.
void CPageWindow::modified()
{
    if (m_filling)
        return;
    m_model.modified = true;
    SetModified(true);
}

// ApplyDefault changes the model directly, so only the six placement boxes are rewritten. A full
// FillControls would replace a comment or priority typed but not yet exchanged with the model's
// older value.
void CPageWindow::OnDefault()
{
    if (!m_model.ApplyDefault())
        return;
    m_filling = true;
    m_x->setText(QString::number(m_model.x));
    m_y->setText(QString::number(m_model.y));
    m_width->setText(QString::number(m_model.width));
    m_height->setText(QString::number(m_model.height));
    m_altLeft->setText(QString::number(m_model.altLeft));
    m_altTop->setText(QString::number(m_model.altTop));
    // Has to be cleared before the call to modified(), which would otherwise return without
    // marking anything.
    m_filling = false;
    modified();
}

// Moves the controls into the model in two stages: numbers first, then the name, then the rest. A
// refused number or name returns early, so comment, character set and colours reach the model only
// after both checks passed.
void CPageWindow::exchange(CDataExchange* dx)
{
    W& m = m_model;
    WindowInput in;
    // LONG_MIN is the fallback handed over for these five fields, leaving the verdict to the
    // model's check. The two alternative coordinates fall back to their present model values
    // instead.
    in.x = typedNumber(m_x, LONG_MIN);
    in.y = typedNumber(m_y, LONG_MIN);
    in.width = typedNumber(m_width, LONG_MIN);
    in.height = typedNumber(m_height, LONG_MIN);
    in.priority = typedNumber(m_priority, LONG_MIN);
    in.altLeft = typedNumber(m_altLeft, m.altLeft);
    in.altTop = typedNumber(m_altTop, m.altTop);
    InstrumentFailure failure;
    if (!m.Exchange(in, &failure)) {
        reportFailure(dx, failure);
        return;
    }
    // Written back after the check, so the boxes show the values the model now holds even where
    // the fallback was used.
    m_altLeft->setText(QString::number(m.altLeft));
    m_altTop->setText(QString::number(m.altTop));
    dx->PrepareCtrl(m_name);
    if (!m_name->Validate(m.shownId, dx))
        return;
    m.name = m_name->GetName();
    m.comment = m_comment->text();
    // currentIndex() is -1 when nothing is selected; that is stored as entry 0.
    m.charSet = qMax(0, m_charSet->currentIndex());
    m.foreground = m_foreground->colorIndex();
    m.background = m_background->colorIndex();
    m.frame = m_frame->colorIndex();
}

bool CPageWindow::OnSetActive()
{
    RememberPage();
    return true;
}

// The page is forgotten only when its values were accepted; after a refusal it stays remembered
// and the false result reports that it cannot be left.
bool CPageWindow::OnKillActive()
{
    const bool ok = UpdateData(this, true, [this](CDataExchange* dx) { exchange(dx); });
    if (ok)
        ForgetPage();
    return ok;
}

// Applying runs the same exchange as leaving the page, so the model is current before anything is
// stored. The two store paths use opposite results: applyThroughSheet answers 0 for failure,
// whereas Store answers 0 for success.
bool CPageWindow::OnApply()
{
    if (!OnKillActive())
        return false;
    if (applyThroughSheet) {
        if (applyThroughSheet() == 0)
            return false;
    } else if (m_model.Store(m_model.shownId) != 0) {
        return false;
    }
    SetModified(false);
    return true;
}

// Picking a name loads that window and refills the whole page, replacing what the controls held.
// If the read fails the controls are left alone. Selections from another control id count as an
// ordinary edit.
void CPageWindow::OnObjSelEndOk(long id, int controlId)
{
    if (controlId == W::IdName) {
        if (m_model.Read(qint32(id)) == 0)
            FillControls();
        return;
    }
    modified();
}

// Reports whether there are edits that have not been stored.
bool CPageWindow::OnObjCheckChange(long, int)
{
    return m_model.modified;
}

void CPageWindow::OnObjEditChange(long, int)
{
    modified();
}

CSheetWindow::CSheetWindow(const QString& caption, CVisuDoc* doc, QWidget* parent) : ObjectSheet(caption, doc, parent)
{
}

CSheetWindow::~CSheetWindow()
{
    // The page refers to m_model, and members are destroyed before the base class deletes its
    // child widgets, so the page has to go first. If Read never ran the pointer is null and the
    // delete does nothing.
    delete m_page;
}

// Fixes the window id for the life of the sheet; Read and Store both use it, so this must run
// first.
int CSheetWindow::Init()
{
    CVisuDoc* doc = document();
    m_windowId = doc ? doc->currentObjectId() : 0;
    if (m_model.Init(doc) != 0)
        return -1;
    m_model.inOwnSheet = true;
    return 0;
}

int CSheetWindow::Read()
{
    if (m_model.Read(m_windowId) != 0)
        return -1;
    // Created only after the model was read, because the page's constructor fills its controls
    // from it.
    m_page = new CPageWindow(m_model, this);
    // Turns Store's 0 for success into the 1 that the page expects.
    m_page->applyThroughSheet = [this] { return Store() == 0 ? 1 : 0; };
    AddPage(m_page, loadText(SheetText::GeneralTab));
    return 0;
}

int CSheetWindow::Store()
{
    m_model.record.CommonID = m_windowId;
    return m_model.Store(m_windowId);
}

qint32 OnPropertyWindow(CVisuDoc* doc)
{
    if (!doc)
        return 0;
    const int command = doc->currentCommand();
    if (command != SheetCommand::Properties && command != SheetCommand::Edit)
        return 0;
    CSheetWindow sheet(loadText(InstrumentText::WindowCaption), doc, QApplication::activeWindow());
    // The short circuit matters: Read runs only after Init succeeded, and no dialog appears unless
    // both did.
    if (sheet.Init() != 0 || sheet.Read() != 0)
        return -1;
    const int answer = RunModal(sheet);
    if (answer == QDialog::Accepted)
        return sheet.windowId();
    return answer == QDialog::Rejected ? 0 : -1;
}
