// The whole demo project generated end to end: every table of the run header placed,
// every text index record filled, every compressed file decoding to its image, the same
// bytes on every run; on the graphic panel and on a VISU panel whose small application
// areas send the run into bank mode.
#include "DocumentFixture.h"
#include "GeneratorFixture.h"
#include "TableReader.h"

#include "CDeviceDll.h"
#include "CPlcDriverList.h"
#include "CUpdateDatabase.h"
#include "Database.h"
#include "DemoGeneration.h"
#include "GenerateCommand.h"
#include "MaintenanceServices.h"
#include "PlcDriverHost.h"
#include "ProgramOptions.h"
#include "ProjectCodeGenerator.h"
#include "RunHeader.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <map>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files of a generation run by name: MemoryAreas.sys and every .IMG, .IMP and .VDD.
std::map<QString, QByteArray> runFiles(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
        const QString suffix = info.suffix().toUpper();
        if (info.fileName().compare(QStringLiteral("MemoryAreas.sys"), Qt::CaseInsensitive) == 0 ||
            suffix == QStringLiteral("IMG") || suffix == QStringLiteral("IMP") || suffix == QStringLiteral("VDD"))
            files[info.fileName()] = readFile(info.filePath());
    }
    return files;
}

struct ProgramPlugins final : PlcDriverHost {
    QString programFolder() const override { return QStringLiteral(VISTREL_BIN_DIR "/"); }
    QString languageCode() const override { return QStringLiteral("GB"); }
    bool startingUp() const override { return false; }
    CVisuDoc* activeDocument() const override { return nullptr; }
    dao::Database* database(CVisuDoc* d) const override { return d ? d->GetDatabase() : nullptr; }
    CDeviceDll* currentDevice(CVisuDoc*) const override { return nullptr; }
};

class EndToEnd : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        programOptions() = ProgramOptions();
        CodeGeneratorSetup setup;
        setup.clock = &clock;
        installCodeGenerator(setup);
        maintenanceServices().RunUpdateDatabase = RunDocumentUpdate;
        setPlcDriverHost(&host);
        plugins.ScanDrivers();
    }
    void TearDown() override
    {
        setPlcDriverHost(nullptr);
        codeGeneratorServices() = CodeGeneratorServices();
        maintenanceServices() = MaintenanceServices();
        programOptions() = ProgramOptions();
        DocumentFixture::TearDown();
    }

    std::unique_ptr<CVisuDoc> openWholeDemo()
    {
        if (!built) {
            QString error;
            EXPECT_TRUE(BuildWholeDemoProject(demoPath(), QStringLiteral(VISTREL_BIN_DIR), &error, &ids))
                << str(error);
            built = true;
        }
        return reopen();
    }
    static ProjectCodeGenerator& generatorOf(CVisuDoc& doc)
    {
        return *static_cast<ProjectCodeGenerator*>(doc.codeGenerator());
    }
    TableReader tables(CVisuDoc& doc)
    {
        DocumentGenerator& adapter = generatorOf(doc).document();
        return TableReader(doc.GetProjectFolder(), adapter.applicationAreas(), adapter.bankAreas(),
                           doc.currentDevice()->GetAddressMode());
    }

    FixedClock clock;
    ProgramPlugins host;
    CPlcDriverList plugins;
};

// The header's table slots, their short names as the run's log names the stored tables.
struct SlotName {
    int slot;
    const char* table;
};
constexpr SlotName HeaderSlots[] = {
    {1, "ftast"},      {2, "field"},       {3, "ddib"},        {4, "dmib"},       {5, "amib"},
    {6, "smib"},       {7, "tmib"},        {8, "tmibtex"},     {9, "gmib"},       {10, "gmibpic"},
    {11, "bmib"},      {12, "hmib"},       {13, "hcurve"},     {14, "curve"},     {15, "stagraf"},
    {16, "staline"},   {17, "multiplex"},  {18, "miblist"},    {19, "systemmsg"}, {20, "statusmsg"},
    {21, "errormsg"},  {22, "softk"},      {23, "extattribute"}, {24, "funct"},   {25, "functpara"},
    {26, "scale"},     {27, "pv"},         {28, "linepar"},    {29, "stationpar"}, {31, "keytab"},
    {35, "fonttab"},   {36, "pictures"},   {37, "drupro"},     {38, "datgrp"},    {39, "aurwert"},
    {40, "durwert"},
};

// The header offsets of the text index tables: page texts, the six text tables, the
// string texts (one record).
constexpr int TextIndexOffsets[] = {RunHeader::PageTexteAddress, 220, 224, 228, 232, 236, 240};
constexpr int SmibTexteOffset = 244;

struct Stored {
    int count = 0;
    int elementSize = 0;
};

// The tables of the run's log (Codeinfo.txt) by name: the last store of each.
std::map<QString, Stored> storedTables(const QByteArray& log)
{
    std::map<QString, Stored> tables;
    for (const QByteArray& line : log.split('\n')) {
        if (!line.startsWith("Field: "))
            continue;
        const QList<QByteArray> parts = line.mid(7).split(';');
        if (parts.size() < 3)
            continue;
        const QString name = QString::fromLatin1(parts[0].trimmed());
        tables[name] = Stored{parts[1].trimmed().mid(6).trimmed().toInt(), parts[2].trimmed().mid(6).trimmed().toInt()};
    }
    return tables;
}

