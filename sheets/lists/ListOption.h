#pragma once
// The list option of text and graphic lists: a [Comment] whose first character is U+0001
// (what a stored 0x01 byte becomes). The pages hide it while editing; the code generator
// asks for it.
#include <QString>
#include <QtGlobal>

class CVisuDoc;

inline constexpr QChar ListOptionMark{0x0001};

// The typed comment without the mark; *option 1 when it carried one.
QString StripListOption(const QString& comment, int* option);
// The comment to store: the mark in front for option 1 (once).
QString ApplyListOption(const QString& comment, int option);

// False also when the list cannot be read.
bool IsTextFlagSet(CVisuDoc* doc, qint32 id);
bool IsGraphicFlagSet(CVisuDoc* doc, qint32 id);
