#include "PictureStore.h"

#include "BitmapFiles.h"
#include "ByteWriter.h"
#include "CCodeGenerator.h"
#include "CDeviceDll.h"
#include "CVColorArray.h"
#include "EmitterState.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "PictureFolders.h"

#include <QCryptographicHash>
#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>

namespace {

constexpr unsigned PictureNotStored = 51726;
constexpr unsigned TooManyColours = 51604;
constexpr unsigned CaptionWarning = 51554;
constexpr int MaxRun16 = 255;
constexpr int MaxRunHighColor = 32766;
constexpr int JpegQuality = 85;
constexpr qint64 MaxPixels = 0x2000000;
// Room behind the last block for the one element written before a full block is closed.
constexpr int BufferSlack = 16;

// The JPEG encoder's stream: writes behind the block header into the work buffer and
// fails, keeping the part that fits, when the bytes do not fit.
class PictureBufferStream final : public QIODevice {
public:
    PictureBufferStream(uint8_t* data, qint64 capacity) : m_data(data), m_capacity(capacity)
    {
        open(QIODevice::WriteOnly);
    }
    qint64 written() const { return m_written; }
    bool full() const { return m_full; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return 0; }
    qint64 writeData(const char* data, qint64 size) override
    {
        const qint64 room = m_capacity - m_written;
        const qint64 part = std::min(size, room);
        std::memcpy(m_data + m_written, data, size_t(part));
        m_written += part;
        if (part < size) {
            m_full = true;
            return -1;
        }
        return size;
    }

private:
    uint8_t* m_data;
    qint64 m_capacity;
    qint64 m_written = 0;
    bool m_full = false;
};

// Top five bits of each channel; bit 5 stays 0. A word of 1 is written as 0.
uint16_t colourWord(QRgb pixel)
{
    const uint16_t word = uint16_t(((qRed(pixel) >> 3) << 11) | ((qGreen(pixel) >> 3) << 6) | (qBlue(pixel) >> 3));
    return word == 1 ? 0 : word;
}

QRgb overBackground(QRgb pixel)
{
    const int alpha = qAlpha(pixel);
    if (alpha == 255)
        return pixel;
    const auto mix = [alpha](int colour, int background) {
        return (colour * alpha + background * (255 - alpha) + 127) / 255;
    };
    return qRgb(mix(qRed(pixel), 0), mix(qGreen(pixel), 0), mix(qBlue(pixel), 8));
}

QString lookupKey(const QString& name, uint32_t state, int width, int height)
{
    return name.toCaseFolded() + QLatin1Char('\n') + QString::number(state) + QLatin1Char('\n') +
           QString::number(width) + QLatin1Char('x') + QString::number(height);
}

}  // namespace

// Not zeroed: every block's header and data are written before they are read, and a
// store's first picture touches only the pages its blocks take.
CStorePicture::CStorePicture() : m_buffer(std::make_unique_for_overwrite<uint8_t[]>(size_t(BufferSize + BufferSlack)))
{
}
CStorePicture::~CStorePicture() = default;

PictureFormat CStorePicture::FormatOf(const CCodeGenerator& generator)
{
    const GeneratorDocument* document = generator.document();
    const CDeviceDll* device = generator.device();
    PictureFormat format{MaxBlockSize, 16, document ? document->graficMode() : 0};
    if (device) {
        if (device->GetBlockSize() > 0)
            format.blockSize = std::min(device->GetBlockSize(), MaxBlockSize);
        if (device->GetAddressMode() == 3)
            format.blockSize = 0x2000;
        format.colours = device->GetColorCount();
    }
    return format;
}

void CStorePicture::Attach(CCodeGenerator& generator)
{
    const GeneratorDocument* document = generator.document();
    const PictureFormat format = FormatOf(generator);
    Attach(document ? PictureFolders(document->projectFolder(), document->programFolder()) : QStringList(),
           format.blockSize, format.colours, format.graficMode);
}

void CStorePicture::Attach(const QStringList& folders, int blockSize, int colours, int graficMode)
{
    m_folders = folders;
    m_blockSize = std::clamp(blockSize, HeaderSize + 4, int(MaxBlockSize));
    m_capacity = (m_blockSize & ~3) - HeaderSize;
    m_colours = colours;
    m_graficMode = graficMode;
}

