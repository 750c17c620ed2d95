/*
 * Turns the parameter string of one function row into editable values and back. ReadParameterTypes
 * must come first, because it keeps the document, the definition path and the extension flag that
 * Read and Store depend on. Read then finds the row or prepares a new one, the setters change the
 * values and mark them modified, and Store builds the string, writes the row and moves the use
 * counters. The counters are moved by comparing the current ids with those remembered at the last
 * Read or Store.
 */
#include "UserManagementModel.h"

#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "FunctionDefinitions.h"
#include "LanguagePackList.h"
#include "PrivateProfile.h"

#include <QFileInfo>

namespace {

// Token letters in order; the pickers stand at the S and A tokens.
constexpr char TokenLetters[UserManagementModel::TokenCount + 1] = "SSSASAKKKKKKAAAAA";
constexpr int PickerControls[UserManagementModel::PickerCount] = {12000, 12004, 12006, 12002, 12008, 12010,
                                                                   12082, 12085, 12087, 12089, 12091};
constexpr int NumberMaxima[4] = {60, 365, 10, 10};
constexpr int DefaultNumbers[4] = {5, 90, 3, 0};
constexpr int DefaultClass = 2;

// The picker slot of an object token (0-based token index), -1 for a constant.
int slotOfToken(int token)
{
    // Tokens 0 to 5 are slots 0 to 5 and tokens 12 to 16 are slots 6 to 10; the six K tokens
    // between them hold constants.
    if (token < 6)
        return token;
    if (token >= 12)
        return token - 6;
    return -1;
}

// Parsing and building share this mapping, so both agree on where a token lives: token 7 is
// numbers[1], token 10 charClass, token 11 extended and token 13 ids[7].
qint32* tokenValue(UserManagementModel::Values& v, int token)
{
    const int slot = slotOfToken(token);
    if (slot >= 0)
        return &v.ids[size_t(slot)];
    if (token < 10)
        return reinterpret_cast<qint32*>(&v.numbers[size_t(token - 6)]);
    return reinterpret_cast<qint32*>(token == 10 ? &v.charClass : &v.extended);
}

qint32 tokenOf(const UserManagementModel::Values& v, int token)
{
    return *tokenValue(const_cast<UserManagementModel::Values&>(v), token);
}

}  // namespace

const QString UserManagementModel::DefinitionFile = QStringLiteral("FDAUsermgt.fct");

int UserManagementModel::pickerControl(int slot) { return PickerControls[slot]; }
char UserManagementModel::pickerLetter(int slot) { return TokenLetters[slot < 6 ? slot : slot + 6]; }
int UserManagementModel::numberMaximum(int number) { return NumberMaxima[number]; }

// Reads a letter, a number with optional sign and a semicolon per token and stops at the first
// that does not fit; tokens not reached keep what the caller put in. "S12;S0;" sets ids[0] to 12
// and ids[1] to 0 and returns 2.
int UserManagementModel::ParseParameters(const QString& text, Values& values)
{
    static_assert(sizeof(int) == sizeof(qint32));
    int count = 0;
    qsizetype pos = 0;
    for (int token = 0; token < TokenCount; ++token) {
        if (pos >= text.size() || text.at(pos) != QLatin1Char(TokenLetters[token]))
            break;
        ++pos;
        while (pos < text.size() && text.at(pos).isSpace())
            ++pos;
        const qsizetype start = pos;
        if (pos < text.size() && (text.at(pos) == u'-' || text.at(pos) == u'+'))
            ++pos;
        const qsizetype digits = pos;
        while (pos < text.size() && text.at(pos).isDigit())
            ++pos;
        if (pos == digits)
            break;
        *tokenValue(values, token) = text.mid(start, pos - start).toInt();
        ++count;
        // The last token counts even without its semicolon, since its value is already stored.
        if (pos >= text.size() || text.at(pos) != u';')
            break;
        ++pos;
    }
    return count;
}

// Without the extension the string ends after the character class; the default values give
// S0;S0;S0;A0;S0;A0;K5;K90;K3;K0;K2;
QString UserManagementModel::BuildParameters(const Values& values, bool extension)
{
    QString text;
    const int tokens = extension ? TokenCount : BasicTokens;
    for (int token = 0; token < tokens; ++token)
        text += QLatin1Char(TokenLetters[token]) + QString::number(tokenOf(values, token)) + u';';
    return text;
}

int UserManagementModel::ReadParameterTypes(CVisuDoc* doc, const QString& definitionPath)
{
    m_doc = doc;
    m_extension = false;
    m_languageKey = FunctionLanguageKey(theLanguageDllList().Current().codeLetters);
    if (!doc)
        return 0;
    doc->UpdateProjectPaths();
    m_path = definitionPath.isEmpty() ? doc->functionCatalogue().systemFunctionFile(DefinitionFile) : definitionPath;
    if (QFileInfo(m_path).isFile()) {
        const PrivateProfile file(m_path, 1252);
        m_extension = true;
        // One missing or empty Type among the six parameters ends the loop and turns the extension
        // off as a whole.
        for (int p = 12; p <= 17 && m_extension; ++p)
            m_extension = !file.getString(QStringLiteral("Parameter%1").arg(p), QStringLiteral("Type")).isEmpty();
    }
    if (!m_extension)
        m_values.extended = 0;
    return 0;
}

void UserManagementModel::prepareNewRow()
{
    m_row = svFUNCT();
    m_row.FktFile = DefinitionFile;
    m_row.FktID = FunctionNumber;
    m_row.State = FunctionState;
    m_row.State1 = 0;
    if (QFileInfo(m_path).isFile()) {
        FunctionDef def;
        svFUNCT described;
        ReadDefinitionFile(m_path, m_languageKey, def, &described);
        m_row.Description = def.name.left(255);
        m_row.Comment = described.Comment.left(255);
    }
}

