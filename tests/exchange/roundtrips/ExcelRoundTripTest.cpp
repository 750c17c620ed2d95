// A whole project's variables and messages written to the exchange workbook and read into
// an empty project arrive as they were, in the columns the workbook's five sheets carry;
// read back over the project they came from, the messages keep the variables their texts
// show.
#include "RoundTripFixture.h"

#include "CExcelExport.h"
#include "CExcelImport.h"
#include "CUpdateDatabase.h"
#include "DocumentExcelImport.h"
#include "RefTextModel.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Answers every question with one answer (-1: cancel), and notes the questions.
class AnswerFirst final : public ExcelImportQuestions {
public:
    explicit AnswerFirst(int answer = -1) : answer(answer) {}
    int Ask(const QString&, const QString& text, const QList<ExcelImportAnswer>&) override
    {
        asked.append(text);
        return answer;
    }
    int answer;
    QStringList asked;
};

// A message's variable list as the sheet, the generator and the report read it: "A12 D7".
QString variableList(CVisuDoc& doc, qint32 listId)
{
    QStringList refs;
    svMibList row;
    CDaoUserRecordset list(VMIBLIST_Def, doc.GetDatabase());
    if (listId > 0)
        for (int rc = list.Read(listId, &row); rc == 0; rc = list.Read(-1, &row))
            refs << QStringLiteral("%1:%2%3").arg(row.Index).arg(QChar(row.MibType)).arg(row.MibID);
    refs.sort();
    return refs.join(u' ');
}

class ExcelRoundTrip : public RoundTripFixture {
protected:
    QString exportKinds(int mask)
    {
        const QString book = dir.filePath(QStringLiteral("Export.xlsx"));
        ExcelExportSource from(source->GetDatabase(), source->currentLanguage());
        const ExcelExportItems items = from.collect(mask);
        EXPECT_GT(items.total(), 0);
        EXPECT_FALSE(writeExcelExport(book, false, from, items, ExcelExportChoices{}));
        return book;
    }
    // The message's text in the current language as the message sheet reads and shows it.
    static RefTextModel* sheetText(CVisuDoc& doc, RefTextModel& refs, qint32 textId)
    {
        doc.setCurrentObjectType(2);
        refs.Bind(&doc);
        refs.Load(textId);
        return &refs;
    }
};

TEST_F(ExcelRoundTrip, VariablesAndMessagesArriveInEveryColumnTheSheetsCarry)
{
    const QString book = exportKinds(c_ExportAllKinds);
    target = emptyProject(QStringLiteral("Target.mdb"), true);
    {
        DocumentExcelImport into(target.get());
        AnswerFirst questions;
        CExcelImport import(&into, &questions, book, true);
        ASSERT_TRUE(import.Scan()) << str(output.lines.join(u'\n'));
        EXPECT_EQ(import.RunWizard(nullptr), 1) << str(output.lines.join(u'\n'));
        EXPECT_TRUE(questions.asked.isEmpty()) << str(questions.asked.join(u'\n'));
    }

    // What each sheet carries: the variables' and messages' own columns, the texts of the
    // current language and the PLC address of the connection (its name is made anew).
    const int language = source->currentLanguage();
    const QString text = QStringLiteral("Text_%1").arg(language - 1, 2, 10, QLatin1Char('0'));
    const QStringList messageColumns{"Group1", "TextID", "BitOffset", "ErrorNumber", "Prio", "ErrorGroup", "Comment"};
    const QHash<QString, QStringList> carried{
        {QStringLiteral("VDMIB"), {"Group1", "Mode", "Text_0ID", "Text_1ID", "PVID", "Comment"}},
        {QStringLiteral("VAMIB"), {"Group1", "Mode", "Type", "Oplaus", "Uplaus", "DecimalSet", "PVID", "Comment"}},
        {QStringLiteral("VSMIB"), {"Group1", "Mode", "DefStr", "Length", "PVID", "Comment"}},
        {QStringLiteral("VERRORMSG"), messageColumns},
        {QStringLiteral("VSTATUSMSG"), messageColumns},
        {QStringLiteral("VDMIB_TEXT"), {text}},
        {QStringLiteral("VERRORMSG_TEXT"), {text}},
        {QStringLiteral("VSTATUSMSG_TEXT"), {text}},
        {QStringLiteral("VPC"), {"Adr_Base", "Adr_Offs", "Adr_Bit", "Adr_Type", "Adr_Frmt"}},
    };
    projectrows::Options options;
    options.follow = {QStringLiteral("VPC")};
    options.skip = {QStringLiteral("VPC.Name")};
    options.column = [&](const QString& table, const QString& column) {
        return carried.value(table).contains(column);
    };
    options.object = [&](const QString& object) {
        const QString table = object.section(u':', 0, 0);
        return table == u"VDMIB" || table == u"VAMIB" || table == u"VSMIB" || table == u"VERRORMSG" ||
               table == u"VSTATUSMSG";
    };
    // The built-in rows of a new project are no objects of the workbook.
    const auto exported = [&](const projectrows::Snapshot& all) {
        projectrows::Snapshot kept;
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (!it.key().section(u':', 1).startsWith(u'!'))
                kept.insert(it.key(), it.value());
        return kept;
    };
    projectrows::Snapshot before = exported(projectrows::read(*source->GetDatabase(), options));
    const projectrows::Snapshot after = exported(projectrows::read(*target->GetDatabase(), options));
    // A message text's reference travels as its stored marker, which names no variable: a
    // new project has none to put behind it, and the marker goes (BoilerAlarm's
    // temperature).
    static const QRegularExpression marker(QStringLiteral("\\{#[^}]*\\}"));
    for (auto it = before.begin(); it != before.end(); ++it)
        if (it.key().startsWith(QStringLiteral("VERRORMSG:")) || it.key().startsWith(QStringLiteral("VSTATUSMSG:")))
            for (QString& line : it.value())
                line.remove(marker);
    EXPECT_EQ(projectrows::differences(before, after), "");

    svERRORMSG alarm;
    ASSERT_EQ(target->recordset(TabErrorMsg)->Find(QStringLiteral("[Name]"), QStringLiteral("BoilerAlarm"), &alarm, true),
              0);
    EXPECT_EQ(alarm.DDIBID, 0);
    // The message sheet reads a text without references, and a reference placed in it is
    // the first of its list (a marker left without a row shifted it to the second and
    // stored an empty first row).
    svAMIB temperature;
    ASSERT_EQ(target->recordset(TabAmib)->Find(QStringLiteral("[Name]"), QStringLiteral("Temperature"), &temperature,
                                               true),
              0);
    RefTextModel refs;
    sheetText(*target, refs, alarm.TextID);
    EXPECT_EQ(refs.currentText(), QStringLiteral("Boiler alarm at "));
    EXPECT_EQ(refs.referenceCount(), 0);
    const int end = int(refs.currentText().size());
    int caret = 0;
    ASSERT_TRUE(refs.PlaceReference(-1, 'A', temperature.CommonID, temperature.Name, end, end, &caret));
    ASSERT_EQ(refs.Store(alarm.TextID), 0);
    EXPECT_EQ(variableList(*target, alarm.TextID), QStringLiteral("0:A%1").arg(temperature.CommonID));
    svERRORMSG_TEXT stored;
    ASSERT_EQ(target->recordset(TabErrorMsgText)->Read(alarm.TextID, &stored), 0);
    EXPECT_EQ(stored.text(target->currentLanguage() - 1), QStringLiteral("Boiler alarm at {#A}"));
}

