// Pictures of the main window and the splash for a look by eye; they land in the
// build folder's "screenshots".
#include "AppContext.h"
#include "CommandRegistry.h"
#include "ControlIds.h"
#include "CMainFrame.h"
#include "CSplashWnd.h"
#include "ColorTable.h"
#include "EventWait.h"
#include "FrameFixtures.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "OutText.h"
#include "ProgramLook.h"
#include "ProgramSettings.h"
#include "QtUserPrompts.h"
#include "ScriptedPrompts.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Screenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testApp();
        // As the program does before its first window: icons from the theme.
        InstallProgramLook();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(VISTREL_SCREENSHOT_DIR);
        ProgramSettings::setFile(m_dir.filePath("vistrel.ini"));
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR) + "/LNGGB.lng"));
        setCurrentLanguagePack(pack);
        InitPalette256();
    }
    void TearDown() override { setCurrentLanguagePack(nullptr); }

    QTemporaryDir m_dir;
};

TEST_F(Screenshot, MainWindowWithAProjectBrowser)
{
    CMainFrame frame;
    frame.resize(1100, 760);
    frame.show();
    FakeDocument document(&frame, m_dir.filePath("Plant.mdb"));
    frame.OpenDocumentFrame(&document)->showMaximized();
    outtext_outp("Project Plant.mdb opened.", OutNormal);
    outtext_outp("Warning: no target device chosen yet.", OutWarning);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTest::qWait(100);
    const QImage picture = frame.grab().toImage();
    EXPECT_EQ(picture.size(), frame.size() * frame.devicePixelRatio());
    EXPECT_TRUE(picture.save(VISTREL_SCREENSHOT_DIR "/mainframe.png"));
    frame.close();
}

// The German menus with their icons, and a file dialog, as a German user first meets them.
TEST_F(Screenshot, GermanMenusAndAFileDialog)
{
    auto german = std::make_shared<LanguagePack>();
    ASSERT_TRUE(german->load(QStringLiteral(VISTREL_BIN_DIR) + "/LNGD.lng"));
    setCurrentLanguagePack(german);
    CMainFrame frame;
    frame.resize(1100, 760);
    frame.show();
    FakeDocument document(&frame, m_dir.filePath("Anlage.mdb"));
    frame.OpenDocumentFrame(&document);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    int n = 0;
    for (QAction* top : frame.menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (!menu || !top->isVisible())
            continue;
        menu->popup(frame.mapToGlobal(QPoint(20, 20)));
        QTest::qWait(50);
        EXPECT_TRUE(menu->grab().toImage().save(QStringLiteral(VISTREL_SCREENSHOT_DIR "/menu%1.png").arg(++n)));
        menu->hide();
    }
    EXPECT_TRUE(frame.grab().toImage().save(VISTREL_SCREENSHOT_DIR "/mainframe_de.png"));
    auto dialog = QtUserPrompts::makeFileDialog(&frame, QtUserPrompts::FileDialogKind::Save, "Projekt speichern unter",
                                                m_dir.filePath("Anlage.mdb"), "Projekte (*.mdb)");
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_TRUE(dialog->grab().toImage().save(VISTREL_SCREENSHOT_DIR "/filedialog_de.png"));
    dialog->hide();
    frame.close();
}

TEST_F(Screenshot, SplashPicture)
{
    CSplashWnd splash;
    splash.Show(143, 5000);
    ASSERT_TRUE(splash.isShown());
    EXPECT_EQ(splash.size(), QSize(640, 480));
    splash.Show(143, 5000);  // a second call while shown does nothing
    EXPECT_TRUE(splash.grab().toImage().save(VISTREL_SCREENSHOT_DIR "/splash.png"));
    QTest::mouseClick(&splash, Qt::LeftButton);
    EXPECT_FALSE(splash.isShown());
}

