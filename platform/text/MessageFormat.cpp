/*
 * Formats printf-style texts with typed arguments. formatMessage() walks the text and has
 * parseSpec() fill a Spec for each placeholder; render() then picks a formatter by the conversion
 * and the type of the insert, and the field layout comes last. A bad text or insert does not make
 * it fail: unknown placeholders stay as written, and those without a fitting insert appear as
 * "<%d?>" and are passed to the observer. That observer is the only state shared between calls.
 */
#include "MessageFormat.h"

#include "FormatMismatch.h"

#include <QLocale>

#include <atomic>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// A width or precision beyond this comes from a broken text, not from a layout wish;
// capping it keeps "%999999999d" from allocating gigabytes.
constexpr int MaxField = 1024;

// Holds one placeholder's flags and sizes. It must start fresh each time, as parseSpec() sets only
// what it finds.
struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alt = false;
    int width = 0;
    int precision = -1;  // -1: none given
    int bits = 32;       // how negative numbers wrap for unsigned conversions
    char16_t conversion = 0;
};

// Takes ASCII digits only, because parseSpec() subtracts '0' from the code to get the value.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads the placeholder starting after '%' at pos; pos ends after the conversion character.
// False when the text ends before a conversion character.
bool parseSpec(const QString& format, qsizetype& pos, Spec& spec)
{
    const qsizetype n = format.size();
    // A '0' is a flag only here, before the width: "%05d" has the flag and width 5, "%50d" just
    // width 50.
    for (; pos < n; ++pos) {
        const QChar c = format[pos];
        if (c == u'-')
            spec.left = true;
        else if (c == u'+')
            spec.plus = true;
        else if (c == u' ')
            spec.space = true;
        else if (c == u'0')
            spec.zero = true;
        else if (c == u'#')
            spec.alt = true;
        else
            break;
    }
    // Capping at every step prevents overflow while still consuming all the digits: "%5000d" goes
    // 5, 50, 500, 1024. No digits give 0, so "%.f" means precision 0.
    auto readNumber = [&](int& out) {
        long long v = 0;
        while (pos < n && isDigit(format[pos])) {
            v = std::min<long long>(v * 10 + (format[pos].unicode() - u'0'), MaxField);
            ++pos;
        }
        out = int(v);
    };
    readNumber(spec.width);
    if (pos < n && format[pos] == u'.') {
        ++pos;
        readNumber(spec.precision);
    }
    // Length prefixes only matter for wrapping negative values.
    const QStringView rest = QStringView(format).mid(pos);
    // The two-letter prefixes are tested before 'h' and 'l'; otherwise the second 'l' of "%lld"
    // would be taken for the conversion.
    if (rest.startsWith(u"I64")) {
        spec.bits = 64;
        pos += 3;
    } else if (rest.startsWith(u"ll")) {
        spec.bits = 64;
        pos += 2;
    } else if (rest.startsWith(u"hh")) {
        spec.bits = 8;
        pos += 2;
    } else if (pos < n && format[pos] == u'h') {
        spec.bits = 16;
        ++pos;
    } else if (pos < n && (format[pos] == u'l' || format[pos] == u'L' || format[pos] == u'z')) {
        ++pos;  // long is 32 bits in the texts' home; size_t and long double change nothing here
    }
    if (pos >= n)
        return false;
    spec.conversion = format[pos++].unicode();
    // The capital forms are folded here, so render() only has to know 's' and 'c'.
    if (spec.conversion == u'S')
        spec.conversion = u's';
    else if (spec.conversion == u'C')
        spec.conversion = u'c';
    return true;
}

// Width is counted in UTF-16 units, and a body wider than the field is never cut.
QString pad(QString body, const Spec& spec)
{
    const qsizetype missing = spec.width - body.size();
    if (missing <= 0)
        return body;
    return spec.left ? body + QString(missing, u' ') : QString(missing, u' ') + body;
}

// Sign or prefix, then digits, laid out in the field as printf does: the '0' flag
// puts zeros between the prefix and the digits.
QString layoutNumber(const QString& prefix, const QString& digits, const Spec& spec, bool zeroAllowed)
{
    // "%05d" with -42 has prefix "-" and digits "42", so two zeros go between them: "-0042". The
    // '-' flag overrides '0'.
    const qsizetype missing = spec.width - prefix.size() - digits.size();
    if (missing > 0 && spec.zero && !spec.left && zeroAllowed)
        return prefix + QString(missing, u'0') + digits;
    return pad(prefix + digits, spec);
}

QString toDigits(std::uint64_t v, int base, bool upper)
{
    // Base 8 needs the most room of the bases used here, 22 digits for 64 bits, so the conversion
    // cannot run out of space and ec goes unread.
    char buf[72];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, base);
    QString s = QString::fromLatin1(buf, end - buf);
    return upper ? s.toUpper() : s;
}

