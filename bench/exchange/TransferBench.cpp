// Export and import of a group of objects between two projects: variables with PLC
// connections, pages full of fields, digital variables with texts in four languages.
// Sizes 1/4, 1/2 and 1 of 2,000 members to show the growth.
#include "CExport.h"
#include "CImport.h"
#include "TransferFixture.h"

#include "Transaction.h"

#include <benchmark/benchmark.h>

using transfer_test::TransferProject;

namespace {

// Times the export of a group from one project into a byte stream and the import of that stream
// into a fresh project, at three sizes. One source project per size is built on first use and
// cached, then shared by both benchmarks. The import closes the source after taking its stream, so
// the exports have to run first; the order in which the benchmarks are registered ensures that.
// The folder is declared before the source, so the source is destroyed before its folder is
// removed.
struct Projects {
    QTemporaryDir dir;
    std::unique_ptr<TransferProject> source;
    qint32 group = 0;
    bool ok = false;
    QByteArray stream;  // the export, once the source is closed
};

qint32 driverWithStation(TransferProject& p)
{
    svDRIVER d;
    d.Name = QStringLiteral("Line");
    d.ProtocolType = 3;
    const qint32 driver = p.add('V', d);
    svSTATION s;
    s.Name = QStringLiteral("Station");
    s.StationNo = 1;
    p.child(146, driver, s);
    return driver;
}

// members = variables + pages + digital variables in the proportions 1000 : 200 : 800.
bool fill(TransferProject& p, int members, qint32& group)
{
    // Digital variables take the remainder, so the three counts add up to members despite integer
    // division: 500 gives 250 variables, 50 pages and 200 digital variables.
    const int variables = members / 2, pages = members / 10, digitals = members - variables - pages;
    dao::Transaction tx(*p.GetProjectDatabase());
    svGROUP g;
    g.Name = QStringLiteral("Plant");
    group = p.add('X', g);
    const qint32 driver = driverWithStation(p);
    svSTATION station;
    // driverWithStation returns only the driver's id, so the station is read back through its
    // parent to learn its own id.
    p.GetRecordsetForType(146)->Read(driver, &station);
    std::vector<qint32> analog;
    for (int i = 0; i < variables; ++i) {
        svPC pc;
        pc.Name = QStringLiteral("PC_%1").arg(i);
        pc.DriverID = driver;
        pc.StationID = station.ID;
        svAMIB a;
        a.Name = QStringLiteral("Var_%1").arg(i);
        a.Group1 = g.Name;
        // The connection row is added first because the variable stores the id that add returns.
        a.PVID = p.add('U', pc);
        a.OplType = a.UplType = 'K';
        a.Oplaus = QStringLiteral("K100");
        a.Uplaus = QStringLiteral("K0");
        analog.push_back(p.add('A', a));
        p.groupMembers.push_back({'A', analog.back()});
    }
    for (int i = 0; i < pages; ++i) {
        // The id is drawn before the page itself is written, since the page's fields and headline
        // are stored under it first. DDIBID and HeadlineID later point back to the same number.
        const qint32 pageId = p.GetNewMasterID();
        for (int f = 0; f < 40; ++f) {
            svDDIB ddib;
            ddib.ID = p.GetNewMasterID();
            ddib.FieldID = p.GetNewMasterID();
            p.child(144, pageId, ddib);
            svFIELD field;
            field.MibType = 'A';
            // Pages take 40 consecutive variables each and wrap around at the end. With 250
            // variables, page 6 starts at 240 and its field 10 is variable 0 again. At the three
            // sizes used, each variable ends up in eight fields. A page exists only from ten
            // members up, so analog is not empty here.
            field.MibID = analog[std::size_t((i * 40 + f) % analog.size())];
            p.child(141, ddib.FieldID, field);
        }
        svHEADLINE_TEXT head;
        for (int l = 0; l < 4; ++l)
            head.text(l) = QStringLiteral("Page %1 in %2").arg(i).arg(l);
        p.child('h', pageId, head);
        svFTAST page;
        page.CommonID = pageId;
        page.Name = QStringLiteral("Page_%1").arg(i);
        page.Group1 = g.Name;
        page.DDIBID = page.HeadlineID = pageId;
        if (p.GetRecordsetForType('P')->Write(pageId, &page) != 0)
            return false;
        p.groupMembers.push_back({'P', pageId});
    }
    for (int i = 0; i < digitals; ++i) {
        svHEADLINE_TEXT text;
        for (int l = 0; l < 4; ++l)
            text.text(l) = QStringLiteral("State %1/%2").arg(i).arg(l);
        svDMIB d;
        d.Name = QStringLiteral("Dig_%1").arg(i);
        d.Group1 = g.Name;
        // The texts hang under an id of their own, which the variable refers to; one row holds all
        // four languages.
        d.Text_0ID = p.GetNewMasterID();
        p.child('d', d.Text_0ID, text);
        p.groupMembers.push_back({'D', p.add('D', d)});
    }
    return tx.commit();
}

// Returns the project for this size, building it on the first call. A failed build is cached too,
// with ok false, and is not tried again. The map holds pointers, so a returned reference stays
// valid when other sizes are added.
Projects& projects(int members)
{
    static std::map<int, std::unique_ptr<Projects>> made;
    auto& slot = made[members];
    if (!slot) {
        slot = std::make_unique<Projects>();
        slot->source = std::make_unique<TransferProject>(slot->dir.filePath(QStringLiteral("Source.mdb")),
                                                         slot->dir.path());
        slot->ok = slot->source->GetProjectDatabase() && fill(*slot->source, members, slot->group);
    }
    return *slot;
}

// Needs the source open. A new CExport is used per call, so nothing gathered in one round carries
// over into the next.
QByteArray exportGroup(Projects& p)
{
    CExport out;
    out.Init(p.source.get(), p.source->GetProjectDatabase(), nullptr);
    out.ExportElementList(p.group);
    return out.Serialize();
}

void BM_ExportGroup(benchmark::State& state)
{
    Projects& p = projects(int(state.range(0)));
    // A filled stream means that the import benchmark has already closed this source, which leaves
    // nothing to export from.
    if (!p.ok || !p.stream.isEmpty()) {
        state.SkipWithError("building the project failed");
        return;
    }
    qint64 entries = 0;
    for (auto _ : state)
        entries = exportGroup(p).size();
    state.counters["bytes"] = double(entries);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExportGroup)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oN);