int CStorePicture::blockLength(const uint8_t* block)
{
    return int(uint32_t(block[10]) | uint32_t(block[11]) << 8 | uint32_t(block[12]) << 16 | uint32_t(block[13]) << 24);
}

int CStorePicture::Convert(const QString& name, int16_t& width, int16_t& height)
{
    const QString path = FindPictureFile(m_folders, name);
    QImage picture;
    if (!path.isEmpty()) {
        if (readAhead) {
            PictureReadAhead::Prepared prepared = readAhead->take(path);
            // Converted ahead at its own size in this store's format: the blocks are those
            // converting here would give.
            if (prepared.blocks > 0 && prepared.format == pictureFormat() &&
                (width <= 0 || height <= 0 || (width == prepared.width && height == prepared.height))) {
                for (int k = 0; k < prepared.blocks; ++k)
                    std::memcpy(block(k), prepared.blockBytes[size_t(k)].constData(),
                                size_t(prepared.blockBytes[size_t(k)].size()));
                m_format = prepared.encoding;
                m_blocks = prepared.blocks;
                m_width = prepared.width;
                m_height = prepared.height;
                width = prepared.width;
                height = prepared.height;
                return prepared.blocks;
            }
            picture = std::move(prepared.picture);
        } else {
            QImageReader reader(path);
            picture = reader.read();
        }
    }
    const int blocks = picture.isNull() ? -1 : Convert(std::move(picture), width, height);
    if (blocks < 0 && report)
        report(name);
    return blocks;
}

int CStorePicture::Convert(QImage picture, int16_t& width, int16_t& height)
{
    if (picture.isNull())
        return -1;
    int w = width, h = height;
    if (w <= 0 || h <= 0) {
        w = picture.width();
        h = picture.height();
    }
    // No picture beyond 16-bit sizes, nor one of more than 32 M pixels (128 MB to draw; no
    // panel shows such), so that a nonsense size asked for allocates no gigabytes.
    if (w > 0x7FFF || h > 0x7FFF || qint64(w) * h > MaxPixels)
        return -1;
    QImage pixels = std::move(picture);
    if (w != pixels.width() || h != pixels.height())
        pixels = pixels.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const bool jpeg = m_colours > 16 && m_graficMode != 0 && qint64(w) * h >= 10000;
    if (m_colours > 16 && !jpeg && pixels.format() == QImage::Format_Indexed8) {
        // The palette's words serve every pixel: no copy of the picture in 32 bits.
        width = int16_t(w);
        height = int16_t(h);
        m_width = w;
        m_height = h;
        return EncodeHighColor(pixels);
    }
    // An opaque picture read as RGB32 holds the same words as its ARGB32 copy would.
    const bool opaque = pixels.format() == QImage::Format_RGB32;
    if (!opaque)
        pixels = std::move(pixels).convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull())
        return -1;
    // Drawn over the panel's opaque background (0, 0, 8): transparent parts read as it.
    if (!opaque && pixels.hasAlphaChannel()) {
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] = overBackground(line[x]);
        }
    }
    width = int16_t(w);
    height = int16_t(h);
    m_width = w;
    m_height = h;
    if (m_colours <= 16)
        return EncodeColor16(pixels);
    if (jpeg)
        return EncodeJpeg(pixels);
    return EncodeHighColor(pixels);
}

void CStorePicture::beginRows(int format)
{
    m_format = format;
    m_block = 0;
    m_elements = 0;
    m_dataBytes = 0;
    m_blocks = 0;
    startRow();
}

void CStorePicture::startRow()
{
    m_rowElements = m_elements;
    m_rowDataBytes = m_dataBytes;
}

int CStorePicture::closeBlock(int elements, int dataBytes)
{
    uint8_t* header = block(m_block);
    putU32(header, 0);
    putU16(header + 4, 0xFFFF);
    header[6] = 16;
    header[7] = uint8_t(m_format);
    header[8] = 0;
    header[9] = 0;
    putU32(header + 10, uint32_t(HeaderSize + dataBytes));
    putU16(header + 14, uint16_t(m_height));
    putU16(header + 16, uint16_t(elements));
    putU16(header + 18, uint16_t(m_width));
    return ++m_blocks;
}

