#pragma once
// The preview of a picture on the picture dialogs: the file unscaled when it fits the
// control, else shrunk keeping its aspect. A double click asks the dialog to edit it.
#include "CPictureStatic.h"

#include <QFrame>

class CPicturePreview : public QFrame {
    Q_OBJECT
public:
    explicit CPicturePreview(QWidget* parent = nullptr);

    // False when the file holds no picture: the preview stays empty then.
    bool ShowFile(const QString& path);
    // Lets go of the picture (the file is not held open anyway).
    void Release();
    CPictureStatic& picture() { return m_picture; }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    CPictureStatic m_picture;
};