int UserManagementModel::Read()
{
    if (!m_doc)
        return -1;
    const qint32 owner = m_doc->projectInfo().Anker03ID;
    bool found = false;
    CDaoUserRecordset* set = m_doc->recordset(TabFunct);
    if (owner >= 1 && set) {
        svFUNCT row;
        for (int rc = set->Read(owner, &row); rc == 0; rc = set->Read(-1, &row)) {
            if (row.FktID == FunctionNumber) {
                m_row = row;
                found = true;
                break;
            }
        }
    }
    const Values defaults;
    if (found) {
        if (!m_row.FktParameter.isEmpty()) {
            Values read = defaults;
            const int k = ParseParameters(m_row.FktParameter, read);
            m_values = read;
            // Eleven tokens or fewer carry no extension values, so those members are cleared. If
            // the definition has the extension, the page is marked modified so that Store writes
            // the long form.
            if (k <= BasicTokens) {
                m_values.extended = 0;
                for (int slot = 6; slot < PickerCount; ++slot)
                    m_values.ids[size_t(slot)] = 0;
                if (m_extension)
                    m_modified = true;
            } else if (k == TokenCount && !m_extension) {
                // The reverse case: the row holds all 17 tokens but only eleven will be written,
                // so Store must not skip it.
                m_modified = true;
            }
        }
    } else {
        m_values.numbers = {DefaultNumbers[0], DefaultNumbers[1], DefaultNumbers[2], DefaultNumbers[3]};
        m_values.charClass = DefaultClass;
        m_values.extended = 0;
        for (int slot = 6; slot < PickerCount; ++slot)
            m_values.ids[size_t(slot)] = 0;
        prepareNewRow();
    }
    if (!m_extension)
        m_values.extended = 0;
    // The baseline for moveUses: ids already in the row are taken as counted, and only later
    // differences move a counter.
    m_readIds = m_values.ids;
    return 0;
}

void UserManagementModel::setExtendedMode(bool on)
{
    m_values.extended = on && m_extension ? 1 : 0;
    m_modified = true;
}

void UserManagementModel::setPickerId(int slot, qint32 id)
{
    if (m_values.ids[size_t(slot)] != id) {
        m_values.ids[size_t(slot)] = id;
        m_modified = true;
    }
}

void UserManagementModel::setNumber(int n, int value)
{
    if (m_values.numbers[size_t(n)] != value) {
        m_values.numbers[size_t(n)] = value;
        m_modified = true;
    }
}

void UserManagementModel::setCharClass(int c)
{
    if (m_values.charClass != c) {
        m_values.charClass = c;
        m_modified = true;
    }
}

int UserManagementModel::Store()
{
    if (!m_modified)
        return 0;
    CDaoUserRecordset* set = m_doc ? m_doc->recordset(TabFunct) : nullptr;
    if (!set)
        return -1;
    // The work is done on a copy: a failed row write returns before m_row, the counters or the
    // modified flag change, so Store can be called again.
    svFUNCT row = m_row;
    row.FktParameter = BuildParameters(m_values, m_extension);
    const qint32 owner = m_doc->projectInfo().Anker03ID;
    bool added = false;
    // The project has no owner id for its function rows yet: a new one is taken, and it goes into
    // the project info only once the row is written under it.
    if (owner <= 0) {
        row.ParentID = m_doc->GetNewMasterID();
        if (row.ParentID <= 0)
            return -1;
        row.Index = 1;
        row.ID = 0;
        if (set->Write(0, &row) != 0)
            return -1;
        svCommon& info = m_doc->projectInfo();
        info.Anker03ID = row.ParentID;
        m_doc->GetProjectInfoSet()->Write(-2, &info);
        added = true;
    } else if (owner == row.ParentID && row.ID > 0) {
        if (set->Write(row.ID, &row) != 0)
            return -1;
    } else {
        row.ParentID = owner;
        qint16 highest = 0;
        svFUNCT other;
        for (int rc = set->Read(owner, &other); rc == 0; rc = set->Read(-1, &other))
            highest = std::max(highest, other.Index);
        // The row goes behind the owner's other rows: with indexes 1, 2 and 5 present it gets 6.
        row.Index = qint16(highest + 1);
        row.ID = 0;
        if (set->Write(0, &row) != 0)
            return -1;
        added = true;
    }
    if (added) {
        // The new row's key, so that the next store updates it.
        svFUNCT stored;
        for (int rc = set->Read(row.ParentID, &stored); rc == 0; rc = set->Read(-1, &stored)) {
            if (stored.FktID == FunctionNumber && stored.Index == row.Index) {
                row.ID = stored.ID;
                break;
            }
        }
    }
    m_row = row;
    moveUses();
    m_modified = false;
    return 0;
}

// A changed pick counts the new variable up and the old one down: 12 replaced by 15 gives +1 on 15
// and -1 on 12. An id of 0 is not counted.
void UserManagementModel::moveUses()
{
    for (int slot = 0; slot < PickerCount; ++slot) {
        const qint32 now = m_values.ids[size_t(slot)];
        const qint32 before = m_readIds[size_t(slot)];
        if (now == before)
            continue;
        if (CDAOStructSet* counters = m_doc->GetStructSetForType(pickerLetter(slot))) {
            if (now > 0)
                counters->MoveCounter(now, 1);
            if (before > 0)
                counters->MoveCounter(before, -1);
        }
        // Remembering the new id keeps a second Store from counting the same change again.
        m_readIds[size_t(slot)] = now;
    }
}
