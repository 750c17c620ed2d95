// The analog variable sheet's model on the demo project: store, copy, delete, the value
// checks and a store that fails at any step.
#include "SheetFixture.h"

#include "StandInPages.h"

namespace {

// open() takes the name by address, so it has to be a named object and not a temporary.
const QString kLevel = QStringLiteral("Level");

// Pages of other parts that fail on demand; otherwise they keep nothing.
struct AmibFaults {
    // Each flag makes one page's store method return -1. The pages read the flags at every call,
    // so a test can set or clear them while the sheet is already open.
    bool plc = false, functions = false, scaling = false;
    // The answer FaultyScaling gives to ScalingPresent(). It is no fault in itself; the failure
    // test sets it so that the sheet has a scaling to store.
    bool scalingPresent = false;
    // Counted up by the delete methods of the PLC and function pages. A refused deletion leaves
    // both at 0, a completed one brings both to 1.
    int plcDeletes = 0, functionDeletes = 0;
};

// Remembers the id it was given and otherwise gives fixed answers. It holds the fixture's fault
// record by reference, so the page must not outlive the fixture.
class FaultyPlc final : public PlcConnectionPage {
public:
    explicit FaultyPlc(AmibFaults& f) : m_f(f) {}
    void Setup(CVisuDoc*, SheetInterface*, int) override {}
    // The comma operator keeps the id and then yields 0 as the result; DeletePc uses the same form
    // to count before it returns.
    int LoadPc(qint32 id) override { return m_id = id, 0; }
    // Validation passes in every case, so that a store gets as far as SavePc, where the fault is
    // raised.
    int ValidatePc() override { return 1; }
    int SavePc() override { return m_f.plc ? -1 : 0; }
    qint32 GetPcId() const override { return m_id; }
    int DeletePc() override { return ++m_f.plcDeletes, 0; }
    int OnReload(qint32 id) override { return LoadPc(id); }
    void SaveAsNew() override { m_id = 0; }
    void CountNewBit(const QString&) override { m_id = 0; }
    QString GetPcText() const override { return {}; }
    void SetDataType(int) override {}

private:
    AmibFaults& m_f;
    qint32 m_id = 0;
};

class FaultyFunctions final : public FunctionPage {
public:
    explicit FaultyFunctions(AmibFaults& f) : m_f(f) {}
    void SetDocument(CVisuDoc*) override {}
    void SetEventMask(quint32, quint32) override {}
    int LoadObject(qint32) override { return 0; }
    int Reload(qint32) override { return 0; }
    int StoreFunctions(qint32) override { return m_f.functions ? -1 : 0; }
    qint32 GetFirstFunctionId() const override { return 0; }
    // Returns 1 where the delete methods of the other two pages return 0; the count is raised
    // first.
    int DeleteFunctions(qint32) override { return ++m_f.functionDeletes, 1; }

private:
    AmibFaults& m_f;
};

class FaultyScaling final : public ScalingPage {
public:
    explicit FaultyScaling(AmibFaults& f) : m_f(f) {}
    void Init(CVisuDoc*) override {}
    int ReadScaling(qint32) override { return 0; }
    int Load(qint32) override { return 0; }
    bool ScalingPresent() const override { return m_f.scalingPresent; }
    // Accepts the scaling, so that a fault comes from StoreScaling and not from the check before
    // it.
    int Check() override { return 1; }
    int StoreScaling(qint32) override { return m_f.scaling ? -1 : 0; }
    int DeleteScaling(qint32) override { return 0; }
    qint32 LoadedRowId() const override { return 0; }

private:
    AmibFaults& m_f;
};

// Gives the sheet three pages whose stores fail on demand, while the basic and index pages are not
// replaced. A test opens a sheet with a command, fills the page models directly, applies or
// deletes, and then compares table rows and use counts. All replaced pages share the one fault
// record of the fixture.
class AmibSheetTest : public SheetFixture {
protected:
    // The factories have to be set before a test calls open(), since the sheet's pages are made
    // through them. The lambdas capture the fixture and pass its fault record by reference.
    void SetUp() override
    {
        SheetFixture::SetUp();
        sheetPageFactories().makePlcConnectionPage = [this] { return std::make_unique<FaultyPlc>(faults); };
        sheetPageFactories().makeFunctionPage = [this] { return std::make_unique<FaultyFunctions>(faults); };
        sheetPageFactories().makeScalingPage = [this] { return std::make_unique<FaultyScaling>(faults); };
    }
    // The typed limits and default through the page's checks.
    bool type(AmibSheetModel& sheet, const QString& upper, const QString& lower, const QString& def,
              AmibFailure* failure = nullptr, bool hidden = false)
    {
        // ExchangeValues returns false when a text is refused and describes the reason in the
        // failure record, if the caller gave one.
        AmibInput in;
        in.upperText = upper;
        in.lowerText = lower;
        in.defaultText = def;
        // Stands for a panel without a default value control. The default text is then not used:
        // limits 10 and 0 give 5 even with "99" passed here.
        in.defaultHidden = hidden;
        return sheet.basic().ExchangeValues(in, failure);
    }
    AmibFaults faults;
};

}  // namespace

