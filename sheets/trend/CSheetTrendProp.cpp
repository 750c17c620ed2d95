/*
 * Builds the tabbed sheet on which a user edits one CDrawTrend in memory: general data, curves,
 * three axes and recording data. Its pages share that trend object and a preview drawn from it, so
 * an edit the models write into the trend shows at the next repaint. Text typed into plain fields
 * is read when a page is left, in OnKillActive, which can refuse and keep the page open. Applying
 * goes through the general page to OnSheetApply and the sheet's model. Choosing another trend goes
 * through SwitchTrend, which reloads the general page at once and the others when they are next
 * activated. installTrendSheet must have run before CDrawTrend has this sheet as its runner.
 */
#include "CSheetTrendProp.h"

#include "CCBObjektName.h"
#include "CCBObjektNameEdit.h"
#include "CCBObjektNameText.h"
#include "CColorPickButton.h"
#include "CDeviceDll.h"
#include "CDrawTrend.h"
#include "CPageCollection.h"
#include "CVisuDoc.h"
#include "FieldPreview.h"
#include "DataExchange.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "CDaoUserRecordset.h"
#include "SheetProtocol.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"
#include "TrendDataPageModel.h"
#include "TrendEntry.h"
#include "TrendTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Entries keep the order of the list, and callers use the index as the value: in a
// Constant/Variable combo, index 1 means Variable. Reordering the texts changes what gets stored.
QComboBox* textCombo(QWidget* parent, int id, std::initializer_list<unsigned> texts)
{
    auto* combo = withId(new QComboBox(parent), id);
    for (unsigned t : texts)
        combo->addItem(loadText(t));
    return combo;
}

// The small button beside a variable picker that opens the variable's own sheet.
QPushButton* propertiesButton(QWidget* parent, int id)
{
    auto* button = withId(new QPushButton(QStringLiteral("…"), parent), id);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("…")) + 24);
    button->setToolTip(loadText(SheetText::Properties));
    return button;
}

// Rebuilds the list from the trend's live curve array. The number is the array index, so the first
// of two curves reads "0." and the second "1.".
void fillCurves(QListWidget* list, CDrawTrend& trend)
{
    list->clear();
    const auto& curves = trend.GetCurveArray();
    for (std::size_t i = 0; i < curves.size(); ++i)
        list->addItem(QStringLiteral("%1. %2").arg(i).arg(curves[i]->name));
}

// The multiplex page of a curve with its window, shown as the sheet's extra tab.
class PageMultiplex final : public TrendMultiplex {
public:
    // The page is limited to elements of kind C, the same letter the curve page hands its own
    // object picker.
    explicit PageMultiplex(CVisuDoc* doc) : m_page(new CPageCollection)
    {
        m_page->Init(doc, false, 'C');
        m_page->RestrictElementTypes(QStringLiteral("C"));
    }
    // The page belongs to this object, not to the sheet that shows it as a tab. The sheet has to
    // take the tab out before this destructor runs, or it would hold a dangling page.
    ~PageMultiplex() override { delete m_page; }
    CollectionPageModel& model() override { return m_page->model(); }
    PropertyPage* page() override { return m_page; }

private:
    CPageCollection* m_page;
};

}  // namespace

std::unique_ptr<TrendMultiplex> MakeTrendPageMultiplex(CVisuDoc* doc)
{
    return std::make_unique<PageMultiplex>(doc);
}

TrendPreviewFrame::TrendPreviewFrame(CDrawTrend& trend, QWidget* parent) : QWidget(parent), m_trend(trend)
{
    SetDlgCtrlID(this, 1236);
    setMinimumSize(200, 110);
}

// Draws straight from the trend object, so there is no preview state to keep in step. Mode 1
// leaves room for the axis labels.
void TrendPreviewFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Opened from a trend field's sheet: that field's background.
    CVisuDoc* doc = m_trend.document();
    // Looked up at each paint. Without a document, or when sheetWithoutDrawObject() is 0, the
    // background is colour 14.
    const bool fromField = doc && doc->sheetWithoutDrawObject() != 0;
    m_trend.DrawPreview(painter, rect(), font(), 1, 4, fromField ? fieldPreview(doc).trendBackground : 14);
}

// The preview is created here, before a page has a layout; each page's constructor then places it
// in its own grid. It takes m_trend, which therefore has to be bound first.
TrendPage::TrendPage(int templateId, CSheetTrendProp& sheet)
    : ObjectPage(templateId), m_sheet(sheet), m_trend(sheet.trend()), m_preview(new TrendPreviewFrame(m_trend, this))
{
}

// The common end of a user edit. pageModified is the flag SwitchTrend reads to learn whether the
// old trend has unsaved edits, while SetModified tells the sheet. Code that fills controls must
// not get here, or a freshly loaded page would count as edited.
void TrendPage::changed()
{
    pageModified = true;
    SetModified(true);
    redraw();
}

// Only schedules a repaint, so calling it several times during one event costs little, and the
// preview shows the trend as it stands when control returns to the event loop.
void TrendPage::redraw() { m_preview->update(); }

// --- general page

