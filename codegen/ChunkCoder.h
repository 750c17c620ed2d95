#pragma once
// The run's compressor of area images. A run codes the same bytes several times (an
// application area into its bank copy, the header area again once its header is in, each
// area once more into its own .VDD), so every chunk is kept with the bytes it was made of
// and given again for equal bytes under a limit that makes no difference. A piece not
// kept yet is coded together with the pieces behind it, on the thread pool; the chunks
// are those of CLZHuf, byte for byte, however the threads run. The chunks a run gave stay
// for the next run of the same project, which mostly writes the same images again.
#include "CLZHuf.h"

#include <QByteArray>
#include <QFuture>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class ChunkCoder {
public:
    // What the coder did in its life.
    struct Counts {
        double seconds = 0;          // time spent in encode(), coding ahead included
        long long bytesCoded = 0;    // input bytes coded (ahead included)
        long long bytesReused = 0;   // input bytes whose chunk was given before and given again
    };

    // As CLZHuf::EncodeWithLimit for input[0, length). input[length, available) are the
    // bytes the next calls will likely ask for in pieces of the same length: a piece not
    // kept yet is coded with the aheadPieces() - 1 behind it when the limit is the
    // chunk's own (HeadSize + MaxCodeLength or more).
    int encode(const uint8_t* input, size_t available, std::vector<uint8_t>& output, int& length, int limit);

    // Codes the piece on the thread pool under the chunk's own limit while the caller goes
    // on; a later encode() of equal bytes finds its chunk. A piece whose chunk is kept
    // already is left alone.
    void codeAhead(QByteArray piece);

    // Frees the kept chunks; pieces coded ahead are waited for and dropped.
    void clear();
    // The end of a run: pieces coded ahead and not collected are dropped (those not
    // started are not coded), and only the chunks this run gave are kept for the next one.
    void endRun();

    const Counts& counts() const { return m_counts; }
    // Pieces coded at once on a miss: two for each thread of the pool.
    static int aheadPieces();

private:
    struct Kept {
        std::vector<uint8_t> input;
        std::vector<uint8_t> chunk;  // head and code
        int taken = 0;
        int limit = 0;
        bool stopped = false;  // the limit shaped the chunk: input given back, or the code reached the stop
        bool given = false;    // answered once (not only coded ahead)
        int run = -1;          // the last run that gave it
    };
    struct Job {
        const uint8_t* input;
        int length;
        Kept kept;
    };

    Kept* find(const uint8_t* input, int length, int limit);
    // Keeps what was coded ahead.
    void collectAhead();
    Kept* keep(Kept&& kept, uint64_t key);
    static void code(Job& job, int limit);

    std::unordered_multimap<uint64_t, Kept> m_kept;
    std::vector<QFuture<Kept>> m_ahead;
    size_t m_keptBytes = 0;
    int m_run = 0;
    Counts m_counts;
};
