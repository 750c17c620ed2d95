#pragma once
// The graphic list sheet (also the two-picture list of a touch field): the general page
// (name, group, comment, list option, the pictures at a glance) and the picture page
// (folders of the picture folders, their files, a preview and the ranges) over
// GmibSheetModel.
#include "FileListRows.h"
#include "FilteredNameLists.h"
#include "GmibSheetModel.h"
#include "ListPageHelpers.h"
#include "ObjectSheet.h"

class CDragSourceListBox;
class CFileListCtrl;
class CFileNameCombo;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

class CPageGMIB_General : public ListGeneralPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 299;
    static constexpr int IdComment = 1715, IdRows = 1449, IdSizable = 1517,
                         IdOption0 = 1837, IdOption1 = 1838, IdOptionFrame = 1836;
    CPageGMIB_General(GmibSheetModel& model, CFileListCtrl* rows, QWidget* parent = nullptr);
    void FillControls();
    // False when the name or group is refused.
    bool TakeControls();
    bool OnKillActive() override;
    CFileListCtrl* rowList() const { return m_rows; }

private:
    GmibSheetModel& m_model;
    CFileListCtrl* m_rows;
    CObjectNameList m_names;
    QLineEdit* m_comment;
    QCheckBox* m_sizable;
    QRadioButton* m_option0;
    QRadioButton* m_option1;
};

class CPageGMIB_Attribut : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 277;
    static constexpr int IdFolder = 1557, IdFiles = 1452, IdRows = 1450, IdPreview = 1248, IdSize = 1520,
                         IdFirst = 1244, IdLast = 1245;
    CPageGMIB_Attribut(GmibSheetModel& model, CFileListCtrl* general, QWidget* parent = nullptr);

    void FillControls();
    bool SaveRange();
    bool OnKillActive() override;
    // The picture folders, the one of the first picture chosen.
    void FillFolders();
    // The files of the chosen folder (on panels of 16 colours or fewer only those they can
    // show), entry 0 the new picture.
    void FillFiles(const QString& select = QString());
    // Double-click on a file of the list (not entry 0).
    bool AddFile(int index);
    // Opens the previewed picture in the editor the system registers for it.
    void OpenInEditor();
    // A key-down on a control of the page: Return, Down and Up move by rows in the row list;
    // Return elsewhere is taken and does nothing. True when the key is taken.
    bool OnRowKey(QObject* target, int key);

    CFileListCtrl* rowList() const { return m_rows; }
    CFileNameCombo* folderCombo() const { return m_folder; }
    CDragSourceListBox* fileList() const { return m_files; }
    QLabel* sizeLabel() const { return m_size; }
    QLineEdit* firstEdit() const { return m_first; }
    QLineEdit* lastEdit() const { return m_last; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void preview(const QString& path);
    void showRow(int row);

    GmibSheetModel& m_model;
    CFileListCtrl* m_general;
    CFileListCtrl* m_rows;
    CFileNameCombo* m_folder;
    CDragSourceListBox* m_files;
    QString m_folderPath;
    QLabel* m_preview;
    QLabel* m_size;
    QLineEdit* m_first;
    QLineEdit* m_last;
    QString m_previewPath;
    int m_current = -1;
    bool m_rangeChanged = false;
    bool m_filling = false;
};

class CSheetGMIB : public ObjectSheet {
    Q_OBJECT
public:
    CSheetGMIB(CVisuDoc* doc, const QString* name, QWidget* parent = nullptr);
    ~CSheetGMIB() override;
    int Read(qint32 id);
    int OnSheetApply();
    GmibSheetModel& model() { return m_model; }
    CPageGMIB_General* general() const { return m_general; }
    CPageGMIB_Attribut* attributes() const { return m_attributes; }
    // After the name combo picked another list, New or Copy: both pages show the model.
    void Refill();

private:
    FileListRows m_rowData;
    GmibSheetModel m_model;
    CPageGMIB_General* m_general;
    CPageGMIB_Attribut* m_attributes;
};

// True while a graphic list sheet is open with list option 1.
bool GraphicSheetShowsListOption();

// The entry of graphic lists: the object id, 0; -1 for a delete (graphic lists are
// deleted by the object delete, never here).
int OnPropertyGMIB(CVisuDoc* doc, const QString* name);
