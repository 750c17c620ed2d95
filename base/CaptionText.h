#pragma once
// Some texts stand both inside sentences ("... the error array ...") and alone as a caption,
// tab or column header. The packs keep them as the sentence needs them; where one stands
// alone it starts with a capital.
#include <QString>

#include "LanguagePack.h"

// The text with its first letter upper-cased (an accelerator '&' before it is skipped).
inline QString captionCase(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&')
            continue;
        text[i] = text[i].toUpper();
        break;
    }
    return text;
}

inline QString loadCaption(unsigned id) { return captionCase(loadText(id)); }
