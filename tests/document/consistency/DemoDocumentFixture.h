/*
 * Calls a builder function, handed over by the derived class, to create a database in the test's
 * temporary folder and opens it as a CVisuDoc, so that tests work on a full document with the ids
 * the builder filled in.
 */
#pragma once
// The maintenance fixture with a demo project built by the given builder and opened as a
// project document.
#include "AppContext.h"
#include "CVisuDoc.h"
#include "DemoProject.h"
#include "GlobalStrings.h"
#include "MaintenanceFixture.h"

class DemoDocumentFixture : public MaintenanceFixture {
protected:
    using Builder = bool (*)(const QString& databasePath, const QString& folder, QString* error, DemoProjectIds* ids);
    explicit DemoDocumentFixture(Builder build) : m_build(build) {}

    void SetUp() override
    {
        MaintenanceFixture::SetUp();
        g_InitGlobalStrings();
        appContext().activeDocument = nullptr;
        const QString path = dir.filePath(QStringLiteral("Demo.mdb"));
        QString error;
        ASSERT_TRUE(m_build(path, QStringLiteral(VISTREL_BIN_DIR), &error, &ids)) << str(error);
        doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(doc->OpenDatabase(path));
    }
    void TearDown() override
    {
        // The document is destroyed while the output host and language pack are still set, because
        // the base TearDown clears both.
        doc.reset();
        appContext().activeDocument = nullptr;
        MaintenanceFixture::TearDown();
    }

    DemoProjectIds ids;
    std::unique_ptr<CVisuDoc> doc;

private:
    Builder m_build;
};
