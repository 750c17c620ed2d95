// The generation run: attach, clean, the emitters in their fixed order, the run's own
// tables, the header, the area files and the closing report.
#include "CCodeGenerator.h"

#include "CDeviceDll.h"
#include "CaseBlindPath.h"
#include "CodePage.h"
#include "GeneratorClock.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"
#include "LanguagePack.h"
#include "PrivateProfile.h"
#include "RunStamp.h"
#include "RunSummary.h"
#include "UserMessages.h"

#include <QDir>

#include <algorithm>

namespace {

// Drives one generation pass from a document to the finished area files and the closing report.
// RunCodeGenerator attaches the document, empties the output folder, reserves zeroed room for the
// header in the first application area that is no driver area, and then lets the emitters store
// their tables. Table addresses and counts gather in m_header meanwhile, so the header is written
// last, when finishFiles opens its area again. The steps share m_errorCode, where -2 means that
// the pass is thrown away and must be run again, and m_fileFailed, which stops the work after a
// failed file. FinishCodeGeneration closes the images and, unless told to be silent, settles the
// error code.
constexpr unsigned DefaultCheckMessages[CCodeGenerator::CheckMessageCount] = {51734, 51735, 51583, 51741, 51743,
                                                                             51611, 51733, 41860, 7211, 51740};
constexpr unsigned ProgressText = 51644;

}  // namespace

CCodeGenerator::CCodeGenerator(GeneratorMessages& messages, const GeneratorClock& clock)
    : m_messages(messages), m_clock(clock), m_fieldCheck(messages),
      m_pictureEntries(size_t(MaxPictureEntries * PictureEntrySize)), m_copyBuffer(size_t(CopyBufferSize))
{
}

// What the emitters own is theirs to free; here only the open files are closed.
CCodeGenerator::~CCodeGenerator() { FinishCodeGeneration(1); }

QString CCodeGenerator::outputPath(const QString& fileName) const { return QDir(m_outputFolder).filePath(fileName); }

// Takes over what the run needs from the document and its device. With a null document the device,
// address mode and picture count are still cleared, but the output folder, the header and the text
// indexes keep their old contents.
void CCodeGenerator::AttachCodeGenerator(GeneratorDocument* document)
{
    // Check messages: all on unless the user switched a number off.
    const QList<int> suppressed = document ? document->suppressedCheckMessages() : QList<int>();
    // A suppressed number is stored as 0 in its own place, so the other messages keep their index.
    for (int i = 0; i < CheckMessageCount; ++i)
        m_checkMessages[size_t(i)] = suppressed.contains(int(DefaultCheckMessages[i])) ? 0 : DefaultCheckMessages[i];

    m_pictureCount = 0;
    m_lastBank = -1;
    m_device = nullptr;
    m_addressMode = 0;
    m_document = document;
    if (!document)
        return;

    m_outputFolder = document->projectFolder();
    m_device = document->currentDevice();
    if (m_device) {
        if (m_hooks.addPopupWindows)
            m_hooks.addPopupWindows(*document, *m_device);
        m_addressMode = m_device->GetAddressMode();
        // The device's block size is capped at 65536. Address mode 3 then replaces it by 8192,
        // whatever the device answered.
        int blockSize = std::min(m_device->GetBlockSize(), 65536);
        if (m_addressMode == 3)
            blockSize = 8192;
        document->setPictureBlockSize(blockSize);
    }

    // The header and the text indexes are filled piece by piece during a run, so leftovers of an
    // earlier run must go before the first emitter writes to them.
    m_header.reset();
    m_languageCodePages = {};
    m_pageTextIndex = {};
    m_textIndex = {};
    m_smibTextIndex = {};
    readCompressFunCon();
}

// "CompressFunCon" of Project.ini: 0 off, 1 on; anything else is written back as 0.
void CCodeGenerator::readCompressFunCon()
{
    PrivateProfile project(caseBlindPath(m_outputFolder, QStringLiteral("Project.ini")));
    const QString section = QStringLiteral("Flags");
    const QString key = QStringLiteral("CompressFunCon");
    // The default 2 is neither of the two accepted values, so a missing key takes the same way as
    // a wrong one: 0 is written to the file and used.
    const int value = project.getInt(section, key, 2);
    if (value == 0 || value == 1) {
        m_compressFunCon = value;
        return;
    }
    project.writeString(section, key, QStringLiteral("0"));
    m_compressFunCon = 0;
}

