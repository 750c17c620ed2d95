// The object list's copy, paste, duplicate, delete and drag and drop on the demo project,
// and the pure paste and drop rules.
#include "ObjectListClipboard.h"
#include "ViewFixture.h"

#include "ClipboardFormats.h"
#include "CommandIds.h"
#include "DocumentClipboard.h"
#include "ProjectSchema.h"
#include "UserPrompts.h"

#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

namespace {

TEST(ObjectListRules, PasteAndDropFollowTypeSourceAndCount)
{
    const QString own = QStringLiteral("/p/A/Demo");
    const QString other = QStringLiteral("/p/B/Demo");  // same title, another folder
    struct Case {
        int count;
        int type;
        QString source;
        int node;
        bool control;
        bool paste;
        bool drop;
    } cases[] = {
        {0, 0, QString(), 23, false, false, false},
        {1, 23, own, 23, false, true, false},  // paste duplicates; a plain drop does nothing
        {1, 23, own, 23, true, true, true},
        {2, 23, own, 23, true, false, false},
        {2, 23, other, 23, false, true, true},
        {1, 23, other, 22, false, false, false},
        {1, 55, other, 55, false, false, true},
        {1, 55, own, 55, true, false, false},
    };
    for (const Case& c : cases) {
        VisuClipboardSummary s;
        s.count = c.count;
        s.firstType = c.type;
        s.firstSource = c.source;
        EXPECT_EQ(PasteAllowed(s, c.node, own), c.paste) << c.count << ' ' << c.type << ' ' << c.node;
        EXPECT_EQ(DropAccepted(s, c.node, own, c.control), c.drop) << c.count << ' ' << c.type << ' ' << c.node;
    }
}

class ObjectListCommands : public ViewFixture {
protected:
    void showVariables()
    {
        selectNode(23);
        list->FillObjectList(23);
    }
    int rowNamed(const QString& name) const { return int(listColumn(0).indexOf(name)); }
    void selectNamed(std::initializer_list<const char*> names)
    {
        list->clearSelection();
        for (const char* n : names) {
            const int row = rowNamed(QString::fromLatin1(n));
            ASSERT_GE(row, 0) << n;
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::NoUpdate);
        }
    }
    bool enabled(int id)
    {
        CommandUpdate ui;
        ui.id = id;
        list->updateCommand(id, ui);
        return ui.enabled;
    }
};

