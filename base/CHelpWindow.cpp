#include "CHelpWindow.h"

#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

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

void CHelpWindow::showPage(const QString& path, unsigned long id)
{
    if (!path.isEmpty()) {
        QUrl url = QUrl::fromLocalFile(path);
        if (id != 0)
            url.setFragment(QString::number(id));
        m_browser->setSource(url);
    }
    show();
    raise();
    activateWindow();
}
