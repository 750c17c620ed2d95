#pragma once
// The face name a Windows font file carries for a font name: at most 13 characters. A
// project font is offered under its file's title ("i_" + the panel font's title), so a
// title of twelve characters or more is found by this shorter name.
#include <QString>

namespace fonts {

inline constexpr int FontFileFaceNameMax = 13;

inline QString fontFileFaceName(const QString& name) { return name.left(FontFileFaceNameMax); }

}  // namespace fonts
