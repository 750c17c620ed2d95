// The project page of the program options on the demo project: what the target model
// and device type offer, the switches of Project.ini, the graphic mode and the panel
// setup download.
#include "CPageOptionProject.h"
#include "CommandRegistry.h"
#include "DocumentFixture.h"
#include "PrivateProfile.h"
#include "ProjectOptionsModel.h"
#include "TestApplication.h"

#include <QAbstractButton>
#include <QFile>

namespace {

// Checks the project page against a Project.ini that the tests write themselves. A test sets up
// the file with writeIni, page then puts a model name into the document and builds a page that
// reads both, and after Store flag looks up what reached the file. The file must be written before
// the page is built, because the page takes its state in Read. The rules for what is offered are
// also tested alone, as a plain function of model name and device type.
class ProjectOptionsPage : public DocumentFixture {
protected:
    void SetUp() override
    {
        testApplication();
        DocumentFixture::SetUp();
        doc = openDemo();
        ASSERT_TRUE(doc);
        ini = doc->GetProjectFolder() + QStringLiteral("Project.ini");
    }
    void TearDown() override
    {
        doc.reset();
        DocumentFixture::TearDown();
    }
    // Replaces the whole file, so a key left out of the text is really absent for the next page.
    void writeIni(const QByteArray& text)
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Opens the file anew on each call, so it sees what Store has just written.
    QString flag(const char* key) const { return PrivateProfile(ini).getString("Flags", QLatin1String(key)); }
    // A page bound to the document with the model given (in memory only).
    std::unique_ptr<CPageOptionProject> page(const char* model)
    {
        // The name stays in the document until the next call replaces it. Init has to come before
        // Read, as it hands over the document and the path that Read works on.
        doc->projectInfo().TargetDevice = QLatin1String(model);
        auto p = std::make_unique<CPageOptionProject>();
        p->Init(doc.get(), ini);
        p->Read();
        return p;
    }

    std::unique_ptr<CVisuDoc> doc;
    QString ini;
};

}  // namespace

