// The built plug-in found in a program folder, run on tag files, and its workbook
// imported into a project.
#include "ExcelImportFixture.h"
#include "ImportPlugins.h"
#include "ScriptedPrompts.h"

#include <QFile>

namespace tagrow_test {
namespace {

using namespace xlsimport_test;

// Encodes as little-endian UTF-16: the mark FF FE, then the low byte of each character before its
// high byte.
QByteArray utf16(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

class TagrowPlugin : public XlsImportFixture {
protected:
    QString file(const QString& name, const QString& text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // An EXPECT, because ASSERT macros return without a value and this function has to return
        // the path. The file is closed when f goes out of scope, so its content is on disk before
        // the plug-in opens it.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(utf16(text));
        return path;
    }
    ScriptedPrompts prompts;
};

TEST_F(TagrowPlugin, TagsBecomeVariablesOfTheProject)
{
    const QString program = dir.filePath(QStringLiteral("program"));
    QDir().mkpath(program);
    // The plug-in is copied into a folder of its own, so the count of exactly one below does not
    // depend on what else was built.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VISTREL_BIN_DIR "/IMP___Tagrow.so"), program + "/IMP___Tagrow.so"));
    // Answers are used up in the order they are queued: the type list first, then the tag file.
    // Both must be queued before createWorkbook asks.
    prompts.answerText(file(QStringLiteral("types.txt"), QStringLiteral("T\t1\tDISCRETE_1\r\nT\t2\tFLOAT_2\r\n"
                                                                           "T\t3\tUNICODE_3\r\n")));
    prompts.answerText(file(QStringLiteral("tags.ref"),
                            QStringLiteral("VALVE1.REF\tLEVEL1.ref\tTEXT1\tLOST\r\n"
                                           "/AREA1/XX1/10007\t/AREA1/XX2/20012\t/AREA2/XX3/5\r\n")));
    const QString workbook = dir.filePath(QStringLiteral("ioDyn.xlsx"));
    {
        // The plug-ins are released at the end of this block; the import below works from the
        // workbook file alone.
        ImportPlugins plugins(program);
        ASSERT_EQ(plugins.count(), 1);
        EXPECT_EQ(plugins.description(0), QStringLiteral("DeltaV"));
        plugins.createWorkbook(0, workbook);
    }
    ASSERT_EQ(prompts.prompts().size(), 3);  // two files, then the tag without entry
    EXPECT_TRUE(prompts.prompts()[2].text.contains(QStringLiteral("LOST")));

    project->addDefaultStation();
    CExcelImport in(project.get(), &questions, workbook, false);
    ASSERT_TRUE(in.Scan());
    EXPECT_EQ(in.RunWizard(nullptr), 1);
    const svDMIB valve = project->named<svDMIB>(VDMIB_Def, QStringLiteral("VALVE1"));
    // Has to hold before going on, since valve.PVID is used to read the address. A CommonID of 0
    // means not found, as for LOST below.
    ASSERT_GT(valve.CommonID, 0);
    EXPECT_EQ(valve.Group1, QStringLiteral("AREA1"));
    EXPECT_EQ(valve.Comment, QStringLiteral("/AREA1/XX1/10007"));
    const svPC pc = project->read<svPC>(VPC_Def, valve.PVID);
    // 10007 is 1*10000+7, which gives type 1 and offset 7.
    EXPECT_EQ(pc.Adr_Offs, 7);
    EXPECT_EQ(pc.Adr_Type, 1);
    const svAMIB level = project->named<svAMIB>(VAMIB_Def, QStringLiteral("LEVEL1"));
    EXPECT_EQ(level.Type, 11);
    // LEVEL1 has type index 2, FLOAT in the type list, and FLOAT carries the format number 3.
    EXPECT_EQ(project->read<svPC>(VPC_Def, level.PVID).Adr_Frmt, 3);
    EXPECT_GT(project->named<svSMIB>(VSMIB_Def, QStringLiteral("TEXT1")).CommonID, 0);
    EXPECT_EQ(project->named<svDMIB>(VDMIB_Def, QStringLiteral("LOST")).CommonID, 0);
    // VALVE1 and LEVEL1 lie in AREA1, TEXT1 in AREA2, so the group is used twice and exists once.
    EXPECT_EQ(project->named<svGROUP>(VGROUP_Def, QStringLiteral("AREA1")).UseCount, 2);
}

}  // namespace
}  // namespace tagrow_test
