#pragma once
// First page of the program options: the switches of the settings file and the desktop's
// association of project files with the program.
#include "GlobalOptionsModel.h"
#include "ObjectSheet.h"

#include <functional>

class CVisuDoc;
class QCheckBox;

class CPageOptionGlobal : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 1910;
    static constexpr int IdPreset = 2818;
    static constexpr int IdRegisterAll = 2819;
    static constexpr int IdRegisterNone = 2820;

    explicit CPageOptionGlobal(DesktopIntegration& desktop, QWidget* parent = nullptr);

    // Keeps the document (may be none): its device decides which boxes it offers. 0.
    int Init(CVisuDoc* doc);
    int Read();
    // The boxes into the model, the model's store, the boxes again (a failed association
    // went back); 0 or -1.
    int Store();
    // Sets the changed flag and returns the old one; turning on marks the page modified.
    bool SetChanged(bool on);
    bool isChanged() const { return m_changed; }

    GlobalOptionsModel& model() { return m_model; }
    QCheckBox* box(int control) const;

    std::function<bool()> applyHandler;
    bool OnSetActive() override;
    bool OnApply() override { return !applyHandler || applyHandler(); }

private:
    void showModel();
    void takeBoxes();

    GlobalOptionsModel m_model;
    CVisuDoc* m_doc = nullptr;
    bool m_changed = false;
    bool m_showing = false;
};
