// Shared texts and their binding to the definitions, versions of files, path and
// start-number helpers, vocabulary lists.
#include "ExtractPath.h"
#include "FileVersion.h"
#include "GlobalStrings.h"
#include "LanguageEvents.h"
#include "PrivateProfile.h"
#include "ProgramGlobals.h"
#include "ProjectSchema.h"
#include "SchemaFixture.h"
#include "SharedVocabulary.h"
#include "StartNumber.h"

#include <QDir>
#include <QFile>

namespace {

QString nameDefault(const TableDefinition& def) { return def.defaultText(def.indexOf(u"[Name]")).value_or(u"<none>"_qs); }

// Fixture for tests that change process-wide state: the language pack, the product name, the
// default texts in the table definitions and the start-number editor. Each has to be put back, or
// the outcome of a test would depend on which ran before it.
class GlobalStrings : public SchemaFixture {
protected:
    void TearDown() override
    {
        // Later tests see the literal defaults again.
        setCurrentLanguagePack(std::make_shared<LanguagePack>());
        g_strProductName.clear();
        restoreLiterals();
        // The installed editor captures locals of its test by reference, so it must not outlive
        // that test.
        g_SetStartNumberEditor(nullptr);
        SchemaFixture::TearDown();
    }
    // Undoes setDefaultText for every field of every definition, using the literal kept in the
    // field itself. The definitions are handed out as const, hence the cast; a field without a
    // literal gets a null QString.
    static void restoreLiterals()
    {
        for (const TableDefinition* def : ProjectSchemaDefinitions()) {
            auto* changeable = const_cast<TableDefinition*>(def);
            for (int i = 0; i < def->fieldCount(); ++i) {
                const char* literal = def->field(i).defaultText;
                changeable->setDefaultText(i, literal ? QString::fromUtf8(literal) : QString());
            }
        }
    }
    // A failed ASSERT leaves only this helper, not the calling test. The file is flushed and
    // closed when f goes out of scope, so it can be read as soon as the helper returns.
    void write(const QString& name, const QByteArray& text)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Returns the description first and the version text second. The expected value is compared
    // with the return code of g_GetVersion, 1 unless the caller says otherwise.
    std::pair<QString, QString> version(const QString& name, int expected = 1)
    {
        QString description, text;
        EXPECT_EQ(g_GetVersion(dir.filePath(name), &description, &text), expected) << str(name);
        return {description, text};
    }
};

TEST_F(GlobalStrings, NameDefaultsStayLiteralWhateverTheLanguage)
{
    EXPECT_EQ(nameDefault(VGROUP_Def), u"Group_0");
    g_strYes = QString(255, u' '); // as at start-up; an earlier test in this process may have loaded it

    // Must be set before g_InitGlobalStrings, which carries the product name into the first
    // default text of VCOMMON_Def.
    g_strProductName = QStringLiteral("Vistrel Studio");
    g_InitGlobalStrings();
    EXPECT_EQ(g_strYes, u"Yes");
    EXPECT_EQ(g_strNoneElement, loadText(51532));
    EXPECT_EQ(g_strErrRecDataLen, loadText(51237));
    EXPECT_EQ(g_VGROUP_TAB_Name, loadText(51812));
    EXPECT_EQ(VCOMMON_Def.defaultText(0), u"Vistrel Studio"_qs);

    // Another language: the texts follow it, the defaults written into databases do not.
    auto german = std::make_shared<LanguagePack>();
    ASSERT_TRUE(german->load(QStringLiteral(VISTREL_BIN_DIR "/LNGD.lng")));
    setCurrentLanguagePack(german);
    // Here the shared texts are reloaded through the language event instead of a direct call to
    // g_InitGlobalStrings.
    LanguageEvents::instance().notifySharedStringsReload();
    EXPECT_EQ(g_strYes, u"Ja");
    EXPECT_EQ(g_VGROUP_TAB_Name, german->text(51812));
    // One table per literal, all compared while the German pack is active, so a default that had
    // followed the language would show up here.
    const std::pair<const TableDefinition*, const char16_t*> literals[] = {
        {&VGROUP_Def, u"Group_0"}, {&VDRIVER_Def, u"Driver"}, {&VSTATUSMSG_Def, u"StatusMessage_0"},
        {&VSPC_Def, u"PLC_0"},     {&VPMIB_Def, u"Bar_0"},
    };
    for (const auto& [def, literal] : literals)
        EXPECT_EQ(nameDefault(*def), QString::fromUtf16(literal)) << str(def->tableName());

    // A new table's default row carries the literal name.
    CDaoUserRecordset groups(VGROUP_Def, db.get());
    svGROUP group;
    ASSERT_EQ(groups.GetDefault(&group), 0);
    EXPECT_EQ(group.Name, u"Group_0");

    // A text missing from the pack leaves the global empty.
    setCurrentLanguagePack(std::make_shared<LanguagePack>());
    g_InitGlobalStrings();
    EXPECT_TRUE(g_VGROUP_TAB_Name.isEmpty());
    EXPECT_EQ(nameDefault(VGROUP_Def), u"Group_0");
}

TEST_F(GlobalStrings, VersionsOfDataFiles)
{
    // Sections 0, 1 and 3 tie a DriverTag to a display name. Section 1 has no Name and section 2
    // is absent; both cases are used below.
    write(QStringLiteral("Profile.Prf"), "[Version]\r\nVer=3.04\r\n[0]\r\nDriverTag=NETRUN\r\nName=Netrun Ethernet\r\n"
                                         "[1]\r\nDriverTag=TABULA\r\n[3]\r\nDriverTag=SERVANE\r\nName=Late\r\n");
    write(QStringLiteral("netrun.prf"), "[Version]\r\nVer=1.2\r\n");
    write(QStringLiteral("Tabula.PRF"), "");
    write(QStringLiteral("Servane.Prf"), "[Version]\r\nVer=9\r\n");
    write(QStringLiteral("dev___AB.dev"), "x");
    write(QStringLiteral("dev.dev"), "x");
    write(QStringLiteral("Chngpage.fct"), "[Function]\r\nVersion=1.10\r\nNumber=684\r\n");
    write(QStringLiteral("Empty.fct"), "");
    write(QStringLiteral("notes.txt"), "text");

    using V = std::pair<QString, QString>;
    EXPECT_EQ(version(QStringLiteral("Profile.Prf")), V("@PRF@", "3.04"));
    // The file's base name matches the tag NETRUN regardless of case, and the description comes
    // from that section's Name.
    EXPECT_EQ(version(QStringLiteral("netrun.prf")), V("Netrun Ethernet", "1.2"));
    EXPECT_EQ(version(QStringLiteral("Tabula.PRF")), V("Tabula", "----"));     // tag without a name
    // The description is the base name, not Late: the search ends at the first missing section and
    // never reaches section 3.
    EXPECT_EQ(version(QStringLiteral("Servane.Prf")), V("Servane", "9"));      // behind the gap at section 2
    // The description is built from what follows dev___ in the file name. In dev.dev nothing
    // follows, which leaves only the suffix with its leading space.
    EXPECT_EQ(version(QStringLiteral("dev___AB.dev")), V("AB Update", "----"));
    EXPECT_EQ(version(QStringLiteral("dev.dev")), V(" Update", "----"));
    // The digits of Number are put behind 0x as they stand: 684 becomes 0x684, with no conversion
    // from decimal.
    EXPECT_EQ(version(QStringLiteral("Chngpage.fct")), V("Fct#: 0x684", "1.10"));
    EXPECT_EQ(version(QStringLiteral("Empty.fct")), V("Fct#: 0x----", "----"));
    EXPECT_EQ(version(QStringLiteral("notes.txt")), V("----", "----"));
    // A missing file is reported by return code 0, and both texts still receive the dashes.
    EXPECT_EQ(version(QStringLiteral("missing.fct"), 0), V("----", "----"));
}

TEST_F(GlobalStrings, VersionOfOurLibraries)
{
    QString description, text;
    // The path goes in complete, but the description holds just the file name.
    ASSERT_EQ(g_GetVersion(QStringLiteral(VISTREL_BIN_DIR "/libCompany.so"), &description, &text), 1);
    EXPECT_EQ(description, u"libCompany.so");
    EXPECT_EQ(text, u"02.00.00");
}

TEST_F(GlobalStrings, ExtractPathCutsAfterTheLastSeparator)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Data\\a.mdb", "C:\\Data\\"},
        {"C:\\a.mdb.old\\a.mdb", "C:\\a.mdb.old\\"},
        {"/home/x/projects/a.mdb", "/home/x/projects/"},
        {"C:\\Data\\", "C:\\Data\\"},
        {"a.mdb", ""},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        QString path = QString::fromUtf8(in);
        QString& result = g_ExtractPath(path);
        // The string is cut in place and the same object is returned, so the caller's path is
        // changed.
        EXPECT_EQ(&result, &path);
        EXPECT_EQ(path, QString::fromUtf8(out)) << in;
    }
}

