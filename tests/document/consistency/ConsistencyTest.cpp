// The consistency update on projects built in code: corrected counts, dangling
// references, the report switch, missing tables, database errors and the reference walks.
#include "CUpdateDatabase.h"
#include "MaintenanceFixture.h"
#include "ProgramOptions.h"
#include "Statement.h"
#include "Transaction.h"

namespace {

class ConsistencyTest : public MaintenanceFixture {
protected:
    int run(bool debug)
    {
        CUpdateDatabase update;
        update.SetReportSwitch(debug ? 1 : 0);
        lastErrors = -1;
        const int rc = update.Run(project.get());
        lastErrors = update.ErrorCount();
        return rc;
    }

    // A page of the given state; edit fills in the references.
    long page(quint8 state, int useCount = 0, const std::function<void(svFTAST&)>& edit = {})
    {
        svFTAST p;
        p.Name = QStringLiteral("Page%1").arg(++pages);
        p.State = state;
        p.UseCount = qint16(useCount);
        if (edit)
            edit(p);
        return project->addObject('P', p);
    }
    // A function with its parameter text; the id to put into a [FktID].
    long function(const QString& parameters)
    {
        const long owner = project->newId();
        svFUNCT f;
        f.ParentID = qint32(owner);
        f.FktParameter = parameters;
        project->addChild(131, f);
        return owner;
    }
    // Display items of a page, each showing one field; the id to put into [DDIBID].
    long fields(std::initializer_list<svFIELD> shown)
    {
        const long owner = project->newId();
        for (svFIELD field : shown) {
            field.ParentID = qint32(project->newId());
            project->addChild(141, field);
            svDDIB item;
            item.ParentID = qint32(owner);
            item.FieldID = field.ParentID;
            project->addChild(144, item);
        }
        return owner;
    }
    static svFIELD showing(quint8 display, long object)
    {
        svFIELD f;
        f.Display = display;
        f.SymLstID = qint32(object);
        return f;
    }
    static svFIELD variable(quint8 kind, long id)
    {
        svFIELD f;
        f.MibType = kind;
        f.MibID = qint32(id);
        return f;
    }
    long scale(const QString& lowerOperand)
    {
        const long owner = project->newId();
        svSCAL s;
        s.ParentID = qint32(owner);
        s.ScalOplType = 'A';
        s.ScalOpl = lowerOperand;
        s.ScalUplType = 'K';
        s.ScalUpl = QStringLiteral("K100");
        project->addChild(135, s);
        return owner;
    }
    long barGraph(long scaleId, int useCount = 0)
    {
        svBMIB b;
        b.ScalID = qint32(scaleId);
        b.UseCount = qint16(useCount);
        return project->addObject('B', b);
    }
    static QString ref(char kind, long id) { return QString(QChar::fromLatin1(kind)) + QString::number(id); }

    int pages = 0;
    int lastErrors = -1;
};

TEST_F(ConsistencyTest, CorrectsCountsAndReportsDanglingReferencesWithTheSwitchOn)
{
    const long a = object('A', 5);
    const long d = object('D', 0);
    const long t = object('T', 2);
    const long f = function(ref('A', a) + u';' + ref('D', d) + u';');
    const long root = page(0, 3, [&](svFTAST& p) {
        p.FktID = qint32(f);
        p.HelpID = 987654;  // no such page
    });

    prompts.answer(Answer::Ok);
    EXPECT_EQ(run(true), 1);
    EXPECT_EQ(count('A', a), 1);
    EXPECT_EQ(count('D', d), 1);
    EXPECT_EQ(count('T', t), 0);
    EXPECT_EQ(count('P', root), 0);
    EXPECT_EQ(output.count(QStringLiteral("reference to the object with id 987654")), 1);
    EXPECT_EQ(output.count(QStringLiteral("use count corrected")), 4);
    EXPECT_EQ(lastErrors, 5);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts().front().type & MessageBox::ButtonMask, MessageBox::OkCancel);
    EXPECT_TRUE(prompts.prompts().front().text.contains(QStringLiteral("5 problems")));

    // Again: nothing left to correct, the dangling reference is still there; Cancel stops.
    writes = 0;
    output.lines.clear();
    prompts.answer(Answer::Cancel);
    EXPECT_EQ(run(true), -1);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(output.count(QStringLiteral("use count corrected")), 0);
    EXPECT_EQ(lastErrors, 1);
    EXPECT_EQ(count('A', a), 1);
}

