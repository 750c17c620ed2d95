/*
 * Builds the colour table or the condition table anew from the groups that other rows refer to.
 * The old groups are copied from the document's array first. Then, in one transaction, the table
 * is dropped, the referring tables are walked, each group found is written from the copy into a
 * fresh set, and a row is written back if its group came out under another id. Groups that no walk
 * reaches are not stored again. A failure in a walk travels up to rebuild as RebuildFailed, which
 * undoes the table and the changed references together.
 */
#include "RebuildGroupTables.h"

#include "CDAOColorSet.h"
#include "CDAOConditionSet.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "MaintenanceDocument.h"
#include "ProjectSchema.h"
#include "UserMessages.h"

#include <QHash>

#include <vector>

namespace {

constexpr unsigned TextTidyingUp = 51648;
constexpr unsigned TextRebuildFailed = 51649;

enum : int {
    CodeErrorMsg = 'E',
    CodeStatusMsg = 'F',
    CodeSystemMsg = 'I',
    CodePage = 'P',
    CodeCondition = 133,
    CodeColor = 134,
    CodeStaticText = 138,
    CodeStaticLine = 140,
    CodeField = 144,
};

// Every reference to a colour group that the colour rebuild keeps, in walk order; a colour
// reference that another part of the project adds goes here.
enum class KeepColours {
    DefaultMessage,  // the default message row: the colours of states 1, 2 and 3
    WholeGroup,      // the group exactly as it is
    FirstColour,     // one colour: the first of the group
    FieldSlots,      // states 0, 1 and 2, plain colours promoted
};
// One walk over one table. The two message tables appear twice, since their default row and their
// other rows keep their colours by different rules.
struct ColourReference {
    int code;
    KeepColours keep;
};
// A table left out here loses the colour groups that only it refers to, as the old table is
// dropped. The field walk has to stay last: it changes states in the shared copy, and the message
// walks before it select colours by state or store them as they are.
constexpr ColourReference ColourReferences[] = {
    {CodeErrorMsg, KeepColours::DefaultMessage}, {CodeStatusMsg, KeepColours::DefaultMessage},
    {CodeErrorMsg, KeepColours::WholeGroup},     {CodeStatusMsg, KeepColours::WholeGroup},
    {CodeSystemMsg, KeepColours::FirstColour},   {CodeCondition, KeepColours::FirstColour},
    {CodeStaticText, KeepColours::FirstColour},  {CodeStaticLine, KeepColours::FirstColour},
    {CodePage, KeepColours::FirstColour},        {CodeField, KeepColours::FieldSlots},
};

// A failed read, store or write-back: the whole rebuild is undone.
struct RebuildFailed {
    // May be empty when the set that failed reports no error; rebuild then shows a general message
    // naming the table.
    dao::Error error;
};

// The rows of a table as they are now; the walks write back only after reading.
template <class Row>
std::vector<Row> readRows(MaintenanceDocument& document, int code)
{
    std::vector<Row> rows;
    CDaoUserRecordset* set = document.GetRecordsetForType(code);
    if (!set)
        return rows;
    // The qualified calls bypass any override in the set's own class, so that single rows are read
    // even from a set that otherwise works in groups.
    set->CDaoUserRecordset::Requery();
    Row row;
    // Read(-2) starts at the first row and Read(-3) moves on. A result of 0 delivers a row, a
    // positive one ends the loop normally and a negative one is an error.
    int rc = set->CDaoUserRecordset::Read(-2, &row);
    for (; rc == 0; rc = set->CDaoUserRecordset::Read(-3, &row))
        rows.push_back(row);
    if (rc < 0)
        throw RebuildFailed{set->LastError()};
    return rows;
}

// The set is not tested for null, because the rows handed in were read through that same set. A
// failed write throws and so undoes the whole rebuild.
template <class Row>
void writeBack(MaintenanceDocument& document, int code, long key, Row& row)
{
    CDaoUserRecordset* set = document.GetRecordsetForType(code);
    if (set->Write(key, &row) != 0)
        throw RebuildFailed{set->LastError()};
}

long recordCount(MaintenanceDocument& document, int code)
{
    CDaoUserRecordset* set = document.GetRecordsetForType(code);
    // A negative count is taken as 0, so that it cannot lower the sum that sets the length of the
    // bar.
    return set ? std::max(0L, set->GetRecordCount()) : 0;
}

// One counter over every walk; the bar moves at every tenth record.
class WalkProgress {
public:
    WalkProgress(const MaintenanceProgress& make, long records)
    {
        // With 57 records the range is 5, and the bar steps at records 10, 20, 30, 40 and 50; the
        // last seven do not move it.
        const int range = int(records / 10);
        m_bar = make ? make(TextTidyingUp, range) : startProgress(TextTidyingUp, range);
    }
    void count()
    {
        if (++m_counter % 10 == 0 && m_bar)
            m_bar->StepIt();
    }

private:
    std::unique_ptr<ProgressSink> m_bar;
    long m_counter = 0;
};

// The groups of a set's array, copied: the rebuild reads the old groups while the table
// is built anew, and changes states in its copy as the document's array would.
template <class Row>
class GroupCopy {
public:
    template <class Array>
    explicit GroupCopy(Array& array)
    {
        m_rows.reserve(std::size_t(array.GetSize()));
        for (int i = 0; i < array.GetSize(); ++i) {
            const Row* row = array.GetAt(i);
            // Rows without a positive group id are left out, so looking up group 0 finds nothing.
            if (row->ParentID <= 0)
                continue;
            // Positions are kept instead of pointers, because they stay valid when the row vector
            // is moved.
            m_groups[row->ParentID].push_back(int(m_rows.size()));
            m_rows.push_back(*row);
        }
    }
    // Positions of the group's rows in array order; empty when it is not stored.
    const std::vector<int>& group(qint32 id) const
    {
        // A shared empty vector lets the function return a reference for an unknown id too;
        // callers take an empty group as "not stored".
        static const std::vector<int> none;
        const auto it = m_groups.constFind(id);
        return it == m_groups.constEnd() ? none : *it;
    }
    // Gives access to the copy itself: a state changed here is seen by every later row that refers
    // to the same group.
    Row& at(int position) { return m_rows[std::size_t(position)]; }

private:
    std::vector<Row> m_rows;
    QHash<qint32, std::vector<int>> m_groups;
};

// Stores the rows as one group and returns its id, which is read back from the first row after the
// write. The rows are passed by pointer for that reason and may be changed. The vector must not be
// empty, since the first list entry would then be the closing null; callers test for that.
template <class Set, class Row>
qint32 storeDescription(Set& fresh, std::vector<Row>& rows)
{
    std::vector<Row*> list;
    list.reserve(rows.size() + 1);
    for (Row& row : rows)
        list.push_back(&row);
    // The set takes the list without a length, so the null marks its end.
    list.push_back(nullptr);
    if (fresh.Write(list.data()) != 0)
        throw RebuildFailed{fresh.LastError()};
    return list.front()->ParentID;
}

// Carries the colour groups over into the fresh set, one walk per entry of ColourReferences. In
// each walk a reference whose group is not in the copy becomes 0, and a row is written back only
// when its id differs from the one it had.
class ColorRebuild {
public:
    ColorRebuild(MaintenanceDocument& document, CDAOColorSet& fresh, GroupCopy<svColor>& colours, WalkProgress& progress)
        : m_doc(document), m_fresh(fresh), m_colours(colours), m_progress(progress)
    {
    }