int CStorePicture::EmitRun(int count, int first, int second)
{
    uint8_t* at = block(m_block) + HeaderSize + m_dataBytes;
    if (m_format == Color16) {
        at[0] = uint8_t(first * 16 + second);
        at[1] = uint8_t(count);
        m_dataBytes += 2;
    } else {
        putU16(at, uint16_t(first));
        m_dataBytes += 2;
        if (count > 1) {
            const uint32_t n = uint32_t(count - 1);
            putU16(at + 2, uint16_t((n & 0x1F) | 0x20 | ((n >> 5) << 6)));
            m_dataBytes += 2;
        }
    }
    ++m_elements;
    if (m_dataBytes < m_capacity)
        return 0;
    // Full: the block ends before the row in progress, which starts the next block. A row
    // that fills a block of its own, or a 33rd block, cannot be stored.
    if (m_rowDataBytes == 0 || m_block + 1 >= MaxBlocks)
        return -1;
    closeBlock(m_rowElements, m_rowDataBytes);
    ++m_block;
    m_elements = 0;
    m_dataBytes = 0;
    startRow();
    return 1;
}

int CStorePicture::finishRows()
{
    closeBlock(m_elements, m_dataBytes);
    return m_blocks;
}

int CStorePicture::EncodeColor16(const QImage& pixels)
{
    beginRows(Color16);
    const int black = GetColor16ColorNearestIndex(0);
    const int w = pixels.width();
    // The nearest colour of the pixel at each place of the previous pair.
    QRgb last[2] = {0, 0};
    int lastIndex[2] = {-1, -1};
    // Earlier answers by colour, for pictures whose colours change from pixel to pixel.
    std::fill(m_nearest.begin(), m_nearest.end(), uint64_t(0));
    auto nearest = [&](int place, QRgb pixel) {
        pixel &= 0xFFFFFF;
        if (lastIndex[place] < 0 || pixel != last[place]) {
            last[place] = pixel;
            uint64_t& cached = m_nearest[(pixel ^ (pixel >> 11) ^ (pixel >> 19)) & (NearestCacheSize - 1)];
            if ((cached >> 8) != uint64_t(pixel) + 1)
                cached = (uint64_t(pixel) + 1) << 8 | uint64_t(GetColor16ColorNearestIndex(int(pixel)));
            lastIndex[place] = int(cached & 0xFF);
        }
        return lastIndex[place];
    };
    for (int y = 0; y < pixels.height();) {
        startRow();
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int count = 0, a = 0, b = 0, answer = 0;
        for (int x = 0; x < w && answer == 0; x += 2) {
            const int i1 = nearest(0, line[x]);
            const int i2 = x + 1 < w ? nearest(1, line[x + 1]) : black;
            if (count > 0 && i1 == a && i2 == b && count < MaxRun16) {
                ++count;
                continue;
            }
            if (count > 0)
                answer = EmitRun(count, a, b);
            a = i1;
            b = i2;
            count = 1;
        }
        // Runs end at the row end, so a block closed at a row start keeps every pixel.
        if (answer == 0)
            answer = EmitRun(count, a, b);
        if (answer < 0)
            return -1;
        if (answer == 0)
            ++y;
    }
    return finishRows();
}

