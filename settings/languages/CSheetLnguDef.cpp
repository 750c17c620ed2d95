/*
 * Edits a language definition of the project, with its comment, fonts, cell sizes or language set,
 * in one of three layouts picked by the device family. The page and the sheet share one
 * LanguageDefModel: Load reads the record into it, ToControls shows it, FromControls takes the
 * controls back and Store writes it. Edits by the user go through markModified, and Store writes
 * nothing without that mark. RunLanguageSheet answers the document's current command: it either
 * deletes a record without a dialog, stores a language set at once, or runs the sheet modally and
 * returns the record's number.
 */
#include "CSheetLnguDef.h"

#include "CCBObjektName.h"
#include "CFontCatalog.h"
#include "CFontNameList.h"
#include "CVisuDoc.h"
#include "ExchangeServices.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "PropertyEntries.h"
#include "ReferenceMarkup.h"
#include "SettingsServices.h"
#include "SheetProtocol.h"
#include "SheetTexts.h"
#include "SheetViewHelpers.h"
#include "TypedCombos.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The font, width and height ids are bases: font i uses base + i for i from 0 to 3, so 1592 to
// 1595, 1596 to 1599 and 1600 to 1603. The bases must stay at least 4 apart.
constexpr int IdName = 1123, IdComment = 1118, IdFont = 1592, IdWidth = 1596, IdHeight = 1600;
constexpr int IdDeviceLanguage = 1124, IdSet = 1801;
constexpr int IdSystemLanguages[3] = {1125, 1768, 1126};
constexpr int IdSetNames[3] = {1802, 1483, 1484};
constexpr int ObjectTypeLanguageSet = 53;
// Labels of our own.
constexpr unsigned TextFont = 82120, TextWidth = 82121, TextHeight = 82122, TextDeviceLanguage = 82123;
constexpr unsigned TextSystemLanguage = 82124, TextSet = 82125, TextLanguageN = 82126;

// The result is width and height of one cell. For a scalable face with an advance of 5 and a line
// height of 10, the width is 5 * 8 / 10 = 4 and the cell is 4 by 8; the lower limit of 1 keeps a
// very narrow face from rounding to no width.
QSize measureFont(const QString& name)
{
    // A face of height 8 and the advance of "X", as the panel's cell is sized. A listed
    // name of another script ("Face (Cyrillic)") measures its face.
    const sLogFont* listed = CFontNameList::application().FindFont(&name);
    QFont font(listed ? listed->faceName : name);
    font.setPixelSize(8);
    const QFontMetrics metrics(font);
    const int advance = metrics.horizontalAdvance(QStringLiteral("X"));
    // A scalable face (or the substitute of one not installed) asked for a cell 8 high
    // gets exactly that cell; Qt's pixel size is the em, so the advance is scaled to it.
    if (QFontDatabase::isSmoothlyScalable(QFontInfo(font).family()) && metrics.height() > 0)
        return {qMax(1, qRound(advance * 8.0 / metrics.height())), 8};
    // A face that does not scale keeps the size it really has, which may differ from the 8 asked
    // for. This is how a height above 16 can come about and set off the warning in OnFontChosen.
    return {advance, metrics.height()};
}

// The installed families as the font combos offer them; with the "none" entry first for
// fonts 2 to 4.
QStringList fontChoices(bool withNone)
{
    QStringList names = CFontNameList::application().displayNames();
    names.removeDuplicates();
    if (withNone)
        names.prepend(g_strNoneElement);
    return names;
}

// All spellings of "no font" count: the empty string that the graphic page stores, the none entry
// that the generic page stores, and "none" in any letter case.
bool isNone(const QString& font) { return font.isEmpty() || font.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0 || font == g_strNoneElement; }

// Gives a reference into the row, so callers read and write the numbered fields in a loop. The
// index must be 0 to 3; it is not checked. widthOf and heightOf work the same way.
QString& fontOf(svLNGUDEFTAB& row, int i)
{
    QString* fonts[] = {&row.Font1, &row.Font2, &row.Font3, &row.Font4};
    return *fonts[i];
}
qint16& widthOf(svLNGUDEFTAB& row, int i)
{
    qint16* v[] = {&row.Width1, &row.Width2, &row.Width3, &row.Width4};
    return *v[i];
}
qint16& heightOf(svLNGUDEFTAB& row, int i)
{
    qint16* v[] = {&row.Height1, &row.Height2, &row.Height3, &row.Height4};
    return *v[i];
}

}  // namespace

