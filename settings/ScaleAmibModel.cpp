/*
 * Loads, edits, checks and stores the scaling of a variable, which is a row of the function table
 * whose parameter string is split into up to four fields. Init comes first, because ReadScaling
 * recognises rows by the function numbers it reads. The setters change the fields in memory; Check
 * validates them and fills in the row that StoreScaling writes, so it belongs before it. Storing
 * and deleting also move the use counters of the variables named in the string, with m_readString
 * as the string last counted. Both leave a trail that RollBack restores.
 */
#include "ScaleAmibModel.h"

#include "CDAOStructSet.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "FunctionDefinitions.h"
#include "LanguagePack.h"
#include "LanguagePackList.h"
#include "MessageFormat.h"
#include "PrivateProfile.h"
#include "UserPrompts.h"

#include <QStringList>

#include <algorithm>

#include <cstdlib>

namespace {

struct Token {
    QChar letter = u'K';
    QString value = QStringLiteral("0");
};

// Tokens by position; a missing one reads as the constant 0.
Token tokenAt(const QStringList& tokens, int k)
{
    Token t;
    if (k >= tokens.size() || tokens[k].isEmpty())
        return t;
    const QString& text = tokens[k];
    // "A12" gives letter A and value "12"; a text without a letter, such as "-5", keeps K and is
    // taken whole.
    if (text[0].isLetter()) {
        t.letter = text[0].toUpper();
        t.value = text.mid(1);
    } else {
        t.value = text;
    }
    return t;
}

// As the panel's whole-number read: the leading number, "1.5" gives 1.
int wholeNumber(const QString& text) { return std::atoi(text.trimmed().toLatin1().constData()); }

void valueToken(const Token& t, ScalingField& field)
{
    field = ScalingField();
    if (t.letter == u'A') {
        field.variable = true;
        field.id = wholeNumber(t.value);
    } else {
        field.number = t.value;
    }
}

// kind, value, variable: kind 1 holds a variable, any other kind the number.
void triple(const QStringList& tokens, int k, ScalingField& field)
{
    field = ScalingField();
    // "K1;K0;A17;" is variable 17; "K0;K100;A17;" is the number 100, and its third token is
    // ignored.
    if (wholeNumber(tokenAt(tokens, k).value) == 1) {
        field.variable = true;
        field.id = wholeNumber(tokenAt(tokens, k + 2).value);
    } else {
        field.number = tokenAt(tokens, k + 1).value;
    }
}

QString valueText(const ScalingField& field)
{
    return field.variable ? QStringLiteral("A%1;").arg(field.id) : QStringLiteral("K%1;").arg(field.number);
}

// With a number the third token names the scaled variable itself; triple() skips it when reading
// and moveUses does not count it.
QString tripleText(const ScalingField& field, qint32 self)
{
    return field.variable ? QStringLiteral("K1;K0;A%1;").arg(field.id)
                          : QStringLiteral("K0;K%1;A%2;").arg(field.number).arg(self);
}

// Two bits per field from the top, variable before number: field 0 has 0x80 and 0x40, field 3 has
// 0x02 and 0x01.
unsigned numberBit(int field) { return 0x40u >> (2 * field); }
unsigned variableBit(int field) { return 0x80u >> (2 * field); }

}  // namespace

QString ScaleAmibModel::FileName(int family, int variant)
{
    if (family == 2)
        return variant == 2 ? QStringLiteral("Scaling.fct") : QStringLiteral("Fix_scal.fct");
    if (family == 3)
        return variant == 2 ? QStringLiteral("Lin_var.fct") : QStringLiteral("Lin_para.fct");
    return QString();
}

// The mask is read through numberBit and variableBit. 0xAC is 10101100: fields 0 and 1 take only a
// variable, field 2 takes either and field 3 nothing. 0x55 takes only numbers in all four.
unsigned ScaleAmibModel::AllowedKinds(int family, int variant)
{
    if (family == 2)
        return variant == 2 ? 0xAC : 0x55;
    if (family == 3)
        return variant == 2 ? 0xF0 : 0xFF;
    return 0;
}

int ScaleAmibModel::RangeParameter(int family, int variant, int field)
{
    // Each entry is the place, counted from 1, of the field's number in the string BuildString
    // writes; 0 means no limits to check. In family 2, variant 2, two single tokens and the
    // triple's kind come first, so field 2 has place 4.
    static constexpr int graphic[2][4] = {{3, 1, 4, 2}, {0, 0, 4, 0}};
    // Visualisation variant 1 follows the string: fields 0..3 hold parameters 8, 2, 11, 5.
    static constexpr int visual[2][4] = {{8, 2, 11, 5}, {2, 5, 0, 0}};
    if (field < 0 || field > 3 || (variant != 1 && variant != 2))
        return 0;
    if (family == 2)
        return graphic[variant - 1][field];
    if (family == 3)
        return visual[variant - 1][field];
    return 0;
}

