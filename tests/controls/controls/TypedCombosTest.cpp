// Typed combo boxes: fixed tables, device-dependent entries, level names, picture folders.
#include "CFileNameCombo.h"
#include "CLevelCombo.h"
#include "ControlsFixture.h"
#include "ScriptedPrompts.h"
#include "TypedCombos.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

// Adds a loadable fixture device to the project fixture. Tests call useFixtureDevice() partway
// through, so the same combo can be filled before and after the device changes.
class TypedCombosTest : public ControlsFixture {
protected:
    // The fixture model: no string area, data types 4 and 11.
    void useFixtureDevice()
    {
        fixtureDevice = std::make_unique<CDeviceDll>(QStringLiteral(CONTROLS_FIXTURE_DEVICES),
                                                     QStringLiteral("dev___ctlfix.so"), 0);
        ASSERT_TRUE(fixtureDevice->IsInitialised());
        doc->setCurrentDevice(fixtureDevice.get());
    }
    void TearDown() override
    {
        // The document holds only a raw pointer to the device, so it is detached first. The device
        // itself is destroyed last, after the base teardown has finished with the document.
        if (doc)
            doc->setCurrentDevice(nullptr);
        ControlsFixture::TearDown();
        fixtureDevice.reset();
    }
    // Collects the item data in row order, so one comparison checks both the entries and their
    // sequence. Letters compare as their character codes, and an entry without data would read as
    // 0.
    static QList<int> itemData(const QComboBox& combo)
    {
        QList<int> data;
        for (int i = 0; i < combo.count(); ++i)
            data.append(combo.itemData(i).toInt());
        return data;
    }
    std::unique_ptr<CDeviceDll> fixtureDevice;
};