// The counters are written from the rows the first stage read: a correction names its
// object, and of two rows under one id only the first is read and written, as by id, once
// for each of the id's two entries, the second finding the row as the first one left it.
TEST_F(ConsistencyTest, CorrectionNamesItsObjectAndWritesTheFirstRowOfAnId)
{
    svAMIB flow;
    flow.Name = QStringLiteral("Flow");
    flow.UseCount = 4;
    const long a = project->addObject('A', flow);
    ASSERT_GT(a, 0);
    const QByteArray table = dao::quoteIdentifier(project->set('A')->GetTBName());
    const QByteArray id = QByteArray::number(qlonglong(a));
    ASSERT_TRUE(project->db().execute("INSERT INTO " + table + " SELECT * FROM " + table + " WHERE [CommonID] = " + id,
                                      nullptr));
    ASSERT_TRUE(project->db().execute("UPDATE " + table + " SET [Name] = 'Twin', [UseCount] = 7 WHERE rowid = "
                                          "(SELECT MAX(rowid) FROM " + table + ")",
                                      nullptr));
    const long f = function(ref('A', a) + u';');
    page(0, 0, [&](svFTAST& p) { p.FktID = qint32(f); });

    prompts.answer(Answer::Ok);
    EXPECT_EQ(run(true), 1);
    EXPECT_EQ(output.count(QStringLiteral("Flow: use count corrected from 4 to 0")), 1)
        << output.lines.join(u'\n').toStdString();
    EXPECT_EQ(output.count(QStringLiteral("Flow: use count corrected from 0 to 1")), 1);
    EXPECT_EQ(output.count(QStringLiteral("Twin")), 0);
    dao::Error error;
    const auto st = project->db().privateStatement("SELECT [Name], [UseCount] FROM " + table +
                                                       " WHERE [CommonID] = " + id + " ORDER BY rowid",
                                                   &error);
    ASSERT_TRUE(st);
    std::vector<std::pair<QString, qint64>> rows;
    while (st->step() == SQLITE_ROW)
        rows.emplace_back(st->columnText(0), st->columnInt(1));
    const std::vector<std::pair<QString, qint64>> expected = {{QStringLiteral("Flow"), 1}, {QStringLiteral("Twin"), 7}};
    EXPECT_EQ(rows, expected);
}

// Of two rows under one id the walks take the first, as a read by id finds it: a page's
// field and a variable in use, each with a twin after it whose references differ.
TEST_F(ConsistencyTest, TheWalksTakeTheFirstRowOfADoubledId)
{
    const long shown = object('A', 0);
    const long shownByTwin = object('A', 0);
    const long limit = object('A', 0);
    const long limitOfTwin = object('A', 0);
    svAMIB used;
    used.OplType = 'A';
    used.Oplaus = ref('A', limit);
    const long variableInUse = project->addObject('A', used);
    const long items = fields({variable('A', shown), variable('A', variableInUse)});
    page(0, 0, [&](svFTAST& p) { p.DDIBID = qint32(items); });
    // The twin: a copy of the row, inserted after it, then changed.
    const auto twin = [&](int code, const char* key, long id, const QByteArray& change) {
        const QByteArray table = dao::quoteIdentifier(project->set(code)->GetTBName());
        const QByteArray where = QByteArray(" WHERE [") + key + "] = " + QByteArray::number(qlonglong(id));
        ASSERT_TRUE(project->db().execute("INSERT INTO " + table + " SELECT * FROM " + table + where, nullptr));
        ASSERT_TRUE(project->db().execute("UPDATE " + table + " SET " + change + " WHERE rowid = (SELECT MAX(rowid) FROM " +
                                              table + ")",
                                          nullptr));
    };
    dao::Error error;
    const auto firstField = project->db().privateStatement(
        "SELECT [ParentID] FROM " + dao::quoteIdentifier(project->set(141)->GetTBName()) +
            " WHERE [MibID] = " + QByteArray::number(qlonglong(shown)),
        &error);
    ASSERT_TRUE(firstField && firstField->step() == SQLITE_ROW);
    twin(141, "ParentID", long(firstField->columnInt(0)), "[MibID] = " + QByteArray::number(qlonglong(shownByTwin)));
    twin('A', "CommonID", variableInUse, "[Oplaus] = 'A" + QByteArray::number(qlonglong(limitOfTwin)) + "'");

    EXPECT_EQ(run(false), 0);
    EXPECT_EQ(count('A', shown), 1);
    EXPECT_EQ(count('A', shownByTwin), 0);
    // Once for each of the variable's two entries, each finding its first row.
    EXPECT_EQ(count('A', limit), 2);
    EXPECT_EQ(count('A', limitOfTwin), 0);
}

