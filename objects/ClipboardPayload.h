#pragma once
// The clipboard payload as a whole: the copied objects written as one object array, and
// read back from data that any process may have put on the clipboard.
//
//     QByteArray bytes = WriteClipboardObjects(objects);
//     mime->setData(format, bytes);                     // format: a constant of the caller
//     ClipboardObjects pasted;
//     if (!ReadClipboardPayload(mime, format, pasted)) return;   // reported, nothing read
#include "CClipboardData.h"
#include "ClipArchive.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QMimeData;

using ClipboardObjects = std::vector<std::unique_ptr<CClipboardData>>;

// The count, then each object: the class tag (0xFFFF, schema 0, "CClipboardData") before
// the first, 0x8001 before every later one, then its fields. Page-editor objects give up
// their elements.
QByteArray WriteClipboardObjects(ClipboardObjects& objects);
// The same written piece by piece into one archive, for objects collected straight into it
// (ClipCopySettings::framed): the count first, then the class reference before each object.
void WriteClipboardObjectCount(ClipArchiveWriter& ar, quint32 count);
void WriteClipboardClassReference(ClipArchiveWriter& ar, bool first);

// Reads the objects of a payload one at a time, each checked as ReadClipboardObjects checks
// them: null after the last one, or at the first thing that does not fit (refused() then).
class ClipPayloadReader {
public:
    explicit ClipPayloadReader(QByteArray bytes);
    ~ClipPayloadReader();
    ClipPayloadReader(const ClipPayloadReader&) = delete;
    ClipPayloadReader& operator=(const ClipPayloadReader&) = delete;

    // The objects the payload says it holds.
    quint32 count() const { return m_count; }
    std::unique_ptr<CClipboardData> next();
    bool refused() const { return m_refused; }
    // Why it was refused (for diagnostics, not shown).
    const QString& problem() const { return m_problem; }

private:
    struct Texts;
    void refuse(const QString& problem);

    ClipArchiveReader m_archive;
    // Texts that come again are made once for the whole payload.
    std::unique_ptr<Texts> m_texts;
    std::vector<ClipElementBytes> m_elementBytes;
    quint32 m_count = 0;
    quint32 m_read = 0;
    bool m_ended = false;
    bool m_refused = false;
    QString m_problem;
};

// Reads every object and checks every record text. False with the reason in *problem
// (for diagnostics, not shown) when anything does not fit; objects is empty then.
bool ReadClipboardObjects(const QByteArray& bytes, ClipboardObjects& objects, QString* problem = nullptr);

// Reads the payload of a format from clipboard or drop data. False when there is none, or
// (after one red line in the clipboard tab) when it cannot be read; objects is empty then.
bool ReadClipboardPayload(const QMimeData* data, const QString& format, ClipboardObjects& objects);