CPageTrendGeneralProperties::CPageTrendGeneralProperties(CSheetTrendProp& sheet) : TrendPage(302, sheet)
{
    auto* grid = new QGridLayout(this);
    m_nameCombo = withId(new CCBObjektName(this), 1334);
    m_group = withId(new CCBObjektNameText(this), 1228);
    m_comment = withId(new QLineEdit(this), 1226);
    m_record = withId(new QCheckBox(loadText(TrendText::RecordAlways), this), 1230);
    m_swap = withId(new QCheckBox(loadText(TrendText::SwapLabels), this), 1231);
    m_grid = withId(new QCheckBox(loadText(TrendText::Grid), this), 1234);
    m_markers = withId(new QCheckBox(loadText(TrendText::Markers), this), 1235);
    m_print = withId(new QCheckBox(loadText(TrendText::Print), this), 1239);
    m_curves = withId(new QListWidget(this), 1303);
    int row = 0;
    grid->addWidget(sheetLabel(this, SheetText::Name), row, 0);
    grid->addWidget(m_nameCombo, row++, 1);
    grid->addWidget(sheetLabel(this, SheetText::Group), row, 0);
    grid->addWidget(m_group, row++, 1);
    grid->addWidget(sheetLabel(this, SheetText::Comment), row, 0);
    grid->addWidget(m_comment, row++, 1);
    // Record and print are not written to the trend on a click as the next three are; OnKillActive
    // collects them.
    for (QCheckBox* box : {m_record, m_swap, m_grid, m_markers, m_print})
        grid->addWidget(box, row++, 0, 1, 2);
    grid->addWidget(sheetLabel(this, TrendText::Curves), row++, 0);
    grid->addWidget(m_curves, row, 0, 1, 2);
    grid->addWidget(m_preview, 0, 2, row + 1, 1);
    // These three go into the record at once, ahead of OnKillActive, so that the preview can
    // follow. The signal is clicked, not toggled, so setChecked() in Reload does not come through
    // here.
    for (QCheckBox* box : {m_swap, m_grid, m_markers})
        connect(box, &QCheckBox::clicked, this, [this] {
            // The bit number in Attribute: 3 for swapped labels, 7 for the grid, 6 for the
            // markers. With Attribute 8, ticking the grid gives 8 | 128 = 136, and clearing it
            // gives 8 again; the other bits are kept.
            const int bit = sender() == m_swap ? 3 : sender() == m_grid ? 7 : 6;
            m_trend.m_rec.Attribute = qint16(static_cast<QCheckBox*>(sender())->isChecked()
                                                 ? (m_trend.m_rec.Attribute | (1 << bit))
                                                 : (m_trend.m_rec.Attribute & ~(1 << bit)));
            changed();
        });
    for (QCheckBox* box : {m_record, m_print})
        connect(box, &QCheckBox::clicked, this, &CPageTrendGeneralProperties::changed);
    connect(m_comment, &QLineEdit::textEdited, this, &CPageTrendGeneralProperties::changed);
    Reload();
}

// Fills the page from the trend, discarding what the controls held. The constructor calls it once
// the controls exist, and SwitchTrend after the model has changed the trend.
void CPageTrendGeneralProperties::Reload()
{
    const TrendSheetModel::General g = TrendSheetModel::Show(m_trend);
    CVisuDoc* doc = m_trend.document();
    // A new trend names itself in new-name mode; an existing one picks among the others.
    const unsigned short flags = m_trend.trendId() > 0 ? 0x100 : 0x110;
    // Guards the two pickers' Init calls: a selection or edit notice arriving meanwhile is ignored
    // instead of marking the page edited or switching the trend again.
    m_filling = true;
    m_nameCombo->Init(doc ? doc->nameList(TabHmib) : nullptr, g.name, 1334, flags);
    m_group->Init(doc ? doc->nameList(TabGroup) : nullptr, g.group, 1228, CCBObjektNameText::GroupFlags);
    m_filling = false;
    m_comment->setText(g.comment);
    m_record->setChecked(g.recordAlways);
    m_swap->setChecked(g.swapLabels);
    m_grid->setChecked(g.grid);
    m_markers->setChecked(g.markers);
    m_print->setChecked(g.print);
    fillCurves(m_curves, m_trend);
    // Cleared after the controls are filled, so the page starts out as unedited whatever happened
    // during the filling.
    pageModified = false;
    redraw();
}

// The curve list is rebuilt on each visit because the curve page may have added or removed curves
// since. A new trend is marked modified right away, so it can be applied without a further edit.
bool CPageTrendGeneralProperties::OnSetActive()
{
    RememberPage();
    fillCurves(m_curves, m_trend);
    if (m_sheet.model().command == SheetCommand::New)
        SetModified(true);
    return true;
}

// Works in two stages: both names are validated first, then all values are gathered and handed to
// the model in one call. A refusal at either stage returns false, so the page stays active and
// ForgetPage is not reached.
bool CPageTrendGeneralProperties::OnKillActive()
{
    TrendSheetModel::General g;
    const bool ok = UpdateData(this, true, [&](CDataExchange* dx) {
        dx->PrepareCtrl(m_nameCombo);
        // A refused trend name ends the exchange here, so the user gets no second complaint about
        // the group at the same time.
        if (!m_nameCombo->Validate(m_trend.trendId(), dx))
            return;
        dx->PrepareCtrl(m_group);
        m_group->Validate(0, dx);
    });
    if (!ok)
        return false;
    g.name = m_nameCombo->GetName();
    g.group = m_group->currentText();
    g.comment = m_comment->text();
    g.recordAlways = m_record->isChecked();
    g.swapLabels = m_swap->isChecked();
    g.grid = m_grid->isChecked();
    g.markers = m_markers->isChecked();
    g.print = m_print->isChecked();
    if (!m_sheet.model().Exchange(g)) {
        m_nameCombo->setFocus();
        return false;
    }
    ForgetPage();
    return true;
}

