#pragma once
// The picture store of a run: the emitters of graphic lists, static graphics and softkeys
// hand every picture reference to StorePictures, which converts the file once per name,
// state and size into the panel's picture blocks (16-colour pairs, 16-bit colour runs or
// JPEG), stores the blocks as a chain in the memory areas and enters the picture in the
// run's picture list.
//
//   int16_t w = -1, h = -1;                            // -1: the picture's own size
//   const int number = StorePictures(generator, state, "Valve.bmp", w, h, 0);
//   // number 0..999, -1 full or not convertible, else the run's error code
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CCodeGenerator;
struct EmitterState;

// What a picture's blocks depend on besides the picture: the panel's block size and
// colours and the project's Grafic_MODE.
struct PictureFormat {
    int blockSize = 0;
    int colours = 0;
    int graficMode = 0;
    bool operator==(const PictureFormat&) const = default;
};

// The files of pictures a run is about to convert, read on the thread pool ahead of their
// turn: reading (mostly inflating PNG) costs more than converting. With the run's format
// known each is converted there too, at its own size (the blocks are the same whichever
// thread converts them). A file not planned is read when its turn comes; one planned but
// never asked for is only read in vain.
class PictureReadAhead {
public:
    // A file's picture (null when it cannot be read) and, when blocks > 0, its blocks at
    // its own size in the format given.
    struct Prepared {
        QImage picture;
        PictureFormat format;
        int blocks = -1;
        int encoding = 0;
        int16_t width = 0;
        int16_t height = 0;
        std::vector<QByteArray> blockBytes;
    };

    PictureReadAhead() = default;
    PictureReadAhead(const PictureReadAhead&) = delete;
    PictureReadAhead& operator=(const PictureReadAhead&) = delete;
    ~PictureReadAhead();
    // Adds files in the order they will be asked for; those planned already are skipped.
    // A format with colours converts them ahead as well.
    void plan(const QStringList& paths, const PictureFormat& format = {});
    // The file's picture, converted when it was planned so.
    Prepared take(const QString& path);
    // A planned file that is not converted after all (stored before): its read ahead goes.
    void drop(const QString& path);
    // Forgets the plan; reads under way are waited for.
    void clear();

private:
    void startMore();

    struct Read {
        QFuture<Prepared> picture;
        qint64 bytes = 0;
    };
    PictureFormat m_format;
    QStringList m_waiting;
    qsizetype m_next = 0;
    QSet<QString> m_planned;
    QHash<QString, Read> m_reads;
    qint64 m_bytesAhead = 0;
};

class CStorePicture {
public:
    static constexpr int BufferSize = 0x200000;
    static constexpr int HeaderSize = 20;
    static constexpr int MaxBlocks = 32;
    static constexpr int MaxBlockSize = 0x10000;
    enum Format { Color16 = 1, HighColor = 2, Jpeg = 8 };

    CStorePicture();
    ~CStorePicture();
    CStorePicture(const CStorePicture&) = delete;
    CStorePicture& operator=(const CStorePicture&) = delete;

    // Takes the picture folders, the block size and the panel's colours of the generator's
    // document and device; once per run.
    void Attach(CCodeGenerator& generator);
    // Or set directly (tests, benchmarks): folders, block size, colour count, Grafic_MODE.
    void Attach(const QStringList& folders, int blockSize, int colours, int graficMode);
    // The format Attach(generator) takes.
    static PictureFormat FormatOf(const CCodeGenerator& generator);
    PictureFormat pictureFormat() const { return {m_blockSize, m_colours, m_graficMode}; }

    // Converts the file into blocks in the work buffer (at block index × block size): the
    // number of blocks, or -1 (reported with 51726 through report when given). width -1
    // asks for the picture's own size, which is returned.
    int Convert(const QString& name, int16_t& width, int16_t& height);
    // The same for a picture in memory (no message).
    int Convert(QImage picture, int16_t& width, int16_t& height);

    int blockSize() const { return m_blockSize; }
    int capacity() const { return m_capacity; }
    int format() const { return m_format; }
    const QStringList& folders() const { return m_folders; }
    int colours() const { return m_colours; }
    // The block of index in the buffer and its length (header included).
    uint8_t* block(int index) { return m_buffer.get() + size_t(index) * size_t(m_blockSize); }
    static int blockLength(const uint8_t* block);