// Two palettes are told apart: a device with 16 colours or fewer gives 16, a larger one gives 255.
// Without a device the answer is 255 too.
int CCodeGenerator::targetColourCount() const { return m_device && m_device->GetColorCount() <= 16 ? 16 : 255; }

// The code page of a language slot. A slot outside 0 to 3, or one whose entry is still 0, falls
// back to the panel's code page, and to 1252 when no document is attached.
int CCodeGenerator::languageCodePage(int slot) const
{
    if (slot >= 0 && slot < 4 && m_languageCodePages[size_t(slot)] != 0)
        return m_languageCodePages[size_t(slot)];
    return m_document ? m_document->panelCodePage() : 1252;
}

// Codeinfo.txt is opened on the document's wish, so writers must ask isOpen() first.
// RunCodeGenerator opens the logs before CleanOutputFolder, which works because none of the
// patterns deleted there matches a .txt file.
void CCodeGenerator::openLogs()
{
    if (m_document && m_document->codeInfoEnabled())
        m_codeInfo.open(caseBlindPath(m_outputFolder, QStringLiteral("Codeinfo.txt")));
    m_testGrafik.open(caseBlindPath(m_outputFolder, QStringLiteral("TestGrafik.txt")));
}

void CCodeGenerator::closeLogs()
{
    m_codeInfo.close();
    m_testGrafik.close();
}

// Puts counters, area lists, logs and look-ahead marks back to their start and deletes the output
// of the last run. It has to come before the first area is opened, since it zeroes the used bytes
// of the areas and removes their files.
void CCodeGenerator::CleanOutputFolder()
{
    m_messages.clearOutput();
    m_errorCode = 0;
    m_fileFailed = false;
    m_errorCount = 0;
    m_warningCount = 0;
    m_applicationBytes = 0;
    m_bankBytes = 0;
    m_memoryEstimate = 0;
    m_curveBufferTotal = 0;

    removeFile(caseBlindPath(m_outputFolder, QStringLiteral("MemoryAreas.sys")));

    bindLists();
    for (auto* list : {&applicationList(), &bankList()})
        for (sMemoryArea& a : *list) {
            // The lists are closed by an end entry, and nothing behind it is touched.
            if (area::isEnd(a))
                break;
            a.flags = 0;
            a.used = 0;
            a.state = area::NoData;
        }

    const QStringList patterns = {QStringLiteral("*.img"), QStringLiteral("*.imp"), QStringLiteral("*.vdd"),
                                  QStringLiteral("Project.zip"), QStringLiteral("Unit.ini")};
    for (const QString& path : caseBlindFiles(m_outputFolder, patterns))
        removeFile(path);

    m_applicationLog.clear();
    m_bankLog.clear();
    m_pictureStoreActive = false;
    // The largest size_t value stands for no area at all, so that no real index can match the mark
    // before coding ahead has begun.
    m_aheadArea = size_t(-1);
    m_aheadOffset = 0;
    m_bankAheadOffsets.clear();
    if (m_hooks.resetEmitters)
        m_hooks.resetEmitters(*this);
}

// RunCodeGenerator calls this right after CleanOutputFolder, which has called the same hook
// already. The hook must therefore bear being called twice in a row.
void CCodeGenerator::ResetCodeGenerator()
{
    if (m_hooks.resetEmitters)
        m_hooks.resetEmitters(*this);
}

// Appends one picture entry to the list that storeOwnTables writes later. Entry n starts at byte n
// * PictureEntrySize of a buffer allocated at full size in the constructor. When the list is full
// the entry is not taken and the answer is false.
bool CCodeGenerator::AddPictureEntry(const uint8_t entry[PictureEntrySize])
{
    if (m_pictureCount >= MaxPictureEntries)
        return false;
    std::copy(entry, entry + PictureEntrySize, m_pictureEntries.begin() + m_pictureCount * PictureEntrySize);
    ++m_pictureCount;
    return true;
}

