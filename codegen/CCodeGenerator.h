#pragma once
// The code generator of a project document: one run turns the project into the panel's
// area files (<area>.IMG, .IMP, .VDD) in the project folder. The table emitters plug
// into the fixed order of EmitterTable and store their tables through StoreTable.
//
//   CCodeGenerator generator(messages, clock);
//   generator.AttachCodeGenerator(&document);
//   int result = GenerateProject(generator, document);  // 0 done
#include "AreaRecord.h"
#include "CCodeGenFieldCheck.h"
#include "ChunkCoder.h"
#include "EmitterTable.h"
#include "GenerationLog.h"
#include "RunHeader.h"

#include <QFile>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CDeviceDll;
class GeneratorClock;
class GeneratorDocument;
class GeneratorMessages;
class InfoLineLimit;

// The image file of the area being filled.
struct AreaImage {
    QFile file;
    bool isOpen() const { return file.isOpen(); }
};

// Steps of a run that belong to other parts of the program; each may stay empty.
struct GeneratorHooks {
    // While attaching with a device: adds the popup windows 9 to 14 the project lacks.
    std::function<void(GeneratorDocument&, CDeviceDll&)> addPopupWindows;
    // The controller symbol import, alive from the start of a run to its end.
    std::function<void(GeneratorDocument&)> beginSymbolImport;
    std::function<void()> endSymbolImport;
    // Numbers the pages without a menu key (projects with a protocol 1990 driver).
    std::function<void(CCodeGenerator&)> numberPagesWithoutMenuKey;
    // Empties what the emitters keep between runs (name records, page area registry,
    // field-to-page map, position maps).
    std::function<void(CCodeGenerator&)> resetEmitters;
    // Position of a record in its generated table (table name such as "VAMIB"); -1 for
    // an id of 0 or one the table does not hold.
    std::function<int(const char* table, int32_t id)> findPosition;
    // After every entry of the emitter table: one step of the run's progress display.
    std::function<void()> emitterDone;
    // The bytes a step of the run is sure to store, as far as the steps before it found
    // out (0 when not known yet). Outside bank mode every table goes to the application
    // areas: tables sure to come that cannot fit end the pass early.
    std::function<qint64(std::string_view step)> sureBytesOfStep;
    // A PLC plug-in's answer to a question about its protocol type; the plug-in
    // registry's (g_GetPlcAnswer) when empty.
    std::function<int(int protocolType, int question, void* data)> plcAnswer;
};

inline constexpr int TextIndexRecordSize = 20;
using TextIndexRecord = std::array<uint8_t, TextIndexRecordSize>;
using TextIndexList = std::array<TextIndexRecord, 4>;

// Memory groups of the tables in bank mode.
namespace group {
inline constexpr uint32_t Pictures = 0x10;
inline constexpr uint32_t Fonts = 0x20;
inline constexpr uint32_t Texts = 0x40;
inline constexpr uint32_t Process = 0x80;
inline constexpr uint32_t Variables = 0x100;
inline constexpr uint32_t VariableValues = 0x200;
inline constexpr uint32_t GraphicLists = 0x400;
inline constexpr uint32_t Messages = 0x800;
inline constexpr uint32_t Functions = 0x1000;
inline constexpr uint32_t Lists = 0x2000;
inline constexpr uint32_t Fields = 0x4000;
inline constexpr uint32_t Other = 0x40000000;
}  // namespace group

class CCodeGenerator {
public:
    static constexpr int RecordSize = area::RecordSize;
    static constexpr int CopyBufferSize = 393216;
    static constexpr int PictureEntrySize = 6;
    static constexpr int MaxPictureEntries = 1000;
    // Output lines a run writes of one message; the rest are counted in one line.
    static constexpr int MaxLinesPerMessage = 100;
    static constexpr int CheckMessageCount = 10;
    static constexpr int PieceSize = 65536;
    static constexpr int GraficModePieceSize = 0xFE00;

    CCodeGenerator(GeneratorMessages& messages, const GeneratorClock& clock);
    ~CCodeGenerator();
    CCodeGenerator(const CCodeGenerator&) = delete;
    CCodeGenerator& operator=(const CCodeGenerator&) = delete;

    // ---- The run
    void AttachCodeGenerator(GeneratorDocument* document);
    // 0 done, -1 failed, -2 start again in bank mode, or the positive number of errors
    // of a run that otherwise went through (a failure as well).
    int RunCodeGenerator(GeneratorDocument* document);
    void CleanOutputFolder();
    void ResetCodeGenerator();
    int FinishCodeGeneration(int mode);

