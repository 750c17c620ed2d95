// The group export of the demo project through the document.
#include "AppContext.h"
#include "CExport.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "DemoProject.h"
#include "DocumentExport.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"
#include "ScriptedPrompts.h"
#include "TransferList.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DocumentExportTest, TheDemoGroupTravelsWithWhatItsMembersUse)
{
    QTemporaryDir dir;
    ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
    ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
    auto pack = std::make_shared<LanguagePack>();
    ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
    setCurrentLanguagePack(pack);
    g_InitGlobalStrings();
    ScriptedPrompts prompts;
    appContext().activeDocument = nullptr;
    DemoProjectIds ids;
    QString error;
    const QString path = dir.filePath(QStringLiteral("Demo.mdb"));
    ASSERT_TRUE(BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error, &ids)) << error.toStdString();
    {
        CVisuDoc doc(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(doc.OpenDatabase(path));
        DocumentExport project(&doc);
        CExport out;
        out.Init(&project, doc.GetDatabase(), nullptr);
        EXPECT_TRUE(out.IsBorrowed());
        EXPECT_EQ(out.ExportElementList(ids.group), 0);
        QString source;
        CElementListArray list;
        ASSERT_TRUE(ReadTransferList(out.Serialize(), &source, &list));
        EXPECT_EQ(source, doc.GetDatabase()->path());
        ASSERT_GT(list.GetSize(), 1);
        EXPECT_EQ(list.GetAt(0)->TargetType, 'X');
        EXPECT_EQ(list.GetAt(0)->Index, 1);
        // The start page is a member; its headline text travels as a reference.
        bool page = false, headline = false;
        for (int i = 0; i < list.GetSize(); ++i) {
            page |= list.GetAt(i)->TargetType == 'P' && list.GetAt(i)->TargetID == ids.startPage &&
                    list.GetAt(i)->Index > 1;
            headline |= list.GetAt(i)->TargetType == 'h';
        }
        EXPECT_TRUE(page);
        EXPECT_TRUE(headline);
    }
    appContext().activeDocument = nullptr;
    setCurrentLanguagePack(nullptr);
}

}  // namespace