// Runs one pass and returns the error code, 0 when all went well. Without a document it returns
// -1. An answer of -2 asks the caller to call again, because this pass was given up for one in
// bank mode.
int CCodeGenerator::RunCodeGenerator(GeneratorDocument* document)
{
    // The mark left by a given-up pass is moved over and cleared at once, so just the call
    // directly after a -2 sees m_restartPass set.
    m_restartPass = m_passThrownAway;
    m_passThrownAway = false;
    AttachCodeGenerator(document);
    if (!document)
        return -1;
    if (m_hooks.beginSymbolImport)
        m_hooks.beginSymbolImport(*document);
    // Ends the symbol import on whichever return the function takes. It is declared ahead of the
    // line limit, so it is destroyed after it.
    struct SymbolImportEnd {
        const GeneratorHooks& hooks;
        ~SymbolImportEnd()
        {
            if (hooks.endSymbolImport)
                hooks.endSymbolImport();
        }
    } symbolImportEnd{m_hooks};
    // A project far over the panel's limits reports the same fault for thousands of
    // objects: a bounded number of lines each, and how many more at the end.
    InfoLineLimit lineLimit(MaxLinesPerMessage);
    // The limit lives on this stack frame while the member points to it. The guard below is
    // declared later and so destroyed earlier, which clears the pointer before the object goes.
    // FinishCodeGeneration must reach its finish() while this frame still stands.
    m_lineLimit = &lineLimit;
    struct LineLimitEnd {
        InfoLineLimit*& limit;
        ~LineLimitEnd() { limit = nullptr; }
    } lineLimitEnd{m_lineLimit};

    m_bankMode = document->bankMode();
    m_fieldCheck.ClearPictureEntries();
    m_fieldCheck.SetMessageNumber(checkMessage(10));

    openLogs();
    CleanOutputFolder();
    ResetCodeGenerator();

    if (m_hooks.numberPagesWithoutMenuKey)
        m_hooks.numberPagesWithoutMenuKey(*this);

    // Bank totals and the per-bank usage table.
    m_graphicsTotal = 0;
    m_graphicsBytes = 0;
    m_bankUsage.clear();
    for (const sMemoryArea& a : bankList()) {
        if (area::isEnd(a))
            break;
        // Sizes of picture areas go into the graphics total, while each area with groups gets a
        // usage row that starts at 0 used bytes. An area can count for both.
        if (a.attribute & group::Pictures)
            m_graphicsTotal += a.size;
        if (area::hasGroups(a))
            m_bankUsage.push_back({a.size, a.bank, a.attribute, 0});
    }
    m_applicationTotal = 0;
    for (const sMemoryArea& a : applicationList()) {
        if (area::isEnd(a))
            break;
        if (!area::isDriverArea(a))
            m_applicationTotal += a.size;
    }

    auto& applications = applicationList();
    m_applicationCursor = 0;
    // Driver areas at the head of the list are passed over, so the cursor rests on the area that
    // will carry the header. finishFiles finds the same area again with the same walk.
    while (!area::isEnd(applications[m_applicationCursor]) && area::isDriverArea(applications[m_applicationCursor]))
        ++m_applicationCursor;
    m_bankCursor = 0;

    if (OpenAreaImage(applications[m_applicationCursor], m_applicationImage, 0) != 0) {
        // Nothing stored to report on: the run ends here, its logs closed, and its summary
        // counts the area that could not be written besides the command's failures.
        m_errorCount += m_commandErrors + 1;
        showSummary();
        closeLogs();
        return m_errorCode;
    }
    // The header's room, filled after the last table.
    const std::vector<uint8_t> reserved(size_t(RunHeader::Size), 0);
    if (!writeAll(m_applicationImage.file, reserved.data(), RunHeader::Size)) {
        fileFailed(m_applicationImage);
        return FinishCodeGeneration(0);
    }
    // The room counts as used from now on, though it holds zeros until finishFiles writes the real
    // header over them.
    applications[m_applicationCursor].used += RunHeader::Size;

    // A run cut short never counts as done, even when the step that ended it (a table
    // that could not be read, say) left the error code alone.
    int result = runEmitters();
    if (result == 0 && m_errorCode != -2)
        result = storeOwnTables();
    if (m_errorCode == -2) {
        // The tables do not fit outside bank mode and the run starts again in it: this pass
        // reports nothing more, the next one tells the result.
        FinishCodeGeneration(1);
        closeLogs();
        m_passThrownAway = true;
        return -2;
    }
    // A more exact code set on the way is kept. If there is none, the step's own negative result
    // becomes the code: a result of -1 with code 0 ends as -1 and counts as one error in
    // FinishCodeGeneration.
    if (result != 0) {
        if (m_errorCode == 0)
            m_errorCode = result;
        return FinishCodeGeneration(0);
    }
    // The order matters: finishFiles writes m_header to disk, so each field must be in it by then.
    fillHeader();
    finishFiles();
    return FinishCodeGeneration(0);
}

