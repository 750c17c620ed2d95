/*
 * Loads one row of the document's language table into an editable copy and writes it back,
 * together with the font cells other languages share with it and the document settings that depend
 * on it. The generic and graphic kinds go through Read or MakeCopy and then Store, which runs
 * storeRow and propagateCell inside one transaction and updates name list, messages and system
 * languages after the commit. The text panel uses ReadTextPanel and StoreTextPanel, which derive
 * three rows from one fixed set. currentId steers Store: 0 asks for a new number, another value
 * overwrites that row. Row 0 holds the defaults, so font changes pass over it.
 */
#include "LanguageDefModel.h"

#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "Database.h"
#include "ImportDefaultSystemMessages.h"
#include "LanguagePack.h"
#include "PrivateProfile.h"
#include "SheetProtocol.h"
#include "Transaction.h"
#include "UserPrompts.h"

#include <QSet>

namespace {

// Same order as the list in identifierIndex: QPT_RU has index 3 there and so takes 82113. An
// identifier added to a set needs an entry in both places, because the index goes into this array
// unchecked.
constexpr unsigned TextSetLanguageNames[] = {82110, 82111, 82112, 82113, 82114};  // DE EN FR RU NS
const QString GraphicDefaultFont = QStringLiteral("FON6X12");
constexpr int TextPanelWidth = 7, TextPanelHeight = 15;

int identifierIndex(const QString& id)
{
    static const QStringList ids{QStringLiteral("QPT_DE"), QStringLiteral("QPT_EN"), QStringLiteral("QPT_FR"),
                                 QStringLiteral("QPT_RU"), QStringLiteral("QPT_NS")};
    return int(ids.indexOf(id));
}

// Null for a missing document as well as a missing table, so callers may ask for the table first
// and test one pointer.
CDaoUserRecordset* languageTable(CVisuDoc* doc) { return doc ? doc->recordset(TabLnguDef) : nullptr; }

}  // namespace

namespace langdef {

// The position in a set is the language number less one: StoreTextPanel writes entry 0 to Font1 of
// language 1. Sets 0 and 2 name the same three identifiers, so the fonts alone cannot tell them
// apart.
QStringList TextPanelSetFonts(int set)
{
    // "QPT_EU" belongs to the identifiers too, but no set uses it.
    static const QStringList sets[TextPanelSetCount] = {
        {QStringLiteral("QPT_DE"), QStringLiteral("QPT_EN"), QStringLiteral("QPT_FR")},
        {QStringLiteral("QPT_DE"), QStringLiteral("QPT_EN"), QStringLiteral("QPT_EN")},
        {QStringLiteral("QPT_DE"), QStringLiteral("QPT_EN"), QStringLiteral("QPT_FR")},
        {QStringLiteral("QPT_DE"), QStringLiteral("QPT_EN"), QStringLiteral("QPT_RU")},
        {QStringLiteral("QPT_NS"), QStringLiteral("QPT_EN"), QStringLiteral("QPT_DE")},
    };
    return set >= 0 && set < TextPanelSetCount ? sets[set] : QStringList();
}

// The prefix is four characters long because the set index has one digit: set 3 gives "3 - " and
// then the names for QPT_DE, QPT_EN and QPT_RU. TextPanelSetNames cuts exactly these four and
// splits at the same separator, so the two must change together.
QString TextPanelSetEntry(int set)
{
    QStringList names;
    for (const QString& id : TextPanelSetFonts(set))
        names << loadText(TextSetLanguageNames[identifierIndex(id)]);
    return QStringLiteral("%1 - ").arg(set) + names.join(QStringLiteral(", "));
}

QStringList TextPanelSetNames(const QString& entry)
{
    return entry.mid(4).split(QStringLiteral(", "));
}

}  // namespace langdef

QList<DeviceLanguage> ParseDeviceLanguages(const QStringList& lines)
{
    QList<DeviceLanguage> result;
    for (const QString& line : lines) {
        // Blank lines yield no entry, so an index into the result counts the remaining languages,
        // not the lines.
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype comma = line.indexOf(u',');
        DeviceLanguage language;
        language.name = comma < 0 ? line : line.left(comma);
        const QString key = comma < 0 ? QString() : line.mid(comma + 1).trimmed();
        // A longer key is dropped but its language stays in the list, which keeps the indexes of
        // the languages after it. A line without a comma is all name and has an empty key.
        if (key.size() <= 3)
            language.key = key;
        result << language;
    }
    return result;
}

