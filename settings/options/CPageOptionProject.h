#pragma once
// Second page of the program options, present while a project is active: the project's
// switches in its Project.ini and the document's graphic mode.
#include "ObjectSheet.h"
#include "ProjectOptionsModel.h"

#include <functional>

class QAbstractButton;

class CPageOptionProject : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 14023;
    static constexpr int IdDownloadSetup = 2853;
    static constexpr int CommandDownload = 32897;

    explicit CPageOptionProject(QWidget* parent = nullptr);

    // Binds the document and its Project.ini; the target decides what is offered.
    int Init(CVisuDoc* doc, const QString& iniPath);
    int Read();
    int Store();
    bool SetChanged(bool on);
    bool isChanged() const { return m_changed; }

    ProjectOptionsModel& model() { return m_model; }
    QAbstractButton* button(int control) const;

    std::function<bool()> applyHandler;
    // Runs a command through the program's command route (the download of button 2853).
    std::function<void(int command)> runCommand;
    bool OnSetActive() override;
    bool OnApply() override { return !applyHandler || applyHandler(); }

private:
    void showModel();
    void takeControls();
    void onDownloadSetup();

    ProjectOptionsModel m_model;
    bool m_changed = false;
    bool m_showing = false;
};
