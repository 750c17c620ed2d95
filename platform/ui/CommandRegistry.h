#pragma once
// The program's one table of menu and toolbar commands: a QAction per command id,
// routed to the first link of the current route (view, document, main window) that
// handles it, else to the application. The first link with an update predicate decides
// the command's state; without one a command is enabled exactly when a link handles it.
#include "CommandTarget.h"

#include <QAction>
#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

class CommandRegistry : public QObject {
    Q_OBJECT
public:
    CommandRegistry();
    ~CommandRegistry() override;

    // The action of a command, made on first use (object name "command<id>").
    QAction* action(int id);
    // Null when no action was made for id yet.
    QAction* find(int id) const;
    QList<int> ids() const { return m_actions.keys(); }

    // The links before the application, from the active view outwards.
    void setRoute(std::function<QList<CommandTarget*>()> route);
    // The last link; null removes it.
    void setApplicationTarget(CommandTarget* target);
    CommandTarget* applicationTarget() const { return m_application; }
    QList<CommandTarget*> route() const;

    // While this says so (a long operation runs), commands are refused, not queued.
    void setBusyCheck(std::function<bool()> busy);
    bool isBusy() const;
    // Refuses single commands (disabled, not run) while it says so, e.g. closing a
    // document that an operation works on.
    void setCommandRefusal(std::function<bool(int id)> refused);
    bool isRefused(int id) const;

    // Runs the command through the route; false when refused or nobody handles it.
    bool execute(int id);
    // The state the route gives the command now.
    CommandUpdate state(int id) const;
    // Brings one action, or all of them, in line with the route.
    void update(int id);
    void updateAll();

signals:
    // After a command ran; the windows refresh their states.
    void commandExecuted(int id);

private:
    void apply(QAction* action, const CommandUpdate& ui);

    QHash<int, QAction*> m_actions;
    std::function<QList<CommandTarget*>()> m_route;
    CommandTarget* m_application = nullptr;
    std::function<bool()> m_busy;
    std::function<bool(int)> m_refused;
};

// The registry of the running program.
CommandRegistry& theCommandRegistry();
