// A whole project's variables and messages written to the exchange workbook and read into
// an empty project arrive as they were, in the columns the workbook's five sheets carry.
#include "RoundTripFixture.h"

#include "CExcelExport.h"
#include "CExcelImport.h"
#include "DocumentExcelImport.h"

namespace {

class AnswerFirst final : public ExcelImportQuestions {
public:
    int Ask(const QString&, const QString& text, const QList<ExcelImportAnswer>&) override
    {
        asked.append(text);
        return -1;
    }
    QStringList asked;
};

class ExcelRoundTrip : public RoundTripFixture {};

TEST_F(ExcelRoundTrip, VariablesAndMessagesArriveInEveryColumnTheSheetsCarry)
{
    const QString book = dir.filePath(QStringLiteral("Export.xlsx"));
    {
        ExcelExportSource from(source->GetDatabase(), source->currentLanguage());
        const ExcelExportItems items = from.collect(c_ExportAllKinds);
        ASSERT_GT(items.total(), 0);
        ASSERT_FALSE(writeExcelExport(book, false, from, items, ExcelExportChoices{}));
    }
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
    const projectrows::Snapshot before = exported(projectrows::read(*source->GetDatabase(), options));
    const projectrows::Snapshot after = exported(projectrows::read(*target->GetDatabase(), options));
    EXPECT_EQ(projectrows::differences(before, after), "");
}

}  // namespace
