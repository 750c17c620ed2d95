#pragma once
// The lines a where-used search shows, kept in order (the status line is not kept), and the
// project a search runs over.
#include "WhereUsedSearch.h"

#include <QString>
#include <QStringList>

class WhereUsedLines final : public WhereUsedSearch::Sink {
public:
    void ShowStatus(const QString&) override {}
    bool AddLine(const QString& line) override
    {
        lines << line;
        return true;
    }
    QStringList lines;
};

// The project of a database as the main window's menu names the project options.
inline WhereUsedProject whereUsedProjectOf(dao::Database* db, const svCommon& info)
{
    WhereUsedProject project;
    project.db = db;
    project.info = info;
    project.optionsMenuTitle = QStringLiteral("Project");
    project.optionsCommandText = QStringLiteral("Options");
    return project;
}
