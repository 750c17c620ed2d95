// The main window as a user meets it with the shipped language packs: every command it
// shows has its words, every key one owner, and the status bar prompts.
#include "AppContext.h"
#include "CChildFrame.h"
#include "CDockWin.h"
#include "CMainFrame.h"
#include "COutputEdit.h"
#include "CommandCatalog.h"
#include "CommandRegistry.h"
#include "FrameFixtures.h"
#include "LanguageLibrary.h"
#include "LanguagePack.h"
#include "LanguagePackList.h"
#include "MissingService.h"
#include "ProgramLook.h"
#include "ProgramSettings.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"
#include "SwitchLanguageDll.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string_view>

namespace {

QString where(const QAction* action)
{
    return action->objectName() + QStringLiteral(" \"") + action->text() + u'"';
}

class DesktopFrame : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { testApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ProgramSettings::setFile(m_dir.filePath("vistrel.ini"));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        usePack(GetParam());
        appContext() = AppContext();
        appContext().starting = false;
        childViewFactory().editorView = [](FrameDocument* document, int, QWidget* parent) {
            return new FakeEditorView(document, parent);
        };
        openFrame();
    }
    void usePack(const char* fileName)
    {
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/") + fileName));
        setCurrentLanguagePack(pack);
    }
    // The frame with a project's browser and a page editor open.
    void openFrame()
    {
        m_frame = std::make_unique<CMainFrame>();
        m_frame->resize(1000, 700);
        m_frame->show();
        m_document = std::make_unique<FakeDocument>(m_frame.get(), m_dir.filePath("Plant.mdb"));
        m_browser = m_frame->OpenDocumentFrame(m_document.get());
        ASSERT_NE(m_browser, nullptr);
        m_frame->nextChildViewType() = 4;
        m_editor = m_frame->OpenPageEditor(4, 77);
        ASSERT_NE(m_editor, nullptr);
        theCommandRegistry().updateAll();
    }
    void closeFrame()
    {
        m_frame.reset();
        m_document.reset();
    }
    void TearDown() override
    {
        childViewFactory() = ChildViewFactory();
        closeFrame();
        setCurrentLanguagePack(nullptr);
    }
    // Every text of the frame a user reads, each after the names of the widgets it sits in.
    QStringList shownTexts() const
    {
        QStringList texts;
        auto add = [&texts](const QObject* owner, const QString& what, const QString& text) {
            if (QString(text).remove(u'|').isEmpty())
                return;
            QStringList path;
            for (const QObject* o = owner; o; o = o->parent())
                path.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                                       : o->objectName());
            texts << path.join(u'/') + u' ' + what + QStringLiteral(": ") + text;
        };
        QList<QWidget*> widgets = m_frame->findChildren<QWidget*>();
        widgets.prepend(m_frame.get());
        for (const QWidget* w : widgets) {
            add(w, QStringLiteral("title"), w->windowTitle());
            add(w, QStringLiteral("tip"), w->toolTip());
            if (auto* label = qobject_cast<const QLabel*>(w))
                add(w, QStringLiteral("label"), label->text());
            if (auto* button = qobject_cast<const QAbstractButton*>(w))
                add(w, QStringLiteral("button"), button->text());
            if (auto* menu = qobject_cast<const QMenu*>(w))
                add(w, QStringLiteral("menu"), menu->title());
            if (auto* tabs = qobject_cast<const QTabBar*>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    add(w, QStringLiteral("tab %1").arg(i), tabs->tabText(i) + u'|' + tabs->tabToolTip(i));
            if (auto* bar = qobject_cast<const QStatusBar*>(w))
                add(w, QStringLiteral("message"), bar->currentMessage());
            for (const QAction* a : w->actions())
                add(a, QStringLiteral("action"),
                    QStringList({a->text(), a->iconText(), a->toolTip(), a->statusTip(), a->whatsThis()}).join(u'|'));
        }
        texts.sort();
        texts.removeDuplicates();
        return texts;
    }
    // The actions a user reaches: menus (with their sub-menus) and toolbars.
    QList<QAction*> shownActions() const
    {
        QList<QAction*> found;
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->isSeparator() || !a->isVisible())
                    continue;
                if (a->menu())
                    walk(a->menu());
                else
                    found.append(a);
            }
        };
        for (QAction* top : m_frame->menuBar()->actions())
            if (top->menu() && top->isVisible())
                walk(top->menu());
        for (QToolBar* bar : m_frame->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (!a->isSeparator() && qobject_cast<QWidget*>(a->parent()) != bar)
                    found.append(a);
        return found;
    }

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<FakeDocument> m_document;
    CChildFrame* m_browser = nullptr;
    CChildFrame* m_editor = nullptr;
};

