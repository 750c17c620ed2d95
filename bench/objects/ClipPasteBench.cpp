// Pasting 500 analog variables and 50 pages of 50 fields each into a project whose
// Project.ini already remembers 20,000 earlier pastes, with option O on.
#include "CClipboardData.h"
#include "CDAOColorSet.h"
#include "CDAOConditionSet.h"
#include "CDaoUserRecordset.h"
#include "ClipboardDocument.h"
#include "Database.h"
#include "NewProjekt.h"
#include "PasteMemory.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"
#include "ProjectSchema.h"
#include "ScriptedPrompts.h"
#include "SettingsKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times a paste of many objects through CClipboardData into one project. PasteProject prepares the
// settings, an empty database and a filled Project.ini, then payload() makes the objects in memory
// as if they had come from another project. In each iteration the objects share one PasteMemory,
// which is opened before the first paste and committed once after the last. The project lives
// through the whole loop, so later iterations meet what earlier ones left behind.
constexpr int Variables = 500;
constexpr int Pages = 50;
constexpr int FieldsPerPage = 50;
constexpr int Remembered = 20000;

class PasteBenchDocument final : public ClipboardDocument {
public:
    dao::Database* database() override { return db.get(); }
    QString databasePath() const override { return path; }
    QString projectName() const override { return QStringLiteral("B"); }
    QString projectFolder() const override { return folder; }
    int deviceFamily() const override { return 3; }
    int currentLanguage() const override { return 1; }
    // Made on first request and then kept, so all pastes work with the same set. colorSet below
    // does the same.
    CDAOConditionSet* conditionSet() override
    {
        if (!conditions)
            conditions = std::make_unique<CDAOConditionSet>(db.get());
        return conditions.get();
    }
    CDAOColorSet* colorSet() override
    {
        if (!colors)
            colors = std::make_unique<CDAOColorSet>(db.get());
        return colors.get();
    }
    // New IDs run upward from 1,000,000 and go on across iterations. That is above the payload's
    // IDs, which end at 69,059, and above the remembered ones, which end at 519,999.
    qint32 GetNewMasterID() override { return next++; }
    int AddUse(int, qint32) override { return 0; }
    void setBusy(bool) override {}
    bool isBusy() const override { return false; }

    // Must stay ahead of the two sets: members are destroyed in reverse order, and both sets were
    // given a plain pointer to this database.
    std::unique_ptr<dao::Database> db;
    QString path;
    QString folder;
    qint32 next = 1000000;
    std::unique_ptr<CDAOConditionSet> conditions;
    std::unique_ptr<CDAOColorSet> colors;
};

// Appends one record to the object under its type code: 23 for a variable, 120 for a function row,
// 5 for a page, 119 for a DDIB row and 118 for a field. Taking the row by value lets the callers
// reuse or drop their own.
template <class Row>
void add(CClipboardData& data, int code, Row row)
{
    if (data.EncodeRecord('L', &row, qint16(code)) != 0)
        std::abort();
}

struct PasteProject {
    QTemporaryDir dir;
    PasteBenchDocument doc;
    QString source = QStringLiteral("/projects/A/A");
    ScriptedPrompts prompts;

    PasteProject()
    {
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeString(SettingsKeys::ClipboardOptions, SettingsKeys::ClipboardOptionLetters,
                                     QStringLiteral("N0;O1;L0;P0;"));
        doc.path = dir.filePath(QStringLiteral("B.mdb"));
        doc.folder = dir.filePath(QStringLiteral("B")) + u'/';
        // The folder must exist before the paste memory is committed, because Project.ini lies in
        // it.
        QDir().mkpath(doc.folder);
        if (NewProjekt(doc.path, doc.db) != 1)
            std::abort();
        PasteMemory memory(doc.folder);
        // The first entry maps 100000 to "500000|/projects/Other/Other". Neither these numbers nor
        // this path occur in the payload, so the entries are pure ballast for the paste. They are
        // gathered first and stored with a single commit.
        for (int i = 0; i < Remembered; ++i)
            memory.setValue(QStringLiteral("Clipboard_VAMIB"), 100000 + i,
                            QStringLiteral("%1|/projects/Other/Other").arg(500000 + i));
        if (!memory.commit())
            std::abort();
    }

