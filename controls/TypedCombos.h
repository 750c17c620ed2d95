#pragma once
// The small choices of the property and settings pages: combo boxes filled from a fixed
// table, each entry's item data the value the page stores. Every fill empties the combo
// first and answers the index of the selected entry, -1 when none.
#include <QComboBox>
#include <QStringList>

class CVisuDoc;

// The item data of the selection; -1 without one.
int GetSelectedItemData(const QComboBox* combo);
// Selects the first entry whose item data is value; its index, -1 when none.
int SelectByItemData(QComboBox* combo, int value);

// Access modes 0..5 (texts 51451..51456).
int FillStringTableCombo(QComboBox* combo, int value);
// Data types 1, 2, 3 always, 4 and 11 when the active document's device offers them
// (texts 51400 + value).
int FillDeviceOptionCombo(QComboBox* combo, int value);
// Values 0..6 whose mask bit (1 << value) is in mask (texts 32976..32982).
int FillMaskedStringCombo(QComboBox* combo, int mask, int value);

// Display formats of a field (c_aFieldDispTypes).
class CFieldDispTypeCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    int Fill(int code, int mask);
};

// Directions of a field (c_aFieldTypes): one matching entry is selected and the combo
// disabled; none disables it.
class CFieldTypeCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    int Fill(int letter, int mask);
};

// Variable types (c_aMibTypes); 'A', 'D' and 'S' only when the active document's
// device has the analog, digital or string area.
class CMibTypeCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    int Fill(int letter, int mask);
    // 7 'A', 4 'D', 32 'S', else 0, for the selection.
    int GetTypeMask() const;
    // 1 'A', 3 'D', 6 'S', else 0.
    int GetTypeCode() const;
};

// One entry per letter of a string of kind letters, shown with the kind's name.
class CTypeLetterCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void SetSource(CVisuDoc* document, const QString& letters = QStringLiteral("KADSP"), QChar defaultLetter = 'A');
    // Refills unless keep is set and the letter is the current one; letter 0: the default.
    void Fill(QChar letter, bool keep = false);
    QChar currentLetter() const { return m_current; }

private:
    CVisuDoc* m_document = nullptr;
    QChar m_default = 'A';
    QChar m_current;
    QString m_letters = QStringLiteral("KADSP");
};

// The strings in order; the one equal to text selected. 0.
class CStringListCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    int Fill(const QStringList& strings, const QString& text);
};

// Sizes in steps of 8 (8..32, or 8..64 with the long table) from minimum on; the given
// size selected, the first entry when it is not offered.
class CNumberCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    int Fill(bool longTable, int size, int minimum);
};
