/*
 * Shows a picture in the middle of the primary screen and hides it when the single-shot timer
 * fires or a main mouse button is pressed; both ways end in hideSplash(), which also stops the
 * timer.
 */
#include "CSplashWnd.h"

#include "ResourceBitmap.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

CSplashWnd::CSplashWnd() : QLabel(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashWnd"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CSplashWnd::hideSplash);
}

void CSplashWnd::Show(int bitmapId, int milliseconds)
{
    if (isVisible())
        return;
    const QPixmap picture = LoadResourceBitmap(bitmapId);
    m_bBitmapLoaded = !picture.isNull();
    if (!m_bBitmapLoaded)
        return;
    setPixmap(picture);
    resize(picture.size());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    raise();
    // Paints at once, without waiting for the event loop, which may not be running yet during
    // start-up.
    repaint();
    m_timer.start(milliseconds);
}

void CSplashWnd::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton b = event->button();
    if (b == Qt::LeftButton || b == Qt::MiddleButton || b == Qt::RightButton)
        hideSplash();
}

void CSplashWnd::hideSplash()
{
    m_timer.stop();
    hide();
}
