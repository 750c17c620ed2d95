/*
 * Writes PLC address fields as text by a template and reads such a text back into the fields.
 * Writing goes over the template once and gathers pieces and values in two separate lists, then
 * joins them, so a value meets its directive by order and not by place. Reading shortens template
 * and text together from the left. Both directions find the field through fieldOf and end its name
 * at 'U' or '(', and the arithmetic steps in a name are applied forwards when writing and
 * backwards with opposite operators when reading.
 */
#include "AddressFormat.h"

#include "ProfileNumbers.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace {

enum class Field { None, Type, TrigBit, Base, Bit, Offs, Frmt, Length, Ext1, Ext2, Station };

// One or two leading letters decide, in either case, so "B", "Base" and "base" mean the same
// field. The rest of the name, with its arithmetic steps, may follow.
Field fieldOf(QStringView name)
{
    if (name.isEmpty())
        return Field::None;
    // A one-letter name leaves a null character here, which matches no second letter, so "T" gives
    // Type and "B" gives Base.
    const QChar second = name.size() > 1 ? name[1].toUpper() : QChar();
    switch (name[0].toUpper().unicode()) {
    case 'T':
        return second == u'B' || second == u'R' ? Field::TrigBit : Field::Type;
    case 'B':
        return second == u'I' ? Field::Bit : Field::Base;
    case 'O':
        return Field::Offs;
    case 'F':
        return Field::Frmt;
    case 'L':
        return Field::Length;
    case 'E':
        // The digit is searched in the three characters after the E, so both "E2" and "Ext2"
        // select the second extension.
        return name.mid(1, 3).contains(u'2') ? Field::Ext2 : Field::Ext1;
    case 'S':
        return Field::Station;
    default:
        return Field::None;
    }
}

// The station number comes as its own argument because PcAddress does not supply it here.
// Field::None gives 0, but GetPlcFormatString sorts that case out before it calls.
qint32 fieldValue(Field field, const PcAddress& pc, quint16 stationNo)
{
    switch (field) {
    case Field::Type:
        return pc.Adr_Type;
    case Field::TrigBit:
        return pc.Adr_Trig_Bit;
    case Field::Base:
        return pc.Adr_Base;
    case Field::Bit:
        return pc.Adr_Bit;
    case Field::Offs:
        return pc.Adr_Offs;
    case Field::Frmt:
        return pc.Adr_Frmt;
    case Field::Length:
        return pc.Length;
    case Field::Ext1:
        return pc.Adr_Ext1;
    case Field::Ext2:
        return pc.Adr_Ext2;
    case Field::Station:
        return stationNo;
    case Field::None:
        break;
    }
    return 0;
}

// The counterpart of fieldValue. Length and station number are narrowed to 16 bits, so 65537 is
// stored as 1. With a null stationNo a station value is dropped.
void setField(Field field, qint32 value, PcAddress& pc, quint16* stationNo)
{
    switch (field) {
    case Field::Type:
        pc.Adr_Type = value;
        break;
    case Field::TrigBit:
        pc.Adr_Trig_Bit = value;
        break;
    case Field::Base:
        pc.Adr_Base = value;
        break;
    case Field::Bit:
        pc.Adr_Bit = value;
        break;
    case Field::Offs:
        pc.Adr_Offs = value;
        break;
    case Field::Frmt:
        pc.Adr_Frmt = value;
        break;
    case Field::Length:
        pc.Length = quint16(value);
        break;
    case Field::Ext1:
        pc.Adr_Ext1 = value;
        break;
    case Field::Ext2:
        pc.Adr_Ext2 = value;
        break;
    case Field::Station:
        if (stationNo)
            *stationNo = quint16(value);
        break;
    case Field::None:
        break;
    }
}

// The steps between the first "§" of a name and the next one (or the name's end). A character
// that is no operator, and an operator without a number, are passed over.
struct Step {
    char16_t op;
    quint32 n;
};

// "B§*2+1§" gives the steps * 2 and + 1 in that order. A name without "§" gives no steps, which
// makes applyModifier and undoModifier return their value unchanged.
std::vector<Step> modifierSteps(QStringView name)
{
    std::vector<Step> steps;
    const qsizetype first = name.indexOf(u'§');
    if (first < 0)
        return steps;
    const qsizetype second = name.indexOf(u'§', first + 1);
    const QStringView text = name.mid(first + 1, second < 0 ? -1 : second - first - 1);
    for (qsizetype i = 0; i < text.size();) {
        const char16_t op = text[i].unicode();
        // Advancing before the tests makes each pass move on. An operator without digits leaves i
        // at the next character, so "+*2" drops the plus and still reads * 2.
        ++i;
        if (op != u'*' && op != u'+' && op != u'-' && op != u'/')
            continue;
        qsizetype end = i;
        while (end < text.size() && isAsciiDigit(text[end]))
            ++end;
        if (end == i)
            continue;
        steps.push_back({op, leadingInteger(text.mid(i, end - i))});
        i = end;
    }
    return steps;
}

