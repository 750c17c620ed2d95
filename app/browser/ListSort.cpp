/*
 * Holds the sort values of one list column and sorts row numbers by them. Text columns keep their
 * characters in one shared arena with a span per row, other kinds keep one key per row. The order
 * of calls is reset, then set or append for the rows, then finish, which builds the packed heads
 * that let most text comparisons be settled by comparing integers. SortedOrder returns row numbers
 * and leaves the values where they are; reordered applies such an order.
 */
#include "ListSort.h"
#include "ItemHelpers.h"

#include <algorithm>
#include <numeric>

namespace {

char16_t asciiLower(char16_t c) { return c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c; }

// Kinds outside 1 to SortDouble - 1 have no comparison here, so their rows all count as equal.
int compareKeys(int kind, const FieldSortKey& a, const FieldSortKey& b)
{
    if (kind <= 0 || kind >= SortDouble)
        return 0;
    return CompareSortKeys(kind, a, b);
}

}  // namespace

// Packs up to 16 lower-cased characters from position from into two integers, eight to a word with
// the first in the highest byte, so that comparing the integers compares the texts. "Ab" gives
// 0x61 and 0x62 as the top bytes and zeros below, which puts it before "abc".
TextSortHead MakeTextSortHead(QStringView text, qsizetype from)
{
    TextSortHead head;
    const qsizetype n = std::max<qsizetype>(std::min<qsizetype>(text.size() - from, 16), 0);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[from + i].unicode();
        // One character outside ASCII makes the head unusable: the words may be half filled, and
        // only the ascii flag may be read.
        if (c >= 0x80) {
            head.ascii = false;
            return head;
        }
        head.word[i / 8] |= quint64(asciiLower(c)) << (8 * (7 - i % 8));
    }
    return head;
}

// Compares ASCII characters directly and hands over to Qt's case-insensitive comparison from the
// first position where either text leaves ASCII. "Motor" against "motor 2" runs out equal after
// five characters, and the shorter text comes first. Only the sign of the result counts.
int CompareTextsCaseBlind(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t ca = a[i].unicode();
        const char16_t cb = b[i].unicode();
        if ((ca | cb) >= 0x80)
            break;
        const char16_t la = asciiLower(ca);
        const char16_t lb = asciiLower(cb);
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    if (i == n)
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    return a.mid(i).compare(b.mid(i), Qt::CaseInsensitive);
}

ColumnSortValues::Span ColumnSortValues::store(QStringView text)
{
    // The span holds an offset and not a pointer, because the arena may move when it grows. It has
    // to be taken before the insert, while the arena's size is still the start of the new text.
    Span span{m_arena.size(), std::size_t(text.size())};
    m_arena.insert(m_arena.end(), text.utf16(), text.utf16() + text.size());
    return span;
}

void ColumnSortValues::reset(int columnKind, std::size_t n)
{
    kind = columnKind;
    keys.clear();
    m_arena.clear();
    m_spans.clear();
    m_heads.clear();
    m_commonPrefix = 0;
    if (kind == SortText)
        m_spans.assign(n, Span());
    else
        keys.assign(n, FieldSortKey());
}

// Text columns use only shownText, other kinds only key. Replacing a text appends the new one to
// the arena; the old characters stay there unused until reset.
void ColumnSortValues::set(std::size_t row, const FieldSortKey& key, QStringView shownText)
{
    if (kind == SortText)
        m_spans[row] = store(shownText);
    else
        keys[row] = key;
}

void ColumnSortValues::append(const FieldSortKey& key, QStringView shownText)
{
    if (kind == SortText)
        m_spans.push_back(store(shownText));
    else
        keys.push_back(key);
}

ColumnSortValues::Span ColumnSortValues::storeUtf8(QByteArrayView text, bool skipFirst)
{
    // With skipFirst a single leading byte 0x01 is dropped, so it takes no part in sorting.
    if (skipFirst && !text.isEmpty() && text.front() == '\x01')
        text = text.sliced(1);
    // A byte with its top bit set means a character outside ASCII, and only then is the text
    // decoded.
    for (char c : text)
        if (c & 0x80)
            return store(QString::fromUtf8(text));
    // ASCII widens in place, without a string of its own.
    Span span{m_arena.size(), std::size_t(text.size())};
    m_arena.insert(m_arena.end(), text.begin(), text.end());
    return span;
}

// Fills the spans only, so it is meant for text columns.
void ColumnSortValues::appendUtf8(QByteArrayView text, bool skipFirst) { m_spans.push_back(storeUtf8(text, skipFirst)); }

void ColumnSortValues::setUtf8(std::size_t row, QByteArrayView text, bool skipFirst)
{
    m_spans[row] = storeUtf8(text, skipFirst);
}

