/*
 * Evaluates address statements by rewriting their text until one number remains.
 * EvalProfileStatement separates the target from the expression, replaces the # names by their
 * values and calls ProfileEvaluator. That resolves parentheses from the inside out, and
 * evaluateFlat with reduce handles the operators of a piece without parentheses. The result goes
 * back through writeName into the address or the scratch variables, which the caller owns and
 * which carry values from one statement to the next.
 */
#include "ProfileExpression.h"

#include "ProfileNumbers.h"

namespace {

enum class Op { Multiply, Divide, Add, Subtract };

// Sums and products are formed unsigned, where wrapping is well defined. Division alone depends on
// the sign and goes through qint32: 4294967290 stands for -6, and divided by 2 it gives the
// pattern of -3.
quint32 apply(Op op, quint32 left, quint32 right)
{
    switch (op) {
    case Op::Multiply:
        return left * right;
    case Op::Divide:
        if (right == 0)
            return left;
        if (left == 0x80000000u && right == 0xFFFFFFFFu)
            return left;  // the one quotient that does not fit wraps to itself
        return quint32(qint32(left) / qint32(right));
    case Op::Add:
        return left + right;
    case Op::Subtract:
        return left - right;
    }
    return left;
}

// Replaces the first "a op b" (op one of the two given) by its value until none is left.
// The left operand is the run of digits before the operator, the right one the signed
// integer after it; both may be empty (0).
void reduce(QString& text, QChar first, Op firstOp, QChar second, Op secondOp)
{
    for (;;) {
        qsizetype at = -1;
        // Taking the leftmost of two operators of equal rank gives the usual order: "10-4+3"
        // becomes "6+3" and then 9.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == first || text[i] == second) {
                at = i;
                break;
            }
        }
        if (at < 0)
            return;
        // In "1+2*3" the operator is at 3 and begin moves to 2, so three characters are replaced
        // and "1+6" remains.
        qsizetype begin = at;
        while (begin > 0 && isAsciiDigit(text[begin - 1]))
            --begin;
        const quint32 left = leadingInteger(QStringView(text).mid(begin, at - begin));
        qsizetype used = 0;
        const quint32 right = leadingInteger(QStringView(text).mid(at + 1), &used);
        const quint32 value = apply(text[at] == first ? firstOp : secondOp, left, right);
        // The value is written unsigned on purpose. "2-5" leaves 4294967293, whereas "-3" would
        // put a new minus sign into the text for the next round to take as an operator.
        text.replace(begin, at + 1 + used - begin, QString::number(value));
    }
}

quint32 evaluateFlat(QString text)
{
    // Products and quotients go first, which gives them precedence. A leading minus is left to the
    // second pass, which reads "-5" as 0-5.
    reduce(text, u'*', Op::Multiply, u'/', Op::Divide);
    reduce(text, u'+', Op::Add, u'-', Op::Subtract);
    qsizetype start = 0;
    while (start < text.size() && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    return leadingInteger(QStringView(text).mid(start));
}

// None stands for an unknown name: reading it gives 0 and writing to it has no effect.
enum class Slot { None, Length, Type, Base, Offs, Frmt, Bit, TrigBit, Ext1, Ext2, Scratch };

struct NameRef {
    Slot slot = Slot::None;
    int scratch = 0;  // 0..4 for Slot::Scratch
};

// Three letters decide, in either case, so "Offs" and "offset" mean the same field. Field names
// are tried before scratch variables, which makes "Len1" the length, while "Var3" selects scratch
// index 2 by its fourth character.
NameRef selectName(QStringView name)
{
    struct Prefix {
        const char16_t* text;
        Slot slot;
    };
    static constexpr Prefix prefixes[] = {
        {u"Len", Slot::Length}, {u"Typ", Slot::Type}, {u"Bas", Slot::Base},   {u"Off", Slot::Offs},
        {u"Frm", Slot::Frmt},   {u"Bit", Slot::Bit},  {u"Tri", Slot::TrigBit},
    };
    // A shorter name gets the null character, which fails the digit test below.
    const QChar fourth = name.size() > 3 ? name[3] : QChar();
    if (name.size() >= 3) {
        const QStringView head = name.left(3);
        for (const Prefix& p : prefixes)
            if (head.compare(QStringView(p.text), Qt::CaseInsensitive) == 0)
                return {p.slot, 0};
        // Any "Ext" name whose fourth character is not 1 means Ext2, a bare "Ext" included.
        if (head.compare(u"Ext", Qt::CaseInsensitive) == 0)
            return {fourth == u'1' ? Slot::Ext1 : Slot::Ext2, 0};
    }
    if (fourth.unicode() >= '1' && fourth.unicode() <= '5')
        return {Slot::Scratch, fourth.unicode() - '1'};
    return {};
}

quint32 readName(const NameRef& ref, const PcAddress& pc, const ProfileRuleState& state)
{
    switch (ref.slot) {
    case Slot::Length:
        return pc.Length;
    case Slot::Type:
        return quint32(pc.Adr_Type);
    case Slot::Base:
        return quint32(pc.Adr_Base);
    case Slot::Offs:
        return quint32(pc.Adr_Offs);
    case Slot::Frmt:
        return quint32(pc.Adr_Frmt);
    case Slot::Bit:
        return quint32(pc.Adr_Bit);
    case Slot::TrigBit:
        return quint32(pc.Adr_Trig_Bit);
    case Slot::Ext1:
        return quint32(pc.Adr_Ext1);
    case Slot::Ext2:
        return quint32(pc.Adr_Ext2);
    case Slot::Scratch:
        return state.scratch[size_t(ref.scratch)];
    case Slot::None:
        break;
    }
    return 0;
}

void writeName(const NameRef& ref, quint32 value, PcAddress& pc, ProfileRuleState& state)
{
    switch (ref.slot) {
    case Slot::Length:
        // Only the low 16 bits fit, so 65541 is stored as 5, while EvalProfileStatement still
        // returns the full value.
        pc.Length = quint16(value);
        break;
    case Slot::Type:
        pc.Adr_Type = qint32(value);
        break;
    case Slot::Base:
        pc.Adr_Base = qint32(value);
        break;
    case Slot::Offs:
        pc.Adr_Offs = qint32(value);
        break;
    case Slot::Frmt:
        pc.Adr_Frmt = qint32(value);
        break;
    case Slot::Bit:
        pc.Adr_Bit = qint32(value);
        break;
    case Slot::TrigBit:
        pc.Adr_Trig_Bit = qint32(value);
        break;
    case Slot::Ext1:
        pc.Adr_Ext1 = qint32(value);
        break;
    case Slot::Ext2:
        pc.Adr_Ext2 = qint32(value);
        break;
    case Slot::Scratch:
        state.scratch[size_t(ref.scratch)] = value;
        break;
    case Slot::None:
        break;
    }
}

// Characters outside this set count as part of the name, so an operator added to the language has
// to be added here too.
bool endsName(QChar c)
{
    return c == u'/' || c == u'+' || c == u'*' || c == u'-' || c == u')' || c == u' ';
}

}  // namespace

