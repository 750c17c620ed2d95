#include "DeviceModels.h"

#include "DeviceDescOffsets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Owns everything the record's named part points to.
struct DescriptionStorage {
    sDeviceDesc desc{};
    std::string modelName, modelDescription, deviceFolder, systemFile, panelBitmap;
    std::vector<sMemoryArea> applicationAreas, bankAreas;
    std::vector<sKeyDefinition> keys;
    std::vector<const sKeyDefinition*> keyPointers;
    std::vector<int32_t> keyList;
    std::vector<uint8_t> keyTable;
    std::vector<std::string> bitmapNames;
};

void putInt(sDeviceDesc& d, int offset, int32_t value) { std::memcpy(d.fixed + offset, &value, 4); }
void putWord(sDeviceDesc& d, int offset, uint16_t value) { std::memcpy(d.fixed + offset, &value, 2); }

void putRect(sDeviceDesc& d, int offset, int left, int top, int right, int bottom)
{
    putInt(d, offset, left);
    putInt(d, offset + 4, top);
    putInt(d, offset + 8, right);
    putInt(d, offset + 12, bottom);
}

void putLimits(sDeviceDesc& d, int offset, int pages, int helpPages, int printRecords, int g4711, int g4712)
{
    const int values[5] = {pages, helpPages, printRecords, g4711, g4712};
    for (int i = 0; i < 5; ++i)
        putInt(d, offset + 4 * i, values[i]);
}

sMemoryArea area(uint16_t number, int32_t size, int32_t attribute, int16_t bank, const char* name)
{
    sMemoryArea a{};
    a.number = number;
    a.size = size;
    a.attribute = attribute;
    a.bank = bank;
    std::snprintf(a.name, sizeof a.name, "%s", name);
    return a;
}

// Room for the panel's driver image; its compressed copy may grow by a little.
constexpr int32_t DriverAreaSize = 64 * 1024;

void fillAreas(DescriptionStorage& s, const ModelSpec& m)
{
    const int32_t kib = m.memoryKiB > 0 ? m.memoryKiB : 256;
    // Driver image area, then one application area for the tables; the bank areas take
    // tables by memory group in bank mode and the compressed copies of the application areas.
    // The application area and its copy area share kind 2: an area of kind 0 gets no copy,
    // and the copy is what carries the tables to the panel. The driver area's copy, of kind
    // 1, is what carries the panel's system files; the driver area's bank value 1 becomes
    // the copy's flags, so the panel unpacks it.
    s.applicationAreas = {
        area(0x1000, DriverAreaSize, 0x1, 1, "DRIVER"),
        area(0x2000, (kib / 4) * 1024, 0x2, 0, "APPL"),
        area(0, 0, 0, 0, ""),
    };
    s.bankAreas = {
        area(0x4000, (kib / 4) * 1024, 0x2, 0, "COPY"),
        area(0x8000, (kib / 4) * 1024, int32_t(0x40007FF0), 1, "BANK1"),
        area(0xC000, (kib / 4) * 1024, int32_t(0x40007FF0), 2, "BANK2"),
        area(0x3000, DriverAreaSize + DriverAreaSize / 4, 0x1, 0, "SYSTEM"),
        area(0, 0, 0, 0, ""),
    };
}

}  // namespace