// Only builds the controls for the model's kind. They show no record until ToControls runs, which
// Load calls right after.
CPageLnguDef::CPageLnguDef(LanguageDefModel& model, QWidget* parent)
    : ObjectPage(model.kind() == LanguageDefModel::Kind::Generic   ? TemplateGeneric
                 : model.kind() == LanguageDefModel::Kind::Graphic ? TemplateGraphic
                                                                   : TemplateTextPanel,
                 parent),
      m_model(model)
{
    switch (model.kind()) {
    case LanguageDefModel::Kind::Generic: buildGeneric(); break;
    case LanguageDefModel::Kind::Graphic: buildGraphic(); break;
    case LanguageDefModel::Kind::TextPanel: buildTextPanel(); break;
    }
}

CPageLnguDef::~CPageLnguDef() = default;

// Null when the id does not exist on this page or is not a combo box. Callers use the result
// unchecked, so they may only ask for ids that the builder of the current kind has created.
QComboBox* CPageLnguDef::combo(int id) const
{
    return qobject_cast<QComboBox*>(GetDlgItem(const_cast<CPageLnguDef*>(this), id));
}

QLineEdit* CPageLnguDef::edit(int id) const
{
    return qobject_cast<QLineEdit*>(GetDlgItem(const_cast<CPageLnguDef*>(this), id));
}

void CPageLnguDef::markModified()
{
    // ToControls sets m_showing while it fills the page, so that showing a record does not count
    // as an edit.
    if (m_showing)
        return;
    // Two marks for two readers: Store looks at the model's flag, while SetModified sets the
    // page's own.
    m_model.modified = true;
    SetModified(true);
}

void CPageLnguDef::buildGeneric()
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(sheetLabel(this, SheetText::Name), 0, 0);
    auto* name = withId(new CCBObjektName(this), IdName);
    grid->addWidget(name, 0, 1, 1, 3);
    grid->addWidget(sheetLabel(this, SheetText::Comment), 1, 0);
    grid->addWidget(withId(new QLineEdit(this), IdComment), 1, 1, 1, 3);
    grid->addWidget(sheetLabel(this, TextFont), 2, 1);
    grid->addWidget(sheetLabel(this, TextWidth), 2, 2);
    grid->addWidget(sheetLabel(this, TextHeight), 2, 3);
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QStringLiteral("%1").arg(i + 1), this), 3 + i, 0);
        auto* font = withId(new CStringListCombo(this), IdFont + i);
        // Font 1 gets no none entry, since every definition needs a first font; fonts 2 to 4 may
        // be left out.
        font->Fill(fontChoices(i > 0), QString());
        grid->addWidget(font, 3 + i, 1);
        grid->addWidget(withId(new CNumberCombo(this), IdWidth + i), 3 + i, 2);
        grid->addWidget(withId(new CNumberCombo(this), IdHeight + i), 3 + i, 3);
        // Only font 1 warns about its size, here and in the two size handlers below.
        connect(font, &QComboBox::activated, this, [this, i] { OnFontChosen(i, i == 0); });
        connect(combo(IdWidth + i), &QComboBox::activated, this, [this, i] {
            markModified();
            // A width of 8 passes and 9 warns. The warning does not undo the choice; the same
            // holds for heights above 16.
            if (i == 0 && combo(IdWidth)->currentData().toInt() > 8)
                userPrompts().messageBox(QString(), loadText(langdef::TextWideFont), MessageBox::IconWarning);
        });
        connect(combo(IdHeight + i), &QComboBox::activated, this, [this, i] {
            markModified();
            if (i == 0 && combo(IdHeight)->currentData().toInt() > 16)
                userPrompts().messageBox(QString(), loadText(langdef::TextHighFont), MessageBox::IconWarning);
        });
    }
    grid->addWidget(sheetLabel(this, TextDeviceLanguage), 7, 0);
    auto* device = withId(new QComboBox(this), IdDeviceLanguage);
    grid->addWidget(device, 7, 1, 1, 3);
    // The none entry carries an empty key, which is what FromControls then reads as the device
    // key.
    device->addItem(loadText(langdef::TextNone), QString());
    const QList<DeviceLanguage> languages = m_model.deviceLanguages();
    for (const DeviceLanguage& language : languages)
        device->addItem(language.name, language.key);
    device->setEnabled(!languages.isEmpty());
    connect(device, &QComboBox::activated, this, [this] { markModified(); });
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(1, 1);
    connect(edit(IdComment), &QLineEdit::textEdited, this, [this] { markModified(); });

    // Rows beyond the device's font slots are only disabled. ToControls still fills them and
    // FromControls still reads them, so their stored values are not lost.
    const int fontSlots = m_model.fontSlots();
    for (int i = 0; i < 4; ++i) {
        for (int id : {IdFont + i, IdWidth + i, IdHeight + i})
            enableItem(this, id, i < fontSlots);
    }
}

