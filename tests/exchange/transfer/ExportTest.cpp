// The export walk over a project built in code; the group members come from a fake.
#include "CExport.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "GroupMembers.h"
#include "NewProjekt.h"
#include "ProjectSchema.h"
#include "TableCodes.h"
#include "TransferList.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Project document on a temporary database that stands in for the application's, so the export can
// be walked on its own. Tests fill it through add, child and newId, pass it to CExport::Init and
// compare the list, turned into strings by entries, with strings built by at. Record sets are
// opened on first request and kept.
class ExportProject final : public ExportDocument {
public:
    explicit ExportProject(const QString& path) { NewProjekt(path, m_db); }
    dao::Database* GetProjectDatabase() override { return m_db.get(); }
    // Only the low byte of the code selects the set, so a code with higher bits shares the set of
    // its plain form. An unknown code gives null and leaves an empty slot in the map, so the next
    // request tries again.
    CDaoUserRecordset* GetRecordsetForType(int code) override
    {
        ++lookups;
        code &= 0xFF;
        auto& s = m_sets[code];
        if (!s) {
            const TableDefinition* def = code == 'N' ? &VCOLLECTION_Def : TableDefinitionOfCode(code);
            if (!def)
                return nullptr;
            s = std::make_unique<CDaoUserRecordset>(*def, m_db.get());
            s->SetDisplayMode(0);
        }
        return s.get();
    }
    int CollectGroupMembers(long groupId, CMibListArray* members) override
    {
        return FillGroupSelection(groupId, groupMembers, members);
    }

    // The id comes from the counter and overwrites any CommonID the caller had set; the first one
    // is 1001. It is returned even when the write fails, which the expectation reports.
    template <class Row>
    qint32 add(int code, Row row)
    {
        row.CommonID = ++m_next;
        EXPECT_EQ(GetRecordsetForType(code)->Write(row.CommonID, &row), 0);
        return row.CommonID;
    }
    // The row is written under key 0 and found through its owner. The owner need not be a stored
    // row: tests often pass a number from newId.
    template <class Row>
    void child(int code, qint32 owner, Row row)
    {
        row.ParentID = owner;
        EXPECT_EQ(GetRecordsetForType(code)->Write(0, &row), 0);
    }
    // Draws on the same counter as add, so an owner number made here never equals an object's id.
    qint32 newId() { return ++m_next; }

    std::vector<std::pair<int, qint32>> groupMembers;
    int lookups = 0;

private:
    // Declared before the sets, which hold a plain pointer to this database: members are destroyed
    // in reverse order, so the sets go first.
    std::unique_ptr<dao::Database> m_db;
    std::map<int, std::unique_ptr<CDaoUserRecordset>> m_sets;
    qint32 m_next = 1000;
};

// "code:id:index:state" per entry, codes as letters where they are letters.
std::vector<std::string> entries(const CStructArray& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetSize(); ++i) {
        const auto* e = static_cast<const svElementList*>(list.GetAt(i));
        // Code 80 is written as "P", while 131 lies above 'z' (122) and stays a number. A page
        // 1001 chosen first reads "P:1001:1:0".
        const std::string code = e->TargetType >= 'A' && e->TargetType <= 'z' ? std::string(1, char(e->TargetType))
                                                                              : std::to_string(e->TargetType);
        out.push_back(code + ":" + std::to_string(e->TargetID) + ":" + std::to_string(e->Index) + ":" +
                      std::to_string(e->State));
    }
    return out;
}

std::string at(qint32 id, const char* code, int index = 0, int state = 0)
{
    return std::string(code) + ":" + std::to_string(id) + ":" + std::to_string(index) + ":" + std::to_string(state);
}

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = std::make_unique<ExportProject>(dir.filePath(QStringLiteral("Source.mdb")));
        ASSERT_NE(project->GetProjectDatabase(), nullptr);
    }
    qint32 page(const QString& name, qint32 help, const QString& group = QString())
    {
        svFTAST p;
        p.Name = name;
        p.HelpID = help;
        p.Group1 = group;
        return project->add('P', p);
    }

    // Declared before the project, so the database is closed before its folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<ExportProject> project;
};

TEST_F(ExportTest, IdsBelowOneAddNothing)
{
    CExport out;
    out.Init(project.get(), project->GetProjectDatabase(), nullptr);
    out.ExportObject('A', 0, 1);
    out.ExportObject('A', -3, 1);
    EXPECT_EQ(out.List().GetSize(), 0);
}