TEST_F(AmibSheetTest, NewThenApplyTwiceWritesOneRow)
{
    // The demo project brings rows of its own, so the tests compare with a count taken beforehand
    // and not with a fixed number.
    const long before = countRows("VAMIB");
    auto sheet = open(SheetCommand::New, 0, &kLevel);
    EXPECT_EQ(sheet->basic().typedName, kLevel);
    ASSERT_TRUE(type(*sheet, QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("20")));
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    const qint32 id = sheet->ResultId();
    EXPECT_GT(id, 0);
    // The first apply turns New into Properties, in the document as well as in the basic page. The
    // second apply therefore works on the existing object and keeps its id instead of adding a
    // row.
    EXPECT_EQ(doc->currentCommand(), SheetCommand::Properties);
    EXPECT_EQ(sheet->basic().command, SheetCommand::Properties);
    sheet->basic().comment = QStringLiteral("tank level");
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    EXPECT_EQ(sheet->ResultId(), id);
    EXPECT_EQ(countRows("VAMIB"), before + 1);
    const svAMIB row = readAnalog(id);
    EXPECT_EQ(row.Name, kLevel);
    EXPECT_EQ(row.Comment, QStringLiteral("tank level"));
    // A constant limit is stored with a K in front, so the typed 100 comes back as K100. The
    // default value is stored as plain text.
    EXPECT_EQ(row.Oplaus, QStringLiteral("K100"));
    EXPECT_EQ(row.DefVal, QStringLiteral("20"));
}

TEST_F(AmibSheetTest, CopyAsMakesAnUnusedUnconnectedObjectUnderAUniqueName)
{
    svAMIB source = readAnalog(ids.temperature);
    // Gives the source uses that the copy must not inherit: the copy has to start at 0 while the
    // source keeps its 3.
    source.UseCount = 3;
    source.PVID = 0;
    doc->recordset(TabAmib)->Write(source.CommonID, &source);
    auto sheet = open(SheetCommand::CopyAs, ids.temperature);
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    const qint32 copy = sheet->ResultId();
    ASSERT_GT(copy, 0);
    EXPECT_NE(copy, ids.temperature);
    const svAMIB row = readAnalog(copy);
    EXPECT_EQ(row.UseCount, 0);
    EXPECT_EQ(row.PVID, 0);
    // Compared without regard to case, so a copy whose name differs in capitals alone would not
    // pass as unique.
    EXPECT_NE(row.Name.compare(source.Name, Qt::CaseInsensitive), 0);
    EXPECT_EQ(row.Oplaus, source.Oplaus);
    EXPECT_EQ(readAnalog(ids.temperature).UseCount, 3);
}

TEST_F(AmibSheetTest, DeleteOfAnObjectInUseIsRefusedAndChangesNothing)
{
    // The last argument is the use count. It is the 2 that the refusal message has to quote.
    const qint32 id = addAnalog(QStringLiteral("Busy"), QStringLiteral("K10"), QStringLiteral("K0"), 2);
    const long rows = countRows("VAMIB");
    auto sheet = open(SheetCommand::Clear, id);
    // A refusal returns 0 after one prompt; a completed deletion returns 1.
    EXPECT_EQ(sheet->DeleteObject(), 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("\"Busy\"")));
    // The blanks belong to the pattern: without them a 2 inside the name or inside a number such
    // as 12 would match too.
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral(" 2 ")));
    EXPECT_EQ(countRows("VAMIB"), rows);
    EXPECT_EQ(readAnalog(id).UseCount, 2);
    // A sum of 0 shows that neither page was asked to delete, so the refusal comes before the
    // first deletion step.
    EXPECT_EQ(faults.plcDeletes + faults.functionDeletes, 0);
}

