// Function definition files and the catalogue of those that fit the project's target.
#include "DocumentFixture.h"

#include "FunctionCatalogue.h"
#include "FunctionDefinitions.h"
#include "SharedVocabulary.h"

#include <QDir>
#include <QFile>

namespace {

const QString Data = QStringLiteral(VISTREL_TEST_DATA "/functions/");

QStringList eventNames()
{
    QStringList names;
    for (const char* name : c_FunctionEvents)
        names.append(QString::fromLatin1(name));
    return names;
}

const FunctionTarget Panel{QStringLiteral("QP-51"), QStringLiteral("2"), 2};

QStringList namesOf(const FunctionCatalogue& catalogue)
{
    QStringList names;
    for (const FunctionDefinition& entry : catalogue.entries())
        names.append(entry.fileName);
    return names;
}

TEST(FunctionCatalogue, EventsAreReadUpToTheFirstMissingCondition)
{
    quint32 low = 0, high = 0;
    ReadFunctionEvents(Data + QStringLiteral("program/EVENTS.FCT"), eventNames(), &low, &high);
    // "onvarinput" is event 1, "OnInputOutput" event 40; Condition4 follows a gap.
    EXPECT_EQ(low, 1u << 1);
    EXPECT_EQ(high, 1u << 8);
    ReadFunctionEvents(Data + QStringLiteral("program/UNKNOWN.FCT"), eventNames(), &low, &high);
    EXPECT_EQ(low, 0u);
    EXPECT_EQ(high, 0u);
}

TEST(FunctionCatalogue, TargetVerdicts)
{
    struct Case {
        const char* file;
        FunctionTarget target;
        int verdict;
    };
    const FunctionTarget none{};
    const FunctionTarget textPanel{QStringLiteral("QT-12"), QStringLiteral("1"), 1};
    const Case cases[] = {
        {"NOFAMILY.FCT", Panel, 0},
        {"NOFAMILY.FCT", none, 1},          // no family known: no verdict, so it applies
        {"MODELONLY.FCT", Panel, 1},        // Include of the model beats Exclude ALL
        {"MODELONLY.FCT", textPanel, 0},
        {"DECIMALKEY.FCT", Panel, 1},       // "Exclude2" is never read
        {"BINARYKEY.FCT", Panel, 0},        // "Exclude11" is the fourth key
        {"GROUPWINS.FCT", Panel, 1},        // the group decides before the family
        {"MODELWINS.FCT", Panel, 1},        // the model decides before the group
        {"MODELWINS.FCT", textPanel, 0},
        {"INCLUDEWINS.FCT", Panel, 1},      // Include beats Exclude of the same section
        {"OTHERMODEL.FCT", Panel, 0},
        {"EVENTS.FCT", Panel, 1},           // no target sections: every target
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFunctionForTarget(Data + QStringLiteral("program/") + QLatin1String(c.file), c.target), c.verdict)
            << c.file << ' ' << str(c.target.model);
    }
}

TEST(FunctionCatalogue, TheProjectsFileHidesTheProgramsAndIsBuiltOnce)
{
    FunctionCatalogue catalogue;
    catalogue.Build(Panel, Data + QStringLiteral("project/"), Data + QStringLiteral("program/"), eventNames());
    EXPECT_EQ(namesOf(catalogue),
              QStringList({QStringLiteral("shared.fct"), QStringLiteral("DECIMALKEY.FCT"), QStringLiteral("EVENTS.FCT"),
                           QStringLiteral("GROUPWINS.FCT"), QStringLiteral("INCLUDEWINS.FCT"),
                           QStringLiteral("MODELONLY.FCT"), QStringLiteral("MODELWINS.FCT")}));
    // The project's file with its own events; the program's file of that name is not read.
    EXPECT_EQ(catalogue.entries().front().lowEvents, 1u << 10);  // OnPageOpen
    EXPECT_EQ(catalogue.HasFunctionDefinition(QStringLiteral("SHARED.FCT")), 1);
    EXPECT_EQ(catalogue.HasFunctionDefinition(QStringLiteral("UNKNOWN.FCT")), 0);

    catalogue.Build(FunctionTarget{}, QString(), Data + QStringLiteral("program/"), eventNames());
    EXPECT_EQ(catalogue.entries().size(), 7);
}

// Updated system files: an installed file hides the program's of the same name, in any case.
TEST(FunctionCatalogue, InstalledFilesComeBeforeTheProgramsOwn)
{
    FunctionCatalogue catalogue;
    const QString installed = Data + QStringLiteral("project/");
    catalogue.Build(Panel, QString(), Data + QStringLiteral("program/"), eventNames(), installed);
    EXPECT_EQ(namesOf(catalogue).front(), QStringLiteral("shared.fct"));
    EXPECT_EQ(catalogue.entries().front().lowEvents, 1u << 10) << "the installed file's events";
    EXPECT_EQ(catalogue.systemFunctionFile(QStringLiteral("SHARED.FCT")), installed + QStringLiteral("shared.fct"));
    EXPECT_EQ(catalogue.systemFunctionFile(QStringLiteral("EVENTS.FCT")),
              Data + QStringLiteral("program/EVENTS.FCT"));

    QString path;
    EXPECT_EQ(LocateFunctionFile({QString(), Data + QStringLiteral("program/"), installed},
                                 QStringLiteral("SHARED.FCT"), &path),
              2);
    EXPECT_EQ(path, installed + QStringLiteral("shared.fct"));
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + u'/' + name, to + u'/' + name));
}

TEST_F(DocumentFixture, TheDocumentCataloguesForItsDevice)
{
    auto doc = openDemo();
    const QString program = dir.filePath(QStringLiteral("program/"));
    copyFolder(Data + QStringLiteral("program"), program + QStringLiteral("Funct"));
    copyFolder(Data + QStringLiteral("project"), doc->GetProjectFolder() + QStringLiteral("Funct"));
    appContext().programFolder = program;

    const FunctionTarget target = doc->functionTarget();
    EXPECT_EQ(target.model, QStringLiteral("QP-51"));
    EXPECT_EQ(target.family, 2);
    EXPECT_EQ(target.group, QStringLiteral("2"));

    doc->UpdateProjectPaths();
    const FunctionCatalogue& catalogue = doc->functionCatalogue();
    EXPECT_EQ(catalogue.entries().size(), 7);
    EXPECT_EQ(catalogue.projectFunctionFolder(), doc->GetProjectFolder() + QStringLiteral("Funct/"));
    EXPECT_EQ(catalogue.programFunctionFolder(), program + QStringLiteral("Funct/"));
    EXPECT_EQ(doc->HasFunctionDefinition(QStringLiteral("modelwins.fct")), 1);
    EXPECT_EQ(doc->IsFunctionForTarget(program + QStringLiteral("Funct/OTHERMODEL.FCT")), 0);

    // A change of the folders after the first build is not seen.
    QFile::remove(program + QStringLiteral("Funct/MODELWINS.FCT"));
    doc->UpdateProjectPaths();
    EXPECT_EQ(doc->HasFunctionDefinition(QStringLiteral("MODELWINS.FCT")), 1);
}

}  // namespace
