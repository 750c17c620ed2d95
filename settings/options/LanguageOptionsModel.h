#pragma once
// The language page of the project options: the edited language, the reference language
// and the languages of the panel's four language slotLanguages, stored as [State] and [PromID] of
// the language rows.
#include <QtGlobal>

#include <array>

class CVisuDoc;

#include <QList>

// The slot controls (labels and combos) a device with that many language slotLanguages lacks.
QList<int> DisabledSlotControls(int slotCount);

class LanguageOptionsModel {
public:
    // Current language 1, no reference language, empty slotLanguages. 0, or -1 without a document.
    int Init(CVisuDoc* doc);
    // The document's languages. 0, or -1 unless initialised.
    int Read();
    // Every language row in one transaction, then the document switches to the current
    // language. 0, or -1 when a row could not be written (nothing kept).
    int Store();

    qint16 current = 1;
    qint16 reference = 0;
    std::array<qint16, 4> slotLanguages{0, 0, 0, 0};  // 0 none
    int state = -2;                            // -1 initialised, 0 read, 1 changed

private:
    CVisuDoc* m_doc = nullptr;
};
