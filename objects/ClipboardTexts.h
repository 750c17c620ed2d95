#pragma once
// Numbered texts of the object clipboard (lang/texts/clipboard.tsv).
inline constexpr unsigned TextObjectCopied = 2001;      // one line per copied object, one insert
inline constexpr unsigned TextBrokenReference = 9159;   // object label, what is missing
inline constexpr unsigned TextClipboardDamaged = 2090;  // a payload that cannot be read
inline constexpr unsigned TextObjectPasted = 2002;      // one line per pasted object, one insert
inline constexpr unsigned TextPasteOverwrite = 2003;    // the name of the object a paste overwrites
inline constexpr unsigned TextFastKeyReplaced = 9028;   // the name of the key a paste replaces
inline constexpr unsigned TextFastKeyQuestion = 1171;   // 9028's text as insert
inline constexpr unsigned TextPlcPrefix = 51715;        // before a duplicated variable's PLC variable name
inline constexpr unsigned TextPasteSourceRefused = 2091;  // a payload naming an unusable source project
inline constexpr unsigned TextPasteWriteFailed = 2092;    // the object that could not be stored
inline constexpr unsigned TextPastePictureRefused = 2093; // a picture name leaving the picture folder