TEST_P(DesktopFrame, EveryCommandShownHasItsTextPromptAndToolTip)
{
    const QList<QAction*> actions = shownActions();
    ASSERT_GT(actions.size(), 40);
    for (QAction* a : actions) {
        // The recent-project entries are named by the projects they open.
        const bool recent = a->objectName().startsWith("command5761") || a->objectName().startsWith("command5762");
        if (recent && a->text().isEmpty())
            continue;
        EXPECT_FALSE(a->text().isEmpty()) << where(a).toStdString();
        EXPECT_FALSE(a->toolTip().isEmpty()) << where(a).toStdString();
        EXPECT_FALSE(a->statusTip().isEmpty()) << where(a).toStdString();
    }
    for (QAction* top : m_frame->menuBar()->actions()) {
        if (top->menu() && top->isVisible()) {
            EXPECT_FALSE(top->menu()->title().isEmpty());
        }
    }
    // The project tree's context menu takes the texts of these commands.
    for (int id : {32898, 32785, 34152}) {
        QAction* a = theCommandRegistry().action(id);
        EXPECT_FALSE(a->text().isEmpty()) << id;
        EXPECT_FALSE(a->statusTip().isEmpty()) << id;
    }
}

// Qt answers an ambiguous key by doing nothing: each key has one owner at a time.
TEST_P(DesktopFrame, NoTwoEnabledActionsShareAKey)
{
    std::map<QString, QAction*> owners;
    QList<QAction*> candidates = m_frame->findChildren<QAction*>();
    for (int id : theCommandRegistry().ids())
        candidates.append(theCommandRegistry().find(id));
    for (QAction* a : candidates) {
        if (!a || !a->isEnabled() || a->shortcuts().isEmpty())
            continue;
        // A sub-window's own commands count while it is the active one.
        auto* sub = qobject_cast<QMdiSubWindow*>(a->parent() ? a->parent()->parent() : nullptr);
        if (sub && sub != m_frame->mdiArea()->activeSubWindow())
            continue;
        for (const QKeySequence& key : a->shortcuts()) {
            const QString name = key.toString();
            auto [it, added] = owners.emplace(name, a);
            EXPECT_TRUE(added || it->second == a)
                << name.toStdString() << ": " << where(it->second).toStdString() << " and " << where(a).toStdString();
        }
    }
}

TEST_P(DesktopFrame, CtrlWClosesTheActiveWindow)
{
    ASSERT_EQ(m_frame->mdiArea()->activeSubWindow(), m_editor);
    QPointer<CChildFrame> editor = m_editor;
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    QTest::keyClick(m_frame.get(), Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(editor.isNull() || !editor->isVisible());
    EXPECT_EQ(m_document->closeCount, 0);  // the project stays open in its browser
    EXPECT_EQ(m_frame->childFrames().size(), 1);
}

// A command whose work is not built yet says so in its menu's words, once.
TEST_P(DesktopFrame, ACommandNotBuiltYetIsNamedByItsMenuText)
{
    m_document->onCommand(32897, [] {
        reportMissingService("RunProjectDownload");
        reportMissingService("RunProjectDownload");
    });
    m_frame->mdiArea()->setActiveSubWindow(m_browser);
    theCommandRegistry().updateAll();
    ASSERT_TRUE(theCommandRegistry().action(32897)->isEnabled());
    m_frame->dockWin()->view(2)->clear();
    ASSERT_TRUE(theCommandRegistry().execute(32897));
    QString menuText = loadText(52929).remove(u'&');
    menuText.chop(3);  // "..."
    EXPECT_EQ(m_frame->dockWin()->view(2)->toPlainText(),
              loadText(53700).replace(QStringLiteral("%s"), menuText) + u'\n');
}

TEST_P(DesktopFrame, AHighlightedCommandPromptsAndTheIdleTextComesBack)
{
    const QString idle = loadText(57345);
    ASSERT_FALSE(idle.isEmpty());
    EXPECT_EQ(m_frame->statusBar()->currentMessage(), idle);
    QAction* save = theCommandRegistry().action(57603);
    // What a menu does when one of its items is highlighted, and when none is any more.
    save->showStatusText(m_frame->menuBar());
    EXPECT_EQ(m_frame->statusBar()->currentMessage(), loadText(56013));
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(m_frame->menuBar(), &none);
    EXPECT_EQ(m_frame->statusBar()->currentMessage(), idle);
}

// An on/off command shows its state wherever it is offered: a check mark in the menu (the
// picture would take the mark's place), a pressed button on a bar.
TEST_P(DesktopFrame, EveryToggleShowsItsStateWhereverItIsOffered)
{
    const auto expectShown = [this](QAction* a, bool on) {
        EXPECT_TRUE(a->isCheckable()) << where(a).toStdString();
        EXPECT_EQ(a->isChecked(), on) << where(a).toStdString();
        EXPECT_FALSE(a->isIconVisibleInMenu()) << where(a).toStdString();
        for (QToolBar* bar : m_frame->findChildren<QToolBar*>()) {
            if (auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(a))) {
                EXPECT_EQ(button->isChecked(), on) << where(a).toStdString() << " on " << str(bar->windowTitle());
            }
        }
    };
    // The page editor's bars carry the colour bar's button.
    ASSERT_EQ(m_frame->mdiArea()->activeSubWindow(), m_editor);
    int toggles = 0;
    for (QAction* a : shownActions()) {
        const CommandUpdate state = theCommandRegistry().state(a->property("commandId").toInt());
        if (!state.checked)
            continue;
        ++toggles;
        expectShown(a, *state.checked);
    }
    EXPECT_GE(toggles, 5);

    // The frame's own toggles flip their state both ways, and the menu and bar follow.
    for (int id : {32909, 32875, 32960, 32827, 32998}) {
        QAction* a = theCommandRegistry().action(id);
        for (int round = 0; round < 2; ++round) {
            const bool was = theCommandRegistry().state(id).checked.value_or(false);
            a->trigger();  // as a click does: the action toggles itself before the command runs
            EXPECT_EQ(theCommandRegistry().state(id).checked, std::optional<bool>(!was)) << id;
            expectShown(a, !was);
        }
    }
    // The page editor's and the program's toggles are offered as such even when nothing
    // answers for them yet (no page editor of a real page, no application here).
    for (int id : {32769, 34173, 34174, 34158})
        expectShown(theCommandRegistry().action(id), theCommandRegistry().state(id).checked.value_or(false));
}

