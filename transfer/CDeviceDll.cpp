/*
 * Loads one device library, resolves its exports by name and wraps its C interface in calls with
 * Qt types. The constructor opens the module, offers it the host function lookup, checks the
 * required exports and calls Init; m_desc and m_initialised are set only when Init delivers a
 * valid record. The accessors then read that record by byte offset or named field, while the entry
 * wrappers pass m_model on where the entry takes one. Key data comes later, through BindInitKeys
 * on demand. The destructor gives the record back through ReleaseAll while the module is still
 * loaded.
 */
#include "CDeviceDll.h"

#include "ActiveDevice.h"
#include "HostFunctions.h"
#include "Module.h"
#include "UserMessages.h"

#include <QDir>

#include <algorithm>
#include <cstring>

namespace {

// Every usable library exports these; the first seventeen in this order (all but the
// upload entries and ProjectImport) must be present before Init is called.
constexpr const char* RequiredForInit[] = {
    "Init", "ReleaseAll", "ProjectDownloadStart", "ProjectDownloadCycle", "ProjectDownloadEnd",
    "ProjectDownloadIsPortAvail", "GetFixedOffset", "GetFieldAttributes", "GetStationPcPages", "GetPortList",
    "GetMsgLnguInfo", "GetDefaultSystemmsg", "GetPrinter", "GetDllVersion", "SetLanguage", "GenerateCode",
    "ProjectDownloadGetDefaults"};

// Unlike the list above, this one leaves out GetMsgLnguInfo. A library lacking just that export
// passes IsUsable, although the constructor stops before Init and IsInitialised stays false.
constexpr const char* RequiredForUse[] = {
    "Init", "ReleaseAll", "ProjectDownloadStart", "ProjectDownloadCycle", "ProjectDownloadEnd",
    "ProjectDownloadIsPortAvail", "GetFixedOffset", "GetFieldAttributes", "GetStationPcPages", "GetPortList",
    "GetDefaultSystemmsg", "GetPrinter", "GetDllVersion", "SetLanguage", "GenerateCode",
    "ProjectDownloadGetDefaults"};

// Each window entry takes 20 bytes: four coordinates and a value of 4 bytes each. The 16 entries
// fill bytes 188 to 507, and GetColorCount reads the field right behind them at 508.
constexpr int WindowTable = 188;
constexpr int WindowCount = 16;
constexpr int StatusTextSize = 512;
constexpr int ListTextSize = 64 * 1024;

// The cycle entries change the status text only when a new step begins: the buffer carries
// the window's current text in, or a step's text would vanish on the next call.
void seedStatus(char (&buffer)[StatusTextSize], const QString* current)
{
    if (!current)
        return;
    const QByteArray text = current->toUtf8();
    // One byte stays free for the terminator, which is already there because the callers zero the
    // buffer. A cut that lands on a continuation byte moves back to the start of its character: if
    // a two-byte character sits at bytes 510 and 511, length drops from 511 to 510 and the
    // character is left out whole.
    qsizetype length = std::min<qsizetype>(text.size(), StatusTextSize - 1);
    while (length > 0 && length < text.size() && (quint8(text[length]) & 0xC0) == 0x80)
        --length;  // not inside a character
    std::memcpy(buffer, text.constData(), size_t(length));
}

QStringList splitLines(const char* text)
{
    // Empty parts are dropped, so a closing newline adds no entry and an empty buffer gives an
    // empty list.
    return QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

int g_LimitGroupIndex(int kind)
{
    switch (kind) {
    case 5:
    case 6:
    case 58: return 0;
    case 8:
    case 9: return 1;
    case 10:
    case 11: return 2;
    case 4711: return 3;
    case 4712: return 4;
    default: return -1;
    }
}

// Codes and bits do not run in step: 29 to 51 share bit 20, 5 and 58 share bit 3, 20 and 22 share
// bit 14, while 18 and 21 take bits 25 and 24. Gaps such as 7 or 52 answer -1, which has to be
// tested before shifting.
int g_FeatureBit(int code)
{
    if (code >= 29 && code <= 51)
        return 20;
    switch (code) {
    case 2: return 0;
    case 3: return 1;
    case 4: return 2;
    case 5:
    case 58: return 3;
    case 6: return 4;
    case 8: return 5;
    case 9: return 6;
    case 10: return 7;
    case 11: return 8;
    case 13: return 9;
    case 15: return 10;
    case 16: return 11;
    case 17: return 12;
    case 18: return 25;
    case 19: return 13;
    case 20:
    case 22: return 14;
    case 21: return 24;
    case 23: return 15;
    case 24: return 16;
    case 25: return 17;
    case 27: return 18;
    case 28: return 19;
    case 53: return 21;
    case 55: return 22;
    case 56: return 23;
    default: return -1;
    }
}

// Fn must match the export's real signature, because a lookup by name cannot check it. Null stands
// for a module that is not loaded or lacks the export, so callers test the result unless the
// constructor has already proved the export present.
template <typename Fn>
Fn CDeviceDll::entry(const char* name) const
{
    return m_module ? m_module->function<Fn>(name) : nullptr;
}

CDeviceDll::CDeviceDll(const QString& folder, const QString& fileName, int model)
    : m_fileName(fileName), m_model(model)
{
    std::string error;
    // Always by absolute path from the program folder, never through the search path.
    const QString path = QDir(folder).absoluteFilePath(fileName);
    m_module = Module::open(QDir::cleanPath(path).toStdString(), &error);
    if (!m_module) {
        ShowLoadError(QString::fromStdString(error));
        return;
    }
    // AttachHost is optional. It runs before Init so that the library can already look up host
    // functions while it initialises.
    if (auto attach = entry<DevAttachHostFn>("AttachHost"))
        attach(&hostFunction);
    for (const char* name : RequiredForInit)
        if (!m_module->symbol(name))
            return;
    // A negative model leaves the library loaded without calling Init; calls that need only the
    // module, such as GetFileVersion, still work.
    if (m_model < 0)
        return;
    const sDeviceDesc* desc = entry<DevInitFn>("Init")(m_model);
    // Init can refuse in two ways: with a null record, or with a record whose first 32-bit field
    // is 0. In both cases m_desc stays null.
    int32_t valid = 0;
    if (desc)
        std::memcpy(&valid, desc->fixed, sizeof valid);
    if (!desc || valid == 0)
        return;
    m_desc = desc;
    m_initialised = true;
}

CDeviceDll::~CDeviceDll()
{
    // ReleaseAll needs no null test, since m_initialised implies that the constructor found it.
    // The call belongs in the destructor body because m_module, a member, is destroyed only
    // afterwards.
    if (m_initialised)
        entry<DevReleaseAllFn>("ReleaseAll")(m_desc, m_model);
}

bool CDeviceDll::IsUsable() const
{
    if (!m_module)
        return false;
    for (const char* name : RequiredForUse)
        if (!m_module->symbol(name))
            return false;
    return true;
}

QString CDeviceDll::GetFileVersion() const
{
    return m_module ? QString::fromStdString(m_module->version()) : QString();
}

void CDeviceDll::ShowLoadError(const QString& error) const
{
    DisplayUserMessage(1171, CaptionError, 0x40, error);
}

int CDeviceDll::DownloadStart(const sDownloadParams* params, const QString& projectFolder, void* progressWindow,
                              DeviceProgressFn progress)
{
    auto fn = entry<DevDownloadStartFn>("ProjectDownloadStart");
    // An unbound library answers -6 here, -4 in UploadStart and -104 in either cycle call. The
    // UTF-8 folder text is a temporary that ends with the call, so its pointer is valid only while
    // the entry runs.
    if (!m_initialised || !fn)
        return -6;
    return fn(params, projectFolder.toUtf8().constData(), progressWindow, progress, m_model);
}

int CDeviceDll::DownloadCycle(int handle, int* total, QString* statusText, int* subPosition, int windowFlags)
{
    auto fn = entry<DevCycleFn>("ProjectDownloadCycle");
    if (!m_initialised || !fn)
        return -104;
    // Zeroing keeps the buffer terminated even if the library writes nothing; the seeded text then
    // comes back unchanged, up to the 511 bytes that fit. With a null statusText the entry still
    // gets a buffer, just an empty one.
    char status[StatusTextSize] = {};
    seedStatus(status, statusText);
    const int result = fn(handle, total, status, StatusTextSize, subPosition, windowFlags, m_model);
    if (statusText)
        *statusText = QString::fromUtf8(status);
    return result;
}

void CDeviceDll::DownloadEnd(int handle)
{
    if (auto fn = entry<DevEndFn>("ProjectDownloadEnd"); m_initialised && fn)
        fn(handle, m_model);
}

int CDeviceDll::IsPortAvailable(int pcPort)
{
    auto fn = entry<DevIsPortAvailFn>("ProjectDownloadIsPortAvail");
    return m_initialised && fn ? fn(pcPort, m_model) : 0;
}

void CDeviceDll::GetDownloadDefaults(sDownloadDefaults* defaults)
{
    if (auto fn = entry<DevGetDefaultsFn>("ProjectDownloadGetDefaults"); m_initialised && fn && defaults)
        fn(defaults, m_model);
}

int CDeviceDll::UploadStart(const sUploadParams* params, const QString& targetFolder, void* progressWindow,
                            DeviceProgressFn progress)
{
    auto fn = entry<DevUploadStartFn>("ProjectUploadStart");
    if (!m_initialised || !fn)
        return -4;
    // A VISU target is uploaded through the model of the current project's panel.
    if (const CDeviceDll* current = activeDevice(); current && current->IsInitialised() && current->GetDeviceType() == 3) {
        static const std::pair<const char*, int> visuModels[] = {{"QP-60", 0}, {"QP-62", 1}, {"QP-63", 2},
                                                                 {"QP-67", 3}, {"RV-3", 5},  {"RV-3A", 6},
                                                                 {"RV-5", 7}};
        const QString name = current->GetModelName();
        // The comparison ignores case but covers the whole name, so "rv-3a" gives 6 and not the 5
        // of RV-3. A name outside the table leaves m_model as it was. The chosen index stays in
        // the object, so UploadCycle and UploadEnd pass the same model as this start call.
        for (auto [model, index] : visuModels)
            if (name.compare(QLatin1String(model), Qt::CaseInsensitive) == 0)
                m_model = index;
    }
    return fn(params, targetFolder.toUtf8().constData(), progressWindow, progress, m_model);
}

int CDeviceDll::UploadCycle(int handle, int* total, QString* statusText, int* subPosition, int windowFlags)
{
    auto fn = entry<DevCycleFn>("ProjectUploadCycle");
    if (!m_initialised || !fn)
        return -104;
    char status[StatusTextSize] = {};
    seedStatus(status, statusText);
    const int result = fn(handle, total, status, StatusTextSize, subPosition, windowFlags, m_model);
    if (statusText)
        *statusText = QString::fromUtf8(status);
    return result;
}

void CDeviceDll::UploadEnd(int handle)
{
    if (auto fn = entry<DevEndFn>("ProjectUploadEnd"); m_initialised && fn)
        fn(handle, m_model);
}

int CDeviceDll::GenerateCode(void* document)
{
    auto fn = entry<DevGenerateCodeFn>("GenerateCode");
    return m_initialised && fn ? fn(document, m_model) : 0;
}

int CDeviceDll::GetFixedOffset(int kind, void* row)
{
    // InitKeys gets its chance to run before the library is asked for an offset. A missing entry
    // answers -1 here, but 0 in GetFieldAttributes.
    BindInitKeys();
    auto fn = entry<DevGetFixedOffsetFn>("GetFixedOffset");
    return fn ? fn(kind, row, m_model) : -1;
}

int CDeviceDll::GetFieldAttributes(void* buffer)
{
    auto fn = entry<DevGetFieldAttributesFn>("GetFieldAttributes");
    return fn ? fn(buffer, m_model) : 0;
}

void CDeviceDll::GetStationPcPages(int32_t* switches)
{
    if (auto fn = entry<DevGetStationPcPagesFn>("GetStationPcPages"); m_initialised && fn && switches)
        fn(switches, m_model);
}

void CDeviceDll::GetPortList(QStringList* ports)
{
    auto fn = entry<DevGetPortListFn>("GetPortList");
    if (!m_initialised || !fn || !ports)
        return;
    // The vector starts zero-filled, so a library that writes nothing yields no lines. New lines
    // are appended to what the caller's list already holds; the two list readers below do the
    // same.
    std::vector<char> buffer(ListTextSize);
    fn(buffer.data(), ListTextSize, m_model);
    *ports += splitLines(buffer.data());
}

int CDeviceDll::GetMsgLnguInfo(QStringList* languages)
{
    auto fn = entry<DevGetMsgLnguInfoFn>("GetMsgLnguInfo");
    if (!m_initialised || !fn || !languages)
        return 0;
    std::vector<char> buffer(ListTextSize);
    const int result = fn(m_desc, buffer.data(), ListTextSize, m_model);
    *languages += splitLines(buffer.data());
    return result;
}

int CDeviceDll::GetDefaultSystemmsg(QStringList* messages, const QString& language)
{
    auto fn = entry<DevGetDefaultSystemmsgFn>("GetDefaultSystemmsg");
    if (!m_initialised || !fn || !messages)
        return 0;
    std::vector<char> buffer(ListTextSize);
    const int result = fn(m_desc, buffer.data(), ListTextSize, language.toUtf8().constData(), m_model);
    *messages += splitLines(buffer.data());
    return result;
}

int CDeviceDll::ProjectImport(void* document, const QString& folder, const QString& name, int operation)
{
    auto fn = entry<DevProjectImportFn>("ProjectImport");
    if (!m_initialised || !fn)
        return 0;
    return fn(document, folder.toUtf8().constData(), name.toUtf8().constData(), operation);
}

bool CDeviceDll::SetDefault(void* document, const QString& modelName)
{
    // Only the export is needed, not a successful Init, because neither the record nor the model
    // is passed. True means that the entry was called; its outcome is not reported.
    auto fn = entry<DevSetDefaultFn>("SetDefault");
    if (!fn)
        return false;
    fn(document, modelName.toUtf8().constData());
    return true;
}

int CDeviceDll::GetVersionTexts(QString* fileVersion, QString* fileName, QString* text1, QString* text2)
{
    // Any output pointer may be null. The module version and file name are filled in even without
    // a successful Init; the two texts are then left empty and the result is 0.
    if (text1)
        text1->clear();
    if (text2)
        text2->clear();
    if (fileVersion)
        *fileVersion = GetFileVersion();
    if (fileName)
        *fileName = m_fileName;
    auto fn = entry<DevGetDllVersionFn>("GetDllVersion");
    if (!m_initialised || !fn)
        return 0;
    char first[256] = {}, second[256] = {};
    const int result = fn(first, sizeof first, second, sizeof second);
    if (text1)
        *text1 = QString::fromUtf8(first);
    if (text2)
        *text2 = QString::fromUtf8(second);
    return result;
}

void CDeviceDll::BindInitKeys()
{
    // m_initKeys doubles as the done flag, so InitKeys is called at most once per binding. If the
    // export is missing the pointer stays null and a later call merely repeats the lookup. Without
    // m_desc there is no record to pass, so the entry is remembered but not called.
    if (m_initKeys || !m_module)
        return;
    m_initKeys = entry<DevInitKeysFn>("InitKeys");
    if (m_initKeys && m_desc)
        m_initKeys(m_desc, m_model);
}

bool CDeviceDll::SetupSimulator(const QString& panelFolder, int failCode, int failAtCycle)
{
    auto fn = entry<DevSimulatorSetupFn>("SimulatorSetup");
    if (!fn)
        return false;
    fn(panelFolder.toUtf8().constData(), failCode, failAtCycle);
    return true;
}

int CDeviceDll::descInt(int offset, int fallback) const
{
    // The fallback stands for an uninitialised binding only; a stored 0 comes back as 0. Copying
    // the bytes avoids alignment and aliasing problems at an arbitrary offset, which must leave
    // room for 4 bytes inside the fixed block.
    if (!m_initialised)
        return fallback;
    int32_t value = 0;
    std::memcpy(&value, m_desc->fixed + offset, sizeof value);
    return value;
}

unsigned CDeviceDll::descWord(int offset) const
{
    if (!m_initialised)
        return 0;
    uint16_t value = 0;
    std::memcpy(&value, m_desc->fixed + offset, sizeof value);
    return value;
}

void CDeviceDll::descPair(int offset, int pair[2], bool zeroWhenUnbound) const
{
    // GetDescPair1072 passes false, so values the caller preset survive; the accessors at 748 and
    // 800 zero both numbers instead.
    if (!m_initialised) {
        if (zeroWhenUnbound)
            pair[0] = pair[1] = 0;
        return;
    }
    pair[0] = descInt(offset, 0);
    pair[1] = descInt(offset + 4, 0);
}

int CDeviceDll::limit(int offset, int kind) const
{
    // The limit groups A to J share this lookup, each a run of five ints. Kind 10 has index 2, so
    // GetObjectLimitA reads byte 528 + 4 * 2 = 536. An unknown kind answers 0, which looks the
    // same as a stored limit of 0.
    const int index = g_LimitGroupIndex(kind);
    return index < 0 ? 0 : descInt(offset + 4 * index, 0);
}

int CDeviceDll::GetKindFeatureG(int kind) const
{
    const int index = g_LimitGroupIndex(kind);
    return index < 0 || !m_initialised ? 0 : m_desc->kindFeatureG[index];
}

QString CDeviceDll::GetModelName() const
{
    return m_initialised && m_desc->modelName ? QString::fromUtf8(m_desc->modelName) : QString();
}

QString CDeviceDll::GetModelDescription() const
{
    return m_initialised && m_desc->modelDescription ? QString::fromUtf8(m_desc->modelDescription) : QString();
}

QString CDeviceDll::GetDeviceFolder() const
{
    return m_initialised && m_desc->deviceFolder ? QString::fromUtf8(m_desc->deviceFolder) : QString();
}

QString CDeviceDll::GetSystemFileName() const
{
    return m_initialised && m_desc->systemFileName ? QString::fromUtf8(m_desc->systemFileName) : QString();
}

int CDeviceDll::MapKindCode(int code) const
{
    if (!m_initialised)
        return 0;
    // These four codes have no table entry and map to themselves, but only on an initialised
    // binding.
    if (code >= 600 && code <= 603)
        return code;
    // The remaining codes are packed into 20 consecutive 16-bit words from byte 96. Code 302 gives
    // index 13 and byte 122; 503, the last, gives index 19 and byte 134. Codes between the ranges,
    // such as 9 or 304, keep -1 and answer 0.
    int index = -1;
    if (code >= 1 && code <= 8)
        index = code - 1;
    else if (code == 100)
        index = 8;
    else if (code == 101)
        index = 9;
    else if (code == 200)
        index = 10;
    else if (code >= 300 && code <= 303)
        index = 11 + (code - 300);
    else if (code == 400)
        index = 15;
    else if (code >= 500 && code <= 503)
        index = 16 + (code - 500);
    return index < 0 ? 0 : int(descWord(96 + 2 * index));
}

int CDeviceDll::GetWindowRect(QRect* rect, int index) const
{
    if (!m_initialised || index < 0 || index >= WindowCount)
        return 0;
    // Index 2 gives base 188 + 40 = 228: the corners come from bytes 228 to 243 and the value from
    // 244. A null rect asks for the value alone.
    const int base = WindowTable + 20 * index;
    if (rect)
        *rect = QRect(QPoint(descInt(base, 0), descInt(base + 4, 0)), QPoint(descInt(base + 8, 0), descInt(base + 12, 0)));
    return descInt(base + 16, 0);
}

int CDeviceDll::GetDescBlock552(int* first, int* second) const
{
    if (first)
        *first = descInt(552, 0);
    if (second)
        *second = descInt(556, 0);
    return descInt(560, 0);
}

void CDeviceDll::GetDisplayRect(QRect* rect) const
{
    if (m_initialised && rect)
        *rect = QRect(QPoint(descInt(688, 0), descInt(692, 0)), QPoint(descInt(696, 0), descInt(700, 0)));
}

int CDeviceDll::HasFeature(int code) const
{
    // Code 0 asks whether any feature bit is set. Other codes test one bit: with a feature word of
    // 8, codes 5 and 58 both select bit 3 and answer 1, while 6 selects bit 4 and answers 0.
    const int features = descInt(1064, 0);
    if (code == 0)
        return features != 0;
    if (code < 0 || code > 58)
        return 0;
    const int bit = g_FeatureBit(code);
    return bit < 0 ? 0 : (features >> bit) & 1;
}

const sMemoryArea* CDeviceDll::GetDescPtr168() const { return m_initialised ? m_desc->applicationAreas : nullptr; }
const sMemoryArea* CDeviceDll::GetDescPtr176() const { return m_initialised ? m_desc->bankAreas : nullptr; }

std::vector<sMemoryArea> CDeviceDll::copyAreas(const sMemoryArea* list)
{
    std::vector<sMemoryArea> areas;
    if (!list)
        return areas;
    // A list ends with a record of size 0; a runaway list is cut at a sane bound.
    for (int i = 0; i < 4096; ++i) {
        // The record is stored before its size is tested, so the copy keeps the closing record and
        // can be walked like the library's own list. A null list gives an empty vector without
        // one.
        areas.push_back(list[i]);
        if (list[i].size == 0)
            break;
    }
    return areas;
}

const sKeyDefinition* CDeviceDll::keyDefinition(int index) const
{
    // This does not call BindInitKeys, so GetKeyMarker and GetKeyBitmaps see only what is filled
    // in already; GetKeyCount or GetKeyDefinition triggers the filling. An index in range can
    // still give null if its slot is empty, so callers test the result.
    if (!m_initialised || !m_desc->keyDefinitions || index < 0 || index >= m_desc->keyCount)
        return nullptr;
    return m_desc->keyDefinitions[index];
}

int CDeviceDll::GetKeyCount()
{
    BindInitKeys();
    return m_initialised ? m_desc->keyCount : 0;
}

int CDeviceDll::GetKeyDefinition(int index, QRect* rect, QString* name, unsigned char* flag, QString* description)
{
    BindInitKeys();
    const sKeyDefinition* key = keyDefinition(index);
    if (!key)
        return 0;
    if (rect)
        *rect = QRect(QPoint(key->rect[0], key->rect[1]), QPoint(key->rect[2], key->rect[3]));
    // The name and description are fixed-size arrays that may be full to the last byte without a
    // terminator, hence the bounded length.
    if (name)
        *name = QString::fromUtf8(key->name, int(strnlen(key->name, sizeof key->name)));
    if (flag)
        *flag = key->flag;
    if (description)
        *description = QString::fromUtf8(key->description, int(strnlen(key->description, sizeof key->description)));
    return 1;
}

int CDeviceDll::GetKeyMarker(int index) const
{
    const sKeyDefinition* key = keyDefinition(index);
    return key ? key->value : 0;
}

int CDeviceDll::GetKeyBitmaps(int index, QString* focusBitmap, QString* bitmap) const
{
    const sKeyDefinition* key = keyDefinition(index);
    if (!key)
        return 0;
    // For a valid key a missing picture clears the output to an empty string; only a bad index
    // leaves it untouched.
    if (focusBitmap)
        *focusBitmap = key->focusBitmap ? QString::fromUtf8(key->focusBitmap) : QString();
    if (bitmap)
        *bitmap = key->bitmap ? QString::fromUtf8(key->bitmap) : QString();
    return 1;
}

const int32_t* CDeviceDll::GetKeyList()
{
    // InitKeys is asked for only while the record has no list, so a list that is already present
    // is used directly.
    if (m_initialised && !m_desc->keyList)
        BindInitKeys();
    return m_initialised ? m_desc->keyList : nullptr;
}

const uint8_t* CDeviceDll::GetKeyTable()
{
    BindInitKeys();
    return m_initialised ? m_desc->keyTable : nullptr;
}

int CDeviceDll::GetKeyTableSize()
{
    BindInitKeys();
    return m_initialised ? m_desc->keyTableSize : 0;
}

QString CDeviceDll::GetPanelBitmap()
{
    BindInitKeys();
    return m_initialised && m_desc->panelBitmap ? QString::fromUtf8(m_desc->panelBitmap) : QString();
}

int CDeviceDll::GetEventMask(uint32_t* low, uint32_t* high) const
{
    // A result of 0 means that neither half was written; on success a null pointer skips its half.
    if (!m_initialised)
        return 0;
    if (low)
        *low = m_desc->eventMask[0];
    if (high)
        *high = m_desc->eventMask[1];
    return 1;
}