int CStorePicture::EncodeHighColor(const QImage& pixels)
{
    beginRows(HighColor);
    const int w = pixels.width();
    // A palette picture's words by index, each entry drawn over the background as its
    // 32-bit copy would be: without a palette grey by index, past it opaque black.
    const bool indexed = pixels.format() == QImage::Format_Indexed8;
    std::array<uint16_t, 256> palette{};
    if (indexed) {
        const QList<QRgb> table = pixels.colorTable();
        for (int i = 0; i < 256; ++i) {
            const QRgb entry = table.isEmpty() ? qRgb(i, i, i) : i < table.size() ? table[i] : qRgb(0, 0, 0);
            palette[size_t(i)] = colourWord(overBackground(entry));
        }
    }
    std::vector<uint16_t> words(size_t(std::max(w, 0)));
    for (int y = 0; y < pixels.height();) {
        startRow();
        if (indexed) {
            const uchar* line = pixels.constScanLine(y);
            for (int x = 0; x < w; ++x)
                words[size_t(x)] = palette[line[x]];
        } else {
            const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            // Most pixels repeat their left neighbour, and with it its word.
            for (int x = 0; x < w; ++x)
                words[size_t(x)] = x > 0 && line[x] == line[x - 1] ? words[size_t(x - 1)] : colourWord(line[x]);
        }
        int answer = 0;
        for (int x = 0; x < w && answer == 0;) {
            const uint16_t word = words[size_t(x)];
            int end = x + 1;
            while (end < w && words[size_t(end)] == word && end - x < MaxRunHighColor)
                ++end;
            answer = EmitRun(end - x, word, 0);
            x = end;
        }
        if (answer < 0)
            return -1;
        if (answer == 0)
            ++y;
    }
    return finishRows();
}

int CStorePicture::EncodeJpeg(const QImage& pixels)
{
    beginRows(Jpeg);
    PictureBufferStream stream(block(0) + HeaderSize, BufferSize - HeaderSize);
    QImageWriter writer(&stream, "jpeg");
    writer.setQuality(JpegQuality);
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(pixels.convertToFormat(QImage::Format_RGB32)) || stream.full() || stream.written() == 0)
        return -1;
    closeBlock(1, int(stream.written()));
    return m_blocks;
}

namespace {

// Pictures read ahead at most: a few for each thread, and no more bytes than a few large
// pictures take (always one, however large).
int readAheadPictures() { return std::max(2, QThreadPool::globalInstance()->maxThreadCount() * 2); }
constexpr qint64 MaxBytesAhead = qint64(256) << 20;

QImage readPicture(const QString& path)
{
    QImageReader reader(path);
    return reader.read();
}

PictureReadAhead::Prepared preparePicture(const QString& path, PictureFormat format)
{
    PictureReadAhead::Prepared prepared;
    prepared.picture = readPicture(path);
    if (format.colours == 0 || prepared.picture.isNull())
        return prepared;
    // One work buffer per pool thread.
    thread_local std::unique_ptr<CStorePicture> store;
    if (!store)
        store = std::make_unique<CStorePicture>();
    store->Attach(QStringList(), format.blockSize, format.colours, format.graficMode);
    int16_t width = -1, height = -1;
    const int blocks = store->Convert(prepared.picture, width, height);
    if (blocks <= 0)
        return prepared;
    prepared.format = store->pictureFormat();
    prepared.encoding = store->format();
    prepared.width = width;
    prepared.height = height;
    prepared.blockBytes.reserve(size_t(blocks));
    for (int k = 0; k < blocks; ++k) {
        const uint8_t* block = store->block(k);
        prepared.blockBytes.emplace_back(reinterpret_cast<const char*>(block), CStorePicture::blockLength(block));
    }
    prepared.blocks = blocks;
    return prepared;
}

}  // namespace

PictureReadAhead::~PictureReadAhead() { clear(); }

void PictureReadAhead::plan(const QStringList& paths, const PictureFormat& format)
{
    m_format = format;
    for (const QString& path : paths) {
        if (path.isEmpty() || m_planned.contains(path))
            continue;
        m_planned.insert(path);
        m_waiting.append(path);
    }
    startMore();
}

void PictureReadAhead::startMore()
{
    while (m_next < m_waiting.size() && m_reads.size() < readAheadPictures()) {
        const QString& path = m_waiting[m_next];
        // Asked for (or dropped) before its read could start.
        if (!m_planned.contains(path)) {
            ++m_next;
            continue;
        }
        // The size from the file's header bounds what the reads ahead hold.
        const QSize size = QImageReader(path).size();
        const qint64 bytes = size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
        if (!m_reads.isEmpty() && m_bytesAhead + bytes > MaxBytesAhead)
            break;
        m_bytesAhead += bytes;
        m_reads.insert(path, {QtConcurrent::run(preparePicture, path, m_format), bytes});
        ++m_next;
    }
}

