// The group dialog on the demo project: rename with members, new and copied groups,
// cancel, and a failing write.
#include "ProjectDialogsFixture.h"

#include "CCBObjektName.h"
#include "CDlgGroup.h"
#include "DaoTypes.h"

#include <QLineEdit>
#include <QMap>

namespace {

// Tests the group dialog on the demo project by comparing the database before and after. A group's
// members are rows that carry its name in a Group1 column, so a rename has to reach many tables as
// well as the group's own row. The members and groupRow helpers read both sides back. Some tests
// go through OnPropertyGroup, where onModal plays the user, and others build the dialog and call
// its methods directly. Either way edit must first put the group's id and the command on the
// document.
class GroupDialogTest : public ProjectDialogsFixture {
protected:
    // Rows holding the group name, per table that has [Group1].
    QMap<QString, qint64> members(const QString& name)
    {
        QMap<QString, qint64> found;
        dao::Database* db = doc->GetDatabase();
        // The tables are asked for their columns instead of being listed here, so a new table with
        // Group1 is covered without a change.
        for (const QString& table : db->tableNames(nullptr)) {
            std::vector<dao::ColumnInfo> columns;
            db->columns(table, &columns, nullptr);
            if (std::none_of(columns.begin(), columns.end(), [](const auto& c) { return c.name == "Group1"; }))
                continue;
            dao::Error error;
            // A table name can't be bound as a parameter, so it is quoted into the text. The group
            // name is bound.
            dao::Statement* st = db->statement(
                "SELECT COUNT(*) FROM " + dao::quoteIdentifier(table) + " WHERE \"Group1\" = ?", &error);
            EXPECT_TRUE(st);
            dao::StatementScope scope(st);
            st->bindText(1, name);
            st->step();
            // Tables without a hit are left out, so an empty map means no members anywhere, and
            // two maps are equal when each table has the same count.
            if (const qint64 n = st->columnInt(0))
                found[table] = n;
        }
        return found;
    }
    svGROUP groupRow(qint32 id)
    {
        svGROUP row;
        EXPECT_EQ(doc->GetRecordsetForType('X')->Read(id, &row), 0);
        return row;
    }
    void edit(qint32 id, int command = 32785)
    {
        doc->setCurrentObjectId(id);
        doc->setCurrentCommand(command);
    }
};

TEST_F(GroupDialogTest, RenamingTakesEveryMemberOfEveryTableAlong)
{
    const auto before = members(QStringLiteral("Plant"));
    // Makes sure there is something to move. With no members the comparisons below would prove
    // nothing.
    ASSERT_GE(before.size(), 8);
    edit(ids.group);
    // Runs in place of the user while the dialog is open. The returned value is what the caller
    // gets as the dialog's result.
    onModal = [](QDialog& d) {
        auto& dialog = static_cast<CDlgGroup&>(d);
        dialog.nameCombo()->setEditText(QStringLiteral("Factory"));
        dialog.accept();
        return dialog.result();
    };
    EXPECT_EQ(OnPropertyGroup(doc.get()), ids.group);
    EXPECT_TRUE(members(QStringLiteral("Plant")).isEmpty());
    // Compares table by table, so a member lost in one table can't be made up for by an extra one
    // in another.
    EXPECT_EQ(members(QStringLiteral("Factory")), before);
    EXPECT_EQ(groupRow(ids.group).Name, QStringLiteral("Factory"));
}

TEST_F(GroupDialogTest, AFailingWriteLeavesMembersAndRowAsTheyWere)
{
    const auto before = members(QStringLiteral("Plant"));
    // The trigger refuses updates of the group's own row but leaves the member tables writable.
    // Members renamed before the refusal would therefore show up below unless they were taken
    // back.
    ASSERT_TRUE(doc->GetDatabase()->execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON \"VGROUP\" BEGIN SELECT RAISE(ABORT, 'refused'); END", nullptr));
    edit(ids.group);
    CDlgGroup dialog(doc.get());
    dialog.nameCombo()->setEditText(QStringLiteral("Factory"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(members(QStringLiteral("Plant")), before);
    EXPECT_TRUE(members(QStringLiteral("Factory")).isEmpty());
    EXPECT_EQ(scalar(doc->GetDatabase(), "SELECT COUNT(*) FROM \"VGROUP\" WHERE \"Name\" = 'Plant'"), 1);
}

TEST_F(GroupDialogTest, ANewGroupFromTheComboTakesAUniqueDefaultNameAndANewId)
{
    // A group already holds the default name: the new one must count past it.
    svGROUP taken;
    taken.CommonID = doc->GetNewMasterID();
    taken.Name = loadText(41883);
    ASSERT_EQ(doc->GetRecordsetForType('X')->Write(taken.CommonID, &taken), 0);
    // The row was written directly to the table, so the name lists have to be loaded again before
    // the dialog can know that the name is taken.
    doc->ReloadNameLists();

    edit(ids.group);
    CDlgGroup dialog(doc.get());
    dialog.OnObjNewObj(0, CDlgGroup::NameId);
    EXPECT_EQ(doc->currentCommand(), 32898);
    // The new group has no id until it is accepted. The dialog no longer stands on the group it
    // was opened with.
    EXPECT_EQ(dialog.record().currentId(), 0);
    const QString name = dialog.nameCombo()->currentText();
    EXPECT_TRUE(name.startsWith(QStringLiteral("Group_"))) << str(name);
    EXPECT_NE(name, taken.Name);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const qint32 id = qint32(dialog.record().currentId());
    EXPECT_GT(id, taken.CommonID);
    EXPECT_EQ(groupRow(id).Name, name);
    // The dialog was opened on this group, so accepting the new one must not have renamed it.
    EXPECT_EQ(groupRow(ids.group).Name, QStringLiteral("Plant"));
}

TEST_F(GroupDialogTest, ACopiedGroupHasAUniqueNameTheSameCommentAndNoMembers)
{
    const auto before = members(QStringLiteral("Plant"));
    edit(ids.group);
    CDlgGroup dialog(doc.get());
    dialog.OnObjCopyAsObj(ids.group, CDlgGroup::NameId);
    const QString name = dialog.nameCombo()->currentText();
    // Case is ignored here, so "plant" would not pass as a new name either.
    EXPECT_NE(name.compare(QStringLiteral("Plant"), Qt::CaseInsensitive), 0);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const svGROUP copy = groupRow(qint32(dialog.record().currentId()));
    EXPECT_NE(copy.CommonID, ids.group);
    EXPECT_EQ(copy.Name, name);
    EXPECT_EQ(copy.Comment, groupRow(ids.group).Comment);
    // Copying takes the group's own data, not its members. They stay with the original.
    EXPECT_EQ(members(QStringLiteral("Plant")), before);
    EXPECT_TRUE(members(name).isEmpty());
}

TEST_F(GroupDialogTest, CancelAnswersZeroAndStoresNothingAfterEdits)
{
    edit(ids.group);
    onModal = [](QDialog& d) {
        auto& dialog = static_cast<CDlgGroup&>(d);
        dialog.commentEdit()->setText(QStringLiteral("changed"));
        dialog.nameCombo()->setEditText(QStringLiteral("Elsewhere"));
        // Answers as a cancelled dialog would, with both fields already edited.
        return int(QDialog::Rejected);
    };
    const svGROUP before = groupRow(ids.group);
    EXPECT_EQ(OnPropertyGroup(doc.get()), 0);
    // Proves that the dialog was opened. An early return would also answer 0 and leave the row
    // unchanged.
    EXPECT_EQ(shown, 1);
    const svGROUP after = groupRow(ids.group);
    EXPECT_EQ(after.Name, before.Name);
    EXPECT_EQ(after.Comment, before.Comment);
}

}  // namespace