TEST_F(ConsistencyTest, SwitchOffCorrectsSilently)
{
    const long a = object('A', 5);
    const long f = function(ref('A', a) + u';' + ref('A', 999999) + u';');
    page(0, 0, [&](svFTAST& p) { p.FktID = qint32(f); });
    EXPECT_EQ(run(false), 0);
    EXPECT_EQ(count('A', a), 1);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_TRUE(output.lines.isEmpty());
    EXPECT_EQ(lastErrors, 1);  // counted all the same
}

TEST_F(ConsistencyTest, ReportSwitchComesFromTheDebugFlag)
{
    const int saved = programOptions().debug;
    for (int debug : {0, 3}) {
        programOptions().debug = debug;
        CUpdateDatabase update;
        EXPECT_EQ(update.ReportSwitch(), debug ? 1 : 0);
        EXPECT_EQ(update.State(), -2);
    }
    programOptions().debug = saved;
}

TEST_F(ConsistencyTest, NothingToCorrectAsksNothing)
{
    const long a = object('A', 1);
    const long f = function(ref('A', a) + u';');
    page(1, 1, [&](svFTAST& p) { p.FktID = qint32(f); });
    writes = 0;
    EXPECT_EQ(run(true), 0);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_EQ(lastErrors, 0);
}

TEST_F(ConsistencyTest, InstanceRunsAgainWithTheSameResult)
{
    const long a = object('A', 7);
    const long f = function(ref('A', a) + u';');
    page(0, 0, [&](svFTAST& p) { p.FktID = qint32(f); });
    CUpdateDatabase update;
    update.SetReportSwitch(0);
    EXPECT_EQ(update.Run(project.get()), 0);
    EXPECT_EQ(count('A', a), 1);
    project->setUseCount('A', a, 4);
    EXPECT_EQ(update.Run(project.get()), 0);
    EXPECT_EQ(count('A', a), 1);
    writes = 0;
    EXPECT_EQ(update.Run(project.get()), 0);
    EXPECT_EQ(writes, 0);
}

TEST_F(ConsistencyTest, MissingTablesAreSkippedAndNotCreated)
{
    const long a = object('A', 4);
    EXPECT_EQ(run(false), 0);
    EXPECT_EQ(count('A', a), 0);
    for (int code : {int('P'), int('Z'), int('E'), 131, 144, 133, int('N')})
        EXPECT_LT(project->bound(code)->FindTable(), 1) << code;
}

TEST_F(ConsistencyTest, DatabaseErrorAnswersStopWhateverTheSwitch)
{
    const QString path = project->db().path();
    const long a = object('A', 4);
    project.reset();
    for (bool debug : {false, true}) {
        project = std::make_unique<FixtureProject>(path, dao::Database::Access::ReadOnly);
        ASSERT_TRUE(project->ok());
        output.lines.clear();
        prompts.clear();
        prompts.answer(Answer::Ok);
        EXPECT_EQ(run(debug), -1) << debug;
        EXPECT_EQ(output.count(QStringLiteral("stopped by a database error")), 1) << debug;
        EXPECT_EQ(prompts.prompts().size(), debug ? 1 : 0);
        if (debug) {
            EXPECT_EQ(prompts.prompts().front().type & MessageBox::ButtonMask, MessageBox::Ok);
        }
        EXPECT_EQ(count('A', a), 4);
        project.reset();
    }
}

TEST_F(ConsistencyTest, RecountBeyondTheCounterRangeStopsAtTheTop)
{
    const long a = object('A', 3);
    const long f = function(QString(ref('A', a) + u';').repeated(40000));
    page(0, 0, [&](svFTAST& p) { p.FktID = qint32(f); });
    EXPECT_EQ(run(false), 0);
    EXPECT_EQ(count('A', a), 32767);
    writes = 0;
    EXPECT_EQ(run(false), 0);  // still above the range, but nothing to write
    EXPECT_EQ(writes, 0);
}

