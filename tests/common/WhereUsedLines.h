#pragma once
// The lines a where-used search shows, kept in order; the status line is not kept.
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