TEST_F(ExportTest, ACycleOfHelpPagesIsWalkedOnce)
{
    // Two can name One at once, but One is stored before Two has an id; its HelpID is filled in by
    // the second write below.
    const qint32 p1 = page(QStringLiteral("One"), 0), p2 = page(QStringLiteral("Two"), p1);
    svFTAST first;
    project->GetRecordsetForType('P')->Read(p1, &first);
    first.HelpID = p2;
    project->GetRecordsetForType('P')->Write(p1, &first);
    const qint32 group = project->add('X', svGROUP{});
    project->groupMembers = {{'P', p1}, {'P', p2}};
    CExport out;
    out.Init(project.get(), project->GetProjectDatabase(), nullptr);
    EXPECT_TRUE(out.IsBorrowed());
    EXPECT_EQ(out.ExportElementList(group), 0);
    // The help page is a selected member: it takes its selection number when reached.
    EXPECT_EQ(entries(out.List()), (std::vector<std::string>{at(group, "X", 1), at(p1, "P", 2), at(p2, "P", 3),
                                                             at(p1, "P", 0, 1), at(p2, "P", 3, 1)}));
}

TEST_F(ExportTest, APageReachedByReferenceIsListedWithoutItsContents)
{
    const qint32 function = project->newId();
    svFUNCT f;
    f.FktParameter = QStringLiteral("A77;");
    project->child(131, function, f);
    svFTAST help;
    help.FktID = function;
    const qint32 helpPage = project->add('P', help);
    const qint32 chosen = page(QStringLiteral("Chosen"), helpPage);
    CExport out;
    out.Init(project.get(), project->GetProjectDatabase(), nullptr);
    out.ExportObject('P', chosen, 1);
    // Following the help page's FktID would have added the 131 entry and variable 77; neither may
    // appear.
    EXPECT_EQ(entries(out.List()), (std::vector<std::string>{at(chosen, "P", 1), at(helpPage, "P")}));
}

TEST_F(ExportTest, ReferencesOfAVariableInOrder)
{
    const qint32 mux = project->newId(), list = project->newId(), function = project->newId();
    const qint32 element = project->add('D', svDMIB{});
    svMibList entry;
    entry.MibID = element;
    entry.MibType = 'D';
    project->child(130, list, entry);
    svMULTIPLEX m;
    m.MuxTabID = list;
    project->child(132, mux, m);
    svFUNCT f;
    // A text names no object; the last token counts without its ';'.
    f.FktParameter = QStringLiteral("T5;K9;Q12;S6");
    project->child(131, function, f);
    svAMIB a;
    a.MultiplexID = mux;
    a.FktID = function;
    a.OplType = 'K';
    a.Oplaus = QStringLiteral("K120");
    a.UplType = 'K';
    a.Uplaus = QStringLiteral("K0");
    const qint32 id = project->add('A', a);
    CExport out;
    out.Init(project.get(), project->GetProjectDatabase(), nullptr);
    out.ExportObject('A', id, 1);
    // The walk goes down each reference before taking the next: multiplex, its list, the list's
    // element, then the function and its tokens, then the limits. Q12 leaves no entry, and neither
    // does K0, whose number is below one.
    EXPECT_EQ(entries(out.List()),
              (std::vector<std::string>{at(id, "A", 1), at(mux, "132"), at(list, "130"), at(element, "D"),
                                        at(function, "131"), at(5, "T"), at(9, "K"), at(6, "S"), at(120, "K")}));
}

TEST_F(ExportTest, AnEmptyGroupIsOneEntryAndTheStreamNamesTheDatabase)
{
    const qint32 group = project->add('X', svGROUP{});
    CExport out;
    out.Init(project.get(), project->GetProjectDatabase(), nullptr);
    EXPECT_EQ(out.ExportElementList(group), 0);
    EXPECT_EQ(entries(out.List()), (std::vector<std::string>{at(group, "X", 1)}));
    QString path;
    CElementListArray back;
    ASSERT_TRUE(ReadTransferList(out.Serialize(), &path, &back));
    EXPECT_EQ(path, project->GetProjectDatabase()->path());
    EXPECT_EQ(back.GetSize(), 1);
}

TEST_F(ExportTest, AnotherDatabaseIsReadThroughSetsOfTheExportsOwn)
{
    const qint32 p = page(QStringLiteral("Library"), 0);
    // Both projects count from 1001, so the page of the same id exists in each and the list alone
    // could not tell which database was read. The lookup count settles it.
    ExportProject library(dir.filePath(QStringLiteral("Import_QP-51.mdb")));
    const qint32 other = library.add('P', svFTAST{});
    library.add('P', svFTAST{});
    CExport out;
    CElementListArray callers;
    out.Init(project.get(), library.GetProjectDatabase(), &callers);
    EXPECT_FALSE(out.IsBorrowed());
    // Taken after Init, so only requests made by the walk itself are compared.
    const int lookups = project->lookups;
    out.ExportObject('P', other, 1);
    EXPECT_EQ(project->lookups, lookups);  // the document's sets stay untouched
    EXPECT_EQ(entries(callers), (std::vector<std::string>{at(other, "P", 1)}));
    EXPECT_NE(p, 0);
}

}  // namespace