void CPageLnguDef::buildGraphic()
{
    m_catalog = std::make_unique<CFontCatalog>();
    // The scan has to come before the combos are filled below, and showCatalogCell relies on the
    // same catalogue for as long as the page lives.
    m_catalog->ScanFontCatalog(m_model.document());
    auto* grid = new QGridLayout(this);
    grid->addWidget(sheetLabel(this, SheetText::Name), 0, 0);
    grid->addWidget(withId(new CCBObjektName(this), IdName), 0, 1, 1, 3);
    grid->addWidget(sheetLabel(this, SheetText::Comment), 1, 0);
    grid->addWidget(withId(new QLineEdit(this), IdComment), 1, 1, 1, 3);
    grid->addWidget(sheetLabel(this, TextFont), 2, 1);
    grid->addWidget(sheetLabel(this, TextWidth), 2, 2);
    grid->addWidget(sheetLabel(this, TextHeight), 2, 3);
    const int fontSlots = m_model.fontSlots();
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QStringLiteral("%1").arg(i + 1), this), 3 + i, 0);
        auto* font = withId(new QComboBox(this), IdFont + i);
        if (i > 0)
            font->addItem(g_strNoneElement);
        font->addItems(m_catalog->GetCatalogFontNames());
        font->setEnabled(i < fontSlots);
        grid->addWidget(font, 3 + i, 1);
        // Width and height are shown but cannot be edited here, because showCatalogCell takes them
        // from the catalogue for the chosen font.
        for (int id : {IdWidth + i, IdHeight + i}) {
            auto* value = withId(new QLineEdit(this), id);
            value->setEnabled(false);
            grid->addWidget(value, 3 + i, id == IdWidth + i ? 2 : 3);
        }
        connect(font, &QComboBox::activated, this, [this, i] {
            showCatalogCell(i);
            markModified();
        });
    }
    const QList<DeviceLanguage> languages = m_model.deviceLanguages();
    for (int s = 0; s < 3; ++s) {
        grid->addWidget(new QLabel(loadText(TextSystemLanguage).arg(s + 1), this), 7 + s, 0);
        auto* system = withId(new QComboBox(this), IdSystemLanguages[s]);
        // The item data is the language's index plus 1, so that 0 can mean none. FromControls
        // takes 1 off again: the third language has data 3 and becomes index 2, and none becomes
        // -1.
        system->addItem(loadText(langdef::TextNone), 0);
        for (int k = 0; k < languages.size(); ++k)
            system->addItem(languages[k].name, k + 1);
        system->setEnabled(!languages.isEmpty());
        grid->addWidget(system, 7 + s, 1, 1, 3);
        connect(system, &QComboBox::activated, this, [this] { markModified(); });
    }
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(1, 1);
    connect(edit(IdComment), &QLineEdit::textEdited, this, [this] { markModified(); });
}

void CPageLnguDef::buildTextPanel()
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(sheetLabel(this, TextSet), 0, 0);
    auto* sets = withId(new QComboBox(this), IdSet);
    for (int set = 0; set < langdef::TextPanelSetCount; ++set)
        sets->addItem(langdef::TextPanelSetEntry(set));
    grid->addWidget(sets, 0, 1);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(loadText(TextLanguageN).arg(i + 1), this), 1 + i, 0);
        auto* name = withId(new QLineEdit(this), IdSetNames[i]);
        name->setReadOnly(true);
        grid->addWidget(name, 1 + i, 1);
    }
    grid->addWidget(sheetLabel(this, SheetText::Comment), 4, 0);
    grid->addWidget(withId(new QLineEdit(this), IdComment), 4, 1);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    // The choice goes straight into the model, which is why FromControls only has to fetch the
    // comment for this kind. setChanged marks the set itself, apart from the general modified mark
    // that a changed comment sets too.
    connect(sets, &QComboBox::activated, this, [this](int index) {
        const QStringList names = langdef::TextPanelSetNames(combo(IdSet)->itemText(index));
        for (int i = 0; i < 3; ++i)
            edit(IdSetNames[i])->setText(names.value(i));
        m_model.languageSet = index;
        m_model.setNames = names;
        m_model.setChanged = true;
        markModified();
    });
    connect(edit(IdComment), &QLineEdit::textEdited, this, [this] { markModified(); });
}