    // ---- MemoryAreas.sys
    // 0 written, -1 when the file could not be written (reported).
    int WriteMemoryAreas();
    // Mode bit 1 deletes the file after writing it; mode bit 0 answers 0 at once, else the
    // file is read back: 0 read whole, -1 missing, short, broken or not writable.
    int ResetMemoryAreas(int mode);
    // Reads the file back into the lists: 0 read (a missing or short trailer clears the
    // trailer and the driver version), -1 missing, short or not this device's.
    int ReadMemoryAreas();

    // ---- Area files and table placement
    int OpenAreaImage(sMemoryArea& area, AreaImage& image, int mode);
    // flags: 1 and 2 for the copy (see WriteVddAcrossBanks), 4 the file alone,
    // CloseWithoutImp no .IMP (a later close writes it).
    static constexpr int CloseWithoutImp = 8;
    int CloseAreaImage(sMemoryArea& area, AreaImage& image, int flags);
    void WriteAreaImp(const sMemoryArea& area, AreaImage& image);
    void WriteAreaVdd(sMemoryArea& area, AreaImage& image);
    int WriteVddAcrossBanks(sMemoryArea& area, AreaImage& image, int flags, int flagsValue);
    void WritePlaceholderArea(int32_t attribute);
    // The pieces the application area's image will be coded in when it closes (0: it is
    // not coded), and those of them written so far handed to the coder ahead of time.
    int codedPieceSize(const sMemoryArea& area);
    void codeApplicationAhead();
    // The same for the bank areas in bank mode, each coded into its .VDD at the run's end.
    void codeBanksAhead();
    // Hands the whole pieces of an area's image file from *offset up to written on.
    void codeFileAhead(const QString& path, qint64 written, int piece, qint64* offset);
    // Offset of the table in its area, -1 failed, -2 start again in bank mode.
    int StoreInApplicationArea(const void* data, int elementSize, int count);
    // 1 stored, 0 not stored (outside bank mode or no bank area takes it), -1 failed.
    int StoreInBank(const void* data, int elementSize, int count, uint32_t group);
    uint32_t GetTableAddress() const;
    // 0 done, 1 nothing done or no room, -1 file error, or WriteVddAcrossBanks' answer.
    int SplitImageIntoAreaFiles(GeneratorDocument* document, const QString& imagePath);

    // An emitter's store: names the table, offers it to the bank areas of its group, else
    // appends it to the application area, and enters address, bank and count into the
    // header slot of a table that has one. 0 stored, or the negative answer to return.
    int StoreTable(const char* table, const void* data, int elementSize, int count, uint32_t group);
    // The table named in log lines and reports.
    void SetTableName(const QString& name) { m_tableName = name; }
    const QString& tableName() const { return m_tableName; }

    // ---- What the emitters share
    GeneratorDocument* document() const { return m_document; }
    CDeviceDll* device() const { return m_device; }
    GeneratorMessages& messages() { return m_messages; }
    EmitterTable& emitters() { return m_emitters; }
    GeneratorHooks& hooks() { return m_hooks; }
    RunHeader& header() { return m_header; }
    CCodeGenFieldCheck& fieldCheck() { return m_fieldCheck; }
    ChunkCoder& chunkCoder() { return m_chunkCoder; }
    GenerationLog& codeInfo() { return m_codeInfo; }
    GenerationLog& testGrafik() { return m_testGrafik; }
    int& errorCount() { return m_errorCount; }
    int& warningCount() { return m_warningCount; }
    // Errors the command met before its run (a save that failed): the run's summary counts
    // them, and a run with any of them does not save the project.
    void setCommandErrors(int errors) { m_commandErrors = errors; }
    int errorCode() const { return m_errorCode; }
    int addressMode() const { return m_addressMode; }
    // The palette the colour tables are prepared for: 16 on a panel of at most 16
    // colours, else 255 (a 256-colour panel keeps one entry for itself). Every emitter
    // that writes colours prepares the project's colour array with it.
    int targetColourCount() const;
    bool bankMode() const { return m_bankMode; }
    // The pass follows one thrown away for the restart in bank mode, within the same
    // command: what the emitters built from the project's files then still holds.
    bool restartPass() const { return m_restartPass; }
    int lastBank() const { return m_lastBank; }
    // Offset of the last stored table in its area.
    int lastOffset() const { return m_lastOffset; }
    // Check message of slot 1 to 10; 0 when switched off.
    unsigned checkMessage(int slot) const { return m_checkMessages[size_t(slot - 1)]; }
    int compressFunCon() const { return m_compressFunCon; }
    int& curveBufferTotal() { return m_curveBufferTotal; }
    void setPictureStoreActive(bool active) { m_pictureStoreActive = active; }
    // Text index records: page texts and the six text tables one per language slot,
    // and the one of the string variables' texts.
    TextIndexList& pageTextIndex() { return m_pageTextIndex; }
    TextIndexList& textTableIndex(TextTable table) { return m_textIndex[size_t(table)]; }
    TextIndexRecord& smibTextIndex() { return m_smibTextIndex; }
    int languageSlotCount() const { return m_languageSlotCount; }
    // The code page of a language slot's texts (that of its first font); the document's
    // panel code page for a slot without one. Slot 0's serves the run header's texts.
    int languageCodePage(int slot) const;
    void setLanguageCodePage(int slot, int codePage) { m_languageCodePages[size_t(slot)] = codePage; }
    // Picture list entries (6 bytes each, at most 1000); false when full.
    bool AddPictureEntry(const uint8_t entry[PictureEntrySize]);
    int pictureEntryCount() const { return m_pictureCount; }

private:
    struct BankUsage {
        int32_t size;
        int16_t bank;
        int32_t attribute;
        int32_t used;
    };

