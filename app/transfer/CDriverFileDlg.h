#pragma once
// The driver-file dialog (443): the panel driver files of the current device with their
// driver classes; the engineer takes the class of the chosen file (1092) or the file
// itself (1093). Cancel leaves the use-class flag at 1, so the caller takes no file name;
// the result code is always the selected entry's.
#include "DriverFileChoice.h"

#include <QDialog>

class CVisuDoc;
class QListWidget;
class QPushButton;

class CDriverFileDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 443;
    enum Control { List = 1722, ClassButton = 1092, FileButton = 1093 };

    explicit CDriverFileDlg(CVisuDoc* document, QWidget* parent = nullptr);

    int resultCode() const { return m_nResult; }
    int useClass() const { return m_nUseClass; }
    QString chosenFile() const { return m_strFile; }
    QListWidget* list() const { return m_list; }

    // The document's download asks it for every generic driver slot: 1 and the code (and
    // the file when the engineer took one).
    static int Choose(CVisuDoc* document, int* code, QString* fixedFile);

private:
    void selectionChanged();

    QListWidget* m_list = nullptr;
    QPushButton* m_classButton = nullptr;
    QPushButton* m_fileButton = nullptr;
    QString m_strFile;
    int m_nResult = 0;
    int m_nUseClass = 1;
};
