#pragma once
// The key-assignment sheet without windows: one key of the panel's keyboard on one of its
// shift planes, with its name, level and mode, the functions its key events run and the
// PLC bits of the key and of its LED. The panel-keys dialog hands over a key entry; the
// sheet works on a copy and writes the row back into the caller's entry after an apply.
//
//     KeyAssignSheetModel sheet(doc, entry);
//     sheet.Init();                        // pages set up, default station applied
//     ... sheet.name = ...; sheet.changed = true;
//     if (sheet.Apply(&entry) == 1) ...    // one savepoint
#include "SchemaMessages.h"
#include "SheetPages.h"
#include "SheetProtocol.h"

#include <functional>
#include <memory>

class CVisuDoc;

// What the panel-keys dialog keeps for one key: four values of its own, the key's LED
// number (1 or more: the key has an LED), a text, and the key's row.
struct KeyEntry {
    int values[5] = {};
    QString text;
    svFASTKEY row;

    bool hasLed() const { return values[4] >= 1; }
};

class KeyAssignSheetModel {
public:
    static constexpr unsigned TextCaption = 51607, TextKeyPage = 51605, TextLedPage = 51606,
                              TextNameMissing = 51224, TextKeyboard = 51782, TextLedBits = 9;
    static constexpr int ObjectType = 55, KindKey = 19, KindLed = 11, PcMode = 8;
    // OnKeyPressed, OnKeyReleased, OnKeyRepeat.
    static constexpr quint32 KeyEvents = 0x1C0;
    static constexpr int IdName = 1123, IdComment = 1315, IdGroup = 1489, IdLevel = 1351, IdLevelLabel = 1431,
                         IdFirstMode = 1491, IdSecondMode = 1493, IdKey = 1495;

    // Where an apply stopped: the page to show.
    enum class Stop { None, Name, KeyPc, LedPc, Store };

    KeyAssignSheetModel(CVisuDoc* doc, const KeyEntry& entry);
    ~KeyAssignSheetModel();

    // The pages over the entry: the function page's events and rows, the key's and the
    // LED's PLC connections with the default station's arrays; 0, or -1.
    int Init();
    // The general page shows the row again: unmodified.
    void ToValues();
    // OK or Apply: 1 stored (the row written back into *target), 0 not (stop() says where;
    // nothing of this apply is left in the project).
    int Apply(KeyEntry* target);
    Stop stop() const { return m_stop; }

    // The mode buttons: a click on the button already chosen changes nothing.
    void ChooseMode(bool first);
    // The name the PLC pages propose for a new bit: the key's name, "_" and the page's word.
    QString SymbolProposal(bool led) const;

    CVisuDoc* document() const { return m_doc; }
    const KeyEntry& entry() const { return m_entry; }
    bool hasFunctionPage() const { return m_hasFunctions; }
    bool hasLed() const { return m_entry.hasLed(); }
    bool levelsEnabled() const { return m_levelsEnabled; }
    FunctionPage& functions() { return *m_functions; }
    PlcConnectionPage& keyPc() { return *m_keyPc; }
    PlcConnectionPage* ledPc() { return m_ledPc.get(); }
    SheetInterface& keySheet();
    SheetInterface& ledSheet();
    int keyFixedIndex() const { return m_keyIndex; }
    int ledFixedIndex() const { return m_ledIndex; }
    // The caller learns of an array PC made for the key (it keeps the bit array).
    std::function<int(qint32 pcId, int kind)> onArrayPcMade;

    // The general page.
    QString name, comment, group;
    int level = 0;
    bool firstMode = false;
    bool changed = false;

private:
    class PcSheet;
    qint32 defaultArray(bool led) const;
    int setUpPc(PlcConnectionPage& page, SheetInterface* sheet, int kind, qint32 id, int* fixedIndex);
    int storePc(PlcConnectionPage* page, qint32& field);
    int storeRow();

    CVisuDoc* m_doc;
    KeyEntry m_entry;
    std::unique_ptr<FunctionPage> m_functions;
    std::unique_ptr<PlcConnectionPage> m_keyPc;
    std::unique_ptr<PlcConnectionPage> m_ledPc;
    std::unique_ptr<PcSheet> m_keySheet;
    std::unique_ptr<PcSheet> m_ledSheet;
    bool m_hasFunctions = false;
    bool m_levelsEnabled = true;
    int m_keyIndex = -1;
    int m_ledIndex = -1;
    Stop m_stop = Stop::None;
};
