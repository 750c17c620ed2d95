#pragma once
// The code page that texts of a Windows character set are written in.

namespace fonts {

// 0 Western 1252, 238 1250, 204 1251, ... 128 932, 129 949, 130 1361, 134 936, 136 950,
// 255 437; any other set is read as Western.
int codePageOfCharSet(int charSet);
// Shift-JIS, Hangeul, Johab, GB2312 and Big5: texts hold double-byte characters.
bool isDoubleByteCharSet(int charSet);
// The fontconfig language of a double-byte set ("ja", "ko", "zh-cn", "zh-tw"); null otherwise.
const char* languageOfCharSet(int charSet);

}  // namespace fonts
