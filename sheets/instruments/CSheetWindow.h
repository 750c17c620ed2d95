#pragma once
// The window page (dialog 1543) over WindowPageModel, the sheet that shows it alone, and
// its entry. The target-system sheet may host the same page for window 4.
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"
#include "WindowPageModel.h"

#include <functional>

class CCBObjektName;
class CColorPickButton;
class CDataExchange;
class QComboBox;
class QLineEdit;
class QPushButton;

class CPageWindow : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 1543;
    explicit CPageWindow(WindowPageModel& model, QWidget* parent = nullptr);

    // First display, and after another window was picked.
    void FillControls();
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    // Button 1780: the device's default placement.
    void OnDefault();

    QLineEdit* edit(int id) const;
    QComboBox* charSetBox() const { return m_charSet; }
    QPushButton* defaultButton() const { return m_default; }

    void OnObjSelEndOk(long id, int controlId) override;
    bool OnObjCheckChange(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;

    // In its own sheet the page's apply goes through the sheet; elsewhere it stores itself.
    std::function<int()> applyThroughSheet;

private:
    void exchange(CDataExchange* dx);
    void showByWindow();
    void modified();

    WindowPageModel& m_model;
    CCBObjektName* m_name = nullptr;
    QLineEdit* m_comment = nullptr;
    QLineEdit* m_x = nullptr;
    QLineEdit* m_y = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_altLeft = nullptr;
    QLineEdit* m_altTop = nullptr;
    QLineEdit* m_priority = nullptr;
    QComboBox* m_charSet = nullptr;
    CColorPickButton* m_foreground = nullptr;
    CColorPickButton* m_background = nullptr;
    CColorPickButton* m_frame = nullptr;
    QPushButton* m_default = nullptr;
    bool m_filling = false;
};

class CSheetWindow : public ObjectSheet {
    Q_OBJECT
public:
    CSheetWindow(const QString& caption, CVisuDoc* doc, QWidget* parent = nullptr);
    ~CSheetWindow() override;

    // 0, or -1 when the page refuses (no device, not allowed, not a VISU panel).
    int Init();
    int Read();
    // 0 stored, -1 failed.
    int Store();

    WindowPageModel& model() { return m_model; }
    CPageWindow* page() const { return m_page; }
    qint32 windowId() const { return m_windowId; }

private:
    WindowPageModel m_model;
    CPageWindow* m_page = nullptr;
    qint32 m_windowId = 0;
};

// Commands 32785 and 32937 on the document's current object id (the window id): the
// window id after OK, 0 after Cancel, -1 when the page is refused or for any other end.
qint32 OnPropertyWindow(CVisuDoc* doc);
