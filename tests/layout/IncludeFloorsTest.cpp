/*
 * Tests the include check on the real source tree and on a small one written to a temporary
 * folder. The first two tests read the README and the files under the source directory that a
 * build macro names, so they fail when the tree itself breaks its order. The third builds its own
 * README text and files and pins how an include is resolved and what is left unreported.
 */
#include "IncludeFloors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString sourceRoot = QStringLiteral(VISTREL_SOURCE_DIR);

QString readText(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty text, which yields no floors and so trips the
    // assertion that there are some.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString describe(const QList<layout::UpwardInclude>& upward)
{
    QString text;
    for (const auto& include : upward)
        text += QStringLiteral("%1:%2 includes %3\n").arg(include.file).arg(include.line).arg(include.header);
    return text;
}

}  // namespace

TEST(IncludeFloors, TheReadmeNamesEveryFolderOnItsFloor)
{
    const auto floors = layout::readFloors(readText(sourceRoot + "/README.md"));
    ASSERT_FALSE(floors.isEmpty()) << "README.md's layout section names no floors";
    EXPECT_EQ(floors.value("platform"), 0);
    // A folder the README does not name reads as 0, so the right-hand folder of each comparison
    // has to be named for the comparison to hold.
    EXPECT_LT(floors.value("base"), floors.value("document"));
    EXPECT_LT(floors.value("document"), floors.value("controls"));
    EXPECT_LT(floors.value("sheets"), floors.value("settings"));
    EXPECT_LT(floors.value("settings"), floors.value("app"));
    const auto scan = layout::scanIncludes(sourceRoot, layout::treeFiles(sourceRoot), floors);
    EXPECT_TRUE(scan.foldersOffFloor.isEmpty()) << scan.foldersOffFloor.join(' ').toStdString();
}

TEST(IncludeFloors, NoIncludeNamesAHeaderOfAHigherFloor)
{
    const auto floors = layout::readFloors(readText(sourceRoot + "/README.md"));
    const auto scan = layout::scanIncludes(sourceRoot, layout::treeFiles(sourceRoot), floors);
    EXPECT_TRUE(scan.upward.isEmpty()) << describe(scan.upward).toStdString();
}

TEST(IncludeFloors, ResolvesEachIncludeToTheFileItNames)
{
    const QString readme = QStringLiteral("# X\n\n## Layout\n\nFloors, from the ground: `platform/` → `serial/` → "
                                          "`plugins/` → `app/`.\n");
    const auto floors = layout::readFloors(readme);
    ASSERT_EQ(floors.size(), 4);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QHash<QString, QString> tree = {
        {"platform/Low.h", ""},
        {"platform/Uses.cpp", "#include \"Low.h\"\n#include <vector>\n#include \"Generated.h\"\n"},
        {"platform/Up.cpp", "#include \"Low.h\"\n  #  include \"Top.h\"\n"},
        {"platform/ByPath.cpp", "#include \"sub/Deep.h\"\n"},
        {"app/Top.h", ""},
        {"app/sub/Deep.h", ""},
        {"app/main.cpp", "#include \"Top.h\"\n"},
        // Two headers of one name: each including file takes the nearer one.
        {"serial/Profile.h", ""},
        {"serial/Reader.cpp", "#include \"Profile.h\"\n"},
        {"plugins/plc/framework/Profile.h", ""},
        {"plugins/plc/tabula/Answers.cpp", "#include \"Profile.h\"\n"},
        {"tests/x/AnyTest.cpp", "#include \"Top.h\"\n"},
        {"stray/Loose.cpp", ""},
    };
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        const QString path = dir.filePath(it.key());
        // Opening a file for writing does not create its folders.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(it.value().toUtf8());
    }

    const auto scan = layout::scanIncludes(dir.path(), tree.keys(), floors);
    QStringList found;
    for (const auto& include : scan.upward)
        found << QStringLiteral("%1:%2>%3").arg(include.file).arg(include.line).arg(include.header);
    // The files come from the keys of a hash, in no fixed order, so the findings are sorted before
    // they are compared.
    found.sort();
    // Platform is floor 0 and app floor 3. Up.cpp is reported for its second line only, spaces
    // around the '#' included, and ByPath.cpp through the folder in the name it writes. Low.h lies
    // on the same floor, Generated.h resolves to nothing, and app/main.cpp and the file under
    // tests are not read.
    EXPECT_EQ(found, QStringList({"platform/ByPath.cpp:1>app/sub/Deep.h", "platform/Up.cpp:2>app/Top.h"}));
    EXPECT_EQ(scan.foldersOffFloor, QStringList({"stray"}));
}
