// Pages that their sheet's owner deletes: the tabs follow, and no page that is gone is
// ever shown again (Qt warns "not contained in stack" when one is).
#include "LanguagePack.h"
#include "PropertySheet.h"
#include "QStringPrint.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <gtest/gtest.h>

#include <memory>
#include "TestApplication.h"

namespace {

QStringList g_warnings;

// The stack's own complaints; the offscreen platform has others of its own.
void keepWarning(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QLatin1String("QStackedWidget")))
        g_warnings << message;
}

class PropertySheetPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        g_warnings.clear();
        m_previous = qInstallMessageHandler(keepWarning);
        m_sheet = std::make_unique<PropertySheet>(QStringLiteral("Sheet"));
        for (const char* title : {"General", "Functions", "Connection"}) {
            auto* page = new PropertyPage(m_sheet.get());
            m_pages.push_back(page);
            m_sheet->AddPage(page, QString::fromLatin1(title));
        }
        m_sheet->show();
    }
    void TearDown() override
    {
        m_sheet.reset();
        qInstallMessageHandler(m_previous);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
    }
    QStringList tabs() const
    {
        QStringList titles;
        for (int i = 0; i < m_sheet->tabBar()->count(); ++i)
            titles << m_sheet->tabBar()->tabText(i);
        return titles;
    }

    QtMessageHandler m_previous = nullptr;
    std::unique_ptr<PropertySheet> m_sheet;
    std::vector<PropertyPage*> m_pages;
};

// As a variable sheet closes after its second tab was open: the owner deletes its pages one
// by one, and a page's own host then takes the last one out of the sheet.
TEST_F(PropertySheetPages, DeletingTheActivePageShowsALivePageAndLeavesNoTab)
{
    ASSERT_TRUE(m_sheet->SetActivePage(1));
    delete m_pages[0];
    delete m_pages[1];
    EXPECT_EQ(tabs(), QStringList({"Connection"}));
    EXPECT_EQ(m_sheet->GetPageCount(), 1);
    EXPECT_EQ(m_sheet->GetActivePage(), m_pages[2]);
    EXPECT_EQ(m_sheet->tabBar()->currentIndex(), 0);

    m_sheet->RemovePage(m_pages[2]);
    EXPECT_EQ(m_sheet->GetPageCount(), 0);
    EXPECT_EQ(m_pages[2]->sheet(), nullptr);
    delete m_pages[2];
}

TEST_F(PropertySheetPages, APageTakenOutOutlivesItsSheet)
{
    m_sheet->RemovePage(m_pages[1]);
    EXPECT_EQ(tabs(), QStringList({"General", "Connection"}));
    std::unique_ptr<PropertyPage> kept(m_pages[1]);
    m_sheet.reset();
    kept->SetModified(true);  // reaches no sheet
    EXPECT_TRUE(kept->IsModified());
}

TEST_F(PropertySheetPages, TheSheetTakesItsRemainingPagesAlong)
{
    ASSERT_TRUE(m_sheet->SetActivePage(2));
    m_pages[2]->SetModified(true);
    EXPECT_TRUE(m_sheet->applyButton()->isEnabled());
    delete m_pages[2];
    EXPECT_FALSE(m_sheet->applyButton()->isEnabled());
    EXPECT_EQ(m_sheet->GetActivePage(), m_pages[1]);
    m_sheet.reset();  // pages 0 and 1 go with it
}

// A wizard's buttons speak the program's language, as Qt's own wizard does.
TEST_F(PropertySheetPages, WizardButtonsFollowTheLanguagePack)
{
    auto german = std::make_shared<LanguagePack>();
    ASSERT_TRUE(german->load(QStringLiteral(VISTREL_BIN_DIR "/LNGD.lng")));
    setCurrentLanguagePack(german);
    PropertySheet wizard(QStringLiteral("Wizard"));
    wizard.SetWizardMode();
    const QStringList shown = {wizard.backButton()->text(), wizard.nextButton()->text(),
                               wizard.finishButton()->text()};
    setCurrentLanguagePack(nullptr);
    PropertySheet english(QStringLiteral("Wizard"));
    english.SetWizardMode();
    EXPECT_EQ(english.nextButton()->text().remove(u'&'), QStringLiteral("Next >"));
    EXPECT_EQ(QString(shown.at(1)).remove(u'&'), QStringLiteral("Weiter >"));
    EXPECT_NE(shown.at(0), english.backButton()->text());
    EXPECT_NE(shown.at(2), english.finishButton()->text());
}

}  // namespace
