#pragma once
// The function definition files ("*.fct") that apply to a project's target panel: those
// of the project's function folder first, then those of the program's; a file of the
// project hides the program's file of the same name. A file is kept when it reacts to at
// least one event and its target sections let the panel in.
#include <QList>
#include <QString>
#include <QStringList>

// What the target sections of a definition file are compared with.
struct FunctionTarget {
    QString model;     // panel model name; empty: no model verdict
    QString group;     // the device's group text; empty: no group verdict
    int family = -1;   // 1 text, 2 graphic, 3 visualisation, 4 industrial PC; -1 unknown
};

struct FunctionDefinition {
    QString fileName;     // without folder
    quint32 lowEvents;    // bit n: event n (0..31)
    quint32 highEvents;   // bit n - 32: event n (32..63)
};

// Events the file reacts to, by the 64 event names (compared case-blind), into two masks.
// Sections "Condition1" to "Condition64", key "Value"; the first missing or empty one ends
// the list.
void ReadFunctionEvents(const QString& path, const QStringList& eventNames, quint32* low, quint32* high);

// 1 when the file applies to the target, else 0: the model verdict decides before the
// group verdict and the group before the family; a file without target sections applies
// to every target.
int IsFunctionForTarget(const QString& path, const FunctionTarget& target);

class FunctionCatalogue {
public:
    // Builds the catalogue once; later calls do nothing.
    // installedFolder: updated system files, found before the program's own.
    void Build(const FunctionTarget& target, const QString& projectFolder, const QString& programFolder,
               const QStringList& eventNames, const QString& installedFolder = QString());
    bool IsBuilt() const { return m_built; }

    void ScanFunctionFolder(const QString& folder);
    void AddFunctionDefinition(const QString& folder, const QString& fileName);
    // 1 when a file of that name (letter case ignored) is catalogued.
    int HasFunctionDefinition(const QString& fileName) const;

    const QList<FunctionDefinition>& entries() const { return m_entries; }
    const QString& projectFunctionFolder() const { return m_projectFolder; }
    const QString& programFunctionFolder() const { return m_programFolder; }
    const QString& installedFunctionFolder() const { return m_installedFolder; }
    // A system function file: the installed one when there is one, else the program's.
    QString systemFunctionFile(const QString& fileName) const;

private:
    FunctionTarget m_target;
    QStringList m_eventNames;
    QString m_projectFolder;
    QString m_programFolder;
    QString m_installedFolder;
    QList<FunctionDefinition> m_entries;
    bool m_built = false;
};