// The order of the fields in the string is not always their index order, and ParseString must
// mirror it. For family 2, variant 1, the fields 10, 0, 200, 100 give "K0;K100;K10;K200;". Only
// family 3 ends with the last value.
QString ScaleAmibModel::BuildString(int family, int variant, const ScalingFields& f, int last, qint32 self)
{
    const QString tail = QStringLiteral("K%1;").arg(last);
    if (family == 2 && variant == 1)
        return valueText(f[1]) + valueText(f[3]) + valueText(f[0]) + valueText(f[2]);
    if (family == 2 && variant == 2)
        return valueText(f[0]) + valueText(f[1]) + tripleText(f[2], self);
    if (family == 3 && variant == 1)
        return tripleText(f[1], self) + tripleText(f[3], self) + tripleText(f[0], self) + tripleText(f[2], self) + tail;
    if (family == 3 && variant == 2)
        return tripleText(f[0], self) + tripleText(f[1], self) + tail;
    return QString();
}

void ScaleAmibModel::ParseString(int family, int variant, const QString& text, ScalingFields& f, int* last)
{
    const QStringList tokens = text.split(u';');
    for (auto& field : f)
        field = ScalingField{false, QStringLiteral("0"), 0, QString()};
    if (family == 2 && variant == 1) {
        valueToken(tokenAt(tokens, 0), f[1]);
        valueToken(tokenAt(tokens, 1), f[3]);
        valueToken(tokenAt(tokens, 2), f[0]);
        valueToken(tokenAt(tokens, 3), f[2]);
    } else if (family == 2 && variant == 2) {
        valueToken(tokenAt(tokens, 0), f[0]);
        valueToken(tokenAt(tokens, 1), f[1]);
        triple(tokens, 2, f[2]);
    } else if (family == 3 && variant == 1) {
        triple(tokens, 0, f[1]);
        triple(tokens, 3, f[3]);
        triple(tokens, 6, f[0]);
        triple(tokens, 9, f[2]);
        if (last)
            *last = wholeNumber(tokenAt(tokens, 12).value);
    } else if (family == 3 && variant == 2) {
        triple(tokens, 0, f[0]);
        triple(tokens, 3, f[1]);
        if (last)
            *last = wholeNumber(tokenAt(tokens, 6).value);
    }
}

void ScaleAmibModel::Init(CVisuDoc* doc)
{
    m_doc = doc;
    m_family = doc && doc->currentDevice() ? doc->currentDevice()->GetDeviceType() : 0;
    if (doc) {
        doc->UpdateProjectPaths();
        m_programFolder = doc->functionCatalogue().programFunctionFolder();
        m_installedFolder = doc->functionCatalogue().installedFunctionFolder();
    }
    // All families are read, not only the device's, because ReadScaling also looks for rows made
    // for another family. A missing file or a number not above 0 becomes NoNumber.
    for (int family = 0; family < 5; ++family) {
        for (int variant = 1; variant <= 2; ++variant) {
            const QString file = functionFile(family, variant);
            const qint32 n = file.isEmpty() ? 0 : ReadFunctionNumber(file);
            m_numbers[std::size_t(family)][std::size_t(variant - 1)] = n > 0 ? n : NoNumber;
        }
    }
}

std::vector<qint32> ScaleAmibModel::ScalingNumbers(CVisuDoc* doc)
{
    ScaleAmibModel model;
    model.Init(doc);
    std::vector<qint32> numbers;
    for (const auto& family : model.m_numbers)
        for (const qint32 n : family)
            if (n != NoNumber)
                numbers.push_back(n);
    return numbers;
}

QString ScaleAmibModel::functionFile(int family, int variant) const
{
    QString path;
    const QString name = FileName(family, variant);
    if (name.isEmpty() || LocateFunctionFile({QString(), m_programFolder, m_installedFolder}, name, &path) == 0)
        return QString();
    return path;
}

qint32 ScaleAmibModel::number(int family, int variant) const
{
    if (family < 0 || family > 4 || (variant != 1 && variant != 2))
        return NoNumber;
    return m_numbers[std::size_t(family)][std::size_t(variant - 1)];
}

