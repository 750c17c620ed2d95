#pragma once
// Numbered texts of the object clipboard (lang/texts/clipboard.tsv).
inline constexpr unsigned TextObjectCopied = 2001;      // one line per copied object, one insert
inline constexpr unsigned TextBrokenReference = 9159;   // object label, what is missing
inline constexpr unsigned TextClipboardDamaged = 2090;  // a payload that cannot be read
