/*
 * Runs the phases of a search for the uses of one project object and hands its hits, as numbered
 * lines, to a sink. The caption texts are loaded first into one flat list; the phases take its
 * entries in order, so phase number and caption position must stay in step. A letter derived from
 * the object's kind sorts it into a group and starts its reference text. Rows come from the pool
 * of record sets, and the helpers word them as pages, fields and owners, with placeholder texts
 * where no single one can be named. A run resets its count and cache itself, so a search can be
 * repeated.
 */
#include "WhereUsedSearch.h"

#include "LanguagePack.h"
#include "MessageFormat.h"
#include "WhereUsedSets.h"
#include "WhereUsedTexts.h"

using dao::Compare;
using dao::Filter;

namespace {

// The order counts: the phases take the joined items by position, so moving an id or changing a
// text's number of items shifts the captions of the phases after it.
constexpr unsigned CaptionTexts[] = {569, 525, 10001, 10002, 10009, 10014, 10015, 10018, 10019, 10003,
                                     10004, 10005, 10006, 10011, 10008, 10020, 10021, 583, 584};

// Text 525 is the report's "Multiplexed": the caption list it names here has an id of our own.
unsigned ownTextId(unsigned id)
{
    // Only the loading is redirected. The start index is still stored under 525, so callers of
    // item() keep using that id.
    return id == 525 ? WhereUsedText::CaptionMultiplex : id;
}

}  // namespace

// The letter also begins the reference text: kind 23 with id 12 gives "A12". Kinds 13 and 14 get
// different letters although they share a table, while 15 and 16 share both. Kind 27 gets the
// value 1, which is no readable letter and serves only as a mark for isPc().
char WhereUsedKindLetter(int kind)
{
    switch (kind) {
    case 5: return 'P';
    case 13: return 'T';
    case 14: return 'g';
    case 15: case 16: return 'G';
    case 17: return 'B';
    case 18: return 'p';
    case 19: return 'C';
    case 22: return 'D';
    case 23: return 'A';
    case 25: return 'S';
    case 27: return 1;
    default: return 0;
    }
}

// Has to cover the same kinds as WhereUsedKindLetter, so that a kind with a letter also has a
// table.
const TableDefinition* WhereUsedKindTable(int kind)
{
    switch (kind) {
    case 5: return &VFTAST_Def;
    case 13: case 14: return &VTMIB_Def;
    case 15: case 16: return &VGMIB_Def;
    case 17: return &VBMIB_Def;
    case 18: return &VPMIB_Def;
    case 19: return &VHMIB_Def;
    case 22: return &VDMIB_Def;
    case 23: return &VAMIB_Def;
    case 25: return &VSMIB_Def;
    case 27: return &VPC_Def;
    default: return nullptr;
    }
}

// ---- Captions

void WhereUsedCaptions::LoadCaptionList(unsigned textId)
{
    // The added comma makes the split end in an empty item, which stops the loop below. "a,b"
    // becomes "a,b," and gives a and b; "a,,b" gives only a, since the first empty item ends the
    // list.
    QString text = loadText(ownTextId(textId));
    if (!text.endsWith(u','))
        text += u',';
    // Stored before the items are appended, so it is the index of this text's first item.
    m_starts.insert(textId, int(m_captions.size()));
    for (const QString& item : text.split(u',')) {
        if (item.isEmpty())
            break;
        m_captions.append(item);
    }
}

void WhereUsedCaptions::LoadAll()
{
    // Both are cleared together because the start indexes are positions in the caption list; this
    // also lets the texts be loaded again, for instance after a change of language.
    m_captions.clear();
    m_starts.clear();
    for (const unsigned id : CaptionTexts)
        LoadCaptionList(id);
    // The item is removed from the copy only. The start indexes count positions in the full list,
    // so removing it there would make item() return wrong captions for the texts that follow.
    m_phaseCaptions = m_captions;
    if (const QString users = item(10008, 2); !users.isEmpty())
        m_phaseCaptions.removeAt(m_starts.value(10008) + 2);
}

