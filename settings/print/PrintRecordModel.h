#pragma once
// A print record (VPRINTRECORD) with its three pages, without windows: the first page
// (name, group, base record, page-number variable, page format, comment) and, for
// records of object type 10, the trigger page (cycle time, trigger and output variables,
// the output flags). PrintSheetModel stores both in one savepoint; copy as new copies
// the record and its pages first.
//
//     PrintSheetModel sheet;
//     if (sheet.Init(doc) != 0) return -1;   // type 10 or 11 from the current object type
//     sheet.base().lines = 60;  sheet.trigger().SetPicker(...);
//     sheet.StoreAll();                      // 0 stored, -1 refused or failed
#include "CUpdateUseCount.h"
#include "FormatPrintField.h"
#include "SchemaMessages.h"
#include "SchemaPages.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

class CVisuDoc;
class ClipboardDocument;

class PrintBaseModel {
public:
    static constexpr int TemplateId = 439;
    enum Control : int {
        IdName = 1725, IdGroup = 1688, IdBase = 1689, IdPageNumber = 1690, IdPageNumberButton = 1697,
        IdColumns = 1687, IdBorder = 1691, IdLines = 1692, IdHeadLines = 1693, IdFootLines = 1694, IdComment = 1695,
    };
    enum Text : unsigned {
        TextDefault10 = 41861, TextDefault11 = 41862, TextColumns = 80027, TextRange = 80028,
        TextNameEmpty = 51480, TextNameTaken = 51210, TextNoFreeName = 80012,
    };

    // -1 when the current object type is neither 10 nor 11.
    int Init(CVisuDoc* doc, ClipboardDocument* clipboard);
    // 0 or -1 (id 0: a new record).
    int Read(qint32 id);
    // The base record chosen (0 none): the format follows it and is fixed, or is the
    // record's own again.
    void ApplyBase(qint32 baseId);
    // The dialog's values into the buffers; false after the message, the failing control
    // in *control.
    bool TakeData(int* control = nullptr);
    // 0 or -1.
    int Store(qint32 id);

    // The column counts of the column combo, in entry order.
    const QList<int>& columnValues() const { return m_columnValues; }
    // The first entry of at least that many columns, 0 when none.
    int ColumnEntry(int columns) const;
    // Type-11 records (id, name) for the base combo, the empty entry first.
    QList<QPair<qint32, QString>> BaseRecords() const;

    int type() const { return m_type; }
    bool formatEnabled() const { return m_formatEnabled; }
    qint32 readId() const { return m_id; }
    CUpdateUseCount& uses() { return m_uses; }
    void setEntryCommand(int command) { m_command = command; }

    // The dialog's values.
    QString name, group, comment;
    qint32 baseId = 0;
    qint32 pageNumberId = 0;
    int columnEntry = 0;
    int border = 6, lines = 66, headLines = 0, footLines = 0;
    bool modified = false;

    svPRINTRECORD record;
    svFTAST pages[3];  // head, table, foot

private:
    bool readPages(const svPRINTRECORD& from, svFTAST* into) const;
    PrintNames namesWithout(std::initializer_list<qint32> own) const;

    CVisuDoc* m_doc = nullptr;
    ClipboardDocument* m_clipboard = nullptr;
    int m_type = 10;
    int m_command = 0;
    qint32 m_id = 0;
    qint32 m_storedId = -1;
    bool m_formatEnabled = true;
    qint32 m_countedBase = 0;
    qint32 m_countedBasePages[3] = {0, 0, 0};
    qint32 m_countedPages[3] = {0, 0, 0};
    qint32 m_countedNumber = 0;
    QList<int> m_columnValues;
    CUpdateUseCount m_uses;
};

class PrintTriggerModel {
public:
    static constexpr int TemplateId = 283;
    // The pickers in the order of Picker.
    enum Picker { Cycle, On, Trigger, Data, Print, Printer, Disk, FileName, PickerCount };
    static constexpr int PickerIds[PickerCount] = {1697, 1691, 1692, 1693, 1706, 1694, 1695, 1696};
    static constexpr int ButtonIds[PickerCount] = {1711, 1698, 1699, 1701, 1707, 1702, 1704, 1710};
    enum Check : int { IdImmediate = 1700, IdPrinterAlways = 1703, IdDiskAlways = 1705, IdAppend = 1709 };
    enum Text : unsigned {
        TextNoTrigger = 61450, TextNoOutput = 61451, TextNoFileName = 61452, TextNotEdited = 61460,
        TextCycleRange = 80043, TextUnknown = 80044,
    };

    void Init(CVisuDoc* doc, svPRINTRECORD* record, qint32 id, int command);
    // The record's values into the pickers.
    void Fill();
    // The picker's text and the id the view found for it (0 none).
    void SetPicker(Picker picker, const QString& text, qint32 id);
    const QString& text(Picker picker) const { return m_text[picker]; }
    qint32 id(Picker picker) const { return m_ids[picker]; }
    // Which controls are enabled now.
    bool enabled(int controlId) const;
    // The three checks and the ids into the record; false after the message.
    bool TakeData(int* control = nullptr);
    // The sheet's check: false (after message 61460) for a new record whose page was not
    // changed.
    bool Check() const;
    // The record was stored under id: later applies edit it.
    void Stored(qint32 id)
    {
        m_id = id;
        m_command = 32785;
        modified = false;
    }
    // Letter of the picker's objects.
    static char letterOf(Picker picker);

    CUpdateUseCount& uses() { return m_uses; }
    // The objects whose uses the record holds, put back when a store is rolled back.
    std::vector<qint32> counted() const { return {m_counted, m_counted + PickerCount}; }
    void setCounted(const std::vector<qint32>& ids)
    {
        for (int p = 0; p < PickerCount && p < int(ids.size()); ++p)
            m_counted[p] = ids[std::size_t(p)];
    }
    quint8 state = 0;  // the check-box bits
    bool modified = false;

private:
    CVisuDoc* m_doc = nullptr;
    svPRINTRECORD* m_record = nullptr;
    qint32 m_id = 0;
    int m_command = 0;
    QString m_text[PickerCount];
    qint32 m_ids[PickerCount] = {};
    qint32 m_counted[PickerCount] = {};
    CUpdateUseCount m_uses;
};

class PrintSheetModel {
public:
    enum Text : unsigned { TextCaption10 = 51886, TextCaption11 = 51887 };
    // Refused by the trigger page's check: the sheet shows that page.
    static constexpr int TriggerRefused = -2;

    PrintSheetModel();
    ~PrintSheetModel();
    // -1 when the object type is not 10 or 11 or the record cannot be read.
    int Init(CVisuDoc* doc);
    // 0 stored; -1 refused or failed (nothing written); TriggerRefused.
    int StoreAll(int* control = nullptr);

    PrintBaseModel& base() { return m_base; }
    PrintTriggerModel* trigger() { return m_trigger.get(); }
    qint32 storedId() const { return m_storedId; }
    int entryCommand() const { return m_command; }
    // Whether the last refused store failed on the trigger page's checks.
    bool failedOnTrigger() const { return m_failedOnTrigger; }

private:
    CVisuDoc* m_doc = nullptr;
    bool m_failedOnTrigger = false;
    std::unique_ptr<ClipboardDocument> m_clipboard;
    PrintBaseModel m_base;
    std::unique_ptr<PrintTriggerModel> m_trigger;
    int m_command = 0;
    qint32 m_storedId = 0;
    bool m_copied = false;
};
