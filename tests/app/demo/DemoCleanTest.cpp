// The whole demo as demo_builder makes it is clean: it carries the program's version and
// its build date, names its languages, and the upkeep commands change nothing in it.
#include "DatabaseRows.h"
#include "DocumentFixture.h"

#include "CPageFunction.h"
#include "CaseBlindLookup.h"
#include "CSheetLnguDef.h"
#include "CommandIds.h"
#include "Database.h"
#include "DemoGeneration.h"
#include "DocumentMaintenance.h"
#include "DocumentObjectDelete.h"
#include "Filter.h"
#include "FunctionPageModel.h"
#include "MaintenanceServices.h"
#include "PrivateProfile.h"
#include "ObjectServices.h"
#include "ProgramVersionText.h"
#include "SettingsServices.h"
#include "SheetPages.h"
#include "SoftkeySheetModel.h"
#include "SymbolUpdateCommand.h"

#include <QDate>
#include <QFile>

namespace {

class DemoClean : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        QString error;
        ASSERT_TRUE(BuildWholeDemoProject(demoPath(), QStringLiteral(VISTREL_BIN_DIR), &error, &ids)) << str(error);
        built = true;
    }
    void TearDown() override
    {
        objectServices() = ObjectServices();
        settingsServices() = SettingsServices();
        sheetPageFactories() = SheetPageFactories();
        maintenanceServices() = MaintenanceServices();
        DocumentFixture::TearDown();
    }
    static QStringList rows(dao::Database& db) { return DatabaseRowLines(db); }
    // The lines of one list missing from the other, for the failure message.
    static std::string difference(const QStringList& before, const QStringList& after)
    {
        QStringList changed;
        for (const QString& line : before)
            if (!after.contains(line))
                changed << QStringLiteral("- ") + line;
        for (const QString& line : after)
            if (!before.contains(line))
                changed << QStringLiteral("+ ") + line;
        return str(changed.join(u'\n'));
    }
};

TEST_F(DemoClean, CarriesTheProgramsVersionItsBuildDateAndNamedLanguages)
{
    auto doc = reopen();
    const svCommon& info = doc->projectInfo();
    QString version;
    GetProgramVersion(&version);
    EXPECT_EQ(info.ToolVersion, version);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Built just before midnight, opened just after: the day before is today's build too.
    const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_TRUE(info.Date == today || info.Date == yesterday) << str(info.Date);
    EXPECT_EQ(info.CreationDate, info.Date);
    QStringList names;
    CDaoUserRecordset* languages = doc->GetRecordsetForType('L');
    svLNGUDEFTAB language;
    for (int rc = languages->Read(-2, &language); rc == 0; rc = languages->Read(-3, &language))
        if (language.CommonID > 0)
            names << language.Name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("English"), QStringLiteral("German"), QStringLiteral("Russian")}));
}

// Stored as the page sheet's function page stores them: numbered from 1, so the page
// lists all four and no row hides before the first.
TEST_F(DemoClean, TheStartPagesFunctionsAreNumberedFromOneAndAllListed)
{
    auto doc = reopen();
    svFTAST start;
    ASSERT_EQ(doc->GetRecordsetForType('P')->Read(ids.startPage, &start), 0);
    ASSERT_GT(start.FktID, 0);
    QList<int> indexes;
    dao::Error error;
    auto st = doc->GetDatabase()->privateStatement("SELECT [Index] FROM VFUNCT WHERE ParentID = ? ORDER BY [Index]", &error);
    ASSERT_TRUE(st);
    st->bindInt(1, start.FktID);
    while (st->step() == SQLITE_ROW)
        indexes << int(st->columnInt(0));
    EXPECT_EQ(indexes, (QList<int>{1, 2, 3, 4}));

    FunctionPageModel page(doc.get());
    page.setPageSheet(true);
    ASSERT_EQ(page.LoadObject(start.FktID), 0);
    page.InitWindow();
    ASSERT_EQ(page.count(), 4);
    QStringList files;
    for (int i = 0; i < page.count(); ++i)
        files << page.row(i).FktFile;
    EXPECT_EQ(files, (QStringList{QStringLiteral("CopyValue.fct"), QStringLiteral("CopyValue.fct"),
                                  QStringLiteral("SetBit.fct"), QStringLiteral("WriteText.fct")}));
    EXPECT_EQ(page.row(1).FktParameter, QStringLiteral("A%1;K2.5;").arg(ids.pressure));
    EXPECT_EQ(page.row(3).FktParameter, QStringLiteral("S%1;QBoiler;").arg(ids.batchName));
}