// On a real display (run the test under xvfb-run): the program as a German user first
// meets it, on a copy of the demo project, grabbed from the screen.
TEST_F(Screenshot, RunningProgramOnTheDisplay)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display";
    const QString projects = m_dir.filePath("data/vistrel/Projects");
    ASSERT_TRUE(QDir().mkpath(projects));
    const QString demo = QStringLiteral(VISTREL_BIN_DIR "/../demo/Demo.mdb");
    ASSERT_TRUE(QFile::copy(demo, projects + "/Demo.mdb"));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    env.insert("XDG_DATA_HOME", m_dir.filePath("data"));
    env.insert("LC_ALL", "de_DE.UTF-8");
    env.insert("VISTREL_QUIT_AFTER_MS", "5000");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VISTREL_BIN_DIR) + "/vistrel", {"/nobanner", projects + "/Demo.mdb"});
    ASSERT_TRUE(program.waitForStarted());
    QTest::qWait(3500);
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(screen.save(VISTREL_SCREENSHOT_DIR "/program.png"));
    EXPECT_TRUE(program.waitForFinished(EventWaitMs));
    EXPECT_EQ(program.exitCode(), 0);
    // The bundled demo stays as it was built.
    EXPECT_TRUE(QFileInfo(demo).isFile());
}

// The font editor as a user reaches it: from the main window's command, a demo font
// opened, two pixels of "A" drawn, OK and yes to saving. Pictures of both pages.
TEST_F(Screenshot, FontEditorFromTheMainWindow)
{
    const QString font = m_dir.filePath("DEMO8X16.ZZZ");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VISTREL_SOURCE_DIR "/demo/fonts/DEMO8X16.ZZZ"), font));
    QFile::setPermissions(font, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = [&] {
        QFile file(font);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
    ScriptedPrompts prompts;
    prompts.answerText(font);
    prompts.answer(6);  // yes, save the changes
    prompts.answer(7);  // no project font

    CMainFrame frame;
    frame.resize(1100, 760);
    frame.show();
    bool ran = false;
    SetModalRunner([&](QDialog& sheet) {
        ran = true;
        sheet.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        sheet.grab().toImage().save(VISTREL_SCREENSHOT_DIR "/fonteditor-empty.png");
        QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(&sheet, 1001)), Qt::LeftButton);
        QTest::qWait(100);
        QWidget* grid = nullptr;
        for (QWidget* child : sheet.findChildren<QWidget*>())
            if (QLatin1String(child->metaObject()->className()) == QLatin1String("GlyphGridView"))
                grid = child;
        EXPECT_NE(grid, nullptr);
        if (grid) {
            // The view's square cells: the 8 x 16 character fits its height and half its width.
            int cell = 30;
            while (cell > 1 && (16 * cell > grid->height() - 13 || 8 * cell > grid->width() / 2 - 3))
                --cell;
            for (const QPoint at : {QPoint(1, 13), QPoint(6, 13)})
                QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(3 + at.x() * cell + cell / 2, 10 + at.y() * cell + cell / 2));
        }
        sheet.grab().toImage().save(VISTREL_SCREENSHOT_DIR "/fonteditor.png");
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QTest::qWait(200);
            QGuiApplication::primaryScreen()->grabWindow(0).save(VISTREL_SCREENSHOT_DIR "/fonteditor-screen.png");
        }
        qobject_cast<QTabWidget*>(sheet.findChild<QTabWidget*>())->setCurrentIndex(0);
        sheet.grab().toImage().save(VISTREL_SCREENSHOT_DIR "/fonteditor-info.png");
        QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(&sheet, 1)), Qt::LeftButton);
        EXPECT_FALSE(sheet.isVisible());
        return sheet.result();
    });
    // The font editor's library sits in the program folder, not beside the tests.
    const QString oldProgramFolder = appContext().programFolder;
    appContext().programFolder = QStringLiteral(VISTREL_BIN_DIR "/");
    theCommandRegistry().action(34150)->trigger();
    appContext().programFolder = oldProgramFolder;
    SetModalRunner(nullptr);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_TRUE(ran);
    QFile file(font);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_NE(file.readAll(), before) << "the edited character was saved";
    frame.close();
}