QString WhereUsedCaptions::item(unsigned textId, int offset) const
{
    // An id that was not loaded gives -1 and so an empty string. Example for the loop below: with
    // this text starting at 3 and the next at 7, offset 3 gives item 6, but offset 4 gives index
    // 7, where the next text starts, and so nothing. The hash has no order, so the starts are all
    // compared.
    const int start = m_starts.value(textId, -1);
    const int index = start + offset;
    if (start < 0 || index >= int(m_captions.size()))
        return QString();
    // An item past the end of its own text belongs to the next text: not this one's.
    for (auto it = m_starts.cbegin(); it != m_starts.cend(); ++it)
        if (it.value() > start && it.value() <= index)
            return QString();
    return m_captions.at(index);
}

// ---- The search

WhereUsedSearch::WhereUsedSearch(const WhereUsedProject& project, const WhereUsedCaptions& captions, int kind,
                                 qint32 id, const QString& name)
    : m_project(project), m_captions(captions), m_kind(kind), m_id(id), m_name(name),
      m_letter(WhereUsedKindLetter(kind)),
      m_reference(QString(QChar(m_letter)) + QString::number(id)), m_sets(std::make_unique<SetPool>(project.db))
{
}

// Defined here and not in the header, because the unique_ptr needs the complete SetPool type to
// delete it.
WhereUsedSearch::~WhereUsedSearch() = default;

bool WhereUsedSearch::isVariable() const { return m_letter == 'A' || m_letter == 'D' || m_letter == 'S'; }

bool WhereUsedSearch::isListObject() const
{
    switch (m_letter) {
    case 'B': case 'C': case 'G': case 'T': case 'g': case 'p': return true;
    default: return false;
    }
}

// A PLC address has no letter that a text could name.
bool WhereUsedSearch::matches(const QString& text) const
{
    // The whole text has to be equal, so "A12" is not found in "A123".
    return !isPc() && text.compare(m_reference, Qt::CaseInsensitive) == 0;
}

QString WhereUsedSearch::currentCaption() const
{
    // nextPhase() has already advanced the counter past the running phase, so its caption is one
    // below the counter. A counter of 0 means that there is no caption.
    const QStringList& all = m_captions.phaseCaptions();
    return m_counter >= 1 && m_counter <= all.size() ? all.at(m_counter - 1) : QString();
}

QString WhereUsedSearch::previousCaption() const
{
    const QStringList& all = m_captions.phaseCaptions();
    return m_counter >= 2 && m_counter - 1 <= all.size() ? all.at(m_counter - 2) : QString();
}

void WhereUsedSearch::nextPhase(bool first)
{
    const QStringList& all = m_captions.phaseCaptions();
    if (first)
        m_counter = 0;
    // With the captions used up, the counter returns to 0: that phase has an empty caption and
    // leaves the status line as it was, and the next call starts again at the first caption.
    if (m_counter < all.size()) {
        m_status = loadText(WhereUsedText::StatusPrefix) + all.at(m_counter);
        ++m_counter;
        if (m_sink)
            m_sink->ShowStatus(m_status);
    } else {
        m_counter = 0;
    }
}

void WhereUsedSearch::addResult(const QString& description)
{
    const QString line =
        formatMessage(loadText(WhereUsedText::ResultLine), {m_results + 1, currentCaption(), description});
    if (!m_sink || m_sink->AddLine(line))
        ++m_results;
}

int WhereUsedSearch::RunSearch(Sink* sink)
{
    m_sink = sink;
    m_results = 0;
    m_recipeStructure = false;
    // Field uses are cached for one run only. Dropping them here and at the end makes the next run
    // read the project afresh.
    m_fieldUses.reset();
    // nextPhase() is called for phases without a search too, such as 6 or 13, since each of them
    // still takes up a caption. Skipping the call there would put later hits under the wrong
    // caption.
    for (int phase = 1; phase <= 57; ++phase) {
        nextPhase(phase == 1);
        switch (phase) {
        case 1: SearchFunctionParameters(); break;
        case 2: SearchMultiplex(); break;
        case 3: SearchDefaultMessageTexts(); break;
        case 4: SearchMessages(true); break;
        case 5: SearchMessages(false); break;
        // The second argument takes the state values that DescribeFieldPosition() labels: 0, 64,
        // 32, 96, 16, 80 and, in phase 55, 1.
        case 7: SearchPages(7, 0); break;
        case 8: SearchPages(8, 64); break;
        case 9: SearchPages(9, 32); break;
        case 10: SearchPages(10, 96); break;
        case 11: SearchPages(11, 16); break;
        case 12: SearchPages(12, 80); break;
        case 18: case 19: case 20: SearchScaleLimits(phase); break;
        case 21: SearchDynamicMenus(); break;
        case 23: case 24: case 25: case 26: SearchAddressUsers(phase); break;
        case 27: SearchCollections(); break;
        case 29: SearchRecipes(); break;
        case 30: SearchDrivers(); break;
        case 51: SearchProjectInfo(); break;
        case 52: SearchFunctionKeys(); break;
        case 55: SearchPages(55, 1); break;
        case 56: SearchConditions(true); break;
        case 57: SearchConditions(false); break;
        default: break;
        }
    }
    m_sink = nullptr;
    m_fieldUses.reset();
    return m_results;
}