// Order matters: the controls go into the trend, the sheet stores it, and only then are the
// pickers settled on the stored name and id. If the exchange or the store fails,
// SetModified(false) is not reached.
bool CPageTrendGeneralProperties::OnApply()
{
    if (!OnKillActive())
        return false;
    pageModified = false;
    if (m_sheet.OnSheetApply() == 0)
        return false;
    // The group's use moves to the stored name once the trend is stored.
    m_group->StoreName(m_trend.document());
    // Leaves new-name mode before the picker is set up again. For example 0x114 & ~0x14 is 0x100,
    // the flags Reload uses for a trend that already has an id.
    m_nameCombo->m_wOptions &= ~0x14;
    m_nameCombo->ReInit(m_trend.m_rec.Name, m_trend.trendId());
    SetModified(false);
    return true;
}

// Only the name picker (1334) can switch trends; a choice in another picker, such as the group, is
// an ordinary edit.
void CPageTrendGeneralProperties::OnObjSelEndOk(long id, int controlId)
{
    if (m_filling)
        return;
    if (controlId != 1334) {
        changed();
        return;
    }
    // SwitchTrend has to come first: it reloads this page, which sets up the name picker anew and
    // clears pageModified. Setting the options or calling changed() before it would be undone.
    if (id == 0) {
        // A new trend starts from the default row, in new-name mode.
        m_sheet.SwitchTrend(0);
        m_sheet.model().MakeNew();
        m_nameCombo->m_wOptions |= 0x14;
        changed();
        return;
    }
    // Choosing the trend already on the sheet does nothing, so edits in progress are not thrown
    // away by a reload.
    if (id != m_trend.trendId())
        m_sheet.SwitchTrend(qint32(id));
}

void CPageTrendGeneralProperties::OnObjEditChange(long, int)
{
    if (!m_filling)
        changed();
}

bool CPageTrendGeneralProperties::OnObjCheckChange(long, int) { return pageModified; }

void CPageTrendGeneralProperties::OnObjNewObj(long id, int controlId) { OnObjSelEndOk(id, controlId); }

// Unlike starting a new trend, this makes no SwitchTrend call: the pages keep the curves and
// scales they show, which become the content of the copy. The picker is set up with -1 in place of
// a trend id.
void CPageTrendGeneralProperties::OnObjCopyAsObj(long, int controlId)
{
    if (controlId != 1334)
        return;
    m_sheet.model().CopyAs();
    m_nameCombo->m_wOptions |= 0x14;
    m_nameCombo->ReInit(m_trend.m_rec.Name, -1);
    changed();
}

void CPageTrendGeneralProperties::OnObjRenameObj(long, int) { changed(); }

// --- curve page