QString formatInteger(bool negative, std::uint64_t magnitude, const Spec& spec)
{
    const char16_t conv = spec.conversion;
    const bool isSigned = conv == u'd' || conv == u'i';
    if (!isSigned && negative) {
        // Unsigned view of a negative value: two's complement in the length's width.
        std::uint64_t bits = ~magnitude + 1;
        // For -1 all 64 bits are set; "%x" keeps 32 of them, ffffffff, and "%hhx" keeps 8, ff. The
        // test avoids a shift by 64, which is undefined. Values that are not negative skip this
        // block and are not cut to the length.
        if (spec.bits < 64)
            bits &= (std::uint64_t(1) << spec.bits) - 1;
        magnitude = bits;
        negative = false;
    }
    const int base = conv == u'x' || conv == u'X' ? 16 : conv == u'o' ? 8 : 10;
    QString digits = toDigits(magnitude, base, conv == u'X');
    // As in printf, precision 0 prints the value 0 as no digits at all.
    if (spec.precision == 0 && magnitude == 0)
        digits.clear();
    // Precision is the least number of digits: "%.3d" with 7 gives "007".
    if (spec.precision > digits.size())
        digits.prepend(QString(spec.precision - digits.size(), u'0'));
    QString prefix;
    if (isSigned)
        prefix = negative ? QStringLiteral("-") : spec.plus ? QStringLiteral("+") : spec.space ? QStringLiteral(" ") : QString();
    if (spec.alt && base == 16 && magnitude != 0)
        prefix = conv == u'X' ? QStringLiteral("0X") : QStringLiteral("0x");
    // Comes after the precision zeros, which may already supply the leading 0: "%#.3o" with 8 is
    // "010", not "0010".
    if (spec.alt && base == 8 && !digits.startsWith(u'0'))
        digits.prepend(u'0');
    // A given precision switches the '0' flag off: "%08.3d" with 7 gives five spaces and "007".
    return layoutNumber(prefix, digits, spec, spec.precision < 0);
}

QString formatFloating(double v, const Spec& spec)
{
    const char16_t conv = spec.conversion;
    const bool upper = conv == u'E' || conv == u'G';
    // signbit() also catches negative zero, which prints as "-0.000000". The sign is kept apart
    // from the digits so that zero padding can go between them.
    const QString sign = std::signbit(v) ? QStringLiteral("-") : spec.plus ? QStringLiteral("+") : spec.space ? QStringLiteral(" ") : QString();
    const double a = std::fabs(v);
    if (!std::isfinite(a)) {
        QString word = std::isnan(a) ? QStringLiteral("nan") : QStringLiteral("inf");
        // Infinity and NaN are padded with spaces even under the '0' flag, since zeros would make
        // no sense before a word.
        return layoutNumber(sign, upper ? word.toUpper() : word, spec, false);
    }
    const int precision = spec.precision < 0 ? 6 : spec.precision;
    const std::chars_format style = conv == u'f' ? std::chars_format::fixed
                                    : (conv == u'e' || conv == u'E') ? std::chars_format::scientific
                                                                     : std::chars_format::general;
    // 1e308 in fixed notation with the largest precision still fits.
    char buf[320 + MaxField];
    // to_chars() ignores the locale, so the decimal separator is a point everywhere.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, a, style, precision);
    if (ec != std::errc())
        return QStringLiteral("<%?>");
    QString digits = QString::fromLatin1(buf, end - buf);
    // The '#' flag demands a point: 3 becomes "3." with "%#.0f" and "3.e+00" with "%#.0e". This
    // must come before the upper-casing, as it looks for a small 'e'.
    if (spec.alt && !digits.contains(u'.')) {
        const qsizetype exp = digits.indexOf(u'e');
        digits.insert(exp < 0 ? digits.size() : exp, u'.');
    }
    if (upper)
        digits = digits.toUpper();
    return layoutNumber(sign, digits, spec, true);
}

// Atomic because a thread may set the observer while another formats a message.
std::atomic<FormatMismatchObserver> g_mismatchObserver{nullptr};

QString mismatch(const QString& format, qsizetype start, qsizetype end)
{
    const QString placeholder = format.mid(start, end - start);
    // Loaded once, so the observer cannot turn null between the test and the call.
    if (const FormatMismatchObserver observer = g_mismatchObserver.load())
        observer(format, placeholder);
    return u'<' + placeholder + QStringLiteral("?>");
}