LanguageDefModel::LanguageDefModel(CVisuDoc* doc, Kind kind, int mode) : m_doc(doc), m_kind(kind), m_mode(mode)
{
    // A public function object, so a caller can put another source in its place. Without a
    // language pack it gives an empty key, and Store then imports no messages for it.
    applicationLanguageKey = [] {
        const auto pack = currentLanguagePack();
        return pack ? pack->qtLanguage().left(3) : QString();
    };
}

long LanguageDefModel::RowCount() const
{
    CDaoUserRecordset* set = languageTable(m_doc);
    if (!set)
        return 0;
    set->Requery();
    return set->GetRecordCount();
}

// Collects the numbers in use and takes the first gap: with rows 0, 1, 2 and 4 the answer is 3.
// The default row's 0 does no harm, as the search starts at 1.
int LanguageDefModel::FreeNumber() const
{
    CDaoUserRecordset* set = languageTable(m_doc);
    if (!set)
        return 0;
    QSet<qint32> used;
    svLNGUDEFTAB other;
    set->Requery();
    // Read with -2 starts the walk over the rows and -3 goes on to the next, until a result other
    // than 0 ends it. The other scans here work the same way.
    for (int rc = set->Read(-2, &other); rc == 0; rc = set->Read(-3, &other))
        used.insert(other.CommonID);
    for (int number = 1; number <= langdef::MaxLanguages; ++number) {
        if (!used.contains(number))
            return number;
    }
    return 0;
}

QList<DeviceLanguage> LanguageDefModel::deviceLanguages() const
{
    QStringList lines;
    if (m_doc && m_doc->currentDevice())
        m_doc->currentDevice()->GetMsgLnguInfo(&lines);
    return ParseDeviceLanguages(lines);
}

int LanguageDefModel::fontSlots() const
{
    return m_doc && m_doc->currentDevice() ? m_doc->currentDevice()->GetDescInt720() : 0;
}

int LanguageDefModel::Read(qint32 id)
{
    CDaoUserRecordset* set = languageTable(m_doc);
    if (!set)
        return -1;
    // Read into a local first, so a failed read leaves row and currentId as they were.
    svLNGUDEFTAB read;
    if (set->Read(id, &read) != 0)
        return -1;
    row = read;
    currentId = id;
    // For a new language the default row has just been read; slot and name are replaced, since the
    // defaults cannot supply them. It counts as modified at once, so it can be stored without an
    // edit. Reading an existing language does not clear the flag.
    if (id == 0) {
        modified = true;
        row.PromID = qint16(m_doc->FindFreeLanguageSlot());
        row.Name = set->GetDefName(quint16(langdef::TextDefaultName), QString());
        if (m_kind == Kind::Graphic) {
            row.Font1 = row.Font2 = row.Font3 = GraphicDefaultFont;
            row.Font4.clear();
        }
    }
    return 0;
}

// Works on the row in memory and writes nothing to the table. With currentId at 0 the next Store
// takes a free number, and the clearing of State and PromID keeps the copy from claiming the
// original's mark and slot.
void LanguageDefModel::MakeCopy()
{
    currentId = 0;
    row.CommonID = 0;
    row.State = 0;
    row.PromID = 0;
    if (CDaoUserRecordset* set = languageTable(m_doc))
        row.Name = set->GetDefName(0xFFFF, row.Name);
    modified = true;
}

namespace {

struct FontCell {
    QString font;
    qint16 width = 0, height = 0;
    bool operator==(const FontCell&) const = default;
};

// Index 0 to 2 stands for fonts 1 to 3; anything else falls to font 3. setCell must keep the same
// mapping, because SharedFontChanges reads with one and writes with the other.
FontCell cellOf(const svLNGUDEFTAB& row, int i)
{
    switch (i) {
    case 0: return {row.Font1, row.Width1, row.Height1};
    case 1: return {row.Font2, row.Width2, row.Height2};
    default: return {row.Font3, row.Width3, row.Height3};
    }
}

void setCell(svLNGUDEFTAB& row, int i, const FontCell& cell)
{
    switch (i) {
    case 0: row.Font1 = cell.font, row.Width1 = cell.width, row.Height1 = cell.height; break;
    case 1: row.Font2 = cell.font, row.Width2 = cell.width, row.Height2 = cell.height; break;
    default: row.Font3 = cell.font, row.Width3 = cell.width, row.Height3 = cell.height; break;
    }
}

QString describe(const FontCell& cell)
{
    return QStringLiteral("%1 %2x%3").arg(cell.font.isEmpty() ? loadText(langdef::TextNone) : cell.font)
        .arg(cell.width).arg(cell.height);
}

}  // namespace

