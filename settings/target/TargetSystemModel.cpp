/*
 * Carries the choice of a panel model from the device libraries into a project. Init turns the
 * document's device list into entries and preselects the project's model; Select and Validate
 * follow the user's choice and touch the document's device only in the wizard; ApplyDevice writes
 * the choice into the project data. When the library or model has changed, ApplyDevice also
 * updates the window records and has ApplyDeviceKeys match the key rows to the new device. Init
 * has to run first, because the other steps work on its entries and document pointer.
 */
#include "TargetSystemModel.h"

#include "AppContext.h"
#include "CDaoUserRecordset.h"
#include "CDelete.h"
#include "CDeviceDll.h"
#include "CDeviceDllList.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "DocumentObjectDelete.h"
#include "FunctionDefinitions.h"
#include "LanguagePack.h"
#include "LanguagePackList.h"
#include "PrivateProfile.h"
#include "SharedVocabulary.h"
#include "TargetPcModel.h"
#include "TargetSystemChoice.h"
#include "UserMessages.h"

#include <QDate>

#include <algorithm>
#include <cctype>

namespace {

constexpr int DescriptionLength = 79;

void writeProjectInfo(CVisuDoc* doc)
{
    if (CDaoUserRecordset* set = doc->GetProjectInfoSet(); set && set->IsInit())
        set->Write(-2, &doc->projectInfo());
}

}  // namespace

// names, bindings and indices are parallel lists with one position per model. anyModel is set from
// the raw scan, before unusable devices are dropped, so it can be true while the returned list is
// empty.
QList<sTargetEntry> BuildTargetEntries(CDeviceDllList& list, bool* anyModel)
{
    QStringList names;
    QList<CDeviceDll*> bindings;
    QList<int> indices;
    list.Scan(&names, &bindings, &indices);
    if (anyModel)
        *anyModel = !names.isEmpty();
    QList<sTargetEntry> entries;
    // The list comes in descending order; putting each kept model at the head turns it round.
    for (int i = 0; i < names.size(); ++i) {
        CDeviceDll* device = bindings.value(i);
        if (!IsUsableDevice(device))
            continue;
        sTargetEntry entry;
        entry.fileName = names[i];
        entry.model = indices.value(i);
        entry.modelName = device->GetModelName();
        entry.description = device->GetModelDescription();
        entry.family = device->GetDeviceType();
        entry.colors = device->GetColorCount();
        entry.softkeys = device->GetSoftkeyCount();
        for (int key = 0, count = device->GetKeyCount(); key < count; ++key) {
            QRect place;
            if (device->GetKeyDefinition(key, &place, nullptr, nullptr, nullptr))
                entry.keys.append(place);
        }
        QRect display;
        device->GetDisplayRect(&display);
        entry.left = display.left();
        entry.top = display.top();
        entry.right = display.right();
        entry.bottom = display.bottom();
        const QString bitmap = device->GetPanelBitmap();
        if (!bitmap.isEmpty())
            entry.picture = findCaseBlind(list.folder() + u'/' + device->GetDeviceFolder(), bitmap);
        entries.prepend(entry);
    }
    return entries;
}

// The search starts at 1 because 0 is also the fallback: a match at the head and no match at all
// both give 0, so the caller cannot tell them apart.
int PreselectTargetEntry(const QList<sTargetEntry>& entries, const QString& name)
{
    for (int i = 1; i < entries.size(); ++i)
        if (entries[i].modelName == name)
            return i;
    return 0;
}

// 0xB3 gives 0x40, 0x95 gives 0x80, 0xA7 gives 0xC0, and a code outside 0x90 to 0xBF, such as
// 0x41, gives 0.
quint8 KeyExtForCode(quint8 code)
{
    if (code >= 0xB0 && code <= 0xBF)
        return 0x40;
    if (code >= 0x90 && code <= 0x9F)
        return 0x80;
    if (code >= 0xA0 && code <= 0xAF)
        return 0xC0;
    return 0;
}

int TargetSystemModel::Init(CVisuDoc* doc, TargetSheetMode sheetMode)
{
    m_doc = doc;
    mode = sheetMode;
    programFolder = appContext().programFolder;
    bool anyModel = false;
    entries = BuildTargetEntries(doc->deviceList(), &anyModel);
    if (!anyModel)
        DisplayUserMessage(targetsys::TextNoModels, 0, 0);
    hint = QStringLiteral("Please select a target system");
    chosenModelName = doc->projectInfo().TargetDevice.trimmed();
    selected = PreselectTargetEntry(entries, chosenModelName);
    // Without entries, selected is 0 but selectedEntry returns null, so the general hint stays.
    if (const sTargetEntry* entry = selectedEntry())
        hint = entry->description;
    return int(entries.size());
}

