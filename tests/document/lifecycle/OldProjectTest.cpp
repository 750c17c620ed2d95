// Projects of the older product: the header of their dBase file, their conversion on
// opening, and the database the conversion writes into.
#include "LifecycleFixture.h"

#include "ApplicationHooks.h"
#include "CVisuApp.h"
#include "DocumentHooks.h"
#include "FrameFixtures.h"
#include "NewProjekt.h"
#include "OldProjectHeader.h"
#include "PlcDriverHooks.h"
#include "PlcDriverHost.h"
#include "CPlcDriverList.h"

#include <QtEndian>

namespace {

// A character field. The name should have at most 10 characters, so that a zero byte remains
// before the type at byte 11, and the length must fit into one byte.
struct DbfField {
    const char* name;
    int length;
};

// A dBase file with the fields and one record of values (each padded to its field).
QByteArray dbase(const QList<DbfField>& fields, const QStringList& values, bool withRecord = true)
{
    // 32 fixed bytes, 32 for each field and 1 for the end mark: three fields give 129.
    const int headerLength = 32 + 32 * int(fields.size()) + 1;
    // Starts at 1 for the deletion mark before the fields, so widths of 10, 20 and 4 give a record
    // of 35 bytes.
    int recordLength = 1;
    for (const DbfField& f : fields)
        recordLength += f.length;
    QByteArray bytes(32, '\0');
    bytes[0] = 3;
    // The numbers are stored low byte first whatever the machine: the record count at byte 4, the
    // header length at 8 and the record length at 10.
    qToLittleEndian<quint32>(withRecord ? 1 : 0, bytes.data() + 4);
    qToLittleEndian<quint16>(quint16(headerLength), bytes.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), bytes.data() + 10);
    for (const DbfField& f : fields) {
        QByteArray d(32, '\0');
        // Overwrites the first bytes without changing the size, so a descriptor stays 32 bytes
        // long.
        d.replace(0, qstrlen(f.name), f.name);
        d[11] = 'C';
        d[16] = char(f.length);
        bytes += d;
    }
    bytes += char(0x0D);
    if (withRecord) {
        // A blank as deletion mark means that the record is valid.
        bytes += ' ';
        // A missing value becomes blanks and one that is too long is cut, so the record always has
        // the length given in the header.
        for (qsizetype i = 0; i < fields.size(); ++i)
            bytes += values.value(i).toLatin1().leftJustified(fields[i].length, ' ', true);
    }
    return bytes;
}

class OldProjectTest : public LifecycleFixture {
protected:
    void SetUp() override
    {
        LifecycleFixture::SetUp();
        // Bound to the libraries in the build's program folder, because reading an old header
        // looks up the model and its library in this list.
        devices = std::make_unique<CDeviceDllList>(QStringLiteral(VISTREL_BIN_DIR));
        devices->BindAll();
    }
    // Returns the full path, so the call can stand directly in an argument. The file is closed on
    // return, before the caller reads it. A subfolder in the name must exist already.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }
    std::unique_ptr<CDeviceDllList> devices;
};