// Two runs' files: the same names, the same bytes (only the names that differ are shown).
void expectSameFiles(const std::map<QString, QByteArray>& a, const std::map<QString, QByteArray>& b)
{
    QStringList names, differing;
    for (const auto& [name, bytes] : a) {
        names << name;
        const auto it = b.find(name);
        if (it == b.end() || it->second != bytes)
            differing << name;
    }
    for (const auto& [name, bytes] : b)
        if (!a.count(name))
            differing << name;
    EXPECT_TRUE(differing.isEmpty()) << "differ: " << str(differing.join(u' '));
    EXPECT_FALSE(names.isEmpty());
}

class EndToEndRun : public EndToEnd {
protected:
    // Generates the open project (with the run's log on) and writes MemoryAreas.sys as the
    // download preparation does; the run's files by name.
    std::map<QString, QByteArray> generate(CVisuDoc& doc)
    {
        programOptions().codeInfo = 1;
        output.lines.clear();
        EXPECT_EQ(OnGenerateCode(doc), 0);
        EXPECT_EQ(doc.generationState(), 1);
        EXPECT_EQ(doc.codeGenerator()->WriteMemoryAreas(), 0);
        return runFiles(doc.GetProjectFolder());
    }
    QByteArray projectFile(CVisuDoc& doc, const QString& name)
    {
        return readFile(QDir(doc.GetProjectFolder()).filePath(name));
    }

    // Every table slot, "scantab", "windowdef" and the text index records filled, each
    // table found whole inside an area.
    void expectEveryTableInItsArea(CVisuDoc& doc)
    {
        const TableReader t = tables(doc);
        const std::map<QString, Stored> stored = storedTables(projectFile(doc, QStringLiteral("Codeinfo.txt")));
        for (const SlotName& s : HeaderSlots) {
            SCOPED_TRACE(s.table);
            const auto it = stored.find(QString::fromLatin1(s.table));
            ASSERT_NE(it, stored.end());
            EXPECT_GT(t.count(s.slot), 0);
            // "fonttab" counts its four fonts per language, not its elements.
            EXPECT_EQ(t.count(s.slot), std::string_view(s.table) == "fonttab" ? 4 : it->second.count);
            EXPECT_TRUE(t.at(t.address(s.slot), t.bank(s.slot), it->second.count * it->second.elementSize));
        }
        CDeviceDll* device = doc.currentDevice();
        const uint16_t scanLength = t.word(RunHeader::ScanTabLength);
        ASSERT_GT(scanLength, 0);
        ASSERT_EQ(scanLength, device->GetKeyTableSize());
        const auto scantab = t.at(t.address(RunHeader::ScanTabAddress / 4), -1, scanLength);
        ASSERT_TRUE(scantab);
        EXPECT_EQ(*scantab, QByteArray(reinterpret_cast<const char*>(device->GetKeyTable()), scanLength));
        const uint16_t windows = t.word(RunHeader::WindowDefCount);
        EXPECT_GT(windows, 0);
        EXPECT_TRUE(t.at(dword(t.header(), RunHeader::WindowDefAddress), int16_t(t.word(RunHeader::WindowDefBank)),
                         windows * stored.at(QStringLiteral("windowdef")).elementSize));

        const int languages = t.word(RunHeader::LanguageCount);
        EXPECT_EQ(languages, 2);
        auto expectRecord = [&](const QByteArray& record, bool pageTexts) {
            const uint32_t address = dword(record, 0);
            const int16_t bank = int16_t(word(record, 4));
            EXPECT_GT(word(record, 6), 0);
            EXPECT_GT(word(record, 8), 0);
            EXPECT_EQ(word(record, 10), word(record, 8));
            EXPECT_TRUE(t.at(address, bank, word(record, 8)));
            EXPECT_EQ(dword(record, 14), pageTexts ? address : 0u);
            EXPECT_EQ(word(record, 18), pageTexts ? uint16_t(bank) : 0);
        };
        for (const int offset : TextIndexOffsets) {
            SCOPED_TRACE(offset);
            const auto records = t.at(dword(t.header(), offset), -1, 4 * 20);
            ASSERT_TRUE(records);
            for (int slot = 0; slot < 4; ++slot) {
                const QByteArray record = records->mid(20 * slot, 20);
                if (slot < languages)
                    expectRecord(record, offset == RunHeader::PageTexteAddress);
                else
                    EXPECT_EQ(record, QByteArray(20, '\0'));
            }
        }
        const auto smib = t.at(dword(t.header(), SmibTexteOffset), -1, 20);
        ASSERT_TRUE(smib);
        expectRecord(*smib, false);
    }