CPageTrendCurveProperties::CPageTrendCurveProperties(CSheetTrendProp& sheet) : TrendPage(351, sheet), m_model(m_trend)
{
    auto* grid = new QGridLayout(this);
    m_list = withId(new QListWidget(this), 1331);
    // The page watches the list's key presses itself; see eventFilter.
    m_list->installEventFilter(this);
    auto* add = withId(new QPushButton(loadText(TrendText::Add), this), 1306);
    m_picker = withId(new CCBObjektNameEdit(this), 1140);
    m_multiplex = withId(new QCheckBox(loadText(TrendText::MultiplexCurve), this), 1268);
    m_line = withId(new QRadioButton(loadText(TrendText::Line), this), 1320);
    m_bars = withId(new QRadioButton(loadText(TrendText::Bars), this), 1321);
    m_points = withId(new QRadioButton(loadText(TrendText::Points), this), 1323);
    // Radios 1324/1325 form their own group apart from the kind radios.
    auto* direction = new QWidget(this);
    // Qt makes radio buttons exclusive among the children of one parent. Without this separate
    // widget, choosing Inverted would clear Line, Bars or Points.
    auto* directionRow = new QHBoxLayout(direction);
    directionRow->setContentsMargins(0, 0, 0, 0);
    m_normal = withId(new QRadioButton(loadText(TrendText::Normal), direction), 1324);
    m_inverted = withId(new QRadioButton(loadText(TrendText::Inverted), direction), 1325);
    directionRow->addWidget(m_normal);
    directionRow->addWidget(m_inverted);
    m_upperFlag = withId(new QCheckBox(loadText(TrendText::UpperLimitFlag), this), 1327);
    m_lowerFlag = withId(new QCheckBox(loadText(TrendText::LowerLimitFlag), this), 1328);
    // The index goes to SetLineStyle as it is, and the fill combo below works the same way with
    // SetFill, so both lists must keep their order.
    m_style = textCombo(this, 1326, {81952, 81953, 81954, 81955, 81956});
    m_fill = textCombo(this, 1330, {81959, 81960, 81961, 81962, 81963, 81964, 81965});
    m_width = withId(new QLineEdit(this), 1265);
    m_colour = withId(new CColorPickButton(this), 1269);
    m_upperColour = withId(new CColorPickButton(this), 1332);
    m_lowerColour = withId(new CColorPickButton(this), 1333);
    int row = 0;
    grid->addWidget(m_list, row, 0, 4, 2);
    grid->addWidget(m_preview, row, 2, 4, 2);
    row += 4;
    grid->addWidget(add, row++, 0);
    grid->addWidget(sheetLabel(this, TrendText::CurveObject), row, 0);
    grid->addWidget(m_picker, row, 1);
    grid->addWidget(m_multiplex, row++, 2);
    grid->addWidget(m_line, row, 0);
    grid->addWidget(m_bars, row, 1);
    grid->addWidget(m_points, row++, 2);
    grid->addWidget(direction, row++, 0, 1, 3);
    grid->addWidget(sheetLabel(this, TrendText::LineStyle), row, 0);
    grid->addWidget(m_style, row++, 1);
    grid->addWidget(sheetLabel(this, TrendText::FillPattern), row, 0);
    grid->addWidget(m_fill, row, 1);
    grid->addWidget(sheetLabel(this, TrendText::BarWidth), row, 2);
    grid->addWidget(m_width, row++, 3);
    grid->addWidget(sheetLabel(this, TrendText::CurveColour), row, 0);
    grid->addWidget(m_colour, row, 1);
    grid->addWidget(m_upperColour, row, 2);
    grid->addWidget(m_lowerColour, row++, 3);
    grid->addWidget(m_upperFlag, row, 2);
    grid->addWidget(m_lowerFlag, row++, 3);

    // A row of -1 arrives when the list is emptied, and show() moves the row itself under
    // m_filling; neither is a choice by the user.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int line) {
        if (m_filling || line < 0)
            return;
        // Leaving a curve first hands over what its picker holds. If the model refuses, the list
        // has already moved, so the row is put back to the model's selection, under m_filling so
        // that this handler does not run Select again.
        if (!m_model.Select(line, qint32(m_picker->GetID()), m_picker->currentText())) {
            m_filling = true;
            m_list->setCurrentRow(m_model.selection());
            m_filling = false;
            m_picker->setFocus();
            return;
        }
        show();
    });
    connect(add, &QPushButton::clicked, this, [this] {
        // The picker's content is passed along as in Select, and a refusal puts the focus there
        // without adding a curve to the display.
        if (!m_model.Add(qint32(m_picker->GetID()), m_picker->currentText())) {
            m_picker->setFocus();
            return;
        }
        changed();
        show();
    });
    // Kinds are 1 line, 2 bars and 3 points. show() has to follow because the kind decides which
    // of style, fill and bar width can be used.
    auto kind = [this](int k) {
        if (m_filling)
            return;
        m_model.SetKind(k);
        show();
        changed();
    };
    connect(m_line, &QRadioButton::clicked, this, [kind] { kind(1); });
    connect(m_bars, &QRadioButton::clicked, this, [kind] { kind(2); });
    connect(m_points, &QRadioButton::clicked, this, [kind] { kind(3); });
    for (QRadioButton* radio : {m_normal, m_inverted})
        connect(radio, &QRadioButton::clicked, this, [this, radio] {
            if (m_filling)
                return;
            m_model.SetBit3(radio == m_inverted);
            changed();
        });
    for (QCheckBox* box : {m_upperFlag, m_lowerFlag})
        connect(box, &QCheckBox::clicked, this, [this, box](bool on) {
            if (m_filling)
                return;
            // Limit index 0 is the upper limit and 1 the lower.
            m_model.SetLimitFlag(box == m_upperFlag ? 0 : 1, on);
            changed();
        });
    // activated comes only from the user, not from setCurrentIndex() in show(), so this handler
    // and the fill handler need no m_filling test.
    connect(m_style, &QComboBox::activated, this, [this](int i) {
        m_model.SetLineStyle(i);
        changed();
    });
    connect(m_fill, &QComboBox::activated, this, [this](int i) {
        m_model.SetFill(i);
        changed();
    });
    // editingFinished comes with Enter or when the field loses the focus, and the second can
    // happen while show() disables the field; the m_filling test keeps the width from being read
    // then. A refused width is selected for retyping.
    connect(m_width, &QLineEdit::editingFinished, this, [this] {
        if (!m_filling && !m_model.SetBarWidth(m_width->text())) {
            m_width->selectAll();
            m_width->setFocus();
        }
        changed();
    });
    // show() follows because the tick decides both whether the curve picker is usable and whether
    // the extra tab is there.
    connect(m_multiplex, &QCheckBox::clicked, this, [this](bool on) {
        m_model.SetMultiplex(on);
        show();
        changed();
    });
    CColorPickButton* colours[3] = {m_colour, m_upperColour, m_lowerColour};
    for (int which = 0; which < 3; ++which)
        connect(colours[which], &QPushButton::clicked, this, [this, which, colours] {
            if (colours[which]->PickColor() == 1) {
                m_model.SetColour(which, colours[which]->colorIndex());
                changed();
            }
        });
    Reload();
}

void CPageTrendCurveProperties::Reload()
{
    m_model.Load();
    pageModified = false;
    show();
}

// Redraws the whole page from m_model.controls, the one source for what the controls show.
// Handlers change the model first and then call this, so several dependent controls stay
// consistent without updating each other.
void CPageTrendCurveProperties::show()
{
    // Emptying the list and setting its row below both raise currentRowChanged. Without the flag
    // the handler would call Select with half-filled controls and come back into show().
    m_filling = true;
    const QStringList lines = m_model.lines();
    m_list->clear();
    m_list->addItems(lines);
    m_list->setCurrentRow(m_model.selection());
    const TrendCurveControls& c = m_model.controls;
    (c.kind == 1 ? m_line : c.kind == 2 ? m_bars : m_points)->setChecked(true);
    // Index -1 leaves the combo blank when the kind has no use for it: a bar curve shows an empty
    // line style, a fill pattern and its width, while a line curve shows a width of 0.
    m_style->setCurrentIndex(c.kind == 1 ? c.lineStyle : -1);
    m_style->setEnabled(c.kind == 1);
    m_fill->setCurrentIndex(c.kind == 2 ? c.fill : -1);
    m_fill->setEnabled(c.kind == 2);
    m_width->setText(QString::number(c.kind == 2 ? c.barWidth : 0));
    m_width->setEnabled(c.kind == 2);
    (c.bit3 ? m_inverted : m_normal)->setChecked(true);
    m_upperFlag->setChecked(c.upperFlag);
    m_lowerFlag->setChecked(c.lowerFlag);
    m_multiplex->setChecked(c.multiplex);
    // A multiplexed curve has no single object, so the picker is set up with id 0 and disabled;
    // the elements are on the extra tab.
    m_picker->Init(m_trend.document(), 'C', c.multiplex ? 0 : c.curveId, 1140, OBJNAME_ALLOW_EMPTY);
    m_picker->setEnabled(!c.multiplex);
    m_colour->setColorIndex(c.colour);
    m_upperColour->setColorIndex(c.upperColour);
    m_lowerColour->setColorIndex(c.lowerColour);
    m_filling = false;
    syncExtraPage();
    redraw();
}

