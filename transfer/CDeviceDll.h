#pragma once
// The binding of one device library for one panel model. Every question the program asks
// about the panel goes through the accessors here; an uninitialised binding (library not
// loaded, an entry missing, Init refused) answers each with a fixed default.
//
//   CDeviceDll dev(programFolder, "dev___graphic.so", 0);
//   if (dev.IsInitialised()) limit = dev.GetObjectLimitA(5);
#include "device_api.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Module;

class CDeviceDll {
public:
    CDeviceDll(const QString& folder, const QString& fileName, int model);
    ~CDeviceDll();
    CDeviceDll(const CDeviceDll&) = delete;
    CDeviceDll& operator=(const CDeviceDll&) = delete;

    const QString& GetFileName() const { return m_fileName; }
    int GetModelIndex() const { return m_model; }
    bool IsLoaded() const { return m_module != nullptr; }
    // Loaded and exporting every entry a usable library must have.
    bool IsUsable() const;
    bool IsInitialised() const { return m_initialised; }
    // The library's module version ("" when not loaded).
    QString GetFileVersion() const;

    // Entry wrappers; results as the program relies on them, defaults when not bound.
    int DownloadStart(const sDownloadParams* params, const QString& projectFolder, void* progressWindow,
                      DeviceProgressFn progress);
    int DownloadCycle(int handle, int* total, QString* statusText, int* subPosition, int windowFlags);
    void DownloadEnd(int handle);
    int IsPortAvailable(int pcPort);
    void GetDownloadDefaults(sDownloadDefaults* defaults);
    int UploadStart(const sUploadParams* params, const QString& targetFolder, void* progressWindow,
                    DeviceProgressFn progress);
    int UploadCycle(int handle, int* total, QString* statusText, int* subPosition, int windowFlags);
    void UploadEnd(int handle);
    int GenerateCode(void* document);
    int GetFixedOffset(int kind, void* row);
    int GetFieldAttributes(void* buffer);
    void GetStationPcPages(int32_t* switches);
    void GetPortList(QStringList* ports);
    int GetMsgLnguInfo(QStringList* languages);
    int GetDefaultSystemmsg(QStringList* messages, const QString& language);
    int ProjectImport(void* document, const QString& folder, const QString& name, int operation);
    // The optional export "SetDefault" on a new project; false when the library has none.
    bool SetDefault(void* document, const QString& modelName);
    int GetVersionTexts(QString* fileVersion, QString* fileName, QString* text1, QString* text2);
    void BindInitKeys();
    // Our simulated panels: where the panel memory lies and an error to answer; false when
    // the library is no simulator.
    bool SetupSimulator(const QString& panelFolder, int failCode, int failAtCycle);