PictureReadAhead::Prepared PictureReadAhead::take(const QString& path)
{
    const auto found = m_reads.find(path);
    if (found == m_reads.end()) {
        m_planned.remove(path);
        Prepared prepared;
        prepared.picture = readPicture(path);
        return prepared;
    }
    const Read read = found.value();
    m_reads.erase(found);
    m_bytesAhead -= read.bytes;
    // Taken once: a later turn of the same file reads it again.
    m_planned.remove(path);
    startMore();
    return read.picture.result();
}

void PictureReadAhead::drop(const QString& path)
{
    const auto found = m_reads.find(path);
    if (found == m_reads.end()) {
        m_planned.remove(path);
        return;
    }
    // The read under way finishes on its own and its picture is let go.
    m_bytesAhead -= found->bytes;
    m_reads.erase(found);
    m_planned.remove(path);
    startMore();
}

void PictureReadAhead::clear()
{
    for (Read& read : m_reads)
        read.picture.waitForFinished();
    m_reads.clear();
    m_waiting.clear();
    m_next = 0;
    m_planned.clear();
    m_bytesAhead = 0;
}

PictureStoreState::PictureStoreState()
    : checkBitmap([](const QString& path, int deviceColours) { return CheckBitmapFile(path, false, deviceColours); })
{
    store.readAhead = &readAhead;
}

void PictureStoreState::reset(bool restartPass)
{
    if (!restartPass)
        contentHashes.clear();
    attached = false;
    records.clear();
    lookup.clear();
    readAhead.clear();
    // A run resets more than once before its first picture: only one that used conversions
    // tells which are still wanted.
    if (restartPass || !conversionsUsed)
        return;
    conversionsUsed = false;
    // What the run just ended did not use is not likely to be asked for again: the kept
    // conversions stay about the size of one run's pictures.
    for (auto it = conversions.begin(); it != conversions.end();) {
        if (!it->used) {
            conversionBytes -= it->bytes;
            if (--convertedFiles[it->file] <= 0)
                convertedFiles.remove(it->file);
            it = conversions.erase(it);
        } else {
            it->used = false;
            ++it;
        }
    }
}

namespace {

// The kept conversions hold at most this much; later ones are converted again each run.
constexpr qint64 MaxKeptConversionBytes = qint64(128) << 20;

// A file changed this shortly before it is looked at may change again within the same tick
// of the file system's clock, its times as they were: its content goes into its key.
constexpr qint64 RacyNanoseconds = 2'000'000'000;

// What a file's blocks depend on besides the size asked: the file as it is on disk (a
// rewrite changes its change time, whatever it does to the others) and the panel's format.
// Empty when the file cannot be looked at: nothing is kept for it. The content of a file
// its times cannot vouch for is read once a command (the pass and its restart in bank
// mode), while its times stay as they were.
QString conversionFileKey(const QString& path, const PictureFormat& format, QHash<QString, QString>& contentHashes)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    QString key = path + QStringLiteral("\n%1 %2 %3.%4 %5.%6\n%7 %8 %9")
                             .arg(qint64(st.st_size))
                             .arg(quint64(st.st_ino))
                             .arg(qint64(st.st_mtim.tv_sec))
                             .arg(qint64(st.st_mtim.tv_nsec))
                             .arg(qint64(st.st_ctim.tv_sec))
                             .arg(qint64(st.st_ctim.tv_nsec))
                             .arg(format.blockSize)
                             .arg(format.colours)
                             .arg(format.graficMode);
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 age = (qint64(now.tv_sec) - qint64(st.st_ctim.tv_sec)) * 1'000'000'000 +
                       (qint64(now.tv_nsec) - qint64(st.st_ctim.tv_nsec));
    if (age < RacyNanoseconds) {
        QString& content = contentHashes[key];
        if (content.isEmpty()) {
            QFile file(path);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
                contentHashes.remove(key);
                return {};
            }
            content = QString::fromLatin1(hash.result().toHex());
        }
        key += QLatin1Char('\n') + content;
    }
    return key;
}