sDeviceDesc* buildDescription(const LibrarySpec& library, int model)
{
    if (model < 0 || model >= int(library.models.size()))
        return nullptr;
    const ModelSpec& m = library.models[size_t(model)];
    auto s = std::make_unique<DescriptionStorage>();
    sDeviceDesc& d = s->desc;
    using namespace DeviceDesc;

    const bool text = m.family == 1;
    const bool graphic = m.family == 2;
    const bool pc = m.family >= 3;

    putInt(d, Valid, 1);
    putInt(d, Family, m.family);
    putInt(d, Group, m.family);
    putInt(d, HardwareId, m.hardwareId);
    putInt(d, ModelCount, int(library.models.size()));
    putInt(d, ModelImage, m.family - 1);
    putInt(d, SerialPorts, m.serialPorts);
    putInt(d, SecondKindPorts, pc ? 2 : 0);
    putInt(d, FourthKindPort, pc ? 1 : 0);
    putInt(d, ThirdKindPorts, pc ? 4 : 0);
    putInt(d, MessageRelay, text ? 0 : 1);
    // Interface kind codes 1..8, 100, 101, 200, 300..303, 400, 500..503.
    for (int i = 0; i < 20; ++i)
        putWord(d, KindCodes + 2 * i, uint16_t(i + 1));
    putInt(d, SecondGraphicList, graphic || pc ? 1 : 0);
    putInt(d, GeneratorValue148, 0);
    putInt(d, GeneratorValue152, 0);
    putInt(d, Recipes160, pc ? 1 : 0);
    putInt(d, MemoryLayout, 3);
    putInt(d, FirstMemoryType, pc ? 1 : 0);

    // Windows: 0 whole display, 1 page, 5 help page, 9..13 dialog pages.
    const int w = m.width, h = m.height;
    auto window = [&](int index, int left, int top, int right, int bottom, int value) {
        putRect(d, Windows + 20 * index, left, top, right, bottom);
        putInt(d, Windows + 20 * index + 16, value);
    };
    window(0, 0, 0, w - 1, h - 1, 1);
    window(1, 0, 0, w - 1, h - 1, 1);
    window(5, w / 8, h / 8, w - w / 8 - 1, h - h / 8 - 1, 1);
    for (int i = 9; i <= 13; ++i)
        window(i, w / 4, h / 4, w - w / 4 - 1, h - h / 4 - 1, 1);
    // The fixed windows a project may place (the window sheet's Default): placements only,
    // marked 0 so that choosing the target makes no window rows from them.
    const int line = std::max(1, h / 8);
    window(2, w / 4, h / 4, w - w / 4 - 1, h - h / 4 - 1, 0);
    window(3, 0, 0, w - 1, line - 1, 0);
    window(4, 0, h - line, w - 1, h - 1, 0);
    for (int i : {6, 7, 8})
        window(i, w / 8, h / 8, w - w / 8 - 1, h - h / 8 - 1, 0);
    window(14, 0, 0, w - 1, line - 1, 0);

    putInt(d, ColorCount, m.colors);
    putInt(d, MonochromeColors, m.colors < 2 ? 1 : 0);
    putInt(d, ColorAttribute, m.colors >= 16 ? 1 : 0);
    // Limits per page kind: pages, help pages, print records, and the two special kinds.
    putLimits(d, LimitA, text ? 0 : 200, text ? 0 : 50, 0, 0, 0);
    putInt(d, Raster552, text ? 8 : 1);
    putInt(d, Raster556, text ? 8 : 1);
    putInt(d, Raster560, 1);
    putLimits(d, LimitB, 64, 16, 32, 0, 0);
    putLimits(d, LimitC, 64, 16, 32, 0, 0);
    putLimits(d, LimitD, text ? 0 : 32, 0, 0, 0, 0);
    putInt(d, Int640, pc ? 1 : 0);
    putInt(d, DeviceAnswer3, pc ? 1 : 0);
    putInt(d, Pages656, 1);
    putInt(d, Pages660, 1);
    putInt(d, Help664, 1);
    putInt(d, Help672, 1);
    putInt(d, Help676, 1);
    putInt(d, Print680, text ? 0 : 1);
    putInt(d, Print684, text ? 0 : 1);
    // Unlike the window table, the display's right and bottom lie one past the last pixel:
    // its readers take right minus left as the width.
    putRect(d, DisplayRect, 0, 0, w, h);
    putInt(d, Pages704, text ? 1 : 0);
    putInt(d, Int712, 1);
    // A text panel shows one character set; the graphic panels and panel PCs all four.
    putInt(d, FontSlots, text ? 1 : 4);
    putInt(d, LanguageCount, m.languages);
    putInt(d, ErrorMessages, 512);
    putInt(d, ErrorBitsMin, 16);
    putWord(d, ErrorFlags, 0x0FFF);
    putInt(d, ErrorRefLimit, 40);
    putInt(d, TextSize, text ? 20 : 40);
    putInt(d, TextSize + 4, text ? 2 : 1);
    putInt(d, StatusMessages, 256);
    putInt(d, StatusBitsMin, 16);
    putWord(d, StatusFlags, 0x0FFF);
    putInt(d, StatusRefLimit, 40);
    putInt(d, SystemMessages, 1);
    // System messages may be numbered; their text is one message line.
    putInt(d, Int796, 1);
    putInt(d, Pair800, text ? 20 : 40);
    putInt(d, Pair800 + 4, 1);
    putInt(d, DeviceAnswer2, 1);
    putInt(d, DeviceAnswer1, 1);
    putLimits(d, LimitE, 32, 8, 8, 0, 0);
    putLimits(d, LimitF, text ? 0 : 16, 0, 0, 0, 0);
    putLimits(d, LimitG, text ? 0 : 32, 0, 0, 0, 0);
    putLimits(d, LimitH, text ? 0 : 16, 0, 0, 0, 0);
    putLimits(d, LimitI, pc ? 8 : 0, 0, 0, 0, 0);
    putLimits(d, LimitJ, text ? 0 : 4, 0, 0, 0, 0);
    putInt(d, Int968, text ? 0 : 1);
    putInt(d, Int976, text ? 0 : 1);
    putInt(d, AnalogArea, 1);
    putInt(d, DigitalArea, 1);
    putInt(d, StringArea, 1);
    putInt(d, Int992, text ? 0 : 1);
    putInt(d, CurveBound, text ? 0 : 8);
    putInt(d, PasswordPage, 1);
    putInt(d, Int1004, 1);
    putInt(d, Int1008, 1);
    putInt(d, Recipes1016, pc ? 1 : 0);
    putInt(d, Recipes1020, pc ? 1 : 0);
    putInt(d, KeyValue, m.keys);
    putInt(d, DrawObjectBound, text ? 8 : 20);
    putInt(d, Features, text ? 0x0030FFFF : 0x03FFFFFF);
    putInt(d, EventLimits, 32);
    putInt(d, EventLimits + 4, 64);
    putInt(d, Collections, text ? 0 : 1);
    putInt(d, Protocol10, pc ? 1 : 0);
    // Every model takes a driver cycle time.
    putInt(d, Int816, 1);
    putInt(d, PasswordVariable, graphic ? 1 : 0);
    putInt(d, EthernetPorts, m.ethernetPorts);

    s->modelName = m.name;
    s->modelDescription = m.description;
    s->deviceFolder = library.deviceFolder;
    s->systemFile = library.systemFile;
    s->panelBitmap = m.keys > 0 ? m.name + ".bmp" : std::string();
    d.modelName = s->modelName.c_str();
    d.modelDescription = s->modelDescription.c_str();
    d.deviceFolder = s->deviceFolder.c_str();
    d.systemFileName = s->systemFile.c_str();
    fillAreas(*s, m);
    d.applicationAreas = s->applicationAreas.data();
    d.bankAreas = s->bankAreas.data();

    d.eventMask[0] = text ? 0x0000FFFFu : 0xFFFFFFFFu;
    d.eventMask[1] = text ? 0u : 0xFFFFFFFFu;
    d.addressMode = text ? 1 : graphic ? 3 : 2;
    d.memorySize = (m.memoryKiB > 0 ? m.memoryKiB : 256) * 1024;
    d.blockSize = 512;
    d.maxCurveBuffer = text ? 0 : 65536;
    d.softkeyCount = m.softkeys;
    d.passwordVariable = graphic ? 1 : 0;
    d.indexAddressing = text ? 0 : 1;
    d.inputLevel = 1;
    d.scales = text ? 0 : 1;
    d.triggeredRecording = pc ? 1 : 0;
    d.colorAttributes = m.colors < 2 ? 1 : 0;
    d.specialAttribute = text ? 1 : 0;
    d.fieldConditions = text ? 0 : 1;
    d.fieldColors = m.colors >= 16 ? 1 : 0;
    d.inputOnHelpPages = pc ? 1 : 0;
    d.fieldMultiplex = text ? 0 : 1;
    d.textListTypeSwitch = text ? 1 : 0;
    d.kind2Fields = pc ? 1 : 0;
    d.variableDefault = 1;
    d.variableMode = 1;
    d.variableLimits = text ? 0 : 1;
    for (int i = 0; i < 5; ++i)
        d.kindFeatureG[i] = i < 3 ? 1 : 0;

    return &s.release()->desc;
}

