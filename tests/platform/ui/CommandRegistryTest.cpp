/*
 * Checks how a numbered command travels along a chain of targets: view, document and frame from
 * the route, then the application target as the last link. The first handler on the way runs. The
 * enabled and checked state comes from the first update predicate, or else from whether a handler
 * exists, and updateAll carries it into the QAction. A busy check or a refusal predicate stops a
 * command before its handler.
 */
#include "CommandRegistry.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include "TestApplication.h"

namespace {

// Actions need an application object.
QGuiApplication& app()
{
    return testApplication();
}

class CommandRegistryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app(); }
    void SetUp() override
    {
        // The order of this list is the order of precedence. The pointers lead to members of the
        // fixture, which is built anew for each test, so handlers of one test do not reach the
        // next.
        m_registry.setRoute([this] { return QList<CommandTarget*>{&m_view, &m_document, &m_frame}; });
        m_registry.setApplicationTarget(&m_app);
    }

    CommandRegistry m_registry;
    CommandTarget m_view, m_document, m_frame, m_app;
    QStringList m_ran;
};

TEST_F(CommandRegistryTest, TheFirstLinkThatHandlesACommandRunsIt)
{
    m_frame.onCommand(10, [this] { m_ran << "frame"; });
    m_app.onCommand(10, [this] { m_ran << "app"; });
    m_app.onCommand(11, [this] { m_ran << "app"; });
    m_document.onCommand(12, [this] { m_ran << "document"; });
    m_view.onCommand(12, [this] { m_ran << "view"; });

    EXPECT_TRUE(m_registry.execute(10));
    EXPECT_TRUE(m_registry.execute(11));
    EXPECT_TRUE(m_registry.execute(12));
    EXPECT_FALSE(m_registry.execute(13));
    // The document registered 12 before the view did, yet the view runs it: the place in the route
    // counts, not the order of registration.
    EXPECT_EQ(m_ran, QStringList({"frame", "app", "view"}));
}

TEST_F(CommandRegistryTest, TheFirstUpdatePredicateDecidesElseAHandlerEnables)
{
    m_document.onCommand(20, [] {});
    m_frame.onUpdate(20, [](CommandUpdate& ui) { ui.Enable(false); });
    m_app.onCommand(21, [] {});
    m_frame.onUpdate(22, [](CommandUpdate& ui) { ui.SetCheck(true); });
    m_view.onUpdate(22, [](CommandUpdate& ui) { ui.SetCheck(false); });

    EXPECT_FALSE(m_registry.state(20).enabled);  // the frame greys what the document would run
    EXPECT_TRUE(m_registry.state(21).enabled);
    EXPECT_FALSE(m_registry.state(23).enabled);  // nobody handles it
    ASSERT_TRUE(m_registry.state(22).checked.has_value());
    EXPECT_FALSE(*m_registry.state(22).checked);  // the view comes first

    QAction* action = m_registry.action(22);
    EXPECT_EQ(m_registry.action(22), action);
    EXPECT_EQ(action->objectName(), "command22");
    m_registry.updateAll();
    // SetCheck(false) still gives the command a check state, so the action becomes checkable
    // although it is not checked.
    EXPECT_TRUE(action->isCheckable());
    EXPECT_FALSE(action->isChecked());
}

TEST_F(CommandRegistryTest, CommandsAreRefusedWhileBusyAndNotRunLater)
{
    int runs = 0;
    m_app.onCommand(30, [&runs] { ++runs; });
    bool busy = true;
    m_registry.setBusyCheck([&busy] { return busy; });
    EXPECT_FALSE(m_registry.execute(30));
    // The action's own path is refused as well. runs is read after busy is cleared, so a command
    // kept for later would have a chance to show.
    m_registry.action(30)->trigger();
    busy = false;
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(m_registry.execute(30));
    EXPECT_EQ(runs, 1);
}

TEST_F(CommandRegistryTest, RefusedCommandsAreDisabledAndOthersRun)
{
    int runs = 0;
    m_app.onCommand(31, [&runs] { ++runs; });
    // Adds 10 where command 31 adds 1, so the total tells which one ran: 10 after the refusal, 11
    // at the end.
    m_app.onCommand(32, [&runs] { runs += 10; });
    bool refusing = true;
    m_registry.setCommandRefusal([&refusing](int id) { return refusing && id == 31; });
    EXPECT_FALSE(m_registry.execute(31));
    EXPECT_FALSE(m_registry.state(31).enabled);
    EXPECT_TRUE(m_registry.execute(32));
    EXPECT_EQ(runs, 10);
    refusing = false;
    // The predicate is asked again at each call, so a change in its answer counts without
    // registering it anew.
    EXPECT_TRUE(m_registry.state(31).enabled);
    EXPECT_TRUE(m_registry.execute(31));
    EXPECT_EQ(runs, 11);
}

TEST_F(CommandRegistryTest, ARangeHandsEachCommandItsId)
{
    QList<int> seen;
    // Both ends belong to the range: 40 and 42 reach the handler.
    m_frame.onCommandRange(40, 42, [&seen](int id) { seen << id; },
                           [](int id, CommandUpdate& ui) { ui.Enable(id != 41); });
    m_registry.execute(42);
    m_registry.execute(40);
    EXPECT_EQ(seen, QList<int>({42, 40}));
    EXPECT_FALSE(m_registry.state(41).enabled);
    EXPECT_TRUE(m_registry.state(40).enabled);
}

}  // namespace
