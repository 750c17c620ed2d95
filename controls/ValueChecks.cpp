/*
 * Checks typed numbers in two ways. ValidateValueByDataType works on plain strings: it parses the
 * value, tests it against its type and then against the limits, and answers a code. The DDX and
 * DDV functions work inside a CDataExchange, where a bad entry shows a message and marks the
 * exchange as failed. The integer bounds come from one table, which GetDataTypeRange shares.
 * DDV_MaxCharsMsg acts on the exchange's last control, so it has to follow the transfer of that
 * control.
 */
#include "ValueChecks.h"

#include "DataExchange.h"
#include "HostFunctions.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QLineEdit>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <limits>

namespace {

constexpr unsigned TextNotANumber = 13;
constexpr unsigned TextTooLong = 14;
constexpr unsigned TextOutOfRange = 51473;
constexpr unsigned TextAboveMaximum = 51522;
constexpr unsigned TextBelowMinimum = 51567;
constexpr unsigned TextMinimumAboveMaximum = 51521;
// GetDataTypeRange reports these two bounds for a float. They are narrower than the pair below,
// which ValidateValueByDataType tests against.
constexpr double kFloatMinimum = -8.43e37;
constexpr double kFloatMaximum = 3.37e38;
constexpr double kFloatSmallest = 1.175494351e-38;
constexpr double kFloatLargest = 3.402823466e38;
// Indexed by the number of decimals, 0 to 8; a larger index would read past the end.
constexpr double kDivisors[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

const QString None = QStringLiteral("none");

void error(unsigned textId, const FormatArg& a = {}, const FormatArg& b = {})
{
    DisplayUserMessage(textId, CaptionError, MessageBox::Ok, a, b, QString());
}

// The whole text as a number in the C locale (blanks around it allowed); nullopt when
// any of it is not part of the number.
std::optional<double> readNumber(const QString& text)
{
    QByteArray bytes = text.trimmed().toLatin1();
    // std::from_chars does not accept a leading plus sign, so it is taken off first.
    if (bytes.startsWith('+'))
        bytes.remove(0, 1);
    if (bytes.isEmpty())
        return std::nullopt;
    double value = 0;
    const char* end = bytes.constData() + bytes.size();
    const auto [ptr, ec] = std::from_chars(bytes.constData(), end, value, std::chars_format::general);
    // Reading must stop exactly at the end, which refuses "12abc". The general format also reads
    // "inf" and "nan", hence the test for a finite value.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Integer types: the value rounded half away from zero, written back.
double roundBack(double parsed, QString& text, bool unsignedForm)
{
    // 2.5 becomes 3 and -2.5 becomes -3. The sign is put on by hand: -0.4 rounds to zero and gives
    // "0" in the signed form but "-0" in the unsigned form, which keeps the sign of what was
    // typed.
    const double rounded = std::round(parsed);
    const QString magnitude = QString::number(std::fabs(rounded), 'f', 0);
    if (unsignedForm)
        text = (parsed < 0 ? QStringLiteral("-") : QString()) + magnitude;
    else
        text = (rounded < 0 ? QStringLiteral("-") : QString()) + magnitude;
    return rounded;
}

// The bounds of one integer type, the message numbers for a value below or above them, and how the
// value is compared.
struct IntegerRange {
    double minimum;
    double maximum;
    unsigned below;
    unsigned above;
    bool unsignedForm;
    bool roundedBounds;  // compare the rounded value (else the value as typed)
};

// Null means that the type is not an integer type; the caller decides whether that is an error.
const IntegerRange* integerRange(int type)
{
    static const IntegerRange ranges[] = {
        {-32768, 32767, 51511, 51512, false, true},
        {0, 65535, 51513, 51514, true, true},
        {-2147483648.0, 2147483647.0, 51515, 51516, false, false},
        {0, 4294967295.0, 51517, 51518, true, true},
    };
    return type >= 1 && type <= 4 ? &ranges[type - 1] : nullptr;
}

// The variable exists only to run the lambda during static initialization, which registers the
// function under its name.
[[maybe_unused]] const bool g_exported = [] {
    registerHostFunction("g_DDV_MinMaxInt", reinterpret_cast<void*>(&g_DDV_MinMaxInt));
    return true;
}();

}  // namespace

// The value's own range comes first, then the limits. An empty value skips the type checks, so an
// unknown type is noticed only when there is a value.
int ValidateValueByDataType(int type, QString& valueText, const QString& maximum, const QString& minimum)
{
    QString text = valueText.isEmpty() ? None : valueText;
    std::optional<double> value;
    if (text != None) {
        value = readNumber(text);
        if (!value) {
            error(TextNotANumber);
            return -10;
        }
        if (const IntegerRange* range = integerRange(type)) {
            const double parsed = *value;
            value = roundBack(parsed, text, range->unsignedForm);
            valueText = text;
            // Type 1 accepts 32767.4 because it is compared as 32767, while type 3 compares the
            // value as typed and refuses 2147483647.4. The unsigned types test the lower bound
            // with the typed value, so -0.4 is below the range although it rounds to zero.
            const double belowTest = range->unsignedForm ? parsed : (range->roundedBounds ? *value : parsed);
            const double aboveTest = range->roundedBounds ? *value : parsed;
            if (belowTest < range->minimum) {
                error(range->below);
                return -11;
            }
            if (aboveTest > range->maximum) {
                error(range->above);
                return -12;
            }
        } else if (type == 11) {
            // Only the float-format test looks at the magnitude; the limits see the sign.
            const double magnitude = std::fabs(*value);
            if (magnitude >= kFloatSmallest && magnitude > kFloatLargest) {
                error(51520);
                return -12;
            }
            // Zero is allowed; 1e-39 is not zero but below the smallest magnitude, so it gives
            // -13.
            if (magnitude != 0 && magnitude < kFloatSmallest) {
                error(51519);
                return -13;
            }
        } else if (type != 12) {
            return -10;
        }
    }
    std::optional<double> high;
    std::optional<double> low;
    // An absent limit stays nullopt and switches off the comparisons that need it. An unreadable
    // limit gives the same message and code as an unreadable value.
    for (auto [limitText, limit] : {std::pair{&maximum, &high}, std::pair{&minimum, &low}}) {
        if (limitText->isEmpty() || *limitText == None)
            continue;
        *limit = readNumber(*limitText);
        if (!*limit) {
            error(TextNotANumber);
            return -10;
        }
    }
    if (high && value && *value > *high) {
        DisplayUserMessage(TextAboveMaximum, CaptionError, MessageBox::Ok);
        return -15;
    }
    if (low && value && *low > *value) {
        DisplayUserMessage(TextBelowMinimum, CaptionError, MessageBox::Ok);
        return -15;
    }
    // Reached only when there is no value: with the minimum above the maximum, any value already
    // fails one of the two tests above.
    if (high && low && *low > *high) {
        error(TextMinimumAboveMaximum);
        return -14;
    }
    return 0;
}

void GetDataTypeRange(int type, double& minimum, double& maximum, int decimals)
{
    minimum = 0;
    maximum = 0;
    if (type == 11) {
        minimum = kFloatMinimum;
        maximum = kFloatMaximum;
        return;
    }
    const IntegerRange* range = integerRange(type);
    // Both bounds stay 0 for a type without a range. Type 1 with 2 decimals gives -327.68 to
    // 327.67, and negative decimals count as 0.
    if (!range || decimals > 8)
        return;
    const double divisor = kDivisors[decimals < 0 ? 0 : decimals];
    minimum = range->minimum / divisor;
    maximum = range->maximum / divisor;
}

void DDX_TextUInt(CDataExchange* dx, int id, quint32& value, const char* format)
{
    // After an earlier failure nothing is transferred, so the user gets no second message.
    if (dx->failed())
        return;
    if (!dx->m_bSaveAndValidate) {
        QString text = QString::number(value);
        DDX_Text(dx, id, text);
        return;
    }
    QString text;
    DDX_Text(dx, id, text);
    // Only the first 32 characters are looked at.
    const QByteArray bytes = text.left(32).toLatin1();
    QByteArray conversion(format ? format : "u");
    const bool shortSize = conversion.startsWith('s');
    // One size letter is dropped. What remains is signed only when it is exactly "d"; everything
    // else is read as unsigned.
    if (conversion.startsWith('l') || shortSize)
        conversion.remove(0, 1);
    const bool isSigned = conversion == "d";
    const char* p = bytes.constData();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool ok = *p != '\0';
    char* end = nullptr;
    long long number = 0;
    if (ok && isSigned) {
        number = std::strtoll(p, &end, 10);
    } else if (ok) {
        // std::strtoull accepts a minus sign and wraps the number around, so "-1" has to be
        // refused before the call.
        if (*p == '-')
            ok = false;
        else
            number = static_cast<long long>(std::strtoull(p, &end, 10));
    }
    // Refuses a text without digits, and a zero that does not start with the digit 0, such as
    // "-0".
    if (ok && (end == p || (number == 0 && *p != '0')))
        ok = false;
    if (ok) {
        while (*end == ' ' || *end == '\t')
            ++end;
        ok = *end == '\0';
    }
    if (ok && isSigned)
        ok = number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max();
    // A number too large for long long turns negative in the cast above, so the lower test catches
    // it.
    if (ok && !isSigned)
        ok = number >= 0 && number <= std::numeric_limits<quint32>::max();
    if (ok && shortSize)
        ok = number >= std::numeric_limits<qint16>::min() && number <= std::numeric_limits<qint16>::max();
    if (!ok) {
        error(TextNotANumber);
        dx->Fail();
        return;
    }
    // In the signed form a negative number is stored modulo 2^32: -5 becomes 4294967291. On
    // failure value is not touched.
    value = quint32(number);
}

void DDX_TextUInt2(CDataExchange* dx, int id, quint32& value, const char* format)
{
    DDX_TextUInt(dx, id, value, format);
}

// Does nothing in load mode, which is why the range checks can call it without testing the mode.
// The format is only searched for a 'u' to choose between unsigned and signed output.
void FailRangeMessage(CDataExchange* dx, double minimum, double maximum, const char* format, unsigned messageId)
{
    if (!dx || !dx->m_bSaveAndValidate)
        return;
    const bool isUnsigned = QByteArray(format).contains('u');
    auto text = [isUnsigned](double v) {
        return isUnsigned ? QString::number(qulonglong(v)) : QString::number(qlonglong(v));
    };
    error(messageId, text(minimum), text(maximum));
    dx->Fail();
}

bool DDX_IntInRange(CDataExchange* dx, QLineEdit* edit, int minimum, int maximum, int& value)
{
    dx->PrepareEditCtrl(edit);
    bool ok = false;
    // toInt also fails for "12.5" and for numbers beyond int, so these end in the range message as
    // well; value then keeps its old content.
    const int typed = edit->text().trimmed().toInt(&ok);
    if (!ok || typed < minimum || typed > maximum) {
        FailRangeMessage(dx, minimum, maximum, "%ld", TextOutOfRange);
        return false;
    }
    value = typed;
    return true;
}

// The value comes back even when it is out of range, so the caller has to look at the exchange to
// learn of a failure.
extern "C" long g_DDV_MinMaxInt(CDataExchange* dx, long value, long minimum, long maximum)
{
    if (value < minimum || value > maximum)
        FailRangeMessage(dx, double(minimum), double(maximum), "%ld", TextOutOfRange);
    return value;
}

void DDV_MinMaxUInt(CDataExchange* dx, quint32 value, quint32 minimum, quint32 maximum)
{
    // A double holds every quint32 exactly, so the bounds in the message are the ones tested.
    if (value < minimum || value > maximum)
        FailRangeMessage(dx, double(minimum), double(maximum), "%lu", TextOutOfRange);
}

void DDV_MaxCharsMsg(CDataExchange* dx, const QString& text, int maximum)
{
    if (dx->failed())
        return;
    if (dx->m_bSaveAndValidate && text.size() > maximum) {
        error(TextTooLong, QString::number(maximum));
        dx->Fail();
        return;
    }
    // Reached in load mode, and in save mode when the text fits.
    LimitText(dx->lastControl(), maximum);
}
