// .xls (BIFF in an OLE compound file) through libfreexl. The library does not survive
// every damaged file (it can crash or scribble on its stack), so it runs in a child
// process that hands the cells over a pipe; whatever happens to the child, the program
// gets a clear error.
#include "CellText.h"
#include "WorkbookFormats.h"
#include "WorkbookLimits.h"

#include <QElapsedTimer>
#include <QFile>

#include <freexl.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Records from the child: one tag byte, then fixed fields in host order.
enum Tag : char {
    // The char base type matters: put() writes sizeof value bytes, so a wider enum would send more
    // than the single tag byte the parent reads.
    TagSheet = 'S',     // u32 length, UTF-8 name
    // Fields are put one by one, so no padding lies between them: an integer cell takes 1 + 4 + 2
    // + 4 = 11 bytes, a double 15.
    TagInt = 'I',       // u32 row, u16 column, i32 value
    TagDouble = 'F',    // u32 row, u16 column, f64 value
    // The length counts bytes, not characters, and no terminating zero follows.
    TagText = 'T',      // u32 row, u16 column, u32 length, UTF-8 text
    TagFailed = 'E',    // i32 freexl code
    TagProtected = 'P', //
    // Like the failed, protected and done tags this ends the reading: the parent returns on it
    // without looking at the index.
    TagTooLarge = 'L',  // u32 sheet index
    TagDone = 'D',
};

constexpr int c_TimeoutMs = 30000;
// Counts bytes of the record stream as held in the parent's memory, not the size of the file. A
// stream of exactly this size is still taken.
constexpr qint64 c_MaxStreamBytes = 1024ll * 1024 * 1024;

// Runs in the parent: the child sends only the number, so that it needs no QString. Codes without
// a wording of their own keep their number in the text.
QString freexlMessage(int code)
{
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("out of memory");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE: return QStringLiteral("broken compound file header");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR: return QStringLiteral("file ends early or cannot be read");
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY: return QStringLiteral("broken sector table");
    case FREEXL_BIFF_INVALID_BOF: return QStringLiteral("broken workbook stream");
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX: return QStringLiteral("broken shared string table");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return QStringLiteral("no workbook stream in the file");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET: return QStringLiteral("text in an unknown code page");
    case FREEXL_CRAFTED_FILE: return QStringLiteral("inconsistent records");
    default: return QStringLiteral("BIFF error %1").arg(code);
    }
}

// --- child side: no Qt, no exceptions, only the library, malloc and write() ---------