TEST_F(AmibSheetTest, DeleteReleasesLimitsIndexVariableAndOffset)
{
    // Four separate variables, one for each kind of reference: upper limit, lower limit, index and
    // offset. The one whose use count is wrong in the end names the part that was not counted or
    // not released.
    const qint32 high = addAnalog(QStringLiteral("High"));
    const qint32 low = addAnalog(QStringLiteral("Low"));
    const qint32 pointer = addAnalog(QStringLiteral("Pointer"));
    const qint32 offset = addAnalog(QStringLiteral("Offset"));
    const long multiplexRows = countRows("VMULTIPLEX");
    const long operandRows = countRows("VMIBLIST");

    auto sheet = open(SheetCommand::New, 0, &kLevel);
    // A limit of type 'A' with an id refers to another variable, in contrast to a constant of type
    // 'K'.
    sheet->basic().upper = AmibLimit{QStringLiteral("High"), 'A', high, 0};
    sheet->basic().lower = AmibLimit{QStringLiteral("Low"), 'A', low, 0};
    IndexPageModel& index = sheet->index();
    index.enabled = true;
    index.TakeIndexVariable(QStringLiteral("Pointer"), pointer);
    ASSERT_TRUE(index.TakeOffset(QStringLiteral("Offset"), offset));
    // The page is filled through its model and not through controls, so the change is reported by
    // hand before the apply.
    index.MarkChanged();
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    const qint32 id = sheet->ResultId();
    for (qint32 used : {high, low, pointer, offset})
        EXPECT_EQ(useCount(used), 1) << used;
    // The multiplex record carries the same id as the variable, which is why both can be looked up
    // by id after the deletion.
    EXPECT_EQ(readAnalog(id).MultiplexID, id);
    EXPECT_EQ(countRows("VMULTIPLEX"), multiplexRows + 1);
    // Ends the New sheet first, so that the deletion starts from what was stored.
    sheet.reset();

    auto deleting = open(SheetCommand::Clear, id);
    EXPECT_EQ(deleting->DeleteObject(), 1);
    for (qint32 used : {high, low, pointer, offset})
        EXPECT_EQ(useCount(used), 0) << used;
    svAMIB gone;
    // Read returns 0 when it finds the row, so any other result shows that the row is gone.
    EXPECT_NE(doc->recordset(TabAmib)->Read(id, &gone), 0);
    svMULTIPLEX mux;
    EXPECT_NE(doc->recordset(TabMultiplex)->Read(id, &mux), 0);
    EXPECT_EQ(faults.plcDeletes, 1);
    EXPECT_EQ(faults.functionDeletes, 1);
    Q_UNUSED(operandRows);
}

TEST_F(AmibSheetTest, RangesFollowTypeAndDecimalPlaces)
{
    struct Case {
        int type;
        int decimals;
        const char* upper;
        bool ok;
        double minimum;
        double maximum;
    };
    // The decimal places scale the range of the type. Type 1 spans -32768 to 32767, so with 2
    // decimals it ends at 327.67 and 327.68 is refused. With 9 decimals the range shrinks to 0 to
    // 0, where 0 passes and 1 does not. Text such as "12abc" is reported as a range failure too,
    // with the ordinary range of the type. The bounds of accepted cases are not compared.
    const Case cases[] = {
        {1, 2, "327.67", true, 0, 0},    {1, 2, "327.68", false, -327.68, 327.67},
        {1, 0, "32768", false, -32768, 32767}, {2, 0, "-1", false, 0, 65535},
        {1, 9, "1", false, 0, 0},        {1, 9, "0", true, 0, 0},
        {11, 5, "3e38", true, 0, 0},     {3, 0, "2147483647", true, 0, 0},
        {1, 0, "12abc", false, -32768, 32767},
    };
    // One sheet serves all cases, since type and decimals are set anew before every check and
    // nothing is applied.
    auto sheet = open(SheetCommand::New, 0, &kLevel);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.decimals << " " << c.upper);
        sheet->basic().dataType = c.type;
        sheet->basic().decimals = c.decimals;
        AmibFailure failure;
        EXPECT_EQ(type(*sheet, QString::fromLatin1(c.upper), QString(), QStringLiteral("0"), &failure), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(failure.range);
            EXPECT_EQ(failure.control, AmibBasisModel::IdUpper);
            EXPECT_DOUBLE_EQ(failure.minimum, c.minimum);
            EXPECT_DOUBLE_EQ(failure.maximum, c.maximum);
        }
    }
}

