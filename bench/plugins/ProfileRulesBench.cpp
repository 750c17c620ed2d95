// Address texts as lists and reports build them: 100,000 Write runs (5,000 PLC connections,
// 20 times) against a protocol profile of about 300 keys in six rule sections. Target: < 1 s.
#include "PcAddress.h"
#include "ProfileFile.h"
#include "ProfileRules.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times EvalProfileWriteRule over a fixed set of addresses. The fixture writes one profile with a
// [Values<n>] section for each entry of Kinds and a shared [GB_] section of messages, then pairs
// each address with the name of the section to evaluate. WriteRuns passes the same rule state and
// the same output string to every call, so whatever they keep between calls counts in the measured
// time.
const int Kinds[] = {1, 2, 4, 8, 16, 32};

QByteArray section(int kind)
{
    QByteArray s = "[Values" + QByteArray::number(kind) + "]\r\n";
    s += "Read0=?[#Type][0],1,2,2\r\nRead1=<DB>3,ErrDB\r\nRead2=<M>5,ErrDB\r\n"
         "Read3=(1,5)D[1,CMaxDB]#Base,4,ErrDB\r\nRead4=<.DBW>5,ErrOffs\r\n"
         "Read5=(1,5)[0,65535]#Offs,6,ErrOffs\r\nRead6=<.>7,0\r\nRead7=(1,2)[0,15]#Bit,0,ErrBit\r\n";
    s += "Write0=?[#Type][0],1,2,2\r\nWrite1=<DB>,3\r\nWrite2=<M>,5\r\nWrite3=[#Base],d,0,4\r\n"
         "Write4=<.DBW>,5\r\nWrite5=[#Offs],d,0,6\r\nWrite6=?[#Bit][15],0,7,7\r\nWrite7=<.>,8\r\n"
         "Write8=[#Bit],d,0,0\r\n";
    s += "CMaxDB=32767\r\nShowBit=010040100012\r\nFrmt=1 INT@REAL@WORD@DINT\r\n"
         "ShowAddressDef=010010200012\r\nShowLength=010070100012\r\nLength=1\r\nOffs=0\r\n";
    // Keys the runs never reach, as a real profile carries them.
    for (int i = 0; i < 25; ++i)
        s += "CUnused" + QByteArray::number(i) + "=#Var1+" + QByteArray::number(i) + "\r\n";
    return s;
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    std::vector<std::pair<PcAddress, QString>> pcs;

    Fixture()
    {
        path = dir.filePath(QStringLiteral("BENCH.Prf"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("[GB_]\r\nErrDB=Data block expected\r\nErrOffs=Offset expected\r\nErrBit=Bit expected\r\n");
        for (int kind : Kinds)
            file.write(section(kind));
        // Closed before any run, because the rules are looked up by path and buffered bytes would
        // not be on disk yet.
        file.close();
        // The remainders give a repeatable mix. For i = 4999: type 1, base 200, offset 34993 %
        // 4000 = 2993, bit 19, format 3 and Kinds[1] = 2, hence "Values2". That name must match a
        // header written by section().
        for (int i = 0; i < 5000; ++i) {
            PcAddress pc;
            pc.Adr_Type = i % 3;
            pc.Adr_Base = 1 + i % 200;
            pc.Adr_Offs = (i * 7) % 4000;
            pc.Adr_Bit = i % 20;
            pc.Adr_Frmt = i % 4;
            pcs.emplace_back(pc, QStringLiteral("Values%1").arg(Kinds[i % 6]));
        }
    }
};

void WriteRuns(benchmark::State& state)
{
    Fixture fixture;
    ProfileRuleState rules;
    QString text;
    qsizetype characters = 0;
    for (auto _ : state) {
        for (int round = 0; round < 20; ++round) {
            for (auto& [pc, section] : fixture.pcs) {
                EvalProfileWriteRule(pc, &text, fixture.path, section, {}, rules);
                characters += text.size();
            }
        }
    }
    benchmark::DoNotOptimize(characters);
    // 20 rounds of 5,000 addresses make the 100,000; change it along with either number.
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(WriteRuns)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
