#pragma once
// The picture of a bitmap object: its folder and file, a preview, the object's size kept
// or the picture's taken, a new white picture made, a picture opened in its editor.
#include "ProjectSchema.h"

#include <QDialog>

#include <functional>

class CDragSourceListBox;
class CFileNameCombo;
class CPicturePreview;
class CVisuDoc;
class QCheckBox;
class QLineEdit;

class CDlgBitmapChoice : public QDialog {
    Q_OBJECT
public:
    explicit CDlgBitmapChoice(QWidget* parent = nullptr);

    // Binds the project and the object's row (its rectangle, size flag and picture name)
    // and fills the controls. On OK the row holds the new size, flag and name.
    void SetObject(CVisuDoc* document, svSTAGRAF* record);

    // The steps the controls run; public for the tests.
    void OnSelectionChanged();
    void OnSizeCheck();
    void OnFolderChanged();
    void OnListDoubleClick();
    void OnPreviewDoubleClick();
    // The data exchange of OK; false keeps the dialog open.
    bool OnOK();
    void accept() override;
    void done(int result) override;

    CDragSourceListBox* fileList() const { return m_list; }
    CFileNameCombo* folderCombo() const { return m_folders; }
    QCheckBox* sizeCheck() const { return m_size; }
    QLineEdit* widthEdit() const { return m_width; }
    QLineEdit* heightEdit() const { return m_height; }
    CPicturePreview* preview() const { return m_preview; }
    const QString& fullPath() const { return m_strPath; }
    bool isModified() const { return m_bModified; }

    // Opens a picture in the desktop's editor; tests replace it.
    std::function<bool(const QString& path)> openInEditor;

private:
    int deviceColours() const;
    bool newEntrySelected() const;
    void showSize();

    CDragSourceListBox* m_list;
    CFileNameCombo* m_folders;
    QLineEdit* m_width;
    QCheckBox* m_size;
    QLineEdit* m_height;
    CPicturePreview* m_preview;
    unsigned m_nWidth = 0;
    unsigned m_nHeight = 0;
    CVisuDoc* m_pDoc = nullptr;
    svSTAGRAF* m_pRecord = nullptr;
    int m_nObjectWidth = 0;
    int m_nObjectHeight = 0;
    bool m_bModified = false;
    QString m_strFile;
    QString m_strFolder;
    QString m_strPath;
    QString m_strNewEntry;
};
