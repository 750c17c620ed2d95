/*
 * Turns the text of code fields into numbers: blanks are dropped, a dash after the first character
 * splits a range, and LeadingNumber reads both sides. In the copy dialog a new text goes through
 * read and then enforceOneRange, which may cut the target down to a single code. accept sends its
 * corrections back through the same setters, so text and numbers stay in step.
 * CharPropertiesFaults keeps no state and just collects message numbers.
 */
#include "CodeFieldInputs.h"

#include <limits>

namespace {

constexpr int FirstCode = 32;
constexpr int LastCode = 255;

QString withoutBlanks(QString text)
{
    text.remove(u' ');
    text.remove(u'\t');
    return text;
}

}  // namespace

// The value is capped at the int maximum after each digit, so a long digit string can overflow
// neither qint64 nor the cast. "-12x" gives -12.
int LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<qint64>(value * 10 + (text[i].unicode() - u'0'), std::numeric_limits<int>::max());
    return int(negative ? -value : value);
}

CopyCharsInput::CopyCharsInput(int currentCode)
{
    read(m_target, QStringLiteral("32"));
    read(m_source, QString::number(currentCode));
}

void CopyCharsInput::read(Field& field, const QString& text)
{
    field.text = text;
    const QString bare = withoutBlanks(text);
    // The search starts at index 1 so that a leading minus stays a sign: "-5" is one code, "5-9"
    // splits into 5 and 9.
    const qsizetype dash = bare.indexOf(u'-', 1);
    field.range = dash > 0;
    field.start = LeadingNumber(bare);
    field.end = field.range ? LeadingNumber(bare.mid(dash + 1)) : 0;
}

void CopyCharsInput::rewrite(bool isTarget, const QString& text)
{
    // Text the dialog writes is read back like typed text.
    if (isTarget)
        setTargetText(text);
    else
        setSourceText(text);
}

void CopyCharsInput::enforceOneRange()
{
    // The rewrite comes back here through setTargetText, but a plain number has no dash after its
    // first character, so it ends there.
    if (m_source.range && m_target.range)
        rewrite(true, QString::number(m_target.start));
}

void CopyCharsInput::setTargetText(const QString& text)
{
    read(m_target, text);
    enforceOneRange();
}

void CopyCharsInput::setSourceText(const QString& text)
{
    read(m_source, text);
    enforceOneRange();
}

// Makes one correction per call, the start before the end. A bad start replaces the whole text, so
// "300-400" becomes "255", while "40-300" becomes "40-255".
bool CopyCharsInput::clamp(Field& field, bool isTarget)
{
    if (field.start > LastCode) {
        rewrite(isTarget, QString::number(LastCode));
        return true;
    }
    if (field.start < FirstCode) {
        rewrite(isTarget, QString::number(FirstCode));
        return true;
    }
    if (field.range && field.end > LastCode) {
        rewrite(isTarget, QStringLiteral("%1-%2").arg(field.start).arg(LastCode));
        return true;
    }
    if (field.range && field.end < FirstCode) {
        rewrite(isTarget, QStringLiteral("%1-%2").arg(field.start).arg(FirstCode));
        return true;
    }
    return false;
}

bool CopyCharsInput::accept()
{
    // Both clamps run before the results are joined; a short-circuit would leave the source
    // uncorrected when the target was wrong.
    const bool targetClamped = clamp(m_target, true);
    const bool sourceClamped = clamp(m_source, false);
    return !targetClamped && !sourceClamped;
}

CodeRangeInput::CodeRangeInput(bool range)
    : m_range(range), m_text(range ? QStringLiteral("128-255") : QStringLiteral("65")), m_start(range ? 128 : 65),
      m_end(range ? 255 : -1)
{
}

void CodeRangeInput::setText(const QString& text)
{
    m_text = text;
    const QString bare = withoutBlanks(text);
    const qsizetype dash = bare.indexOf(u'-', 1);
    m_start = LeadingNumber(bare);
    if (dash < 0) {
        m_end = 0;
    } else if (m_range) {
        m_end = LeadingNumber(bare.mid(dash + 1));
    } else {
        m_end = 0;
        // A single-code field cuts a typed range to its start: "65-70" becomes "65". The nested
        // call finds no dash and goes no deeper.
        setText(QString::number(m_start));
    }
}

// The checks are independent, so one call can return several numbers: 9, 0, 5, 4 gives 9067, 9068,
// 9069 and 9070.
QList<unsigned> CharPropertiesFaults(int horPixel, int horBytes, int verPixel, int lineDistance)
{
    QList<unsigned> faults;
    if (horBytes < 1 || horBytes > 5)
        faults.append(9067);
    if (horPixel < 6 || horPixel > 8)
        faults.append(9068);
    if (verPixel < 6)
        faults.append(9069);
    if (verPixel > lineDistance)
        faults.append(9070);
    return faults;
}