// Brings the sheet's extra tab in line with the selected curve. Going from one multiplexed curve
// to another, the pages differ, so the old tab goes and the new one comes. With the same page,
// AddExtraPage finds one present and does nothing.
void CPageTrendCurveProperties::syncExtraPage()
{
    TrendMultiplex* multiplex = m_model.extraPage();
    PropertyPage* page = multiplex ? multiplex->page() : nullptr;
    if (m_sheet.extraPage() != page)
        m_sheet.RemoveExtraPage();
    // Added without activating it, so clicking through the curves does not carry the user off this
    // page.
    if (page)
        m_sheet.AddExtraPage(page, false);
}

bool CPageTrendCurveProperties::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            m_model.Remove(m_model.selection());
            show();
        }
        // Key presses are consumed here whatever the key, so arrow keys do not move the selection
        // while the list has the focus.
        return true;  // only Delete reaches the list
    }
    return TrendPage::eventFilter(watched, event);
}

// After SwitchTrend the model still holds the previous trend's curve data, so it is loaded afresh
// on the first visit. Otherwise the model is kept and only the display is renewed.
bool CPageTrendCurveProperties::OnSetActive()
{
    RememberPage();
    if (reloadRequested) {
        reloadRequested = false;
        Reload();
    } else {
        show();
    }
    return true;
}

// Also called directly by OnSheetApply when the trend has no curve, for the message it brings up.
bool CPageTrendCurveProperties::OnKillActive()
{
    if (!m_model.Exchange(qint32(m_picker->GetID()), m_picker->currentText()))
        return false;
    ForgetPage();
    return true;
}

// --- axis pages

CPageTrendAxis::CPageTrendAxis(CSheetTrendProp& sheet, TrendAxisPageModel::Axis axis)
    : TrendPage(axis == TrendAxisPageModel::X ? 303 : 305, sheet), m_model(m_trend, axis)
{
    auto* grid = new QGridLayout(this);
    m_shown = withId(new QCheckBox(loadText(TrendText::ShowAxis), this), 1276);
    m_upperSource = textCombo(this, 1071, {TrendText::Constant, TrendText::Variable});
    m_lowerSource = textCombo(this, 1073, {TrendText::Constant, TrendText::Variable});
    m_upper = withId(new QLineEdit(this), 1665);
    m_lower = withId(new QLineEdit(this), 1664);
    m_upperVariable = withId(new CCBObjektNameEdit(this), 1072);
    m_lowerVariable = withId(new CCBObjektNameEdit(this), 1074);
    m_upperButton = propertiesButton(this, 1401);
    m_lowerButton = propertiesButton(this, 1402);
    m_decimals = withId(new QLineEdit(this), 1391);
    m_colour = withId(new CColorPickButton(this), 1077);
    int row = 0;
    grid->addWidget(m_shown, row++, 0, 1, 2);
    // Only the X axis has the three display modes; the two Y axes get a reference line instead.
    // m_scaled and its companions are therefore to be used only behind the same test, as show()
    // does.
    if (axis == TrendAxisPageModel::X) {
        m_scaled = withId(new QRadioButton(loadText(TrendText::ScaledMode), this), 1241);
        m_mode5 = withId(new QRadioButton(loadText(TrendText::TimeMode), this), 1238);
        m_mode6 = withId(new QRadioButton(loadText(TrendText::DateMode), this), 1240);
        grid->addWidget(m_scaled, row, 0);
        grid->addWidget(m_mode5, row, 1);
        grid->addWidget(m_mode6, row++, 2);
        const std::pair<QRadioButton*, int> modes[3] = {{m_scaled, 7}, {m_mode5, 5}, {m_mode6, 6}};
        // The number is what SetMode takes and mode() gives back. The init capture b copies it,
        // because C++17 does not let a lambda capture a structured binding by name.
        for (auto [radio, bit] : modes)
            connect(radio, &QRadioButton::clicked, this, [this, b = bit] {
                m_model.SetMode(b);
                show();
                changed();
            });
    } else {
        m_reference = withId(new QCheckBox(loadText(TrendText::ReferenceLine), this), 1341);
        grid->addWidget(m_reference, row++, 0, 1, 2);
        connect(m_reference, &QCheckBox::clicked, this, [this](bool on) {
            m_model.SetReference(on);
            changed();
        });
    }
    grid->addWidget(sheetLabel(this, TrendText::UpperLimit), row, 0);
    grid->addWidget(m_upperSource, row, 1);
    grid->addWidget(m_upper, row, 2);
    grid->addWidget(m_upperVariable, row, 3);
    grid->addWidget(m_upperButton, row++, 4);
    grid->addWidget(sheetLabel(this, TrendText::LowerLimit), row, 0);
    grid->addWidget(m_lowerSource, row, 1);
    grid->addWidget(m_lower, row, 2);
    grid->addWidget(m_lowerVariable, row, 3);
    grid->addWidget(m_lowerButton, row++, 4);
    grid->addWidget(sheetLabel(this, TrendText::Decimals), row, 0);
    grid->addWidget(m_decimals, row++, 1);
    grid->addWidget(sheetLabel(this, TrendText::AxisColour), row, 0);
    grid->addWidget(m_colour, row++, 1);
    grid->addWidget(m_preview, row, 0, 1, 5);
    for (auto [button, picker] : {std::pair{m_upperButton, m_upperVariable}, std::pair{m_lowerButton, m_lowerVariable}})
        connect(button, &QPushButton::clicked, this, [picker] { picker->EditSelected(20); });
    connect(m_shown, &QCheckBox::clicked, this, [this](bool on) {
        m_model.SetShown(on);
        show();
        changed();
    });
    // Index 1 stores 'A' (variable) and the other entry 'K' (constant). show() then swaps the
    // number field for the picker and its button, or back.
    for (QComboBox* combo : {m_upperSource, m_lowerSource})
        connect(combo, &QComboBox::activated, this, [this, combo](int i) {
            (combo == m_upperSource ? m_model.upper : m_model.lower).source = i == 1 ? 'A' : 'K';
            show();
            changed();
        });
    connect(m_colour, &QPushButton::clicked, this, [this] {
        // The conditions are tested before PickColor, so the colour choice does not open for a
        // hidden axis, nor for a Y axis whose colour may not be set.
        if (m_model.shown && (m_model.axis() == TrendAxisPageModel::X || m_model.colourAllowed())
            && m_colour->PickColor() == 1) {
            m_model.SetColour(m_colour->colorIndex());
            changed();
        }
    });
    // textEdited comes only from typing, so the setText() calls in show() do not mark the page as
    // edited.
    for (QLineEdit* edit : {m_upper, m_lower, m_decimals})
        connect(edit, &QLineEdit::textEdited, this, &CPageTrendAxis::changed);
    Reload();
}