// One placeholder with its insert; an empty optional when the insert does not fit.
std::optional<QString> render(const Spec& spec, const FormatArg& arg)
{
    if (arg.isMissing())
        return std::nullopt;
    const FormatArg::Value& v = arg.value();
    // At most one of these is non-null. The 's' branch reaches *fl by elimination, so a new type
    // in FormatArg::Value needs a branch of its own there.
    const auto* text = std::get_if<QString>(&v);
    const auto* si = std::get_if<std::int64_t>(&v);
    const auto* ui = std::get_if<std::uint64_t>(&v);
    const auto* fl = std::get_if<double>(&v);

    switch (spec.conversion) {
    case u's': {
        QString s;
        if (text)
            s = *text;
        else if (si)
            s = QString::number(*si);
        else if (ui)
            s = QString::number(*ui);
        else
            s = QString::number(*fl, 'g', QLocale::FloatingPointShortest);
        if (spec.precision >= 0 && spec.precision < s.size()) {
            s.truncate(spec.precision);
            if (!s.isEmpty() && s.back().isHighSurrogate())
                s.chop(1);  // never leave half a character
        }
        return pad(s, spec);
    }
    case u'c': {
        QString s;
        // Text must be a single UTF-16 unit. A number is taken as a code point, which may give two
        // units; surrogates and values above 0x10FFFF are refused.
        if (text && text->size() == 1)
            s = *text;
        else if (si && *si >= 0 && *si <= 0x10FFFF && !QChar::isSurrogate(char32_t(*si)))
            s = QStringView(QChar::fromUcs4(char32_t(*si))).toString();
        else if (ui && *ui <= 0x10FFFF && !QChar::isSurrogate(char32_t(*ui)))
            s = QStringView(QChar::fromUcs4(char32_t(*ui))).toString();
        else
            return std::nullopt;
        return pad(s, spec);
    }
    case u'd':
    case u'i':
    case u'u':
    case u'x':
    case u'X':
    case u'o':
        // Negating in unsigned arithmetic also works for the smallest int64, whose magnitude, 2 to
        // the power 63, does not fit the signed type. Text and floating-point inserts do not fit
        // these conversions.
        if (si)
            return formatInteger(*si < 0, *si < 0 ? ~std::uint64_t(*si) + 1 : std::uint64_t(*si), spec);
        if (ui)
            return formatInteger(false, *ui, spec);
        return std::nullopt;
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G': {
        // formatFloating() compares with 'f' only; an 'F' passed on would fall through to the
        // general style.
        Spec s = spec;
        if (s.conversion == u'F')
            s.conversion = u'f';
        if (fl)
            return formatFloating(*fl, s);
        // Integers are accepted here as well; beyond 2 to the power 53 the double may be a rounded
        // value.
        if (si)
            return formatFloating(double(*si), s);
        if (ui)
            return formatFloating(double(*ui), s);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Must list the same conversions as the switch in render(). One missing here stays in the text as
// written, and one missing there shows up as a mismatch.
bool isKnownConversion(char16_t c)
{
    return QStringView(u"sdiuxXocfFeEgG").contains(QChar(c));
}

}  // namespace

FormatMismatchObserver setFormatMismatchObserver(FormatMismatchObserver observer)
{
    return g_mismatchObserver.exchange(observer);
}

QString formatMessage(const QString& format, std::span<const FormatArg> args)
{
    QString out;
    out.reserve(format.size() + 16);
    size_t next = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (format[i] != u'%') {
            // The plain run up to the next placeholder in one piece.
            qsizetype end = format.indexOf(u'%', i);
            if (end < 0)
                end = n;
            out += QStringView(format).sliced(i, end - i);
            // Points at the last character consumed, because the loop's ++i still follows; the
            // other branches do the same.
            i = end - 1;
            continue;
        }
        if (i + 1 < n && format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        const qsizetype start = i;
        qsizetype pos = i + 1;
        Spec spec;
        // In "50% more" the space is read as a flag and 'm' is no conversion, so "% m" is copied
        // unchanged. "%*d" stays as text too, since '*' is not read as a width. A text that ends
        // inside a placeholder is copied to its end.
        if (!parseSpec(format, pos, spec) || !isKnownConversion(spec.conversion)) {
            // Not a placeholder we know: keep the text as written, take no insert.
            out += format.mid(start, pos - start);
            i = pos - 1;
            continue;
        }
        i = pos - 1;
        std::optional<QString> piece;
        // With too few arguments piece stays empty and the placeholder is shown as a mismatch.
        // Surplus arguments are ignored.
        if (next < args.size())
            piece = render(spec, args[next]);
        // Advances even when the insert did not fit, so later placeholders keep their own: "%d %s"
        // with the texts "a" and "b" gives "<%d?> b".
        ++next;
        out += piece ? *piece : mismatch(format, start, pos);
    }
    return out;
}