// Resets the state, then looks for the variable's scaling row, first under the device's own family
// and then under the others. Without one it builds a default row in memory, with m_present false.
// Either way the string is split into the fields and the names of their variables are looked up.
// Returns 0 also when nothing was found.
int ScaleAmibModel::ReadScaling(qint32 fktId)
{
    m_varId = fktId;
    m_row = svFUNCT();
    m_present = false;
    m_variant = 1;
    m_events = 0;
    m_last = 0;
    m_modified = false;
    m_failedField = -1;
    m_failedMessage = 0;
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabFunct) : nullptr;
    // The first row of the variable whose number is one of the family's two.
    const auto find = [&](int family) {
        const qint32 one = number(family, 1), two = number(family, 2);
        if (!set || fktId <= 0 || (one == NoNumber && two == NoNumber))
            return false;
        svFUNCT row;
        // Read with an id starts at its first row and -1 goes on to the next; a result other than
        // 0 ends the rows.
        for (int rc = set->Read(fktId, &row); rc == 0; rc = set->Read(-1, &row)) {
            // FktID is kept in 16 signed bits: 40000 is stored as -25536 and the cast brings back
            // 40000.
            const qint32 n = quint16(row.FktID);
            if ((one != NoNumber && n == one) || (two != NoNumber && n == two)) {
                m_row = row;
                m_variant = (two != NoNumber && n == two) ? 2 : 1;
                return true;
            }
        }
        return false;
    };
    bool found = find(m_family);
    for (int family = 0; !found && family < 5; ++family) {
        if (family != m_family && find(family)) {
            found = true;
            // Shown as this panel's function of the same variant.
            if (number(m_family, m_variant) != NoNumber)
                m_row.FktID = qint16(number(m_family, m_variant));
        }
    }
    if (!found) {
        if (set)
            set->Read(0, &m_row);
        m_row.ParentID = fktId;
        // ID 0 marks a row that is not in the table yet; StoreScaling then gives it a new index.
        m_row.ID = 0;
        m_row.Index = 0;
        const auto defaultOf = [&](const QString& file, int parameter) {
            return file.isEmpty() ? 0
                                  : wholeNumber(PrivateProfile(file).getString(
                                        QStringLiteral("Parameter%1").arg(parameter), QStringLiteral("Default")));
        };
        if (m_family == 2) {
            const QString file = functionFile(2, 1);
            m_row.State = 0;
            m_row.State1 = 32;  // OnAmibInit
            m_row.FktParameter = QStringLiteral("K%1;K%2;K%3;K%4;")
                                     .arg(defaultOf(file, 1))
                                     .arg(defaultOf(file, 2))
                                     .arg(defaultOf(file, 3))
                                     .arg(defaultOf(file, 4));
        } else if (m_family == 3) {
            const QString file = functionFile(3, 1);
            m_row.State = 15;
            m_row.State1 = 0;
            QString text;
            // These are the places of the numbers in the four triples, so the defaults follow the
            // order BuildString uses for variant 1.
            for (const int parameter : {2, 5, 8, 11})
                text += QStringLiteral("K0;K%1;A%2;").arg(defaultOf(file, parameter)).arg(fktId);
            m_row.FktParameter = text + QStringLiteral("K0;");
        } else {
            m_row.FktParameter.clear();
        }
    }
    // Kept as read, so that a later store or delete can count down exactly the variables this
    // string used. The defaults name none but the scaled variable itself.
    m_readString = m_row.FktParameter;
    if (found && m_family != 2)
        m_events = m_row.State & 0xF;
    ParseString(m_family, m_variant, m_row.FktParameter, m_fields, &m_last);
    if (m_family == 2)
        m_last = 0;
    CNameList* names = m_doc ? m_doc->GetNameListForType('A') : nullptr;
    for (auto& field : m_fields) {
        if (field.variable && names) {
            const QString* name = names->Find(long(field.id));
            field.name = name ? *name : QString();
        }
    }
    m_present = found;
    return 0;
}

int ScaleAmibModel::Load(qint32 fktId)
{
    // -1 stands for no variable and loads the defaults.
    const int result = ReadScaling(fktId == -1 ? 0 : fktId);
    if (m_window && onLoaded)
        onLoaded();
    return result;
}

// The fields keep their contents, so Check can refuse them afterwards: in family 2 a number in
// field 0 is allowed for variant 1 but not for variant 2.
void ScaleAmibModel::SetVariant(int variant)
{
    if (variant == m_variant || (variant != 1 && variant != 2))
        return;
    m_variant = variant;
    if (number(m_family, variant) != NoNumber)
        m_row.FktID = qint16(number(m_family, variant));
    m_modified = true;
}