TEST_F(GlobalStrings, StartNumberIsEditedInTheSettingsFile)
{
    const QString file = dir.filePath(QStringLiteral("Project.ini"));
    QStringList shown;
    QString typed;
    // Stands in for the dialog: it records the number offered, then cancels if typed is empty or
    // else enters typed.
    g_SetStartNumberEditor([&](QString* number) {
        shown << *number;
        if (typed.isEmpty())
            return false;
        *number = typed;
        return true;
    });
    // Opens the settings file anew on each call, so it sees what was really written; "-" means
    // that there is no entry.
    const auto stored = [&] {
        return PrivateProfile(file).getString(QStringLiteral("Start_number_ERRORMSG"), QStringLiteral("ID_0"), u"-"_qs);
    };

    g_StartNumber(file);  // nothing stored, cancelled
    EXPECT_EQ(stored(), u"-");
    typed = QStringLiteral("-1");
    g_StartNumber(file);
    typed = QStringLiteral("200");
    g_StartNumber(file);
    EXPECT_EQ(stored(), u"200");
    // Written past the editor to plant a negative number other than -1. It is offered as 0, yet
    // cancelling leaves -7 in the file.
    PrivateProfile(file).writeString(QStringLiteral("Start_number_ERRORMSG"), QStringLiteral("ID_0"), u"-7"_qs);
    typed.clear();
    g_StartNumber(file);
    // One entry per call: nothing stored gives 0 twice, the accepted -1 is offered unchanged, and
    // -7 turns into 0.
    EXPECT_EQ(shown, QStringList({"0", "0", "-1", "0"}));
    EXPECT_EQ(stored(), u"-7");

    // Without an editor the call must return and leave the stored number alone.
    g_SetStartNumberEditor(nullptr);
    g_StartNumber(file);
    EXPECT_EQ(stored(), u"-7");
}

