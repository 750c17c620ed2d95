/*
 * Reads function definition files through PrivateProfile and converts between stored parameter
 * strings and a FunctionDef. LocateFunctionFile finds the file, ReadDefinitionFile builds the
 * parameter list from it, and ResolveParameterString then fills that list from a row's string, so
 * the definition has to be read first. BuildParameterString turns the list back into text. The
 * functions keep no state between calls; results go into the caller's objects.
 */
#include "FunctionDefinitions.h"

#include "CaseBlindLookup.h"
#include "PrivateProfile.h"
#include "SchemaPages.h"
#include "SharedVocabulary.h"

#include <QFileInfo>

#include <cstdlib>

namespace {

// Values of a definition file are read as far as 109 characters.
constexpr int ValueBuffer = 110;
const QString SectionFunction = QStringLiteral("Function");

QString value(const PrivateProfile& ini, const QString& section, const QString& key)
{
    return ini.getString(section, key, QString(), ValueBuffer);
}

QString parameterSection(int n) { return QStringLiteral("Parameter%1").arg(n); }

// Text without a leading hex digit returns false and leaves *number untouched. "1F4 x" gives 500.
bool parseHex(const QString& text, qint32* number)
{
    // As "%x" reads it: leading hex digits, anything after them ignored.
    const QString t = text.trimmed();
    qsizetype end = 0;
    while (end < t.size() && std::isxdigit(t[end].toLatin1()))
        ++end;
    if (end == 0)
        return false;
    bool ok = false;
    // Read in 64 bits so that eight digits with the top bit set still convert: FFFFFFFF becomes -1
    // as qint32. Digits too many even for 64 bits give 0 and false.
    const qint64 v = t.left(end).toLongLong(&ok, 16);
    *number = ok ? qint32(v) : 0;
    return ok;
}

// Text that does not start with a number gives 0, so a constant without Min and Max ends up with
// both limits at 0.
float number(const QString& text) { return float(std::atof(text.trimmed().toLatin1().constData())); }

}  // namespace

QString FunctionLanguageKey(const QString& languageCode)
{
    return languageCode == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("GB");
}

char ParameterLetter(const QString& type)
{
    static const struct {
        const char* type;
        char letter;
    } kinds[] = {{"constant", 'K'}, {"analog", 'A'},  {"digital", 'D'}, {"string", 'S'},
                 {"curve", 'C'},    {"textlist", 'T'}, {"page", 'P'},    {"constantstring", 'Q'}};
    // The whole word is compared, so "constant" and "constantstring" cannot be mistaken for each
    // other whatever their order in the table.
    for (const auto& kind : kinds) {
        if (type.compare(QLatin1String(kind.type), Qt::CaseInsensitive) == 0)
            return kind.letter;
    }
    return 0;
}

int LocateFunctionFile(const FunctionFolders& folders, const QString& fileName, QString* path)
{
    if (fileName.isEmpty())
        return 0;
    // The order decides which file wins when several folders hold the name. An empty folder entry
    // is skipped, and so is a match that is not a regular file. *path is written only on success.
    const std::pair<const QString*, int> places[] = {{&folders.project, 1}, {&folders.installed, 2}, {&folders.program, 2}};
    for (const auto& [folder, place] : places) {
        if (folder->isEmpty())
            continue;
        const QString found = findCaseBlind(*folder, fileName);
        if (!found.isEmpty() && QFileInfo(found).isFile()) {
            if (path)
                *path = found;
            return place;
        }
    }
    return 0;
}

qint32 ReadFunctionNumber(const QString& path)
{
    qint32 n = 0;
    return parseHex(value(PrivateProfile(path), SectionFunction, QStringLiteral("Number")), &n) ? n : 0;
}

// def.broken is set here but never cleared, and placeholder is not touched, so pass a fresh
// FunctionDef. The parameter list is rebuilt from scratch.
unsigned ReadDefinitionFile(const QString& path, const QString& languageKey, FunctionDef& def, svFUNCT* row)
{
    unsigned issues = NoIssue;
    const PrivateProfile ini(path);
    QString description;
    for (const QString& line : ini.sectionText(QStringLiteral("Description") + languageKey))
        description += line + u' ';
    def.description = description;
    if (row && !description.isEmpty())
        row->Comment = description;

    const QString name = value(ini, SectionFunction, languageKey);
    if (name.isEmpty()) {
        issues |= MissingName;
        def.name = QFileInfo(path).fileName();
    } else {
        def.name = name;
    }
    qint32 n = 0;
    if (!parseHex(value(ini, SectionFunction, QStringLiteral("Number")), &n)) {
        issues |= MissingNumber;
        n = 0;
    }
    def.number = n;
    // The row keeps only the low 16 bits, def.number all 32: 12345 in the file is 74565 in def and
    // 9029 in the row.
    if (row)
        row->FktID = qint16(n);

    def.parameters.clear();
    // The first section without a Type ends the list. With Parameter1, Parameter2 and Parameter4
    // in the file, only two parameters are read.
    for (int k = 1;; ++k) {
        const QString section = parameterSection(k);
        const QString type = value(ini, section, QStringLiteral("Type"));
        if (type.isEmpty())
            break;
        ParameterDefinition parameter;
        parameter.letter = ParameterLetter(type);
        // The parameter is still appended below with letter 0, so the positions of those after it
        // stay right for ResolveParameterString.
        if (parameter.letter == 0) {
            issues |= UnknownType;
            def.broken = true;
        }
        if (parameter.letter == 'K') {
            const QString preset = value(ini, section, QStringLiteral("Default"));
            parameter.valueText = preset.isEmpty() ? QStringLiteral("0") : preset;
            parameter.defaultValue = number(parameter.valueText);
            parameter.minimum = number(value(ini, section, QStringLiteral("Min")));
            parameter.maximum = number(value(ini, section, QStringLiteral("Max")));
        } else if (parameter.letter == 'Q') {
            // A default holding the separator could never be read back.
            const QString preset = value(ini, section, QStringLiteral("Default"));
            parameter.valueText = IsValidConstantString(preset) ? preset : QString();
        }
        parameter.label = value(ini, section, languageKey);
        def.parameters.append(parameter);
    }
    def.loaded = true;
    return issues;
}