class PipeWriter {
public:
    // Collects records in memory so that a cell does not cost several write() calls. What is still
    // buffered when the child crashes is lost with it.
    explicit PipeWriter(int fd) : m_fd(fd) { m_buffer.reserve(65536); }
    template <typename T>
    void put(T value)
    {
        m_buffer.append(reinterpret_cast<const char*>(&value), sizeof value);
        // The check comes after the append, so the buffer can pass 65536 by a few bytes, and by a
        // whole text in putText(). A flush can also fall between two fields, so a broken stream
        // may end inside a record.
        if (m_buffer.size() >= 65536)
            flush();
    }
    void putText(const char* text)
    {
        // A null text becomes length 0 with no bytes after it, which the parent reads as an empty
        // string.
        const std::uint32_t length = text ? std::uint32_t(std::strlen(text)) : 0;
        put(length);
        m_buffer.append(text ? text : "", length);
        if (m_buffer.size() >= 65536)
            flush();
    }
    void flush()
    {
        const char* p = m_buffer.data();
        size_t left = m_buffer.size();
        while (left > 0) {
            // A pipe may take less than it is offered: of 65536 bytes it might accept 4096, and
            // the loop then goes on with the remaining 61440.
            const ssize_t n = ::write(m_fd, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            // Without the pipe there is no way left to report anything. The child leaves with a
            // status other than 0 and no end mark, and the parent makes an error of that.
            if (n <= 0)
                _exit(3);
            p += n;
            left -= size_t(n);
        }
        m_buffer.clear();
    }

private:
    int m_fd;
    std::string m_buffer;
};

// The outcome travels in the stream, not in the return value, which is 0 on every path. The first
// library call to fail leaves its code in rc, which stops the loops and selects the closing tag;
// cells sent before that stay in the stream.
int readInChild(const char* path, PipeWriter& out)
{
    const void* handle = nullptr;
    int rc = freexl_open(path, &handle);
    if (rc != FREEXL_OK) {
        out.put(TagFailed);
        out.put(std::int32_t(rc));
        return 0;
    }
    unsigned int info = 0;
    // Asked before any sheet is announced, so a protected book yields this one tag and nothing
    // else.
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        out.put(TagProtected);
        freexl_close(handle);
        return 0;
    }
    unsigned int sheets = 0;
    rc = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    // The library takes the sheet index as unsigned short; the bound at 0xFFFF keeps the cast from
    // wrapping round to sheet 0.
    for (unsigned int s = 0; rc == FREEXL_OK && s < sheets && s <= 0xFFFF; ++s) {
        const char* name = nullptr;
        if ((rc = freexl_get_worksheet_name(handle, (unsigned short)s, &name)) != FREEXL_OK)
            break;
        // Has to precede the sheet's cells, because their records do not name a sheet: the parent
        // adds them to the one announced last. A sheet without rows still appears in the book this
        // way.
        out.put(TagSheet);
        out.putText(name);
        // The dimensions and cell values asked for below are those of the active worksheet, so the
        // selection must come first.
        if ((rc = freexl_select_active_worksheet(handle, (unsigned short)s)) != FREEXL_OK)
            break;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if ((rc = freexl_worksheet_dimensions(handle, &rows, &columns)) != FREEXL_OK)
            break;
        // Both are counts, so a sheet of exactly MaxRows rows passes. Testing here spares walking
        // a huge grid that a damaged header may claim.
        if (rows > unsigned(WorkbookLimits::MaxRows) || columns > WorkbookLimits::MaxColumns) {
            out.put(TagTooLarge);
            out.put(std::uint32_t(s));
            freexl_close(handle);
            return 0;
        }
        for (unsigned int r = 0; r < rows && rc == FREEXL_OK; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                // The break leaves only the column loop; the row and sheet loops end because their
                // conditions test rc.
                if ((rc = freexl_get_cell_value(handle, r, c, &value)) != FREEXL_OK)
                    break;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    // The casts fix the width of each field. They and the order must match what
                    // the parent reads for the same tag.
                    out.put(TagInt), out.put(std::uint32_t(r)), out.put(std::uint16_t(c));
                    out.put(std::int32_t(value.value.int_value));
                    break;
                case FREEXL_CELL_DOUBLE:
                    out.put(TagDouble), out.put(std::uint32_t(r)), out.put(std::uint16_t(c));
                    out.put(value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                // Dates and times are taken from text_value as well, so they need no tag of their
                // own.
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    out.put(TagText), out.put(std::uint32_t(r)), out.put(std::uint16_t(c));
                    out.putText(value.value.text_value);
                    break;
                // Other types, such as empty cells, send nothing, and the parent sets no cell for
                // them.
                default: break;
                }
            }
        }
    }
    if (rc != FREEXL_OK) {
        out.put(TagFailed);
        out.put(std::int32_t(rc));
    } else {
        out.put(TagDone);
    }
    freexl_close(handle);
    return 0;
}

// --- parent side ----------------------------------------------------------------------

