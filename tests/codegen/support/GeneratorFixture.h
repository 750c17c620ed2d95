/*
 * Stands in for the generator's surroundings during a test and takes its output apart afterwards.
 * A test sets the public members of FixtureDocument, hands it to the generator with
 * RecordingMessages and FixedClock, then reads back what the setters stored and which messages
 * were recorded. Files written to the temporary folder come back through read() as a QByteArray,
 * which decodeVdd and decodeCopy unpack and word and dword pick numbers from. The document must
 * outlive those reads, since its folder goes with it.
 */
#pragma once
// A project document for the generator tests: a temporary project folder, a fixture
// panel model and the document values a run reads and writes; a recorder of the
// generator's messages and a pinned clock.
#include "CCodeGenerator.h"
#include "CDeviceDll.h"
#include "GeneratorClock.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <optional>
#include <variant>

// One flat shape for all kinds of message; what a kind doesn't use stays 0 or empty. Clear, Line,
// FileError and Beep therefore have text id 0.
struct RecordedMessage {
    enum Type { Clear, Line, TextLine, Info, Box, FileError, Beep };
    RecordedMessage(Type t, unsigned id = 0, unsigned c = 0, QStringList i = {}, QString s = {})
        : type(t), textId(id), caption(c), inserts(std::move(i)), text(std::move(s))
    {
    }
    Type type;
    unsigned textId;
    unsigned caption;  // caption of Info and Box; kind of Line and TextLine
    QStringList inserts;
    QString text;      // Line text, FileError path
};

// Turns an insert into the plain text a test compares with, whichever type the variant holds.
inline QString insertText(const FormatArg& arg)
{
    const auto& v = arg.value();
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return QString::number(*i);
    if (const auto* u = std::get_if<std::uint64_t>(&v))
        return QString::number(*u);
    // The last alternative left is double; std::get would throw for another type. QString::number
    // keeps six significant digits here, so 1234567.0 becomes "1.23457e+06".
    return QString::number(std::get<double>(v));
}

// Appends to one list in call order, so a test can check the sequence as well as the content.
class RecordingMessages : public GeneratorMessages {
public:
    std::vector<RecordedMessage> messages;

    // Clearing is itself an entry; messages recorded earlier stay in the list.
    void clearOutput() override { messages.emplace_back(RecordedMessage{RecordedMessage::Clear}); }
    void line(const QString& text, int kind) override
    {
        // The kind is stored unsigned, so a negative one has to be cast the same way before
        // comparing.
        messages.emplace_back(RecordedMessage{RecordedMessage::Line, 0, unsigned(kind), {}, text});
    }
    void textLine(unsigned id, int kind, const FormatArg& a, const FormatArg& b, const FormatArg& c) override
    {
        messages.emplace_back(RecordedMessage{RecordedMessage::TextLine, id, unsigned(kind), inserts(a, b, c)});
    }
    void infoMessage(unsigned id, unsigned caption, const FormatArg& a, const FormatArg& b, const FormatArg& c) override
    {
        messages.emplace_back(RecordedMessage{RecordedMessage::Info, id, caption, inserts(a, b, c)});
    }
    // Answers at once with 1, so a run never waits for a user. The unnamed third number is not
    // recorded.
    int messageBox(unsigned id, unsigned caption, unsigned, const FormatArg& a, const FormatArg& b,
                   const FormatArg& c) override
    {
        messages.emplace_back(RecordedMessage{RecordedMessage::Box, id, caption, inserts(a, b, c)});
        return 1;
    }
    void fileError(const QString& path, const QString& reason) override
    {
        // The reason goes in directly, not through inserts(), so an empty reason still takes its
        // place in the list.
        messages.emplace_back(RecordedMessage{RecordedMessage::FileError, 0, 0, {reason}, path});
    }
    void beep() override { messages.emplace_back(RecordedMessage{RecordedMessage::Beep}); }