// The pointer leads into entries and holds only until that list is changed or rebuilt. Callers
// rely on null for an empty list or an index out of range.
const sTargetEntry* TargetSystemModel::selectedEntry() const
{
    return selected >= 0 && selected < entries.size() ? &entries[selected] : nullptr;
}

void TargetSystemModel::Select(int index)
{
    selected = index;
    const sTargetEntry* entry = selectedEntry();
    if (!entry)
        return;
    hint = SizeText(index);
    if (wizard())
        m_doc->deviceList().SelectDevice(entry->fileName, entry->modelName);
}

QString TargetSystemModel::SizeText(int index) const
{
    if (index < 0 || index >= entries.size())
        return {};
    const sTargetEntry& e = entries[index];
    return QStringLiteral("%1 - %2").arg(e.modelName,
                                         loadText(targetsys::TextSizeFormat)
                                             .arg(e.right - e.left)
                                             .arg(e.bottom - e.top)
                                             .arg(loadText(targetsys::TextPixels)));
}

bool TargetSystemModel::Validate()
{
    const sTargetEntry* entry = selectedEntry();
    if (!entry)
        return false;
    // The wizard's pages that follow read the chosen model from the document.
    if (wizard() && !m_doc->deviceList().FindDevice(entry->fileName, entry->modelName))
        return false;
    if (wizard())
        m_doc->deviceList().SelectDevice(entry->fileName, entry->modelName);
    return true;
}

int TargetSystemModel::ApplyDevice()
{
    const sTargetEntry* entry = selectedEntry();
    if (!entry || !m_doc)
        return -1;
    svCommon& info = m_doc->projectInfo();
    const QString oldLibrary = info.TargetDLL;
    info.TargetDLL = entry->fileName;
    // The library is compared without regard to case, the model name exactly. Choosing the same
    // pair again skips the windows and keys, so the project's key rows stay as they are.
    const bool unchanged = chosenModelName == entry->modelName
                           && oldLibrary.compare(info.TargetDLL, Qt::CaseInsensitive) == 0;
    if (!unchanged) {
        chosenModelName = entry->modelName;
        info.TargetDevice = entry->modelName;
        m_doc->deviceList().SelectDevice(info.TargetDLL, info.TargetDevice);
        for (int window = 1; window <= 15; ++window)
            if (UpdateWindowRecord(window, m_doc) < 0)
                break;
        info.StdobjID = 0;
    }
    // Has to come before ApplyDeviceKeys, which clears IsFirstTime; after it a new project would
    // get no creation date.
    if (info.IsFirstTime)
        info.CreationDate = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (!unchanged)
        ApplyDeviceKeys();
    info.IsFirstTime = 0;
    writeProjectInfo(m_doc);
    return 0;
}

