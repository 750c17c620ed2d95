#pragma once
// What the download and upload progress windows share: a modeless window that stays on top
// and in the task bar, fed by its transfer's queued signals; Cancel asks the worker to end;
// at the end it beeps (success) and flashes until the engineer has noticed it.
#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class TransferSession;

class CTransferProgressDlg : public QDialog {
    Q_OBJECT
public:
    enum Control { MainBar = 1514, StatusText = 1559, CancelButton = 2 };

    CTransferProgressDlg(QWidget* parent, TransferSession& session, int slotIndex);

    bool isDone() const { return m_done; }
    QString statusText() const;
    int mainPosition() const;
    QPushButton* cancelButton() const { return m_cancel; }
    // Runs once the engineer has noticed the end: at once unless the window is minimised,
    // else when it is restored.
    void whenNoticed(std::function<void()> then);

protected:
    virtual void showProgress(int result, int total, const QString& statusText, int subPosition) = 0;
    virtual void showEnd(bool succeeded);
    void changeEvent(QEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void updateWindowFlags();

    TransferSession& m_session;
    int m_slotIndex;
    QProgressBar* m_mainBar = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_done = false;
    bool m_firstShow = true;
    std::function<void()> m_noticed;
};