// ---- Helpers

void WhereUsedSearch::GetPageKindName(QString* text, const svFTAST& page)
{
    // A state without a name leaves the text untouched. Callers rely on this: they preset a
    // placeholder, or an empty string they can test afterwards.
    unsigned id = 0;
    switch (page.State) {
    case 0: id = WhereUsedText::KindPage; break;
    case 16: id = WhereUsedText::KindPrintPage; break;
    case 32: id = 578; break;
    case 64: id = 577; break;
    case 96: id = 579; break;
    default: return;
    }
    *text = loadText(id);
}

void WhereUsedSearch::GetFieldTypeName(QString* text, quint8 code)
{
    // As with the page kinds, an unknown code keeps whatever the caller put into the text.
    unsigned id = 0;
    switch (code) {
    case 0: id = 51229; break;
    case 1: id = 51413; break;
    case 2: id = 51414; break;
    case 3: id = 51415; break;
    case 4: id = 51416; break;
    case 5: id = 51411; break;
    case 6: id = WhereUsedText::FieldString; break;
    case 7: id = WhereUsedText::FieldTextList; break;
    case 8: id = 66; break;
    case 9: id = WhereUsedText::FieldBarGraph; break;
    case 10: id = WhereUsedText::FieldCurve; break;
    case 11: id = 26; break;
    case 12: id = WhereUsedText::FieldPointer; break;
    case 73: id = 51633; break;
    case 83: id = 51632; break;
    case 87: id = 51655; break;
    default: return;
    }
    *text = loadText(id);
}

// [Display] when it is above 5 as a signed byte, else [Type].
quint8 WhereUsedSearch::fieldKindCode(const svFIELD& field)
{
    // Display 8 gives 8, while Display 3 with Type 1 gives 1. A Display of 128 or more is negative
    // as a signed byte, so Type is used then as well.
    return qint8(field.Display) > 5 ? field.Display : field.Type;
}

bool WhereUsedSearch::readField(const svDDIB& element, svFIELD* field)
{
    // Keys of 0 or less are refused before the read, because the record set takes negative values
    // as moves: SetPool::query() steps through its rows with -2 and -3. A missing table also ends
    // in false.
    const qint32 key = element.FieldID != 0 ? element.FieldID : element.ID;
    return key > 0 && m_sets->read(VFIELD_Def, key, field) == 0;
}

bool WhereUsedSearch::readPage(qint32 id, svFTAST* page)
{
    return id > 0 && m_sets->read(VFTAST_Def, id, page) == 0;
}