void CPageTrendAxis::Reload()
{
    m_model.Load();
    pageModified = false;
    show();
}

// Fills the page from the model and derives what is enabled. Switching the axis off, changing the
// mode or changing a limit's source therefore all end in this one method.
void CPageTrendAxis::show()
{
    m_filling = true;
    TrendAxisPageModel& m = m_model;
    const bool x = m.axis() == TrendAxisPageModel::X;
    m_shown->setChecked(m.shown);
    // The X axis can always be switched on or off here; a Y axis only when the model reports that
    // scales are supported.
    m_shown->setEnabled(x || m.scalesSupported());
    if (x) {
        const int mode = m.mode();
        m_scaled->setChecked(mode == 7);
        m_mode5->setChecked(mode == 5);
        m_mode6->setChecked(mode == 6);
        for (QRadioButton* r : {m_scaled, m_mode5, m_mode6})
            r->setEnabled(m.shown);
    } else {
        m_reference->setChecked(m.reference);
        m_reference->setEnabled(m.shown);
    }
    // For the X axis the limits also need the axis to be shown. For a Y axis limitsUsed() alone
    // decides, so its limits may stay editable while the axis is hidden.
    const bool limits = m.limitsUsed() && (!x || m.shown);
    // One routine for both limits, so that they follow the same rule: source 'A' shows the picker
    // and its button, and another source shows the number field.
    auto showLimit = [&](const TrendLimit& l, QComboBox* source, QLineEdit* edit, CCBObjektNameEdit* picker, int id,
                         QPushButton* button) {
        source->setCurrentIndex(l.source == 'A' ? 1 : 0);
        source->setEnabled(limits);
        edit->setText(QString::number(l.constant));
        edit->setVisible(l.source != 'A');
        edit->setEnabled(limits);
        // With a constant source the picker is emptied. This must come before the button is set
        // below, because that asks the picker for its id.
        picker->Init(m_trend.document(), 'A', l.source == 'A' ? l.variable : 0, id, OBJNAME_ALLOW_EMPTY);
        picker->setVisible(l.source == 'A');
        picker->setEnabled(limits);
        button->setVisible(l.source == 'A');
        button->setEnabled(limits && picker->GetID() > 0);
    };
    showLimit(m.upper, m_upperSource, m_upper, m_upperVariable, 1072, m_upperButton);
    showLimit(m.lower, m_lowerSource, m_lower, m_lowerVariable, 1074, m_lowerButton);
    m_decimals->setText(QString::number(m.decimals));
    m_decimals->setEnabled(m.shown);
    // The axis may have no scale object yet; colour 0 is shown then.
    m_colour->setColorIndex(m.scale() ? m.scale()->m_rec.ScalColor : 0);
    m_colour->setEnabled(m.shown && (x || m.colourAllowed()));
    m_filling = false;
    redraw();
}

bool CPageTrendAxis::OnSetActive()
{
    RememberPage();
    if (reloadRequested) {
        reloadRequested = false;
        Reload();
    }
    return true;
}