    void run()
    {
        for (const ColourReference& reference : ColourReferences) {
            switch (reference.keep) {
            case KeepColours::DefaultMessage: defaultMessageColours(reference.code); break;
            case KeepColours::WholeGroup: messageColours(reference.code); break;
            case KeepColours::FirstColour: firstColours(reference.code); break;
            case KeepColours::FieldSlots: fieldColours(); break;
            }
        }
    }

private:
    // A colour of a group, or a copy of the group's first colour with the state wanted.
    svColor withState(const std::vector<int>& group, int position, quint8 state)
    {
        // A position of -1 means that no colour was found for the state, and the first one stands
        // in; the group must not be empty. The state is set on a copy, so the stored group keeps
        // its own.
        svColor colour = position >= 0 ? m_colours.at(position) : m_colours.at(group.front());
        colour.State = state;
        return colour;
    }

    // Takes the colour by value, because the new id is read from it after the write and the copied
    // group must keep its old one.
    qint32 storeSingle(svColor colour)
    {
        if (m_fresh.Write(colour.ParentID, &colour) != 0)
            throw RebuildFailed{m_fresh.LastError()};
        return colour.ParentID;
    }

    // The default message rows: the colours of states 1, 2 and 3, in that order.
    void defaultMessageColours(int code)
    {
        CDaoUserRecordset* set = m_doc.GetRecordsetForType(code);
        svERRORMSG row;
        // A default row that is missing or has no colour is simply left alone; it does not fail
        // the rebuild.
        if (!set || set->CDaoUserRecordset::Read(0, &row) != 0 || row.ColorID < 1)
            return;
        const std::vector<int>& group = m_colours.group(row.ColorID);
        qint32 id = 0;
        if (!group.empty()) {
            std::vector<svColor> chosen;
            // The first colour with each state is taken. A group with states 1 and 3 is stored as
            // three colours: state 1, a copy of the group's first colour as state 2, and state 3.
            for (quint8 state = 1; state <= 3; ++state) {
                int found = -1;
                for (int p : group) {
                    if (m_colours.at(p).State == state) {
                        found = p;
                        break;
                    }
                }
                chosen.push_back(withState(group, found, state));
            }
            id = storeDescription(m_fresh, chosen);
        }
        if (id != row.ColorID) {
            row.ColorID = id;
            writeBack(m_doc, code, -1, row);
        }
    }