QString WhereUsedSearch::DescribeFieldPosition(quint8 state, QString* label, QString* pageName, svFIELD* field,
                                               const svFTAST& page)
{
    // Works on the caller's data: for states 16 and 80 the field's edges are overwritten with
    // converted values and the page name may change. Pass a field as read from the table, since a
    // second call would convert it twice.
    unsigned id = 0;
    switch (state) {
    case 0: id = WhereUsedText::KindPage; break;
    case 1: id = WhereUsedText::KindDialogPage; break;
    case 2: id = 51884; break;
    case 3: id = 51885; break;
    case 16: id = WhereUsedText::KindPrintRecord; break;
    case 32: id = 578; break;
    case 64: id = 577; break;
    case 80: id = 51887; break;
    case 96: id = 579; break;
    default: break;
    }
    *label = id ? loadText(id) : QString();
    if (state == 16 || state == 80) {
        int columns = 6;
        int lines = 0;
        bool found = false;
        bool matched = false;
        if (page.CommonID != 0) {
            // The first print record on the page decides.
            m_sets->query<svPRINTRECORD>(VPRINTRECORD_Def, Filter::equals(u"[TabPageID]", page.CommonID),
                                         [&](const svPRINTRECORD& record) {
                                             // The query cannot be stopped early, so later rows
                                             // are ignored here. The flag is set before the head
                                             // page is tested: if the first record has none, the
                                             // defaults apply even when a later record has one.
                                             if (matched)
                                                 return;
                                             matched = true;
                                             if (record.HeadPageID <= 0)
                                                 return;
                                             found = true;
                                             *pageName = record.Name;
                                             columns = record.Border;
                                             svFTAST head;
                                             lines = readPage(record.HeadPageID, &head) ? head.Lines : 0;
                                         });
        }
        // Without a head page the offset is 6 columns and 0 lines, and a page name such as
        // "Report__Tab" is shown as "Report".
        if (!found) {
            columns = 6;
            lines = 0;
            if (pageName->endsWith(QStringLiteral("__Tab"), Qt::CaseInsensitive))
                pageName->chop(5);
        }
        // An unreadable language definition converts with cells of 8 x 8.
        svLNGUDEFTAB language;
        int width = 8, height = 8;
        if (m_sets->read(VLNGUDEFTAB_Def, m_project.language, &language) == 0) {
            width = language.Width1;
            height = language.Height1;
        }
        // Shift first, then scale: with 6 columns and a width of 8, Left 10 becomes 128 and Right
        // 20 becomes 208. The offset cancels out in the size printed below, which is 80 wide.
        field->Left = qint16((field->Left + columns) * width);
        field->Right = qint16((field->Right + columns) * width);
        field->Top = qint16((field->Top + lines) * height);
        field->Bottom = qint16((field->Bottom + lines) * height);
    }
    return formatMessage(QStringLiteral("= %d, %d; %d x %d"),
                         {int(field->Left), int(field->Top), field->Right - field->Left, field->Bottom - field->Top});
}