// 0 when every emitter went through; otherwise the run ends.
int CCodeGenerator::runEmitters()
{
    // Sets the forecast back to 0 on each way out, so that storeOwnTables does not work with a
    // figure left by the last step.
    struct StillToComeEnd {
        qint64& bytes;
        ~StillToComeEnd() { bytes = 0; }
    } stillToComeEnd{m_bytesStillToCome};
    const std::vector<EmitterEntry>& entries = m_emitters.entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const EmitterEntry& entry = entries[i];
        m_bytesStillToCome = 0;
        // The bytes the steps behind this one are sure to need, the current step left out. With
        // steps of 100, 200 and 50 bytes the forecast is 250, then 50, then 0. In bank mode it
        // stays 0.
        if (m_hooks.sureBytesOfStep && !m_bankMode)
            for (size_t later = i + 1; later < entries.size(); ++later)
                m_bytesStillToCome += m_hooks.sureBytesOfStep(entries[later].name);
        int result = 0;
        // The language entry marks a place in the order: it is known by its name, and a run
        // function of its own would not be called. An entry that has neither the name nor a
        // function counts as done.
        if (entry.name == EmitterTable::LanguageSteps)
            runLanguageSteps();
        else if (entry.run)
            result = entry.run(*this);
        // Called before the result is judged, so a step that failed is also reported as done.
        if (m_hooks.emitterDone)
            m_hooks.emitterDone();
        if (m_fileFailed)
            return -1;
        // The rest would only fill a pass that is thrown away.
        if (m_errorCode == -2)
            return -2;
        codeApplicationAhead();
        codeBanksAhead();
        // A negative result stops the run just for entries marked so. For the others it is passed
        // over, and the next step follows.
        if (result < 0 && entry.negativeEndsRun)
            return result;
    }
    return 0;
}

// Stores the texts of each chosen language. Numbers outside 1 to 32 are set to -1 in the
// document's own list and take no slot, so the slots stay without gaps. The list 3, 0, 7 gives
// slot 0 with index 2 and slot 1 with index 6, and a language count of 2.
void CCodeGenerator::runLanguageSteps()
{
    auto& languages = m_document->downloadLanguages();
    int slot = 0;
    for (int16_t& number : languages) {
        if (number < 1 || number > 32) {
            number = -1;
            continue;
        }
        const int index = number - 1;
        if (m_emitters.storePageTexts)
            m_emitters.storePageTexts(*this, slot, index);
        for (int t = 0; t < TextTableCount; ++t)
            if (m_emitters.storeTextTable)
                m_emitters.storeTextTable(*this, TextTable(t), slot, index);
        m_languageSlots[size_t(slot)] = index;
        ++slot;
    }
    m_languageSlotCount = slot;
    m_header.setWord(RunHeader::LanguageCount, uint16_t(slot));
    // Both page words are set after the loop, so a value the language steps put there would not
    // last. A step that wants to fill them has to come later.
    m_header.setWord(RunHeader::StartPage, 0xFFFF);
    m_header.setWord(RunHeader::LastNumberedPage, 0xFFFF);
}

