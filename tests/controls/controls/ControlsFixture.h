/*
 * Prepares the process-wide state that the controls read and takes it away again after the test. A
 * test calls openProject when its control needs a document and sets onDialog before the step that
 * opens a dialog; the runner counts the dialog and hands it to that function. The mouse helpers
 * send their events straight to a widget, so the effect can be checked on the next line.
 */
#pragma once
// The demo project built once per test program and opened as the active document for
// each test, the built English texts, a settings file of its own, and a modal runner
// that works the dialogs the controls open.
#include "AppContext.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "ColorTable.h"
#include "DemoProject.h"
#include "FrameFixtures.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ModalRunner.h"
#include "OutText.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"

#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ControlsFixture : public ::testing::Test {
protected:
    // Lives until the program ends, so the database built by the first test is still there for the
    // later ones.
    static QTemporaryDir& folder()
    {
        static QTemporaryDir dir;
        return dir;
    }
    static QString demoPath() { return folder().filePath(QStringLiteral("Demo.mdb")); }
    // Widgets among the members of a fixture need the application first.
    static void SetUpTestSuite() { testApp(); }

    void SetUp() override
    {
        testApp();
        ASSERT_TRUE(folder().isValid());
        InitPalette256();
        settingsDir = std::make_unique<QTemporaryDir>();
        ProgramSettings::setFile(settingsDir->filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        appContext().programFolder = QStringLiteral(VISTREL_BIN_DIR "/");
        // Set only after a successful build, so a failed build is tried again by the next test.
        // The tests open this same file, not a copy, and whatever one stores in it is there for
        // the next.
        static bool built = false;
        if (!built) {
            QString error;
            DemoProjectIds ids;
            ASSERT_TRUE(BuildDemoProject(demoPath(), QStringLiteral(VISTREL_BIN_DIR), &error, &ids))
                << error.toStdString();
            built = true;
        }
        // Without a handler a dialog counts as cancelled, so an unexpected one cannot block the
        // run.
        setModalRunner([this](QDialog& dialog) {
            ++dialogsRun;
            return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        // The runner holds a pointer to this fixture and has to go before it does. Likewise the
        // active document is cleared before the document itself is destroyed.
        setModalRunner({});
        appContext().activeDocument = nullptr;
        doc.reset();
        setCurrentLanguagePack(nullptr);
        InitPalette256();
        PrivateProfile::clearCache();
    }

    // The demo project (16 colours) as active document; with many colours on a model of
    // 256 colours.
    CVisuDoc* openProject(bool manyColours = false)
    {
        doc = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        EXPECT_TRUE(doc->OpenDatabase(demoPath()));
        if (manyColours) {
            doc->deviceList().BindAll();
            CDeviceDll* device = doc->deviceList().FindDevice(QStringLiteral("dev___graphic.so"), QStringLiteral("QP-53"));
            EXPECT_NE(device, nullptr);
            doc->setCurrentDevice(device);
        }
        appContext().activeDocument = doc.get();
        // The fixture keeps ownership; the pointer is valid until the next openProject or
        // TearDown.
        return doc.get();
    }

    static void press(QWidget* w, Qt::MouseButton button, QPoint at = QPoint(2, 2))
    {
        QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &down);
        // The release names the button but reports none as held, as Qt does once a button is up.
        QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &up);
    }
    static void doubleClick(QWidget* w, Qt::MouseButton button, QPoint at = QPoint(2, 2))
    {
        // Qt delivers a double click as press, release, double click, release, so the widget has
        // handled a whole single click first.
        press(w, button, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &dbl);
        QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &up);
    }

    std::unique_ptr<QTemporaryDir> settingsDir;
    std::unique_ptr<CVisuDoc> doc;
    std::function<int(QDialog&)> onDialog;
    int dialogsRun = 0;
};