// Matches the fields BuildString writes: variant 1 has all four, variant 2 has three in family 2
// and two in family 3.
bool ScaleAmibModel::FieldVisible(int field) const
{
    if (field < 0 || field > 3)
        return false;
    if (m_family == 2)
        return field < 3 || m_variant == 1;
    if (m_family == 3)
        return field < 2 || m_variant == 1;
    return false;
}

bool ScaleAmibModel::FieldAllowsNumber(int field) const
{
    return (AllowedKinds(m_family, m_variant) & numberBit(field)) != 0;
}

bool ScaleAmibModel::FieldAllowsVariable(int field) const
{
    return (AllowedKinds(m_family, m_variant) & variableBit(field)) != 0;
}

void ScaleAmibModel::SetFieldNumber(int field, const QString& text)
{
    if (field < 0 || field > 3)
        return;
    m_fields[std::size_t(field)] = ScalingField{false, text.trimmed(), 0, QString()};
    m_modified = true;
}

void ScaleAmibModel::SetFieldVariable(int field, qint32 id, const QString& name)
{
    if (field < 0 || field > 3)
        return;
    m_fields[std::size_t(field)] = ScalingField{true, QString(), id, name};
    m_modified = true;
}

void ScaleAmibModel::SetEvents(int events)
{
    m_events = events & 0xF;
    m_modified = true;
}

void ScaleAmibModel::SetLastValue(int value)
{
    m_last = value ? 1 : 0;
    m_modified = true;
}

// Records the failure and tells the page. Message 0 shows no box but still calls onCheckFailed,
// and field -1 stands for no particular field.
void ScaleAmibModel::fail(int field, unsigned message, const QString& min, const QString& max)
{
    m_failedField = field;
    m_failedMessage = message;
    if (message)
        userPrompts().messageBox(loadText(TextCaption), formatMessage(loadText(message), {min, max}),
                                 MessageBox::IconWarning);
    if (onCheckFailed)
        onCheckFailed(field);
}

// Tests in order the data type, the kind of each visible field, the limits from the function file
// and the zero or equal rule, stopping with 0 at the first test that fails. When all pass, it
// fills the row and returns 1. Without a window it returns 1 at once and leaves the row untouched.
int ScaleAmibModel::Check()
{
    m_failedField = -1;
    m_failedMessage = 0;
    if (!m_window)
        return 1;
    const int type = m_dataType ? m_dataType : 1;
    if (m_family == 2 && type != 1 && type != 2) {
        fail(-1, 0);
        return 0;
    }
    for (int field = 0; field < 4; ++field) {
        if (!FieldVisible(field))
            continue;
        const ScalingField& f = m_fields[std::size_t(field)];
        if (f.variable && !FieldAllowsVariable(field)) {
            fail(field, TextVariableNotAllowed);
            return 0;
        }
        if (!f.variable && !FieldAllowsNumber(field)) {
            fail(field, TextNumberNotAllowed);
            return 0;
        }
    }
    const QString file = functionFile(m_family, m_variant);
    const PrivateProfile ini(file);
    const bool unsignedType = type == 2 || type == 4;
    const QString minKey = unsignedType ? QStringLiteral("UINT_Min") : QStringLiteral("Min");
    const QString maxKey = unsignedType ? QStringLiteral("UINT_Max") : QStringLiteral("Max");
    int failed = -1;
    QString failedMin, failedMax;
    // Runs downwards and overwrites, so the lowest failing field is reported: with 0 and 2 out of
    // range the message is for 0.
    for (int field = 3; field >= 0; --field) {
        const ScalingField& f = m_fields[std::size_t(field)];
        const int parameter = RangeParameter(m_family, m_variant, field);
        if (!FieldVisible(field) || f.variable || parameter == 0 || file.isEmpty())
            continue;
        const QString section = QStringLiteral("Parameter%1").arg(parameter);
        const QString min = ini.getString(section, minKey).trimmed();
        const QString max = ini.getString(section, maxKey).trimmed();
        // Without limits in the file there is nothing to check against.
        if (min.isEmpty() || max.isEmpty())
            continue;
        const int value = wholeNumber(f.number);
        if (value < wholeNumber(min) || value > wholeNumber(max)) {
            failed = field;
            failedMin = min;
            failedMax = max;
        }
    }
    if (failed >= 0) {
        fail(failed, TextOutOfRange, failedMin, failedMax);
        return 0;
    }
    // A variable's value is not known here, so only visible fixed numbers take part in the tests
    // below.
    const auto numberIn = [&](int field, int* value) {
        const ScalingField& f = m_fields[std::size_t(field)];
        if (!FieldVisible(field) || f.variable)
            return false;
        *value = wholeNumber(f.number);
        return true;
    };
    int a = 0, b = 0;
    if (m_variant == 2 && numberIn(2, &a) && a == 0) {
        fail(2, TextZeroOrEqual);
        return 0;
    }
    // Compared as whole numbers, so "1.5" and "1" count as equal.
    if (m_variant == 1 && numberIn(0, &a) && numberIn(1, &b) && a == b) {
        fail(1, TextZeroOrEqual);
        return 0;
    }
    // The row as it will be stored.
    const QString code = theLanguageDllList().Current().codeLetters;
    m_row.Description = ini.getString(QStringLiteral("Function"), code);
    m_row.Comment = ini.sectionText(QStringLiteral("Description") + code).join(u' ');
    m_row.FktFile = FileName(m_family, m_variant);
    m_row.FktParameter = BuildString(m_family, m_variant, m_fields, m_last, m_varId);
    if (number(m_family, m_variant) != NoNumber)
        m_row.FktID = qint16(number(m_family, m_variant));
    m_row.State = m_family == 2 ? 0 : (m_events & 0xF);
    return 1;
}