// Brings the key rows in line with the device: a row whose key code the device still has is kept,
// a row without one is deleted, and a device key without a row gets a new one. Does nothing when
// the device or either recordset is missing.
void TargetSystemModel::ApplyDeviceKeys()
{
    CDeviceDll* device = m_doc ? m_doc->currentDevice() : nullptr;
    CDaoUserRecordset* keys = m_doc ? m_doc->recordset(TabFastKey) : nullptr;
    CDaoUserRecordset* functions = m_doc ? m_doc->recordset(TabFunct) : nullptr;
    if (!device || !keys || !functions)
        return;
    languageKey = FunctionLanguageKey(theLanguageDllList().Current().codeLetters);

    svFASTKEY defaults;
    keys->GetDefault(&defaults);
    // Hides the member of the same name: these are the device's keys, not the models.
    QList<sKeyEntry> entries;
    const int count = device->GetKeyCount();
    for (int n = 0; n < count; ++n) {
        sKeyEntry entry;
        entry.key = defaults;
        entry.key.Name.clear();
        unsigned char code = 0;
        device->GetKeyDefinition(n, &entry.rect, &entry.key.Name, &code, &entry.functionFile);
        entry.functionFile = entry.functionFile.trimmed();
        entry.key.Key = code;
        entry.key.KeyExt = KeyExtForCode(code);
        entry.key.FuncDesc = entry.functionFile;
        entries.append(entry);
    }

    svCommon& info = m_doc->projectInfo();
    QList<qint32> stale;
    if (info.IsFirstTime) {
        info.IsFirstTime = 0;
    } else {
        keys->Requery();
        svFASTKEY row;
        for (int rc = keys->Read(-2, &row); rc == 0; rc = keys->Read(-3, &row)) {
            if (row.CommonID <= 0)
                continue;
            // Only Key is compared. With device keys 0x90 and 0x91 and rows for 0x91 and 0xA0, the
            // 0x91 entry is dropped, the 0xA0 row becomes stale, and 0x90 is left to be added. A
            // second row for 0x91 would find its entry gone and become stale too.
            const auto same = std::find_if(entries.begin(), entries.end(),
                                           [&](const sKeyEntry& e) { return e.key.Key == row.Key; });
            if (same != entries.end())
                entries.erase(same);
            else
                stale.append(row.CommonID);
        }
    }
    // Deletion waits until the read loop is over, so the rows are not removed while they are being
    // walked.
    if (!stale.isEmpty()) {
        DocumentObjectDelete project(m_doc);
        CDelete deleter;
        deleter.Begin(&project, false, true, true);
        for (qint32 id : stale)
            deleter.DeleteByType(targetsys::KeyAssignmentType, id, false);
    }

    for (sKeyEntry& entry : entries) {
        svFUNCT function;
        function.ParentID = 0;
        function.ID = 0;
        function.FktID = 0;
        function.State = 0;
        function.State1 = 0;
        // The key refers to its function through ParentID. Without a function the key row is still
        // written, with the FktID from the defaults.
        if (LoadKeyFunction(entry, function)) {
            function.FktFile = entry.functionFile;
            entry.key.FktID = function.ParentID;
            functions->Write(0, &function);
        }
        entry.key.CommonID = m_doc->GetNewMasterID();
        entry.key.ID = 0;
        keys->Write(0, &entry.key);
    }
    if (CNameList* names = m_doc->nameList(TabFastKey))
        names->OnUpdate();
}

// Fills function from the key's file and gives it a new master id in ParentID. If the file is
// missing, FuncDesc keeps the file name set by the caller; if it is found, its description
// replaces that name, even when empty.
bool TargetSystemModel::LoadKeyFunction(sKeyEntry& key, svFUNCT& function)
{
    if (key.functionFile.isEmpty())
        return false;
    // Only inside the program's function folder.
    const QString folder = findCaseBlind(programFolder, QStringLiteral("FUNCT"));
    const QString path = folder.isEmpty() ? QString() : findCaseBlind(folder, key.functionFile);
    if (path.isEmpty()) {
        DisplayUserMessage(targetsys::TextFileMissing, 0, 0, key.functionFile);
        key.functionFile.clear();
        return false;
    }
    const PrivateProfile file(path);
    const QString description =
        file.getString(QStringLiteral("Function"), languageKey.isEmpty() ? QStringLiteral("GB") : languageKey, {},
                       DescriptionLength + 1);
    key.key.FuncDesc = description;
    function.Description = description;
    if (description.isEmpty())
        DisplayUserMessage(targetsys::TextNoFunctionText, 0, 0);
    const QString number = file.getString(QStringLiteral("Function"), QStringLiteral("Number")).trimmed();
    // Read as "%x": the leading hexadecimal digits.
    int digits = 0;
    // Eight digits at most keep the value within 32 bits. "1F" gives 31, "12z" stops after two
    // digits and gives 18, and no digits give 0.
    while (digits < number.size() && digits < 8 && isxdigit(number[digits].toLatin1()))
        ++digits;
    function.FktID = qint16(digits ? number.left(digits).toUInt(nullptr, 16) : 0);
    function.Index = 1;
    ReadFunctionConditions(path, function);
    function.ParentID = m_doc->GetNewMasterID();
    return true;
}

// Works on the masks already in the record, so the caller must set State and State1 first, as
// ApplyDeviceKeys does with 0.
void TargetSystemModel::ReadFunctionConditions(const QString& path, svFUNCT& function)
{
    const PrivateProfile file(path);
    quint32 low = quint32(function.State), high = quint32(function.State1);
    for (int i = 1; i < 64; ++i) {
        const QString section = QStringLiteral("Condition%1").arg(i);
        const QString value = file.getString(section, QStringLiteral("Value")).trimmed();
        // The sections must be numbered without a gap: if Condition2 has no Value, Condition3 is
        // not read. An unknown event, in contrast, is passed over and the reading goes on.
        if (value.isEmpty())
            break;
        const int event = FindFunctionEvent(value);
        if (event < 0)
            continue;
        SetEventBit(event, file.getString(section, QStringLiteral("Default")) == u"1", &low, &high);
    }
    function.State = qint32(low);
    function.State1 = qint32(high);
}
