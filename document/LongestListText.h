#pragma once
// The longest text of a text list as the code generator counts it: in bytes of each PROM
// language's code page (a double-byte character counts 2), where the page editor's
// CVisuDoc::GetMaxPromTextLength counts characters, one cell each.
#include <QtGlobal>

#include <functional>

class CVisuDoc;

// At least 1; codePageOf answers the code page of a language number (1 to 32).
qint16 GetLongestListText(CVisuDoc& document, qint32 textListId, const std::function<int(int language)>& codePageOf);
