#pragma once
// The choice of one entry of a list (texts with a value each), and of one import
// plug-in by its description. OK or a double click takes the selected entry.
#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;

class CDlgSelectList : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 437;

    CDlgSelectList(QWidget* parent, const QList<quint32>& values, const QStringList& texts);
    // The value of the entry chosen with OK.
    quint32 chosenValue() const { return m_dwValue; }
    QListWidget* list() const { return m_list; }

public slots:
    void accept() override;

private:
    QListWidget* m_list = nullptr;
    quint32 m_dwValue = 0;
};

class CDlgImportPlugin : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 1904;

    explicit CDlgImportPlugin(const QStringList& descriptions, QWidget* parent = nullptr);
    // The index of the plug-in chosen with OK.
    int chosenIndex() const { return m_nIndex; }
    QListWidget* list() const { return m_list; }

public slots:
    void accept() override;

private:
    QListWidget* m_list = nullptr;
    int m_nIndex = 0;
};