TEST_F(OldProjectTest, TheHeaderNamesTheModelOfATextPanelOrTheGraphicPreset)
{
    // The field name is in lower case here and in capitals in the other tests; both must be found.
    const QList<DbfField> fields{{"NAME", 10}, {"bezeichnug", 20}, {"REST", 4}};
    struct Case {
        const char* name;
        QByteArray bytes;
        int result;
        const char* model;
        const char* library;
    };
    // Result 2 stands for a text panel whose model is found in the description, even with more
    // text behind it. In the other cases the result is 1 with the preset QP-51: another kind of
    // panel, no such field, or no record at all.
    const Case cases[] = {
        {"Text.DBF", dbase(fields, {"Plant", "qp-31 with 24 keys", "x"}), 2, "QP-31", "dev___text.so"},
        {"Graphic.DBF", dbase(fields, {"Plant", "QP-53", "x"}), 1, "QP-51", "dev___Graphic.dll"},
        {"NoField.DBF", dbase({{"NAME", 10}, {"OTHER", 10}}, {"Plant", "QP-31"}), 1, "QP-51", "dev___Graphic.dll"},
        {"NoRecord.DBF", dbase(fields, {}, false), 1, "QP-51", "dev___Graphic.dll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        QString model, library;
        EXPECT_EQ(ReadOldProjectDeviceType(write(QLatin1String(c.name), c.bytes), &model, &library, devices.get()),
                  c.result);
        EXPECT_EQ(model, QLatin1String(c.model));
        EXPECT_EQ(library, QLatin1String(c.library));
        EXPECT_TRUE(prompts.prompts().isEmpty());
    }
}

TEST_F(OldProjectTest, AHeaderThatContradictsItsFileIsRefusedWithAMessage)
{
    // One field of 20 gives a header of 32 + 32 + 1 = 65 bytes and a record of 21, 86 bytes in
    // all. The damaged copies below are measured against these numbers.
    const QByteArray good = dbase({{"BEZEICHNUG", 20}}, {"QP-31"});
    QByteArray longHeader = good;
    // A header of 60000 bytes would reach far beyond the 86 of the file.
    qToLittleEndian<quint16>(60000, longHeader.data() + 8);
    QByteArray shortHeader = good;
    // Shorter than the 32 fixed bytes that each header has.
    qToLittleEndian<quint16>(20, shortHeader.data() + 8);
    QByteArray wideField = good;
    wideField[32 + 16] = char(250);  // far beyond the record
    QByteArray noEnd = good;
    // Byte 64 is the end mark, 32 fixed bytes plus one descriptor. This copy is kept out of the
    // table because it must still be read, with result 2.
    noEnd[64] = 'X';  // the descriptors run into the record
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"Long.DBF", longHeader}, {"Short.DBF", shortHeader}, {"Wide.DBF", wideField},
        {"Cut.DBF", good.left(10)}, {"Empty.DBF", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        QString model, library;
        const int result = ReadOldProjectDeviceType(write(QLatin1String(c.name), c.bytes), &model, &library,
                                                    devices.get());
        EXPECT_EQ(result, -1);
        // Exactly one message for each refusal, and it names the file, so the user can tell which
        // project is meant.
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_TRUE(prompts.prompts()[0].text.contains(QLatin1String(c.name)));
    }
    // Descriptors without their end mark are read up to the header's end.
    prompts.clear();
    // Model and library may be passed as null when only the result is wanted.
    EXPECT_EQ(ReadOldProjectDeviceType(write(QStringLiteral("NoEnd.DBF"), noEnd), nullptr, nullptr, devices.get()), 2);
    EXPECT_TRUE(prompts.prompts().isEmpty());

    prompts.clear();
    EXPECT_EQ(ReadOldProjectDeviceType(path(QStringLiteral("Missing.DBF")), nullptr, nullptr, devices.get()), -1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("Missing.DBF")));
}

