#pragma once
// A text of at most N characters kept inside a record, for records that must stay plain
// bytes (record arrays copy them with memcpy). Full length carries no terminator; a
// shorter text is followed by zeros.
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>

template <int N>
struct FixedText {
    static_assert(N > 0, "a fixed text holds at least one character");
    char16_t chars[N] = {};

    static constexpr int capacity() { return N; }
    int length() const
    {
        int n = 0;
        while (n < N && chars[n] != 0)
            ++n;
        return n;
    }
    QString toString() const { return QString(reinterpret_cast<const QChar*>(chars), length()); }
    // Cut to N characters, never between the two halves of a surrogate pair.
    void assign(QStringView text)
    {
        qsizetype n = std::min<qsizetype>(text.size(), N);
        if (n < text.size() && n > 0 && text[n - 1].isHighSurrogate())
            --n;
        // A null text has no characters to copy (memcpy may not be given a null source).
        std::copy_n(text.utf16(), n, chars);
        std::fill(chars + n, chars + N, char16_t(0));
    }
    FixedText& operator=(QStringView text)
    {
        assign(text);
        return *this;
    }
    friend bool operator==(const FixedText& a, const FixedText& b)
    {
        return std::memcmp(a.chars, b.chars, sizeof a.chars) == 0;
    }
};
