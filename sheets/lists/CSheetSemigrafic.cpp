/*
 * Builds the sheet for editing one semigraphic object and connects its pages to one
 * TmibSheetModel. The general page, the character page and the model work on the same row data, so
 * a change to the rows has to be followed by a reload of both lists. The chosen font is not kept
 * in the model: the general page writes its index to the document, and the character page reads it
 * back when it becomes active and loads the glyphs and comments. Apply starts at the general page,
 * goes to the sheet's OnSheetApply, and from there through the model's check to the store.
 */
#include "CSheetSemigrafic.h"

#include "CCBObjektName.h"
#include "AppContext.h"
#include "CCharSet.h"
#include "CDaoUserRecordset.h"
#include "CFieldListCtrl.h"
#include "CPageCharTable.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ListItemHelpers.h"
#include "ListPageHelpers.h"
#include "ModalDialogs.h"
#include "PropertyEntry.h"
#include "SchemaProject.h"
#include "SheetProtocol.h"
#include "SheetViewHelpers.h"
#include "TmibEntry.h"
#include "UserPrompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr unsigned TextNone = 51532;
// Character code used when there is no character table to ask; 60 stands in row 28 of the
// character list, as the list starts at code 32.
constexpr int DefaultTableCharacter = 60;
}

// ---- General page

CPageSemigrafic_General::CPageSemigrafic_General(TmibSheetModel& model, CFieldListCtrl* rows, QWidget* parent)
    : ListGeneralPage(TemplateId, parent), m_model(model), m_rows(rows)
{
    auto* grid = new QGridLayout(this);
    if (CVisuDoc* doc = model.document())
        m_names.Bind(doc->GetDatabase(), 0);
    m_comment = withId(new QLineEdit(this), IdComment);
    m_font = withId(new QComboBox(this), IdFont);
    m_number = withId(new QSpinBox(this), IdNumber);
    m_number->setRange(0, TmibSheetModel::NumberFieldMax);
    // The sheet creates the list without a parent; from here on the page owns it and deletes it
    // with itself.
    m_rows->setParent(this);
    SetDlgCtrlID(m_rows, IdRows);
    int row = 0;
    grid->addWidget(sheetLabel(this, ListText::Name), row, 0);
    grid->addWidget(m_name, row++, 1);
    grid->addWidget(sheetLabel(this, ListText::Group), row, 0);
    grid->addWidget(m_group, row++, 1);
    grid->addWidget(sheetLabel(this, ListText::Comment), row, 0);
    grid->addWidget(m_comment, row++, 1);
    grid->addWidget(sheetLabel(this, ListText::Font), row, 0);
    grid->addWidget(m_font, row++, 1);
    grid->addWidget(sheetLabel(this, ListText::Number, IdNumberLabel), row, 0);
    grid->addWidget(m_number, row++, 1);
    grid->addWidget(m_rows, row++, 0, 1, 2);
    // Unlike textEdited, the spin box's valueChanged also fires when FillControls sets the value,
    // so m_filling has to keep a mere refill from marking the page as changed.
    auto modified = [this] {
        if (!m_filling)
            SetModified();
    };
    connect(m_comment, &QLineEdit::textEdited, this, modified);
    connect(m_number, &QSpinBox::valueChanged, this, modified);
    // The item data is the font's slot in the language record (0 to 2), which can differ from the
    // position in the combo. The choice goes to the document at once, without waiting for Apply.
    connect(m_font, &QComboBox::currentIndexChanged, this, [this, modified](int index) {
        if (m_filling || index < 0)
            return;
        SetSemigraficFontIndex(m_model.document(), m_font->itemData(index).toInt());
        modified();
    });
}