// The text is filled in either way; false only says that no owner was found and that it holds the
// unknown wording.
bool WhereUsedSearch::DescribeFunctionOwner(qint32 owner, int position, QString* text)
{
    const QString unknownName = loadText(571);
    const QString unknownPlace = loadText(WhereUsedText::UnknownPlace);
    const Filter byOwner = Filter::equals(u"[FktID]", owner);
    const QString variables = m_captions.item(10004, 0) + u'\\';

    // One table after the other: the first with a row is the owner's; its name only
    // when exactly one row names the owner.
    auto ownerIn = [&]<class Row>(const TableDefinition& def, const QString& place) {
        // One row gives its name; a second or later row puts the unknown name back, as the owner
        // is then ambiguous. The place is reported all the same.
        int count = 0;
        QString name = unknownName;
        m_sets->query<Row>(def, byOwner, [&](const Row& row) {
            name = ++count == 1 ? row.Name : unknownName;
        });
        if (count > 0)
            *text = formatMessage(loadText(WhereUsedText::FunctionOwner), {position, place, name});
        return count > 0;
    };
    // The row type cannot be deduced from the arguments, hence the explicit template call. The ||
    // chain stops at the first table with a row, so the order of the tables decides and later ones
    // are not read.
    if (ownerIn.template operator()<svERRORMSG>(VERRORMSG_Def, m_captions.item(10001, 1)) ||
        ownerIn.template operator()<svSTATUSMSG>(VSTATUSMSG_Def, m_captions.item(10001, 2)) ||
        ownerIn.template operator()<svSYSTEMMSG>(VSYSTEMMSG_Def, m_captions.item(10001, 3)) ||
        ownerIn.template operator()<svFTAST>(VFTAST_Def, loadText(32786)) ||
        ownerIn.template operator()<svDMIB>(VDMIB_Def, variables + m_captions.item(10004, 1)) ||
        ownerIn.template operator()<svAMIB>(VAMIB_Def, variables + m_captions.item(10004, 2)) ||
        ownerIn.template operator()<svSMIB>(VSMIB_Def, variables + m_captions.item(10004, 4)))
        return true;
    // This owner is recognised by an id in the project info, not by a row that carries the
    // function id.
    if (owner == m_project.info.Anker03ID) {
        const QString place = m_captions.item(10008, 0) + u'\\' + m_captions.item(10008, 1) + u'\\' +
                              loadText(WhereUsedText::UserManagement);
        *text = formatMessage(loadText(WhereUsedText::EntryOf), {position, place});
        return true;
    }
    if (ownerIn.template operator()<svFASTKEY>(VFASTKEY_Def, loadText(WhereUsedText::FunctionKeys)))
        return true;
    const std::vector<svSOFTKEY> keys = m_sets->rows<svSOFTKEY>(VSOFTKEY_Def, byOwner);
    if (!keys.empty()) {
        QString key = unknownName;
        QString page = loadText(WhereUsedText::UnknownPage);
        QString kind = unknownPlace;
        // Details are given only for a single key; with several, the placeholders above stay.
        // Index counts from 0 and is shown from 1, so Index 0 is key 1.
        if (keys.size() == 1) {
            key = formatMessage(loadText(WhereUsedText::SoftkeyNumber), {keys.front().Index + 1});
            svFTAST row;
            if (readPage(keys.front().ParentID, &row)) {
                page = u'"' + row.Name + u'"';
                GetPageKindName(&kind, row);
            }
        }
        *text = formatMessage(loadText(WhereUsedText::SoftkeyOwner), {position, key, kind, page});
        return true;
    }
    const std::vector<svDDIB> elements = m_sets->rows<svDDIB>(VDDIB_Def, byOwner);
    if (!elements.empty()) {
        QString kind = unknownPlace;
        QString type = loadText(WhereUsedText::UnknownField);
        QString name = unknownName;
        QString where = QStringLiteral("x = ?~???, y = ?~???");
        // Page and field are read independently, so one can be named while the other keeps its
        // placeholder.
        if (elements.size() == 1) {
            svFTAST page;
            if (readPage(elements.front().ParentID, &page)) {
                name = u'"' + page.Name + u'"';
                GetPageKindName(&kind, page);
            }
            svFIELD field;
            if (readField(elements.front(), &field)) {
                GetFieldTypeName(&type, field.Display);
                where = formatMessage(QStringLiteral("x = %d-%d, y = %d-%d"),
                                      {int(field.Left), int(field.Right), int(field.Top), int(field.Bottom)});
            }
        }
        *text = formatMessage(loadText(WhereUsedText::FieldOwner), {position, type, kind, name, where});
        return true;
    }
    *text = formatMessage(loadText(WhereUsedText::FunctionOwner), {position, unknownPlace, unknownName});
    return false;
}

bool WhereUsedSearch::ListConditionUsers(QStringList* kinds, QStringList* descriptions, qint32 conditionSet)
{
    // The two lists run in parallel: entry i of one belongs to entry i of the other, so each hit
    // has to append to both.
    kinds->clear();
    descriptions->clear();
    m_sets->query<svFTAST>(VFTAST_Def, Filter::equals(u"[DarkID]", conditionSet), [&](const svFTAST& page) {
        kinds->append(loadText(WhereUsedText::KindPage));
        descriptions->append(u'"' + page.Name + u'"');
    });
    // One filter with "or", not two queries, so an element that names the set in both columns is
    // listed once.
    m_sets->query<svDDIB>(
        VDDIB_Def, Filter::equals(u"[DarkID]", conditionSet) || Filter::equals(u"[ConditionID]", conditionSet),
        [&](const svDDIB& element) {
            QString kind = loadText(WhereUsedText::UnknownPlace);
            QString description = loadText(571);
            svFTAST page;
            if (readPage(element.ParentID, &page)) {
                // Starts empty so that a page state without a name leaves just the quoted page
                // name, with no leading blank.
                QString name;
                GetPageKindName(&name, page);
                kind = (name.isEmpty() ? QString() : name + u' ') + u'"' + page.Name + u'"';
            }
            svFIELD field;
            if (readField(element, &field)) {
                QString type;
                GetFieldTypeName(&type, fieldKindCode(field));
                description = formatMessage(QStringLiteral("%s (x = %d-%d, y = %d-%d)"),
                                            {type, int(field.Left), int(field.Right), int(field.Top),
                                             int(field.Bottom)});
            }
            kinds->append(kind);
            descriptions->append(description);
        });
    return !kinds->isEmpty();
}