void releaseDescription(const sDeviceDesc* desc)
{
    // desc is the first member of its storage.
    delete reinterpret_cast<const DescriptionStorage*>(desc);
}

void buildKeys(const sDeviceDesc* desc, const ModelSpec& m)
{
    auto* s = reinterpret_cast<DescriptionStorage*>(const_cast<sDeviceDesc*>(desc));
    if (!s->keyPointers.empty() || m.keys <= 0)
        return;
    s->keys.resize(size_t(m.keys));
    s->bitmapNames.reserve(size_t(m.keys) * 2);
    const int keyWidth = 48, keyHeight = 32, gap = 8;
    for (int i = 0; i < m.keys; ++i) {
        sKeyDefinition& k = s->keys[size_t(i)];
        const int column = i % 8, row = i / 8;
        k.rect[0] = gap + column * (keyWidth + gap);
        k.rect[1] = m.height + gap + row * (keyHeight + gap);
        k.rect[2] = k.rect[0] + keyWidth;
        k.rect[3] = k.rect[1] + keyHeight;
        k.value = i;
        std::snprintf(k.name, sizeof k.name, "F%d", i + 1);
        k.flag = uint8_t(0x70 + i);
        // The second text names the key's function definition file of the program's
        // function folder, or stays empty for a key without function.
        static const char* const functionFiles[] = {"ChangePage.fct", "SetBit.fct", "CopyValue.fct"};
        std::snprintf(k.description, sizeof k.description, "%s", i < 3 ? functionFiles[i] : "");
        s->bitmapNames.push_back("key_F" + std::to_string(i + 1) + ".bmp");
        s->bitmapNames.push_back("key_F" + std::to_string(i + 1) + "_focus.bmp");
    }
    for (int i = 0; i < m.keys; ++i) {
        s->keys[size_t(i)].bitmap = s->bitmapNames[size_t(2 * i)].c_str();
        s->keys[size_t(i)].focusBitmap = s->bitmapNames[size_t(2 * i + 1)].c_str();
        s->keyPointers.push_back(&s->keys[size_t(i)]);
        s->keyList.push_back(i);
        s->keyTable.push_back(uint8_t(0x70 + i));
    }
    s->desc.keyDefinitions = s->keyPointers.data();
    s->desc.keyCount = m.keys;
    s->desc.keyList = s->keyList.data();
    s->desc.keyTable = s->keyTable.data();
    s->desc.keyTableSize = uint16_t(s->keyTable.size());
    s->desc.panelBitmap = s->panelBitmap.c_str();
}