// Offers the language's fonts, leaving out slots that are empty or hold the "none" text. With only
// slots 0 and 2 in use the combo has two entries, and a stored index of 2 is found at position 1.
// Must run with m_filling set, or clearing and refilling the combo would overwrite the document's
// font index. Without a language record the combo stays empty.
void CPageSemigrafic_General::fillFonts()
{
    m_font->clear();
    CVisuDoc* doc = m_model.document();
    CDaoUserRecordset* languages = doc ? doc->recordset(TabLnguDef) : nullptr;
    svLNGUDEFTAB language;
    if (!languages || languages->Read(doc->currentLanguage(), &language) != 0)
        return;
    const QString none = loadText(TextNone);
    const QString fonts[3] = {language.Font1, language.Font2, language.Font3};
    for (int i = 0; i < 3; ++i)
        if (!fonts[i].isEmpty() && fonts[i] != none)
            m_font->addItem(fonts[i], i);
    // A stored index whose slot is not offered shows the first font instead; in an empty combo
    // nothing becomes current.
    const int at = m_font->findData(SemigraficFontIndex(doc));
    m_font->setCurrentIndex(at >= 0 ? at : 0);
}

void CPageSemigrafic_General::FillControls()
{
    m_filling = true;
    CVisuDoc* doc = m_model.document();
    fillNames(doc, doc ? &m_names : nullptr, doc ? doc->nameList(TabTmib) : nullptr, m_model.name, m_model.objectId(),
              m_model.group);
    m_comment->setText(m_model.comment);
    m_number->setValue(m_model.numberField);
    showItem(this, IdNumber, m_model.numberFieldShown());
    showItem(this, IdNumberLabel, m_model.numberFieldShown());
    fillFonts();
    m_rows->Reload(FieldEntryState::Character, 0, -1);
    m_filling = false;
}

// The names are checked first; when they are refused, the comment and the number in the model keep
// their old values.
bool CPageSemigrafic_General::TakeControls()
{
    if (!takeNames(m_model.objectId(), &m_model.name, &m_model.group))
        return false;
    m_model.comment = m_comment->text();
    m_model.numberField = m_number->value();
    return true;
}

// Leaving the page moves its controls into the model, so that the other pages and Apply work with
// what was entered; a refused name is reported as false.
bool CPageSemigrafic_General::OnKillActive() { return TakeControls(); }

// ---- Character page

CPageSemigrafic_Attribut::CPageSemigrafic_Attribut(TmibSheetModel& model, CFieldListCtrl* general, QWidget* parent)
    : ObjectPage(TemplateId, parent), m_model(model), m_general(general)
{
    m_characters = withId(new QTableWidget(0, 1, this), IdCharacters);
    m_characters->setHorizontalHeaderLabels({loadText(ListText::CharacterHeader)});
    m_characters->horizontalHeader()->setStretchLastSection(true);
    m_characters->verticalHeader()->hide();
    m_characters->verticalHeader()->setDefaultSectionSize(m_characters->fontMetrics().height() + 4);
    m_characters->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_characters->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_characters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows = withId(new CFieldListCtrl(this), IdRows);
    m_rows->Init(model.document(), TmibSheetModel::HeaderCharacters, false);
    // Both row lists show the same rows, which is why refreshRows reloads the two together.
    m_rows->ShareArrays(*general);
    m_add = withId(new QPushButton(loadText(ListText::Add), this), IdAdd);
    m_remove = withId(new QPushButton(loadText(ListText::Remove), this), IdRemove);
    m_frame = withId(new QWidget(this), IdPreview);
    m_frame->setMinimumSize(140, 140);
    // The frame only reserves a place in the layout. The page's own paintEvent draws the glyph
    // there, and mouse events pass through to the page.
    m_frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_characters, 0, 0, 3, 1);
    grid->addWidget(m_add, 0, 1);
    grid->addWidget(m_remove, 1, 1);
    grid->addWidget(m_frame, 2, 1);
    grid->addWidget(m_rows, 0, 2, 3, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 2);
    m_add->setEnabled(false);
    m_remove->setEnabled(false);

    // The two lists take turns: a current character allows Add, a current object row allows
    // Remove, and the preview follows whichever changed last. The item is null when the table has
    // no current row.
    connect(m_characters, &QTableWidget::currentCellChanged, this, [this](int row) {
        m_add->setEnabled(true);
        m_remove->setEnabled(false);
        if (QTableWidgetItem* item = m_characters->item(row, 0))
            previewCode(item->data(Qt::UserRole).toInt());
    });
    connect(m_rows->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        m_add->setEnabled(false);
        m_remove->setEnabled(current.isValid());
        previewCode(m_model.rows().characterCode(current.row()));
    });
    connect(m_add, &QPushButton::clicked, this, &CPageSemigrafic_Attribut::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CPageSemigrafic_Attribut::OnRemove);
}

