#include "CharSetCodePages.h"

namespace fonts {

int codePageOfCharSet(int charSet)
{
    switch (charSet) {
    case 238: return 1250;
    case 204: return 1251;
    case 161: return 1253;
    case 162: return 1254;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 163: return 1258;
    case 222: return 874;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 255: return 437;
    default: return 1252;
    }
}

bool isDoubleByteCharSet(int charSet)
{
    return charSet == 128 || charSet == 129 || charSet == 130 || charSet == 134 || charSet == 136;
}

const char* languageOfCharSet(int charSet)
{
    switch (charSet) {
    case 128: return "ja";
    case 129:
    case 130: return "ko";
    case 134: return "zh-cn";
    case 136: return "zh-tw";
    default: return nullptr;
    }
}

}  // namespace fonts