    QString outputPath(const QString& fileName) const;
    QString areaPath(const sMemoryArea& area, const char* extension) const;
    void fileFailed(const QFile& file);
    void fileFailed(const QString& path, const QString& reason);
    void fileFailed(AreaImage& image);
    bool writeAll(QFile& file, const void* data, qint64 size);
    bool isApplicationArea(const sMemoryArea& area) const;
    std::vector<sMemoryArea>& applicationList();
    std::vector<sMemoryArea>& bankList();
    void bindLists();
    void openLogs();
    void closeLogs();
    // The summary of the run's errors and its warnings (unless the project hides them).
    void showSummary();
    void readCompressFunCon();
    int runEmitters();
    void runLanguageSteps();
    int storeOwnTables();
    void fillHeader();
    int finishFiles();
    // Reports the overflow outside bank mode and asks for the restart in it: -2.
    int restartInBankMode();
    // What the application areas can still take: the rest of the current one and every
    // later one.
    qint64 applicationRoomLeft();
    bool copyFile(const QString& from, const QString& to);

    GeneratorMessages& m_messages;
    const GeneratorClock& m_clock;
    GeneratorDocument* m_document = nullptr;
    CDeviceDll* m_device = nullptr;
    QString m_outputFolder;
    EmitterTable m_emitters;
    GeneratorHooks m_hooks;
    RunHeader m_header;
    CCodeGenFieldCheck m_fieldCheck;
    ChunkCoder m_chunkCoder;
    // The application area whose image is coded ahead, and its data bytes handed on so far.
    size_t m_aheadArea = size_t(-1);
    qint64 m_aheadOffset = 0;
    // Per bank area (by its index), the data bytes of its image handed on so far.
    std::vector<qint64> m_bankAheadOffsets;
    GenerationLog m_codeInfo;
    GenerationLog m_testGrafik;
    QString m_tableName;

    int m_addressMode = 0;
    bool m_bankMode = false;
    bool m_restartPass = false;
    bool m_passThrownAway = false;
    int m_errorCode = 0;
    bool m_fileFailed = false;
    int m_writeErrno = 0;  // the system's reason of the last write that failed
    int m_errorCount = 0;
    int m_commandErrors = 0;
    int m_warningCount = 0;
    // The run's bound on output lines of one message, while the run lasts.
    InfoLineLimit* m_lineLimit = nullptr;
    std::array<unsigned, CheckMessageCount> m_checkMessages{};
    int m_compressFunCon = 0;

    // Byte counters of the run.
    long long m_applicationBytes = 0;
    long long m_bankBytes = 0;
    long long m_graphicsBytes = 0;
    long long m_graphicsTotal = 0;
    long long m_applicationTotal = 0;
    int m_memoryEstimate = 0;
    int m_curveBufferTotal = 0;

    // Area state.
    AreaImage m_applicationImage;
    AreaImage m_bankImage;
    size_t m_applicationCursor = 0;
    size_t m_bankCursor = 0;
    int m_lastOffset = 0;
    int m_lastAreaNumber = 0;
    int m_lastBank = -1;
    bool m_pictureStoreActive = false;
    // What the steps after the running one are sure to store (sureBytesOfStep).
    qint64 m_bytesStillToCome = 0;
    std::vector<BankUsage> m_bankUsage;
    std::vector<std::string> m_applicationLog;
    std::vector<std::string> m_bankLog;

    TextIndexList m_pageTextIndex{};
    std::array<TextIndexList, TextTableCount> m_textIndex{};
    TextIndexRecord m_smibTextIndex{};
    int m_languageSlotCount = 0;
    std::array<int, 4> m_languageSlots{};
    std::array<int, 4> m_languageCodePages{};

    std::vector<uint8_t> m_pictureEntries;
    int m_pictureCount = 0;
    std::vector<uint8_t> m_copyBuffer;
    // An area's image read for its .VDD: kept, as the areas of a run are read one after
    // another and a buffer of their size would otherwise fault its pages in for each.
    std::vector<uint8_t> m_areaBytes;
};
