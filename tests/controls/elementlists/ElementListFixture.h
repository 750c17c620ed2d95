/*
 * Opens a project for each element-list test and gives the tests ways to look past the widgets at
 * what the document and its database hold. SetUp builds from the outside in: application, base
 * fixture, document, active document. TearDown undoes the last three in reverse. A derived fixture
 * that overrides SetUp has to call this one before it touches doc.
 */
#pragma once
// The demo project opened fresh per test, with widgets available and helpers for the
// rows, counters and drops the element-list tests look at.
#include "CDAOStructSet.h"
#include "CDeviceDll.h"
#include "Database.h"
#include "DocumentFixture.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

class ElementListFixture : public DocumentFixture {
protected:
    void SetUp() override
    {
        // Qt allows one application object per process, so the first test creates it and later
        // ones reuse it. It is not deleted between tests.
        if (!QApplication::instance()) {
            // QApplication keeps references to argc and argv for its whole life, so they must
            // outlive this function.
            static int argc = 1;
            static char name[] = "elementlists";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        DocumentFixture::SetUp();
        doc = openDemo();
        // A fatal failure here makes the test framework skip the test body, so tests can use doc
        // unchecked.
        ASSERT_TRUE(doc && doc->GetDatabase());
        appContext().activeDocument = doc.get();
    }
    void TearDown() override
    {
        // The context holds a plain pointer, so it is cleared before the document it points to is
        // destroyed.
        appContext().activeDocument = nullptr;
        doc.reset();
        DocumentFixture::TearDown();
    }

    int counter(int type, qint32 id) { return doc->GetStructSetForType(type)->GetCounter(id); }
    // The id of the row list that belongs to the readings collection. A failed read is reported
    // but does not stop the caller.
    qint32 collectionList()
    {
        svCOLLECTION c;
        EXPECT_EQ(doc->GetRecordsetForType('N')->Read(ids.readings, &c), 0);
        return c.MIBListID;
    }
    // Counts records in the database itself, not in a list's memory. -1 means the query failed,
    // which keeps it distinct from an empty result. The table name is spliced in because SQL
    // cannot bind identifiers.
    int storedRows(const char* table, qint32 parent)
    {
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement(
            QByteArray("SELECT COUNT(*) FROM \"") + table + "\" WHERE \"ParentID\" = ?", &error);
        if (!st)
            return -1;
        st->bindInt(1, parent);
        return st->step() == SQLITE_ROW ? int(st->columnInt(0)) : -1;
    }
    // Refuses inserting a row into the table while the condition on NEW holds.
    void refuseInsert(const char* table, const char* condition)
    {
        // The trigger's name is built from the table, so one test can set up only one refusal per
        // table.
        dao::Error error;
        ASSERT_TRUE(doc->GetDatabase()->execute(QByteArray("CREATE TRIGGER refuse_") + table + " BEFORE INSERT ON \"" +
                                                    table + "\" WHEN " + condition +
                                                    " BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                                &error));
    }
    void useModel(const char* library, const char* model)
    {
        doc->deviceList().BindAll();
        CDeviceDll* device = doc->deviceList().FindDevice(QString::fromLatin1(library), QString::fromLatin1(model));
        ASSERT_NE(device, nullptr);
        doc->setCurrentDevice(device);
    }
    // Counts the prompts shown since the test began; a prompt adds one if its text contains the
    // loaded text.
    int questionsWith(unsigned textId) const
    {
        const QString text = loadText(textId);
        int n = 0;
        for (const auto& p : prompts.prompts())
            n += p.text.contains(text);
        return n;
    }
    // A drop on the list's viewport at a row (-1: below the rows).
    static bool drop(QAbstractItemView& view, const QMimeData* data, int row, bool ctrl = false)
    {
        // For row -1 the point lies two pixels above the viewport's lower edge, so the view must
        // be taller than its rows.
        QPoint at(5, 5);
        if (row >= 0)
            at = view.visualRect(view.model()->index(row, 0)).center();
        else
            at = QPoint(5, view.viewport()->height() - 2);
        const Qt::KeyboardModifiers modifiers = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        // The application delivers a drop only to the widget that took the drag's entry.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(view.viewport(), &enter);
        QDropEvent event(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(view.viewport(), &event);
        // True only if the drop itself was accepted, which is how tests tell a refusal.
        return event.isAccepted();
    }

    std::unique_ptr<CVisuDoc> doc;
};