// The file's blocks in the store's work buffer: converted once and kept for the later runs
// and the restart in bank mode while the file and the panel's format stay as they were. The
// number of blocks, or -1.
int convertPicture(PictureStoreState& pictures, const QString& name, const QString& path, int16_t& width,
                   int16_t& height)
{
    CStorePicture& store = pictures.store;
    const QString fileKey = conversionFileKey(path, store.pictureFormat(), pictures.contentHashes);
    const QString key = fileKey.isEmpty() ? QString()
                                          : fileKey + QLatin1Char('\n') + QString::number(width) + QLatin1Char('x') +
                                                QString::number(height);
    if (!key.isEmpty()) {
        if (const auto kept = pictures.conversions.find(key); kept != pictures.conversions.end()) {
            for (size_t k = 0; k < kept->blocks.size(); ++k)
                std::memcpy(store.block(int(k)), kept->blocks[k].constData(), size_t(kept->blocks[k].size()));
            width = kept->width;
            height = kept->height;
            kept->used = true;
            pictures.conversionsUsed = true;
            pictures.readAhead.drop(path);
            return int(kept->blocks.size());
        }
    }
    const int blocks = store.Convert(name, width, height);
    ++pictures.converted;
    if (blocks < 0 || key.isEmpty())
        return blocks;
    PictureStoreState::Conversion conversion{width, height, {}, fileKey, 0, true};
    for (int k = 0; k < blocks; ++k) {
        const uint8_t* block = store.block(k);
        conversion.blocks.emplace_back(reinterpret_cast<const char*>(block), CStorePicture::blockLength(block));
        conversion.bytes += conversion.blocks.back().size();
    }
    if (pictures.conversionBytes + conversion.bytes > MaxKeptConversionBytes)
        return blocks;
    pictures.conversionBytes += conversion.bytes;
    pictures.conversionsUsed = true;
    ++pictures.convertedFiles[fileKey];
    pictures.conversions.insert(key, std::move(conversion));
    return blocks;
}

// The state's store, attached to the run on first use.
CStorePicture& attachedStore(CCodeGenerator& generator, PictureStoreState& pictures)
{
    CStorePicture& store = pictures.store;
    if (!pictures.attached) {
        store.Attach(generator);
        store.report = [&generator](const QString& file) {
            generator.messages().infoMessage(PictureNotStored, CaptionWarning, file);
        };
        pictures.attached = true;
    }
    return store;
}

}  // namespace