    // The messages with this text id.
    std::vector<RecordedMessage> withId(unsigned id) const
    {
        // Returns copies, in recording order. Asking for id 0 also finds the kinds that carry no
        // text id.
        std::vector<RecordedMessage> found;
        for (const auto& m : messages)
            if (m.textId == id)
                found.push_back(m);
        return found;
    }
    int count(RecordedMessage::Type type) const
    {
        int n = 0;
        for (const auto& m : messages)
            n += m.type == type;
        return n;
    }

private:
    // Empty arguments are dropped and later ones move up: "", "X", "" gives a list with "X" at
    // index 0. A numeric 0 is kept, as "0".
    static QStringList inserts(const FormatArg& a, const FormatArg& b, const FormatArg& c)
    {
        QStringList list;
        for (const FormatArg* arg : {&a, &b, &c}) {
            const QString text = insertText(*arg);
            if (!text.isEmpty())
                list << text;
        }
        return list;
    }
};

// Returns the same local time on every call until a test assigns another to the member.
class FixedClock : public GeneratorClock {
public:
    QDateTime time = QDateTime(QDate(2026, 12, 13), QTime(6, 30, 45));
    QDateTime now() const override { return time; }
};

// Setters store into the public members, while getters that return references let the generator
// change the lists and the trailer in place.
class FixtureDocument : public GeneratorDocument {
public:
    // library: a fixture device ("dev___cgmode1.so"); empty for a project without a device.
    explicit FixtureDocument(const QString& library = QStringLiteral("dev___cgmode2.so"))
    {
        // With an empty library name the device stays null, currentDevice() returns nullptr and
        // both area lists start empty.
        if (!library.isEmpty()) {
            device = std::make_unique<CDeviceDll>(QStringLiteral(CODEGEN_FIXTURE_DEVICES), library, 0);
            applications = device->CopyApplicationAreas();
            banks = device->CopyBankAreas();
        }
    }

    // Deleted with its contents when the document is destroyed.
    QTemporaryDir folder;
    std::unique_ptr<CDeviceDll> device;
    std::vector<sMemoryArea> applications, banks;
    AreaTrailer trailer{};
    uint8_t driverLineCopy = 0;
    // Differs from a stored 0 until setDriverVersion is called.
    uint32_t driverVersion = 0xFFFFFFFF;
    bool bank = false;
    GeneratorProjectInfo info;
    uint32_t stamp = 0;
    std::array<int16_t, 4> languages{0, 0, 0, 0};
    int pictureBlockSize = 0;
    int grafic = 0;
    int saves = 0;
    int saveResult = 0;
    bool generating = false;
    bool codeInfo = false;
    bool warnings = true;
    QList<int> suppressed;
    QString versionText = QStringLiteral("03.12.07a");
    QString name = QStringLiteral("Fixture");

    QString projectFolder() const override { return folder.path(); }
    QString title() const override { return name; }
    CDeviceDll* currentDevice() const override { return device.get(); }
    std::vector<sMemoryArea>& applicationAreas() override { return applications; }
    std::vector<sMemoryArea>& bankAreas() override { return banks; }
    AreaTrailer& areaTrailer() override { return trailer; }
    void setDriverLineCopy(uint8_t code) override { driverLineCopy = code; }
    void setDriverVersion(uint32_t version) override { driverVersion = version; }
    bool bankMode() const override { return bank; }
    // Only switches on; a test that reuses the document must reset the member itself.
    void setBankMode() override { bank = true; }
    GeneratorProjectInfo projectInfo() const override { return info; }
    void setGenerationStamp(uint32_t value) override { stamp = value; }
    std::array<int16_t, 4>& downloadLanguages() override { return languages; }
    void setPictureBlockSize(int size) override { pictureBlockSize = size; }
    int graficMode() const override { return grafic; }
    int panelCodePage() const override { return 1252; }
    int save() override
    {
        // Counted whatever result is returned, so refused saves show up too.
        ++saves;
        return saveResult;
    }
    void setGenerating(bool on) override { generating = on; }
    bool codeInfoEnabled() const override { return codeInfo; }
    bool showWarnings() const override { return warnings; }
    QList<int> suppressedCheckMessages() const override { return suppressed; }
    QString programVersionText() const override { return versionText; }
    int companyIdentifier() const override { return 3; }

