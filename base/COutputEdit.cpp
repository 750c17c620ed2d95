#include "COutputEdit.h"

#include <QFont>

COutputEdit::COutputEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    QFont font(QStringLiteral("Courier"), 10);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    // Long lines scroll sideways rather than wrap, so columns of a report stay aligned.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
    setReadOnly(true);
}
