// Stands in for libFuzzer where the compiler has none: runs the fuzz entry over the files
// named on the command line, or over a number of seeded random inputs built from rule pieces.
#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

// C linkage has to match the definition of the fuzz entry, which is linked in from its own source.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// A piece that is listed more than once is drawn more often: the comma stands here three times.
// Pieces that begin with a line break start a new key or section.
const char* const Pieces[] = {
    "<", ">", "(", ")", "[", "]", ",", ",", ",", "?", "#", "C", "E", "I", "i", "IsText", "IsGraphic", "IsVisu",
    "IsIPC", "#Offs", "#Bit", "#Len", "#Base", "#x", "#Var1", "#Ext2", "=", "0", "1", "2", "3", "9", "15",
    "99999", "4294967295", "-", "+", "*", "/", "D", "H", "h", "o", "8", "x", " ", "\xC2\xA7", "CMax", "CLoop",
    "ErrRange", "%s", "%n", "%%", "U", "UU", "|", "#O", "#B", "#BI", "#F", "#S", "#E2", "#TB", "\n", "\nRead",
    "\nWrite", "\nRead0=", "\nWrite0=", "\nRead1=", "\nWrite1=", "\nCMax=", "\nFrmt=1 A@B", "\nShowBit=1",
    "\n[GB_]\nErrRange=bad\nExtraChar=left", "\nNextMsgBit=",
};

QByteArray randomInput(std::mt19937& rng)
{
    QByteArray out;
    // 0 to 39 pieces, so an empty input occurs too.
    const int count = int(rng() % 40);
    for (int i = 0; i < count; ++i)
        out += Pieces[rng() % std::size(Pieces)];
    // About one input in eight ends in a raw byte, which need not be valid UTF-8.
    if (rng() % 8 == 0)
        out.append(char(rng() & 0xFF));
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    long runs = 10000;
    bool files = false;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const long n = std::strtol(argv[i], &end, 10);
        // Only an argument that is a positive number to its last character sets the number of
        // runs; "0", "-5" or "12a" is opened as a file.
        if (end && *end == 0 && n > 0) {
            runs = n;
            continue;
        }
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const QByteArray data = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size()));
        files = true;
    }
    // Once a file has been run, no random inputs follow, even if a number was given as well.
    if (files)
        return 0;
    // The fixed seed and the plain use of rng() with % make the same inputs on each start, so a
    // crash comes back at the same input.
    std::mt19937 rng(12345);
    for (long i = 0; i < runs; ++i) {
        const QByteArray data = randomInput(rng);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size()));
    }
    std::printf("%ld inputs, no crash\n", runs);
    return 0;
}