// For "K3;A1027;" the first parameter takes "3" and pos moves to 3; the second takes id 1027 and
// pos reaches 9, the end. A third parameter would get an empty token, and so an empty value or id
// 0.
void ResolveParameterString(FunctionDef& def, const QString& parameters, const ObjectNameLookup& names)
{
    qsizetype pos = 0;
    for (ParameterDefinition& parameter : def.parameters) {
        QString token;
        if (pos < parameters.size()) {
            qsizetype end = parameters.indexOf(u';', pos);
            if (end < 0)
                end = parameters.size();
            token = parameters.mid(pos, end - pos);
            pos = end + 1;
            // Only one letter is dropped, so a string value may itself begin with one of them:
            // "QQuit" yields "Quit".
            if (!token.isEmpty() && QStringLiteral("ACDKPQST").contains(token[0]))
                token.remove(0, 1);
        }
        if (parameter.letter == 'K' || parameter.letter == 'Q') {
            parameter.valueText = token;
            parameter.id = 0;
        } else {
            // A token that is no number gives id 0. Id 0, an unknown object or a missing lookup
            // leaves the text empty, which FirstEmptyParameter then reports.
            parameter.id = token.toInt();
            parameter.valueText = (parameter.id != 0 && names) ? names(parameter.letter, parameter.id) : QString();
        }
    }
}

QString BuildParameterString(const FunctionDef& def)
{
    QString text;
    for (const ParameterDefinition& parameter : def.parameters) {
        text += QChar::fromLatin1(parameter.letter ? parameter.letter : '?');
        // Object kinds write the id and not the name, so renaming an object does not invalidate
        // the stored string. An empty constant still writes "K;", which keeps later tokens in
        // position.
        if (parameter.letter == 'K' || parameter.letter == 'Q')
            text += parameter.valueText;
        else
            text += QString::number(parameter.id);
        text += u';';
    }
    return text;
}

int FirstEmptyParameter(const FunctionDef& def)
{
    for (int k = 0; k < def.parameters.size(); ++k) {
        if (def.parameters[k].valueText.isEmpty())
            return k;
    }
    return -1;
}

bool ConstantInRange(const ParameterDefinition& parameter, double v)
{
    return v >= double(parameter.minimum) && v <= double(parameter.maximum);
}

void ReadDefaultConditions(const QString& path, quint32 maskLow, quint32 maskHigh, qint32* state, qint32* state1)
{
    // Starts from the caller's bits, so events the file does not mention keep their state until
    // the masks are applied. An incoming low word of 5 with mask 4 comes out as 4.
    quint32 low = quint32(*state);
    quint32 high = quint32(*state1);
    const PrivateProfile ini(path);
    for (int n = 1; n <= 63; ++n) {
        const QString section = QStringLiteral("Condition%1").arg(n);
        const QString name = value(ini, section, QStringLiteral("Value"));
        // A missing Value ends the reading, whereas an unknown event name further down only skips
        // its own section.
        if (name.isEmpty())
            break;
        const int event = FindFunctionEvent(name);
        if (event < 0)
            continue;
        SetEventBit(event, value(ini, section, QStringLiteral("Default")) == QLatin1String("1"), &low, &high);
    }
    *state = qint32(low & maskLow);
    *state1 = qint32(high & maskHigh);
}

bool FunctionFileHasConditions(const QString& path)
{
    return !value(PrivateProfile(path), QStringLiteral("Condition1"), QStringLiteral("Value")).isEmpty();
}

void EnsureFunctEnvironment(const QString& programFunctionFolder)
{
    // A variable that exists is kept even if it is empty. The setting applies to the whole process
    // and is inherited by programs it starts later.
    if (qEnvironmentVariableIsSet("FUNCT"))
        return;
    qputenv("FUNCT", programFunctionFolder.toLocal8Bit());
}
