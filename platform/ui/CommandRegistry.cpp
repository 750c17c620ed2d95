/*
 * Creates actions on demand and connects each to execute, which walks the route until a link has a
 * handler for the id. The same route is walked by state to work out how the action should look,
 * and apply copies that result onto the QAction. Route, busy check and refusal are callbacks asked
 * anew on every call, so results follow the current view without any cached state here.
 */
#include "CommandRegistry.h"

CommandRegistry::CommandRegistry() = default;

CommandRegistry::~CommandRegistry() = default;

QAction* CommandRegistry::action(int id)
{
    if (QAction* existing = m_actions.value(id))
        return existing;
    auto* a = new QAction(this);
    a->setObjectName(QStringLiteral("command%1").arg(id));
    a->setProperty("commandId", id);
    connect(a, &QAction::triggered, this, [this, id] {
        execute(id);
        update(id);  // a checkable action toggled itself; the route has the last word
    });
    m_actions.insert(id, a);
    return a;
}

QAction* CommandRegistry::find(int id) const { return m_actions.value(id); }

void CommandRegistry::setRoute(std::function<QList<CommandTarget*>()> route) { m_route = std::move(route); }

void CommandRegistry::setApplicationTarget(CommandTarget* target) { m_application = target; }

QList<CommandTarget*> CommandRegistry::route() const
{
    QList<CommandTarget*> links;
    if (m_route)
        links = m_route();
    if (m_application)
        links.append(m_application);
    // Callers dereference the links unchecked, so a route may contain null for an absent view or
    // document.
    links.removeAll(nullptr);
    return links;
}

void CommandRegistry::setBusyCheck(std::function<bool()> busy) { m_busy = std::move(busy); }

bool CommandRegistry::isBusy() const { return m_busy && m_busy(); }

void CommandRegistry::setCommandRefusal(std::function<bool(int id)> refused) { m_refused = std::move(refused); }

bool CommandRegistry::isRefused(int id) const { return m_refused && m_refused(id); }

bool CommandRegistry::execute(int id)
{
    if (isBusy() || isRefused(id))
        return false;
    for (CommandTarget* link : route()) {
        if (link->hasHandler(id)) {
            link->runCommand(id);
            emit commandExecuted(id);
            return true;
        }
    }
    return false;
}

CommandUpdate CommandRegistry::state(int id) const
{
    CommandUpdate ui;
    ui.id = id;
    // Refusal comes before any predicate, so no link can enable a refused command. The busy check
    // is left out here: it stops execute but does not grey the action.
    if (isRefused(id)) {
        ui.enabled = false;
        return ui;
    }
    const QList<CommandTarget*> links = route();
    // A predicate wins over a handler even when the handler sits in an earlier link, because this
    // pass over the whole route ends before handlers are looked at.
    for (CommandTarget* link : links) {
        if (link->updateCommand(id, ui))
            return ui;
    }
    ui.enabled = false;
    for (CommandTarget* link : links) {
        if (link->hasHandler(id)) {
            ui.enabled = true;
            break;
        }
    }
    return ui;
}

void CommandRegistry::apply(QAction* action, const CommandUpdate& ui)
{
    action->setEnabled(ui.enabled);
    if (ui.checked) {
        action->setCheckable(true);
        action->setChecked(*ui.checked);
    } else if (action->isCheckable()) {
        // An action once given a check state stays checkable, so a state without one has to clear
        // the old mark.
        action->setChecked(false);
    }
    if (ui.text)
        action->setText(*ui.text);
}

void CommandRegistry::update(int id)
{
    if (QAction* a = m_actions.value(id))
        apply(a, state(id));
}

void CommandRegistry::updateAll()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        apply(it.value(), state(it.key()));
}

CommandRegistry& theCommandRegistry()
{
    // Never deleted, so the actions are not destroyed during static destruction, when the
    // application object may already be gone.
    static CommandRegistry* registry = new CommandRegistry;
    return *registry;
}
