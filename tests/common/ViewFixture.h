/*
 * Gives each test a freshly built demo database in a temporary folder, opened as the active
 * document and shown in real tree and list widgets. SetUp() goes from settings and language pack
 * to the document and then to the views, which are built on that document. TearDown() takes the
 * views down before the document and then puts the shared service objects back to default values,
 * so that handlers set by one test do not reach the next.
 */
#pragma once
// The demo project opened as a document, with its project tree and object list side by
// side in a window of their own; scripted prompts; the registries emptied afterwards.
#include "AppContext.h"
#include "BrowserServices.h"
#include "CBaseListView.h"
#include "CBaseTreeView.h"
#include "CVisuDoc.h"
#include "DemoProject.h"
#include "DocumentShell.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"
#include "PropertyEntries.h"
#include "ScriptedPrompts.h"
#include "SpecialLists.h"
#include "TransferServices.h"

#include <QApplication>
#include <QSplitter>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include "TestApplication.h"

inline QApplication& viewTestApp()
{
    return testApplication();
}

class ViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewTestApp();
        ASSERT_TRUE(dir.isValid());
        // Comes before the first write, so that the settings land in the temporary folder.
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        appContext().activeDocument = nullptr;
        appContext().programFolder = QStringLiteral(VISTREL_BIN_DIR "/");
        QString error;
        const QString path = dir.filePath(QStringLiteral("Demo.mdb"));
        ASSERT_TRUE(BuildDemoProject(path, QStringLiteral(VISTREL_BIN_DIR), &error, &ids)) << qPrintable(error);
        doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(doc->OpenDatabase(path));
        appContext().activeDocument = doc.get();
        window = std::make_unique<QSplitter>();
        tree = new CBaseTreeView(doc.get(), window.get());
        tree->FillTree(doc.get());
        list = new CBaseListView(doc.get(), window.get());
        tree->SelectFirstItem();
        window->resize(900, 500);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        // The window is the parent of both views and deletes them while their document still
        // exists; tree and list must not be used after this. GoogleTest also calls TearDown() when
        // an assertion ended SetUp() early, and reset() accepts the pointers that are then still
        // null.
        window.reset();
        doc.reset();
        propertyEntries() = PropertyEntries();
        documentShell() = DocumentShell();
        transferServices().RunTargetSystemSheet = nullptr;
        browserServices() = BrowserServices();
        passwordFileAccess() = PasswordFileAccess();
        appContext().activeDocument = nullptr;
        setCurrentLanguagePack(nullptr);
    }

    // A failed ASSERT leaves only this helper: the calling test goes on with the old selection.
    void selectNode(int node)
    {
        QTreeWidgetItem* item = tree->itemOfNode(node);
        ASSERT_NE(item, nullptr) << node;
        tree->setCurrentItem(item);
    }
    QStringList listColumn(int column) const
    {
        QStringList texts;
        QAbstractItemModel* m = list->model();
        for (int r = 0; r < m->rowCount(); ++r)
            texts << m->index(r, column).data().toString();
        return texts;
    }

    // Declared before the document and the window, so the folder is removed after they are gone.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    DemoProjectIds ids;
    std::unique_ptr<CVisuDoc> doc;
    std::unique_ptr<QSplitter> window;
    CBaseTreeView* tree = nullptr;
    CBaseListView* list = nullptr;
};