    // Description record accessors; the number is the byte position of the field.
    int GetDeviceType() const { return descInt(4, 0); }
    int GetDescInt8() const { return descInt(8, 0); }
    int GetDescInt12() const { return descInt(12, 0); }
    int GetModelCount() const { return descInt(16, 0); }
    QString GetModelName() const;
    QString GetModelDescription() const;
    int GetModelImage() const { return descInt(36, 0); }
    QString GetDeviceFolder() const;
    QString GetSystemFileName() const;
    int GetDescInt72() const { return descInt(72, -1); }
    int GetDescInt76() const { return descInt(76, -1); }
    int GetDescInt80() const { return descInt(80, -1); }
    int GetDescInt84() const { return descInt(84, -1); }
    int GetDescInt88() const { return descInt(88, -1); }
    int MapKindCode(int code) const;
    int GetDescInt144() const { return descInt(144, -1); }
    int GetDescInt148() const { return descInt(148, -1); }
    int GetDescInt152() const { return descInt(152, -1); }
    int GetDescInt160() const { return descInt(160, -1); }
    int GetDescInt180() const { return descInt(180, 0); }
    int GetDescInt184() const { return descInt(184, 0); }
    // Window entry index: copies the rectangle (left, top, right, bottom) and answers its
    // value; an index outside the 16 entries, or no record, answers 0 and leaves rect alone.
    int GetWindowRect(QRect* rect, int index) const;
    int GetColorCount() const { return descInt(508, 0); }
    int GetDescInt512() const { return descInt(512, 0); }
    int GetDescInt524() const { return descInt(524, 0); }
    int GetObjectLimitA(int kind) const { return limit(528, kind); }
    int GetObjectLimitB(int kind) const { return limit(576, kind); }
    int GetObjectLimitC(int kind) const { return limit(596, kind); }
    int GetObjectLimitD(int kind) const { return limit(616, kind); }
    int GetObjectLimitE(int kind) const { return limit(844, kind); }
    int GetObjectLimitF(int kind) const { return limit(864, kind); }
    int GetObjectLimitG(int kind) const { return limit(884, kind); }
    int GetObjectLimitH(int kind) const { return limit(908, kind); }
    int GetObjectLimitI(int kind) const { return limit(928, kind); }
    int GetObjectLimitJ(int kind) const { return limit(948, kind); }
    int GetDescBlock552(int* first, int* second) const;
    int GetDescInt572() const { return descInt(572, 0); }
    int GetDescInt636() const { return descInt(636, 0); }
    int GetDescInt640() const { return descInt(640, 0); }
    int GetDescInt644() const { return descInt(644, 0); }
    int GetDescInt648() const { return descInt(648, 0); }
    int GetDescInt652() const { return descInt(652, 0); }
    int GetDescInt656() const { return descInt(656, 0); }
    int GetDescInt660() const { return descInt(660, 0); }
    int GetDescInt664() const { return descInt(664, 0); }
    int GetDescInt672() const { return descInt(672, 0); }
    int GetDescInt676() const { return descInt(676, 0); }
    int GetDescInt680() const { return descInt(680, 0); }
    int GetDescInt684() const { return descInt(684, 0); }
    // Leaves rect alone when not initialised.
    void GetDisplayRect(QRect* rect) const;
    int GetDescInt704() const { return descInt(704, 0); }
    int GetDescInt712() const { return descInt(712, 0); }
    int GetDescInt720() const { return descInt(720, 0); }
    int GetDescInt724() const { return descInt(724, 0); }
    int GetDescInt728() const { return descInt(728, 0); }
    int GetDescInt732() const { return descInt(732, 0); }
    unsigned GetDescWord740() const { return descWord(740); }
    int GetDescInt744() const { return descInt(744, 0); }
    void GetDescPair748(int pair[2]) const { descPair(748, pair, true); }
    int GetDescInt756() const { return descInt(756, 0); }
    int GetDescInt760() const { return descInt(760, 0); }
    unsigned GetDescWord764() const { return descWord(764); }
    int GetDescInt768() const { return descInt(768, 0); }
    int GetDescInt780() const { return descInt(780, 0); }
    int GetDescInt796() const { return descInt(796, 0); }
    void GetDescPair800(int pair[2]) const { descPair(800, pair, true); }
    int GetDescInt816() const { return descInt(816, 0); }
    int GetDescInt828() const { return descInt(828, 0); }
    int GetDescInt832() const { return descInt(832, 0); }
    int GetDescInt836() const { return descInt(836, 0); }
    int GetDescInt840() const { return descInt(840, 0); }
    int GetDescInt968() const { return descInt(968, 0); }
    int GetDescInt976() const { return descInt(976, 0); }
    int GetDescInt980() const { return descInt(980, 0); }
    int GetDescInt984() const { return descInt(984, 0); }
    int GetDescInt988() const { return descInt(988, 0); }
    int GetDescInt992() const { return descInt(992, 0); }
    int GetDescInt996() const { return descInt(996, 0); }
    int GetDescInt1000() const { return descInt(1000, 0); }
    int GetDescInt1004() const { return descInt(1004, 0); }
    int GetDescInt1008() const { return descInt(1008, 0); }
    int GetDescInt1012() const { return descInt(1012, 0); }
    int GetDescInt1016() const { return descInt(1016, 0); }
    int GetDescInt1020() const { return descInt(1020, 0); }
    int GetDescInt1028() const { return descInt(1028, 0); }
    int GetDescInt1036() const { return descInt(1036, 0); }
    unsigned GetDescWord1052() const { return descWord(1052); }
    int GetDescInt1060() const { return descInt(1060, 0); }
    int HasFeature(int code) const;
    // Leaves the pair alone when not initialised.
    void GetDescPair1072(int pair[2]) const { descPair(1072, pair, false); }
    int GetDescInt1336() const { return descInt(1336, 0); }
    int GetDescInt1340() const { return descInt(1340, 0); }
    int GetDescInt1344() const { return descInt(1344, 0); }
    int GetDescInt1384() const { return descInt(1384, -1); }

    // The memory-area lists (up to and including the record of size 0). The pointers are
    // the library's; a document copies them, because the code generator changes its copy.
    const sMemoryArea* GetDescPtr168() const;
    const sMemoryArea* GetDescPtr176() const;
    std::vector<sMemoryArea> CopyApplicationAreas() const { return copyAreas(GetDescPtr168()); }
    std::vector<sMemoryArea> CopyBankAreas() const { return copyAreas(GetDescPtr176()); }