TEST_F(GlobalStrings, VocabularyListsStopAtTheirEndRow)
{
    // Joins the codes of the offered rows into one string. Codes below 32 are not printable, so
    // they are shifted to start at '0': code 6 appears as "6".
    const auto codes = [](std::span<const sTypeEntry> table, qint32 mask) {
        QString result;
        for (const sTypeEntry* e : g_TypeEntriesForMask(table, mask))
            result += QChar(e->code < 32 ? u'0' + e->code : e->code);
        return result;
    };
    EXPECT_EQ(codes(c_aMibTypes, 0xFFFF), u"DAS");  // rows behind the end row are not offered
    EXPECT_EQ(codes(c_aMibTypes, 8), u"A");
    EXPECT_EQ(codes(c_aFieldDispTypes, 32), u"06");
    EXPECT_EQ(codes(c_aFieldTypes, 6), u"IW");
    // Code p is missing from the DAS list above, although its row exists: it lies behind the end
    // row and can be reached by index only.
    EXPECT_EQ(c_aMibTypes[10].code, 'p');
    EXPECT_EQ(QString::fromLatin1(c_FunctionEvents[43]), u"OnGraphicList");
    // Index 63 gives On64, so the number in this name is the index plus one.
    EXPECT_EQ(QString::fromLatin1(c_FunctionEvents[63]), u"On64");
    EXPECT_EQ(c_strDefFunctions[3], u"CHNGPAGE.FCT");
    EXPECT_EQ(c_nDefFunctionsNo[3], 1573);
}

}  // namespace
