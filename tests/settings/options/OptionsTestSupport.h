#pragma once
// Shared by the option tests: a desktop that only records what it was asked, and a
// tool runner that plays xdg-mime and update-mime-database over a table of handlers.
#include "DesktopIntegration.h"
#include "XdgDesktopIntegration.h"

#include <QHash>
#include <QSet>
#include <QStringList>

class RecordingDesktop final : public DesktopIntegration {
public:
    bool IsRegistered(const QString& ext) override { return registered.contains(ext); }
    bool Register(const QString& ext) override
    {
        calls << QStringLiteral("register ") + ext;
        if (failing.contains(ext))
            return false;
        registered.insert(ext);
        return true;
    }
    bool Unregister(const QString& ext) override
    {
        calls << QStringLiteral("unregister ") + ext;
        if (failing.contains(ext))
            return false;
        registered.remove(ext);
        return true;
    }
    QSet<QString> registered;
    QSet<QString> failing;
    QStringList calls;
};

// xdg-mime "query default" and "default" over a table; a tool named in failingTools
// fails. Every call is kept as one line: the tool and its arguments.
struct FakeXdgTools {
    QHash<QString, QString> defaults;
    QSet<QString> failingTools;
    QStringList calls;
    QStringList environment;

    ToolRunner runner()
    {
        return [this](const QString& tool, const QStringList& args, const QStringList& env) {
            calls << (QStringList{tool} + args).join(u' ');
            environment = env;
            ToolResult result;
            if (failingTools.contains(tool))
                return result;
            result.ok = true;
            if (tool == QLatin1String("xdg-mime") && args.value(0) == QLatin1String("query"))
                result.output = defaults.value(args.value(2)) + u'\n';
            else if (tool == QLatin1String("xdg-mime") && args.value(0) == QLatin1String("default"))
                defaults[args.value(2)] = args.value(1);
            return result;
        };
    }
};