// A font made from an installed face as a user makes it: the command, "Create from a
// Windows font", DejaVu Sans at 16 pixels, a pixel of "A" drawn, saved, and the character
// map shown with a pick. Pictures of the font choice, the editor and the map.
TEST_F(Screenshot, FontFromAnInstalledFaceInTheCharacterMap)
{
    const QString font = m_dir.filePath("Sans16.ZZZ");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
    ScriptedPrompts prompts;
    prompts.answerText(font);
    prompts.answer(7);  // no project font

    CMainFrame frame;
    frame.resize(1100, 760);
    frame.show();
    bool chosen = false;
    bool ran = false;
    const auto className = [](const QObject& object) { return QLatin1String(object.metaObject()->className()); };
    SetModalRunner([&](QDialog& dialog) {
        if (className(dialog) == QLatin1String("CWinFontDlg")) {
            chosen = true;
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            auto* faces = qobject_cast<QListWidget*>(GetDlgItem(&dialog, 1021));
            EXPECT_NE(faces, nullptr);
            if (faces)
                faces->setCurrentItem(faces->findItems(QStringLiteral("DejaVu Sans"), Qt::MatchExactly).value(0));
            QTest::qWait(50);
            dialog.grab().toImage().save(VISTREL_SCREENSHOT_DIR "/fonteditor-winfont.png");
            QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(&dialog, 1)), Qt::LeftButton);
            return dialog.result();
        }
        ran = true;
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* tabs = dialog.findChild<QTabWidget*>();
        // The hidden gesture on the editor page adds the conversion table page.
        tabs->setCurrentIndex(1);
        QTest::mouseClick(tabs->currentWidget(), Qt::RightButton, {}, QPoint(3, 3));
        QTest::mouseClick(tabs->currentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(tabs->count(), 4);
        tabs->setCurrentIndex(3);
        QTest::qWait(50);
        QTest::mouseClick(tabs->currentWidget(), Qt::LeftButton, {}, QPoint(200, 200));
        QTest::qWait(50);
        dialog.grab().toImage().save(VISTREL_SCREENSHOT_DIR "/fonteditor-convert.png");
        tabs->setCurrentIndex(0);
        QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(tabs->widget(0), 1023)), Qt::LeftButton);
        QTest::qWait(100);
        QWidget* grid = nullptr;
        for (QWidget* child : dialog.findChildren<QWidget*>())
            if (className(*child) == QLatin1String("GlyphGridView"))
                grid = child;
        EXPECT_NE(grid, nullptr);
        if (grid)
            QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(12, 18));
        dialog.grab().toImage().save(VISTREL_SCREENSHOT_DIR "/fonteditor-created.png");
        tabs->setCurrentIndex(0);
        // Save as on the information page (the conversion table page has a 1003 too).
        QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(tabs->widget(0), 1003)), Qt::LeftButton);
        dialog.grab().toImage().save(VISTREL_SCREENSHOT_DIR "/fonteditor-created-info.png");
        tabs->setCurrentIndex(2);
        QTest::qWait(100);
        QWidget* map = tabs->currentWidget();
        QTest::mouseClick(map, Qt::LeftButton, {}, QPoint(60, 60));
        QTest::qWait(100);
        dialog.grab().toImage().save(VISTREL_SCREENSHOT_DIR "/fonteditor-charmap.png");
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QTest::qWait(200);
            QGuiApplication::primaryScreen()->grabWindow(0).save(VISTREL_SCREENSHOT_DIR "/fonteditor-charmap-screen.png");
        }
        QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(&dialog, 1)), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible()) << "saved: no question";
        return dialog.result();
    });
    const QString oldProgramFolder = appContext().programFolder;
    appContext().programFolder = QStringLiteral(VISTREL_BIN_DIR "/");
    theCommandRegistry().action(34150)->trigger();
    appContext().programFolder = oldProgramFolder;
    SetModalRunner(nullptr);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(QFileInfo(font).isFile()) << "the created font was saved";
    frame.close();
}

}  // namespace
