#pragma once
// A name as the case-blind comparison of names sees it: equal keys for names that the
// database and the combo boxes take for the same name.
#include <QHash>
#include <QString>

inline QString nameCaseKey(const QString& name)
{
    // Names are nearly always ASCII: lower-casing them is what folding would give.
    QString key = name;
    char16_t* p = reinterpret_cast<char16_t*>(key.data());
    for (qsizetype i = 0, n = key.size(); i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x80)
            return name.toCaseFolded();
        if (c >= u'A' && c <= u'Z')
            p[i] = char16_t(c + 32);
    }
    return key;
}

// The hash of a name's case key, made without the key for the usual short ASCII name.
inline size_t nameCaseHash(const QString& name)
{
    constexpr qsizetype Room = 64;
    const qsizetype n = name.size();
    if (n > Room)
        return qHash(nameCaseKey(name));
    char16_t folded[Room];
    const char16_t* p = reinterpret_cast<const char16_t*>(name.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x80)
            return qHash(name.toCaseFolded());
        folded[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    return qHash(QStringView(folded, n));
}