TEST_F(ObjectListCommands, DuplicateMakesAUniqueCopyAndStartsTheRename)
{
    showVariables();
    selectNamed({"Temperature"});
    ASSERT_TRUE(enabled(Cmd::Duplicate));
    ASSERT_TRUE(list->runCommand(Cmd::Duplicate));
    // The copy's name cell is under the rename editor, which starts from the unique name.
    const auto* editor = list->findChild<QLineEdit*>(QStringLiteral("InPlaceName"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Temperature_0"));
    EXPECT_EQ(list->model()->rowCount(), 3);
    EXPECT_GE(rowNamed(QStringLiteral("Temperature")), 0);
    list->FillObjectList(23);
    EXPECT_GE(rowNamed(QStringLiteral("Temperature_0")), 0);
}

TEST_F(ObjectListCommands, CopyAndPasteWithinTheProjectDuplicatesOneObject)
{
    showVariables();
    selectNamed({"Pressure"});
    ASSERT_TRUE(list->runCommand(Cmd::EditCopy));
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(g_cfVisu));
    EXPECT_TRUE(enabled(Cmd::EditPaste));
    ASSERT_TRUE(list->runCommand(Cmd::EditPaste));
    list->FillObjectList(23);
    EXPECT_GE(rowNamed(QStringLiteral("Pressure_0")), 0);

    // Several objects of this project are never pasted.
    selectNamed({"Pressure", "Temperature"});
    ASSERT_TRUE(list->runCommand(Cmd::EditCopy));
    EXPECT_FALSE(enabled(Cmd::EditPaste));
}


TEST_F(ObjectListCommands, ObjectsOfAnotherProjectArePastedWithWhatTheyUse)
{
    // Project B: the demo again, in another folder under the same title.
    QTemporaryDir other;
    const QString path = other.filePath(QStringLiteral("Demo.mdb"));
    QString error;
    ASSERT_TRUE(BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error));
    CVisuDoc target(QStringLiteral(VISTREL_BIN_DIR));
    ASSERT_TRUE(target.OpenDatabase(path));
    CBaseListView targetList(&target);
    targetList.FillObjectList(23);
    const int before = targetList.model()->rowCount();

    // Temperature's function writes into Pressure, so Temperature brings Pressure along;
    // Pressure itself then finds its copy there and asks before overwriting it.
    showVariables();
    selectNamed({"Temperature", "Pressure"});
    ASSERT_TRUE(list->runCommand(Cmd::EditCopy));
    prompts.answer(Answer::Ok);
    ASSERT_TRUE(targetList.runCommand(Cmd::EditPaste));
    targetList.FillObjectList(23);
    EXPECT_EQ(targetList.model()->rowCount(), before + 2);
    QStringList names;
    for (int r = 0; r < targetList.model()->rowCount(); ++r)
        names << targetList.model()->index(r, 0).data().toString();
    EXPECT_TRUE(names.contains(QStringLiteral("Temperature_0"))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Pressure_0")));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts().front().text.contains(QStringLiteral("Pressure_0")));
}

TEST_F(ObjectListCommands, DeletingTheSelectionAsksOnceAndKeepsWhatIsInUse)
{
    // Two copies nobody uses, and Pressure, which the start page uses.
    showVariables();
    for (const char* name : {"Temperature", "Pressure"}) {
        selectNamed({name});
        ASSERT_TRUE(list->runCommand(Cmd::Duplicate));
        list->FillObjectList(23);
    }
    const int before = list->model()->rowCount();
    selectNamed({"Temperature_0", "Pressure_0", "Pressure"});
    prompts.answer(Answer::No);
    ASSERT_TRUE(list->runCommand(Cmd::EditDelete));
    EXPECT_EQ(list->model()->rowCount(), before);
    ASSERT_EQ(prompts.prompts().size(), 1);

    prompts.clear();
    selectNamed({"Temperature_0", "Pressure_0", "Pressure"});
    prompts.answer(Answer::Yes);
    ASSERT_TRUE(list->runCommand(Cmd::EditDelete));
    int questions = 0;
    for (const auto& p : prompts.prompts())
        questions += p.text.contains(QStringLiteral("Delete the selected objects"));
    EXPECT_EQ(questions, 1);
    list->FillObjectList(23);
    EXPECT_LT(rowNamed(QStringLiteral("Temperature_0")), 0);
    EXPECT_LT(rowNamed(QStringLiteral("Pressure_0")), 0);
    EXPECT_GE(rowNamed(QStringLiteral("Pressure")), 0);
}

TEST_F(ObjectListCommands, ACtrlDropOntoItsOwnListDuplicatesAPlainOneDoesNothing)
{
    showVariables();
    selectNamed({"Temperature"});
    int rc = 0;
    std::unique_ptr<QMimeData> data(SelectionData(*list, &rc));
    ASSERT_TRUE(data);
    const QPoint at(20, 20);
    // A drop reaches only the widget that accepted the drag's entry.
    auto drop = [&](Qt::KeyboardModifiers modifiers) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(list->viewport(), &dropped);
        return enter.isAccepted() && dropped.isAccepted();
    };
    EXPECT_FALSE(drop(Qt::NoModifier));
    list->FillObjectList(23);
    EXPECT_LT(rowNamed(QStringLiteral("Temperature_0")), 0);
    EXPECT_TRUE(drop(Qt::ControlModifier));
    list->FillObjectList(23);
    EXPECT_GE(rowNamed(QStringLiteral("Temperature_0")), 0);
}

}  // namespace