    // Keys (the key tables are filled by the library on first demand).
    int GetKeyCount();
    // Key index: rectangle, name, flag byte and description; 1 when the device has key
    // definitions and the index names one of them, else 0 with the outputs left alone.
    int GetKeyDefinition(int index, QRect* rect, QString* name, unsigned char* flag, QString* description);
    // The key's pictures (second first, as the record keeps them); 0 for a bad index.
    int GetKeyBitmaps(int index, QString* focusBitmap, QString* bitmap) const;
    // The key entry's marker (-1: a key of its own even in the shifted code range); 0 when none.
    int GetKeyMarker(int index) const;
    const int32_t* GetKeyList();
    const uint8_t* GetKeyTable();
    int GetKeyTableSize();
    QString GetPanelBitmap();

    // Values other parts of the program read that have no offset of their own.
    int GetEventMask(uint32_t* low, uint32_t* high) const;
    int GetAddressMode() const { return named(&sDeviceDesc::addressMode, 0); }
    int GetMemorySize() const { return named(&sDeviceDesc::memorySize, -1); }
    int GetBlockSize() const { return named(&sDeviceDesc::blockSize, -1); }
    int GetMaxCurveBuffer() const { return named(&sDeviceDesc::maxCurveBuffer, 0); }
    int GetSoftkeyCount() const { return named(&sDeviceDesc::softkeyCount, 0); }
    int HasPasswordVariable() const { return named(&sDeviceDesc::passwordVariable, 0); }
    int SupportsIndexAddressing() const { return named(&sDeviceDesc::indexAddressing, 0); }
    int SupportsInputLevel() const { return named(&sDeviceDesc::inputLevel, 0); }
    int SupportsScales() const { return named(&sDeviceDesc::scales, 0); }
    int SupportsTriggeredRecording() const { return named(&sDeviceDesc::triggeredRecording, 0); }
    int AllowsColorAttributes() const { return named(&sDeviceDesc::colorAttributes, 0); }
    int HasSpecialAttribute() const { return named(&sDeviceDesc::specialAttribute, 0); }
    int AllowsFieldConditions() const { return named(&sDeviceDesc::fieldConditions, 0); }
    int HasFieldColors() const { return named(&sDeviceDesc::fieldColors, 0); }
    int AllowsInputOnHelpPages() const { return named(&sDeviceDesc::inputOnHelpPages, 0); }
    int SupportsFieldMultiplex() const { return named(&sDeviceDesc::fieldMultiplex, 0); }
    int TextListTypeSwitch() const { return named(&sDeviceDesc::textListTypeSwitch, 0); }
    int AcceptsKind2Fields() const { return named(&sDeviceDesc::kind2Fields, 0); }
    int HasVariableDefault() const { return named(&sDeviceDesc::variableDefault, 0); }
    int HasVariableMode() const { return named(&sDeviceDesc::variableMode, 0); }
    int HasVariableLimits() const { return named(&sDeviceDesc::variableLimits, 0); }
    int GetKindFeatureG(int kind) const;

    // Overrides the model index (the upload of a VISU target).
    void SetModelIndex(int model) { m_model = model; }
    void ShowLoadError(const QString& error) const;

private:
    int descInt(int offset, int fallback) const;
    unsigned descWord(int offset) const;
    void descPair(int offset, int pair[2], bool zeroWhenUnbound) const;
    int limit(int offset, int kind) const;
    int named(int32_t sDeviceDesc::*field, int fallback) const
    {
        return m_initialised ? m_desc->*field : fallback;
    }
    static std::vector<sMemoryArea> copyAreas(const sMemoryArea* list);
    const sKeyDefinition* keyDefinition(int index) const;
    template <typename Fn>
    Fn entry(const char* name) const;

    QString m_fileName;
    int m_model = -1;
    std::unique_ptr<Module> m_module;
    const sDeviceDesc* m_desc = nullptr;
    bool m_initialised = false;
    DevInitKeysFn m_initKeys = nullptr;
};

// Index into a limit group or the kind feature switches by object kind code: 5, 6 and 58
// the first value, 8 and 9 the second, 10 and 11 the third, 4711 the fourth, 4712 the
// fifth; -1 for any other kind.
int g_LimitGroupIndex(int kind);
// The bit of the feature word that a feature code selects; -1 for codes without one.
int g_FeatureBit(int code);
