#pragma once
// What the document asks of the page editor.
#include "CCharSet.h"

#include <functional>
#include <memory>

struct EditorServices {
    // A character set for the document; unset: a CCharSet on the program's font list.
    std::function<std::unique_ptr<CCharSet>()> makeCharSet;
};

EditorServices& editorServices();
// A new character set from the page editor, or the plain one.
std::unique_ptr<CCharSet> makeCharSet();
