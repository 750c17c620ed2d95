#include "ChunkCoder.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// Far above the images of any panel; past it the kept chunks start over rather than grow.
constexpr size_t MaxKeptBytes = size_t(256) << 20;
constexpr int FullLimit = CLZHuf::HeadSize + CLZHuf::MaxCodeLength;

// The length and 65 words spread over the piece: equal pieces always meet, and the bytes
// themselves decide between the few that share a key.
uint64_t keyOf(const uint8_t* input, int length)
{
    uint64_t key = uint64_t(uint32_t(length));
    auto mix = [&key](uint64_t word) {
        key = (key ^ word) * 0x9E3779B97F4A7C15ull;
        key ^= key >> 29;
    };
    if (length < 8) {
        for (int i = 0; i < length; ++i)
            mix(input[i]);
        return key;
    }
    const size_t last = size_t(length) - 8;
    for (size_t i = 0; i <= 64; ++i) {
        uint64_t word;
        std::memcpy(&word, input + last * i / 64, sizeof word);
        mix(word);
    }
    return key;
}

// Where CLZHuf::EncodeWithLimit stops taking input under a limit.
long long stopAt(int limit)
{
    return std::max(0LL, (long long)std::min(limit, FullLimit) - CLZHuf::LimitReserve);
}

}  // namespace

int ChunkCoder::aheadPieces() { return std::max(1, QThreadPool::globalInstance()->maxThreadCount()) * 2; }

// A chunk the limit never touched (all input taken, the code short of the stop) is the
// chunk of every limit whose stop lies beyond its code.
ChunkCoder::Kept* ChunkCoder::find(const uint8_t* input, int length, int limit)
{
    const auto [from, to] = m_kept.equal_range(keyOf(input, length));
    for (auto it = from; it != to; ++it) {
        Kept& k = it->second;
        if (k.limit != limit && (k.stopped || (long long)(k.chunk.size() - CLZHuf::HeadSize) >= stopAt(limit)))
            continue;
        if (std::memcmp(k.input.data(), input, size_t(length)) == 0)
            return &k;
    }
    return nullptr;
}

ChunkCoder::Kept* ChunkCoder::keep(Kept&& kept, uint64_t key)
{
    const size_t size = kept.input.size() + kept.chunk.size();
    if (m_keptBytes + size > MaxKeptBytes)
        clear();
    m_keptBytes += size;
    return &m_kept.emplace(key, std::move(kept))->second;
}

void ChunkCoder::code(Job& job, int limit)
{
    CLZHuf coder;
    int left = job.length;
    coder.EncodeWithLimit(job.input, job.kept.chunk, left, limit);
    job.kept.input.assign(job.input, job.input + job.length);
    job.kept.taken = job.length - left;
    job.kept.limit = limit;
    job.kept.stopped = left != 0 || (long long)(job.kept.chunk.size() - CLZHuf::HeadSize) >= stopAt(limit);
}

int ChunkCoder::encode(const uint8_t* input, size_t available, std::vector<uint8_t>& output, int& length, int limit)
{
    const auto start = std::chrono::steady_clock::now();
    length = std::max(length, 0);
    output.clear();
    if (limit < CLZHuf::HeadSize)
        return 0;
    collectAhead();
    Kept* kept = find(input, length, limit);
    if (!kept) {
        // This piece and those behind it that are not kept yet. Under a smaller limit the
        // piece ends a bank area, and the next starts elsewhere.
        std::vector<Job> jobs;
        jobs.push_back({input, length, {}});
        const size_t step = size_t(length);
        const size_t ahead = limit >= FullLimit && step > 0 ? size_t(aheadPieces()) : 1;
        for (size_t k = 1, at = step; k < ahead && at < available; ++k, at += step) {
            const int piece = int(std::min(step, available - at));
            if (!find(input + at, piece, limit))
                jobs.push_back({input + at, piece, {}});
        }
        if (jobs.size() == 1)
            code(jobs.front(), limit);
        else
            QtConcurrent::blockingMap(jobs, [limit](Job& job) { code(job, limit); });
        // The piece asked for last, so that making room never drops it.
        for (auto job = jobs.rbegin(); job != jobs.rend(); ++job) {
            m_counts.bytesCoded += job->length;
            kept = keep(std::move(job->kept), keyOf(job->input, job->length));
        }
    }
    if (kept->given)
        m_counts.bytesReused += length;
    kept->given = true;
    kept->run = m_run;
    output = kept->chunk;
    length -= kept->taken;
    m_counts.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return int(output.size());
}

void ChunkCoder::codeAhead(QByteArray piece)
{
    if (piece.isEmpty())
        return;
    // A repeat run hands on pieces whose chunks the last run kept: coding them again would
    // only take the pool from the run.
    if (find(reinterpret_cast<const uint8_t*>(piece.constData()), int(piece.size()), FullLimit))
        return;
    m_ahead.push_back(QtConcurrent::run([piece = std::move(piece)] {
        Job job{reinterpret_cast<const uint8_t*>(piece.constData()), int(piece.size()), {}};
        code(job, FullLimit);
        return std::move(job.kept);
    }));
}

void ChunkCoder::collectAhead()
{
    if (m_ahead.empty())
        return;
    std::vector<QFuture<Kept>> ahead;
    ahead.swap(m_ahead);
    for (QFuture<Kept>& future : ahead) {
        // Taken, not copied: a first run's chunks are megabytes of fresh memory.
        Kept kept = future.takeResult();
        const int length = int(kept.input.size());
        m_counts.bytesCoded += length;
        if (!find(kept.input.data(), length, kept.limit))
            keep(std::move(kept), keyOf(kept.input.data(), length));
    }
}

void ChunkCoder::clear()
{
    for (QFuture<Kept>& future : m_ahead)
        future.waitForFinished();
    m_ahead.clear();
    m_kept.clear();
    m_keptBytes = 0;
}

void ChunkCoder::endRun()
{
    // What was coded ahead and not collected is dropped: a piece not started yet is not
    // coded at all (a pass thrown away for the restart in bank mode leaves most of its
    // application area so), one being coded is waited for.
    for (QFuture<Kept>& future : m_ahead)
        future.cancel();
    for (QFuture<Kept>& future : m_ahead)
        future.waitForFinished();
    m_ahead.clear();
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        if (it->second.run == m_run) {
            ++it;
            continue;
        }
        m_keptBytes -= it->second.input.size() + it->second.chunk.size();
        it = m_kept.erase(it);
    }
    ++m_run;
}