class StreamReader {
public:
    // Keeps a reference, not a copy: the bytes must outlive the reader.
    explicit StreamReader(const QByteArray& bytes) : m_bytes(bytes) {}
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    template <typename T>
    bool get(T* value)
    {
        // Compares with what is left instead of adding to the position. On false neither the value
        // nor the position has changed.
        if (m_bytes.size() - m_pos < qsizetype(sizeof(T)))
            return false;
        // Fields follow each other unaligned, a row number for instance right after its one-byte
        // tag, so they are copied out rather than read through a cast pointer.
        std::memcpy(value, m_bytes.constData() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return true;
    }
    bool getText(QString* text)
    {
        std::uint32_t length = 0;
        // The length is held against the remaining bytes before any text is built, so a cut-off
        // record cannot cause a read past the end.
        if (!get(&length) || m_bytes.size() - m_pos < qsizetype(length))
            return false;
        *text = QString::fromUtf8(m_bytes.constData() + m_pos, qsizetype(length));
        m_pos += length;
        return true;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

}  // namespace

WorkbookError readXlsWorkbook(const QString& path, Workbook* book)
{
    auto corrupt = [&](const QString& detail) { return WorkbookError::make(WorkbookErrorKind::Corrupt, path, detail); };
    // Encoded before the fork, so the child finds the path ready as plain bytes.
    const QByteArray localPath = QFile::encodeName(path);

    int fds[2];
    // Close-on-exec keeps the pipe out of programs started elsewhere in the process. A stray copy
    // of the write end would hold back the end of the stream.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return WorkbookError::make(WorkbookErrorKind::ReadFailed, path, QString::fromLocal8Bit(std::strerror(errno)));
    const pid_t child = ::fork();
    if (child < 0) {
        // Saved first, since the close() calls may overwrite errno.
        const int code = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return WorkbookError::make(WorkbookErrorKind::ReadFailed, path, QString::fromLocal8Bit(std::strerror(code)));
    }
    if (child == 0) {
        ::close(fds[0]);
        // A crash in the library ends the child by its signal, which the parent reports: a
        // handler the program inherited (a sanitizer's) would word it as a fault of its own.
        for (int fatal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            ::signal(fatal, SIG_DFL);
        PipeWriter out(fds[1]);
        readInChild(localPath.constData(), out);
        // Sends the last partial block; a small workbook may fit in it entirely.
        out.flush();
        // Leaves without exit handlers or static destructors, which belong to the parent whose
        // memory was copied.
        _exit(0);
    }
    ::close(fds[1]);

    // Collect everything the child writes, within a time and size limit.
    QByteArray stream;
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false, tooMuch = false;
    char chunk[65536];
    for (;;) {
        // The limit covers the whole reading, not each wait: after 12000 ms the next poll() may
        // wait 18000 ms at most.
        const qint64 left = c_TimeoutMs - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the stream. It arrives when the child is gone, and only because the
        // parent closed its own write end before the loop.
        if (n <= 0)
            break;
        // Tested before the append, so the collected bytes never exceed the limit.
        if (stream.size() + n > c_MaxStreamBytes) {
            tooMuch = true;
            break;
        }
        stream.append(chunk, qsizetype(n));
    }
    ::close(fds[0]);
    // The child may be stuck inside the library; without the kill, waitpid() below could block for
    // good.
    if (timedOut || tooMuch)
        ::kill(child, SIGKILL);
    int status = 0;
    // Collects the child so that no zombie remains, and yields the status that the end mark is
    // checked against.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        return corrupt(QStringLiteral("reading did not finish within %1 s").arg(c_TimeoutMs / 1000));
    if (tooMuch)
        return corrupt(QStringLiteral("more cells than a workbook can hold"));

    StreamReader in(stream);
    WorkbookSheet* sheet = nullptr;
    // The book is untouched up to here. An error found while decoding leaves the sheets and cells
    // added so far in it.
    book->setFormat(WorkbookFormat::Xls);
    while (!in.atEnd()) {
        char tag = 0;
        in.get(&tag);
        std::uint32_t row = 0;
        std::uint16_t column = 0;
        switch (tag) {
        case TagSheet: {
            QString name;
            if (!in.getText(&name))
                return corrupt(QStringLiteral("reading stopped early"));
            // Points to the newest sheet only; the pointer is replaced with each addSheet() and an
            // older one is not used again.
            sheet = &book->addSheet(name);
            continue;
        }
        case TagFailed: {
            std::int32_t code = 0;
            in.get(&code);
            return corrupt(freexlMessage(code));
        }
        case TagProtected: return WorkbookError::make(WorkbookErrorKind::Protected, path);
        case TagTooLarge: return corrupt(QStringLiteral("a sheet exceeds the sheet size"));
        case TagDone:
            // The mark alone is not enough: putting it can fill the buffer and send it at once,
            // while freexl_close() still runs afterwards and may crash.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                return {};
            break;
        case TagInt:
        case TagDouble:
        case TagText: {
            // A cell before any sheet has nowhere to go and counts as a broken stream, like a
            // record cut short.
            if (!sheet || !in.get(&row) || !in.get(&column))
                return corrupt(QStringLiteral("reading stopped early"));
            QString text;
            bool ok = true;
            if (tag == TagInt) {
                std::int32_t v = 0;
                ok = in.get(&v);
                text = QString::number(v);
            } else if (tag == TagDouble) {
                double v = 0;
                ok = in.get(&v);
                text = numberCellText(v);
            } else {
                ok = in.getText(&text);
            }
            if (!ok)
                return corrupt(QStringLiteral("reading stopped early"));
            sheet->setCell(int(row), column, text);
            continue;
        }
        default: break;
        }
        // Reached on an unknown tag or on an end mark from a child that did not exit with 0.
        // Handled records use continue and skip this.
        break;
    }
    // No end mark: the library gave up on the file in a way it could not report.
    if (WIFSIGNALED(status))
        return corrupt(QStringLiteral("records the reader could not follow (signal %1)").arg(WTERMSIG(status)));
    return corrupt(QStringLiteral("reading stopped early"));
}