TEST_F(OldProjectTest, ModelNamesComeByFamily)
{
    QStringList names;
    EXPECT_EQ(GetDeviceModelNames(1, &names), 3);
    EXPECT_TRUE(names.contains(QStringLiteral("QP-21")));
    EXPECT_GT(GetDeviceModelNames(3, &names), 0);
    // 0 and 5 lie just outside the families 1 to 4. The list still holds the names of family 3
    // when it is passed in, so the check for an empty list shows that it is cleared.
    EXPECT_EQ(GetDeviceModelNames(0, &names), 0);
    EXPECT_EQ(GetDeviceModelNames(5, &names), 0);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(OldProjectTest, AConvertedProjectOpensOnTheModelOfItsHeader)
{
    QDir().mkpath(path(QStringLiteral("old")));
    // The header file carries an A before the project's name: the name Plant set below leads to
    // APlant.DBF.
    write(QStringLiteral("old/APlant.DBF"), dbase({{"BEZEICHNUG", 20}}, {"QP-31"}));
    const QString target = path(QStringLiteral("Plant.mdb"));
    std::unique_ptr<dao::Database> db;
    ASSERT_EQ(NewProjekt(target, db), 1);
    // Closes the new database before the document opens the same file.
    db.reset();

    // The conversion is requested through these globals. Opening sets the flag back to 0, so it
    // has to be set again before the second attempt below.
    g_bConvertProject = 1;
    g_strOldProjectDir = path(QStringLiteral("old")) + u'/';
    g_strOldProjectName = QStringLiteral("Plant");
    auto doc = makeDocument();
    ASSERT_TRUE(doc->OnOpenDocument(target));
    EXPECT_EQ(g_bConvertProject, 0);
    EXPECT_TRUE(doc->isConverted());
    EXPECT_EQ(doc->targetDeviceText(), QStringLiteral("QP-31"));
    EXPECT_EQ(doc->projectInfo().StdobjID, 1);
    svWINDOW window;
    ASSERT_EQ(doc->recordset(TabWindow)->Read(1, &window), 0);
    EXPECT_EQ(window.Name, QStringLiteral("Grundbild"));
    // Without a window from the import the panel's page is the base window.
    EXPECT_EQ(QRect(QPoint(window.Left, window.Top), QPoint(window.Right, window.Bottom)), doc->deviceWindowRect(1));

    // An unreadable header ends the open.
    doc->SetModifiedFlag(false);
    doc->CloseProject();
    doc.reset();
    g_bConvertProject = 1;
    // There is no AGone.DBF, so reading the header fails. The open must fail with it and show just
    // one message.
    g_strOldProjectName = QStringLiteral("Gone");
    prompts.clear();
    EXPECT_FALSE(makeDocument()->OnOpenDocument(target));
    EXPECT_EQ(prompts.prompts().size(), 1);
}

// The plug-ins of the build's program folder.
class BuildPlcHost final : public PlcDriverHost {
public:
    QString programFolder() const override { return QStringLiteral(VISTREL_BIN_DIR "/"); }
    QString languageCode() const override { return QStringLiteral("GB"); }
    bool startingUp() const override { return false; }
    CVisuDoc* activeDocument() const override { return nullptr; }
    // A null document gives a null database instead of a crash.
    dao::Database* database(CVisuDoc* document) const override { return document ? document->GetDatabase() : nullptr; }
    CDeviceDll* currentDevice(CVisuDoc*) const override { return nullptr; }
};

// Converts one project per protocol type and checks the stored driver row: a served type must take
// over the plug-in's names, while an unknown one must leave the old row untouched.
TEST_F(OldProjectTest, ConvertedDriversAreBoundToThePlugInOfTheOldProtocol)
{
    BuildPlcHost host;
    setPlcDriverHost(&host);
    // Takes the host back when the test ends, also when an ASSERT leaves it early. It is declared
    // after host and so destroyed before it, which keeps the global pointer from outliving the
    // object.
    struct HostBack {
        ~HostBack() { setPlcDriverHost(nullptr); }
    } hostBack;
    lifecycleShell().describePlcProtocol = DescribePlcProtocol;
    {
        // The inner block ends the registry's life before the host is taken back.
        CPlcDriverList registry;
        QList<const sPlcDriverEntry*> served;
        for (int i = 0; i < CPlcDriverList::entryCount(); ++i)
            if (CPlcDriverList::entry(i)->enabled)
                served.append(CPlcDriverList::entry(i));
        ASSERT_FALSE(served.isEmpty());
        // One fixture per protocol of our plug-ins, and one of a type none serves.
        QList<qint32> types;
        for (const sPlcDriverEntry* e : served)
            types.append(e->protocolType);
        // Stands for a protocol without a plug-in; the search for an entry below must come out
        // empty for it.
        types.append(0x7ABC);
        QDir().mkpath(path(QStringLiteral("old")));
        write(QStringLiteral("old/APlant.DBF"), dbase({{"BEZEICHNUG", 20}}, {"QP-31"}));
        for (const qint32 type : types) {
            SCOPED_TRACE(type);
            const QString target = path(QStringLiteral("Plant%1.mdb").arg(type));
            std::unique_ptr<dao::Database> db;
            ASSERT_EQ(NewProjekt(target, db), 1);
            svDRIVER old;
            old.Name = QStringLiteral("Old driver");
            old.ProtocolName = QStringLiteral("Old protocol");
            // Differs from the type given to the document below, so the row shows whether the
            // conversion has rewritten it.
            old.ProtocolType = 7;
            old.CommonID = 900;
            ASSERT_EQ(CDaoUserRecordset(VDRIVER_Def, db.get()).Write(900, &old), 0);
            // The temporary recordset is already gone, so the database can be closed here and
            // opened again by the document.
            db.reset();

            output.lines.clear();
            g_bConvertProject = 1;
            g_strOldProjectDir = path(QStringLiteral("old")) + u'/';
            g_strOldProjectName = QStringLiteral("Plant");
            auto doc = makeDocument();
            // Set before opening, since the conversion inside OnOpenDocument uses this type, not
            // the 7 in the row, to find the plug-in.
            doc->importRecord().protocolType = type;
            ASSERT_TRUE(doc->OnOpenDocument(target));
            svDRIVER row;
            ASSERT_EQ(doc->recordset(TabDriver)->Read(900, &row), 0);
            const sPlcDriverEntry* entry = nullptr;
            for (const sPlcDriverEntry* e : served)
                if (e->protocolType == type)
                    entry = e;
            if (entry) {
                EXPECT_EQ(row.ProtocolType, type);
                EXPECT_EQ(row.ProtocolName, entry->protocolName);
                // The driver's name is the protocol's name cut to 31 characters, while
                // ProtocolName keeps it whole.
                EXPECT_EQ(row.Name, entry->protocolName.left(31));
                EXPECT_EQ(doc->importRecord().plcDriver, static_cast<void*>(entry->binding));
            } else {
                EXPECT_EQ(row.ProtocolType, 7);
                EXPECT_EQ(row.ProtocolName, QStringLiteral("Old protocol"));
                EXPECT_EQ(row.Name, QStringLiteral("Old driver"));
            }
            for (const QString& line : output.lines)
                EXPECT_FALSE(line.contains(QStringLiteral("not available"))) << str(line);
        }
    }
}

class ConversionTargetTest : public LifecycleFixture {
protected:
    // Creates the application once, before the first test of this class runs.
    static void SetUpTestSuite() { testApp(); }
    void SetUp() override
    {
        LifecycleFixture::SetUp();
        installDocumentHooks();
    }
    // The documents go first, while the program's hooks are still installed. Pending events are
    // then handled before the fixture takes down what they may refer to.
    void TearDown() override
    {
        releaseDocuments();
        applicationHooks() = ApplicationHooks();
        QCoreApplication::processEvents();
        LifecycleFixture::TearDown();
    }
};

TEST_F(ConversionTargetTest, AnOpenProjectIsNeverDiscardedSilentlyForAConversion)
{
    const QString plant = makeProject(QStringLiteral("Plant.mdb"), QStringLiteral("QP-60"));
    ApplicationHooks& hooks = applicationHooks();
    ASSERT_TRUE(hooks.openDocument(plant));
    // A plain pointer, valid only until the project is closed below; it is not used after that.
    CVisuDoc* doc = openDocuments().front();
    doc->SetModifiedFlag(true);

    // Cancelled at the save question: the project stays open and is not replaced.
    prompts.clear();
    prompts.answer(Answer::Cancel);
    hooks.closeProjectsAt(plant);
    ASSERT_EQ(openDocuments().size(), 1);
    // Asking to close and creating the target are separate steps. The project is still open after
    // Cancel, so the second step must refuse it by itself.
    EXPECT_FALSE(hooks.createConversionTarget(plant));
    EXPECT_EQ(promptsWith(textAfterInsert(53815)), 1);
    EXPECT_TRUE(doc->IsProjectLoaded());

    // Saved and closed, then replaced after asking.
    prompts.clear();
    prompts.answer(Answer::Yes);
    hooks.closeProjectsAt(plant);
    EXPECT_TRUE(openDocuments().isEmpty());
    // Queued only after the project has closed: the first Yes answers the save question, this one
    // the replace question.
    prompts.answer(Answer::Yes);
    EXPECT_TRUE(hooks.createConversionTarget(plant));
    EXPECT_EQ(promptsWith(textAfterInsert(53821)), 1);
    dao::Error error;
    auto fresh = dao::Database::open(plant, &error, dao::Database::Access::ReadOnly);
    ASSERT_TRUE(fresh);
    // The missing table shows that the file is a newly made database and not the old project,
    // which would have its variables.
    EXPECT_FALSE(fresh->tableExists(u"VAMIB"));
}

TEST_F(ConversionTargetTest, FileNewThroughTheProgramOpensTheNewProject)
{
    prompts.answerText(path(QStringLiteral("Fresh.mdb")));
    prompts.answerChoice(choiceOf(QStringLiteral("QP-21")));
    applicationHooks().newProject();
    ASSERT_EQ(openDocuments().size(), 1);
    EXPECT_EQ(openDocuments().front()->GetPathName(), path(QStringLiteral("Fresh.mdb")));
    EXPECT_EQ(appContext().activeDocument, openDocuments().front());

    // Closed without saving, it is gone with its window.
    prompts.answer(Answer::No);
    // Command 57602 closes the project. The No queued before it answers the save question.
    ASSERT_TRUE(openDocuments().front()->runCommand(57602));
    // Declining to save removes a new project altogether: its document is gone, and so is the
    // database that was created when it was made.
    EXPECT_TRUE(openDocuments().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Fresh.mdb"))));
}

}  // namespace
