#pragma once
// The demo project opened per test, dialogs run through a scripted modal runner, and an
// empty project beside it when a test needs one.
#include "DocumentFixture.h"

#include "Database.h"
#include "ModalDialogs.h"
#include "NewProjekt.h"
#include "OpenDocuments.h"
#include "ProjectSchema.h"
#include "SecondProjectReader.h"
#include "TestApplication.h"

#include <QDialog>

class ProjectDialogsFixture : public DocumentFixture {
protected:
    void SetUp() override
    {
        testApplication();
        DocumentFixture::SetUp();
        doc = openDemo();
        ASSERT_TRUE(doc);
        SetModalRunner([this](QDialog& dialog) {
            ++shown;
            return onModal ? onModal(dialog) : int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        // The program's list only lent the documents: they are the test's.
        for (auto& listed : ownedDocuments())
            (void)listed.release();
        ownedDocuments().clear();
        SecondProjectReader::openProjects() = nullptr;
        SetModalRunner(nullptr);
        other.reset();
        doc.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DocumentFixture::TearDown();
    }
    // A new project on the demo's panel with nothing in it but what a new project has.
    std::unique_ptr<CVisuDoc> emptyProject(const QString& name)
    {
        std::unique_ptr<dao::Database> db;
        const QString path = dir.filePath(name);
        EXPECT_EQ(NewProjekt(path, db), 1);
        {
            CDaoUserRecordset info(VCOMMON_Def, db.get());
            svCommon common;
            EXPECT_EQ(info.Read(-2, &common), 0);
            common.TargetDLL = QStringLiteral("dev___graphic.so");
            common.TargetDevice = QStringLiteral("QP-51");
            EXPECT_EQ(info.Write(-2, &common), 0);
        }
        auto project = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        EXPECT_TRUE(project->AttachProject(std::move(db)));
        return project;
    }
    // The project open as this program opens one: held, and found by every second reader
    // of it through the program's list of open projects.
    void openInProgram(CVisuDoc* project)
    {
        dao::Error error;
        ASSERT_TRUE(project->GetDatabase()->hold(&error)) << str(error.message);
        ownedDocuments().emplace_back(project);
        SecondProjectReader::openProjects() = openProjectDatabase;
    }
    // Rows the engine changed through the project's connection so far.
    static qint64 changesThrough(CVisuDoc* project) { return sqlite3_total_changes64(project->GetDatabase()->handle()); }
    // A value of SQL of the test's own on a database.
    static qint64 scalar(dao::Database* db, const QByteArray& sql)
    {
        dao::Error error;
        dao::Statement* st = db->statement(sql, &error);
        EXPECT_TRUE(st) << str(error.message);
        if (!st)
            return -1;
        dao::StatementScope scope(st);
        return st->step() == SQLITE_ROW ? st->columnInt(0) : -1;
    }
    bool promptedWith(const QString& part) const
    {
        for (const auto& prompt : prompts.prompts())
            if (prompt.text.contains(part))
                return true;
        return false;
    }

    std::unique_ptr<CVisuDoc> doc;
    std::unique_ptr<CVisuDoc> other;
    std::function<int(QDialog&)> onModal;
    int shown = 0;
};
