// The files of a memory area: <area>.IMG (record and data), <area>.IMP (the data alone),
// <area>.VDD (record and compressed chunks), compressed copies in bank areas, placeholders.
#include "CCodeGenerator.h"

#include "CaseBlindPath.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"

#include <QDir>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
constexpr unsigned NoAreaLeft = 51722;
constexpr unsigned CopyDoesNotFit = 41886;
constexpr unsigned CaptionError = 51553;
}  // namespace

QString CCodeGenerator::areaPath(const sMemoryArea& a, const char* extension) const
{
    const QString name = area::fileName(a, extension);
    return name.isEmpty() ? QString() : outputPath(name);
}

void CCodeGenerator::fileFailed(const QString& path, const QString& reason)
{
    m_messages.fileError(path, reason);
    m_errorCode = -1;
    m_fileFailed = true;
}

void CCodeGenerator::fileFailed(const QFile& file)
{
    // A write that the disk cut short leaves the file with no error of its own ("Unknown
    // error"): the system's reason is that of the call that failed, which writeAll kept.
    const int code = errno;
    QString reason = file.errorString();
    if (file.error() == QFileDevice::NoError || reason.isEmpty() || reason == QFile().errorString()) {
        const int system = m_writeErrno ? m_writeErrno : code;
        if (system != 0)
            reason = QString::fromLocal8Bit(std::strerror(system));
    }
    m_writeErrno = 0;
    fileFailed(file.fileName(), reason);
}

void CCodeGenerator::fileFailed(AreaImage& image)
{
    fileFailed(image.file);
    image.file.close();
}

bool CCodeGenerator::writeAll(QFile& file, const void* data, qint64 size)
{
    if (size == 0)
        return true;
    // The write of what did not fit is retried: a short write sets no error, the retry
    // fails with the system's reason (no space, file too large).
    const char* from = static_cast<const char*>(data);
    errno = 0;
    while (size > 0) {
        const qint64 written = file.write(from, size);
        if (written <= 0) {
            m_writeErrno = errno;
            return false;
        }
        from += written;
        size -= written;
    }
    return true;
}

bool CCodeGenerator::isApplicationArea(const sMemoryArea& a) const
{
    const auto& list = m_document->applicationAreas();
    return !list.empty() && &a >= list.data() && &a < list.data() + list.size();
}

bool CCodeGenerator::copyFile(const QString& from, const QString& to)
{
    removeFile(to);
    if (QFile::copy(from, to))
        return true;
    fileFailed(to, QStringLiteral("copy of %1 failed").arg(QDir::toNativeSeparators(from)));
    return false;
}

int CCodeGenerator::OpenAreaImage(sMemoryArea& a, AreaImage& image, int mode)
{
    if (image.isOpen())
        image.file.close();
    if (area::isEnd(a)) {
        m_messages.infoMessage(NoAreaLeft, CaptionError);
        m_errorCode = -1;
        return -1;
    }
    const QString path = areaPath(a, ".IMG");
    if (path.isEmpty()) {
        fileFailed(area::name(a), QStringLiteral("not a file name"));
        return -1;
    }
    image.file.setFileName(path);
    const bool existing = (mode & 1) || a.state == area::Written;
    if (!image.file.open(existing ? QIODevice::ReadWrite : QIODevice::ReadWrite | QIODevice::Truncate)) {
        fileFailed(image);
        return -1;
    }
    // Behind the record and the data stored so far; a new file gets zeros up to there.
    // Packed fields are copied before std::max binds them to references.
    const int32_t used = a.used;
    const qint64 to = RecordSize + qint64(std::max(used, 0));
    if (image.file.size() < to) {
        const std::vector<char> zeros(size_t(to - image.file.size()), 0);
        if (!image.file.seek(image.file.size()) || !writeAll(image.file, zeros.data(), qint64(zeros.size()))) {
            fileFailed(image);
            return -1;
        }
    }
    if (!image.file.seek(to)) {
        fileFailed(image);
        return -1;
    }
    return 0;
}

