#pragma once
// The About box: product and maker, the program version and the database engine's
// version; its button opens the program information.
#include <QDialog>

class QLabel;
class QPushButton;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QLabel* control(int id) const;
    QPushButton* infoButton() const { return m_infoButton; }

    // Where the program icon goes in an area being painted.
    static QRect IconRect(const QRect& area);

signals:
    // Emitted before the program information opens (tests replace the modal run).
    void programInfoRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnProgramInfo();

    QLabel* m_company = nullptr;
    QLabel* m_product = nullptr;
    QLabel* m_engine = nullptr;
    QLabel* m_version = nullptr;
    QPushButton* m_infoButton = nullptr;
    QPixmap m_icon;
};

// The version text of the database engine.
QString DatabaseEngineVersion();
