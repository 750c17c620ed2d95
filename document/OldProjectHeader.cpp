/*
 * Finds out from an old project's dBase file which device model it was made for. readFirstValue
 * walks the field descriptors in the file header and fetches one field of the first record;
 * ReadOldProjectDeviceType compares that text with the names of the text models and falls back to
 * a graphic model. The two small functions at the end supply the model names of a family and the
 * local file name of a device library.
 */
#include "OldProjectHeader.h"

#include "CDeviceDll.h"
#include "CDeviceDllList.h"
#include "DeviceFamilyNames.h"
#include "UserMessages.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {

constexpr unsigned TextCannotOpen = 51562;
constexpr unsigned TextNoDbaseFile = 53810;

constexpr qint64 FileHeaderSize = 32;
constexpr qint64 DescriptorSize = 32;
constexpr char DescriptorEnd = 0x0D;

// dBase pads text with spaces and field names with zero bytes, so both go; leading spaces stay.
QString trimmedRight(QString text)
{
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\0'))
        text.chop(1);
    return text;
}

// The value of field in the first record; empty when the file has no such field or no record.
// False when the header contradicts the file (the file is then no dBase file of ours).
bool readFirstValue(QFile& file, const QString& field, QString* value)
{
    const qint64 size = file.size();
    const QByteArray head = file.read(FileHeaderSize);
    if (head.size() < FileHeaderSize)
        return false;
    // The header stores its own length at byte 8 and the record length at byte 10, low byte first
    // on any machine.
    const qint64 headerLength = qFromLittleEndian<quint16>(head.constData() + 8);
    const qint64 recordLength = qFromLittleEndian<quint16>(head.constData() + 10);
    // The header holds the file header, at least the end mark of the descriptors, and fits the file.
    if (headerLength < FileHeaderSize + 1 || headerLength > size)
        return false;
    if (!file.seek(FileHeaderSize))
        return false;
    const QByteArray descriptors = file.read(headerLength - FileHeaderSize);
    if (descriptors.size() != headerLength - FileHeaderSize)
        return false;

    // Sum of the lengths of the fields passed so far, which is where the current field starts
    // within the record's data.
    qint64 offset = 0;
    // Ends at the end mark or when less than a whole descriptor is left, so a header without the
    // mark cannot lead past the buffer.
    for (qint64 at = 0; at + DescriptorSize <= descriptors.size() && descriptors[at] != DescriptorEnd;
         at += DescriptorSize) {
        const char* d = descriptors.constData() + at;
        // The name takes at most 11 bytes and need not end in a zero byte.
        const QString name = trimmedRight(QString::fromLatin1(d, qstrnlen(d, 11)));
        // Read as unsigned, otherwise a length above 127 would turn negative.
        const qint64 length = quint8(d[16]);
        if (name.compare(field, Qt::CaseInsensitive) == 0) {
            // A field that leaves its record belongs to a damaged header.
            if (recordLength > 0 && 1 + offset + length > recordLength)
                return false;
            // The 1 skips the deletion mark in front of each record. With a header of 97 bytes and
            // one field of 8 bytes before, the value starts at 97 + 1 + 8 = 106.
            const qint64 position = headerLength + 1 + offset;
            if (position + length > size)
                return true;  // no record
            if (!file.seek(position))
                return false;
            const QByteArray bytes = file.read(length);
            *value = trimmedRight(QString::fromLatin1(bytes));
            return true;
        }
        offset += length;
    }
    // A missing field is no error: value keeps what the caller put in.
    return true;
}

}  // namespace

int ReadOldProjectDeviceType(const QString& dbfPath, QString* modelName, QString* deviceLibrary,
                             const CDeviceDllList* devices)
{
    QString model = QStringLiteral("QP-51");
    QString library = QStringLiteral("dev___Graphic.dll");
    // Every return goes through here, so the caller gets the default model and library even with
    // -1.
    const auto done = [&](int result) {
        if (modelName)
            *modelName = model;
        if (deviceLibrary)
            *deviceLibrary = library;
        return result;
    };

    QFile file(dbfPath);
    if (!file.open(QIODevice::ReadOnly)) {
        DisplayUserMessage(TextCannotOpen, CaptionError, 0, QDir::toNativeSeparators(dbfPath));
        return done(-1);
    }
    QString value;
    if (!readFirstValue(file, QStringLiteral("BEZEICHNUG"), &value)) {
        DisplayUserMessage(TextNoDbaseFile, CaptionError, 0, QDir::toNativeSeparators(dbfPath));
        return done(-1);
    }
    QStringList textModels;
    GetDeviceModelNames(1, &textModels);
    // The stored text needs only to begin with a model name, in any case, and the first match in
    // list order wins. Empty names are skipped because every text starts with them.
    for (const QString& text : std::as_const(textModels)) {
        if (text.isEmpty() || !value.startsWith(text, Qt::CaseInsensitive))
            continue;
        model = text;
        library = QStringLiteral("dev___Text.dll");
        if (devices) {
            for (int i = 0; i < devices->count(); ++i) {
                // An entry may have no binding. The loop does not stop at a match, so with several
                // libraries for one model the last one counts.
                const CDeviceDll* binding = devices->entry(i).binding.get();
                if (binding && binding->GetModelName().compare(model, Qt::CaseInsensitive) == 0)
                    library = binding->GetFileName();
            }
        }
        return done(2);
    }
    // No text model matched, or the field was empty: the graphic defaults stand.
    return done(1);
}

int GetDeviceModelNames(int family, QStringList* names)
{
    // Families outside 1 to 4 are not looked up; they give 0 and an emptied list.
    const QStringList* list = family >= 1 && family <= 4 ? g_DeviceFamilyNames(family) : nullptr;
    if (names)
        *names = list ? *list : QStringList();
    return list ? int(list->size()) : 0;
}

QString LocalDeviceLibraryName(const QString& name)
{
    // "dev___Text.dll" becomes "dev___Text.so"; a name with another ending comes back unchanged.
    if (name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        return name.left(name.size() - 4) + QStringLiteral(".so");
    return name;
}
