#pragma once
// The project statistics: one row per object kind with count and bytes, and the total
// with a warning above the panel's memory. Counted once when the dialog opens.
#include "ProjectStatistics.h"

#include <QDialog>

class CVisuDoc;
class QLineEdit;
class QTreeWidget;

class CDlgProjectStatistics : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 444;
    static constexpr int ListId = 1722;
    static constexpr int SummaryId = 1772;

    explicit CDlgProjectStatistics(CVisuDoc* doc, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    QLineEdit* summary() const { return m_summary; }
    const ProjectStatistics& statistics() const { return m_statistics; }

private:
    ProjectStatistics m_statistics;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_summary = nullptr;
};

void ShowProjectStatistics(CVisuDoc* doc);