// The details page's soft key as the softkey sheet shows it: its one function, stored by
// the function page's store.
TEST_F(DemoClean, TheSoftkeySheetListsTheDetailsPagesSoftkeyFunction)
{
    installFunctionPage();
    auto doc = reopen();
    svSOFTKEY key;
    const dao::Filter onDetails = dao::Filter::equals(u"[ParentID]", ids.detailsPage);
    ASSERT_EQ(doc->recordset(TabSoftkey)->Find(onDetails, &key), 0);
    SoftkeySheetModel sheet;
    ASSERT_EQ(sheet.Bind(doc.get(), &key), 0);
    ASSERT_EQ(sheet.Read(), 0);
    auto* page = dynamic_cast<FunctionPageModel*>(&sheet.functions());
    ASSERT_NE(page, nullptr);
    page->InitWindow();
    ASSERT_EQ(page->count(), 1);
    EXPECT_EQ(page->row(0).FktFile, QStringLiteral("PrevPage.fct"));
    EXPECT_EQ(page->row(0).FktID, 15);
    EXPECT_EQ(page->row(0).Index, 1);
    EXPECT_EQ(page->row(0).Description, QStringLiteral("Previous page"));
}

// The demo is a project as the program saves it: Project.ini holds the PLC defaults (the
// boiler's station, on which its connections are made) and the colour map, and a save
// writes the file again unchanged.
TEST_F(DemoClean, ProjectIniHoldsWhatEverySaveWrites)
{
    auto doc = reopen();
    svDRIVER driver;
    svSTATION station;
    CDaoUserRecordset drivers(VDRIVER_Def, doc->GetDatabase()), stations(VSTATION_Def, doc->GetDatabase());
    ASSERT_EQ(drivers.Find(dao::Filter::equals(u"[Name]", QStringLiteral("Driver_COM1")), &driver), 0);
    ASSERT_EQ(stations.Find(dao::Filter::equals(u"[Name]", QStringLiteral("PLC_Boiler")), &station), 0);
    const QString path = findCaseBlind(doc->GetProjectFolder(), QStringLiteral("Project.ini"));
    ASSERT_FALSE(path.isEmpty());
    {
        const PrivateProfile ini(path);
        EXPECT_EQ(ini.getInt(QStringLiteral("PcDefault"), QStringLiteral("DefaultDriverID"), 0), driver.CommonID);
        EXPECT_EQ(ini.getInt(QStringLiteral("PcDefault"), QStringLiteral("DefaultStationID"), 0), station.ID);
        for (int slot = 0; slot < 16; ++slot)
            EXPECT_TRUE(ini.hasKey(QStringLiteral("Color"), QStringLiteral("used_%1").arg(slot))) << slot;
        EXPECT_TRUE(ini.hasKey(QStringLiteral("Color"), QStringLiteral("Grafic_MODE")));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ASSERT_EQ(doc->DoFileSave(), 1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(DemoClean, TidyUpAndTheSymbolUpdateFindNothingToChange)
{
    installObjectDeleteServices();
    installLanguageSheets();
    installTableMaintenance();
    auto doc = reopen();
    const QStringList before = rows(*doc->GetDatabase());
    ASSERT_FALSE(before.isEmpty());

    EXPECT_TRUE(doc->runCommand(Cmd::TidyUp));
    EXPECT_EQ(linesWith(loadText(56701)), 1) << str(output.lines.join(u'\n'));
    const QStringList tidied = rows(*doc->GetDatabase());
    EXPECT_EQ(tidied, before) << difference(before, tidied);

    output.lines.clear();
    RunSymbolUpdate(doc.get());
    ASSERT_EQ(output.lines.size(), 1);
    // Symbol databases found and applied, and no connection changed.
    EXPECT_TRUE(output.lines.first().endsWith(QStringLiteral("PLC connections changed: 0."))) << str(output.lines.first());
    const QStringList updated = rows(*doc->GetDatabase());
    EXPECT_EQ(updated, before) << difference(before, updated);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

}  // namespace