// Reads the typed values into the model before it checks them, then lets the model write them on.
// Returning false keeps the page open with the focus on a field.
bool CPageTrendAxis::OnKillActive()
{
    TrendAxisPageModel& m = m_model;
    // toInt() gives 0 for text that is not a whole number, so an emptied limit field counts as 0.
    m.upper.constant = m_upper->text().toInt();
    m.lower.constant = m_lower->text().toInt();
    // The picker is read only when it is the limit's source; otherwise the variable id in the
    // model stays as it was.
    if (m.upper.source == 'A')
        m.upper.variable = qint32(m_upperVariable->GetID());
    if (m.lower.source == 'A')
        m.lower.variable = qint32(m_lowerVariable->GetID());
    bool ok = false;
    const int decimals = m_decimals->text().toInt(&ok);
    // Decimals from 0 to 10 are accepted, but only a shown axis is checked. With "12" a shown axis
    // is refused, while a hidden one passes and gets 0 below.
    if (m.shown && (!ok || decimals < 0 || decimals > 10)) {
        m_decimals->setFocus();
        return false;
    }
    m.decimals = m.shown ? decimals : 0;
    int failed = 0;
    if (!m.Exchange(&failed)) {
        m_lower->setFocus();
        return false;
    }
    ForgetPage();
    return true;
}

void CPageTrendAxis::OnObjSelEndOk(long id, int controlId)
{
    // The button follows the picker even during filling; show() sets its final state afterwards.
    // Only the modified mark depends on m_filling.
    if (controlId == 1072 || controlId == 1074)
        (controlId == 1072 ? m_upperButton : m_lowerButton)->setEnabled(id > 0);
    if (!m_filling)
        changed();
}

void CPageTrendAxis::OnObjEditChange(long, int)
{
    if (!m_filling)
        changed();
}

// --- data page

CPageTrendData::CPageTrendData(CSheetTrendProp& sheet) : TrendPage(361, sheet)
{
    auto* grid = new QGridLayout(this);
    m_values = withId(new QLineEdit(this), 1242);
    m_source = textCombo(this, 1408, {TrendText::Constant, TrendText::Variable});
    m_constant = withId(new QLineEdit(this), 1005);
    m_unit = textCombo(this, 1353, {32976, 32977, 32978, 32979});
    m_variable = withId(new CCBObjektNameEdit(this), 1143);
    m_variableButton = propertiesButton(this, 1613);
    m_none = withId(new QCheckBox(loadText(TrendText::NoTimeSlice), this), 1338);
    CVisuDoc* doc = m_trend.document();
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    // Offered only when the current device supports triggered recording; without a document or a
    // device the box stays hidden.
    m_none->setVisible(device && device->SupportsTriggeredRecording());
    int row = 0;
    grid->addWidget(sheetLabel(this, TrendText::ValueNumber), row, 0);
    grid->addWidget(m_values, row++, 1);
    grid->addWidget(m_none, row++, 0, 1, 2);
    grid->addWidget(sheetLabel(this, TrendText::TimeSlice), row, 0);
    grid->addWidget(m_source, row++, 1);
    grid->addWidget(m_constant, row, 0);
    grid->addWidget(m_unit, row++, 1);
    grid->addWidget(m_variable, row, 0, 1, 2);
    grid->addWidget(m_variableButton, row++, 2);
    grid->addWidget(m_preview, row, 0, 1, 3);
    connect(m_variableButton, &QPushButton::clicked, this, [this] { m_variable->EditSelected(20); });
    connect(m_none, &QCheckBox::clicked, this, [this] {
        enableTime();
        changed();
    });
    connect(m_source, &QComboBox::activated, this, [this] {
        enableTime();
        changed();
    });
    connect(m_unit, &QComboBox::activated, this, &CPageTrendData::changed);
    for (QLineEdit* edit : {m_values, m_constant})
        connect(edit, &QLineEdit::textEdited, this, &CPageTrendData::changed);
    Reload();
}

// Sets source, unit and variable from the record. For a variable time slice the unit combo falls
// back to its first entry, since the unit applies to a constant only.
void CPageTrendData::Reload()
{
    m_filling = true;
    const TrendTimeSlice t = TrendData::Show(m_trend.m_rec);
    m_values->setText(QString::number(t.valueNumber));
    m_source->setCurrentIndex(t.variable ? 1 : 0);
    m_constant->setText(QString::number(t.constant));
    m_unit->setCurrentIndex(t.variable ? 0 : t.unit);
    m_variable->Init(m_trend.document(), 'A', t.variable ? t.variableId : 0, 1143, OBJNAME_ALLOW_EMPTY);
    m_none->setChecked(t.noTimeSlice);
    m_filling = false;
    pageModified = false;
    // Has to come last, because it reads the box, the source and the picker's id set above.
    enableTime();
}

// Works out the state from the controls themselves. With the box ticked, all five controls are
// off. With Variable chosen but nothing picked, the picker is on and its button stays off until an
// id above 0 is there.
void CPageTrendData::enableTime()
{
    const bool on = !m_none->isChecked();
    const bool variable = m_source->currentIndex() == 1;
    m_source->setEnabled(on);
    m_unit->setEnabled(on && !variable);
    m_constant->setEnabled(on && !variable);
    m_variable->setEnabled(on && variable);
    m_variableButton->setEnabled(on && variable && m_variable->GetID() > 0);
}

void CPageTrendData::OnObjSelEndOk(long id, int controlId)
{
    if (controlId == 1143)
        m_variableButton->setEnabled(id > 0);
    if (!m_filling)
        changed();
}

void CPageTrendData::OnObjEditChange(long, int)
{
    if (!m_filling)
        changed();
}

bool CPageTrendData::OnSetActive()
{
    RememberPage();
    if (reloadRequested) {
        reloadRequested = false;
        Reload();
    }
    return true;
}