// Compares the edited row with the others and writes nothing itself. The edited row is left out by
// its CommonID, so storeRow must set the number before this runs.
QStringList LanguageDefModel::SharedFontChanges(CVisuDoc* doc, Kind kind, const svLNGUDEFTAB& edited,
                                                std::vector<svLNGUDEFTAB>* changedRows)
{
    QStringList lines;
    CDaoUserRecordset* set = languageTable(doc);
    if (!set)
        return lines;
    // A graphic panel shares fonts 1 to 3 with their cells; the others the cell of font 1.
    const int shared = kind == Kind::Graphic ? 3 : 1;
    svLNGUDEFTAB other;
    set->Requery();
    for (int rc = set->Read(-2, &other); rc == 0; rc = set->Read(-3, &other)) {
        if (other.CommonID <= 0 || other.CommonID == edited.CommonID)
            continue;
        svLNGUDEFTAB changed = other;
        for (int i = 0; i < shared; ++i) {
            FontCell wanted = cellOf(edited, i);
            const FontCell before = cellOf(other, i);
            // Outside the graphic kind just the size is shared: if the edited cell is 8x16 and
            // another language has its own font at 6x12, that language keeps its font and becomes
            // 8x16.
            if (kind != Kind::Graphic)
                wanted.font = before.font;
            if (wanted == before)
                continue;
            lines << loadText(langdef::TextFontChange).arg(other.Name).arg(i + 1).arg(describe(before),
                                                                                    describe(wanted));
            setCell(changed, i, wanted);
        }
        // Rows go out whole, with the shared cells already replaced, so propagateCell can write
        // them as they are. Rows without a difference are left out and cause no write.
        if (changedRows && !(cellOf(changed, 0) == cellOf(other, 0) && cellOf(changed, 1) == cellOf(other, 1) &&
                             cellOf(changed, 2) == cellOf(other, 2)))
            changedRows->push_back(changed);
    }
    return lines;
}

int LanguageDefModel::propagateCell()
{
    CDaoUserRecordset* set = languageTable(m_doc);
    std::vector<svLNGUDEFTAB> others;
    const QStringList changes = SharedFontChanges(m_doc, m_kind, row, &others);
    // Also covers a missing table: SharedFontChanges then finds no rows, and set is not used
    // below.
    if (others.empty())
        return 0;
    // Named one by one, so that a change to another language is never a surprise.
    const unsigned rule = m_kind == Kind::Graphic ? langdef::TextGraphicFontsChanged : langdef::TextCellChanged;
    userPrompts().messageBox(loadText(langdef::TextWarningCaption),
                             loadText(rule) + QStringLiteral("\n\n") + changes.join(u'\n'), MessageBox::Ok);
    for (svLNGUDEFTAB& changed : others) {
        if (set->Write(changed.CommonID, &changed) != 0)
            return -1;
    }
    return 0;
}

// Runs inside the transaction opened by Store. It also changes row and the document's PROM slots,
// which Store puts right after a failure.
int LanguageDefModel::storeRow()
{
    CDaoUserRecordset* set = languageTable(m_doc);
    const qint32 before = currentId;
    qint32 number = currentId;
    if (number == 0) {
        number = FreeNumber();
        if (number == 0)
            return -1;
        // The slot is looked up again at store time, and just for a new language; an edited one
        // keeps its PromID. A result of 0 leaves the document's slots untouched.
        if (m_kind == Kind::Graphic) {
            row.PromID = qint16(m_doc->FindFreeLanguageSlot());
            if (row.PromID != 0)
                m_doc->setPromLanguage(row.PromID, qint16(number));
        }
    }
    row.CommonID = number;
    m_doc->setCurrentObjectId(number);
    // A graphic panel's language stored by the wizard becomes the current one; a new one is
    // not; an edited one keeps its mark, or the project would be left without a current language.
    if (m_kind == Kind::Graphic && (m_mode == 1 || before == 0))
        row.State = m_mode == 1 ? 1 : 0;
    if (set->Write(number, &row) != 0)
        return -1;
    if (propagateCell() != 0)
        return -1;
    return number;
}

