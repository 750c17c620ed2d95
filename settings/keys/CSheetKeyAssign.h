#pragma once
// The key-assignment sheet the panel-keys dialog runs for one key: the general page, the
// function page where the panel runs functions on keys, and the PLC bits of the key and
// of its LED. An apply writes the row back into the caller's entry.
#include "KeyAssignSheetModel.h"
#include "ObjectSheet.h"

#include <memory>

class CPageKeyAssign_General;
class PropertyPage;

class CSheetKeyAssign : public ObjectSheet {
    Q_OBJECT
public:
    // entry: the caller's key; it gets the stored row after each successful apply.
    CSheetKeyAssign(CVisuDoc* doc, KeyEntry* entry, QWidget* parent = nullptr);
    ~CSheetKeyAssign() override;

    // The pages over the entry; 0, or -1 when the key's records cannot be read.
    int Init();
    KeyAssignSheetModel& model() { return *m_model; }
    CPageKeyAssign_General* generalPage() const { return m_general; }
    PropertyPage* functionPage() const { return m_functionPage; }
    PropertyPage* keyPage() const { return m_keyPage; }
    PropertyPage* ledPage() const { return m_ledPage; }
    // Whether an apply stored the key.
    bool stored() const { return m_stored; }

private:
    bool apply();
    PropertyPage* addPcPage(PlcConnectionPage& page, unsigned caption, PropertyPage** host);

    KeyEntry* m_target;
    std::unique_ptr<KeyAssignSheetModel> m_model;
    CPageKeyAssign_General* m_general = nullptr;
    PropertyPage* m_functionPage = nullptr;
    PropertyPage* m_keyPage = nullptr;
    PropertyPage* m_keyHost = nullptr;
    PropertyPage* m_ledPage = nullptr;
    PropertyPage* m_ledHost = nullptr;
    bool m_stored = false;
};

// Runs the sheet for the key modally: 1 when it stored the key (the entry holds the row), 0 when not.
int RunKeyAssignSheet(CVisuDoc* doc, KeyEntry* entry, QWidget* parent);
