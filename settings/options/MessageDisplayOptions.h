#pragma once
// The display options of error or status messages, kept with the default row (key 0) of
// the message table: the three state marks in the current language, the state colours and
// their background, a print record, two digital variables and the option bits of
// [ErrorGroup].
#include "ArrayRecords.h"
#include "SchemaMessages.h"
#include "SchemaPages.h"
#include "SchemaProject.h"

#include <QString>

#include <array>
#include <memory>

class CUpdateUseCount;
class CVisuDoc;

namespace msgdisplay {
// [ErrorGroup] from the two radio groups: the chosen value (0, 0x4000 or 0x8000) and
// 0x2000 when the second group's "set" button is chosen. Other bits are dropped.
quint16 OptionWord(quint16 choice, bool bit2000);
}  // namespace msgdisplay

class MessageDisplayOptions {
public:
    MessageDisplayOptions();
    ~MessageDisplayOptions();

    // errors: the error messages (1) or the status messages (0). 0, or -1 without a document.
    int Init(CVisuDoc* doc, int errors);
    // The default row, its element rows, mark texts and colours. 0, or -1.
    int Read();
    // Writes everything in one transaction. 0, or -1 (nothing kept). Nothing when unchanged.
    int Store();
    // The use counters of the last exchange go back.
    void Rollback();
    // Moves the use counter from the old to the new object (print record 'Z', variables 'D').
    void ReplaceUse(qint16 type, qint32 oldId, qint32 newId);

    bool errors() const { return m_errors; }
    // Device values.
    bool colorsAvailable = false;
    quint16 optionMask = 0;
    bool printAvailable = false;

    std::array<QString, 3> marks;
    std::array<int, 3> colors{9, 10, 12};
    int background = 15;
    qint32 printRecord = 0;
    std::array<qint32, 2> digitals{0, 0};
    quint16 errorGroup = 0;
    bool changed = false;
    int state = -2;

    const svERRORMSG& defaultRow() const { return m_default; }

private:
    CVisuDoc* m_doc = nullptr;
    bool m_errors = true;
    svERRORMSG m_default;
    std::array<svElementList, 6> m_elements{};
    std::array<svHEADLINE_TEXT, 3> m_texts{};
    std::array<svColor, 3> m_colorRows{};
    std::unique_ptr<CUpdateUseCount> m_uses;
};