int LanguageDefModel::Store()
{
    if (!m_doc || !m_doc->GetDatabase() || !languageTable(m_doc))
        return -1;
    const qint32 before = currentId;
    // Taken before storeRow can assign a slot, because the rollback of the database does not by
    // itself bring back values held by the document.
    const std::array<qint16, 4> slotsBefore{m_doc->promLanguage(1), m_doc->promLanguage(2), m_doc->promLanguage(3),
                                            m_doc->promLanguage(4)};
    int number = -1;
    {
        dao::Transaction tx(*m_doc->GetDatabase());
        if (tx.isActive())
            number = storeRow();
        // Three failures meet here: a transaction that did not start leaves number at -1, storeRow
        // may return -1, and the commit may fail. Putting currentId and CommonID back means a new
        // language is still new at the next attempt.
        if (number < 0 || !tx.commit()) {
            tx.rollback();
            currentId = before;
            row.CommonID = before;
            for (int slot = 1; slot <= 4; ++slot)
                m_doc->setPromLanguage(slot, slotsBefore[std::size_t(slot - 1)]);
            languageTable(m_doc)->Requery();
            return -1;
        }
    }
    if (CNameList* names = m_doc->nameList(TabLnguDef))
        names->OnUpdate();

    if (m_kind == Kind::Generic) {
        QString key = deviceKey;
        if (m_mode == 1 && key.isEmpty() && applicationLanguageKey)
            key = applicationLanguageKey().left(3);
        // Messages are imported when the key is not empty and differs from that of the last store.
        // Storing twice with "abc" imports once; changing to "xyz" imports again, and so does
        // returning to "abc" after a store without a key.
        if (!key.isEmpty() && (!m_storedOnce || key != m_lastKey))
            ImportDefaultSystemMessages(m_doc, number, key);
        m_lastKey = key;
        m_storedOnce = true;
    } else {
        for (int i = 0; i < 3; ++i)
            m_doc->setSystemFileLanguage(i + 1, qint16(systemLanguages[std::size_t(i)]));
    }
    // The sheet goes on as an edit of the row just made. Otherwise currentId would stay 0 and the
    // next Store would take another number. The generic kind enters its PROM slot here, after the
    // commit, while the graphic kind did so in storeRow.
    if (m_doc->currentCommand() == SheetCommand::New) {
        currentId = number;
        m_doc->setCurrentCommand(SheetCommand::Properties);
        if (m_kind == Kind::Generic && row.PromID != 0)
            m_doc->setPromLanguage(row.PromID, qint16(number));
    }
    if (m_kind == Kind::Graphic && m_doc->deviceFamily() == 2)
        writeSystemFile();
    modified = false;
    m_doc->LoadLanguageCharSets(-1);
    return number;
}

void LanguageDefModel::writeSystemFile() const
{
    // Only an existing PROJ.SDT is rewritten; the panel's setup makes it.
    const QString path = findCaseBlind(m_doc->GetProjectFolder(), QStringLiteral("PROJ.SDT"));
    if (path.isEmpty())
        return;
    PrivateProfile profile(path);
    for (int i = 0; i < 3; ++i) {
        // The values are indexes into the device's language list, while the entry names count from
        // 1. A language not chosen is written as -1.
        profile.writeString(QStringLiteral("SYSTEM"), QStringLiteral("LANGUAGE%1").arg(i + 1),
                            QString::number(systemLanguages[std::size_t(i)]));
    }
}

// Falls back to the document's own index when the table or one of the three languages is missing,
// or when no set matches the fonts.
int LanguageDefModel::DocumentLanguageSet(CVisuDoc* doc)
{
    if (!doc)
        return 0;
    const int known = doc->languageSet();
    CDaoUserRecordset* set = languageTable(doc);
    if (!set)
        return known;
    QStringList fonts;
    for (int number = 1; number <= 3; ++number) {
        svLNGUDEFTAB language;
        if (set->Read(number, &language) != 0)
            return known;
        fonts << language.Font1;
    }
    // The known set is tried first because sets 0 and 2 have equal fonts: a document on set 2
    // would otherwise be turned into set 0 by the search below.
    if (langdef::TextPanelSetFonts(known) == fonts)
        return known;
    for (int candidate = 0; candidate < langdef::TextPanelSetCount; ++candidate) {
        if (langdef::TextPanelSetFonts(candidate) == fonts)
            return candidate;
    }
    return known;
}