TEST_F(AmibSheetTest, ConstantsAreCutAndLimitsChecked)
{
    auto sheet = open(SheetCommand::New, 0, &kLevel);
    sheet->basic().dataType = 1;
    sheet->basic().decimals = 2;
    AmibFailure failure;
    // Surplus digits are cut, not rounded. With 2 decimals 12.3456 becomes 12.34, and -1.999
    // becomes -1.99 where rounding would give -2.00.
    ASSERT_TRUE(type(*sheet, QStringLiteral("12.3456"), QStringLiteral("-1.999"), QStringLiteral("3.14159")));
    ASSERT_EQ(sheet->OnSheetApply(1), 1);
    const svAMIB row = readAnalog(sheet->ResultId());
    EXPECT_EQ(row.Oplaus, QStringLiteral("K12.34"));
    EXPECT_EQ(row.OplType, 'K');
    EXPECT_EQ(row.Uplaus, QStringLiteral("K-1.99"));
    EXPECT_EQ(row.DefVal, QStringLiteral("3.14"));

    sheet->basic().decimals = 0;
    // With the limits crossed, 5 above and 10 below, the failure is put on the upper limit and not
    // on the lower one.
    EXPECT_FALSE(type(*sheet, QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("0"), &failure));
    EXPECT_EQ(failure.message, 51521u);
    EXPECT_EQ(failure.control, AmibBasisModel::IdUpper);
    // The limits 0 to 5 are in order now, so the failure moves to the default: 6 lies above the
    // upper limit.
    EXPECT_FALSE(type(*sheet, QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("6"), &failure));
    EXPECT_EQ(failure.message, 51522u);
    EXPECT_EQ(failure.control, AmibBasisModel::IdDefault);
    // The opposite case has a message of its own: the default 0 lies below the lower limit 1.
    EXPECT_FALSE(type(*sheet, QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("0"), &failure));
    EXPECT_EQ(failure.message, 51567u);
    // Class-2 panels take numbers only as the upper limit.
    EXPECT_FALSE(type(*sheet, QStringLiteral("Temperature"), QString(), QStringLiteral("0"), &failure));
    EXPECT_EQ(failure.message, 51638u);
    // Without a default value control the default is the middle of the limits.
    ASSERT_TRUE(type(*sheet, QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("99"), nullptr, true));
    // The middle of 10 and 0 is 5; the 99 passed as default text plays no part.
    EXPECT_EQ(sheet->basic().defaultText, QStringLiteral("5"));
}

TEST_F(AmibSheetTest, PasswordVariableStoresNothing)
{
    const QString name = QStringLiteral("PASSWORD");
    const long rows = countRows("VAMIB");
    auto sheet = open(SheetCommand::New, 0, &name);
    // The name alone decides this. The same New command with an ordinary name, opened further
    // down, has both pages that are absent here.
    EXPECT_TRUE(sheet->IsPasswordVariable());
    EXPECT_FALSE(sheet->basic().IsPasswordVariable(true));  // controls stay enabled: not the exact case
    EXPECT_FALSE(sheet->HasPage(AmibSheetModel::Page::Plc));
    EXPECT_FALSE(sheet->HasPage(AmibSheetModel::Page::Index));
    // The apply reports success although it writes no row, so the result alone does not tell that
    // something was stored.
    EXPECT_EQ(sheet->OnSheetApply(1), 1);
    EXPECT_EQ(countRows("VAMIB"), rows);

    auto plain = open(SheetCommand::New, 0, &kLevel);
    EXPECT_TRUE(plain->HasPage(AmibSheetModel::Page::Index));
    EXPECT_TRUE(plain->HasPage(AmibSheetModel::Page::Plc));
}

