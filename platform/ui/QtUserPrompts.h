#pragma once
// UserPrompts shown with Qt's standard dialogs; the program installs one at start-up.
// Boxes are modal to the given parent, or to the active window when there is none.
#include "UserPrompts.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

#include <memory>

class QtUserPrompts final : public UserPrompts {
public:
    explicit QtUserPrompts(QWidget* parent = nullptr) : m_parent(parent) {}

    int messageBox(const QString& caption, const QString& text, unsigned type) override;
    int question(const QString& caption, const QString& text, bool withCancel) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& proposal, const QString& filter,
                         bool askOverwrite = true) override;
    QString folderName(const QString& caption, const QString& folder) override;
    QString password(const QString& caption, const QString& label, bool* ok) override;
    int choice(const QString& caption, const QString& label, const QStringList& items, int current) override;

    enum class FileDialogKind { Open, Save, Folder };
    // The file dialog as the prompts show it: at a size that shows its columns (the
    // last size the user gave one in this run), Qt's replace question only when asked.
    static std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, FileDialogKind kind, const QString& caption,
                                                       const QString& path, const QString& filter,
                                                       bool askOverwrite = true);
    static QSize defaultFileDialogSize() { return {900, 560}; }
    // The detail list shows its size, type and date whole; the name takes the rest.
    static void showWholeColumns(QFileDialog& dialog);
    // The size file dialogs open at; every file dialog keeps the size it closed with.
    static QSize fileDialogSize();
    static void rememberFileDialogSize(const QSize& size);

private:
    QWidget* parent() const;
    QString runFileDialog(QFileDialog& dialog);

    QPointer<QWidget> m_parent;
};