// The translate-and-read-back use: the messages written out and read over the project they
// came from keep their texts' variables, whose counts stay exact.
TEST_F(ExcelRoundTrip, MessagesReadBackOverTheirProjectKeepTheVariablesTheirTextsShow)
{
    // Each message by name: its list's id, its text in the current language, its list.
    struct Message {
        qint32 list = 0;
        QString text;
        QString variables;
    };
    const int language = source->currentLanguage() - 1;
    const auto messages = [&] {
        QMap<QString, Message> all;
        for (const bool error : {true, false}) {
            CDaoUserRecordset set(error ? VERRORMSG_Def : VSTATUSMSG_Def, source->GetDatabase());
            CDaoUserRecordset texts(error ? VERRORMSG_TEXT_Def : VSTATUSMSG_TEXT_Def, source->GetDatabase());
            svERRORMSG row;
            for (int rc = set.Read(-2, &row); rc == 0; rc = set.Read(-3, &row)) {
                if (row.CommonID <= 0)
                    continue;
                svERRORMSG_TEXT text;
                texts.Read(row.TextID, &text);
                all.insert(QString(error ? u'E' : u'F') + row.Name,
                           {row.DDIBID, text.text(language), variableList(*source, row.DDIBID)});
            }
        }
        return all;
    };
    const QMap<QString, Message> before = messages();
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const Message& m) { return m.list > 0; }));

    const QString book = exportKinds(exportKindBit(ExportKind::ErrorMsg) | exportKindBit(ExportKind::StatusMsg));
    {
        DocumentExcelImport into(source.get());
        AnswerFirst questions(9);  // overwrite, for all
        CExcelImport import(&into, &questions, book, true);
        ASSERT_TRUE(import.Scan()) << str(output.lines.join(u'\n'));
        EXPECT_EQ(import.RunWizard(nullptr), 1) << str(output.lines.join(u'\n'));
        EXPECT_FALSE(questions.asked.isEmpty()) << "each message replaces its own";
    }
    // A message without a bit arrives as a new one beside it; the rest replace their own.
    const QMap<QString, Message> after = messages();
    for (auto it = before.begin(); it != before.end(); ++it) {
        SCOPED_TRACE(str(it.key()));
        ASSERT_TRUE(after.contains(it.key()));
        const Message& now = after[it.key()];
        EXPECT_EQ(now.list > 0, it->list > 0);
        EXPECT_EQ(now.text, it->text);
        EXPECT_EQ(now.variables, it->variables);
    }
    svERRORMSG alarm;
    ASSERT_EQ(source->recordset(TabErrorMsg)->Find(QStringLiteral("[Name]"), QStringLiteral("BoilerAlarm"), &alarm, true),
              0);
    RefTextModel refs;
    sheetText(*source, refs, alarm.TextID);
    EXPECT_EQ(refs.currentText(), QStringLiteral("Boiler alarm at {Temperature}"));
    EXPECT_EQ(refs.referenceCount(), 1);

    CUpdateDatabase update;
    update.SetReportSwitch(1);
    output.lines.clear();
    EXPECT_EQ(update.Run(source.get()), 0);
    EXPECT_EQ(update.ErrorCount(), 0) << str(output.lines.join(u'\n'));
}

}  // namespace