// The text index tables, the picture list and the key scan-code table. A negative
// answer ends the run: after an overflow the application area is gone, and going on
// would turn the bank-mode restart into a failure.
int CCodeGenerator::storeOwnTables()
{
    // Stores one table and notes its address in the header. The address is asked for right after
    // the store, before another table can take its place. On failure the header field is left as
    // it was.
    auto store = [this](const char* name, const void* data, int elementSize, int count, int addressOffset) {
        SetTableName(QString::fromLatin1(name));
        const int result = StoreInApplicationArea(data, elementSize, count);
        if (result < 0)
            return result;
        m_header.setLong(addressOffset, GetTableAddress());
        return 0;
    };

    auto flatten = [](const TextIndexList& list) {
        std::vector<uint8_t> bytes;
        for (const TextIndexRecord& record : list)
            bytes.insert(bytes.end(), record.begin(), record.end());
        return bytes;
    };

    // The flattened bytes are a temporary that lives until the end of this statement. The pointer
    // is good for the call and must not be kept beyond it.
    int result = store("Page_Texte", flatten(m_pageTextIndex).data(), TextIndexRecordSize, 4,
                       RunHeader::PageTexteAddress);
    if (result < 0)
        return result;
    const char* textNames[TextTableCount] = {"Head_Texte", "Error_Texte",  "Status_Texte",
                                             "System_Texte", "DMIB_Texte", "TMIB_Texte"};
    // Each table's address takes four bytes in the header, in the order of the names: Status_Texte
    // with t = 2 goes to TextTableAddresses + 8. A change in the order of the names would move the
    // addresses along with them.
    for (int t = 0; t < TextTableCount; ++t) {
        result = store(textNames[t], flatten(m_textIndex[size_t(t)]).data(), TextIndexRecordSize, 4,
                       RunHeader::TextTableAddresses + 4 * t);
        if (result < 0)
            return result;
    }
    // This index is a single record instead of four, so it needs no flattening. Its address
    // follows directly behind those of the loop.
    result = store("SMIB_Texte", m_smibTextIndex.data(), TextIndexRecordSize, 1,
                   RunHeader::TextTableAddresses + 4 * TextTableCount);
    if (result < 0)
        return result;

    // The picture list goes through StoreTable and gets no address from the lambda above. With no
    // pictures there is no table at all.
    if (m_pictureCount > 0) {
        result = StoreTable("pictures", m_pictureEntries.data(), PictureEntrySize, m_pictureCount, group::Other);
        if (result < 0)
            return result;
    }

    // Without a device or a key table the count is 0. The store is still called then, and the
    // header gets an address together with a length of 0.
    const uint8_t* keys = m_device ? m_device->GetKeyTable() : nullptr;
    const int keyCount = m_device && keys ? m_device->GetKeyTableSize() : 0;
    result = store("scantab", keys, 1, keyCount, RunHeader::ScanTabAddress);
    if (result < 0)
        return result;
    m_header.setWord(RunHeader::ScanTabLength, uint16_t(keyCount));
    return 0;
}

