#pragma once
// Name and SQL text of a stored query of the project database. With the read-only-name
// flag the name cannot change and the caret starts in the SQL text.
#include <QDialog>

class CVisuDoc;
class QLineEdit;
class QPlainTextEdit;

class CDlgQueryDef : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 134;
    static constexpr int NameId = 1039;
    static constexpr int SqlId = 1000;

    explicit CDlgQueryDef(QWidget* parent = nullptr);

    // Load exchange and the read-only-name flag; call before running.
    void OnInitDialog();
    void accept() override;

    QString m_strName;
    QString m_strSQL;
    int m_bReadOnlyName = 0;

    QLineEdit* nameEdit() const { return m_name; }
    QPlainTextEdit* sqlEdit() const { return m_sql; }

private:
    void exchange(bool save, bool* ok);

    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_sql = nullptr;
};

// The project tree's query commands: 32882 a new stored query, 32880 a new text for the
// stored query of that name. 1 stored, 0 cancelled, -1 a database error (shown).
int NewStoredQuery(CVisuDoc* doc, QWidget* parent = nullptr);
int EditStoredQuery(CVisuDoc* doc, const QString& name, QWidget* parent = nullptr);