    // The other message rows keep their colour group exactly as it is.
    void messageColours(int code)
    {
        for (svERRORMSG& row : readRows<svERRORMSG>(m_doc, code)) {
            // The default row is passed over here, having been dealt with by the DefaultMessage
            // walk. These rows are not counted for the bar either, and its range leaves them out.
            if (row.CommonID < 1 || row.ColorID < 1)
                continue;
            const std::vector<int>& group = m_colours.group(row.ColorID);
            std::vector<svColor> colours;
            for (int p : group)
                colours.push_back(m_colours.at(p));
            const qint32 id = colours.empty() ? 0 : storeDescription(m_fresh, colours);
            if (id != row.ColorID) {
                row.ColorID = id;
                writeBack(m_doc, code, row.CommonID, row);
            }
        }
    }

    void firstColours(int code)
    {
        // Connects a table code with its row type. A new FirstColour entry in ColourReferences
        // needs a case here as well; without one, a debug build stops at the assertion, and a
        // build without assertions skips the table.
        switch (code) {
        case CodeSystemMsg: singleColours<svSYSTEMMSG>(code); break;
        case CodeCondition: singleColours<svCondition>(code); break;
        case CodeStaticText: singleColours<svSTAPAG>(code); break;
        case CodeStaticLine: singleColours<svSTALINE>(code); break;
        case CodePage: singleColours<svFTAST>(code); break;
        default: Q_ASSERT_X(false, "firstColours", "a reference table without its row type"); break;
        }
    }

    // Rows that refer to one colour: the first of its group.
    template <class Row>
    void singleColours(int code)
    {
        for (Row& row : readRows<Row>(m_doc, code)) {
            m_progress.count();
            qint32 owner;
            long key;
            // Decided at compile time for each row type: rows with a [CommonID] use it both as
            // owner and as key, the others belong to [ParentID] and are written back under their
            // own [ID].
            if constexpr (requires { row.CommonID; }) {
                owner = row.CommonID;
                key = row.CommonID;
            } else {
                owner = row.ParentID;
                key = row.ID;
            }
            if (owner < 1 || row.ColorID < 1)
                continue;
            const std::vector<int>& group = m_colours.group(row.ColorID);
            // Only the front colour goes into the fresh set; a group of three shrinks to one here,
            // unless another walk stores it whole.
            const qint32 id = group.empty() ? 0 : storeSingle(m_colours.at(group.front()));
            if (id != row.ColorID) {
                row.ColorID = id;
                writeBack(m_doc, code, key, row);
            }
        }
    }

