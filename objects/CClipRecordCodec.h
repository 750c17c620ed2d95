#pragma once
// The small helpers beside the clipboard payload: display names of kinds, the section
// names of the paste memory, whether a referenced row exists, the line that reports a
// broken reference, and keeping the paste memory in step with deletions.
#include <QString>

#include <vector>

class ClipboardDocument;

class CClipRecordCodec {
public:
    virtual ~CClipRecordCodec() = default;

    // The display name of a kind (record code) from the language pack.
    void GetKindName(int kind, QString& name) const;
    // The table name in the paste memory's section "Clipboard_<name>"; "empty" for
    // kinds the paste does not remember.
    void GetSectionTableName(int kind, QString& name) const;
    // The id when the row of that record code exists (pages also need the page state of
    // their kind), 0 when not or on a database error, -1 for a code without a table.
    qint32 RecordExists(int code, qint32 id, ClipboardDocument& document) const;
    // The line for a broken reference (error codes -2 to -29); empty for any other code.
    void FormatReferenceError(QString& line, const QString& objectLabel, int errorCode) const;
    // After the object list deleted an object: the first paste-memory key of its kind
    // that maps to the id becomes "-1|<second part>|<rest>". 0.
    int InvalidatePasteMapping(int kind, qint32 id, ClipboardDocument& document) const;
    // The same for several deleted objects of one kind, the file read and written once.
    int InvalidatePasteMappings(int kind, const std::vector<qint32>& ids, ClipboardDocument& document) const;
};