int LanguageDefModel::ReadTextPanel()
{
    languageSet = qBound(0, DocumentLanguageSet(m_doc), langdef::TextPanelSetCount - 1);
    // When language 1 is missing the default row stands in for it. That read leaves currentId at
    // 0, hence the assignment of 1 below.
    const int rc = Read(1) == 0 || Read(0) == 0 ? 0 : -1;
    currentId = 1;
    modified = true;
    return rc;
}

// Builds each row afresh from the table; from the edited row just the comment is taken, and it
// goes to language 1. Names, fonts and cells change when a set was chosen, otherwise the stored
// ones are written back.
int LanguageDefModel::StoreTextPanel()
{
    CDaoUserRecordset* set = languageTable(m_doc);
    if (!m_doc || !m_doc->GetDatabase() || !set)
        return -1;
    const QStringList fonts = langdef::TextPanelSetFonts(languageSet);
    dao::Transaction tx(*m_doc->GetDatabase());
    if (!tx.isActive())
        return -1;
    for (int number = 1; number <= 3; ++number) {
        svLNGUDEFTAB language;
        // A missing language starts from the default row.
        if (set->Read(number, &language) != 0 && set->Read(0, &language) != 0)
            return -1;
        // Needed after the fallback, as the default row brings its own number.
        language.CommonID = number;
        if (number == 1)
            language.Comment = row.Comment;
        if (setChanged && fonts.size() == 3) {
            language.Font1 = fonts[number - 1];
            language.Width1 = TextPanelWidth;
            language.Height1 = TextPanelHeight;
            language.Font2 = language.Font3 = language.Font4 = loadText(langdef::TextNone);
            language.Width2 = language.Height2 = language.Width3 = language.Height3 = 0;
            language.Width4 = language.Height4 = 0;
            // A missing name becomes an empty string instead of an access beyond the list, and a
            // long one is cut to 31 characters.
            language.Name = setNames.value(number - 1).left(31);
            language.State = language.PromID = number == 1 ? 1 : 0;
        }
        if (set->Write(number, &language) != 0)
            return -1;
        if (number == 1)
            row = language;
    }
    if (!tx.commit())
        return -1;
    // The choice counts as done after the commit, so a failed store keeps setChanged and the next
    // attempt writes the set again.
    setChanged = false;
    m_doc->setLanguageSet(languageSet);
    if (CNameList* names = m_doc->nameList(TabLnguDef))
        names->OnUpdate();
    modified = false;
    m_doc->LoadLanguageCharSets(-1);
    return 0;
}

int LanguageDefModel::Delete(qint32 id)
{
    CDaoUserRecordset* set = languageTable(m_doc);
    // Refusing 0 protects the default row, from which new languages are made. A deleted number
    // becomes free and FreeNumber can hand it out again.
    if (!set || id <= 0)
        return -1;
    svLNGUDEFTAB read;
    if (set->Read(id, &read) != 0 || set->Del(id, 0, true) != 0)
        return -1;
    set->Requery();
    if (CNameList* names = m_doc->nameList(TabLnguDef))
        names->OnUpdate();
    return 0;
}

int LanguageDefModel::CopyGraphicFonts(CVisuDoc* doc, qint32 number)
{
    CDaoUserRecordset* set = languageTable(doc);
    if (!set || !doc->GetDatabase())
        return -1;
    svLNGUDEFTAB edited;
    if (set->Read(number, &edited) != 0)
        return -1;
    // The rows are collected before the first write, so the walk over the table is finished when
    // its rows begin to change. The language itself is among them and gets its own values back;
    // Font4 is left alone.
    std::vector<svLNGUDEFTAB> rows;
    svLNGUDEFTAB other;
    set->Requery();
    for (int rc = set->Read(-2, &other); rc == 0; rc = set->Read(-3, &other)) {
        if (other.CommonID > 0)
            rows.push_back(other);
    }
    dao::Transaction tx(*doc->GetDatabase());
    if (!tx.isActive())
        return -1;
    for (svLNGUDEFTAB& language : rows) {
        language.Font1 = edited.Font1;
        language.Font2 = edited.Font2;
        language.Font3 = edited.Font3;
        language.Width1 = edited.Width1;
        language.Width2 = edited.Width2;
        language.Width3 = edited.Width3;
        language.Height1 = edited.Height1;
        language.Height2 = edited.Height2;
        language.Height3 = edited.Height3;
        if (set->Write(language.CommonID, &language) != 0)
            return -1;
    }
    return tx.commit() ? 0 : -1;
}
