#pragma once
// Numbered texts of the profile engine. The plug-in hands in the program's text lookup when
// it attaches; without one (or for a text the pack lacks) the English text is used.
#include <QString>

#include "MessageFormat.h"

namespace profiletext {
inline constexpr unsigned SyntaxError = 64300;        // key=rule
inline constexpr unsigned EntryNotFound = 64301;      // key
inline constexpr unsigned MinAboveMax = 64302;        // key
inline constexpr unsigned UnknownBase = 64303;        // key=rule
inline constexpr unsigned IllegalParentheses = 64304; // statement
inline constexpr unsigned IllegalTargetFormat = 64305; // section, key=rule
inline constexpr unsigned RuleLimit = 64306;          // rule count, key
inline constexpr unsigned StationNoTitle = 64307;
}  // namespace profiletext

using ProfileTextSource = QString (*)(unsigned id);

// Module-wide, like the rest of a plug-in's state; nullptr returns to the English texts.
void setProfileTextSource(ProfileTextSource source);

QString profileText(unsigned id);
// The English text built into the engine (also the fallback).
QString builtInProfileText(unsigned id);
QString formatProfileText(unsigned id, std::initializer_list<FormatArg> args);