int CCodeGenerator::CloseAreaImage(sMemoryArea& a, AreaImage& image, int flags)
{
    if (!image.isOpen())
        return 0;
    if (a.used <= 0) {
        image.file.close();
        removeFile(image.file.fileName());
        a.state = area::NoData;
        return 0;
    }
    if (!(flags & 4)) {
        uint8_t record[RecordSize];
        area::write(a, record);
        if (!image.file.seek(0) || !writeAll(image.file, record, RecordSize)) {
            fileFailed(image);
            return -1;
        }
        if (isApplicationArea(a)) {
            if (!(flags & CloseWithoutImp))
                WriteAreaImp(a, image);
            if (m_fileFailed)
                return -1;
            // A copy that does not fit leaves the download files incomplete.
            if (WriteVddAcrossBanks(a, image, flags, area::CompressedCopy) == 1)
                ++m_errorCount;
            if (m_fileFailed)
                return -1;
        }
    }
    image.file.close();
    return 0;
}

void CCodeGenerator::WriteAreaImp(const sMemoryArea& a, AreaImage& image)
{
    QFile imp(areaPath(a, ".IMP"));
    if (!imp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fileFailed(imp);
        image.file.close();
        return;
    }
    if (!image.file.seek(RecordSize)) {
        fileFailed(image);
        return;
    }
    for (;;) {
        const qint64 n = image.file.read(reinterpret_cast<char*>(m_copyBuffer.data()), PieceSize);
        if (n < 0) {
            fileFailed(image);
            return;
        }
        if (n == 0)
            break;
        if (!writeAll(imp, m_copyBuffer.data(), n)) {
            fileFailed(imp);
            image.file.close();
            return;
        }
    }
}

void CCodeGenerator::WriteAreaVdd(sMemoryArea& a, AreaImage& image)
{
    QFile vdd(areaPath(a, ".VDD"));
    if (!vdd.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fileFailed(vdd);
        image.file.close();
        return;
    }
    uint8_t record[RecordSize] = {};
    if (!writeAll(vdd, record, RecordSize) || !image.file.seek(RecordSize)) {
        fileFailed(vdd);
        image.file.close();
        return;
    }
    // Pieces of 64 KB (65024 bytes with "Grafic_MODE"); a piece whose code would not fit
    // the chunk's 16-bit code length goes on in the next chunk.
    const int pieceSize = m_document->graficMode() != 0 ? GraficModePieceSize : PieceSize;
    const qint64 length = std::max<qint64>(image.file.size() - RecordSize, 0);
    if (m_areaBytes.size() < size_t(length))
        m_areaBytes.resize(size_t(length));
    const qint64 size = length > 0 ? image.file.read(reinterpret_cast<char*>(m_areaBytes.data()), length) : 0;
    if (size < 0 || image.file.error() != QFileDevice::NoError) {
        fileFailed(image);
        return;
    }
    const uint8_t* input = m_areaBytes.data();
    qint64 at = 0;
    qint64 total = 0;
    std::vector<uint8_t> chunk;
    while (at < size) {
        const int piece = int(std::min<qint64>(pieceSize, size - at));
        int left = piece;
        m_chunkCoder.encode(input + at, size_t(size - at), chunk, left, CLZHuf::HeadSize + CLZHuf::MaxCodeLength);
        if (!writeAll(vdd, chunk.data(), qint64(chunk.size()))) {
            fileFailed(vdd);
            image.file.close();
            return;
        }
        total += qint64(chunk.size());
        at += piece - left;
    }
    a.flags |= area::ChunkedVdd;
    a.used = int32_t(total);
    a.state = area::Written;
    area::write(a, record);
    if (!vdd.seek(0) || !writeAll(vdd, record, RecordSize) || !vdd.flush()) {
        fileFailed(vdd);
        image.file.close();
    }
}

