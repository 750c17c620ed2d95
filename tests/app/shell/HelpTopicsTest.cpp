// The help as the program folder ships it: every window's help id leads through the
// index built from the help maps to a page in English and in German that has the id's
// anchor, the index page lists every page, each page function has its topic, and the
// help names the product as the branding library does.
#include "HelpIndex.h"
#include "HelpIds.h"

#include "CDlgPanelKeys.h"
#include "CPageAMIB_Basis.h"
#include "CPageDDIBGeneral.h"
#include "CPageDMIB_Basis.h"
#include "CPageMessage.h"
#include "CPagePc.h"
#include "CSheetTMIB.h"
#include "Company.h"
#include "FunctionDefinitions.h"
#include "LanguagePack.h"
#include "PageFtastModel.h"
#include "PrivateProfile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "QStringPrint.h"

#include <gtest/gtest.h>

namespace {

const QString ProgramFolder = QStringLiteral(VISTREL_BIN_DIR);
const QStringList Languages = {QStringLiteral("GB_"), QStringLiteral("D__")};

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class HelpTopics : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_index = m_dir.filePath(QStringLiteral("HtmlFind.ids"));
        ASSERT_TRUE(UpdateHelpIndex(ProgramFolder, m_index));
    }
    // The page of the id in a language, with its anchor; a failure names what is missing.
    void expectTopic(unsigned long id) const
    {
        const QString file = LookupHelpFile(m_index, id);
        ASSERT_FALSE(file.isEmpty()) << "no help map names " << id;
        for (const QString& language : Languages) {
            const QString page = HelpPagePath(HtmlHelpFolder(ProgramFolder, language), file);
            ASSERT_FALSE(page.isEmpty()) << str(file) << " missing in " << str(language);
            EXPECT_TRUE(readAll(page).contains(QStringLiteral("<a name=\"%1\">").arg(id)))
                << str(page) << " has no topic " << id;
        }
    }
    QTemporaryDir m_dir;
    QString m_index;
};

TEST_F(HelpTopics, EveryIdOfTheHelpMapsHasItsPageInBothLanguagesAndTheIndexListsThePages)
{
    EXPECT_FALSE(PrivateProfile(m_index).hasSection(QStringLiteral("Errors"))) << "an id defined twice";
    static const QRegularExpression define(QStringLiteral("^#define\\s+\\S+\\s+(\\d+)"),
                                           QRegularExpression::MultilineOption);
    int ids = 0;
    QStringList pages;
    for (const QString& map : QDir(ProgramFolder).entryList({QStringLiteral("*.hm")}, QDir::Files)) {
        pages << QFileInfo(map).completeBaseName() + QStringLiteral(".html");
        for (auto it = define.globalMatch(readAll(QDir(ProgramFolder).filePath(map))); it.hasNext();) {
            const unsigned long id = it.next().captured(1).toULong();
            // Control ids answer with a popup text, not with a page.
            if (id >= PageHelpBase || map == QLatin1String("Functions.hm")) {
                expectTopic(id);
                ++ids;
            }
        }
    }
    EXPECT_GT(ids, 100);
    for (const QString& language : Languages) {
        const QString index = readAll(QDir(HtmlHelpFolder(ProgramFolder, language)).filePath(QStringLiteral("Index.html")));
        for (const QString& page : pages)
            EXPECT_TRUE(index.contains(QStringLiteral("href=\"%1\"").arg(page))) << str(language) << " " << str(page);
    }
}

TEST_F(HelpTopics, TheWindowsThatOpenHelpAndEveryPageFunctionHaveTheirTopic)
{
    for (int templateId : {CPageDMIB_Basis::TemplateId, CPageAMIB_Basis::TemplateId, CPagePc::TemplateId,
                           CPageMessage::TemplateId, PageFtastModel::TemplateId, CPageDDIBGeneral::TemplateId,
                           CPageTMIB_General::TemplateId, CPageTMIB_Attribut::TemplateId, CDlgPanelKeys::TemplateId,
                           14014 /* update wizard */, 302, 303, 305, 351, 361, 1208, 3221})
        expectTopic(PageHelpId(templateId));
    const QDir functions(ProgramFolder + QStringLiteral("/Funct"));
    const QStringList files = functions.entryList({QStringLiteral("*.fct"), QStringLiteral("*.FCT")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const qint32 number = ReadFunctionNumber(functions.filePath(file));
        ASSERT_GT(number, 0) << str(file);
        expectTopic(static_cast<unsigned long>(number));
    }
}

TEST_F(HelpTopics, TheHelpNamesTheProductAsTheBrandingLibraryDoes)
{
    QString product;
    g_GetProductName(&product);
    ASSERT_FALSE(product.isEmpty());
    for (const QString& language : Languages) {
        const QDir folder(HtmlHelpFolder(ProgramFolder, language));
        EXPECT_TRUE(readAll(folder.filePath(QStringLiteral("Index.html"))).contains(QStringLiteral("<title>") + product)) << str(language);
        for (const QString& page : folder.entryList({QStringLiteral("*.html")}, QDir::Files))
            EXPECT_FALSE(readAll(folder.filePath(page)).contains(QStringLiteral("vistrel"), Qt::CaseInsensitive))
                << str(language) << " " << str(page);
    }
}

// The help tells the ways to it that this program has, and how a page is translated, in
// the words of the program's own menus in that language.
TEST_F(HelpTopics, TheHelpSaysHowItIsReachedAndHowAPageIsTranslated)
{
    const QStringList packs = {QStringLiteral("LNGGB.lng"), QStringLiteral("LNGD.lng")};
    for (int i = 0; i < Languages.size(); ++i) {
        SCOPED_TRACE(str(Languages[i]));
        LanguagePack pack;
        ASSERT_TRUE(pack.load(QDir(ProgramFolder).filePath(packs[i])));
        auto menuText = [&pack](unsigned id) { return pack.text(id).remove(u'&'); };
        const QDir folder(HtmlHelpFolder(ProgramFolder, Languages[i]));
        const QString index = readAll(folder.filePath(QStringLiteral("Index.html")));
        // No sheet has a Help button here, and no title bar a question mark.
        for (const char* promise : {"question mark", "Fragezeichen", "button</b> of a sheet", "eines Blattes"})
            EXPECT_FALSE(index.contains(QLatin1String(promise))) << promise;
        EXPECT_TRUE(index.contains(menuText(52945))) << "Help topics";
        const QString pages = readAll(folder.filePath(QStringLiteral("Pages.html")));
        EXPECT_TRUE(pages.contains(menuText(80411))) << "the command that makes a language current";
        const QStringList treeNodes = pack.text(10008).split(u',');
        ASSERT_GE(treeNodes.size(), 5);
        EXPECT_TRUE(pages.contains(treeNodes[0] + QStringLiteral(" › ") + treeNodes[4])) << "the tree's languages";
    }
}

}  // namespace
