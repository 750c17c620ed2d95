// Stored queries: the dialog's checks, views made and changed, and what is refused.
#include "ProjectDialogsFixture.h"

#include "CDlgQueryDef.h"
#include "StoredQueries.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Runs the stored-query dialog with scripted input and checks the views it leaves in the demo
// project. A test first installs a handler, usually through typeAndOk, and then calls
// NewStoredQuery or EditStoredQuery, which hands its dialog to that handler. The tests tell three
// results apart: 1 for a query stored, 0 for a dialog that ended rejected and -1 for SQL that was
// refused. Names and texts are then read back through StoredQueries, or the view itself is
// queried.
class QueryDefTest : public ProjectDialogsFixture {
protected:
    // The dialog filled in as a user would, then OK; what OK did is kept.
    void typeAndOk(const QString& name, const QString& sql)
    {
        // The name and text are captured by value because the handler runs only after typeAndOk
        // has returned.
        onModal = [this, name, sql](QDialog& d) {
            auto& dialog = static_cast<CDlgQueryDef&>(d);
            // setText() also changes a read-only edit, so without this test the handler would
            // overwrite the name of a query being edited.
            if (!dialog.nameEdit()->isReadOnly())
                dialog.nameEdit()->setText(name);
            dialog.sqlEdit()->setPlainText(sql);
            dialog.accept();
            accepted = dialog.result() == QDialog::Accepted;
            return dialog.result();
        };
    }
    dao::Database* db() { return doc->GetDatabase(); }
    bool accepted = false;
};

TEST_F(QueryDefTest, ANewQueryBecomesAViewUnderTheNameAsTyped)
{
    // The first case ends in a semicolon and the second has quotes and spaces in its name; both
    // must be taken.
    const struct {
        QString name;
        QString sql;
    } cases[] = {
        {QStringLiteral("Analogs"), QStringLiteral("SELECT Name FROM VAMIB WHERE CommonID > 0;")},
        {QStringLiteral("My \"odd\" query"), QStringLiteral("SELECT 1 AS one")},
    };
    for (const auto& c : cases) {
        typeAndOk(c.name, c.sql);
        EXPECT_EQ(NewStoredQuery(doc.get()), 1) << str(c.name);
        EXPECT_TRUE(StoredQueries::names(db()).contains(c.name)) << str(c.name);
    }
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM \"Analogs\""),
              scalar(db(), "SELECT COUNT(*) FROM \"VAMIB\" WHERE \"CommonID\" > 0"));
    // Inside a quoted SQL identifier each quote is doubled, so this reads the view whose name has
    // single ones.
    EXPECT_EQ(scalar(db(), "SELECT one FROM \"My \"\"odd\"\" query\""), 1);
    QString text;
    ASSERT_TRUE(StoredQueries::text(db(), QStringLiteral("Analogs"), &text));
    // The semicolon typed at the end is not part of the stored text.
    EXPECT_EQ(text, QStringLiteral("SELECT Name FROM VAMIB WHERE CommonID > 0"));
}

TEST_F(QueryDefTest, ANameOfFortySixCharactersIsRefusedByTheDialog)
{
    // The edit holds no more than 45 characters; the check stands behind it.
    typeAndOk(QString(46, u'q'), QStringLiteral("SELECT 1"));
    // The handler set by typeAndOk is copied into next before onModal is replaced. The length
    // limit has to be raised before next runs, or setText() would cut the name to 45 characters
    // and the dialog's own check would never see 46.
    onModal = [this, next = onModal](QDialog& d) {
        static_cast<CDlgQueryDef&>(d).nameEdit()->setMaxLength(100);
        next(d);
        EXPECT_FALSE(accepted);
        return int(QDialog::Rejected);
    };
    EXPECT_EQ(NewStoredQuery(doc.get()), 0);
    EXPECT_FALSE(prompts.prompts().isEmpty());
    EXPECT_FALSE(StoredQueries::names(db()).contains(QString(46, u'q')));

    // This also replaces the wrapper above, so the edit has its normal limit again and the longest
    // permitted name goes through.
    typeAndOk(QString(45, u'q'), QStringLiteral("SELECT 1"));
    EXPECT_EQ(NewStoredQuery(doc.get()), 1);
}

TEST_F(QueryDefTest, InEditModeTheNameIsReadOnlyAndTheCaretStartsInTheText)
{
    dao::Error error;
    ASSERT_EQ(StoredQueries::create(db(), QStringLiteral("Pages"), QStringLiteral("SELECT 1"), &error), 0);
    bool readOnly = false;
    bool focused = false;
    onModal = [&](QDialog& d) {
        auto& dialog = static_cast<CDlgQueryDef&>(d);
        // The dialog is shown and its events are processed first, because the starting focus is
        // settled only then.
        dialog.show();
        QCoreApplication::processEvents();
        readOnly = dialog.nameEdit()->isReadOnly() && dialog.nameEdit()->text() == QStringLiteral("Pages");
        focused = dialog.focusWidget() == dialog.sqlEdit();
        dialog.sqlEdit()->setPlainText(QStringLiteral("SELECT Name FROM VFTAST"));
        dialog.accept();
        return dialog.result();
    };
    EXPECT_EQ(EditStoredQuery(doc.get(), QStringLiteral("Pages")), 1);
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(focused);
    QString text;
    ASSERT_TRUE(StoredQueries::text(db(), QStringLiteral("Pages"), &text));
    EXPECT_EQ(text, QStringLiteral("SELECT Name FROM VFTAST"));
}

TEST_F(QueryDefTest, MoreThanOneStatementOrBrokenTextChangesNothing)
{
    dao::Error error;
    ASSERT_EQ(StoredQueries::create(db(), QStringLiteral("Kept"), QStringLiteral("SELECT 2"), &error), 0);
    // Taken after Kept is created; every refused case must leave exactly this list.
    const QStringList names = StoredQueries::names(db());
    const struct {
        const char* sql;
        const char* shown;
    } cases[] = {
        {"SELECT 1; DROP TABLE VAMIB", nullptr},
        {"DELETE FROM VAMIB", nullptr},
        {"SELEC Name FROM VAMIB", "syntax error"},
        {"SELECT Missing FROM VAMIB", "no such column"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the two prompts counted below are one from the new query
        // and one from the edit.
        prompts.clear();
        typeAndOk(QStringLiteral("New"), QString::fromUtf8(c.sql));
        EXPECT_EQ(NewStoredQuery(doc.get()), -1) << c.sql;
        // The name can be empty here, since the edit mode's read-only field keeps its own.
        typeAndOk(QString(), QString::fromUtf8(c.sql));
        EXPECT_EQ(EditStoredQuery(doc.get(), QStringLiteral("Kept")), -1) << c.sql;
        EXPECT_EQ(prompts.prompts().size(), 2) << c.sql;
        if (c.shown) {
            EXPECT_TRUE(promptedWith(QString::fromUtf8(c.shown))) << c.sql << str(prompts.prompts().value(0).text);
        }
        EXPECT_EQ(StoredQueries::names(db()), names) << c.sql;
        EXPECT_TRUE(db()->tableExists(u"VAMIB"));
        // Still 2, so the refused edit neither replaced nor dropped the existing view.
        EXPECT_EQ(scalar(db(), "SELECT * FROM \"Kept\""), 2);
    }
}

}  // namespace