// Moves the counter of each variable in the string by delta, once per token: "A12;A12;" counts 12
// twice. Tokens under two characters, such as the empty one after the last semicolon, are skipped.
void ScaleAmibModel::moveUses(const QString& text, int delta)
{
    auto* set = m_doc ? dynamic_cast<CDAOStructSet*>(m_doc->recordset(TabAmib)) : nullptr;
    if (!set)
        return;
    for (const QString& token : text.split(u';')) {
        if (token.size() < 2 || token[0].toUpper() != u'A')
            continue;
        const qint32 id = wholeNumber(token.mid(1));
        // A reference to the scaled variable itself is no use of it.
        if (id > 0 && id != m_varId)
            set->MoveCounter(id, delta);
    }
}

int ScaleAmibModel::StoreScaling(qint32 id)
{
    if (!m_window)
        return 0;
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabFunct) : nullptr;
    if (!set)
        return -1;
    m_trail = Trail{true, m_row, m_readString, m_varId, m_present};
    if (id != -1 && id != m_varId) {
        // Another variable (a copy): its own row; the loaded one stays with its owner.
        if (m_varId > 0) {
            // ID 0 makes it a new row; the read string is cleared because the loaded row keeps its
            // uses and nothing may be counted down for it.
            m_row.ID = 0;
            m_readString.clear();
        }
        m_varId = id;
    }
    m_row.ParentID = m_varId;
    qint16 largest = 0;
    bool listed = false;
    svFUNCT row;
    // Finds the variable's highest index and takes over the stored index of the row if it is
    // listed. Indexes 1 and 2 give a new row 3, no rows give 1.
    for (int rc = set->Read(m_varId, &row); rc == 0; rc = set->Read(-1, &row)) {
        largest = std::max(largest, row.Index);
        if (m_row.ID > 0 && row.ID == m_row.ID) {
            listed = true;
            m_row.Index = row.Index;
        }
    }
    if (!listed)
        m_row.Index = qint16(largest + 1);
    // Built again because m_varId may have changed since Check, and the triples of fixed numbers
    // contain it.
    m_row.FktParameter = BuildString(m_family, m_variant, m_fields, m_last, m_varId);
    // Written before the counters move, so a failed write leaves them alone.
    const int rc = set->Write(m_row.ID, &m_row);
    if (rc != 0)
        return rc;
    // Counting up first takes a variable used in both strings from 1 to 2 and back to 1, not
    // through 0.
    moveUses(m_row.FktParameter, +1);
    moveUses(m_readString, -1);
    m_readString = m_row.FktParameter;
    m_modified = false;
    m_present = true;
    return 0;
}

int ScaleAmibModel::DeleteScaling(qint32 scalingId)
{
    if (scalingId == 0)
        return 0;
    if (scalingId != m_row.ID)
        return -1;
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabFunct) : nullptr;
    if (!set || set->Del(m_row.ParentID, m_row.ID, false) < 0)
        return -1;
    m_trail = Trail{true, m_row, m_readString, m_varId, m_present};
    moveUses(m_readString, -1);
    // Holds no variable, so a later store or delete counts nothing down a second time.
    m_readString = QStringLiteral(";");
    m_row.ID = 0;
    m_present = false;
    return 0;
}

// Works once per trail and on the members only, not on the table or the counters. m_modified is
// set because the restored row may now differ from the table.
void ScaleAmibModel::RollBack()
{
    if (!m_trail.set)
        return;
    m_row = m_trail.row;
    m_readString = m_trail.readString;
    m_varId = m_trail.varId;
    m_present = m_trail.present;
    m_modified = true;
    m_trail.set = false;
}