// Fills the fixed fields of the header in memory; nothing is written to a file here. It comes
// after the last table, when the positions of the elements can be asked for.
void CCodeGenerator::fillHeader()
{
    m_messages.line(loadText(ProgressText) + QStringLiteral("VCOMMON"), 0);
    SetTableName(QStringLiteral("VCOMMON"));
    m_header.setWord(RunHeader::Fourteen, 14);

    const GeneratorProjectInfo info = m_document->projectInfo();
    // Turns an id into the element's position in its table. An id that is not found, or a missing
    // hook, gives -1, which is stored as 0xFFFF.
    auto position = [this](const char* table, int32_t id) -> uint16_t {
        const int found = m_hooks.findPosition ? m_hooks.findPosition(table, id) : -1;
        return uint16_t(found);
    };
    m_header.setWord(RunHeader::MiblistAnker02, position("VMIBLIST", info.anker02Id));
    m_header.setWord(RunHeader::AmibMode, position("VAMIB", info.modeId));
    m_header.setWord(RunHeader::DmibLampe, position("VDMIB", info.lampeId));
    m_header.setWord(RunHeader::DmibHupe, position("VDMIB", info.hupeId));
    m_header.setWord(RunHeader::DmibAnker10, position("VDMIB", info.anker10Id));
    m_header.setWord(RunHeader::DmibAnker11, position("VDMIB", info.anker11Id));
    // Unlike its neighbours this field takes the id itself, not a position.
    m_header.setWord(RunHeader::Anker12Value, uint16_t(info.anker12Id));
    m_header.setWord(RunHeader::AmibAnker13, position("VAMIB", info.anker13Id));
    m_header.setWord(RunHeader::StagrafAlarm, position("VSTAGRAF", info.alarmObjId));
    m_header.setWord(RunHeader::FunctAnker03, position("VFUNCT", info.anker03Id));
    m_header.setWord(RunHeader::SmibAnker04, position("VSMIB", info.anker04Id));
    m_header.setWord(RunHeader::SmibAnker05, position("VSMIB", info.anker05Id));
    m_header.setWord(RunHeader::TmibAnker14, position("VTMIB", info.anker14Id));

    // The clock is read once, so the header, the area trailer and the document's stamp carry the
    // same moment.
    const QDateTime now = m_clock.now();
    const uint16_t date = RunDateWord(now.date());
    const uint16_t time = RunTimeWord(now.time());
    m_header.setWord(RunHeader::RunDate, date);
    m_header.setWord(RunHeader::RunTime, time);
    AreaTrailer& trailer = m_document->areaTrailer();
    trailer[1] = uint8_t(m_document->companyIdentifier());
    trailer[2] = 3;
    // Both words go in with the low byte first: a date word of 0x1234 gives 0x34 in byte 10 and
    // 0x12 in byte 11. The document's stamp holds the date in its upper half and the time in its
    // lower half.
    trailer[10] = uint8_t(date);
    trailer[11] = uint8_t(date >> 8);
    trailer[12] = uint8_t(time);
    trailer[13] = uint8_t(time >> 8);
    m_document->setGenerationStamp(uint32_t(date) << 16 | time);

    // Slot 0 is the first valid download language. If it has no code page of its own, the texts
    // are encoded in the panel's.
    const int codePage = languageCodePage(0);
    m_header.setText(RunHeader::VersionText, codepage::encode(info.version, codePage), 8);
    m_header.setText(RunHeader::Title, codepage::encode(m_document->title(), codePage), 30);
    m_header.setText(RunHeader::MachineText, codepage::encode(info.machineText, codePage), 20);
    m_header.setLong(RunHeader::ProgramVersion, ProgramVersionNumber(m_document->programVersionText()));
}

// Closes every area with its copies and compressed files; the first application area
// gets its header now.
int CCodeGenerator::finishFiles()
{
    auto& applications = applicationList();
    auto& banks = bankList();
    size_t first = 0;
    while (!area::isEnd(applications[first]) && area::isDriverArea(applications[first]))
        ++first;
    // The header area is closed again below with its header: its .IMP is written then.
    CloseAreaImage(applications[m_applicationCursor], m_applicationImage,
                   m_applicationCursor == first ? CloseWithoutImp : 0);
    if (m_fileFailed)
        return -1;

    sMemoryArea& headerArea = applications[first];
    if (OpenAreaImage(headerArea, m_applicationImage, 1) != 0)
        return -1;
    // The header belongs RecordSize bytes into the file, over the zeros reserved at the start of
    // the run. It must keep exactly that size, or it would run into the first table.
    if (!m_applicationImage.file.seek(RecordSize) ||
        !writeAll(m_applicationImage.file, m_header.data(), RunHeader::Size)) {
        fileFailed(m_applicationImage);
        return -1;
    }
    CloseAreaImage(headerArea, m_applicationImage, 3);
    if (m_fileFailed)
        return -1;

    // The bank still open from the emitters is closed first, because the loop below opens the
    // areas again on the same image object.
    CloseAreaImage(banks[m_bankCursor], m_bankImage, 0);
    if (m_fileFailed)
        return -1;

    for (sMemoryArea& a : banks) {
        if (area::isEnd(a))
            break;
        // Areas without groups and areas that received no data get neither .IMP nor .VDD.
        if (!area::hasGroups(a) || a.used <= 0)
            continue;
        if (OpenAreaImage(a, m_bankImage, 1) != 0)
            return -1;
        WriteAreaImp(a, m_bankImage);
        WriteAreaVdd(a, m_bankImage);
        CloseAreaImage(a, m_bankImage, 4);
        if (m_fileFailed)
            return -1;
    }

    for (sMemoryArea& a : applications) {
        if (area::isEnd(a))
            break;
        if (area::isDriverArea(a))
            continue;
        // Each application area that is no driver area gets its placeholder, used or not. The .VDD
        // of the area itself is added in address mode 2 alone, and there just for areas holding
        // data.
        WritePlaceholderArea(a.attribute);
        if (m_fileFailed)
            return -1;
        if (m_addressMode == 2 && a.used > 0) {
            if (OpenAreaImage(a, m_applicationImage, 1) != 0)
                return -1;
            WriteAreaVdd(a, m_applicationImage);
            CloseAreaImage(a, m_applicationImage, 4);
            if (m_fileFailed)
                return -1;
        }
    }
    return 0;
}

