#pragma once
// The text form of a record: field by field in definition order, each value's text
// appended to the values string and its length (in characters) with a bar to the lengths
// string. Three fields of 1, 4 and 0 characters give the lengths "1|4|0|".
#include "TableDefinition.h"

#include <QString>
#include <QStringView>

#include <array>

class ClipArchiveWriter;

void EncodeRecordText(const TableDefinition& def, const void* record, QString& values, QString& lengths);
// The same two texts written to the archive as two strings, values then lengths, without
// strings built on the way: a copy to the clipboard encodes many records.
void WriteRecordText(const TableDefinition& def, const void* record, ClipArchiveWriter& ar);

enum class ClipTextCheck {
    Cut,     // a Text value longer than its field is cut to the field
    Strict,  // such a value cannot come from the encoder: refused
};

// The last text each text field took, for a decoder of many records in a row: an equal
// value shares that text instead of a copy of its own. One per thread.
class ClipFieldTexts {
public:
    QString text(const sVFieldDef& field, QStringView value);

private:
    struct Slot {
        const sVFieldDef* field = nullptr;
        QString text;
    };
    std::array<Slot, 256> m_slots;
};

// Sets every field of record from the text form; record null only checks. False with the
// reason in *problem when the lengths string is malformed, a length runs past the values,
// or a number or Byte value is malformed; nothing is written to record then. reuse, when
// given, lends the texts of text fields.
bool DecodeRecordText(const TableDefinition& def, const QString& values, const QString& lengths, void* record,
                      ClipTextCheck check, QString* problem = nullptr, ClipFieldTexts* reuse = nullptr);
