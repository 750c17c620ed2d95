#pragma once
// The 18 operations of the character editor's operation list: doubling and halving the
// current or all characters, underline, strike-through, copying, importing from another
// panel font and going to a code. They change the font through the editor model only.
#include <QString>

class GlyphEditorModel;
class QObject;

// What the operations ask the user besides yes/no questions and file names.
class CharacterOperationInputs {
public:
    virtual ~CharacterOperationInputs() = default;
    // The copy dialog: target and source start and end (end 0 for a single code).
    virtual bool askCopyCodes(int currentCode, int* targetStart, int* targetEnd, int* sourceStart,
                              int* sourceEnd) = 0;
    // The code dialog in range mode (end 0 for a single code).
    virtual bool askCodeRange(int* start, int* end) = 0;
    // The code dialog in single mode.
    virtual bool askCode(int* code) = 0;
    // The panel font file to import from; empty when cancelled.
    virtual QString askImportFile() = 0;
};

namespace CharacterOperation {
inline constexpr int Count = 18;
inline constexpr int DoubleHeight = 0;
inline constexpr int DoubleWidth = 1;
inline constexpr int DoubleBoth = 2;
inline constexpr int DoubleHeightAll = 3;
inline constexpr int DoubleWidthAll = 4;
inline constexpr int DoubleBothAll = 5;
inline constexpr int HalveHeight = 6;
inline constexpr int HalveWidth = 7;
inline constexpr int HalveBoth = 8;
inline constexpr int HalveHeightAll = 9;
inline constexpr int HalveWidthAll = 10;
inline constexpr int HalveBothAll = 11;
inline constexpr int UnderlineAll = 12;
inline constexpr int StrikeThroughAll = 13;
inline constexpr int None = 14;
inline constexpr int Copy = 15;
inline constexpr int Import = 16;
inline constexpr int GoTo = 17;
}  // namespace CharacterOperation

// The text id of each operation, in table order.
unsigned CharacterOperationTextId(int operation);
// The operation whose text this is (compared with the loaded texts); -1 when none.
int CharacterOperationOfText(const QString& text);

// Runs one operation on the model's font. fontOwner shows the progress of reading an
// imported font. False when nothing ran: the user cancelled, or the import file was
// no panel font.
bool RunCharacterOperation(GlyphEditorModel& model, int operation, CharacterOperationInputs& inputs,
                           QObject* fontOwner = nullptr);