int CCodeGenerator::WriteVddAcrossBanks(sMemoryArea& a, AreaImage& image, int flags, int flagsValue)
{
    auto& banks = bankList();
    if (banks.empty() || area::isEnd(banks.front()))
        return 0;
    // A kind-0 area has no bank areas of its own kind to copy into: its own image would be
    // the target, written while it is read.
    const int kind = area::kind(a);
    if (kind == 0)
        return 0;
    size_t target = 0;
    while (!area::isEnd(banks[target]) && area::kind(banks[target]) != kind)
        ++target;
    if (area::isEnd(banks[target]))
        return 0;

    const qint64 length = image.file.size();
    if (!image.file.seek(RecordSize)) {
        fileFailed(image);
        return -1;
    }
    const QByteArray data = image.file.read(length - RecordSize);
    if (image.file.error() != QFileDevice::NoError) {
        fileFailed(image);
        return -1;
    }
    const auto* source = reinterpret_cast<const uint8_t*>(data.constData());
    qint64 position = RecordSize;  // in the image
    qint64 remaining = length - position;
    std::vector<uint8_t> chunk;

    while (remaining > 0) {
        sMemoryArea& bank = banks[target];
        if (area::isEnd(bank)) {
            m_messages.messageBox(CopyDoesNotFit, CaptionError, 0, (long long)remaining);
            return 1;
        }
        if (area::kind(bank) != kind) {
            ++target;
            continue;
        }
        // A further bank area starts at a multiple of 16 and repeats what lies before.
        position -= position % 16;
        remaining = length - position;

        std::vector<uint8_t> chunks;
        int room = bank.size;
        const int32_t bankUsed = bank.used, bankSize = bank.size;
        while (remaining > 0) {
            const int piece = int(std::min<qint64>(PieceSize, remaining));
            int left = piece;
            const int total =
                m_chunkCoder.encode(source + (position - RecordSize), size_t(remaining), chunk, left,
                                    std::min(room, CLZHuf::HeadSize + CLZHuf::MaxCodeLength));
            if (total == 0 || left == piece)
                break;  // no room for even a small chunk
            chunks.insert(chunks.end(), chunk.begin(), chunk.end());
            room -= total;
            position += piece - left;
            remaining -= piece - left;
            if (left > 0)
                break;
        }
        if (chunks.empty()) {
            ++target;
            continue;
        }

        const int written = int(chunks.size());
        bank.flags = uint16_t(flagsValue);
        if (flags & 2)
            bank.used = area::hasGroups(bank) ? std::max(bankUsed, written) : written;
        else
            bank.used = area::hasGroups(bank) ? std::min(written + 256, bankSize) : written;
        const bool existing = (flags & 1) || bank.state == area::Written;
        bank.state = area::Written;

        AreaImage copy;
        copy.file.setFileName(areaPath(bank, ".IMG"));
        if (copy.file.fileName().isEmpty() ||
            !copy.file.open(existing ? QIODevice::ReadWrite : QIODevice::ReadWrite | QIODevice::Truncate)) {
            fileFailed(copy);
            image.file.close();
            return -1;
        }
        uint8_t record[RecordSize];
        area::write(bank, record);
        // A pure copy area holds nothing but this copy: no bytes of an earlier, longer one
        // may stay behind it.
        const bool trim = !area::hasGroups(bank);
        if (!writeAll(copy.file, record, RecordSize) || !writeAll(copy.file, chunks.data(), written) ||
            (trim && !copy.file.resize(RecordSize + written)) || !copy.file.flush()) {
            fileFailed(copy);
            image.file.close();
            return -1;
        }
        WriteAreaImp(bank, copy);
        copy.file.close();
        if (m_fileFailed || !copyFile(areaPath(bank, ".IMG"), areaPath(bank, ".VDD"))) {
            image.file.close();
            return -1;
        }
        ++target;
    }
    a.state = area::NoData;
    return m_errorCode;
}