// With "§*2+1§" the value 5 becomes 10, then 11. The arithmetic is unsigned so that an overflow
// wraps instead of being undefined; a division therefore treats a negative value as a large
// positive one. Division by 0 is skipped.
qint32 applyModifier(QStringView name, qint32 value)
{
    quint32 v = quint32(value);
    for (const Step& s : modifierSteps(name)) {
        switch (s.op) {
        case u'*':
            v *= s.n;
            break;
        case u'+':
            v += s.n;
            break;
        case u'-':
            v -= s.n;
            break;
        case u'/':
            if (s.n)
                v /= s.n;
            break;
        }
    }
    return qint32(v);
}

// Takes the steps from last to first: for "§*2+1§" the text value 11 becomes 10, then 5.
// Remainders are lost, so 10 gives 9 and then 4. A "/" step cannot be fully undone either: 5
// written through "/2" is 2 and reads back as 4.
qint32 undoModifier(QStringView name, qint32 value)
{
    quint32 v = quint32(value);
    const std::vector<Step> steps = modifierSteps(name);
    for (auto s = steps.rbegin(); s != steps.rend(); ++s) {
        switch (s->op) {
        case u'*':
            // The division is signed so that negative values keep their sign. The lowest 32-bit
            // value divided by -1 does not fit the type, so that pair is left alone, as is a
            // factor of 0.
            if (s->n && !(v == 0x80000000u && s->n == 0xFFFFFFFFu))
                v = quint32(qint32(v) / qint32(s->n));
            break;
        case u'+':
            v -= s->n;
            break;
        case u'-':
            v += s->n;
            break;
        case u'/':
            v *= s->n;
            break;
        }
    }
    return qint32(v);
}

bool isSkipped(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u' ' || c == u',' || c == u';';
}

void skipSeparators(QString& t)
{
    qsizetype n = 0;
    while (n < t.size() && isSkipped(t[n]))
        ++n;
    t.remove(0, n);
}

// Returns the text's length when neither character occurs, so callers compare the result with the
// size before they index. A small "u" does not end a name.
qsizetype fieldEnd(const QString& t)
{
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i] == u'U' || t[i] == u'(')
            return i;
    return t.size();
}

// Called with the text at its first 'U'; the length of the run is the field's width. A '(' within
// the run counts towards the width too.
qsizetype digitRun(const QString& t)
{
    qsizetype n = 0;
    while (n < t.size() && (t[n] == u'U' || t[n] == u'('))
        ++n;
    return n;
}

// The formatted text is literal pieces and "%0<width>d" directives. Literal text is never
// read as a format: only "%%" means "%". Directives take the values in order, as printf would.
struct Piece {
    bool directive = false;
    QString text;
    int width = 0;
};

// Skipping the second sign of a pair keeps it from starting a new pair: "%%%" gives "%%". A single
// "%" stays.
QString unescapePercent(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'%')
            ++i;
    }
    return out;
}

// The sign counts towards the width: -5 in width 3 is "-05". A number longer than the width is
// written in full, so 1234 in width 3 stays "1234". Widening to 64 bits before negation keeps the
// lowest 32-bit value in range.
QString zeroPadded(qint32 value, int width)
{
    const QString digits = QString::number(value < 0 ? -qint64(value) : qint64(value));
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    const qsizetype pad = width - sign.size() - digits.size();
    return sign + QString(qMax<qsizetype>(pad, 0), u'0') + digits;
}

}  // namespace

