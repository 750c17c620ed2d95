/*
 * Builds the project dialog on a temporary folder with a stub reader, calls its file-change
 * handler directly and reads the result back from labels found by object name. The language pack
 * is installed before the dialog is constructed, since the title and filters are expected to come
 * from it.
 */
#include "CProjectFileDialog.h"
#include "FrameFixtures.h"
#include "LanguagePack.h"
#include "ProjectConversion.h"
#include "QStringPrint.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class OneProject final : public ProjectInfoReader {
public:
    bool ReadProjectInfo(const QString&, ProjectPreview* info) override
    {
        info->comment = "Bottling line";
        info->author = "Engineer";
        info->project = "Line";
        return true;
    }
};

TEST(ProjectFileDialog, ShowsThePreviewOfTheSelectedFileBesideTheList)
{
    testApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto pack = std::make_shared<LanguagePack>();
    pack->setText(69, "Open project");
    // Description and pattern alternate between bars and a double bar ends the list; the two pairs
    // become two Qt filters, which keep only the descriptions.
    pack->setText(6, "Projects (*.mdb)|*.mdb|All files (*)|*||");
    setCurrentLanguagePack(pack);
    QFile mdb(dir.filePath("Line.mdb"));
    ASSERT_TRUE(mdb.open(QIODevice::WriteOnly));
    mdb.close();

    // Declared before the dialog, which receives its address, so it is destroyed after it.
    OneProject reader;
    CProjectFileDialog dialog(dir.path(), nullptr, &reader);
    EXPECT_EQ(dialog.windowTitle(), "Open project");
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.nameFilters(), QStringList({"Projects (*.mdb)", "All files (*)"}));

    dialog.OnFileNameChange(dir.filePath("Line.mdb"));
    EXPECT_EQ(dialog.findChild<QLabel*>("1315")->text(), "Bottling line");
    EXPECT_EQ(dialog.findChild<QLabel*>("175")->text(), "Engineer");
    EXPECT_EQ(dialog.findChild<QLabel*>("1032")->text(), "Line");

    dialog.OnFileNameChange(dir.filePath("missing.mdb"));
    EXPECT_TRUE(dialog.findChild<QLabel*>("1315")->text().isEmpty());
    EXPECT_EQ(g_bConvertProject, 0);
    // The pack is global state and would otherwise carry over into later tests.
    setCurrentLanguagePack(nullptr);
}

}  // namespace