// Ends a run. An odd mode closes the images and returns the code unchanged, as the destructor and
// a given-up pass need it. Mode 0 also reports the memory use, settles the error count, saves the
// document and shows the summary.
int CCodeGenerator::FinishCodeGeneration(int mode)
{
    m_chunkCoder.endRun();
    if (m_applicationImage.isOpen())
        m_applicationImage.file.close();
    if (m_bankImage.isOpen())
        m_bankImage.file.close();
    if (mode & 1)
        return m_errorCode;

    if (m_lineLimit)
        m_lineLimit->finish();
    m_messages.beep();
    m_messages.textLine(51622, 0, (long long)m_applicationBytes, (long long)m_bankBytes);

    // The share of the panel's memory; a device without a memory size gets no line.
    const int memorySize = m_device ? m_device->GetMemorySize() : -1;
    if (memorySize > 0) {
        // The share is cut to a whole number and never shown below 1. Of 65536 bytes, 300 used
        // give 1 percent, 62000 give 94 and still a plain line, and 63000 give 96 and the line of
        // kind 2.
        const long long percent = std::max(1LL, (m_applicationBytes + m_bankBytes) * 100 / memorySize);
        m_messages.textLine(51623, percent <= 94 ? 0 : 2, percent);
    }

    auto word = [this](int offset) { return int(m_header.word(offset)); };
    // A fixed 588 bytes, one for each unit of the first two words, two for each of the next four
    // and eight for each of the last two. If words 432 and 358 hold 10 and 5, they add 2 * 4 * 15
    // = 120.
    m_memoryEstimate = 588 + word(434) + word(436) + 2 * (word(492) + word(490) + word(466) + word(464) +
                                                          4 * (word(432) + word(358)));
    m_messages.textLine(51660, 0, m_memoryEstimate, m_curveBufferTotal);

    if (m_codeInfo.isOpen()) {
        m_codeInfo.write("\nApplication Data\n");
        for (const std::string& line : m_applicationLog)
            m_codeInfo.write(line);
        m_codeInfo.printf("\nApplication memory total: %d; used: %d; free: %7d;\n", int(m_applicationTotal),
                          int(m_applicationBytes), int(m_applicationTotal - m_applicationBytes));
        m_codeInfo.write("\nBank Data\n");
        for (const std::string& line : m_bankLog)
            m_codeInfo.write(line);
        m_codeInfo.printf("\nGrafic    Attribut: 00000010;                        used: %7d;\n", int(m_graphicsBytes));
        // Narrowing the bank to 16 bits keeps a negative number at four hex digits, FFFF for -1,
        // instead of eight.
        for (const BankUsage& u : m_bankUsage)
            m_codeInfo.printf("Bank: %02X; Attribut: %08X; memory total: %7d; used: %7d; free: %7d;\n",
                              unsigned(uint16_t(u.bank)), unsigned(u.attribute), u.size, u.used, u.size - u.used);
    }

    m_errorCount += m_commandErrors;
    // A code already set counts as one more error and is returned as it is. Without one the number
    // of errors becomes the code, so three errors return 3. The document is saved after a run
    // without errors only, and a failing save makes both the count and the code 1.
    if (m_errorCode != 0)
        ++m_errorCount;
    else
        m_errorCode = m_errorCount;
    // A save that failed (a full disk) is an error of the run like a file that could not be written.
    if (m_errorCount == 0 && m_document && m_document->save() != 0)
        m_errorCode = ++m_errorCount;

    showSummary();
    closeLogs();
    return m_errorCode;
}

void CCodeGenerator::showSummary()
{
    // The count itself is cleared, not just its display, so m_warningCount reads 0 after the
    // summary when warnings are switched off.
    if (m_document && !m_document->showWarnings())
        m_warningCount = 0;
    ShowRunSummary(m_messages, m_warningCount, m_errorCount);
}