void CCodeGenerator::WritePlaceholderArea(int32_t attribute)
{
    for (sMemoryArea& bank : bankList()) {
        if (area::isEnd(bank))
            break;
        if ((bank.state & 1) || area::kind(bank) != area::kind(attribute))
            continue;
        QFile file(areaPath(bank, ".IMG"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            fileFailed(file);
            return;
        }
        bank.used = 2;
        bank.state = area::Placeholder;
        uint8_t bytes[RecordSize + 2] = {};
        area::write(bank, bytes);
        if (!writeAll(file, bytes, sizeof bytes)) {
            fileFailed(file);
            return;
        }
        file.close();
        if (!copyFile(areaPath(bank, ".IMG"), areaPath(bank, ".VDD")))
            return;
    }
}

int CCodeGenerator::codedPieceSize(const sMemoryArea& a)
{
    // The compressed copy in a bank area of the same kind codes pieces of 64 KB from the start.
    const int kind = area::kind(a);
    if (kind != 0)
        for (const sMemoryArea& bank : bankList()) {
            if (area::isEnd(bank))
                break;
            if (area::kind(bank) == kind)
                return PieceSize;
        }
    if (m_addressMode == 2)
        return m_document && m_document->graficMode() != 0 ? GraficModePieceSize : PieceSize;
    return 0;
}

// The emitters leave the pool idle while they read the project: the pieces of the
// application image that are complete are coded meanwhile, and the close finds their chunks
// by their bytes. The first piece waits for the header; a piece written over later is
// simply coded again.
void CCodeGenerator::codeApplicationAhead()
{
    if (!m_applicationImage.isOpen() || m_fileFailed)
        return;
    const sMemoryArea& a = applicationList()[m_applicationCursor];
    const int piece = codedPieceSize(a);
    if (piece <= 0)
        return;
    if (m_aheadArea != m_applicationCursor) {
        m_aheadArea = m_applicationCursor;
        m_aheadOffset = piece;
    }
    // What reached the file so far; the rest is still in the QFile's buffer.
    struct stat st {};
    if (::fstat(m_applicationImage.file.handle(), &st) != 0)
        return;
    const qint64 written = std::min<qint64>(qint64(st.st_size) - RecordSize, qint64(a.used));
    codeFileAhead(m_applicationImage.file.fileName(), written, piece, &m_aheadOffset);
}

// A first run finds no chunks of the bank areas kept: their pieces are coded while the
// later emitters read the project, not all at once when the areas close. An area filled
// further after its pieces were handed on only has its last piece coded again.
void CCodeGenerator::codeBanksAhead()
{
    if (!m_bankMode || m_fileFailed || !m_document)
        return;
    const int piece = m_document->graficMode() != 0 ? GraficModePieceSize : PieceSize;
    const auto& banks = bankList();
    for (size_t i = 0; i < banks.size() && !area::isEnd(banks[i]); ++i) {
        const sMemoryArea& a = banks[i];
        if (!area::hasGroups(a) || a.used < piece || a.state != area::Written)
            continue;
        if (m_bankAheadOffsets.size() <= i)
            m_bankAheadOffsets.resize(i + 1, 0);
        qint64& offset = m_bankAheadOffsets[i];
        if (offset + piece > a.used)
            continue;
        // The open area's last bytes may still be in the QFile's buffer.
        struct stat st {};
        const QString path = areaPath(a, ".IMG");
        const bool open = m_bankImage.isOpen() && i == m_bankCursor;
        if (path.isEmpty() || (open ? ::fstat(m_bankImage.file.handle(), &st)
                                    : ::stat(QFile::encodeName(path).constData(), &st)) != 0)
            continue;
        codeFileAhead(path, std::min<qint64>(qint64(st.st_size) - RecordSize, qint64(a.used)), piece, &offset);
    }
}

void CCodeGenerator::codeFileAhead(const QString& path, qint64 written, int piece, qint64* offset)
{
    if (*offset + piece > written)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(RecordSize + *offset))
        return;
    for (; *offset + piece <= written; *offset += piece) {
        QByteArray bytes = file.read(piece);
        if (bytes.size() != piece)
            return;
        m_chunkCoder.codeAhead(std::move(bytes));
    }
}