TEST_F(ConsistencyTest, TableBeyondSixteenBitsIsCountedWhole)
{
    // 66,000 analog variables: more than a 16-bit position map can hold.
    constexpr int kVariables = 66000;
    long first = 0, last = 0;
    {
        dao::Transaction tx(project->db());
        ASSERT_TRUE(tx.isActive());
        for (int i = 0; i < kVariables; ++i) {
            const long id = object('A', i == 0 ? 2 : i == kVariables - 1 ? 3 : 0);
            ASSERT_GT(id, 0);
            (i == 0 ? first : last) = id;
        }
        ASSERT_TRUE(tx.commit());
    }
    const long f = function(ref('A', last) + u';');
    page(0, 0, [&](svFTAST& p) { p.FktID = qint32(f); });

    EXPECT_EQ(run(false), 0);
    EXPECT_EQ(lastErrors, 0);
    EXPECT_EQ(count('A', last), 1);
    EXPECT_EQ(count('A', first), 0);
    EXPECT_TRUE(output.lines.isEmpty());
}

// ---------------------------------------------------------------------------------------
// The reference walks.

TEST_F(ConsistencyTest, FunctionItems)
{
    const long a12 = object('A', 0);
    const long d7 = object('D', 0);
    const long unended = object('A', 0);
    const long constant = object('A', 0);
    const long list = object('T', 0);
    const long f = function(ref('A', a12) + QStringLiteral(";;") + ref('D', d7) + u';' + ref('K', constant) + u';' +
                            ref('L', list) + u';');
    page(0, 0, [&](svFTAST& p) { p.FktID = qint32(f); });
    page(128, 0, [&](svFTAST& p) { p.FktID = qint32(f); });
    page(1, 0, [&](svFTAST& p) { p.FktID = qint32(function(ref('A', unended))); });
    EXPECT_EQ(run(false), 0);
    EXPECT_EQ(count('A', a12), 2);  // once per use of the function
    EXPECT_EQ(count('D', d7), 2);
    EXPECT_EQ(count('T', list), 2);
    EXPECT_EQ(count('A', unended), 0);
    EXPECT_EQ(count('A', constant), 0);
}

TEST_F(ConsistencyTest, FunctionGroupsInUseAreListedOnceInTheOrderOfTheirIds)
{
    // A group of two rows used twice, one used once, one not used.
    const long twoRows = function(QStringLiteral("K1;"));
    svFUNCT second;
    second.ParentID = qint32(twoRows);
    second.FktParameter = QStringLiteral("K2;");
    project->addChild(131, second);
    const long once = function(QStringLiteral("K3;"));
    function(QStringLiteral("K4;"));
    page(0, 0, [&](svFTAST& p) { p.FktID = qint32(once); });
    page(0, 0, [&](svFTAST& p) { p.FktID = qint32(twoRows); });
    page(128, 0, [&](svFTAST& p) { p.FktID = qint32(twoRows); });
    CUpdateDatabase update;
    update.SetReportSwitch(0);
    ASSERT_EQ(update.Run(project.get()), 0);
    EXPECT_EQ(update.UsedFunctionGroups(), (QList<qint32>{qint32(twoRows), qint32(once)}));
}