// Each combo gets the row's stored value along with the measured one. Only the generic page may
// call this, since the casts rely on the CNumberCombo boxes that buildGeneric creates.
void CPageLnguDef::fillSizes(int index, int measuredWidth, int measuredHeight)
{
    static_cast<CNumberCombo*>(combo(IdWidth + index))->Fill(false, widthOf(m_model.row, index), measuredWidth);
    static_cast<CNumberCombo*>(combo(IdHeight + index))->Fill(true, heightOf(m_model.row, index), measuredHeight);
}

void CPageLnguDef::OnFontChosen(int index, bool warn)
{
    const QString family = combo(IdFont + index)->currentText();
    // No font measures 0 by 0, so it can set off neither warning.
    const QSize size = isNone(family) ? QSize(0, 0) : measureFont(family);
    fillSizes(index, size.width(), size.height());
    if (warn && size.width() > 8)
        userPrompts().messageBox(QString(), loadText(langdef::TextWideFont), MessageBox::IconWarning);
    if (warn && size.height() > 16)
        userPrompts().messageBox(QString(), loadText(langdef::TextHighFont), MessageBox::IconWarning);
    markModified();
}

// Besides showing the cell, this writes the width and height into the model's row. FromControls
// calls it again for that reason, so the stored size fits the font being stored.
void CPageLnguDef::showCatalogCell(int index)
{
    QComboBox* box = combo(IdFont + index);
    const QString font = box->currentIndex() >= 0 ? box->currentText() : QString();
    // The cell is the catalogue's: a font it lacks (or none) measures 0.
    const bool none = isNone(font);
    widthOf(m_model.row, index) = qint16(none ? 0 : m_catalog->GetCatalogFontWidth(font));
    heightOf(m_model.row, index) = qint16(none ? 0 : m_catalog->GetCatalogFontLineDistance(font));
    edit(IdWidth + index)->setText(QString::number(widthOf(m_model.row, index)));
    edit(IdHeight + index)->setText(QString::number(heightOf(m_model.row, index)));
}