    // Every .VDD decodes to what it stands for: its own .IMP when it holds its area's
    // chunks, the application area's .IMP when it is its compressed copy.
    void expectEveryVddDecodes(const std::map<QString, QByteArray>& files)
    {
        int chunked = 0, copies = 0;
        for (const auto& [name, vdd] : files) {
            if (!name.endsWith(QStringLiteral(".VDD")))
                continue;
            SCOPED_TRACE(str(name));
            ASSERT_GE(vdd.size(), 32);
            const sMemoryArea record = area::read(reinterpret_cast<const uint8_t*>(vdd.constData()));
            if (record.flags & area::ChunkedVdd) {
                const auto data = decodeVdd(vdd);
                ASSERT_TRUE(data);
                EXPECT_EQ(*data, bytesOf(files.at(QFileInfo(name).completeBaseName() + QStringLiteral(".IMP"))));
                ++chunked;
            } else if (record.flags == area::CompressedCopy) {
                const auto data = decodeCopy(vdd);
                ASSERT_TRUE(data);
                EXPECT_EQ(*data, bytesOf(files.at(QStringLiteral("APPL.IMP"))));
                ++copies;
            } else {
                EXPECT_EQ(record.state, area::Placeholder);
                EXPECT_EQ(vdd.size(), 34);
            }
        }
        EXPECT_EQ(copies, 1);
        lastChunked = chunked;
    }

    // The run (the one in bank mode after a restart) went through without a warning or an
    // error and reported its memory use.
    void expectCleanRun(bool restarted = false)
    {
        qsizetype from = 0;
        if (restarted) {
            while (from < output.lines.size() && !output.lines[from].contains(QLatin1String("generated again in bank mode")))
                ++from;
            // The restarted run's own summary (an error: the restart) ends its lines.
            while (from < output.lines.size() && !output.lines[from].contains(QLatin1String("Warnings:")))
                ++from;
            ASSERT_LT(from, output.lines.size());
            ++from;
        }
        auto count = [&](const char* text) {
            int n = 0;
            for (qsizetype i = from; i < output.lines.size(); ++i)
                n += output.lines[i].contains(QLatin1String(text));
            return n;
        };
        EXPECT_EQ(count("Memory used:"), 2);
        EXPECT_EQ(count("Warnings:"), 0);
        EXPECT_EQ(count("Warning "), 0);
        EXPECT_EQ(count("Error "), 0);
    }

    int lastChunked = 0;
};

TEST_F(EndToEndRun, TheWholeDemoOnTheGraphicPanel)
{
    auto doc = openWholeDemo();
    ASSERT_EQ(doc->currentDevice()->GetModelName(), "QP-51");
    const auto first = generate(*doc);
    expectCleanRun();
    EXPECT_EQ(doc->projectInfo().SortFlag & 1, 0);
    expectEveryTableInItsArea(*doc);
    expectEveryVddDecodes(first);

    // Under the pinned clock a second run, and a run of the reopened project, write the
    // same bytes.
    expectSameFiles(generate(*doc), first);
    doc.reset();
    doc = reopen();
    expectSameFiles(generate(*doc), first);
}

TEST_F(EndToEndRun, TheWholeDemoOnAVisuPanelGoesToBankMode)
{
    QString error;
    ASSERT_TRUE(BuildWholeDemoProject(demoPath(), QStringLiteral(VISTREL_BIN_DIR), &error, &ids)) << str(error);
    built = true;
    {
        dao::Error dbError;
        auto db = dao::Database::open(demoPath(), &dbError);
        ASSERT_TRUE(db);
        CDaoUserRecordset info(VCOMMON_Def, db.get());
        svCommon common;
        ASSERT_EQ(info.Read(-2, &common), 0);
        common.TargetDLL = QStringLiteral("dev___cgvisu.so");
        common.TargetDevice = QStringLiteral("QP-60S");
        ASSERT_EQ(info.Write(-2, &common), 0);
    }
    auto open = [this] {
        auto doc = std::make_unique<CVisuDoc>(QStringLiteral(CODEGEN_FIXTURE_DEVICES));
        EXPECT_TRUE(doc->OpenDatabase(demoPath()));
        return doc;
    };
    auto doc = open();
    ASSERT_NE(doc->currentDevice(), nullptr);
    ASSERT_EQ(doc->currentDevice()->GetModelName(), "QP-60S");
    ASSERT_EQ(doc->projectInfo().SortFlag & 1, 0);

    const auto first = generate(*doc);
    EXPECT_EQ(linesWith(QStringLiteral("generated again in bank mode")), 1);
    expectCleanRun(true);
    EXPECT_EQ(doc->projectInfo().SortFlag & 1, 1);
    expectEveryTableInItsArea(*doc);
    expectEveryVddDecodes(first);
    EXPECT_GE(lastChunked, 1);  // the bank areas the tables went to
    int inBanks = 0;
    const TableReader t = tables(*doc);
    for (const SlotName& s : HeaderSlots)
        inBanks += t.bank(s.slot) >= 0;
    EXPECT_GT(inBanks, 0);

    // The second run starts in bank mode and writes what the restarted one wrote.
    expectSameFiles(generate(*doc), first);
    EXPECT_EQ(linesWith(QStringLiteral("generated again in bank mode")), 0);
    doc.reset();
    doc = open();
    expectSameFiles(generate(*doc), first);
}

}  // namespace
