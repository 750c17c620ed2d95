#pragma once
// The picture-folder combo of the picture pages: entries of the project's picture folder
// and of the program's common picture folder, each shown with its group's prefix. Stored
// picture names ("Symbols\Pump.bmp") are found in the project's folder first, then in the
// common one, and only inside them: a name that would leave them counts as not found.
#include <QComboBox>
#include <QStringList>

class CVisuDoc;

class CFileNameCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CFileNameCombo(QWidget* parent = nullptr);

    // The entries of the common picture folder ("C: ", when it exists) and of the project's
    // ("P: ", always), each with its sub-folders, then bound.
    void FillFolders(CVisuDoc* document);
    // The first entry of the project's block.
    int ProjectEntry() const;
    // Sets both picture folders and binds the entries the page added ("prefix folder"):
    // the last block of one prefix is the project's, the block before it the common one.
    void BindFolders(CVisuDoc* document);
    // The file name of a stored picture name, its entry selected; empty after message
    // 51578 (missing or outside the picture folders) or 51577 (its folder is no entry).
    QString ResolveFile(const QString& name);
    // The file name when the picture exists (its folder kept); else empty after 51578.
    QString SplitPath(const QString& name);
    // Selects index (-1: keeps the selection) and answers its folder, created when
    // missing; the previous folder when nothing is selected.
    QString SelectItem(int index);
    // The folder of the last selection or resolution + file.
    QString GetFilePath(const QString& file) const { return m_strPath + file; }
    // The form stored in objects: the current entry's folder name + file.
    QString GetRelativeName(const QString& file) const;

    const QString& projectPictureFolder() const { return m_strProjectFolder; }
    const QString& commonPictureFolder() const { return m_strCommonFolder; }
    // The folder names of the entries, indexed like the combo.
    const QStringList& entryFolders() const { return m_names; }

signals:
    // The picture was not found or lies outside the entries: the page clears it.
    void pictureCleared();

private:
    // The existing file of name in the project (0) or common (1) folder; -1 when none.
    int findPicture(const QString& name, QString* found) const;
    void notFound(unsigned textId, const QString& insert);

    QString m_strCommonFolder;   // program folder + picture sub-folder
    QString m_strProjectFolder;  // project folder + picture sub-folder
    QStringList m_names;
    QString m_strPath;           // folder of the last selection or resolution, with '/'
    int m_nCurrent = -1;
};
