#pragma once
// The target system page without windows: the panel models the device libraries offer,
// the choice among them, and what a chosen model brings into the project (the target
// fields, the window records and the device's keys with their functions and conditions).
// CPageTargetSystem shows it; the target system sheet applies it.
#include "SchemaMessages.h"
#include "SchemaPages.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class CDeviceDllList;
class CVisuDoc;

namespace targetsys {
inline constexpr unsigned TextNoModels = 51603;
inline constexpr unsigned TextFileMissing = 51562;
inline constexpr unsigned TextNoFunctionText = 51561;
inline constexpr unsigned TextPixels = 8835;
inline constexpr unsigned TextNoProtocol = 89;
inline constexpr unsigned TextProtocolPort = 51810;
inline constexpr unsigned TextCaption = 51219;
inline constexpr unsigned TextStationCaption = 51584;
inline constexpr unsigned TextPorts = 10011;
// Our own: the size line under the model list and the name that names no object.
inline constexpr unsigned TextSizeFormat = 82900;
inline constexpr unsigned TextNoSuchObject = 82901;
inline constexpr unsigned TextNameTaken = 82902;
inline constexpr unsigned TextPageTarget = 82903;
inline constexpr unsigned TextPageConfiguration = 82904;
inline constexpr unsigned TextPageDriver = 82905;
inline constexpr unsigned TextPageAddresses = 82906;
inline constexpr unsigned TextPageLanguage = 82907;
inline constexpr unsigned TextPageSummary = 82908;
inline constexpr unsigned TextPageWindow = 82909;
inline constexpr unsigned TextPageFunctions = 82910;
inline constexpr unsigned TextNewProject = 82911;
// The key assignment's object type for the delete.
inline constexpr int KeyAssignmentType = 55;
inline constexpr int TargetObjectType = 53;
// The events the target's own functions add: OnInitPre, OnInitPost and OnInitSystem.
inline constexpr quint32 InitEvents = 0xE0000000u;
}  // namespace targetsys

// How the sheet is opened.
enum class TargetSheetMode { Open = 0, NewProject = 1, Properties = 2 };

struct sTargetEntry {
    QString fileName;
    int model = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    QString picture;  // the model's picture file, empty when it has none
    QString description;
    QString modelName;
    int family = 0;
    // What the drawn front shows when the library gives no picture.
    int colors = 0;
    int softkeys = 0;
    QList<QRect> keys;  // in the display's co-ordinates
};

struct sKeyEntry {
    QRect rect;
    qint32 reserved = 0;
    QString functionFile;
    svFASTKEY key;
};

// The usable models (file version 2) of the list, ascending by file name, then model index.
// *anyModel tells whether the list had any model at all.
QList<sTargetEntry> BuildTargetEntries(CDeviceDllList& list, bool* anyModel = nullptr);
// The first position from 1 onward whose model name equals name exactly; else 0.
int PreselectTargetEntry(const QList<sTargetEntry>& entries, const QString& name);
// [KeyExt] of a key code.
quint8 KeyExtForCode(quint8 code);

class TargetSystemModel {
public:
    // Builds the entries; with no model at all 51603 is shown. The entry count.
    int Init(CVisuDoc* doc, TargetSheetMode mode);

    bool wizard() const { return mode == TargetSheetMode::NewProject; }
    const sTargetEntry* selectedEntry() const;
    // A selection change: in the wizard the model becomes the document's device at once.
    void Select(int index);
    // "model - size" under the list.
    QString SizeText(int index) const;
    // The saving exchange: false without entries or selection; else the sheet's chosen
    // model name follows and the document's list is asked for the entry's device.
    bool Validate();
    // The chosen model into the project (target fields, windows, keys). 0, or -1.
    int ApplyDevice();
    void ApplyDeviceKeys();
    // The key's function definition into the function record; false when there is none.
    bool LoadKeyFunction(sKeyEntry& key, svFUNCT& function);
    // The conditions of a function file: bit n of [State]/[State1] for event n.
    static void ReadFunctionConditions(const QString& path, svFUNCT& function);

    CVisuDoc* document() const { return m_doc; }

    TargetSheetMode mode = TargetSheetMode::Properties;
    QList<sTargetEntry> entries;
    int selected = 0;
    QString chosenModelName;
    QString languageKey;
    QString hint;
    // The function folder of the program ("FUNCT" found case-blind in the program folder).
    QString programFolder;

private:
    CVisuDoc* m_doc = nullptr;
};
