// The eight switches: a fresh settings file shows what every reader of a key does, an OK
// without changes keeps the program's behaviour, and each key is written as 1 or 0.
#include "GlobalOptionsModel.h"
#include "OptionsTestSupport.h"
#include "PrivateProfile.h"
#include "ProgramFlags.h"
#include "ProgramSettings.h"
#include "SettingsKeys.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ProgramFlagSwitches : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
    }
    QString stored(const QString& key) const { return PrivateProfile(ProgramSettings::file()).getString("Flags", key); }
    QTemporaryDir dir;
};

// How the program itself acts on a key (the readers' own tests pin these down).
struct ReaderCase {
    const char* key;
    int readerDefault;
    bool (*on)(int value);
};
bool notZero(int v) { return v != 0; }
bool isOne(int v) { return v == 1; }
const ReaderCase readers[] = {
    {"OutPutFile", 1, notZero},  // the output file
    {"ShowKeyDlg", 1, isOne},    // the panel key dialog
    {"ShowWarning", 1, notZero}, // warnings of the output window and generator
    {"DisplayDlg", 0, isOne},    // the dialog pages node
    {"PcToolTip", 1, notZero},   // the page editor
    {"PcToolTipBk", 1, notZero}, // the page editor
    {"GenerateInvisibleFields", 0, isOne},  // the code generator
    {"PasswordRequest", 1, notZero},        // the password dialog
};

}  // namespace

TEST_F(ProgramFlagSwitches, AFreshFileShowsWhatEveryReaderDoesAndOkChangesNothing)
{
    ASSERT_EQ(std::size(readers), std::size_t(ProgramFlagCount));
    const ProgramFlagBoxes boxes = ReadProgramFlags();
    for (const ReaderCase& c : readers) {
        const int i = programFlagIndex(QLatin1String(c.key));
        ASSERT_GE(i, 0) << c.key;
        EXPECT_EQ(programFlags()[std::size_t(i)].defaultValue, c.readerDefault) << c.key;
        EXPECT_EQ(boxes[std::size_t(i)], c.on(c.readerDefault)) << c.key;
    }
    ASSERT_TRUE(WriteProgramFlags(boxes));
    for (const ReaderCase& c : readers) {
        const int written = ProgramSettings::getInt("Flags", QLatin1String(c.key), c.readerDefault);
        EXPECT_EQ(c.on(written), c.on(c.readerDefault)) << c.key;
    }
}

TEST_F(ProgramFlagSwitches, StoredValuesShowByTheirRuleAndAreWrittenAsOneOrZero)
{
    // 2 is "on" for a key whose readers test against 0, "off" for one tested against 1.
    for (const ReaderCase& c : readers)
        ProgramSettings::writeInt("Flags", QLatin1String(c.key), 2);
    const ProgramFlagBoxes boxes = ReadProgramFlags();
    for (const ReaderCase& c : readers)
        EXPECT_EQ(boxes[std::size_t(programFlagIndex(QLatin1String(c.key)))], c.on(2)) << c.key;
    ASSERT_TRUE(WriteProgramFlags(boxes));
    for (const ReaderCase& c : readers)
        EXPECT_EQ(stored(QLatin1String(c.key)), c.on(2) ? "1" : "0") << c.key;
}

TEST_F(ProgramFlagSwitches, ThePresetSetsTheEightBoxesAndLeavesTheAssociations)
{
    RecordingDesktop desktop;
    desktop.registered = {QStringLiteral("pin")};
    GlobalOptionsModel model(desktop);
    model.Read();
    model.registered = {true, false, true};
    model.ApplyPreset();
    const std::pair<const char*, bool> preset[] = {
        {"OutPutFile", true}, {"ShowKeyDlg", false},  {"ShowWarning", true},             {"DisplayDlg", false},
        {"PcToolTip", true},  {"PcToolTipBk", true}, {"GenerateInvisibleFields", false}, {"PasswordRequest", true}};
    for (const auto& [key, on] : preset)
        EXPECT_EQ(model.flag(QLatin1String(key)), on) << key;
    EXPECT_EQ(model.registered, (std::array<bool, 3>{true, false, true}));
}