    // One payload object per variable and per page, as the list's copy makes them.
    std::vector<std::unique_ptr<CClipboardData>> payload() const
    {
        std::vector<std::unique_ptr<CClipboardData>> objects;
        for (int i = 0; i < Variables; ++i) {
            auto data = std::make_unique<CClipboardData>();
            data->SetHeader(0, 23, source, 0, 1000 + i);
            svAMIB a;
            a.CommonID = 1000 + i;
            a.Name = QStringLiteral("Var_%1").arg(i);
            a.FktID = 5000 + i;
            a.OplType = a.UplType = 'K';
            add(*data, 23, a);
            svFUNCT f;
            f.ParentID = a.FktID;
            // Each variable's function names the next variable, and the last one names the first:
            // i = 0 gives A1001, i = 499 gives A1000. The reference thus leads out of its own
            // object, often to one that has not been pasted yet.
            f.FktParameter = QStringLiteral("A%1;K2;").arg(1000 + (i + 1) % Variables);
            add(*data, 120, f);
            objects.push_back(std::move(data));
        }
        for (int p = 0; p < Pages; ++p) {
            auto data = std::make_unique<CClipboardData>();
            // Pages lie 1,000 apart, which leaves room for their parts. Page 0 is 20000, its DDIB
            // list 20001 and its fields 20010 to 20059; page 1 starts at 21000.
            const qint32 id = 20000 + p * 1000;
            data->SetHeader(0, 5, source, 0, id);
            svFTAST page;
            page.CommonID = id;
            page.Name = QStringLiteral("Page_%1").arg(p);
            page.DDIBID = id + 1;
            add(*data, 5, page);
            for (int k = 0; k < FieldsPerPage; ++k) {
                svDDIB d;
                d.ParentID = id + 1;
                d.FieldID = id + 10 + k;
                add(*data, 119, d);
                svFIELD f;
                f.ParentID = d.FieldID;
                f.MibType = 'A';
                // The 2,500 fields go round the 500 variables five times. Pages 0 to 9 use 1000 to
                // 1499 once, and page 10 starts again at 1000.
                f.MibID = 1000 + (p * FieldsPerPage + k) % Variables;
                add(*data, 118, f);
            }
            objects.push_back(std::move(data));
        }
        return objects;
    }
};

void BM_PasteVariablesAndPages(benchmark::State& state)
{
    PasteProject project;
    const QString ini = project.doc.folder + QStringLiteral("Project.ini");
    int writes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The objects are made anew for each iteration with the clock stopped, so that no
        // iteration works on objects an earlier paste has already handled.
        auto objects = project.payload();
        project.prompts.clear();
        const QDateTime before = QFileInfo(ini).lastModified();
        state.ResumeTiming();
        // Opening the memory, with its 20,000 entries, is part of the timed work, as is the commit
        // after the loop. It must be handed to each object before that object is pasted.
        PasteMemory memory(project.doc.folder);
        for (auto& object : objects) {
            object->setPasteMemory(&memory);
            if (object->PasteIntoList(&project.doc) != 0)
                std::abort();
        }
        memory.commit();
        state.PauseTiming();
        // Compares the file time before and after, so an iteration adds 0 or 1, however often the
        // file was written in between.
        writes += QFileInfo(ini).lastModified() != before ? 1 : 0;
        state.ResumeTiming();
    }
    state.counters["objects"] = Variables + Pages;
    state.counters["ini_writes_per_paste"] = double(writes) / double(state.iterations());
    // The prompts are cleared at the start of each iteration, so this is the number of questions
    // in the last one.
    state.counters["questions"] = double(project.prompts.prompts().size());
}
BENCHMARK(BM_PasteVariablesAndPages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