// The toolbar toggles of the View menu name the windows whose bars they switch: from the
// project window they change nothing there.
TEST_P(DesktopFrame, AToolbarTogglePromptNamesTheWindowOfItsBar)
{
    const QString editor = std::string_view(GetParam()) == "LNGD.lng" ? QStringLiteral("Bildeditor")
                                                                        : QStringLiteral("page editor");
    for (int id : {32909, 32875, 32960, 32827, 34158}) {
        QAction* a = theCommandRegistry().action(id);
        EXPECT_TRUE(a->statusTip().contains(editor)) << where(a).toStdString() << ": " << str(a->statusTip());
        EXPECT_NE(a->statusTip(), a->toolTip()) << where(a).toStdString();
    }
}

// Command pictures come from the icon theme (the bundled one on a bare machine); every
// window shows the product's icon.
TEST_P(DesktopFrame, IconsComeFromTheThemeAndTheProduct)
{
    InstallProgramLook();
    EXPECT_EQ(CommandIcon(57601).name(), "document-open");
    EXPECT_EQ(CommandIcon(57635).name(), "edit-cut");
    const QImage product = ProductIcon().pixmap(32).toImage();
    ASSERT_FALSE(product.isNull());
    EXPECT_EQ(m_browser->windowIcon().pixmap(32).toImage(), product);
    EXPECT_EQ(m_frame->windowIcon().pixmap(32).toImage(), product);
}

// After a switch to the pack at run time, the frame reads as one started in it: menus,
// bars, the output window's tabs, the status bar and the windows' titles.
TEST_P(DesktopFrame, ASwitchedFrameReadsAsOneStartedInThatLanguage)
{
    const QStringList started = shownTexts();
    closeFrame();
    const char* other = std::string_view(GetParam()) == "LNGD.lng" ? "LNGGB.lng" : "LNGD.lng";
    usePack(other);
    openFrame();
    ASSERT_NE(shownTexts(), started);

    // The switch finds the pack in the program folder, as the language dialog's does.
    struct ProgramFolder {
        QString folder = theLanguageDllList().folder();
        QString library = languageLibraryName();
        ProgramFolder() { theLanguageDllList().setFolder(QStringLiteral(VISTREL_BIN_DIR)); }
        ~ProgramFolder()
        {
            theLanguageDllList().setFolder(folder);
            setLanguageLibraryName(library);
        }
    } programFolder;
    ASSERT_EQ(SwitchLanguageDll(nullptr, QString::fromLatin1(GetParam())), 1);
    const QStringList switched = shownTexts();
    QStringList stale, missing;
    for (const QString& text : switched)
        if (!started.contains(text))
            stale << text;
    for (const QString& text : started)
        if (!switched.contains(text))
            missing << text;
    EXPECT_TRUE(stale.isEmpty()) << str(stale.join(u'\n'));
    EXPECT_TRUE(missing.isEmpty()) << str(missing.join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(ShippedPacks, DesktopFrame, ::testing::Values("LNGGB.lng", "LNGD.lng"),
                         [](const auto& info) { return std::string(info.param).substr(3, info.param[4] == 'B' ? 2 : 1); });

}  // namespace