    // Fields: three colours for states 0, 1 and 2; a group of plain colours gets its
    // second and third colour promoted to states 1 and 2.
    void fieldColours()
    {
        for (svDDIB& row : readRows<svDDIB>(m_doc, CodeField)) {
            m_progress.count();
            if (row.ParentID < 1 || row.ColorID < 1)
                continue;
            const std::vector<int>& group = m_colours.group(row.ColorID);
            qint32 id = 0;
            if (!group.empty()) {
                // Positions of the colours chosen for states 0, 1 and 2, with -1 for none yet.
                // fromPlain marks the slots that were filled by a colour of state 0.
                int slot[3] = {-1, -1, -1};
                bool fromPlain[3] = {false, false, false};
                for (int p : group) {
                    svColor& colour = m_colours.at(p);
                    if (colour.State == 1 && slot[1] < 0) {
                        slot[1] = p;
                    } else if (colour.State == 2 && slot[2] < 0) {
                        slot[2] = p;
                    } else if (colour.State == 0) {
                        // Plain colours fill the slots in turn only while no colour with a state
                        // of its own has come between. States 0, 0, 0 become 0, 1, 2. With 0, 1, 0
                        // the last colour is not used, and state 2 is made from the first.
                        if (slot[0] < 0 && slot[1] < 0 && slot[2] < 0) {
                            slot[0] = p;
                            fromPlain[0] = true;
                        } else if (slot[0] >= 0 && slot[1] < 0 && slot[2] < 0) {
                            // The promotion changes the shared copy. A later field with the same
                            // group then meets states 0, 1, 2 and picks the same three colours, so
                            // the outcome does not depend on how many fields share the group.
                            colour.State = 1;
                            slot[1] = p;
                            fromPlain[1] = true;
                        } else if (fromPlain[0] && fromPlain[1] && slot[2] < 0) {
                            colour.State = 2;
                            slot[2] = p;
                        }
                    }
                }
                // Three colours are stored in every case; a slot still at -1 is filled from the
                // group's first colour.
                std::vector<svColor> chosen;
                for (quint8 state = 0; state < 3; ++state)
                    chosen.push_back(withState(group, slot[state], state));
                id = storeDescription(m_fresh, chosen);
            }
            if (id != row.ColorID) {
                row.ColorID = id;
                writeBack(m_doc, CodeField, row.ID, row);
            }
        }
    }

    MaintenanceDocument& m_doc;
    CDAOColorSet& m_fresh;
    GroupCopy<svColor>& m_colours;
    WalkProgress& m_progress;
};

// Carries the condition groups over into the fresh set: first those the pages name in [DarkID],
// then those the fields name in [ConditionID] and [DarkID]. Other groups are not stored again.
class ConditionRebuild {
public:
    ConditionRebuild(MaintenanceDocument& document, CDAOConditionSet& fresh, GroupCopy<svCondition>& conditions,
                     WalkProgress& progress)
        : m_doc(document), m_fresh(fresh), m_conditions(conditions), m_progress(progress)
    {
    }

    void run()
    {
        for (svFTAST& page : readRows<svFTAST>(m_doc, CodePage)) {
            m_progress.count();
            if (page.CommonID < 1 || page.DarkID < 1)
                continue;
            if (restore(&page.DarkID))
                writeBack(m_doc, CodePage, page.CommonID, page);
        }
        for (svDDIB& field : readRows<svDDIB>(m_doc, CodeField)) {
            m_progress.count();
            if (field.ParentID < 1)
                continue;
            // A field can name two groups. Both are restored before the row is written, so it goes
            // back once with both new ids.
            bool changed = false;
            if (field.ConditionID >= 1)
                changed |= restore(&field.ConditionID);
            if (field.DarkID >= 1)
                changed |= restore(&field.DarkID);
            if (changed)
                writeBack(m_doc, CodeField, field.ID, field);
        }
    }

private:
    // Stores the group whole, however many conditions it has; true when its id changed.
    bool restore(qint32* reference)
    {
        std::vector<svCondition> rows;
        for (int p : m_conditions.group(*reference))
            rows.push_back(m_conditions.at(p));
        // A reference to a group that is not in the copy becomes 0 and counts as changed, so the
        // row loses the dangling id.
        const qint32 id = rows.empty() ? 0 : storeDescription(m_fresh, rows);
        if (id == *reference)
            return false;
        *reference = id;
        return true;
    }

