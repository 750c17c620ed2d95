// A Japanese language font as the generator makes it: 3,000 Shift-JIS characters in a
// 16 x 16 cell from IPAGothic (fonts-ipafont-gothic), the face found, fitted and every
// glyph drawn.
#include "CodePage.h"
#include "LanguageFonts.h"

#include <benchmark/benchmark.h>

namespace {

// The first count double-byte codes of code page 932 that stand for a character.
std::vector<uint16_t> shiftJisCodes(int count)
{
    std::vector<uint16_t> codes;
    for (int lead = 0x88; lead <= 0x9F && int(codes.size()) < count; ++lead)
        for (int trail = 0x40; trail <= 0xFC && int(codes.size()) < count; ++trail) {
            if (trail == 0x7F)
                continue;
            QByteArray bytes;
            bytes.append(char(lead)).append(char(trail));
            const QString text = codepage::decode(bytes, 932);
            if (text.size() == 1 && text.at(0) != QChar(0xFFFD))
                codes.push_back(uint16_t(lead << 8 | trail));
        }
    return codes;
}

void BM_ShiftJisFontFromIPAGothic(benchmark::State& state)
{
    const fonts::FontResolver resolver;
    const std::vector<uint16_t> codes = shiftJisCodes(3000);
    int glyphBytes = 0;
    for (auto _ : state) {
        CDBCSFont font(QStringLiteral("IPAGothic (Japanese)"), 16, 16, 0, 0, false, resolver);
        if (font.failed() || !font.doubleByte()) {
            state.SkipWithError("IPAGothic (fonts-ipafont-gothic) is not installed");
            return;
        }
        for (uint16_t code : codes)
            font.AddCode(code);
        const CDBCSBitmapFont bitmap(font);
        if (!bitmap.rendered()) {
            state.SkipWithError("the font was not rendered");
            return;
        }
        glyphBytes = bitmap.GlyphBytes();
        benchmark::DoNotOptimize(bitmap.glyph(0));
    }
    state.counters["characters"] = double(codes.size() + 14);
    state.counters["single glyph bytes"] = glyphBytes;
}
BENCHMARK(BM_ShiftJisFontFromIPAGothic)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
