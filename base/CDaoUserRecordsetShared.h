#pragma once
// What the record set's source files share: the texts of its messages, the handlers set for
// every record set, and the conversions between stored text and record fields.
#include "CDaoUserRecordset.h"
#include "LanguagePack.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace recordset_detail {

constexpr unsigned kTextUnknownFieldType = 51236;  // g_strErrRecDataTyp
constexpr unsigned kTextRecordMismatch = 51237;    // g_strErrRecDataLen
constexpr unsigned kTextFieldAdded = 32793;
constexpr unsigned kTextFieldTypeClash = 32794;
constexpr unsigned kTextDefault = 51229;         // g_strDefault
constexpr unsigned kTextDefaultProject = 51241;  // g_strDefProjekt

inline std::function<void()>& modifiedHandler()
{
    static std::function<void()> handler;
    return handler;
}

inline CDaoUserRecordset::NameUniquifier& nameUniquifier()
{
    static CDaoUserRecordset::NameUniquifier uniquifier;
    return uniquifier;
}

inline void recordMessage(unsigned textId)
{
    userPrompts().messageBox(applicationTitle(), loadText(textId), MessageBox::Ok);
}

// Reads a leading signed decimal number as atoi does; false when there is none.
inline bool readInteger(QStringView text, qint64* value)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 v = 0;
    const qsizetype digits = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && v < (qint64(1) << 40))
        v = v * 10 + (text[i++].unicode() - u'0');
    if (i == digits)
        return false;
    *value = negative ? -v : v;
    return true;
}

inline double readReal(QStringView text)
{
    const QByteArray latin = text.toLatin1();
    return std::strtod(latin.constData(), nullptr);
}

// Cut to n characters, never between the halves of a surrogate pair.
inline void cutText(QString& text, int n)
{
    if (n <= 0 || text.size() <= n)
        return;
    qsizetype keep = n;
    if (text[keep - 1].isHighSurrogate())
        --keep;
    text.truncate(keep);
}

inline QString fixedToString(const void* p, int n)
{
    QVarLengthArray<char16_t, 64> chars(n);
    std::memcpy(chars.data(), p, std::size_t(n) * sizeof(char16_t));
    int len = 0;
    while (len < n && chars[len] != 0)
        ++len;
    return QString(reinterpret_cast<const QChar*>(chars.constData()), len);
}

inline void stringToFixed(void* p, int n, QString text)
{
    cutText(text, n);
    QVarLengthArray<char16_t, 64> chars(n);
    std::fill(chars.begin(), chars.end(), char16_t(0));
    std::memcpy(chars.data(), text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    std::memcpy(p, chars.constData(), std::size_t(n) * sizeof(char16_t));
}

template <class T>
T load(const void* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void store(void* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

}  // namespace recordset_detail
