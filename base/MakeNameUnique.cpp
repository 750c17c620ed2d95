#include "MakeNameUnique.h"

#include "CDaoUserRecordset.h"
#include "NameCaseKey.h"
#include "NameCounterMemo.h"
#include "TableNameIndex.h"

#include <algorithm>

namespace {

constexpr int kMaxName = 31;
constexpr int kMaxWidth = 9;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Cut to n characters, never between the halves of a surrogate pair.
QString cut(const QString& text, int n)
{
    if (text.size() <= n)
        return text;
    qsizetype keep = n;
    if (text[keep - 1].isHighSurrogate())
        --keep;
    return text.left(keep);
}

// The value with at least width digits, written into digits (room for 20); its length.
int writeNumber(qint64 value, int width, char16_t* digits)
{
    char16_t reversed[20];
    int n = 0;
    do {
        reversed[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 20);
    int at = 0;
    for (int pad = width - n; pad > 0 && at < 20 - n; --pad)
        digits[at++] = u'0';
    while (n > 0)
        digits[at++] = reversed[--n];
    return at;
}

// The stem followed by the value with at least width digits, built in one string.
void setCandidate(QString& buffer, const QString& stem, qint64 value, int width)
{
    char16_t digits[20];
    const int n = writeNumber(value, width, digits);
    buffer.resize(stem.size() + n);
    QChar* out = buffer.data();
    std::copy(stem.cbegin(), stem.cend(), out);
    std::copy(digits, digits + n, reinterpret_cast<char16_t*>(out + stem.size()));
}

bool writtenAs(QStringView text, qint64 value, int width)
{
    char16_t digits[20];
    const int n = writeNumber(value, width, digits);
    return text == QStringView(digits, n);
}

// Names from the record layer go through the rule as soon as the library is loaded.
const bool g_installed = [] {
    CDaoUserRecordset::SetNameUniquifier([](CDaoUserRecordset& set, QString& name) {
        MakeNameUnique(set, name);
    });
    return true;
}();

int digitsOf(qint64 value)
{
    int n = 1;
    while (value >= 10) {
        value /= 10;
        ++n;
    }
    return n;
}

}  // namespace

QString MakeNameUnique(const QString& name, const std::function<bool(const NameCandidate&)>& taken,
                       NameCounterMemo* memo)
{
    QString buffer = cut(name, kMaxName);
    int numberAt = -1;
    int width = 1;
    qint64 value = 0;
    // The trailing number; the first two characters never belong to it.
    if (buffer.size() >= 3) {
        int i = int(buffer.size()) - 1;
        while (i >= 2 && isDigit(buffer[i]))
            --i;
        if (i < buffer.size() - 1) {
            numberAt = i + 1;
            const int run = int(buffer.size()) - numberAt;
            width = std::min(run, kMaxWidth);
            for (int k = numberAt; k < buffer.size() && value < 100000000000000000LL; ++k)
                value = value * 10 + (buffer[k].unicode() - u'0');
        }
    }
    if (numberAt < 0) {
        buffer = cut(buffer, kMaxName - 2) + QStringLiteral("_0");
        numberAt = int(buffer.size()) - 1;
        value = 0;
        width = 1;
    }

    // The stem changes only when the number moves left.
    QString stem;
    QString stemKey;
    NameCounterMemo::Runs* runsOfWidth = nullptr;
    NameCounterMemo::Runs* runsOfDigits = nullptr;
    auto takeStem = [&] {
        stem = buffer.left(numberAt);
        stemKey = nameCaseKey(stem);
        if (memo) {
            runsOfWidth = &memo->runs(stemKey, width);
            runsOfDigits = &memo->runs(stemKey, 1);
        }
    };
    // A value with at least width digits is written alike for every width up to that.
    auto runsFor = [&](qint64 v) { return digitsOf(v) >= width ? runsOfDigits : runsOfWidth; };
    takeStem();

    bool counted = writtenAs(QStringView(buffer).mid(numberAt), value, width);
    for (;;) {
        if (!taken(NameCandidate{buffer, counted, stemKey, width, value}))
            return buffer;
        if (memo && counted)
            NameCounterMemo::noteTaken(*runsFor(value), value);
        ++value;
        if (memo) {
            // Hop over every run known to be taken (a run may end where the digits reach
            // the width and go on among the values written without padding).
            for (qint64 next = NameCounterMemo::skip(*runsFor(value), value); next != value;
                 next = NameCounterMemo::skip(*runsFor(value), value))
                value = next;
        }
        setCandidate(buffer, stem, value, width);
        if (buffer.size() > kMaxName) {
            numberAt -= int(buffer.size()) - kMaxName;
            if (numberAt < 0)
                return name;
            if (numberAt > 1 && buffer[numberAt] == u'_')
                buffer[numberAt - 1] = u'_';
            buffer = buffer.left(numberAt) + QString::number(value);
            takeStem();
        }
        counted = true;
    }
}

QString MakeNameUnique(const QString& name, const std::function<bool(const QString&)>& taken)
{
    return MakeNameUnique(name, [&](const NameCandidate& c) { return taken(c.text); }, nullptr);
}

void MakeNameUnique(CDaoUserRecordset& set, QString& name)
{
    if (set.OpenTest() != 0)
        return;
    TableNameIndex* index = TableNameIndex::of(set);
    // Only a name that exists exactly as given is a clash.
    if (!index || !index->hasExact(name))
        return;
    name = MakeNameUnique(name, [index](const NameCandidate& c) { return index->isTaken(c); }, &index->memo());
}
