#pragma once
// Function definition files ("*.fct") and the parameter strings of VFUNCT rows: where a
// file is found, what it defines, how a stored string resolves into parameter values and
// how the values are written back. No widgets: the function page and the page-type,
// scaling and user-management pages all read through here.
//
//     FunctionDef def;
//     if (ReadDefinitionFile(path, "GB", def) == 0)
//         ResolveParameterString(def, row.FktParameter, names);
//     row.FktParameter = BuildParameterString(def);   // "K3;A1027;"
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

struct svFUNCT;

// The two function folders; the project's hides the program's.
struct FunctionFolders {
    QString project;
    QString program;
    // Updated system files, looked at before the program's own.
    QString installed;
};

struct ParameterDefinition {
    QString label;
    QString valueText;  // K and Q: the value as entered; object kinds: the object's name
    qint32 id = 0;      // object kinds: the object's id
    char letter = 0;    // K Q A D S C T P
    float defaultValue = 0;
    float minimum = 0;
    float maximum = 0;
};

struct FunctionDef {
    QString description;
    QString name;
    qint32 number = 0;
    bool loaded = false;
    // A parameter of a kind outside the eight: the file is not offered and a row naming
    // it is kept as stored.
    bool broken = false;
    bool placeholder = false;  // the file of a stored row is missing
    QList<ParameterDefinition> parameters;
};

// "D" when the application's language code is exactly "D", else "GB".
QString FunctionLanguageKey(const QString& languageCode);

// The letter of a `Type` value (case-blind), 0 for none of the eight kinds.
char ParameterLetter(const QString& type);

// 1 in the project folder, 2 only among the system's files (installed, then the program
// folder), 0 in none; *path the file.
int LocateFunctionFile(const FunctionFolders& folders, const QString& fileName, QString* path = nullptr);

// Problems a read meets; the page turns them into messages.
enum DefinitionIssue : unsigned { NoIssue = 0, MissingNumber = 1, MissingName = 2, UnknownType = 4 };

// Fills def from the file; returns the DefinitionIssue bits. A row gets [Comment] (only
// from a non-empty description) and [FktID]. The name falls back to the file name.
unsigned ReadDefinitionFile(const QString& path, const QString& languageKey, FunctionDef& def,
                            svFUNCT* row = nullptr);
// `Number` of section Function, 0 when missing.
qint32 ReadFunctionNumber(const QString& path);

// Object name by letter and id; empty when unknown.
using ObjectNameLookup = std::function<QString(char letter, qint32 id)>;

// Takes the tokens of a stored string by position (the token's letter is not compared):
// K and Q take the value text, object kinds the id and its name. Missing tokens leave
// empty values, surplus tokens are ignored.
void ResolveParameterString(FunctionDef& def, const QString& parameters, const ObjectNameLookup& names);
// The letter, the value text (K, Q) or the id (others), and ";" for every parameter.
QString BuildParameterString(const FunctionDef& def);
// The position of the first parameter without a value, -1 when all have one.
int FirstEmptyParameter(const FunctionDef& def);
// The constant range check: inside [Min, Max] inclusive.
bool ConstantInRange(const ParameterDefinition& parameter, double value);

// Sets the event bits that the file's conditions mark "Default=1" (Condition1..63, exact
// names, unknown names skipped), then ANDs them with the masks.
void ReadDefaultConditions(const QString& path, quint32 maskLow, quint32 maskHigh, qint32* state, qint32* state1);

// Whether the file names an event in section Condition1.
bool FunctionFileHasConditions(const QString& path);

// A constant string may not hold the token separator.
inline bool IsValidConstantString(const QString& text) { return !text.contains(u';'); }

// Sets FUNCT to the program function folder unless the environment has it.
void EnsureFunctEnvironment(const QString& programFunctionFolder);
