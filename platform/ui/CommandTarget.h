#pragma once
// One link of the command route (active view, its document, the main window, the
// application): a table of the commands this object handles and of the update
// predicates that decide whether a command is enabled or checked.
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

// What an update predicate sets for one command; untouched fields keep their defaults.
struct CommandUpdate {
    int id = 0;
    bool enabled = true;
    std::optional<bool> checked;   // set: the command shows a check mark state
    std::optional<QString> text;   // set: the command's text changes

    void Enable(bool on = true) { enabled = on; }
    void SetCheck(bool on) { checked = on; }
    void SetText(const QString& t) { text = t; }
};

class CommandTarget {
public:
    using Handler = std::function<void()>;
    using Update = std::function<void(CommandUpdate&)>;

    virtual ~CommandTarget() = default;

    // Handles id; the update predicate (when given) decides the command's state.
    void onCommand(int id, Handler run, Update update = {});
    // Commands first..last, each given its id.
    void onCommandRange(int first, int last, std::function<void(int)> run,
                        std::function<void(int, CommandUpdate&)> update = {});
    // Decides the state of a command that another link of the route may handle.
    void onUpdate(int id, Update update);
    // Forgets everything this target said about id.
    void removeCommand(int id);

    bool hasHandler(int id) const;
    bool hasUpdate(int id) const;
    // Runs the handler of id; false when this target has none.
    bool runCommand(int id);
    // The command whose handler runs now (the innermost one); 0 outside every handler.
    static int runningCommand();
    // Counts the commands run from outside every handler: what one command did shares it.
    static quint64 commandRunSerial();
    // Applies the update predicate of id; false when this target has none.
    bool updateCommand(int id, CommandUpdate& ui);

private:
    struct Entry {
        Handler run;
        Update update;
    };
    QHash<int, Entry> m_entries;
};
