#include "CHelpWindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

CHelpWindow* CHelpWindow::instance()
{
    static QPointer<CHelpWindow> window;
    if (!window) {
        window = new CHelpWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return window;
}

CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(false);
    m_back = new QToolButton(this);
    m_back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_back->setEnabled(false);
    m_forward = new QToolButton(this);
    m_forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_forward->setEnabled(false);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(m_browser->documentTitle()); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    resize(640, 520);
}

QWidget* CHelpWindow::askingWindow()
{
    // A modal dialog blocks every window that is not its own: help must belong to it.
    QWidget* asker = QApplication::activeModalWidget();
    if (!asker)
        asker = QApplication::activeWindow();
    if (auto* help = asker ? qobject_cast<CHelpWindow*>(asker->window()) : nullptr) {
        // Asked from the help itself: it stays with the window it belongs to.
        const QWindow* owner = help->windowHandle() ? help->windowHandle()->transientParent() : nullptr;
        asker = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (owner && widget->windowHandle() == owner)
                asker = widget;
    }
    if (!asker) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(widget) && widget->isVisible())
                return widget;
    }
    return asker ? asker->window() : nullptr;
}

void CHelpWindow::showPage(const QString& path, unsigned long id) { showPageOver(path, id, askingWindow()); }

void CHelpWindow::showPageOver(const QString& path, unsigned long id, QWidget* asker)
{
    if (!path.isEmpty()) {
        QUrl url = QUrl::fromLocalFile(path);
        if (id != 0)
            url.setFragment(QString::number(id));
        m_browser->setSource(url);
    }
    if (asker == this)
        asker = nullptr;
    // A new window, or one asked for from another screen, comes up centred over the asker.
    const bool centre = !isVisible() || (asker && asker->screen() != screen());
    // Owned by the asking window (without being its child, so it outlives it): the window
    // manager keeps it above that window, and a modal dialog does not block it.
    winId();
    if (QWindow* handle = windowHandle())
        handle->setTransientParent(asker ? asker->window()->windowHandle() : nullptr);
    placeOver(asker, centre);
    show();
    // The frame is known once shown: the whole of it stays on the screen.
    placeOver(asker, false);
    raise();
    activateWindow();
}

void CHelpWindow::placeOver(QWidget* asker, bool centre)
{
    QScreen* screen = asker ? asker->screen() : isVisible() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const QSize margins = frame.size() - geometry().size();
    // Never larger than the screen, frame included.
    const QSize inner(std::min(width(), area.width() - margins.width()),
                      std::min(height(), area.height() - margins.height()));
    if (inner != size())
        resize(inner);
    const QSize outer = inner + margins;
    QPoint topLeft = frame.topLeft();
    if (centre) {
        const QRect over = asker ? asker->frameGeometry() : area;
        topLeft = over.center() - QPoint(outer.width() / 2, outer.height() / 2);
    }
    topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.left() + area.width() - outer.width())));
    topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.top() + area.height() - outer.height())));
    if (topLeft != frame.topLeft())
        move(topLeft);
}