// The area for the glyph in page coordinates, inset from the frame by 40 on the left, 15 at the
// top and 10 at the right and bottom. A 140 by 140 frame at (0, 0) gives (40, 15) to (129, 129),
// since QRect's right and bottom are 139.
QRect CPageSemigrafic_Attribut::previewRect() const
{
    const QRect r = m_frame->geometry();
    return QRect(QPoint(r.left() + 40, r.top() + 15), QPoint(r.right() - 10, r.bottom() - 10));
}

// Empties the character list and the font data before loading, so a font that can't be read leaves
// no characters of the previous one to choose from. The row lists are redrawn either way, keeping
// the current row.
void CPageSemigrafic_Attribut::LoadFontComments(const QString& fontName)
{
    m_characters->setRowCount(0);
    m_font = SemigraficFontData();
    CVisuDoc* doc = m_model.document();
    const QString path =
        SemigraficFontPath(fontName, doc ? doc->GetProjectFolder() : QString(), appContext().programFolder);
    if (!LoadSemigraficFont(path, &m_font)) {
        refreshRows(m_rows->currentRow());
        return;
    }
    const QRect target = previewRect();
    m_glyphs.InitGlyphPreview(m_font.horPixel, m_font.verPixel, m_font.horBytes, m_font.glyphs, target.left(),
                              target.top(), target.right(), target.bottom());
    // The two lists name the same rows differently: this page's list by the font's comments, the
    // general page's list by the characters themselves.
    QStringList& names = m_rows->characterNames();
    names = m_font.comments;
    QStringList& shown = m_general->characterNames();
    shown.clear();
    // The font covers codes 32 to 255, which makes 224 rows; the loaded font must supply a comment
    // for each. The code is stored with the item, so row 28 carries 60, and the other methods read
    // it from there.
    for (int n = 0; n < 224; ++n) {
        ListCtrlSetOrInsertItem(m_characters, n, 0, m_font.comments[n]);
        m_characters->item(n, 0)->setData(Qt::UserRole, n + 32);
        shown << QString(QChar(n + 32));
    }
    refreshRows(m_rows->currentRow());
}

bool CPageSemigrafic_Attribut::OnSetActive()
{
    CVisuDoc* doc = m_model.document();
    // The set's font name, or its description if that is empty, is cut at the first blank: "Abc
    // 12" gives "Abc". Without a document or set the name is empty and the warning below appears.
    CCharSet* set = doc ? doc->charSet(SemigraficFontIndex(doc)) : nullptr;
    // The name the language asks for: the face drawn may be a stand-in.
    const QString name = set ? (set->fontName().isEmpty() ? set->description() : set->fontName())
                                   .section(QLatin1Char(' '), 0, 0)
                             : QString();
    if (name.isEmpty()) {
        userPrompts().messageBox(loadText(SemigraficText::CaptionWarning), loadText(SemigraficText::EmptyName),
                                 MessageBox::Ok);
    } else if (!m_fontTried || name != m_loadedFont) {
        // Remembered before the load, so a font that fails is not tried again on each activation,
        // only after the name has changed. m_loadedFont is therefore the last name tried, not
        // proof of a loaded font.
        m_fontTried = true;
        m_loadedFont = name;
        LoadFontComments(name);
    }
    if (m_characters->rowCount() > 0) {
        const int code = tableCharacter ? tableCharacter() : DefaultTableCharacter;
        // Codes outside the font are moved to its ends: 60 gives row 28, 10 gives row 0 and 300
        // gives row 223.
        const int row = std::clamp(code, 32, 255) - 32;
        m_characters->setCurrentCell(row, 0);
        m_characters->scrollToItem(m_characters->item(row, 0));
        m_characters->setFocus();
    }
    // An object without an id is not stored yet, so it counts as changed even if nothing was
    // edited here.
    if (m_model.objectId() == 0)
        SetModified();
    return true;
}

