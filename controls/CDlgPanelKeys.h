#pragma once
// The front of the target panel with one button on each key: a click shows what the key
// does, a double click (with Shift, Ctrl or Alt for the shifted rows) opens the key's
// assignment in the key-assignment sheet.
#include "PanelKeys.h"

#include <QDialog>
#include <QList>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

class CDlgPanelKeys;

// The key-assignment sheet, entered with the document, the key's row and the dialog that
// owns it; it tells the dialog of a new bit-array connection through BitArrayPcCreated.
struct PanelKeyServices {
    std::function<int(CVisuDoc*, svFASTKEY*, CDlgPanelKeys*)> RunKeyAssign;
};
PanelKeyServices& panelKeyServices();

class CDlgPanelKeys : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 412;
    static constexpr int FirstKeyId = 7777;

    // keyRowId > 0: that key's assignment opens at once.
    CDlgPanelKeys(CVisuDoc* doc, qint32 keyRowId = 0, QWidget* parent = nullptr, QSize screen = QSize());

    PanelKeys& keys() { return m_keys; }
    const QList<QToolButton*>& buttons() const { return m_buttons; }
    QLineEdit* description() const { return m_description; }
    QLabel* picture() const { return m_picture; }
    const PanelPictureSize& pictureSize() const { return m_size; }
    // Set when the setting "ShowKeyDlg" 0 closed the dialog right after the sheet.
    bool closedAtStart() const { return m_closedAtStart; }

    // A double click on key i with the modifiers held.
    void OpenKey(int index, Qt::KeyboardModifiers modifiers);

signals:
    void BitArrayPcCreated(qint32 pcId, int kind);

public slots:
    void OnBitArrayPcCreated(qint32 pcId, int kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build(QSize screen);
    void showDescription(int index);
    void runSheet(int index);

    CVisuDoc* m_doc;
    qint32 m_openRow;
    PanelKeys m_keys;
    PanelPictureSize m_size;
    QList<QToolButton*> m_buttons;
    QLabel* m_picture = nullptr;
    QLineEdit* m_description = nullptr;
    bool m_started = false;
    bool m_closedAtStart = false;
};

// The browser's key node and key rows: the panel front, opening the row when given.
void ShowPanelKeys(CVisuDoc* doc);
void ShowPanelKeyRow(CVisuDoc* doc, qint32 keyRowId);
