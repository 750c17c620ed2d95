#include "CaseBlindCollation.h"

#include <QAnyStringView>
#include <QUtf8StringView>

#include <sqlite3.h>

#include <algorithm>

namespace dao {

namespace {

inline unsigned char asciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

int collate(void*, int n1, const void* s1, int n2, const void* s2)
{
    return caseBlindCompare(QByteArrayView(static_cast<const char*>(s1), n1),
                            QByteArrayView(static_cast<const char*>(s2), n2));
}

}  // namespace

int caseBlindCompare(QByteArrayView a, QByteArrayView b)
{
    // Names are nearly always ASCII: compare bytes until the first non-ASCII one. Up to
    // there the result equals the full Unicode comparison, so the order stays consistent.
    const qsizetype n = std::min(a.size(), b.size());
    const auto* pa = reinterpret_cast<const unsigned char*>(a.data());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.data());
    qsizetype i = 0;
    for (; i < n; ++i) {
        const unsigned char ca = pa[i];
        const unsigned char cb = pb[i];
        if ((ca | cb) & 0x80)
            break;
        const int d = int(asciiLower(ca)) - int(asciiLower(cb));
        if (d != 0)
            return d;
    }
    if (i == n)
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    return QAnyStringView::compare(QUtf8StringView(a.data() + i, a.size() - i),
                                   QUtf8StringView(b.data() + i, b.size() - i), Qt::CaseInsensitive);
}

bool registerCaseBlindCollation(sqlite3* db)
{
    return sqlite3_create_collation_v2(db, kCaseBlindCollation, SQLITE_UTF8, nullptr, &collate, nullptr) ==
           SQLITE_OK;
}

}  // namespace dao
