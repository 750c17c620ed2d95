#pragma once
// The parameters of the panel's user-management function ("FDAUsermgt.fct", one VFUNCT
// row owned by the project's [Anker03ID]): eleven variables, four numbers, the allowed
// password characters and the extended mode. The password page reads its rules here.
//
//     UserManagementModel model;
//     model.ReadParameterTypes(doc);
//     model.Read();
//     model.setNumber(UserManagementModel::LogoffMinutes, 10);
//     model.Store();   // 0, or -1 when the row cannot be written
#include "ProjectSchema.h"

#include <QString>

#include <array>

class CVisuDoc;

class UserManagementModel {
public:
    static constexpr qint16 FunctionNumber = 8459;
    static constexpr qint32 FunctionState = 0x40000000;
    static constexpr int PickerCount = 11;
    static constexpr int TokenCount = 17;
    static constexpr int BasicTokens = 11;
    // The numbers of tokens 7 to 10, in order.
    enum Number { LogoffMinutes = 0, ValidDays = 1, FailedAttempts = 2, MinimumLength = 3 };
    static const QString DefinitionFile;

    // The picker of each object token, in token order (tokens 1-6, then 13-17).
    static int pickerControl(int slot);
    static char pickerLetter(int slot);
    static int numberMinimum(int) { return 0; }
    static int numberMaximum(int number);

    // Keeps the document, finds the definition file (empty: the program's function folder)
    // and whether it defines parameters 12 to 17 (the extension). 0.
    int ReadParameterTypes(CVisuDoc* doc, const QString& definitionPath = QString());
    // 0, or -1 without a document.
    int Read();
    // Stores a modified page: 0, or -1 when the row cannot be written.
    int Store();

    // The tokens of a parameter string; the number of tokens read (0 to 17).
    struct Values {
        std::array<qint32, PickerCount> ids{};
        std::array<int, 4> numbers{5, 90, 3, 0};
        int charClass = 2;
        int extended = 0;
    };
    static int ParseParameters(const QString& text, Values& values);
    static QString BuildParameters(const Values& values, bool extension);

    bool extensionAvailable() const { return m_extension; }
    bool extendedMode() const { return m_values.extended != 0; }
    void setExtendedMode(bool on);
    void toggleExtendedMode() { setExtendedMode(!extendedMode()); }
    qint32 pickerId(int slot) const { return m_values.ids[size_t(slot)]; }
    void setPickerId(int slot, qint32 id);
    int number(int n) const { return m_values.numbers[size_t(n)]; }
    void setNumber(int n, int value);
    int charClass() const { return m_values.charClass; }
    void setCharClass(int c);
    const Values& values() const { return m_values; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified = true) { m_modified = modified; }
    const svFUNCT& row() const { return m_row; }
    const QString& definitionPath() const { return m_path; }
    CVisuDoc* document() const { return m_doc; }

private:
    void prepareNewRow();
    void moveUses();

    CVisuDoc* m_doc = nullptr;
    QString m_path;
    QString m_languageKey;
    bool m_extension = false;
    bool m_modified = false;
    Values m_values;
    svFUNCT m_row;
    std::array<qint32, PickerCount> m_readIds{};
};