bool CPageTrendData::OnKillActive()
{
    TrendTimeSlice t;
    bool ok = false;
    t.valueNumber = m_values->text().toLong(&ok);
    // toLong() gives 0 for unreadable text, which would pass for a typed 0. The -1 keeps the two
    // apart and leads the focus choice below to the number field.
    if (!ok)
        t.valueNumber = -1;
    t.noTimeSlice = m_none->isChecked();
    t.variable = m_source->currentIndex() == 1;
    t.constant = m_constant->text().toLong();
    t.unit = m_unit->currentIndex();
    t.variableId = qint32(m_variable->GetID());
    // After a refusal the focus goes to the likely cause: 40000 is outside 0 to 32767, so the
    // number field gets it; with 500 it goes to the variable picker. The cast gives both branches
    // of the conditional one common type.
    if (!TrendData::Exchange(t, &m_trend.m_rec)) {
        (t.valueNumber < 0 || t.valueNumber > 32767 ? static_cast<QWidget*>(m_values) : m_variable)->setFocus();
        return false;
    }
    ForgetPage();
    return true;
}

// --- the sheet

CSheetTrendProp::CSheetTrendProp(const QString& caption, CDrawTrend& trend, QWidget* parent)
    : ObjectSheet(caption, trend.document(), parent), m_trend(trend), m_model(trend)
{
    // All six pages are made, whether or not they become tabs, so SwitchTrend and the destructor
    // can use them without null tests. Their constructors already read the trend through this
    // sheet, which is why m_trend is set before them.
    m_general = new CPageTrendGeneralProperties(*this);
    m_curves = new CPageTrendCurveProperties(*this);
    m_axes[0] = new CPageTrendXAxisProperties(*this);
    m_axes[1] = new CPageTrendYAxisProperties(*this, 36);
    m_axes[2] = new CPageTrendYAxisProperties(*this, 41);
    m_data = new CPageTrendData(*this);
    CVisuDoc* doc = trend.document();
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    AddPage(m_general, loadText(TrendText::GeneralTab));
    AddPage(m_curves, loadText(TrendText::CurvesTab));
    // Only the X axis tab depends on the device supporting scales. The Y pages are added
    // regardless and handle missing support by disabling controls.
    if (device && device->SupportsScales())
        AddPage(m_axes[0], loadText(TrendText::XCaption));
    AddPage(m_axes[1], loadText(TrendText::Y1Caption));
    AddPage(m_axes[2], loadText(TrendText::Y2Caption));
    AddPage(m_data, loadText(TrendText::DataTab));
}

// The extra page belongs to a curve's multiplex, so it is taken out of the sheet and not deleted
// here. The sheet's own pages are deleted by hand, which also covers an X page that never became a
// tab.
CSheetTrendProp::~CSheetTrendProp()
{
    RemoveExtraPage();
    delete m_general;
    delete m_curves;
    for (CPageTrendAxis* page : m_axes)
        delete page;
    delete m_data;
}

// A trend without curves is not stored: the user is taken to the curve page, and 0 tells the
// general page's OnApply that the apply failed.
int CSheetTrendProp::OnSheetApply()
{
    if (m_trend.GetCurveArray().empty()) {
        SetActivePage(m_curves);
        m_curves->OnKillActive();  // shows 51616
        return 0;
    }
    return m_model.Apply();
}

// Puts another trend, or with id 0 none yet, into the same trend object and sheet. The edit flags
// are gathered first, since the reloads below clear them.
void CSheetTrendProp::SwitchTrend(qint32 id)
{
    bool modified = m_general->pageModified || m_curves->AnyModified() || m_data->pageModified;
    for (CPageTrendAxis* page : m_axes)
        modified = modified || page->pageModified;
    // Must come before the model switches: the tab shows a page owned by a curve of the trend that
    // is about to be replaced.
    RemoveExtraPage();
    m_model.Switch(id, modified);
    m_general->Reload();
    // These pages only get a reload mark and load when next activated. Their pageModified is
    // cleared now, so a second switch before a visit does not count old edits again. The list type
    // is spelled out because the pointers have different types.
    for (TrendPage* page : std::initializer_list<TrendPage*>{m_curves, m_axes[0], m_axes[1], m_axes[2], m_data}) {
        page->reloadRequested = true;
        page->pageModified = false;
    }
}

// The sheet holds at most one extra page. A call while one is present is ignored, so replacing it
// takes RemoveExtraPage first.
void CSheetTrendProp::AddExtraPage(PropertyPage* page, bool activate)
{
    if (m_extra || !page)
        return;
    m_extra = page;
    AddPage(page, loadText(TrendText::Multiplex));
    if (activate)
        SetActivePage(page);
}

// Takes the tab out but leaves the page alive for its owner. Calling it with no extra page does
// nothing, so callers need not check.
void CSheetTrendProp::RemoveExtraPage()
{
    if (!m_extra)
        return;
    RemovePage(m_extra);
    m_extra = nullptr;
}

// Connects the sheet to CDrawTrend, which knows it only through the runner and the multiplex
// maker. It belongs in start-up, before a trend's property sheet is first run.
void installTrendSheet()
{
    installTrendEntry();
    SetTrendMultiplexMaker(MakeTrendPageMultiplex);
    CDrawTrend::SetSheetRunner([](CDrawTrend& trend) {
        // The sheet lives on the stack for the length of the modal run, so its pages are gone when
        // the runner returns and the results remain in the trend. With no active window it simply
        // has no parent.
        CSheetTrendProp sheet(loadText(TrendText::Caption), trend, QApplication::activeWindow());
        RunModal(sheet);
    });
}
