#pragma once
// The events a panel function reacts to: one check box per condition of the function's
// definition file, limited to the events the caller allows and the target panel
// supports. The caller takes the mask only after OK with a change.
//
//     CDlgFunctionEvents dlg(allowLow, allowHigh, low, high, fctPath, "Text_GB", this);
//     if (dlg.DoModal() == QDialog::Accepted && dlg.IsChanged()) {
//         low = dlg.GetResult(); high = dlg.GetResultHigh();
//     }
#include <QDialog>
#include <QList>
#include <QString>

class CDeviceDll;
class QCheckBox;
class QScrollArea;

class CDlgFunctionEvents : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 366;
    static constexpr int FirstBoxId = 1024;
    static constexpr int MaxBoxes = 64;
    static constexpr unsigned TextUnknownEvent = 51537;

    struct ShownEvent {
        int event;
        QString caption;
    };

    // The allowed mask is cut to the events of the active document's panel (device, when
    // given, stands for it); the current mask to the allowed one.
    CDlgFunctionEvents(quint32 allowedLow, quint32 allowedHigh, quint32 currentLow, quint32 currentHigh,
                       const QString& definitionFile, const QString& captionKey, QWidget* parent = nullptr,
                       const CDeviceDll* device = nullptr);
    ~CDlgFunctionEvents() override;

    // Reads the definition file and makes the check boxes (once).
    void OnInitDialog();
    // Initialisation, then the dialog through the modal runner.
    int DoModal();

    quint32 GetResult() const { return m_nLow; }
    quint32 GetResultHigh() const { return m_nHigh; }
    int IsChanged() const { return m_bChanged ? 1 : 0; }
    quint32 allowedLow() const { return m_nAllowedLow; }
    quint32 allowedHigh() const { return m_nAllowedHigh; }

    const QList<ShownEvent>& shownEvents() const { return m_events; }
    int boxCount() const { return int(m_boxes.size()); }
    QCheckBox* box(int k) const { return m_boxes.value(k); }
    QScrollArea* scrollArea() const { return m_scroll; }

    // A click on box k.
    void OnBoxClicked(int k);

private:
    quint32 m_nLow = 0;
    quint32 m_nHigh = 0;
    QString m_strFile;
    QString m_strKey;
    bool m_bChanged = false;
    bool m_bInitialised = false;
    QList<ShownEvent> m_events;
    QList<QCheckBox*> m_boxes;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    quint32 m_nAllowedLow = 0;
    quint32 m_nAllowedHigh = 0;
};