void CPageLnguDef::ToControls()
{
    m_showing = true;
    svLNGUDEFTAB& row = m_model.row;
    CVisuDoc* doc = m_model.document();
    if (m_model.kind() == LanguageDefModel::Kind::TextPanel) {
        combo(IdSet)->setCurrentIndex(qBound(0, m_model.languageSet, langdef::TextPanelSetCount - 1));
        // Setting the index from code does not emit activated, so the handler of buildTextPanel
        // does not run and the names are filled in here.
        const QStringList names = langdef::TextPanelSetNames(combo(IdSet)->currentText());
        for (int i = 0; i < 3; ++i)
            edit(IdSetNames[i])->setText(names.value(i));
        m_model.setNames = names;
        edit(IdComment)->setText(row.Comment);
        // The early return has to clear the flag itself; left set, it would make markModified
        // ignore every later edit.
        m_showing = false;
        return;
    }
    auto* name = static_cast<CCBObjektName*>(GetDlgItem(this, IdName));
    // The New command selects other options for the name box, so callers that start a new record
    // must set the command before they call ToControls.
    const bool isNew = doc && doc->currentCommand() == SheetCommand::New;
    name->Init(doc ? doc->nameList(TabLnguDef) : nullptr, row.Name, IdName,
               // In the wizard the name is fixed and passes as it stands.
               m_model.mode() == 1 ? 0x234 : (isNew ? 0x130 : 0x100));
    // Takes away New and Copy when no further definition fits. OnObjNewObj and OnObjCopyAsObj
    // check Full() again before they act.
    if (m_model.Full())
        name->m_wOptions |= OBJNAME_NO_NEW | OBJNAME_NO_COPY;
    edit(IdComment)->setText(row.Comment);
    for (int i = 0; i < 4; ++i) {
        QComboBox* font = combo(IdFont + i);
        const QString chosen = fontOf(row, i);
        if (m_model.kind() == LanguageDefModel::Kind::Generic) {
            // A face that is not installed is shown as stored, so that OK keeps it.
            QStringList choices = fontChoices(i > 0);
            if (!isNone(chosen) && !choices.contains(chosen, Qt::CaseInsensitive))
                choices.append(chosen);
            static_cast<CStringListCombo*>(font)->Fill(choices, isNone(chosen) && i > 0 ? g_strNoneElement : chosen);
        } else {
            // A font the catalogue lacks is still shown as stored, so that OK keeps its name.
            int at = isNone(chosen) && i > 0 ? 0 : font->findText(chosen, Qt::MatchFixedString);
            // A missing font is added at the end and selected. When font 1 is none and nothing
            // matches, the box stays at -1, which FromControls takes as a sign to leave the row's
            // font alone.
            if (at < 0 && !isNone(chosen)) {
                font->addItem(chosen);
                at = font->count() - 1;
            }
            font->setCurrentIndex(at);
        }
        if (m_model.kind() == LanguageDefModel::Kind::Generic) {
            const QSize size = isNone(chosen) ? QSize(0, 0) : measureFont(chosen);
            fillSizes(i, size.width(), size.height());
        } else {
            showCatalogCell(i);
        }
    }
    if (m_model.kind() == LanguageDefModel::Kind::Graphic) {
        std::array<int, 3> indexes{doc ? doc->systemFileLanguage(1) : -1, doc ? doc->systemFileLanguage(2) : -1,
                                   doc ? doc->systemFileLanguage(3) : -1};
        const int listed = int(m_model.deviceLanguages().size());
        // Only when none of the three is set do the device's first languages serve as a proposal:
        // with two languages listed, the indexes become 0, 1 and -1. If at least one is set, the
        // others stay none.
        if (indexes == std::array<int, 3>{-1, -1, -1}) {
            for (int s = 0; s < 3; ++s)
                indexes[std::size_t(s)] = s < listed ? s : -1;
        }
        for (int s = 0; s < 3; ++s) {
            QComboBox* system = combo(IdSystemLanguages[s]);
            // Undoes the plus 1 of the item data: index -1 looks for 0, the none entry. A language
            // no longer listed is not found, and qMax turns that -1 into the none entry as well.
            system->setCurrentIndex(qMax(0, system->findData(indexes[std::size_t(s)] + 1)));
        }
    }
    m_showing = false;
}

bool CPageLnguDef::FromControls()
{
    svLNGUDEFTAB& row = m_model.row;
    if (m_model.kind() == LanguageDefModel::Kind::TextPanel) {
        row.Comment = edit(IdComment)->text();
        return true;
    }
    auto* name = static_cast<CCBObjektName*>(GetDlgItem(this, IdName));
    // The name is checked before the row is touched, so a refused name leaves the model as it was.
    if (name->Validate(m_model.currentId, nullptr) != 1)
        return false;
    row.Name = name->currentText().left(CCBObjektName::NameLength);
    row.Comment = edit(IdComment)->text();
    if (m_model.kind() == LanguageDefModel::Kind::Graphic) {
        for (int i = 0; i < 4; ++i) {
            QComboBox* box = combo(IdFont + i);
            // Without a selection the row keeps its font. The graphic page stores none as an empty
            // string, unlike the generic page below, which stores the none entry's text; isNone
            // accepts both.
            if (box->currentIndex() >= 0)
                fontOf(row, i) = isNone(box->currentText()) ? QString() : box->currentText();
            showCatalogCell(i);
        }
        for (int s = 0; s < 3; ++s)
            m_model.systemLanguages[std::size_t(s)] = combo(IdSystemLanguages[s])->currentData().toInt() - 1;
        return true;
    }
    m_model.deviceKey = combo(IdDeviceLanguage)->currentData().toString();
    for (int i = 0; i < 4; ++i) {
        QComboBox* box = combo(IdFont + i);
        const QString font = box->currentText();
        if (box->currentIndex() >= 0)
            fontOf(row, i) = isNone(font) ? g_strNoneElement : font;
        widthOf(row, i) = qint16(combo(IdWidth + i)->currentData().toInt());
        heightOf(row, i) = qint16(combo(IdHeight + i)->currentData().toInt());
    }
    // A cell must be at least as high as it is wide: 8 by 8 passes, 8 wide and 6 high is refused,
    // and a font slot of 0 by 0 passes. Unlike the warnings for wide and high fonts, this one
    // stops the caller and puts the focus on the width in question.
    for (int i = 0; i < 4; ++i) {
        if (heightOf(row, i) < widthOf(row, i)) {
            userPrompts().messageBox(QString(), loadText(langdef::TextHeightBelowWidth), MessageBox::IconWarning);
            combo(IdWidth + i)->setFocus();
            return false;
        }
    }
    return true;
}

