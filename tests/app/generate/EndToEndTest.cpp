// The whole demo project generated end to end: every table of the run header placed,
// every text index record filled, every compressed file decoding to its image, the same
// bytes on every run; on the graphic panel and on a VISU panel whose small application
// areas send the run into bank mode.
#include "GeneratingFixture.h"
#include "TableReader.h"
#include "TestApplication.h"
#include "TestBdfFont.h"

#include "CDeviceDll.h"
#include "CUpdateDatabase.h"
#include "CodePage.h"
#include "Database.h"
#include "DemoGeneration.h"
#include "FontResources.h"
#include "GenerateCommand.h"
#include "LanguagePack.h"
#include "MaintenanceServices.h"
#include "ProgramOptions.h"
#include "ProgramPlcPlugins.h"
#include "ProjectCodeGenerator.h"
#include "RunHeader.h"
#include "UserMessages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <map>
#include <optional>

namespace {

// The VISU panel, whose application areas cannot hold the whole demo.
void onTheVisuPanel(dao::Database& db)
{
    CDaoUserRecordset info(VCOMMON_Def, &db);
    svCommon common;
    ASSERT_EQ(info.Read(-2, &common), 0);
    common.TargetDLL = QStringLiteral("dev___cgvisu.so");
    common.TargetDevice = QStringLiteral("QP-60S");
    ASSERT_EQ(info.Write(-2, &common), 0);
}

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

class EndToEnd : public GeneratingFixture {
protected:
    // The demo's page fields take their cells from the fonts only where the program has a
    // GUI application; an earlier test of the binary may have made one, so these tests do.
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        GeneratingFixture::SetUp();
        plugins.emplace();
    }
    void TearDown() override
    {
        plugins.reset();
        GeneratingFixture::TearDown();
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
    // Builds the whole demo and lets a test change stored rows before a document opens it.
    void buildWholeDemo(const std::function<void(dao::Database&)>& adjust)
    {
        QString error;
        ASSERT_TRUE(BuildWholeDemoProject(demoPath(), QStringLiteral(VISTREL_BIN_DIR), &error, &ids))
            << str(error);
        built = true;
        dao::Error dbError;
        auto db = dao::Database::open(demoPath(), &dbError);
        ASSERT_TRUE(db);
        adjust(*db);
    }
    std::optional<ProgramPlcPlugins> plugins;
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

// The header offsets of the text index tables of four records each: the page texts, then
// the six text tables; and of the string texts' single record.
constexpr int TextIndexOffsets[] = {RunHeader::PageTexteAddress,      RunHeader::TextTableAddresses,
                                    RunHeader::TextTableAddresses + 4, RunHeader::TextTableAddresses + 8,
                                    RunHeader::TextTableAddresses + 12, RunHeader::TextTableAddresses + 16,
                                    RunHeader::TextTableAddresses + 20};
constexpr int SmibTexteOffset = RunHeader::TextTableAddresses + 24;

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

// The golden set of the demo's run: one compressed bundle of every file (name, size,
// bytes) and a list of names, sizes and SHA-256 sums for the reviewer.
const QString GoldenFolder = QStringLiteral(VISTREL_TEST_DATA "/demo-generation");

QByteArray bundleOf(const std::map<QString, QByteArray>& files)
{
    QByteArray raw;
    for (const auto& [name, bytes] : files)
        raw += name.toLatin1() + '\n' + QByteArray::number(bytes.size()) + '\n' + bytes;
    return qCompress(raw, 9);
}

std::map<QString, QByteArray> filesOf(const QByteArray& bundle)
{
    std::map<QString, QByteArray> files;
    const QByteArray raw = qUncompress(bundle);
    qsizetype at = 0;
    while (at < raw.size()) {
        const qsizetype nameEnd = raw.indexOf('\n', at);
        const qsizetype sizeEnd = nameEnd < 0 ? -1 : raw.indexOf('\n', nameEnd + 1);
        if (sizeEnd < 0)
            return {};
        const qsizetype size = raw.mid(nameEnd + 1, sizeEnd - nameEnd - 1).toLongLong();
        if (size < 0 || sizeEnd + 1 + size > raw.size())
            return {};
        files[QString::fromLatin1(raw.mid(at, nameEnd - at))] = raw.mid(sizeEnd + 1, size);
        at = sizeEnd + 1 + size;
    }
    return files;
}

QByteArray manifestOf(const std::map<QString, QByteArray>& files)
{
    QByteArray list;
    for (const auto& [name, bytes] : files)
        list += name.toLatin1() + ' ' + QByteArray::number(bytes.size()) + ' '
                + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + '\n';
    return list;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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
        // The groups word of each table that has one: its count in groups of 16.
        const char* const groupTables[] = {"dmib",   "",      "amib",      "smib",      "tmib",     "gmib",
                                           "bmib",   "hmib",  "hcurve",    "curve",     "stagraf",  "staline",
                                           "systemmsg", "statusmsg", "errormsg", "pv", "linepar", "stationpar"};
        for (int i = 0; i < int(std::size(groupTables)); ++i) {
            if (!*groupTables[i])
                continue;
            SCOPED_TRACE(groupTables[i]);
            EXPECT_EQ(t.word(RunHeader::GroupWords + 2 * i), (t.count(RunHeader::slotOf(groupTables[i])) + 15) / 16);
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

        // English, German and Russian.
        const int languages = t.word(RunHeader::LanguageCount);
        EXPECT_EQ(languages, 3);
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

    // Every reference between the tables that a table reader can follow lies inside its
    // table: the header's positions, the shown fields, the fields, the pages, the messages.
    void expectReferencesInsideTheirTables(CVisuDoc& doc)
    {
        const TableReader t = tables(doc);
        auto texts = [&](int header) {
            const auto record = t.at(dword(t.header(), header), -1, 20);
            return record ? word(*record, 6) : 0;
        };
        auto inside = [&](uint16_t value, const char* table) {
            return value == 0xFFFF || value < t.count(RunHeader::slotOf(table));
        };
        // The project-info positions and the start pages name an element of their table or
        // none (0xFFFF).
        const std::pair<int, const char*> positions[] = {
            {RunHeader::MiblistAnker02, "miblist"}, {RunHeader::AmibMode, "amib"},     {RunHeader::DmibLampe, "dmib"},
            {RunHeader::DmibHupe, "dmib"},          {RunHeader::DmibAnker10, "dmib"},  {RunHeader::DmibAnker11, "dmib"},
            {RunHeader::AmibAnker13, "amib"},       {RunHeader::StagrafAlarm, "stagraf"}, {RunHeader::StartPage, "ftast"},
            {RunHeader::LastNumberedPage, "ftast"}, {RunHeader::FunctAnker03, "funct"}, {RunHeader::SmibAnker04, "smib"},
            {RunHeader::SmibAnker05, "smib"},       {RunHeader::TmibAnker14, "tmib"}};
        for (const auto& [offset, table] : positions) {
            const uint16_t value = t.word(offset);
            EXPECT_TRUE(inside(value, table)) << offset << ": " << value;
        }
        // Every shown field of "ddib" is an element of "field", every call one of "funct".
        const QByteArray ddib = t.slot("ddib", 21);
        for (int at = 0; at + 21 <= ddib.size(); at += 21) {
            const uint16_t field = word(ddib, at);
            const uint16_t call = word(ddib, at + 8);
            EXPECT_TRUE(inside(field, "field")) << at / 21;
            EXPECT_TRUE(inside(call, "funct")) << at / 21;
        }
        // Every field names an element of its variable's table (or none: a multiplexed
        // field's value comes from its collection) and of its kind's list.
        const QByteArray fields = t.slot("field", 20);
        for (int at = 0; at + 20 <= fields.size(); at += 20) {
            SCOPED_TRACE(at / 20);
            const char letter = fields[at + 1];
            const uint16_t variable = word(fields, at + 10);
            const uint16_t list = word(fields, at + 14);
            const int kind = uint8_t(fields[at + 19]);
            const char* variables = letter == 'A' ? "amib" : letter == 'D' ? "dmib" : letter == 'S' ? "smib" : nullptr;
            if (variables && kind != 10 && kind != 11) {
                EXPECT_TRUE(inside(variable, variables)) << variable;
            }
            const char* lists = kind == 7 || kind == 15                 ? "tmib"
                                : kind == 8 || kind == 11 || kind == 16 ? "gmib"
                                : kind == 9                             ? "bmib"
                                : kind == 10                            ? "hmib"
                                                                        : nullptr;
            if (lists)
                EXPECT_LT(list, t.count(RunHeader::slotOf(lists))) << "kind " << kind;
            else
                EXPECT_EQ(list, 0xFFFF) << "kind " << kind;
        }
        // Every page names an entry of the tables it draws from, or none; its shown fields
        // add up to its "ddib" group.
        const QByteArray pages = t.slot("ftast", 30);
        const uint16_t pageTexts = texts(RunHeader::PageTexteAddress);
        for (int at = 0; at + 30 <= pages.size(); at += 30) {
            SCOPED_TRACE(at / 30);
            EXPECT_TRUE(inside(word(pages, at), "softk"));
            EXPECT_TRUE(inside(word(pages, at + 6), "ftast"));
            EXPECT_TRUE(inside(word(pages, at + 8), "ddib"));
            EXPECT_TRUE(word(pages, at + 10) == 0xFFFF || word(pages, at + 10) < pageTexts);
            EXPECT_TRUE(inside(word(pages, at + 12), "stagraf"));
            EXPECT_TRUE(inside(word(pages, at + 14), "staline"));
            EXPECT_TRUE(inside(word(pages, at + 16), "extattribute"));
            EXPECT_TRUE(inside(word(pages, at + 18), "ftast"));
            EXPECT_TRUE(inside(word(pages, at + 20), "funct"));
            const uint16_t first = word(pages, at + 8);
            if (first != 0xFFFF) {
                int shown = 0;
                for (int e = first; e < t.count(RunHeader::slotOf("ddib")) && word(ddib, 21 * e) != 0xFFFF; ++e)
                    ++shown;
                EXPECT_EQ(shown, uint8_t(pages[at + 23]) + uint8_t(pages[at + 24]));
            }
        }
        // Text lists and graphic lists start inside their entry tables, whose texts and
        // pictures exist; bar graphs name a scale.
        const uint16_t listTexts = texts(RunHeader::TextTableAddresses + 20);
        const QByteArray textLists = t.slot("tmib", 6);
        for (int at = 0; at + 6 <= textLists.size(); at += 6) {
            EXPECT_TRUE(inside(word(textLists, at + 2), "tmibtex"));
            EXPECT_TRUE(word(textLists, at + 4) == 0xFFFF || word(textLists, at + 4) < listTexts);
        }
        const QByteArray listEntries = t.slot("tmibtex", 6);
        for (int at = 0; at + 6 <= listEntries.size(); at += 6)
            EXPECT_LT(word(listEntries, at + 4), listTexts);
        const QByteArray graphicLists = t.slot("gmib", 12);
        for (int at = 0; at + 12 <= graphicLists.size(); at += 12)
            EXPECT_TRUE(inside(word(graphicLists, at + 2), "gmibpic"));
        const QByteArray pictureEntries = t.slot("gmibpic", 6);
        for (int at = 0; at + 6 <= pictureEntries.size(); at += 6) {
            const int16_t picture = int16_t(word(pictureEntries, at + 4));
            EXPECT_GE(picture, 0);
            EXPECT_LT(picture, t.count(RunHeader::slotOf("pictures")));
        }
        const QByteArray bars = t.slot("bmib", 7);
        for (int at = 0; at + 7 <= bars.size(); at += 7)
            EXPECT_TRUE(inside(word(bars, at + 3), "scale"));
        // The recipe names its lists, its demand bit's connection, its acknowledge and
        // name variables and its function inside their tables.
        const QByteArray recipes = t.slot("datgrp", 57);
        for (int at = 0; at + 57 <= recipes.size(); at += 57) {
            EXPECT_TRUE(inside(word(recipes, at), "funct"));
            EXPECT_TRUE(inside(word(recipes, at + 35), "miblist"));
            EXPECT_TRUE(inside(word(recipes, at + 37), "miblist"));
            EXPECT_TRUE(inside(word(recipes, at + 39), "pv"));
            EXPECT_TRUE(inside(word(recipes, at + 41), "dmib"));
            EXPECT_TRUE(inside(word(recipes, at + 43), "smib"));
        }
        // Every message names one of its texts, and a connection, a function, an object list
        // of its table or none.
        for (const auto& [table, header] : {std::pair{"errormsg", RunHeader::TextTableAddresses + 4},
                                            std::pair{"statusmsg", RunHeader::TextTableAddresses + 8}}) {
            const QByteArray messages = t.slot(table, 22);
            EXPECT_GT(messages.size(), 0) << table;
            for (int at = 0; at + 22 <= messages.size(); at += 22) {
                SCOPED_TRACE(table);
                EXPECT_TRUE(inside(word(messages, at), "pv"));
                EXPECT_LT(word(messages, at + 4), texts(header));
                EXPECT_TRUE(inside(word(messages, at + 8), "miblist"));
                EXPECT_TRUE(inside(word(messages, at + 10), "funct"));
            }
        }
        const QByteArray system = t.slot("systemmsg", 16);
        EXPECT_GT(system.size(), 0);
        for (int at = 0; at + 16 <= system.size(); at += 16) {
            EXPECT_LT(word(system, at), texts(RunHeader::TextTableAddresses + 12));
            EXPECT_TRUE(inside(word(system, at + 6), "funct"));
        }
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
            ASSERT_LT(from, output.lines.size());
            ++from;
            // The pass that was thrown away tells no result of its own: the user sees one.
            for (qsizetype i = 0; i < from; ++i)
                EXPECT_FALSE(output.lines[i].contains(QLatin1String("Warnings:"))) << qPrintable(output.lines[i]);
        }
        auto count = [&](const char* text) {
            int n = 0;
            for (qsizetype i = from; i < output.lines.size(); ++i)
                n += output.lines[i].contains(QLatin1String(text));
            return n;
        };
        EXPECT_EQ(count("Memory used:"), 2);
        EXPECT_EQ(count("Warnings:"), 0);
        EXPECT_EQ(count((loadText(CaptionWarning) + u' ').toUtf8().constData()), 0);
        EXPECT_EQ(count((loadText(CaptionError) + u' ').toUtf8().constData()), 0);
    }

    int lastChunked = 0;

    // For a golden set: the demo's "IBM437" and "Courier New (Cyrillic)" fonts (8 x 8) drawn
    // from the test bitmap font, so that no installed face enters the bytes; the project's
    // own font is the demo's.
    void useTestFonts()
    {
        std::vector<TestBdfGlyph> glyphs;
        for (uint32_t c = 0x20; c < 0x7F; ++c)
            glyphs.push_back({c, 8});
        for (const char16_t c : u"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF\u00B0")
            if (c)
                glyphs.push_back({uint32_t(c), 8});
        for (uint32_t c = 0x0401; c <= 0x0451; ++c)
            glyphs.push_back({c, 8});
        font = dir.filePath(QStringLiteral("TestBdf.bdf"));
        ASSERT_TRUE(writeTestBdf(font, QStringLiteral("TestBdf"), glyphs, 8));
        ASSERT_EQ(g_AddFontResource(font), 1);
        QFile settings(ProgramSettings::file());
        ASSERT_TRUE(settings.open(QIODevice::Append));
        settings.write("\n[FontSubstitutes]\nIBM437=TestBdf\nCourier New=TestBdf\n");
    }
    void TearDown() override
    {
        if (!font.isEmpty())
            g_RemoveFontResource(font);
        EndToEnd::TearDown();
    }

    // The whole demo with the recipe sheet's stamp of the time the demo was built pinned,
    // and whatever else a test changes.
    void buildPinnedDemo(const std::function<void(dao::Database&)>& adjust = {})
    {
        ASSERT_NO_FATAL_FAILURE(buildWholeDemo([&](dao::Database& db) {
            CDaoUserRecordset recipes(VRECIPE_Def, &db);
            svRECIPE recipe;
            ASSERT_EQ(recipes.Read(ids.recipe, &recipe), 0);
            recipe.Date = 0x5D8D;
            recipe.Time = 0x33CB;
            ASSERT_EQ(recipes.Write(ids.recipe, &recipe), 0);
            if (adjust)
                adjust(db);
        }));
    }

    // The files equal the golden set <name>.bin (its list <name>.txt); with
    // VISTREL_UPDATE_GOLDEN=1 the set is written instead and the test skipped.
    void expectGoldenSet(const std::map<QString, QByteArray>& files, const QString& name)
    {
        const QString bundlePath = QDir(GoldenFolder).filePath(name + QStringLiteral(".bin"));
        const QString manifestPath = QDir(GoldenFolder).filePath(name + QStringLiteral(".txt"));
        if (qEnvironmentVariableIntValue("VISTREL_UPDATE_GOLDEN") == 1) {
            ASSERT_TRUE(QDir().mkpath(GoldenFolder));
            ASSERT_TRUE(writeBytes(bundlePath, bundleOf(files)));
            ASSERT_TRUE(writeBytes(manifestPath, manifestOf(files)));
            GTEST_SKIP() << "golden set written to " << str(bundlePath);
        }
        const std::map<QString, QByteArray> golden = filesOf(readFile(bundlePath));
        ASSERT_FALSE(golden.empty()) << "no golden set " << str(bundlePath);
        EXPECT_EQ(manifestOf(golden), readFile(manifestPath));
        for (const auto& [file, bytes] : golden) {
            SCOPED_TRACE(str(file));
            const auto it = files.find(file);
            ASSERT_NE(it, files.end());
            const QByteArray& made = it->second;
            qsizetype at = 0;
            while (at < bytes.size() && at < made.size() && bytes[at] == made[at])
                ++at;
            EXPECT_TRUE(at == bytes.size() && at == made.size())
                << "size " << made.size() << " (golden " << bytes.size() << "), first difference at byte " << at;
        }
        for (const auto& [file, bytes] : files)
            EXPECT_TRUE(golden.count(file)) << str(file) << " is not in the golden set";
    }

    QString font;
};

TEST_F(EndToEndRun, TheWholeDemoOnTheGraphicPanel)
{
    auto doc = openWholeDemo();
    ASSERT_EQ(doc->currentDevice()->GetModelName(), "QP-51");
    const auto first = generate(*doc);
    expectCleanRun();
    EXPECT_EQ(doc->projectInfo().SortFlag & 1, 0);
    expectEveryTableInItsArea(*doc);
    expectReferencesInsideTheirTables(*doc);
    expectEveryVddDecodes(first);
    {
        // The Russian page texts go out in their own slot, in the code page of the font
        // every language of the graphic panel shares: nothing becomes "?".
        const TableReader t = tables(*doc);
        auto pageTexts = [&](int slot) {
            const auto record = t.at(dword(t.header(), RunHeader::PageTexteAddress) + 20 * slot, -1, 20);
            const auto table = record ? t.at(dword(*record, 0), int16_t(word(*record, 4)), word(*record, 8)) : std::nullopt;
            return table ? *table : QByteArray();
        };
        EXPECT_TRUE(pageTexts(0).contains("Pump 1"));
        EXPECT_TRUE(pageTexts(2).contains("Nasos 1"));
        EXPECT_FALSE(pageTexts(2).contains("Pump 1"));
    }

    // Under the pinned clock a second run, and a run of the reopened project, write the
    // same bytes.
    expectSameFiles(generate(*doc), first);
    doc.reset();
    doc = reopen();
    expectSameFiles(generate(*doc), first);
}

TEST_F(EndToEndRun, TheWholeDemoOnAVisuPanelGoesToBankMode)
{
    ASSERT_NO_FATAL_FAILURE(buildWholeDemo(onTheVisuPanel));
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
    expectReferencesInsideTheirTables(*doc);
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

// A project of an earlier version has no popup window rows but its own: the demo's popup
// page moved to window 12 still shows every field, the run adding the window.
TEST_F(EndToEndRun, ThePopupPageInAWindowTheProjectLacksKeepsItsFields)
{
    int fieldsInWindow9 = 0;
    {
        auto doc = openWholeDemo();
        generate(*doc);
        fieldsInWindow9 = tables(*doc).count(RunHeader::slotOf("field"));
    }
    ASSERT_GT(fieldsInWindow9, 0);
    ASSERT_NO_FATAL_FAILURE(buildWholeDemo([](dao::Database& db) {
        CDaoUserRecordset pages(VFTAST_Def, &db);
        svFTAST page;
        ASSERT_EQ(pages.Find(QStringLiteral("[Name]"), QStringLiteral("PumpPopup"), &page, true), 0);
        page.Flags = (page.Flags & ~0xF0) | 0x10;  // window 12
        ASSERT_EQ(pages.Write(page.CommonID, &page), 0);
    }));
    auto doc = reopen();
    generate(*doc);
    // Its texts stay too (no 7211); the panel's window 12 is smaller than the demo's own
    // window 9, so shapes at its edge may still be reported (51741).
    for (const QString& line : output.lines)
        EXPECT_FALSE(line.contains(QLatin1String("7211"))) << str(line);
    EXPECT_EQ(tables(*doc).count(RunHeader::slotOf("field")), fieldsInWindow9);
}

TEST_F(EndToEndRun, TheDemosFilesEqualTheGoldenSet)
{
    ASSERT_NO_FATAL_FAILURE(useTestFonts());
    ASSERT_NO_FATAL_FAILURE(buildPinnedDemo());
    auto doc = reopen();
    const auto files = generate(*doc);
    expectCleanRun();
    ASSERT_TRUE(files.count(QStringLiteral("MemoryAreas.sys")));
    expectGoldenSet(files, QStringLiteral("golden"));
}

// Too large for the VISU panel's application areas: the first run goes on in bank mode,
// and writes the same bytes however it finds that out.
TEST_F(EndToEndRun, TheDemosFilesInBankModeEqualTheirGoldenSet)
{
    ASSERT_NO_FATAL_FAILURE(useTestFonts());
    ASSERT_NO_FATAL_FAILURE(buildPinnedDemo(onTheVisuPanel));
    auto doc = std::make_unique<CVisuDoc>(QStringLiteral(CODEGEN_FIXTURE_DEVICES));
    ASSERT_TRUE(doc->OpenDatabase(demoPath()));
    ASSERT_EQ(doc->projectInfo().SortFlag & 1, 0);
    const auto files = generate(*doc);
    expectCleanRun(true);
    ASSERT_EQ(doc->projectInfo().SortFlag & 1, 1);
    expectGoldenSet(files, QStringLiteral("bank"));
}

}  // namespace