TEST_F(TypedCombosTest, NumberComboOffersSizesFromTheMinimum)
{
    CNumberCombo combo;
    // The second argument is the wanted size and the third the minimum. Size 12 lies below the
    // minimum of 16, so the first entry, 16, is selected and row 0 returned.
    EXPECT_EQ(combo.Fill(false, 12, 16), 0);
    EXPECT_EQ(itemData(combo), QList<int>({16, 24, 32}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("16"));
    EXPECT_EQ(combo.Fill(true, 64, 8), 7);
    EXPECT_EQ(combo.count(), 8);
    // With minimum 8 the rows start 8, 16, 24, 32, which puts 24 at row 2 and 32 at row 3.
    EXPECT_EQ(combo.Fill(false, 24, 8), 2);
    EXPECT_EQ(GetSelectedItemData(&combo), 24);
    EXPECT_EQ(SelectByItemData(&combo, 32), 3);
    EXPECT_EQ(SelectByItemData(&combo, 40), -1);
}

TEST_F(TypedCombosTest, FieldTypeComboWithOneMatchIsSelectedAndDisabled)
{
    CFieldTypeCombo combo;
    // Mask 2 leaves a single entry, 'I'. It is selected even though 'S' was asked for, and the
    // combo is disabled because there is nothing to choose.
    EXPECT_EQ(combo.Fill('S', 2), 0);
    EXPECT_EQ(itemData(combo), QList<int>({'I'}));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_FALSE(combo.isEnabled());
    EXPECT_EQ(combo.Fill('S', 0), -1);
    EXPECT_FALSE(combo.isEnabled());
    // A later fill with several matches must enable the combo again, since the same widget is
    // reused.
    EXPECT_EQ(combo.Fill('W', 7), 2);
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_EQ(combo.currentText(), QStringLiteral("Set/actual value"));

    CFieldDispTypeCombo formats;
    EXPECT_EQ(formats.Fill(5, 16), 1);  // "Default" offers itself for every mask
    EXPECT_EQ(itemData(formats), QList<int>({0, 5}));
}

TEST_F(TypedCombosTest, VariableTypesFollowTheDeviceAreas)
{
    CMibTypeCombo combo;
    openProject();
    // The rows are D, A, S, so 'S' is found at row 2.
    EXPECT_EQ(combo.Fill('S', 127), 2);
    EXPECT_EQ(itemData(combo), QList<int>({'D', 'A', 'S'}));
    EXPECT_EQ(combo.GetTypeMask(), 32);
    EXPECT_EQ(combo.GetTypeCode(), 6);
    useFixtureDevice();
    // The fixture device has no string area, so the refill drops 'S'. Asking for it then gives -1
    // instead of falling back to another type.
    EXPECT_EQ(combo.Fill('S', 127), -1);
    EXPECT_EQ(itemData(combo), QList<int>({'D', 'A'}));
    SelectByItemData(&combo, 'A');
    EXPECT_EQ(combo.GetTypeMask(), 7);
    EXPECT_EQ(combo.GetTypeCode(), 1);
}

TEST_F(TypedCombosTest, DeviceOptionsFourAndElevenFollowTheDevice)
{
    QComboBox combo;
    openProject();
    // Type 11 is not offered before the fixture device is set, so nothing matches and the result
    // is -1.
    EXPECT_EQ(FillDeviceOptionCombo(&combo, 11), -1);
    EXPECT_EQ(itemData(combo), QList<int>({1, 2, 3}));
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Integer"));
    useFixtureDevice();
    // The device's types 4 and 11 are appended after 1, 2 and 3, which puts 11 at row 4.
    EXPECT_EQ(FillDeviceOptionCombo(&combo, 11), 4);
    EXPECT_EQ(itemData(combo), QList<int>({1, 2, 3, 4, 11}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Floating point"));
}

TEST_F(TypedCombosTest, StringTablesByValueAndMask)
{
    QComboBox combo;
    EXPECT_EQ(FillStringTableCombo(&combo, 3), 3);
    EXPECT_EQ(combo.count(), 6);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Read only"));
    // Mask 0x0A has bits 1 and 3 set, so only the strings with these values remain and value 3
    // moves to row 1.
    EXPECT_EQ(FillMaskedStringCombo(&combo, 0x0A, 3), 1);
    EXPECT_EQ(itemData(combo), QList<int>({1, 3}));
    // Mask 0x0F covers values 0 to 3, so 6 cannot match and no row stays selected.
    EXPECT_EQ(FillMaskedStringCombo(&combo, 0x0F, 6), -1);
    EXPECT_EQ(combo.currentIndex(), -1);

    CStringListCombo strings;
    // The match is case-sensitive: "b" selects row 2, not "B" at row 1. The return value is 0
    // here, so it must not be taken for the selected row.
    EXPECT_EQ(strings.Fill({QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("b")}, QStringLiteral("b")), 0);
    EXPECT_EQ(strings.currentIndex(), 2);
}

TEST_F(TypedCombosTest, TypeLetterComboNamesTheKinds)
{
    openProject();
    CTypeLetterCombo combo;
    combo.SetSource(doc.get(), QStringLiteral("ADS"), 'D');
    // A null letter selects the default given to SetSource, 'D'.
    combo.Fill(QChar());
    EXPECT_EQ(combo.currentLetter(), QChar('D'));
    EXPECT_EQ(GetSelectedItemData(&combo), 'D');
    QString analog;
    doc->GetTypeName(analog, 'A');
    EXPECT_EQ(combo.itemText(0), analog);
    combo.setCurrentIndex(2);
    combo.Fill('D', true);  // kept: nothing refilled
    EXPECT_EQ(combo.currentIndex(), 2);
    // An unknown letter clears the selection; the default 'D' is used for a null letter, not for a
    // wrong one.
    combo.Fill('X');
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(TypedCombosTest, LevelNamesComeFromTheProject)
{
    openProject();
    PrivateProfile ini(doc->GetProjectFolder() + QStringLiteral("Project.ini"));
    ini.writeString(QStringLiteral("LevelName"), QStringLiteral("2"), QStringLiteral("Operator"));
    // Names are cut to 200 characters, and the "3 - " prefix does not count towards that limit.
    ini.writeString(QStringLiteral("LevelName"), QStringLiteral("3"), QString(260, QLatin1Char('x')));
    CLevelCombo combo;
    EXPECT_EQ(levelTable()[0], QStringLiteral("0 - No level"));
    EXPECT_EQ(levelTable()[1], QStringLiteral("1 - Level 1"));
    EXPECT_EQ(levelTable()[2], QStringLiteral("2 - Operator"));
    EXPECT_EQ(levelTable()[3], QStringLiteral("3 - ") + QString(200, QLatin1Char('x')));
    // Mask 0x205 has bits 0, 2 and 9 set, so the rows hold levels 0, 2 and 9. Level 2 is therefore
    // at row 1, while level 1 is masked out and gives -1 below.
    EXPECT_EQ(FillMaskedItemCombo(&combo, 2, 0x205), 1);
    EXPECT_EQ(FillMaskedItemCombo(&combo, 1, 0x205), -1);
    EXPECT_EQ(itemData(combo), QList<int>({0, 2, 9}));
    EXPECT_EQ(FillMaskedItemCombo(&combo, 9, 0x205), 2);

    // Without a project the table keeps what it had.
    appContext().activeDocument = nullptr;
    RefreshLevelTable();
    EXPECT_EQ(levelTable()[2], QStringLiteral("2 - Operator"));
}

// Sets up two picture roots, a temporary common folder (C:) and the project's own folder (P:), and
// binds a combo to folders in both. The tests address entries by row number, so the order in which
// SetUp adds them matters.
class PictureFolderTest : public TypedCombosTest {
protected:
    void SetUp() override
    {
        TypedCombosTest::SetUp();
        ASSERT_TRUE(common.isValid());
        appContext().programFolder = common.path() + QLatin1Char('/');
        openProject();
        project = doc->GetProjectFolder() + QStringLiteral("Grafic/");
        // Each file serves a case: Pump.bmp exists under both roots to test precedence, Valve.bmp
        // only in the common one. Other/x.bmp lies in a folder without an entry, and the last
        // x.bmp sits just outside Grafic, so a name that climbs out would reach a real file.
        for (const QString& file : {project + QStringLiteral("Symbols/Pump.bmp"), project + QStringLiteral("Other/x.bmp"),
                                    common.path() + QStringLiteral("/Grafic/Symbols/Pump.bmp"),
                                    common.path() + QStringLiteral("/Grafic/Valve.bmp"),
                                    doc->GetProjectFolder() + QStringLiteral("x.bmp")})
            touch(file);
        for (const char* entry : {"C: ", "C: Symbols\\", "P: ", "P: Symbols\\", "P: New\\"})
            combo.addItem(QString::fromLatin1(entry));
        combo.BindFolders(doc.get());
    }
    void TearDown() override
    {
        QDir(project).removeRecursively();
        // This file lies beside Grafic, so removing that folder does not cover it. The document
        // still supplies the path, hence the base teardown comes afterwards.
        QFile::remove(doc->GetProjectFolder() + QStringLiteral("x.bmp"));
        TypedCombosTest::TearDown();
    }
    static void touch(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A failed assertion leaves only this helper; SetUp goes on to the next file, but the test
        // body is then skipped.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BM");
    }
    QTemporaryDir common;
    QString project;
    CFileNameCombo combo;
    ScriptedPrompts prompts;
};

TEST_F(PictureFolderTest, EntriesAreBoundToTheirFolders)
{
    EXPECT_EQ(combo.itemText(0), QStringLiteral("C: Grafic\\"));
    EXPECT_EQ(combo.itemText(3), QStringLiteral("P: Grafic\\Symbols\\"));
    // The item data tells the roots apart: 1 for common entries, 0 for project entries.
    EXPECT_EQ(itemData(combo), QList<int>({1, 1, 0, 0, 0}));
    EXPECT_EQ(combo.entryFolders()[3], QStringLiteral("Symbols\\"));
}

TEST_F(PictureFolderTest, ProjectFolderComesFirst)
{
    QSignalSpy cleared(&combo, &CFileNameCombo::pictureCleared);
    // The lookup ignores case and returns the name as stored on disk, without its folder. The
    // folder is kept as the selected row: 3 for the project, although row 1 has a Pump.bmp too.
    EXPECT_EQ(combo.ResolveFile(QStringLiteral("symbols\\PUMP.BMP")), QStringLiteral("Pump.bmp"));
    EXPECT_EQ(combo.currentIndex(), 3);
    // Both calls take only the bare name and rely on the row that ResolveFile has just selected.
    EXPECT_EQ(combo.GetFilePath(QStringLiteral("Pump.bmp")), project + QStringLiteral("Symbols/Pump.bmp"));
    EXPECT_EQ(combo.GetRelativeName(QStringLiteral("Pump.bmp")), QStringLiteral("Symbols\\Pump.bmp"));
    EXPECT_EQ(combo.ResolveFile(QStringLiteral("Valve.bmp")), QStringLiteral("Valve.bmp"));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.SplitPath(QStringLiteral("Valve.bmp")), QStringLiteral("Valve.bmp"));
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(PictureFolderTest, MissingForeignAndEscapingNamesAreRefused)
{
    QSignalSpy cleared(&combo, &CFileNameCombo::pictureCleared);
    // Message 51577 reports a folder that has no entry, even though the file exists; 51578 covers
    // missing files and paths leading out of the picture folders, including an absolute one.
    const struct {
        QString name;
        const char* message;
        QString insert;
    } cases[] = {
        {QStringLiteral("Missing.bmp"), "51578", QStringLiteral("Missing.bmp")},
        {QStringLiteral("Other\\x.bmp"), "51577", QStringLiteral("Other\\")},
        {QStringLiteral("..\\x.bmp"), "51578", QStringLiteral("..\\x.bmp")},
        {QStringLiteral("Symbols\\..\\..\\x.bmp"), "51578", QStringLiteral("Symbols\\..\\..\\x.bmp")},
        {doc->GetProjectFolder() + QStringLiteral("x.bmp"), "51578", doc->GetProjectFolder() + QStringLiteral("x.bmp")},
    };
    int expectedSignals = 0;
    for (const auto& c : cases) {
        // Starting from row 3 makes the fallback to row 0 visible in each case.
        combo.setCurrentIndex(3);
        prompts.clear();
        EXPECT_TRUE(combo.ResolveFile(c.name).isEmpty()) << c.name.toStdString();
        EXPECT_EQ(combo.currentIndex(), 0);
        EXPECT_EQ(cleared.count(), ++expectedSignals);
        // This has to be an ASSERT, because first() below needs a non-empty list.
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_TRUE(prompts.prompts().first().caption.endsWith(QLatin1String(c.message))) << c.name.toStdString();
        EXPECT_TRUE(prompts.prompts().first().text.contains(c.insert)) << prompts.prompts().first().text.toStdString();
    }
    prompts.clear();
    EXPECT_TRUE(combo.SplitPath(QStringLiteral("..\\x.bmp")).isEmpty());
    EXPECT_EQ(prompts.prompts().size(), 1);
}

TEST_F(PictureFolderTest, SelectingAnEntryMakesItsFolder)
{
    // Row 4 points to a folder that SetUp did not create; selecting it makes the directory and
    // returns its path with a trailing slash.
    EXPECT_EQ(combo.SelectItem(4), project + QStringLiteral("New/"));
    EXPECT_TRUE(QFileInfo(project + QStringLiteral("New")).isDir());
    // Index -1 answers with the folder of the row selected before.
    EXPECT_EQ(combo.SelectItem(-1), project + QStringLiteral("New/"));
    EXPECT_EQ(combo.SelectItem(1), common.path() + QStringLiteral("/Grafic/Symbols/"));
}

}  // namespace
