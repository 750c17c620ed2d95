#pragma once
// A project database in a temporary folder, the program's texts, and small helpers that
// write rows and fill object lists the way the browser does.
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ListSetup.h"
#include "ObjectListModel.h"
#include "ProjectSchema.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include "TestApplication.h"

inline QApplication& browserTestApp()
{
    return testApplication();
}

// The English texts the build made, read once per test program and installed for each test:
// another test may have removed them since.
inline void loadProgramTexts()
{
    static const std::shared_ptr<LanguagePack> pack = [] {
        auto texts = std::make_shared<LanguagePack>();
        return texts->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")) ? texts : nullptr;
    }();
    ASSERT_TRUE(pack);
    setCurrentLanguagePack(pack);
    g_InitGlobalStrings();
}

class BrowserFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        browserTestApp();
        loadProgramTexts();
        dao::Error error;
        db = dao::Database::create(dir.filePath(QStringLiteral("Project.mdb")), &error);
        ASSERT_TRUE(db) << qPrintable(error.message);
        projectFolder = dir.path() + QStringLiteral("/Project/");
        QDir().mkpath(projectFolder);
    }
    void TearDown() override { setCurrentLanguagePack(nullptr); }

    // Creates the table with its default row.
    void table(const TableDefinition& def)
    {
        CDaoUserRecordset set(def, db.get());
        ASSERT_EQ(set.OpenTest(), 0) << qPrintable(def.tableName());
    }
    // Adds a row (the table is created with its default row first).
    template <class Row>
    void add(const TableDefinition& def, Row row)
    {
        table(def);
        CDaoUserRecordset set(def, db.get());
        ASSERT_EQ(set.Write(0, &row), 0) << qPrintable(def.tableName());
    }

    ListContext context(int family = 2)
    {
        ListContext c;
        c.db = db.get();
        c.hasDevice = true;
        c.deviceFamily = family;
        c.projectFolder = projectFolder;
        return c;
    }

    // Fills the model for a node the way the list view does.
    ObjectListModel::ListState fill(ObjectListModel& model, int node, const ListContext& c)
    {
        ObjectListSetup setup;
        svListStruct layout;
        if (!layouts.open(db.get()) || !BuildListSetup(node, c, layouts, &setup, &layout)) {
            model.clear();
            return model.state();
        }
        return model.fill(setup);
    }
    ObjectListModel::ListState fill(ObjectListModel& model, int node) { return fill(model, node, context()); }

    QStringList column(const ObjectListModel& model, int c) const
    {
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r)
            texts << model.cellText(r, c);
        return texts;
    }
    QStringList headers(const ObjectListModel& model) const
    {
        QStringList texts;
        for (int c = 0; c < model.columnCount(); ++c)
            texts << model.headerData(c, Qt::Horizontal).toString();
        return texts;
    }

    static svAMIB analog(qint32 id, const QString& name, qint32 pv = 0)
    {
        svAMIB a;
        a.CommonID = id;
        a.Name = name;
        a.PVID = pv;
        a.Oplaus = QStringLiteral("K100");
        a.Uplaus = QStringLiteral("K0");
        a.DefVal = QStringLiteral("0");
        return a;
    }

    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    QString projectFolder;
    ListLayoutStore layouts;
};