int CountParenBalance(QStringView text)
{
    int balance = 0;
    for (QChar c : text) {
        if (c == u'(')
            ++balance;
        else if (c == u')')
            --balance;
    }
    return balance;
}

qint32 ProfileEvaluator(const QString& expression)
{
    if (CountParenBalance(expression) != 0)
        return 0;
    QString text = expression;
    // Innermost group first: the same values as evaluating the first group recursively,
    // without a recursion depth that the text could choose.
    for (;;) {
        const qsizetype close = text.indexOf(u')');
        if (close < 0)
            break;
        // The last "(" before the first ")" encloses a group without further parentheses.
        // "2*(3+(4-1))" becomes "2*(3+3)", then "2*6" and finally 12.
        const qsizetype open = text.lastIndexOf(u'(', close);
        if (open < 0)
            return 0;  // a ")" before its "(" balances in count only
        const quint32 value = evaluateFlat(text.mid(open + 1, close - open - 1));
        text.replace(open, close - open + 1, QString::number(value));
    }
    return qint32(evaluateFlat(text));
}

qint32 EvalProfileStatement(const QString& statement, PcAddress& pc, ProfileRuleState& state)
{
    QString text = statement;
    text.remove(u' ');
    qsizetype eq = text.indexOf(u'=');
    // A statement written in parentheses as a whole: unwrap it.
    while (eq >= 0 && CountParenBalance(QStringView(text).left(eq)) != 0) {
        text = text.size() > 2 ? text.mid(1, text.size() - 2) : QString();
        eq = text.indexOf(u'=');
    }
    QString target = eq < 0 ? QString() : text.left(eq);
    QString expression = eq < 0 ? text : text.mid(eq + 1);
    target.remove(u'(');
    target.remove(u')');
    // Drops the leading "#". A bare expression has an empty target, so nothing is stored for it.
    const QString targetName = target.mid(1);

    // With Adr_Base 10, "#Base*2" becomes "10*2". The inserted digits hold no "#", so each round
    // leaves one name fewer. All names are read before the target is written, so "#Offs=#Offs+1"
    // counts up from the old value.
    for (qsizetype at = expression.indexOf(u'#'); at >= 0; at = expression.indexOf(u'#')) {
        qsizetype end = at + 1;
        while (end < expression.size() && !endsName(expression[end]))
            ++end;
        const NameRef ref = selectName(QStringView(expression).mid(at + 1, end - at - 1));
        expression.replace(at, end - at, QString::number(readName(ref, pc, state)));
    }

    const qint32 value = ProfileEvaluator(expression);
    if (!targetName.isEmpty())
        writeName(selectName(targetName), quint32(value), pc, state);
    return value;
}
