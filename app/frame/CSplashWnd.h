#pragma once
// The start-up picture: a frameless topmost window, centred on the screen, that closes
// when its time is up or when the user clicks it.
#include <QLabel>
#include <QTimer>

class CSplashWnd : public QLabel {
    Q_OBJECT
public:
    CSplashWnd();

    // Shows bitmap bitmapId of the resources for milliseconds; nothing when the picture
    // is already shown or cannot be loaded.
    void Show(int bitmapId, int milliseconds);
    bool isShown() const { return isVisible(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void hideSplash();

    QTimer m_timer;
    bool m_bBitmapLoaded = false;
};