int StorePictures(CCodeGenerator& generator, EmitterState& state, const QString& name, int16_t& width,
                  int16_t& height, uint32_t pictureState)
{
    if (!state.pictures)
        state.pictures = std::make_unique<PictureStoreState>();
    PictureStoreState& pictures = *state.pictures;
    CStorePicture& store = attachedStore(generator, pictures);
    if (pictures.records.size() >= size_t(CCodeGenerator::MaxPictureEntries) ||
        generator.pictureEntryCount() >= CCodeGenerator::MaxPictureEntries)
        return -1;

    const QString path = FindPictureFile(store.folders(), name);
    if (store.colours() <= 16 && !path.isEmpty() && pictures.checkBitmap &&
        pictures.checkBitmap(path, store.colours()) == 1) {
        generator.messages().infoMessage(TooManyColours, CaptionWarning, path);
        ++generator.warningCount();
    }
    // A picture stored before is found again without converting it (its own size read
    // from the file's header).
    QSize asked(width, height);
    if ((width <= 0 || height <= 0) && !path.isEmpty())
        asked = QImageReader(path).size();
    if (asked.width() > 0 && asked.height() > 0) {
        const auto found = pictures.lookup.constFind(lookupKey(name, pictureState, asked.width(), asked.height()));
        if (found != pictures.lookup.cend()) {
            width = int16_t(asked.width());
            height = int16_t(asked.height());
            pictures.readAhead.drop(path);
            return found.value();
        }
    }
    const int blocks = convertPicture(pictures, name, path, width, height);
    if (blocks < 0)
        return -1;
    const QString key = lookupKey(name, pictureState, width, height);
    if (const auto found = pictures.lookup.constFind(key); found != pictures.lookup.cend())
        return found.value();

    // Last block first, so that each block carries the address of the block after it.
    const QByteArray table = name.toLatin1();
    uint32_t nextAddress = 0;
    uint16_t nextBank = 0xFFFF;
    int length = 0;
    struct Stored {
        int bank, offset;
        uint32_t address;
    };
    std::vector<Stored> stored(static_cast<size_t>(blocks));
    for (int k = blocks - 1; k >= 0; --k) {
        uint8_t* block = store.block(k);
        putU32(block, nextAddress);
        putU16(block + 4, uint16_t(nextBank));
        const int blockLength = CStorePicture::blockLength(block);
        length += blockLength;
        generator.SetTableName(name);
        generator.setPictureStoreActive(true);
        int result = generator.StoreInBank(block, 1, blockLength, group::Pictures);
        if (result == 0)
            result = generator.StoreInApplicationArea(block, 1, blockLength);
        generator.setPictureStoreActive(false);
        if (result < 0)
            return generator.errorCode() < 0 ? generator.errorCode() : result;
        nextAddress = generator.GetTableAddress();
        nextBank = uint16_t(generator.lastBank());
        stored[size_t(k)] = {generator.lastBank(), generator.lastOffset(), nextAddress};
    }
    GenerationLog& log = generator.testGrafik();
    for (int k = 0; k < blocks; ++k) {
        const uint8_t* block = store.block(k);
        auto word = [block](int at) { return int(block[at] | block[at + 1] << 8); };
        const uint32_t next = uint32_t(word(0) | word(2) << 16);
        log.printf("Grafik: %s; Bank: %3d; Block: %d; File Offset: %lX; Adr: %08X\n", table.constData(),
                   stored[size_t(k)].bank, k, long(stored[size_t(k)].offset), stored[size_t(k)].address);
        log.printf("\tHeader pAdr: %08X Bank: %3d;       Colors: %4d; CFormat: %3d; Color_0: %d;  Color_1: %d\n", next,
                   int(int16_t(word(4))), int(block[6]), int(block[7]), int(block[8]), int(block[9]));
        log.printf("\t     Length: %5u  Height: %3d; ElementCount: %4d;   Width: %3d\n",
                   unsigned(CStorePicture::blockLength(block)), word(14), word(16), word(18));
    }

    uint8_t entry[CCodeGenerator::PictureEntrySize];
    putU32(entry, nextAddress);
    putU16(entry + 4, uint16_t(nextBank));
    if (!generator.AddPictureEntry(entry))
        return -1;
    const int number = generator.pictureEntryCount() - 1;
    pictures.records.push_back({name, pictureState, width, height, length});
    pictures.lookup.insert(key, number);
    if (generator.codeInfo().isOpen())
        generator.codeInfo().printf("\tGrafik: %s; XSize: %d; YSize: %d; State: %u; Length: %d;\n", table.constData(),
                                    int(width), int(height), pictureState, length);
    return number;
}

void PlanPictures(CCodeGenerator& generator, EmitterState& state, const QStringList& names)
{
    if (state.storePicture)
        return;
    if (!state.pictures)
        state.pictures = std::make_unique<PictureStoreState>();
    PictureStoreState& pictures = *state.pictures;
    const GeneratorDocument* document = generator.document();
    if (!pictures.attached && !document)
        return;
    // The store's folders, without attaching it before its first picture.
    const QStringList folders = pictures.attached ? pictures.store.folders()
                                                  : PictureFolders(document->projectFolder(), document->programFolder());
    const PictureFormat format = pictures.attached ? pictures.store.pictureFormat() : CStorePicture::FormatOf(generator);
    // The files of the kept conversions: a file none of them is of is read ahead without
    // making its key, which costs a read of the whole file when it was written just now.
    QSet<QString> keptPaths;
    for (auto it = pictures.convertedFiles.cbegin(); it != pictures.convertedFiles.cend(); ++it)
        keptPaths.insert(it.key().section(u'\n', 0, 0));
    QStringList paths;
    QSet<QString> seen;
    for (const QString& name : names) {
        if (seen.contains(name))
            continue;
        seen.insert(name);
        const QString path = FindPictureFile(folders, name);
        if (!path.isEmpty() &&
            !(keptPaths.contains(path) &&
              pictures.convertedFiles.contains(conversionFileKey(path, format, pictures.contentHashes))))
            paths.append(path);
    }
    pictures.readAhead.plan(paths, format);
}