void BM_ImportGroupIntoAnotherProject(benchmark::State& state)
{
    Projects& p = projects(int(state.range(0)));
    if (!p.ok) {
        state.SkipWithError("building the project failed");
        return;
    }
    // The framework may call this function several times for one size while it settles the number
    // of iterations. The stream is taken on the first call only and reused afterwards, as the
    // source is closed by then.
    if (p.stream.isEmpty()) {
        p.stream = exportGroup(p);
        // Another program's project: nobody holds it open while it is read.
        p.source->close();
    }
    const QByteArray& stream = p.stream;
    int round = 0;
    for (auto _ : state) {
        // Creating the target project is kept out of the measured time. Each round gets an empty
        // folder and a new file, so no import meets the objects of an earlier one.
        state.PauseTiming();
        QTemporaryDir dir;
        auto target = std::make_unique<TransferProject>(dir.filePath(QStringLiteral("Target%1.mdb").arg(round++)),
                                                        dir.path());
        // The target starts with a driver and station of the same names and numbers as the
        // source's.
        driverWithStation(*target);
        state.ResumeTiming();
        CImport in;
        in.Init(target.get(), QString(), nullptr);
        in.ReadStream(stream);
        // The source stays open in this process: it is the same file the export read.
        if (in.OpenSourceDatabase(QString()) != 0 || in.ClassifyElements() < 0 ||
            in.ImportClassifiedElements() != 0) {
            state.SkipWithError("import failed");
            break;
        }
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportGroupIntoAnotherProject)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

}  // namespace