TEST(ProjectOptionRules, TheModelAndDeviceTypeDecideWhatIsOffered)
{
    // Two groups that go on and off together; + on a QSet is the union. Model and type act
    // separately: "RV-3A" with type 3 loses only 2853, and the same model with type 2 loses the
    // panelPc group as well. The lower-case names show that the case of the model does not matter.
    const QSet<int> messages{2821, 2823, 2824, 2827};
    const QSet<int> panelPc{2822, 1133, 2825, 2829, 2831, 2832, 2830, 5708};
    const struct {
        const char* model;
        int type;
        QSet<int> disabled;
    } cases[] = {
        {"QP-51", 2, messages + panelPc + QSet<int>{2853}},
        {"QP-62", 3, messages},
        {"qp-63", 3, messages + QSet<int>{5708}},
        {"RV-3A", 3, {2853}},
        {"rv-3a", 2, panelPc + QSet<int>{2853}},
        {"RV-3", 3, messages + QSet<int>{2853, 5708}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisabledProjectOptionControls(QLatin1String(c.model), c.type), c.disabled) << c.model << " " << c.type;
}

TEST_F(ProjectOptionsPage, OldSetupIsClearedAndOffForOtherModelsAndStoredAsZero)
{
    writeIni("[Flags]\r\nOldSetupCompatible=1\r\n");
    auto p = page("QP-51");
    EXPECT_FALSE(p->button(5708)->isChecked());
    EXPECT_FALSE(p->button(5708)->isEnabled());
    // The file still says 1 at this point. Store writes what the cleared box shows, so the old 1
    // is replaced by 0.
    ASSERT_EQ(p->Store(), 0);
    EXPECT_EQ(flag("OldSetupCompatible"), "0");

    // The key missing on a QP-62 project: set; written as 1.
    writeIni("[Flags]\r\n");
    auto qp62 = page("QP-62");
    EXPECT_TRUE(qp62->button(5708)->isChecked());
    qp62->Store();
    EXPECT_EQ(flag("OldSetupCompatible"), "1");
    writeIni("[Flags]\r\nOldSetupCompatible=0\r\n");
    // A stored 0 wins over the default of the QP-62, which applies only when the key is absent.
    EXPECT_FALSE(page("QP-62")->button(5708)->isChecked());
    writeIni("[Flags]\r\nOldSetupCompatible=1\r\n");
    EXPECT_TRUE(page("RV-3A")->button(5708)->isChecked());
}

TEST_F(ProjectOptionsPage, AMissingProjectIniGivesTheDefaultsAndIsCreatedOnStore)
{
    // With no file at all the page must still show usable defaults, and Store must create the file
    // with the untouched switches in it too.
    QFile::remove(ini);
    auto p = page("RV-3A");
    EXPECT_TRUE(p->button(2823)->isChecked());
    EXPECT_FALSE(p->button(2824)->isChecked());
    EXPECT_FALSE(p->button(1133)->isChecked());
    EXPECT_FALSE(p->button(1714)->isChecked());
    EXPECT_FALSE(p->button(5708)->isChecked());
    // Box 1714 stands for "LoadLatestDrv" here, so that key is expected as 1 below.
    p->button(1714)->setChecked(true);
    EXPECT_TRUE(p->isChanged());
    ASSERT_EQ(p->Store(), 0);
    ASSERT_TRUE(QFile::exists(ini));
    EXPECT_EQ(flag("MsgPopUp"), "1");
    EXPECT_EQ(flag("CompressFunCon"), "0");
    EXPECT_EQ(flag("LoadLatestDrv"), "1");
    EXPECT_EQ(flag("OldSetupCompatible"), "0");

    // "CompressFunCon" other than 1 shows cleared; the default buttons.
    writeIni("[Flags]\r\nMsgPopUp=0\r\nCompressFunCon=7\r\nLoadLatestDrv=1\r\n");
    auto q = page("RV-3A");
    EXPECT_TRUE(q->button(2824)->isChecked());
    EXPECT_FALSE(q->button(1133)->isChecked());
    // Each default button resets its own part: 2827 moves the choice from 2824 back to 2823, and
    // 2826 clears 1714.
    q->button(2827)->click();
    q->button(2826)->click();
    EXPECT_TRUE(q->button(2823)->isChecked());
    EXPECT_FALSE(q->button(1714)->isChecked());
}

TEST_F(ProjectOptionsPage, TheGraphicModeShowsTheDocumentsAndIsNotWrittenToProjectIni)
{
    writeIni("[Color]\r\nGrafic_MODE=0\r\n");
    ASSERT_EQ(doc->graficMode(), 0);
    auto p = page("QP-62");
    EXPECT_TRUE(p->button(2831)->isChecked());
    EXPECT_FALSE(p->button(2832)->isChecked());
    // The demo's graphic panel is no panel PC: the radios are shown but not offered.
    EXPECT_FALSE(p->button(2832)->isEnabled());
    // Set by code, since a user cannot reach the disabled radio. Even with the other mode chosen,
    // Store must leave the 0 in the file.
    p->button(2832)->setChecked(true);
    ASSERT_EQ(p->Store(), 0);
    EXPECT_EQ(PrivateProfile(ini).getString("Color", "Grafic_MODE"), "0");
}

TEST_F(ProjectOptionsPage, DownloadSetupWritesTheFlagAndRunsTheDownloadCommand)
{
    struct DownloadTarget : CommandTarget {
        int runs = 0;
    } target;
    target.onCommand(32897, [&target] { ++target.runs; });
    CommandRegistry& registry = theCommandRegistry();
    // The registry is shared by the whole program and target is a local, so the previous target is
    // kept and put back right after the click.
    CommandTarget* previous = registry.applicationTarget();
    registry.setApplicationTarget(&target);
    auto p = page("QP-62");
    EXPECT_TRUE(p->button(2853)->isEnabled());
    // No Store follows: the click alone must write the flag and run the command. The check before
    // it matters, because click() does nothing on a disabled button.
    p->button(2853)->click();
    registry.setApplicationTarget(previous);
    EXPECT_EQ(flag("DownloadSetup"), "1");
    EXPECT_EQ(target.runs, 1);
}