TEST_F(ConsistencyTest, FunctionsReadForManyGroupsAtOnceCountAsEachGroupReadAlone)
{
    const long a = object('A', 0);
    const long d = object('D', 0);
    const long shared = function(ref('A', a) + u';');
    std::vector<svAMIB> variables;
    std::vector<qint32> groups;
    for (int i = 0; i < 20; ++i) {
        svAMIB v;
        // A group shared by two variables, one without rows, one with a second row.
        if (i == 3 || i == 4)
            v.FktID = qint32(shared);
        else if (i == 5)
            v.FktID = qint32(project->newId());
        else
            v.FktID = qint32(function(ref('A', a) + u';' + ref('D', d) + u';'));
        if (i % 4 == 1) {
            svFUNCT more;
            more.ParentID = v.FktID;
            more.FktParameter = ref('D', d) + u';';
            project->addChild(131, more);
        }
        v.CommonID = qint32(project->addObject('A', v));
        variables.push_back(v);
        groups.push_back(v.FktID);
    }
    // A detached row of a group belongs to none.
    svFUNCT detached;
    detached.ParentID = -variables[2].FktID;
    detached.FktParameter = ref('A', a) + u';';
    project->addChild(131, detached);

    const auto counted = [&](bool atOnce) {
        CUpdateDatabase update;
        update.SetReportSwitch(0);
        update.Begin(project.get());
        if (atOnce)
            update.KeepFunctionsOf(groups);
        QStringList all;
        for (const svAMIB& v : variables) {
            UseDeltas uses;
            EXPECT_EQ(update.CountUsesOf(v, uses), 0);
            QStringList one;
            for (auto it = uses.entries().cbegin(); it != uses.entries().cend(); ++it)
                one << QStringLiteral("%1:%2=%3").arg(UseDeltas::codeOf(it.key())).arg(UseDeltas::idOf(it.key())).arg(*it);
            one.sort();
            all << one.join(u',');
        }
        return all;
    };
    const QStringList alone = counted(false);
    EXPECT_EQ(counted(true), alone);
    // Counted at all: the variable with two function rows names the digital twice.
    EXPECT_TRUE(alone[1].contains(QStringLiteral("%1:%2=2").arg(int('D')).arg(d))) << qPrintable(alone[1]);
}

TEST_F(ConsistencyTest, SharedScaleCountsItsOperandsOnce)
{
    const long limit = object('A', 0);
    const long unusedLimit = object('A', 3);
    const long shared = scale(ref('A', limit));
    const long b1 = barGraph(shared);
    const long b2 = barGraph(shared);
    // Bar graphs no page shows: one on the shown ones' scale, two on a scale of their own.
    barGraph(shared);
    const long unusedScale = scale(ref('A', unusedLimit));
    const long unused = barGraph(unusedScale, 2);
    barGraph(unusedScale);
    page(0, 0, [&](svFTAST& p) { p.DDIBID = qint32(fields({showing(9, b1), showing(9, b2)})); });
    EXPECT_EQ(run(false), 0);
    EXPECT_EQ(count('B', b1), 1);
    EXPECT_EQ(count('B', b2), 1);
    EXPECT_EQ(count('A', limit), 1);
    EXPECT_EQ(count('B', unused), 0);
    // An instrument counts its scale's limits whether it is shown or not, as its sheet
    // stored them (and its delete gives them back).
    EXPECT_EQ(count('A', unusedLimit), 1);
}

TEST_F(ConsistencyTest, MultiplexUsedTwiceCountsItsVariableTwice)
{
    const long d = object('D', 0);
    const long mux = project->newId();
    svMULTIPLEX m;
    m.ParentID = qint32(mux);
    m.MibType = 'D';
    m.MibID = qint32(d);
    project->addChild(132, m);
    for (int i = 0; i < 2; ++i) {
        svAMIB a;
        a.MultiplexID = qint32(mux);
        project->addObject('A', a);
    }
    EXPECT_EQ(run(false), 0);
    EXPECT_EQ(count('D', d), 2);
}

TEST_F(ConsistencyTest, PageStates)
{
    const long a = object('A', 0);
    const long s = object('S', 0);
    const long base = page(96, 0);
    const long keys = project->newId();
    svSOFTKEY key;
    key.ParentID = qint32(keys);
    key.FktID = qint32(function(ref('S', s) + u';'));
    project->addChild(136, key);
    // State 32 counts its base page, its own function and soft keys (every help page is
    // downloaded, and the page delete gives them back).
    page(32, 0, [&](svFTAST& p) {
        p.BPageID = qint32(base);
        p.FktID = qint32(function(ref('A', a) + u';'));
        p.SoftKeyID = qint32(keys);
    });
    const long rootState1 = page(1, 5);
    const long agreeing = page(1, 0);  // recount and stored count agree: nothing written
    const long rootState0 = page(0, 2);
    const long softKeysOnly = page(64, 0, [&](svFTAST& p) { p.SoftKeyID = qint32(keys); });
    EXPECT_EQ(run(false), 0);
    EXPECT_EQ(count('P', base), 1);
    EXPECT_EQ(count('A', a), 1);
    EXPECT_EQ(count('S', s), 2);  // through the help page and the state-64 page
    EXPECT_EQ(count('P', rootState1), 1);
    EXPECT_EQ(count('P', agreeing), 0);
    EXPECT_EQ(count('P', rootState0), 0);
    EXPECT_EQ(count('P', softKeysOnly), 0);
}