// Writes what is in the model and does not read the controls, so FromControls has to have
// succeeded first. An unmodified page counts as a success without any write.
bool CPageLnguDef::Store()
{
    if (!m_model.modified)
        return true;
    if (m_model.kind() == LanguageDefModel::Kind::TextPanel)
        return m_model.StoreTextPanel() == 0;
    const int number = m_model.Store();
    if (number < 0)
        return false;
    SetModified(false);
    // Shows the row again as the model holds it after storing.
    ToControls();
    return true;
}

bool CPageLnguDef::OnSetActive()
{
    RememberPage();
    if (m_model.mode() == 1) {
        if (PropertySheet* owner = sheet())
            owner->SetWizardButtons(PropertySheet::WizardBack | PropertySheet::WizardFinish);
        // The new project takes the shown set even when none was chosen.
        if (m_model.kind() == LanguageDefModel::Kind::TextPanel) {
            m_model.setNames = langdef::TextPanelSetNames(combo(IdSet)->currentText());
            m_model.languageSet = combo(IdSet)->currentIndex();
            m_model.setChanged = true;
        }
    } else if (m_model.document() && m_model.document()->currentCommand() == SheetCommand::New) {
        // A new record is marked at once, so that it gets stored even if the user accepts the
        // proposed values without an edit.
        markModified();
    }
    return true;
}

void CPageLnguDef::OnObjSelEndOk(long id, int controlId)
{
    if (controlId != IdName) {
        markModified();
        return;
    }
    // Picking another definition in the name box replaces the model's row and makes the page
    // unmodified, with the document's current object following the choice. If the read fails, page
    // and document stay on the old record.
    if (m_model.Read(qint32(id)) == 0) {
        m_model.modified = false;
        if (m_model.document())
            m_model.document()->setCurrentObjectId(qint32(id));
        ToControls();
        SetModified(false);
    }
}

void CPageLnguDef::OnObjEditChange(long, int) { markModified(); }
void CPageLnguDef::OnObjRenameObj(long, int) { markModified(); }

void CPageLnguDef::OnObjNewObj(long, int)
{
    if (m_model.Full() || m_model.Read(0) != 0)
        return;
    if (CVisuDoc* doc = m_model.document()) {
        // The command has to change before ToControls, which picks the options of the name box by
        // it. The current object becomes 0 because the new record has no number yet.
        doc->setCurrentCommand(SheetCommand::New);
        doc->setCurrentObjectId(0);
    }
    ToControls();
    // Works on the name shown in the box, so it must follow ToControls. The mark comes last, since
    // ToControls suppresses marks while it runs.
    static_cast<CCBObjektName*>(GetDlgItem(this, IdName))->MakeNameUnique();
    markModified();
}

void CPageLnguDef::OnObjCopyAsObj(long id, int)
{
    if (m_model.Full() || m_model.Read(qint32(id)) != 0)
        return;
    // Read has loaded the source record with its identity; MakeCopy turns it into a record of its
    // own before the page shows it. From here on the steps match those of OnObjNewObj.
    m_model.MakeCopy();
    if (CVisuDoc* doc = m_model.document()) {
        doc->setCurrentCommand(SheetCommand::New);
        doc->setCurrentObjectId(0);
    }
    ToControls();
    static_cast<CCBObjektName*>(GetDlgItem(this, IdName))->MakeNameUnique();
    markModified();
}

CSheetLnguDef::CSheetLnguDef(CVisuDoc* doc, LanguageDefModel::Kind kind, QWidget* parent)
    : ObjectSheet(loadText(langdef::TextCaption), doc, parent), m_model(doc, kind, 0)
{
}

