// Tidy-up of detached records: rows whose first field is negative go, table by table.
#include "DeleteNegativeIdRecords.h"
#include "MaintenanceFixture.h"
#include "ProjectSchema.h"

namespace {

// Records the progress the tidy-up shows.
struct ProgressLog {
    // Text id and range are set when a bar is opened, so a later bar would overwrite them, while
    // the steps keep adding up.
    unsigned textId = 0;
    int range = 0;
    int steps = 0;
};

// The tidy-up owns the sink, so the count is kept in a log outside it, which must outlive the
// sink.
class StepRecorder final : public ProgressSink {
public:
    explicit StepRecorder(ProgressLog& log) : m_log(log) {}
    void StepIt() override { ++m_log.steps; }

private:
    ProgressLog& m_log;
};

// The fixture project without a set for one table code.
class ProjectWithout final : public MaintenanceDocument {
public:
    ProjectWithout(FixtureProject& project, int missing) : m_project(project), m_missing(missing) {}
    dao::Database* GetProjectDatabase() override { return m_project.GetProjectDatabase(); }
    CDaoUserRecordset* GetRecordsetForType(int code) override
    {
        // Only the record set is withheld. The struct set and the database still come from the
        // project, so the rows stay readable there.
        return code == m_missing ? nullptr : m_project.GetRecordsetForType(code);
    }
    CDAOStructSet* GetStructSetForType(int code) override { return m_project.GetStructSetForType(code); }
    svCommon* GetProjectInfo() override { return m_project.GetProjectInfo(); }

private:
    FixtureProject& m_project;
    int m_missing;
};

class NegativeIdTest : public MaintenanceFixture {
protected:
    // The first fields of a table's rows, in row order.
    QList<qint32> firstFields(int code)
    {
        CDaoUserRecordset* set = project->set(code);
        // Requeried because the tidy-up may have deleted rows since the set was last read.
        set->Requery();
        QList<qint32> ids;
        // Without a row buffer, Read only moves the position; the first field is then taken from
        // the set itself.
        for (int rc = set->Read(-2, nullptr); rc == 0; rc = set->Read(-3, nullptr))
            ids.append(qint32(set->GetCommonID()));
        return ids;
    }
    MaintenanceProgress recorder()
    {
        return [this](unsigned textId, int range) {
            log.textId = textId;
            log.range = range;
            return std::make_unique<StepRecorder>(log);
        };
    }
    template <class Row>
    void addRow(int code, qint32 firstField)
    {
        Row row;
        // Row types without a CommonID are keyed by ParentID, so the id goes into whichever field
        // comes first.
        if constexpr (requires { row.CommonID; })
            row.CommonID = firstField;
        else
            row.ParentID = firstField;
        ASSERT_EQ(project->set(code)->Write(0, &row), 0);
    }
    ProgressLog log;
};

TEST_F(NegativeIdTest, DetachedRowsGoAndEverythingElseStays)
{
    // Groups: only detached rows beside the default row, two of them in a row.
    addRow<svGROUP>('X', -5);
    // Two detached rows in succession show that deleting one does not make the walk skip the next.
    addRow<svGROUP>('X', -6);
    // Analog variables: stored, detached and stored again.
    addRow<svAMIB>('A', 3);
    // Stands between two stored rows, which must both survive in their order.
    addRow<svAMIB>('A', -3);
    addRow<svAMIB>('A', 4);
    // Headline texts are keyed by their owner.
    addRow<svHEADLINE_TEXT>('h', -9);
    addRow<svHEADLINE_TEXT>('h', 9);
    // Stations: only the default row, never walked.
    project->set(146);
    // Makes sure the detached rows were really stored; otherwise their absence afterwards would
    // prove nothing.
    ASSERT_EQ(firstFields('X'), (QList<qint32>{0, -5, -6}));

    DeleteNegativeIdRecords(*project, recorder());

    EXPECT_EQ(firstFields('X'), QList<qint32>{0});
    EXPECT_EQ(firstFields('A'), (QList<qint32>{0, 3, 4}));
    EXPECT_EQ(firstFields('h'), (QList<qint32>{0, 9}));
    EXPECT_EQ(firstFields(146), QList<qint32>{0});
    EXPECT_TRUE(output.lines.isEmpty()) << str(output.lines.join(u'\n'));
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(NegativeIdTest, ProgressStepsOncePerNamedPosition)
{
    DeleteNegativeIdRecords(*project, recorder());
    EXPECT_EQ(log.textId, 51648u);
    // The bar's range is 47 but only 45 steps are made, so the two numbers must not be expected to
    // agree.
    EXPECT_EQ(log.range, 47);
    EXPECT_EQ(log.steps, 45);
}

TEST_F(NegativeIdTest, ATableTheDocumentLacksIsSkipped)
{
    addRow<svGROUP>('X', -5);
    addRow<svAMIB>('A', -3);
    ProjectWithout document(*project, 'X');
    DeleteNegativeIdRecords(document, recorder());
    // Read through the full project: the detached group is still there because the tidy-up got no
    // set for 'X'.
    EXPECT_EQ(firstFields('X'), (QList<qint32>{0, -5}));
    EXPECT_EQ(firstFields('A'), QList<qint32>{0});
    // The skipped table still takes its step.
    EXPECT_EQ(log.steps, 45);
}

}  // namespace

namespace {

TEST_F(NegativeIdTest, ADatabaseErrorIsShownAndTheNextTableFollows)
{
    addRow<svGROUP>('X', -5);
    addRow<svAMIB>('A', -3);
    dao::Error error;
    // The trigger aborts deletes on VGROUP alone. SQLite passes 'kept' on as the error text, which
    // identifies the prompt below.
    ASSERT_TRUE(project->db().execute(
        "CREATE TRIGGER KeepGroups BEFORE DELETE ON VGROUP BEGIN SELECT RAISE(ABORT, 'kept'); END", &error));
    DeleteNegativeIdRecords(*project, recorder());
    EXPECT_EQ(firstFields('X'), (QList<qint32>{0, -5}));
    EXPECT_EQ(firstFields('A'), QList<qint32>{0});
    // One failing table gives exactly one prompt, and the walk goes on to clear 'A' and make all
    // 45 steps.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("kept"))) << str(prompts.prompts()[0].text);
    EXPECT_EQ(log.steps, 45);
}

}  // namespace
