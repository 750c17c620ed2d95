#pragma once
// Sorting an object list by one column: every row's sort value of that column, compared
// by the column's kind (1 and 3 unsigned byte, 2 signed byte, 4 signed 16-bit, 5 unsigned
// 16-bit, 6 signed 32-bit, 7 unsigned 32-bit, 8 floating point, 9 never ordered, 10 the
// shown text without regard to case).
#include "FieldValueText.h"

#include <QString>

#include <vector>

// 16 characters of a text from a given position, lower-cased and packed so that comparing
// the two words compares those characters; only when they are all ASCII.
struct TextSortHead {
    quint64 word[2] = {};
    bool ascii = true;
};
TextSortHead MakeTextSortHead(QStringView text, qsizetype from = 0);
// Texts compared without regard to case: ASCII letters folded, the rest as Qt folds them.
int CompareTextsCaseBlind(QStringView a, QStringView b);

class ColumnSortValues {
public:
    int kind = 0;

    std::size_t size() const { return kind == SortText ? m_spans.size() : keys.size(); }
    // Room for n rows of this kind (n may be 0 for appending).
    void reset(int columnKind, std::size_t n);
    void set(std::size_t row, const FieldSortKey& key, QStringView shownText);
    void append(const FieldSortKey& key, QStringView shownText);
    // A text given as UTF-8 (kind 10 only); skipFirst: a leading 0x01 is not shown.
    void appendUtf8(QByteArrayView text, bool skipFirst);
    void setUtf8(std::size_t row, QByteArrayView text, bool skipFirst);
    // Packs the texts' heads once all are set; sorting needs it.
    void finish();
    // The values in another order: result[i] = this[order[i]].
    ColumnSortValues reordered(const std::vector<int>& order) const;

    QStringView text(std::size_t row) const
    {
        const Span& s = m_spans[row];
        return QStringView(m_arena.data() + s.offset, qsizetype(s.length));
    }
    const FieldSortKey& key(std::size_t row) const { return keys[row]; }
    const TextSortHead* head(std::size_t row) const { return m_heads.empty() ? nullptr : &m_heads[row]; }
    // Characters every text begins with (ASCII, any case); known after finish().
    qsizetype commonPrefix() const { return m_commonPrefix; }

    std::vector<FieldSortKey> keys;  // kinds 1 to 9

private:
    // The texts of kind 10 live in one buffer, so that 100,000 rows cost no 100,000
    // allocations.
    struct Span {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    Span store(QStringView text);
    Span storeUtf8(QByteArrayView text, bool skipFirst);

    std::vector<char16_t> m_arena;
    std::vector<Span> m_spans;
    std::vector<TextSortHead> m_heads;
    qsizetype m_commonPrefix = 0;
};

// ListCtrlCompareItems: negative when a sorts before b ascending, 0 when equal.
int CompareSortValues(const ColumnSortValues& values, std::size_t a, std::size_t b);
// The same against a probe value of the column's kind.
int CompareWithProbe(const ColumnSortValues& values, std::size_t row, const FieldSortKey& probeKey,
                     QStringView probeText);

// The order of the rows (indexes into values), stable: equal rows keep their order.
std::vector<int> SortedOrder(const ColumnSortValues& values, bool descending);
