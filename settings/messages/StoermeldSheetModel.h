#pragma once
// The error and status message sheet without windows: the message page (name, group,
// comment, text with references, priority, number, reaction flags), the function page
// and the PLC connection page, the bit-array check, the store in one savepoint, the
// load requests of the name combo, the delete and the help-page lookup.
#include "MessageFlags.h"
#include "RefTextModel.h"
#include "SchemaMessages.h"
#include "SheetPages.h"
#include "SheetProtocol.h"

#include <functional>
#include <memory>

class CVisuDoc;
struct TableDefinition;

class StoermeldSheetModel final : public SheetInterface {
public:
    static constexpr int IdName = 1725, IdGroup = 1688, IdText = 1727, IdComment = 1715, IdPlcText = 1736,
                         IdPrio = 1734, LabelPrio = 1770, IdNumber = 1735, LabelNumber = 1769;
    static constexpr quint32 ErrorEvents = 0x001F8010, StatusEvents = 0x00638010;

    // The kind comes from the document's current object type (2 error, 3 status).
    explicit StoermeldSheetModel(CVisuDoc* doc);
    ~StoermeldSheetModel() override;

    // The sheet's load before it shows: 0, or -1 (the stored id stays -1).
    int Load();
    // The record of id (0: a new message from the table's default row) into the page.
    int Read(qint32 id);
    void ToValues();
    // Save direction of the data exchange after the combos' checks: 0 accepted, else the
    // message shown for it; *focus gets the control to focus.
    unsigned Exchange(int* focus);
    // The bit-array check: 1 passes, 0 a conflict (7182 shown).
    int CheckBitArray();
    // The whole store in one savepoint: 0, or -1 with nothing kept.
    int StoreAll();
    // UM_SHEET_LOAD: the name combo picked id, newCurrent 0 takes it as template.
    int LoadRequest(qint32 id, qint32 newCurrent);
    void StartNew(const QString& typedName);
    void StartCopy(const QString& typedName);
    // The text edit's use-counter changes are taken back.
    void Cancel();
    // Delete command: 1 deleted, 0 not confirmed or refused, -1 failed.
    int DeleteObject();
    // Lookup command: the chooser gets the help page and answers the chosen one, having
    // moved one use to it; a row that cannot be written gives the use back.
    qint32 Lookup(const std::function<qint32(qint32)>& choose);

    // SheetInterface
    int OnSheetApply(int fromBasic) override;
    int OnSheetLoad(qint32 id, int pageMask) override;
    QString OnGetName() override;

    CVisuDoc* document() const { return m_doc; }
    bool isError() const { return m_isError; }
    const TableDefinition& table() const;
    int family() const { return m_family; }
    const msgflags::ControlStates& controlStates() const { return m_states; }
    bool hasFunctionPage() const { return m_hasFunctions; }
    qint32 currentId() const { return m_currentId; }
    qint32 storedId() const { return m_storedId; }
    qint32 ResultId() const { return m_storedId > 0 ? m_storedId : 0; }
    RefTextModel& texts() { return *m_texts; }
    // The text edit of the window keeps the texts from now on (bound to the document).
    void UseTextModel(RefTextModel* texts);
    PlcConnectionPage& plc() { return *m_plc; }
    FunctionPage& functions() { return *m_functions; }
    QString plcText() const { return m_plc->GetPcText(); }

    svERRORMSG record;
    QString name, group, comment;
    int prio = 0, number = 0;
    msgflags::Boxes boxes{};
    bool newObjectMode = false;
    bool modified = false;
    // The name combo's text, when a window shows it.
    std::function<QString()> nameControlText;
    // The page shows the values again.
    std::function<void()> onReloaded;

private:
    int storePage(qint32 id);

    CVisuDoc* m_doc;
    bool m_isError = true;
    int m_family = 0;
    msgflags::ControlStates m_states;
    bool m_hasFunctions = false;
    qint32 m_currentId = 0;
    qint32 m_storedId = -2;
    qint32 m_previousPvId = 0;
    QString m_storedGroup;
    // The texts came from another message (a copy): their references are counted anew.
    bool m_copiedReferences = false;
    RefTextModel m_ownTexts;
    RefTextModel* m_texts = &m_ownTexts;
    std::unique_ptr<PlcConnectionPage> m_plc;
    std::unique_ptr<FunctionPage> m_functions;
};
