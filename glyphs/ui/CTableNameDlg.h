#pragma once
// The name under which a conversion table pair is saved or loaded. Saving never takes
// the name of the file's first record.
#include <QDialog>

class CConvertTableSet;
class QLineEdit;
class QListWidget;
class QPushButton;

class CTableNameDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 13009;
    enum Control { Names = 1001, Name = 1004 };
    enum Mode { Load = 0, Save = 1 };

    CTableNameDlg(CConvertTableSet& tables, Mode mode, QWidget* parent = nullptr);

    // 1 on OK, 2 on Cancel.
    int run();
    QString name() const;
    void accept() override;

    QListWidget* names() const { return m_names; }
    QLineEdit* nameEdit() const { return m_name; }
    QPushButton* okButton() const { return m_ok; }

private:
    bool isFirstRecord(const QString& name) const;
    void updateOk();

    CConvertTableSet& m_tables;
    Mode m_mode;
    QListWidget* m_names;
    QLineEdit* m_name;
    QPushButton* m_ok;
};
