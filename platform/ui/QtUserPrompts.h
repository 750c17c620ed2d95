#pragma once
// UserPrompts shown with Qt's standard dialogs; the program installs one at start-up.
// Boxes are modal to the given parent, or to the active window when there is none.
#include "UserPrompts.h"

#include <QPointer>
#include <QWidget>

class QtUserPrompts final : public UserPrompts {
public:
    explicit QtUserPrompts(QWidget* parent = nullptr) : m_parent(parent) {}

    int messageBox(const QString& caption, const QString& text, unsigned type) override;
    int question(const QString& caption, const QString& text, bool withCancel) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& proposal, const QString& filter) override;
    QString folderName(const QString& caption, const QString& folder) override;
    QString password(const QString& caption, const QString& label, bool* ok) override;
    int choice(const QString& caption, const QString& label, const QStringList& items, int current) override;

private:
    QWidget* parent() const;

    QPointer<QWidget> m_parent;
};