// A list's use counts the list; each entry's text is counted once by its entry whether the
// list is used or not, as the list sheet stores it.
TEST_F(ConsistencyTest, TextListsCountTheirEntryTextsWhetherInUseOrNot)
{
    const long usedText = project->addText('t', 0);
    const long unusedText = project->addText('t', 3);
    long lists[2];
    for (int i = 0; i < 2; ++i) {
        const long index = project->newId();
        svTMIBTAB entry;
        entry.ParentID = qint32(index);
        entry.IndexID = qint32(i == 0 ? usedText : unusedText);
        project->addChild(142, entry);
        svTMIB list;
        list.IndexID = qint32(index);
        lists[i] = project->addObject('T', list);
    }
    page(0, 0, [&](svFTAST& p) { p.DDIBID = qint32(fields({showing(7, lists[0])})); });
    EXPECT_EQ(run(false), 0);
    EXPECT_EQ(count('T', lists[0]), 1);
    EXPECT_EQ(count('T', lists[1]), 0);
    EXPECT_EQ(count('t', usedText), 1);
    EXPECT_EQ(count('t', unusedText), 1);
}

TEST_F(ConsistencyTest, ConditionOperands)
{
    const long first = object('A', 0);
    const long second = object('A', 0);
    const long constant = object('A', 0);
    const long digital = object('D', 0);
    const long set = project->newId();
    svCondition c;
    c.ParentID = qint32(set);
    c.MibType = 'A';
    c.MibID = qint32(first);
    c.MibType1 = 'K';
    c.Mib1 = ref('K', constant);
    c.MibType2 = 'A';
    c.Mib2 = ref('A', second);
    project->addChild(133, c);
    c.MibType = 'D';
    c.MibID = qint32(digital);
    c.MibType1 = 'S';  // a kind that is not counted
    c.Mib1 = ref('S', first);
    c.MibType2 = 'K';
    project->addChild(133, c);
    page(0, 0, [&](svFTAST& p) { p.DarkID = qint32(set); });
    EXPECT_EQ(run(false), 0);
    EXPECT_EQ(count('A', first), 1);
    EXPECT_EQ(count('A', second), 1);
    EXPECT_EQ(count('A', constant), 0);
    EXPECT_EQ(count('D', digital), 1);
}

TEST_F(ConsistencyTest, DefaultErrorMessageElementList)
{
    const long a = object('A', 0);
    const long text = project->addText('e', 0);
    const long target = page(96, 0);
    const long list = project->newId();
    for (auto [kind, id] : {std::pair<int, long>{'A', a}, {'e', text}, {'P', target}, {'W', a}}) {
        svElementList e;
        e.ParentID = qint32(list);
        e.TargetType = kind;
        e.TargetID = qint32(id);
        project->addChild(129, e);
    }
    svERRORMSG message;
    message.TextID = qint32(list);
    ASSERT_EQ(project->set('E')->SetDefault(&message), 0);
    svERRORMSG other;
    project->addObject('E', other);  // a table with its default row only is skipped
    EXPECT_EQ(run(false), 0);
    EXPECT_EQ(count('A', a), 1);
    EXPECT_EQ(count('e', text), 1);
    EXPECT_EQ(count('P', target), 1);
}

TEST_F(ConsistencyTest, PrintRecordsAndProjectInfo)
{
    const long head = page(96, 0);
    const long pagenum = object('A', 0);
    const long fixed = object('D', 0);
    svPRINTRECORD print;
    print.UseCount = 3;
    print.HeadPageID = qint32(head);
    print.PagenumMibID = qint32(pagenum);
    const long walked = project->addObject('Z', print);
    print.State = 1;  // not in use by itself: its references do not count
    print.PagenumMibID = qint32(object('A', 2));
    const long idle = project->addObject('Z', print);
    project->info.HupeID = qint32(fixed);
    EXPECT_EQ(run(false), 0);
    EXPECT_EQ(count('Z', walked), 0);
    EXPECT_EQ(count('Z', idle), 0);
    EXPECT_EQ(count('P', head), 2);
    EXPECT_EQ(count('A', pagenum), 1);
    EXPECT_EQ(count('A', print.PagenumMibID), 0);
    EXPECT_EQ(count('D', fixed), 1);
}

}  // namespace
