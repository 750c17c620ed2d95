/*
 * Runs the table code end to end: rows go into a real project database, the generator writes its
 * files, and a test compares the bytes read back. The document answers the generator's virtual
 * getters from its public members, so a test fills them and the tables before it calls run(), and
 * only then asks for tables(). SetUp installs the emitters and keeps their shared state, through
 * which a test can look into or fill the position maps.
 */
#pragma once
// The generator fixture with a project database: a new project in the fixture's folder,
// rows written through record sets by table code, the function groups the consistency
// update would hand over, and the generator with the table emitters installed. Output
// lines (the position maps' reports) are captured; 51613 is a missing reference.
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "GeneratorFixture.h"
#include "LanguagePack.h"
#include "NewProjekt.h"
#include "OutText.h"
#include "ProjectSchema.h"
#include "TableEmitters.h"
#include "TableReader.h"

#include <gtest/gtest.h>

#include <map>

class TableProjectDocument : public FixtureDocument {
public:
    explicit TableProjectDocument(const QString& library = QStringLiteral("dev___cgmode2.so"))
        : FixtureDocument(library)
    {
        NewProjekt(path(QStringLiteral("Fixture.mdb")), db);
    }
    ~TableProjectDocument() override
    {
        // The record sets were opened on the raw pointer of db, so they have to go before the
        // database does.
        sets.clear();
        db.reset();
    }

    std::unique_ptr<dao::Database> db;
    QList<int32_t> groups;
    std::map<int, std::vector<OwnerMapEntry>> owners;
    std::map<int, std::unique_ptr<CDaoUserRecordset>> sets;

    dao::Database* projectDatabase() override { return db.get(); }
    QList<int32_t> usedFunctionGroups() const override { return groups; }
    std::vector<OwnerMapEntry> ownerMap(int tableCode) const override
    {
        const auto found = owners.find(tableCode);
        return found == owners.end() ? std::vector<OwnerMapEntry>() : found->second;
    }

    // The set of a table code, open; the table is made with its default row.
    CDaoUserRecordset* set(int code)
    {
        // The first call for a code makes and opens its set, and later calls get the same one. A
        // failed Open fails the test, but the set is still returned.
        auto& s = sets[code];
        if (!s) {
            s = std::make_unique<CDaoUserRecordset>(*TableDefinitionOfCode(code), db.get());
            s->SetDisplayMode(0);
            if (s->Open(QString(), 2) != 0)
                ADD_FAILURE() << "table " << code << " not opened";
        }
        return s.get();
    }
    template <class Row>
    void add(int code, Row row)
    {
        // Key 0 writes a new row. The row is a copy, so an id that Write puts into it does not
        // reach the caller.
        if (set(code)->Write(0, &row) != 0)
            ADD_FAILURE() << "row of table " << code << " not written";
    }
};

class OutputLineCapture final : public OutputHost {
public:
    int addMessage(int, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        lines.append(text);
        return 1;
    }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    QStringList lines;

    int count(const QString& start) const
    {
        int n = 0;
        for (const QString& line : lines)
            n += line.contains(start);
        return n;
    }
};

class TableEmitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc->db);
        auto pack = std::make_shared<LanguagePack>();
        // missingReferences() counts the lines with the word MISSING, so a pack set in place of
        // this one has to keep it.
        pack->setText(51613, QStringLiteral("MISSING %s id %s in %s"));
        pack->setText(51615, QStringLiteral("DUPLICATE %s in %s%s"));
        setCurrentLanguagePack(pack);
        setOutputHost(&output);
        state = InstallTableEmitters(generator);
    }
    void TearDown() override
    {
        // The host is set by plain pointer to a member of this fixture and must not outlive it.
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }
    void use(const QString& library)
    {
        // The new document has no rows, so tests call SetUp() again after this to fill it and to
        // install the emitters with a new state.
        doc = std::make_unique<TableProjectDocument>(library);
        ASSERT_TRUE(doc->db);
    }
    int run() { return generator.RunCodeGenerator(doc.get()); }
    TableReader tables() { return TableReader(*doc); }
    int missingReferences() const { return output.count(QStringLiteral("MISSING")); }

    std::unique_ptr<TableProjectDocument> doc = std::make_unique<TableProjectDocument>();
    RecordingMessages messages;
    FixedClock clock;
    // Built from references to messages and clock, so it stays declared behind them.
    CCodeGenerator generator{messages, clock};
    OutputLineCapture output;
    std::shared_ptr<EmitterState> state;
};
