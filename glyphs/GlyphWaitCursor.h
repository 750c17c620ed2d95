#pragma once
// The wait cursor while a font is read, written or changed as a whole.
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

class GlyphWaitCursor {
public:
    GlyphWaitCursor() : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~GlyphWaitCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    GlyphWaitCursor(const GlyphWaitCursor&) = delete;
    GlyphWaitCursor& operator=(const GlyphWaitCursor&) = delete;

private:
    bool m_shown;
};
