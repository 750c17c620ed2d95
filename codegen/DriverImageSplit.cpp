// The panel's driver image, cut into the driver areas of the application list, each
// with its compressed copies in the bank areas of its kind.
#include "CCodeGenerator.h"

#include "GeneratorDocument.h"
#include "GeneratorMessages.h"

#include <QScopeGuard>

#include <algorithm>

namespace {
constexpr unsigned ImageTooLong = 5657;
constexpr unsigned CaptionError = 51553;
}  // namespace

int CCodeGenerator::SplitImageIntoAreaFiles(GeneratorDocument* document, const QString& imagePath)
{
    // Set up before the first return, so the chunk coder is emptied on every way out, failures
    // included.
    const auto freeChunks = qScopeGuard([this] { m_chunkCoder.clear(); });
    AttachCodeGenerator(document);
    if (!document || m_addressMode == 0)
        return 1;
    m_outputFolder = document->projectFolder();
    m_errorCode = 0;
    m_fileFailed = false;
    m_errorCount = 0;
    m_warningCount = 0;
    m_applicationBytes = 0;
    m_bankBytes = 0;
    bindLists();
    auto& applications = applicationList();

    QFile driverImage(imagePath);
    if (!driverImage.open(QIODevice::ReadOnly))
        return 1;
    qint64 remaining = driverImage.size();
    size_t cursor = 0;
    while (remaining > 0) {
        // The cursor moves only forward, so the driver areas must stand in the list in the order
        // in which their bytes lie in the image.
        while (!area::isEnd(applications[cursor]) && !area::isDriverArea(applications[cursor]))
            ++cursor;
        sMemoryArea& a = applications[cursor];
        if (area::isEnd(a)) {
            // Image bytes are left but no driver area is. The split ends with 1, in address mode 3
            // without the message.
            if (m_addressMode != 3)
                m_messages.infoMessage(ImageTooLong, CaptionError);
            return 1;
        }

        AreaImage image;
        const QString path = areaPath(a, ".IMG");
        image.file.setFileName(path);
        if (path.isEmpty() || !image.file.open(QIODevice::ReadWrite | QIODevice::Truncate))
            return 1;
        // Marked before the record is made, so that the record at the head of the file comes from
        // an area already in this state.
        a.state = area::Written;
        uint8_t record[RecordSize];
        area::write(a, record);
        if (!writeAll(image.file, record, RecordSize)) {
            fileFailed(image);
            return -1;
        }

        // The area's number tells how many paragraphs of the image lie before its bytes.
        const qint64 skip = qint64(a.number & 0xFF) * 16;
        // Only the low byte counts: number 0x0102 passes over 2 * 16 = 32 bytes, measured from
        // where the previous area's bytes ended.
        if (!driverImage.seek(driverImage.pos() + skip)) {
            fileFailed(driverImage);
            return -1;
        }
        qint64 toCopy = a.size;
        while (toCopy > 0) {
            const qint64 n = driverImage.read(reinterpret_cast<char*>(m_copyBuffer.data()),
                                              std::min<qint64>(toCopy, CopyBufferSize));
            if (n < 0) {
                fileFailed(driverImage);
                return -1;
            }
            // The image may end inside the area; the shorter copy still goes on to the banks.
            if (n == 0)
                break;
            if (!writeAll(image.file, m_copyBuffer.data(), n)) {
                fileFailed(image);
                return -1;
            }
            toCopy -= n;
        }

        const int copied = WriteVddAcrossBanks(a, image, 0, a.bank);
        image.file.close();
        if (copied != 0)
            return copied;
        ++cursor;
        // The full size is taken off even after a short copy, which brings remaining below zero
        // and ends the loop.
        remaining -= skip + a.size;
    }
    return m_errorCode;
}