    MaintenanceDocument& m_doc;
    CDAOConditionSet& m_fresh;
    GroupCopy<svCondition>& m_conditions;
    WalkProgress& m_progress;
};

// The document's set reads the table afresh on its next use.
void rebind(CDaoUserRecordset& set, const TableDefinition& definition, dao::Database* db)
{
    set.Close();
    // Init is called only if closing has left the set without its definition and database.
    if (!set.IsInit())
        set.Init(definition, db);
}

// Drops the table, runs the walks into a fresh set and commits; on failure everything
// goes back and the document's set is bound as before.
template <class Set, class Walk>
int rebuild(MaintenanceDocument& document, Set& documentSet, const TableDefinition& definition, Walk&& walk)
{
    // The caller must have copied the old groups already and checked that there is a database. The
    // walk receives the fresh set and reports failure by throwing RebuildFailed, the one exception
    // that is caught here and leads to the rollback.
    dao::Database* db = document.GetProjectDatabase();
    dao::Error error;
    if (!db->begin(&error)) {
        DisplayDaoException(error);
        return -1;
    }
    try {
        // Closed before the drop, since SQLite refuses to drop a table that a running statement
        // still reads.
        documentSet.Close();
        if (!db->dropTable(definition.tableName(), &error))
            throw RebuildFailed{error};
        Set fresh(definition, db);
        fresh.SetDisplayMode(0);
        // The walk writes the changed references back inside this transaction, so ids and groups
        // become valid together or not at all.
        walk(fresh);
        fresh.Close();
        if (!db->commit(&error))
            throw RebuildFailed{error};
    } catch (const RebuildFailed& failed) {
        // The rollback comes before the rebinding, so that the document's set finds the old table
        // again.
        db->rollback();
        rebind(documentSet, definition, db);
        if (failed.error)
            DisplayDaoException(failed.error);
        else
            DisplayUserMessage(TextRebuildFailed, CaptionError, 0, definition.tableName());
        return -1;
    }
    rebind(documentSet, definition, db);
    return 0;
}

}  // namespace

int RebuildColorTable(MaintenanceDocument& document, const MaintenanceProgress& progress)
{
    // The cast gives null both for a missing set and for one of another class. Without the array
    // or a database nothing is touched and the result is 1, apart from 0 for done and -1 for
    // failed.
    auto* colours = dynamic_cast<CDAOColorSet*>(document.GetRecordsetForType(CodeColor));
    CVColorArray* array = colours ? colours->GetColorArray() : nullptr;
    if (!array || !document.GetProjectDatabase())
        return 1;
    GroupCopy<svColor> copy(*array);
    long records = 0;
    // These are the tables whose walks call count(); a walk that starts or stops counting needs
    // the same change here, or the bar no longer matches.
    for (int code : {int(CodeField), int(CodePage), int(CodeStaticLine), int(CodeStaticText), int(CodeCondition),
                     int(CodeSystemMsg)})
        records += recordCount(document, code);
    WalkProgress bar(progress, records);
    return rebuild(document, *colours, VCOLOR_Def, [&](CDAOColorSet& fresh) {
        ColorRebuild(document, fresh, copy, bar).run();
    });
}

int RebuildConditionTable(MaintenanceDocument& document, const MaintenanceProgress& progress)
{
    auto* conditions = dynamic_cast<CDAOConditionSet*>(document.GetRecordsetForType(CodeCondition));
    CVConditionArray* array = conditions ? conditions->GetConditionArray() : nullptr;
    if (!array || !document.GetProjectDatabase())
        return 1;
    // Taken before rebuild closes the document's set and drops the table, because the walks have
    // no other source for the old groups.
    GroupCopy<svCondition> copy(*array);
    // Both tables walked are counted in full, as count() is called before a row is skipped.
    WalkProgress bar(progress, recordCount(document, CodeField) + recordCount(document, CodePage));
    return rebuild(document, *conditions, VCONDITION_Def, [&](CDAOConditionSet& fresh) {
        ConditionRebuild(document, fresh, copy, bar).run();
    });
}