// For "DB#BUU" and a base of 7 the pieces are the literal "DB" and a directive of width 2, the
// values hold 7, and the result is "DB07".
int GetPlcFormatString(const QString& formatTemplate, const PcAddress& pc, quint16 stationNo, QString* text,
                       char* extra)
{
    std::vector<Piece> pieces;
    std::vector<qint32> values;
    auto literal = [&pieces](const QString& s) {
        if (!s.isEmpty())
            pieces.push_back({false, s, 0});
    };

    QString t = formatTemplate;
    // The limit counts values waiting for a directive; a choice in parentheses takes its value out
    // again and so does not use it up. Once nine are held, the rest of the template becomes
    // literal text, further markers included.
    while (values.size() < size_t(MaxFormatValues)) {
        const qsizetype hash = t.indexOf(u'#');
        if (hash < 0)
            break;
        literal(t.left(hash));
        t.remove(0, hash + 1);
        skipSeparators(t);
        const qsizetype e = fieldEnd(t);
        const QString name = t.left(e);
        if (!name.isEmpty()) {
            const Field field = fieldOf(name);
            // An unknown first character loses its "#" and is written as it is. Scanning resumes
            // right behind it, so "#-#BU" writes "-" and still handles the base marker.
            if (field == Field::None) {
                literal(name.left(1));
                t.remove(0, 1);
                continue;
            }
            values.push_back(applyModifier(name, fieldValue(field, pc, stationNo)));
        }
        if (e < t.size() && t[e] == u'U') {
            t.remove(0, e);
            const qsizetype run = digitRun(t);
            t.remove(0, run);
            pieces.push_back({true, QString(), int(run)});
        } else if (e < t.size() && t[e] == u'(') {
            // The value just pushed selects the alternative and must leave the list, or the next
            // directive would print it. For "#F(BYTE|WORD|DWORD)" a format of 1 writes "WORD"; a
            // negative value or one past the last alternative writes nothing.
            std::optional<qint32> chosen;
            if (!values.empty()) {
                chosen = values.back();
                values.pop_back();
            }
            const qsizetype close = t.indexOf(u')', e);
            if (close >= 0) {
                const QStringList alternatives = t.mid(e + 1, close - e - 1).split(u'|');
                if (chosen && *chosen >= 0 && *chosen < alternatives.size())
                    literal(alternatives[*chosen]);
                t.remove(0, close + 1);
            } else {
                // Without a closing parenthesis the template is dropped up to the next marker, or
                // to its end if there is none.
                const qsizetype next = t.indexOf(u'#', e);
                t = next < 0 ? QString() : t.mid(next);
            }
        }
        // Neither: the name stays as literal text, its value stays without a directive.
    }
    literal(t);

    QString out;
    size_t next = 0;
    for (const Piece& piece : pieces) {
        if (!piece.directive) {
            out += unescapePercent(piece.text);
            continue;
        }
        // A directive without a value (a marker with an empty name) prints nothing.
        if (next < values.size())
            out += zeroPadded(values[next], piece.width);
        ++next;
    }

    if (extra)
        *extra = char(pc.Adr_Ext2 & 0xFF);
    if (text)
        *text = out;
    return out.isEmpty() ? 0 : 1;
}

// Reading "DB10" by "DB#BUU" passes over "DB", takes two characters for the run and sets the base
// to 10. addressText is taken by value because it is used up on the way.
void GetFromFormat(const QString& formatTemplate, QString addressText, PcAddress& pc, quint16* stationNo)
{
    QString t = formatTemplate;
    QString& a = addressText;
    // Literal text is passed over by its length, so a "(" that the text lacks would shift what
    // follows by one character. Both outer characters of the template go to bring the two back in
    // line.
    if (t.startsWith(u'(') && !a.startsWith(u'('))
        t = t.size() > 2 ? t.mid(1, t.size() - 2) : QString();

    for (;;) {
        const qsizetype p = t.indexOf(u'#');
        // Reading ends when the text is used up; fields of later markers keep the values they had.
        if (p < 0 || p >= a.size())
            break;
        // The literal text before the marker is not compared, only passed over.
        a.remove(0, p);
        t.remove(0, p + 1);
        skipSeparators(t);
        const qsizetype e = fieldEnd(t);
        const QString name = t.left(e);
        // A known field is set even when nothing matches: an unlisted alternative or a marker
        // without digits or choices starts from 0, and the steps are then undone on that 0.
        qint32 value = 0;
        if (e < t.size() && t[e] == u'(') {
            const qsizetype close = t.indexOf(u')', e);
            if (close >= 0) {
                const QStringList alternatives = t.mid(e + 1, close - e - 1).split(u'|');
                t.remove(0, close + 1);
                // The first alternative that begins the text wins, so a longer one must stand
                // before its own prefix: with "(W|WORD)" the text "WORD" gives 0 and leaves "ORD".
                // An empty alternative is passed over because it would match whatever follows.
                for (qsizetype i = 0; i < alternatives.size(); ++i) {
                    const QString& alternative = alternatives[i];
                    if (!alternative.isEmpty() && a.startsWith(alternative, Qt::CaseInsensitive)) {
                        value = qint32(i);
                        a.remove(0, alternative.size());
                        break;
                    }
                }
            } else {
                const qsizetype next = t.indexOf(u'#', e);
                t = next < 0 ? QString() : t.mid(next);
            }
        } else if (e < t.size() && t[e] == u'U') {
            t.remove(0, e);
            const qsizetype run = digitRun(t);
            t.remove(0, run);
            qsizetype used = 0;
            // The width caps what is read, which lets fields stand side by side: "#BUU#OUU" splits
            // "1234" into base 12 and offset 34.
            value = qint32(leadingInteger(QStringView(a).left(run), &used));
            a.remove(0, used);
        }
        if (name.contains(u'§'))
            value = undoModifier(name, value);
        const Field field = fieldOf(name);
        if (field != Field::None) {
            setField(field, value, pc, stationNo);
        } else if (!name.isEmpty()) {
            t.remove(0, 1);
            a.remove(0, 1);
        }
    }
}
