#pragma once
// The setting of the colour bar's palette button: one of five pictures, and whether the
// button stays visible while it is disabled. Stored as style + 1000 x box in "TranparentBMP".
#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;

class CDlgTransparentColor : public QDialog {
    Q_OBJECT
public:
    explicit CDlgTransparentColor(QWidget* parent = nullptr);

    int style() const { return m_nStyle; }
    bool keepVisible() const { return m_bKeepVisible; }
    void setStyle(int style);
    void setKeepVisible(bool keep);
    // What OK writes.
    int settingValue() const { return m_nStyle + 1000 * (m_bKeepVisible ? 1 : 0); }

public slots:
    void accept() override;

private:
    void updateVisibility();

    int m_nSaved = 0;
    int m_nStyle = 0;
    bool m_bKeepVisible = false;
    QCheckBox* m_box = nullptr;                 // 1714
    std::array<QRadioButton*, 5> m_styles{};    // 2843..2847
    std::array<QRadioButton*, 5> m_styles2{};   // 2848..2852, with the box set
    std::array<QLabel*, 5> m_previews{};        // 2833..2837
    std::array<QLabel*, 5> m_disabledViews{};   // 2838..2842
};