TEST_F(AmibSheetTest, AFailureAtAnyStoreStepLeavesNothingBehind)
{
    const qint32 pointer = addAnalog(QStringLiteral("Pointer"));
    // The order matches the steps Index, Operand and Basic, so step Operand takes entry 4 - 3 = 1,
    // the one on VMIBLIST. RAISE(ABORT) undoes the failing INSERT alone and leaves an open
    // transaction with its earlier changes in place. Taking back the rows of the steps before it
    // is therefore left to the store.
    const char* kTriggers[] = {
        "CREATE TEMP TRIGGER inject BEFORE INSERT ON VMULTIPLEX BEGIN SELECT RAISE(ABORT, 'injected'); END",
        "CREATE TEMP TRIGGER inject BEFORE INSERT ON VMIBLIST BEGIN SELECT RAISE(ABORT, 'injected'); END",
        "CREATE TEMP TRIGGER inject BEFORE INSERT ON VAMIB BEGIN SELECT RAISE(ABORT, 'injected'); END",
    };
    // The first three steps fail through the page flags, the last three through a trigger. The
    // comparisons with Index below rely on this order.
    enum Step { Plc, Functions, Scaling, Index, Operand, Basic };
    for (int step = Plc; step <= Basic; ++step) {
        SCOPED_TRACE(step);
        const long amib = countRows("VAMIB"), mux = countRows("VMULTIPLEX"), ops = countRows("VMIBLIST");
        // Clears the flags and counters of the previous round before the new sheet is opened.
        faults = AmibFaults();
        faults.scalingPresent = true;
        auto sheet = open(SheetCommand::New, 0, &kLevel);
        sheet->index().enabled = true;
        sheet->index().TakeIndexVariable(QStringLiteral("Pointer"), pointer);
        sheet->index().MarkChanged();
        // The fault is switched on after the sheet has been opened and filled, so that the apply
        // is the first to meet it.
        faults.plc = step == Plc;
        faults.functions = step == Functions;
        faults.scaling = step == Scaling;
        dao::Error error;
        if (step >= Index) {
            ASSERT_TRUE(doc->GetDatabase()->execute(kTriggers[step - Index], &error));
        }
        prompts.clear();
        EXPECT_EQ(sheet->OnSheetApply(1), 0);
        if (step >= Index) {
            // Has to go before the second apply, which would fail as well, and before the next
            // round creates a trigger of the same name.
            ASSERT_TRUE(doc->GetDatabase()->execute("DROP TRIGGER temp.inject", &error));
        }
        EXPECT_EQ(countRows("VAMIB"), amib);
        EXPECT_EQ(countRows("VMULTIPLEX"), mux);
        EXPECT_EQ(countRows("VMIBLIST"), ops);
        // The index variable must not keep a use from the failed attempt; otherwise the second
        // apply would bring it to 2 and not to 1.
        EXPECT_EQ(useCount(pointer), 0);
        EXPECT_EQ(sheet->ResultId(), 0);
        EXPECT_EQ(doc->currentCommand(), SheetCommand::New);
        // The same sheet applies once the fault is gone.
        faults.plc = faults.functions = faults.scaling = false;
        ASSERT_EQ(sheet->OnSheetApply(1), 1);
        EXPECT_EQ(countRows("VAMIB"), amib + 1);
        EXPECT_EQ(countRows("VMULTIPLEX"), mux + 1);
        EXPECT_EQ(useCount(pointer), 1);
        const qint32 id = sheet->ResultId();
        sheet.reset();
        // Removes what this round stored. The next round expects a use count of 0 for the index
        // variable after its failure, which holds only if this use is released.
        auto cleanup = open(SheetCommand::Clear, id);
        ASSERT_EQ(cleanup->DeleteObject(), 1);
        EXPECT_EQ(useCount(pointer), 0);
    }
}

// A new analog variable without a given name is named from text 41870, made unique.
TEST_F(AmibSheetTest, ANewVariableIsNamedFromItsDefaultNameText)
{
    // Works on a copy of the language pack, so that the pack in use until now is not altered by
    // the new text.
    auto pack = std::make_shared<LanguagePack>(*currentLanguagePack());
    pack->setText(41870, QStringLiteral("Level"));
    setCurrentLanguagePack(pack);
    // Takes the default name beforehand, which forces the new variable to a name that begins with
    // it but differs.
    addAnalog(kLevel);
    auto sheet = open(SheetCommand::New, 0);
    EXPECT_NE(sheet->basic().typedName.compare(kLevel, Qt::CaseInsensitive), 0);
    EXPECT_TRUE(sheet->basic().typedName.startsWith(kLevel)) << str(sheet->basic().typedName);
}
