/*
 * Shows one read-only text in a tool window that is displayed without being activated and passes
 * focus back to the widget outside it that had it.
 */
#include "CDlgInfo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CDlgInfo::CDlgInfo(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowDoesNotAcceptFocus), m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("InfoDialog"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_text->setReadOnly(true);
    m_text->setFocusPolicy(Qt::NoFocus);
    m_text->setObjectName(QStringLiteral("InfoText"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_text);
    resize(320, 120);
    // Whatever brings the focus here, it goes straight back to the window that lost it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Only a move from outside to inside counts, with both widgets known. The setFocus call
        // reports a change again, but then the target lies outside, so the handler does not repeat
        // itself.
        if (now && old && (now == this || isAncestorOf(now)) && old != this && !isAncestorOf(old))
            old->setFocus(Qt::OtherFocusReason);
    });
}

void CDlgInfo::SetText(const QString& text) { m_text->setPlainText(text); }

QString CDlgInfo::text() const { return m_text->toPlainText(); }