// Reloads both lists after the shared rows changed, then selects a row in this page's list; -1 or
// a row past the end selects nothing.
void CPageSemigrafic_Attribut::refreshRows(int select)
{
    m_rows->Reload(FieldEntryState::Character, 0, -1);
    m_general->Reload(FieldEntryState::Character, 0, -1);
    if (select >= 0 && select < m_rows->GetItemCount())
        m_rows->SelectItem(select);
}

void CPageSemigrafic_Attribut::FillControls() { refreshRows(-1); }

void CPageSemigrafic_Attribut::OnAdd()
{
    QList<int> codes;
    QList<int> rows;
    for (const QModelIndex& index : m_characters->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model promises no order, so the rows are sorted to add characters by ascending
    // code: picking row 5 and then row 2 adds 34 and 37.
    std::sort(rows.begin(), rows.end());
    for (int row : rows)
        codes << m_characters->item(row, 0)->data(Qt::UserRole).toInt();
    if (codes.isEmpty())
        return;
    m_model.AddCharacters(codes);
    SetModified();
    refreshRows(m_model.rows().GetCount() - 1);
    m_characters->setFocus();
}

void CPageSemigrafic_Attribut::OnRemove()
{
    const int row = m_rows->currentRow();
    if (m_model.RemoveRow(row) != 0)
        return;
    const int count = m_model.rows().GetCount();
    // The row that moved up into the gap is selected, or the new last one: removing row 4 of five
    // selects row 3. After the last removal the index is -1 and nothing is selected.
    refreshRows(std::min(row, count - 1));
    m_remove->setEnabled(count > 0);
    SetModified();
}

// Turns a character code into a glyph index, 60 into 28; codes below 32 have no glyph and switch
// the preview off with -1. The drawing itself waits for the next paintEvent.
void CPageSemigrafic_Attribut::previewCode(int code)
{
    m_previewed = code >= 32 ? code - 32 : -1;
    update();
}

void CPageSemigrafic_Attribut::paintEvent(QPaintEvent* event)
{
    ObjectPage::paintEvent(event);
    if (m_previewed < 0)
        return;
    // The frame's place is known once the page is laid out.
    const QRect target = previewRect();
    m_glyphs.InitGlyphPreview(m_font.horPixel, m_font.verPixel, m_font.horBytes, m_font.glyphs, target.left(),
                              target.top(), target.right(), target.bottom());
    QPainter painter(this);
    painter.fillRect(m_frame->geometry(), palette().base());
    painter.drawRect(m_frame->geometry().adjusted(0, 0, -1, -1));
    m_glyphs.PaintGlyphPreview(m_previewed, painter);
}

// ---- Sheet

namespace {

// Passes the page's Apply on to the sheet, which alone can reach the model's store and the other
// pages; 1 from the sheet means stored.
class SemigraficGeneralInSheet final : public CPageSemigrafic_General {
public:
    SemigraficGeneralInSheet(CSheetSemigrafic* sheet, TmibSheetModel& model, CFieldListCtrl* rows)
        : CPageSemigrafic_General(model, rows, sheet), m_sheet(sheet)
    {
    }
    bool OnApply() override { return m_sheet->OnSheetApply() == 1; }

private:
    CSheetSemigrafic* m_sheet;
};

// The character table of the chosen font, showing its grid only.
class CharTablePage final : public ObjectPage {
public:
    CharTablePage(CPageCharTable* table, QWidget* parent) : ObjectPage(0, parent)
    {
        auto* layout = new QVBoxLayout(this);
        // The page becomes the table's parent and so deletes it; Qt::Widget makes it a plain child
        // instead of a window of its own.
        table->setParent(this, Qt::Widget);
        layout->addWidget(table);
    }
};

}  // namespace

CSheetSemigrafic::CSheetSemigrafic(CVisuDoc* doc, const QString* name, QWidget* parent)
    : ObjectSheet(loadText(TmibSheetModel::TextSemigraphicCaption), doc, parent),
      m_model(m_rowData, TmibSheetModel::Kind::Semigraphic)
{
    // The model needs its document before the pages are built, because their constructors bind
    // name lists and set up rows from it. The general row list also has to exist first, as both
    // pages receive it.
    m_model.Init(doc, name);
    auto* generalRows = new CFieldListCtrl;
    generalRows->Init(doc, TmibSheetModel::HeaderCharacters, false);
    generalRows->rows().ShareArrays(m_rowData);
    m_general = new SemigraficGeneralInSheet(this, m_model, generalRows);
    m_attributes = new CPageSemigrafic_Attribut(m_model, generalRows, this);
    AddPage(m_general, loadText(ListText::General));
    AddPage(m_attributes, loadText(ListText::Characters));
    if (doc && doc->currentDevice()) {
        m_table = new CPageCharTable(doc);
        m_table->m_bEmbedded = 1;
        m_table->m_bLockCharSet = 1;
        m_table->m_nCharSet = SemigraficFontIndex(doc);
        m_table->m_nCharCode = DefaultTableCharacter;
        // Only a table that initialised gets a page. Otherwise it stays without a parent, and the
        // sheet's destructor has to delete it directly.
        if (m_table->OnInitDialog() == 0) {
            m_tablePage = new CharTablePage(m_table, this);
            AddPage(m_tablePage, loadText(ListText::CharTable));
        }
    }
    // A name was given but no object id belongs to it, so there is nothing to apply to.
    if (name && !name->isEmpty() && m_model.objectId() == 0)
        SetApplyVisible(false);
    m_attributes->tableCharacter = [this] { return m_table ? int(m_table->m_nCharCode) : DefaultTableCharacter; };
    m_general->connectSheet(m_model, m_attributes, [this] { Refill(); });
}

void CSheetSemigrafic::Refill()
{
    m_general->FillControls();
    m_attributes->FillControls();
}

CSheetSemigrafic::~CSheetSemigrafic()
{
    // The pages hold references to m_model, so they go while it still exists; left to Qt's child
    // cleanup they would outlive the sheet's members. The table is deleted through its page if it
    // has one, never twice.
    delete m_general;
    delete m_attributes;
    if (m_tablePage)
        delete m_tablePage;
    else
        delete m_table;
}

int CSheetSemigrafic::Read(qint32 id)
{
    const int rc = m_model.Read(id);
    // The copy is made before Refill, so the controls already show the model as a copy. They are
    // refilled whatever the read returned, and the caller gets that code.
    if (document() && document()->currentCommand() == SheetCommand::CopyAs)
        m_model.TurnIntoCopy();
    Refill();
    return rc;
}

// Returns 1 when stored and 0 otherwise. A refused name brings the general page to the front; the
// store runs only after the model's check has passed.
int CSheetSemigrafic::OnSheetApply()
{
    if (!m_general->TakeControls()) {
        SetActivePage(m_general);
        return 0;
    }
    if (!m_model.CheckApply() || m_model.StoreAll() != 0)
        return 0;
    // The name combo now names the stored object.
    m_general->FillControls();
    return 1;
}

int OnPropertySemigrafic(CVisuDoc* doc, const QString* name)
{
    return RunTmibEntry<CSheetSemigrafic>(doc, name, TmibSheetModel::Kind::Semigraphic, CrossRefCode::Semigraphic);
}