    // Helpers for the checks.
    QString path(const QString& file) const { return QDir(folder.path()).filePath(file); }
    bool exists(const QString& file) const { return QFile::exists(path(file)); }
    QByteArray read(const QString& file) const
    {
        QFile f(path(file));
        // A file that can't be opened reads like an empty one; exists() tells the two apart.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Searches the application areas before the banks, so the first of two equal names wins. The
    // reference points into a vector and is lost when that vector grows.
    sMemoryArea& area(const char* areaName)
    {
        for (auto* list : {&applications, &banks})
            for (sMemoryArea& a : *list)
                if (std::strncmp(a.name, areaName, sizeof a.name) == 0)
                    return a;
        // An unknown name yields this zeroed record. It is shared by later calls, so a value
        // written to it would stay.
        static sMemoryArea none{};
        return none;
    }
};

inline sMemoryArea makeArea(uint16_t number, int32_t size, int32_t attribute, int16_t bank, const char* name)
{
    // Zeroed first, so fields without a parameter, such as used and flags, are 0. A name too long
    // for the array is cut and still terminated.
    sMemoryArea a{};
    a.number = number;
    a.size = size;
    a.attribute = attribute;
    a.bank = bank;
    std::snprintf(a.name, sizeof a.name, "%s", name);
    return a;
}

// The data of a chunked .VDD file, after checking its record: flags bit 0, used = the
// chunks' total length. Empty optional when the file or a chunk is broken.
inline std::optional<std::vector<uint8_t>> decodeVdd(const QByteArray& file, int* largestCode = nullptr)
{
    if (file.size() < 32)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.constData());
    const sMemoryArea record = area::read(bytes);
    // A 132-byte file must state 100 used bytes. A bare 32-byte record with used 0 passes and
    // gives an empty vector, not an empty optional.
    if (!(record.flags & 1) || record.used != file.size() - 32)
        return std::nullopt;
    std::vector<uint8_t> out;
    size_t at = 32;
    while (at < size_t(file.size())) {
        size_t length = 0;
        if (!CLZHuf::DecodeChunk(bytes + at, size_t(file.size()) - at, out, &length))
            return std::nullopt;
        // Keeps the larger of the caller's value and this chunk's length less 12, so a 512-byte
        // chunk counts as 500. The caller must initialise it, and can carry it over several files.
        if (largestCode)
            *largestCode = std::max(*largestCode, int(length) - 12);
        // The length spans the whole chunk in the file, so a 512-byte chunk at 32 leads to the
        // next at 544.
        at += length;
    }
    return out;
}

// The decoded chunks of a compressed copy: the record, then its chunks, the file's rest.
inline std::optional<std::vector<uint8_t>> decodeCopy(const QByteArray& file)
{
    if (file.size() < 32)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.constData());
    std::vector<uint8_t> out;
    // Skips the record unchecked, unlike decodeVdd, so its flags and used length may hold
    // anything.
    size_t at = 32;
    while (at < size_t(file.size())) {
        size_t length = 0;
        if (!CLZHuf::DecodeChunk(bytes + at, size_t(file.size()) - at, out, &length))
            return std::nullopt;
        at += length;
    }
    return out;
}

// Gives file content the type the decoders return, so the two compare directly.
inline std::vector<uint8_t> bytesOf(const QByteArray& b) { return std::vector<uint8_t>(b.begin(), b.end()); }

// Low byte first: 0x34 0x12 reads as 0x1234. The uint8_t casts keep bytes from 0x80 up from being
// sign-extended over the other half.
inline uint16_t word(const QByteArray& b, int at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
// Low word first, widened before the shift so the top bit survives. Needs four bytes from the
// position on.
inline uint32_t dword(const QByteArray& b, int at) { return uint32_t(word(b, at)) | uint32_t(word(b, at + 2)) << 16; }