// Has to run after the last text is stored: heads and common beginning are computed only here, and
// a later set or append does not update them.
void ColumnSortValues::finish()
{
    if (kind != SortText)
        return;
    // The beginning all texts share (ASCII only) decides nothing: the heads start behind it.
    m_commonPrefix = m_spans.empty() ? 0 : qsizetype(m_spans.front().length);
    const QStringView first = m_spans.empty() ? QStringView() : text(0);
    // Each text can only shorten the prefix, and the loop ends once it reaches 0. "Pump_01",
    // "PUMP_02" and "pump_1" take it from 7 to 6 to 5, leaving "pump_" in common.
    for (std::size_t r = 0; r < m_spans.size() && m_commonPrefix > 0; ++r) {
        const QStringView t = text(r);
        const qsizetype n = std::min(m_commonPrefix, t.size());
        qsizetype i = 0;
        // Testing only the first text for ASCII is enough, since a character outside ASCII in the
        // other one can never equal it.
        while (i < n && first[i].unicode() < 0x80 && asciiLower(first[i].unicode()) == asciiLower(t[i].unicode()))
            ++i;
        m_commonPrefix = i;
    }
    m_heads.resize(m_spans.size());
    for (std::size_t r = 0; r < m_spans.size(); ++r)
        m_heads[r] = MakeTextSortHead(text(r), m_commonPrefix);
}

ColumnSortValues ColumnSortValues::reordered(const std::vector<int>& order) const
{
    ColumnSortValues result;
    result.kind = kind;
    result.m_commonPrefix = m_commonPrefix;
    if (kind == SortText) {
        // The arena is copied whole, so the spans' offsets stay valid in the new order. The common
        // prefix is kept as well, because the copied heads start behind it.
        result.m_arena = m_arena;
        result.m_spans.reserve(order.size());
        for (int i : order)
            result.m_spans.push_back(m_spans[std::size_t(i)]);
        if (!m_heads.empty()) {
            result.m_heads.reserve(order.size());
            for (int i : order)
                result.m_heads.push_back(m_heads[std::size_t(i)]);
        }
    } else {
        result.keys.reserve(order.size());
        for (int i : order)
            result.keys.push_back(keys[std::size_t(i)]);
    }
    return result;
}

int CompareSortValues(const ColumnSortValues& values, std::size_t a, std::size_t b)
{
    if (values.kind != SortText)
        return compareKeys(values.kind, values.key(a), values.key(b));
    const QStringView x = values.text(a);
    const QStringView y = values.text(b);
    const TextSortHead* ha = values.head(a);
    const TextSortHead* hb = values.head(b);
    if (!ha)
        return CompareTextsCaseBlind(x, y);
    const qsizetype prefix = values.commonPrefix();
    if (ha->ascii && hb->ascii) {
        if (ha->word[0] != hb->word[0])
            return ha->word[0] < hb->word[0] ? -1 : 1;
        if (ha->word[1] != hb->word[1])
            return ha->word[1] < hb->word[1] ? -1 : 1;
        // The 16 characters behind the common beginning are equal too.
        const qsizetype known = std::min({prefix + 16, x.size(), y.size()});
        return CompareTextsCaseBlind(x.mid(known), y.mid(known));
    }
    // At least one head met a character outside ASCII, so the full comparison runs, but still
    // behind the common beginning.
    return CompareTextsCaseBlind(x.mid(prefix), y.mid(prefix));
}

// The probe need not share the column's common beginning and has no head, so whole texts are
// compared here.
int CompareWithProbe(const ColumnSortValues& values, std::size_t row, const FieldSortKey& probeKey,
                     QStringView probeText)
{
    if (values.kind == SortText)
        return CompareTextsCaseBlind(values.text(row), probeText);
    return compareKeys(values.kind, values.key(row), probeKey);
}

std::vector<int> SortedOrder(const ColumnSortValues& values, bool descending)
{
    std::vector<int> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    if (values.kind == SortText && !order.empty() && values.head(0)) {
        // The packed heads sit beside the row numbers, so most comparisons touch no text.
        struct Item {
            TextSortHead head;
            int row;
        };
        std::vector<Item> items(order.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i] = {*values.head(i), int(i)};
        const qsizetype prefix = values.commonPrefix();
        auto compare = [&](const Item& a, const Item& b) {
            if (a.head.ascii && b.head.ascii) {
                if (a.head.word[0] != b.head.word[0])
                    return a.head.word[0] < b.head.word[0] ? -1 : 1;
                if (a.head.word[1] != b.head.word[1])
                    return a.head.word[1] < b.head.word[1] ? -1 : 1;
                const QStringView x = values.text(std::size_t(a.row));
                const QStringView y = values.text(std::size_t(b.row));
                const qsizetype known = std::min({prefix + 16, x.size(), y.size()});
                return CompareTextsCaseBlind(x.mid(known), y.mid(known));
            }
            return CompareTextsCaseBlind(values.text(std::size_t(a.row)).mid(prefix),
                                         values.text(std::size_t(b.row)).mid(prefix));
        };
        std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
            const int c = compare(a, b);
            // Descending reverses the test and not the finished order, so equal rows keep their
            // original sequence both ways: "B", "a", "A" gives rows 1, 2, 0 ascending and 0, 1, 2
            // descending.
            return descending ? c > 0 : c < 0;
        });
        for (std::size_t i = 0; i < items.size(); ++i)
            order[i] = items[i].row;
        return order;
    }
    // Texts without heads and the comparable key kinds are sorted here; for other kinds the rows
    // keep their given order.
    if (values.kind == SortText || (values.kind > 0 && values.kind < SortDouble)) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return CompareListColumnItems(values, std::size_t(a), std::size_t(b), descending) < 0;
        });
    }
    return order;
}