    // Reports a picture that cannot be loaded or stored (51726 with the file name).
    std::function<void(const QString& name)> report;
    // Where the files are read when given; else each when converted.
    PictureReadAhead* readAhead = nullptr;

    // The encoders: each answers the number of blocks, or -1.
    int EncodeColor16(const QImage& pixels);
    int EncodeHighColor(const QImage& pixels);
    int EncodeJpeg(const QImage& pixels);
    // One element of the run-length forms: 1 when the block was closed and the current row
    // must be encoded again, 0 written, -1 the picture does not fit.
    int EmitRun(int count, int first, int second);

private:
    void beginRows(int format);
    void startRow();
    int closeBlock(int elements, int dataBytes);
    int finishRows();

    static constexpr int NearestCacheSize = 8192;
    std::unique_ptr<uint8_t[]> m_buffer;
    std::vector<uint64_t> m_nearest = std::vector<uint64_t>(NearestCacheSize);
    QStringList m_folders;
    int m_blockSize = MaxBlockSize;
    int m_capacity = MaxBlockSize - HeaderSize;
    int m_colours = 16;
    int m_graficMode = 0;
    // The encoder state.
    int m_format = 0;
    int m_block = 0;
    int m_elements = 0;
    int m_dataBytes = 0;
    int m_rowElements = 0;
    int m_rowDataBytes = 0;
    int m_blocks = 0;
    int m_width = 0;
    int m_height = 0;
};

// What the run keeps of its pictures: the store, the pictures stored in picture-number
// order and their lookup by (name case-blind, state, width, height).
struct PictureStoreState {
    struct Record {
        QString name;
        uint32_t state = 0;
        int width = 0;
        int height = 0;
        int length = 0;
    };
    // A file's blocks as converted for a size asked, before their chain addresses.
    struct Conversion {
        int16_t width = 0;
        int16_t height = 0;
        std::vector<QByteArray> blocks;
        QString file;       // the key's file part (conversionFileKey)
        qint64 bytes = 0;
        bool used = false;  // taken or made by the run under way
    };
    CStorePicture store;
    bool attached = false;
    std::vector<Record> records;
    QHash<QString, int> lookup;
    // The conversions of earlier runs and passes, for the runs after them: the key holds the
    // file (path, size, inode, modification and change times), the size asked and the
    // panel's format, so a changed file or panel is converted again.
    QHash<QString, Conversion> conversions;
    qint64 conversionBytes = 0;
    bool conversionsUsed = false;  // some taken or made since the last reset
    // The file parts of those keys, with their number of conversions: such files need no
    // reading ahead.
    QHash<QString, int> convertedFiles;
    // The content hashes of the files whose times were too recent to vouch for them, by
    // the file's path, times and the panel's format; for one command.
    QHash<QString, QString> contentHashes;
    // Files converted rather than taken from the kept conversions.
    qint64 converted = 0;
    PictureReadAhead readAhead;
    // Whether a file has more than 16 colours (1) or not (0); the UI-free bitmap check
    // unless a test puts its double here.
    std::function<int(const QString& path, int deviceColours)> checkBitmap;

    PictureStoreState();
    PictureStoreState(const PictureStoreState&) = delete;
    PictureStoreState& operator=(const PictureStoreState&) = delete;
    // Empties the records for a new run; the store is attached again on first use. The
    // conversions the last run used stay for the next (all of them for a pass that restarts
    // in bank mode); those it did not use go.
    void reset(bool restartPass = false);
};

// Stores a picture for a referencing table: its number 0..999, -1 when 1000 are stored or
// the picture cannot be converted, or the run's error code when a block cannot be stored.
// width -1 asks for the picture's own size; width and height come back as stored.
int StorePictures(CCodeGenerator& generator, EmitterState& state, const QString& name, int16_t& width,
                  int16_t& height, uint32_t pictureState);
// Names the pictures a table is about to store, in their order, so that their files are
// read ahead; nothing when the run's pictures go elsewhere (state.storePicture).
void PlanPictures(CCodeGenerator& generator, EmitterState& state, const QStringList& names);