// The page holds a reference to m_model, and members go before the base class deletes its child
// widgets. Deleting the page here keeps it from outliving the model.
CSheetLnguDef::~CSheetLnguDef() { delete m_page; }

// The model is read before the page is made, because the page's constructor already asks it for
// languages and font slots. The result is 0, or -1 when the table or the record cannot be read.
int CSheetLnguDef::Load()
{
    CVisuDoc* doc = document();
    if (!doc || !doc->recordset(TabLnguDef))
        return -1;
    if (m_model.kind() == LanguageDefModel::Kind::TextPanel) {
        if (m_model.ReadTextPanel() != 0)
            return -1;
    } else if (m_model.Read(doc->currentCommand() == SheetCommand::New ? 0 : doc->currentObjectId()) != 0) {
        return -1;
    }
    m_page = new CPageLnguDef(m_model, this);
    m_page->ToControls();
    AddPage(m_page, loadText(langdef::TextCaption));
    // The model may come out of reading already modified. ToControls does not pass that on, so the
    // page's mark is set by hand.
    if (m_model.modified)
        m_page->SetModified(true);
    return 0;
}

namespace {

// Families other than 1 and 2 get the generic page.
LanguageDefModel::Kind kindOf(CVisuDoc* doc)
{
    switch (doc->deviceFamily()) {
    case 1: return LanguageDefModel::Kind::TextPanel;
    case 2: return LanguageDefModel::Kind::Graphic;
    default: return LanguageDefModel::Kind::Generic;
    }
}

}  // namespace

int OnPropertyLanguage(CVisuDoc* doc, int ask)
{
    return doc ? RunLanguageSheet(doc, kindOf(doc), ask) : 0;
}

// Returns -1 on failure and 0 when the command is not one of those handled, the dialog was not
// accepted or a record was deleted. Otherwise it is the number of the stored record, or 1 for a
// language set stored without a dialog.
int RunLanguageSheet(CVisuDoc* doc, LanguageDefModel::Kind kind, int ask)
{
    const int command = doc->currentCommand();
    if (command != SheetCommand::List && command != SheetCommand::Properties && command != SheetCommand::New &&
        command != SheetCommand::Edit && command != SheetCommand::Clear)
        return 0;
    // A text panel skips both the limit and the deletion, so Clear opens its sheet just as the
    // other commands do.
    if (kind != LanguageDefModel::Kind::TextPanel) {
        if (command == SheetCommand::New && LanguageDefModel(doc, kind).Full())
            return -1;
        if (command == SheetCommand::Clear) {
            const qint32 id = doc->currentObjectId();
            // The texts go before the definition they belong to. If the service is not installed
            // or reports a failure, the definition stays.
            if (!exchangeServices().DeleteLanguageTexts || exchangeServices().DeleteLanguageTexts(doc, id, ask) != 0)
                return -1;
            return LanguageDefModel(doc, kind).Delete(id) == 0 ? 0 : -1;
        }
    }
    CSheetLnguDef sheet(doc, kind, QApplication::activeWindow());
    if (sheet.Load() != 0)
        return -1;
    if (kind == LanguageDefModel::Kind::TextPanel && doc->currentObjectType() == ObjectTypeLanguageSet) {
        // Chosen as the language set of the panel: the set as it stands is stored at once.
        sheet.model().setChanged = true;
        // Load has filled the model but nobody has chosen a set, so the names are taken from the
        // entry of the current set.
        sheet.model().setNames = langdef::TextPanelSetNames(langdef::TextPanelSetEntry(sheet.model().languageSet));
        return sheet.model().StoreTextPanel() == 0 ? 1 : -1;
    }
    const int result = RunModal(sheet);
    if (result != QDialog::Accepted)
        return 0;
    const qint32 number = sheet.model().currentId;
    // Needs the number of a stored record, so it runs only after the dialog was accepted and never
    // for a number of 0.
    if (kind == LanguageDefModel::Kind::Graphic && number > 0)
        LanguageDefModel::CopyGraphicFonts(doc, number);
    return number;
}

// Other code reaches these functions through the two service tables, so this has to run before the
// first call through them.
void installLanguageSheets()
{
    propertyEntries().OnPropertyLanguage = [](CVisuDoc* doc, int ask) { return OnPropertyLanguage(doc, ask); };
    settingsServices().RewriteLanguageRecords = [](CVisuDoc* doc) { RewriteLanguageRecords(doc); };
}
