#pragma once
// The report's progress window: project, printer, target and page; Cancel stores 2 into
// the writer's error code and the window stays until the writer ends. While it lives the
// main window is disabled.
#include "ReportOutput.h"

#include <QDialog>
#include <QPointer>

class QLabel;

class ReportProgressDialog : public QDialog, public ReportProgress {
    Q_OBJECT
public:
    ReportProgressDialog(QWidget* owner, int* error);
    ~ReportProgressDialog() override;

    void setItem(int item, const QString& text) override;
    QString itemText(int item) const;
    void reject() override;  // Cancel and Escape

private:
    int* m_error;
    QPointer<QWidget> m_owner;
    QLabel* m_items[4] = {};
};
