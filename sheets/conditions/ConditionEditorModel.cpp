#include "ConditionEditorModel.h"

#include "CNameList.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "UserMessages.h"
#include "UserPrompts.h"

// Allows a sign in first place and one point that is not last: "-3.5" and ".5" pass, "5." and
// "1.2.3" fail. Digits are ASCII only, and an exponent or a comma is refused.
bool IsConstantNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    int points = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if ((c == u'+' || c == u'-') && i == 0)
            continue;
        if (c == u'.') {
            if (++points > 1 || i == text.size() - 1)
                return false;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

ConditionEditorModel::ConditionEditorModel(CVisuDoc* doc, const Options& options) : m_doc(doc), m_options(options)
{
    ResetNewCondition();
}

// The new condition starts with two constants. Where an element is needed its id is -1, so the
// check refuses it until one is chosen.
void ConditionEditorModel::ResetNewCondition()
{
    m_scratch = svCondition();
    m_scratch.MibType = 'A';
    m_scratch.MibID = m_options.element ? -1 : 0;
    m_scratch.MibType1 = 'K';
    m_scratch.MibType2 = 'K';
    m_scratchColour = svColor();
    m_scratchColour.BgColor = 15;
}

// Gives an empty string for another letter, a missing document or name list, an id of 0 or less,
// or an id not in the list.
QString ConditionEditorModel::variableName(char type, qint32 id) const
{
    DocTable table = TabAmib;
    switch (type) {
    case 'A': table = TabAmib; break;
    case 'D': table = TabDmib; break;
    case 'S': table = TabSmib; break;
    default: return QString();
    }
    CNameList* names = m_doc ? m_doc->nameList(table) : nullptr;
    const QString* name = names && id > 0 ? names->Find(long(id)) : nullptr;
    return name ? *name : QString();
}

QString ConditionEditorModel::operandText(quint8 type, const QString& value, const QString& editName) const
{
    if (type == 'K')
        return value;
    if (describeFromEdit)
        return editName;
    return variableName(char(type), value.toInt());
}

// Unpacks Condition: bits 0-2 hold the first operator, bits 3-5 the second, and 0x40 means "or".
// With 81 the operators are 1 and 2, joined by " || ". Whether a comparison appears depends on its
// operand text being non-empty, not on its operator.
QString ConditionEditorModel::DescribeCondition(const svCondition& c) const
{
    QString element;
    if (!m_options.element)
        element = loadText(TextFieldValue);
    else if (describeFromEdit)
        element = edit.elementName;
    else
        element = variableName(char(c.MibType), c.MibID);
    auto comparison = [&](int op, quint8 type, const QString& value, const QString& editName) {
        return element + u' ' + loadText(TextOperators + unsigned(op)) + u' ' + operandText(type, value, editName);
    };
    const QString mib1 = c.Mib1.toString();
    const QString mib2 = c.Mib2.toString();
    QString first, second;
    if (!mib1.isEmpty())
        first = comparison(c.Condition & 7, c.MibType1, mib1, edit.name1);
    if (!mib2.isEmpty())
        second = comparison((c.Condition >> 3) & 7, c.MibType2, mib2, edit.name2);
    if (!first.isEmpty() && !second.isEmpty())
        return first + ((c.Condition & 0x40) ? QStringLiteral(" || ") : QStringLiteral(" && ")) + second;
    return first.isEmpty() ? second : first;
}

QStringList ConditionEditorModel::Lines() const
{
    QStringList lines{loadText(TextNewLine)};
    for (const svCondition& c : conditions)
        lines.append(DescribeCondition(c));
    return lines;
}

void ConditionEditorModel::SelectLine(int line)
{
    // Cleared before ShowCondition, which may set it again for a condition the device cannot show
    // as stored.
    unacceptedEdit = false;
    // A line outside the list falls back to the new condition and empties it.
    if (line <= 0 || line > int(conditions.size())) {
        m_line = 0;
        ResetNewCondition();
    } else {
        m_line = line;
    }
    ShowCondition();
}

void ConditionEditorModel::ShowCondition()
{
    const svCondition& r = current();
    ConditionEdit e;
    e.elementType = char(r.MibType);
    e.elementId = r.MibID;
    e.elementName = variableName(e.elementType, r.MibID);
    e.op1 = r.Condition & 7;
    e.op2 = (r.Condition >> 3) & 7;
    auto operand = [&](quint8 type, const QString& value, char& t, QString& text, qint32& var, QString& name) {
        t = char(type);
        // A variable's id is stored as decimal text, so "57" becomes var 57 and the name is looked
        // up from it. An empty constant is shown as "0".
        if (type == 'A' || type == 'D') {
            var = value.toInt();
            name = variableName(t, var);
        } else {
            text = value.isEmpty() ? QStringLiteral("0") : value;
        }
    };
    operand(r.MibType1, r.Mib1.toString(), e.type1, e.text1, e.var1, e.name1);
    operand(r.MibType2, r.Mib2.toString(), e.type2, e.text2, e.var2, e.name2);
    bool unaccepted = false;
    if (m_options.element) {
        const bool second = (r.State & 0x40) != 0;
        e.action = second && m_options.secondAction ? 1 : 0;
        // The stored action needs an attribute this device lacks. It is shown as the first action
        // and marked unaccepted, since the display now differs from the record.
        if (e.action == 1 && !m_options.specialAttribute) {
            e.action = 0;
            unaccepted = true;
        }
    }
    // A join counts only between two used comparisons; otherwise it is 2 whatever bit 0x40 says.
    e.join = e.op1 != 0 && e.op2 != 0 ? ((r.Condition & 0x40) ? 1 : 0) : 2;
    if (m_options.colours) {
        const svColor& colour = m_line > 0 ? colours[std::size_t(m_line - 1)] : m_scratchColour;
        e.foreground = colour.FgColor;
        e.background = colour.BgColor;
        e.special = (colour.Attrib & 0x40) != 0;
    }
    edit = e;
    if (unaccepted)
        unacceptedEdit = true;
}

void ConditionEditorModel::SetOperator(int which, int index)
{
    (which == 1 ? edit.op1 : edit.op2) = index;
    // With one comparison left there is nothing to join, and a later second operator then forces a
    // new choice of join.
    if (index == 0)
        edit.join = 2;
    MarkEdited();
}

// The variable is dropped because its id belongs to the old type's table; the constant text is
// left as it was.
void ConditionEditorModel::SetOperandType(int which, char letter)
{
    if (which == 1) {
        edit.type1 = letter;
        edit.var1 = 0;
        edit.name1.clear();
    } else {
        edit.type2 = letter;
        edit.var2 = 0;
        edit.name2.clear();
    }
    MarkEdited();
}

void ConditionEditorModel::SetElementType(char letter)
{
    edit.elementType = letter;
    edit.elementId = -1;
    edit.elementName.clear();
    MarkEdited();
}

// The left side decides whether constants must be numbers: the element's type, or the type from
// the callback, with 'A' assumed when no callback is set.
bool ConditionEditorModel::numberRuleApplies() const
{
    const char type = m_options.element ? edit.elementType : (numberRuleType ? numberRuleType() : 'A');
    return type == 'A' || type == 'D';
}

// Returns 1 when the edit can be stored, or 0 with the first failure found. Message 0 means the
// refusal is silent and control 0 that no control is named. The caller may pass null if it needs
// only the result.
int ConditionEditorModel::CheckCondition(ConditionFailure* failure) const
{
    ConditionFailure local;
    ConditionFailure& fail = failure ? *failure : local;
    fail = ConditionFailure();
    auto failWith = [&](unsigned message, int control) {
        fail.message = message;
        fail.control = control;
        return 0;
    };
    if (m_options.element) {
        if (edit.elementType != 'A' && edit.elementType != 'D')
            return failWith(0, 0);
        if (edit.elementId <= 0)
            return failWith(0, m_options.idElement);
    }
    if (edit.op1 == 0 && edit.op2 == 0)
        return failWith(TextNoOperator, 0);
    // Two comparisons need an explicit choice; join 2 is what SetOperator leaves after one was
    // switched off.
    if (edit.op1 != 0 && edit.op2 != 0 && edit.join == 2)
        return failWith(TextNoJoin, 0);
    auto operand = [&](char type, const QString& text, qint32 var, int constantId, int variableId) {
        if (type == 'K') {
            if (text.isEmpty() || text.size() > m_options.constantLimit)
                return failWith(TextConstantLength, constantId);
            if (numberRuleApplies() && !IsConstantNumber(text))
                return failWith(TextNotNumber, constantId);
            return 1;
        }
        if (type == 'A' || type == 'D')
            return var > 0 ? 1 : failWith(0, variableId);
        return failWith(0, 0);
    };
    // An operand whose operator is 0 is not checked, as its value is discarded on accept.
    if (edit.op1 != 0 && !operand(edit.type1, edit.text1, edit.var1, m_options.idConstant1, m_options.idVariable1))
        return 0;
    if (edit.op2 != 0 && !operand(edit.type2, edit.text2, edit.var2, m_options.idConstant2, m_options.idVariable2))
        return 0;
    return 1;
}

bool ConditionEditorModel::AcceptCondition()
{
    ConditionFailure failure;
    if (!CheckCondition(&failure)) {
        if (failure.message)
            DisplayUserMessage(failure.message, CaptionError, MessageBox::IconError,
                               failure.message == TextConstantLength ? FormatArg(m_options.constantLimit) : FormatArg());
        return false;
    }
    svCondition& r = currentRef();
    if (m_options.element) {
        r.MibType = quint8(edit.elementType);
        r.MibID = edit.elementId;
    }
    auto operand = [&](int op, char type, const QString& text, qint32 var, FixedText<32>& mib, quint8& mibType) {
        // An unused comparison loses its value too, since DescribeCondition would otherwise still
        // print it.
        if (op == 0) {
            mib = QString();
            mibType = 'K';
            return;
        }
        mibType = quint8(type);
        mib = type == 'K' ? text.left(31) : QString::number(var);
    };
    operand(edit.op1, edit.type1, edit.text1, edit.var1, r.Mib1, r.MibType1);
    operand(edit.op2, edit.type2, edit.text2, edit.var2, r.Mib2, r.MibType2);
    // Packs the two operators and the join: operators 2 and 3 with "or" give 2 + 24 + 64 = 90.
    // Join 2 does not fit the single bit and is stored as 0.
    r.Condition = quint8(edit.op1 + 8 * edit.op2 + (edit.join == 2 ? 0 : edit.join * 64));
    if (m_options.element) {
        const bool second = m_options.secondAction && edit.action == 1 && m_options.specialAttribute;
        // Changes bit 0x40 alone and keeps the rest of State.
        r.State = quint8(second ? (r.State | 0x40) : (r.State & ~0x40));
        r.ColorID = 0;
    }
    svColor* colour = nullptr;
    if (m_options.colours) {
        colour = m_line > 0 ? &colours[std::size_t(m_line - 1)] : &m_scratchColour;
        colour->FgColor = quint8(edit.foreground);
        colour->BgColor = quint8(edit.background);
        colour->Attrib = quint8(edit.special ? (colour->Attrib | 0x40) : (colour->Attrib & ~0x40));
    }
    unacceptedEdit = false;
    if (m_options.markModifiedOnAccept) {
        modified = true;
        listChanged = true;
    }
    if (m_line == 0) {
        conditions.push_back(r);
        if (colour)
            colours.push_back(*colour);
    }
    m_line = 0;
    ResetNewCondition();
    ShowCondition();
    return true;
}

bool ConditionEditorModel::DeleteSelected()
{
    if (m_line <= 0)
        return false;
    if (DisplayUserMessage(TextDelete, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion) != Answer::Yes)
        return false;
    const std::size_t at = std::size_t(m_line - 1);
    if (m_options.colours) {
        // Removed rows are kept with their colours for StoreColorConditions to hand to the field,
        // and must be copied before the erase.
        removedConditions.push_back(conditions[at]);
        removedColours.push_back(colours[at]);
        colours.erase(colours.begin() + qsizetype(at));
    } else {
        modified = true;
        listChanged = true;
    }
    conditions.erase(conditions.begin() + qsizetype(at));
    SelectLine(m_line - 1);
    return true;
}

// False means nothing changed: the same line, a line outside the list, or a refusal. The page then
// skips its redraw.
bool ConditionEditorModel::ClickLine(int line)
{
    if (line == m_line || line < 0 || line > int(conditions.size()))
        return false;
    if (unacceptedEdit && DisplayUserMessage(TextUnaccepted, CaptionUnaccepted,
                                             MessageBox::YesNo | MessageBox::IconQuestion) != Answer::Yes)
        return false;
    SelectLine(line);
    return true;
}

bool ConditionEditorModel::LeavePage()
{
    if (!unacceptedEdit)
        return true;
    if (DisplayUserMessage(TextUnaccepted, CaptionUnaccepted, MessageBox::YesNo | MessageBox::IconQuestion) !=
        Answer::Yes)
        return false;
    // Yes clears the mark without storing the edit, so the list keeps the condition as last
    // accepted.
    unacceptedEdit = false;
    return true;
}
