/*
 * Serves the code generator with project data, settings and two memory-area lists that it may
 * change in place. The lists are copies taken from the current device; each access first checks
 * whether the panel model has changed and copies them anew if so. Otherwise they keep their
 * contents from one run to the next. Setters for the bank mode and the generation stamp change the
 * project info in memory and mark the document modified, so a later save is needed to store them.
 */
#include "DocumentGenerator.h"

#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "AppContext.h"
#include "CodePage.h"
#include "Company.h"
#include "DocumentSave.h"
#include "UserMessages.h"
#include "FontSubstitutes.h"
#include "LongestListText.h"
#include "ProgramOptions.h"
#include "ProgramSettings.h"
#include "ProgramVersionText.h"
#include "SettingsKeys.h"
#include "UpdateUseMaps.h"

#include <QDir>

namespace {

// Texts of a language without a usable first font: Windows Latin-1.
constexpr int PanelCodePage = 1252;

}  // namespace

// Copies the areas at once, so the lists match the device before the generator first asks for
// them.
DocumentGenerator::DocumentGenerator(CVisuDoc& document) : m_document(document) { followDevice(); }

QString DocumentGenerator::projectFolder() const { return m_document.GetProjectFolder(); }

QString DocumentGenerator::title() const { return m_document.GetProjectName(); }

CDeviceDll* DocumentGenerator::currentDevice() const { return m_document.currentDevice(); }

// The pointer alone does not prove that the model is the same: the same address may come to hold
// another library or model index, so both are compared too. If there was no device before and
// there is none now, the empty lists stay valid.
void DocumentGenerator::followDevice()
{
    const CDeviceDll* device = m_document.currentDevice();
    if (m_areasCopied && device == m_areasDevice &&
        (!device || (device->GetFileName() == m_areasLibrary && device->GetModelIndex() == m_areasModel)))
        return;
    copyAreasFromDevice();
}

// Discards whatever state a run has put into the lists. The device, library and model are noted
// along with the copies, because followDevice compares against them. Without a device the lists
// are empty and the model is -1.
void DocumentGenerator::copyAreasFromDevice()
{
    const CDeviceDll* device = m_document.currentDevice();
    m_applications = device ? device->CopyApplicationAreas() : std::vector<sMemoryArea>();
    m_banks = device ? device->CopyBankAreas() : std::vector<sMemoryArea>();
    m_areasDevice = device;
    m_areasLibrary = device ? device->GetFileName() : QString();
    m_areasModel = device ? device->GetModelIndex() : -1;
    m_areasCopied = true;
    m_areasAsDescribed = true;
}

// The reference is to a member list, so changes made through it persist. A later access after a
// change of panel model replaces the contents, so pointers to single areas must not be held across
// such a change.
std::vector<sMemoryArea>& DocumentGenerator::applicationAreas()
{
    followDevice();
    return m_applications;
}

std::vector<sMemoryArea>& DocumentGenerator::bankAreas()
{
    followDevice();
    return m_banks;
}

// Bank mode is the lowest bit of SortFlag, so 5 means on and 4 means off; the other bits do not
// matter here.
bool DocumentGenerator::bankMode() const { return (m_document.projectInfo().SortFlag & 1) != 0; }

// Saved with the project; the run that asked for it is not, so the flag reaches the
// database with the next save.
void DocumentGenerator::setBankMode()
{
    // Sets the lowest bit and leaves the others: 4 becomes 5, and 5 stays 5. The cast is needed
    // because the OR is computed as int.
    m_document.projectInfo().SortFlag = qint16(m_document.projectInfo().SortFlag | 1);
    m_document.SetModifiedFlag(true);
}

GeneratorProjectInfo DocumentGenerator::projectInfo() const
{
    const svCommon& c = m_document.projectInfo();
    GeneratorProjectInfo info;
    info.startPageId = c.StartPageID;
    info.errorPageId = c.ErrorPageID;
    info.alarmObjId = c.AlarmObjID;
    info.modeId = c.ModeID;
    info.hupeId = c.HupeID;
    info.lampeId = c.LampeID;
    info.anker02Id = c.Anker02ID;
    info.anker03Id = c.Anker03ID;
    info.anker04Id = c.Anker04ID;
    info.anker05Id = c.Anker05ID;
    info.anker10Id = c.Anker10ID;
    info.anker11Id = c.Anker11ID;
    info.anker12Id = c.Anker12ID;
    info.anker13Id = c.Anker13ID;
    info.anker14Id = c.Anker14ID;
    info.version = c.Version;
    info.machineText = c.MachineText;
    return info;
}

void DocumentGenerator::setGenerationStamp(uint32_t stamp)
{
    // The field is signed, so a stamp above 0x7FFFFFFF is stored as a negative number with the
    // same bits. Compare it as unsigned after reading.
    m_document.projectInfo().Anker18ID = qint32(stamp);
    m_document.SetModifiedFlag(true);
}

// The languages of the four download slots as the document holds them now.
std::array<int16_t, 4>& DocumentGenerator::downloadLanguages()
{
    // Slots count from 1 and the array from 0, so slot 4 lands at index 3. The array is refilled
    // on each call, so changes made through the returned reference do not reach the document and
    // are lost at the next call.
    for (int slot = 1; slot <= 4; ++slot)
        m_languages[size_t(slot - 1)] = m_document.promLanguage(slot);
    return m_languages;
}

int DocumentGenerator::graficMode() const { return m_document.graficMode(); }

int DocumentGenerator::panelCodePage() const { return PanelCodePage; }

QStringList DocumentGenerator::fontSubstituteFiles() const
{
    return {QDir(appContext().programFolder).filePath(QString::fromLatin1(fonts::FontSubstitutes::FileName)), ProgramSettings::file()};
}

dao::Database* DocumentGenerator::projectDatabase() { return m_document.GetDatabase(); }

QList<int32_t> DocumentGenerator::usedFunctionGroups() const { return m_document.usedFunctionGroups(); }

std::vector<OwnerMapEntry> DocumentGenerator::ownerMap(int tableCode) const { return UpdateUseMap(&m_document, tableCode); }

QString DocumentGenerator::programFolder() const { return appContext().programFolder; }
int DocumentGenerator::longestListText(int32_t listId, const std::function<int(int language)>& codePageOf)
{
    return GetLongestListText(m_document, listId, codePageOf);
}

int DocumentGenerator::generateInvisibleFields() const
{
    return ProgramSettings::getInt(SettingsKeys::Flags, SettingsKeys::GenerateInvisibleFields,
                                   SettingsKeys::DefaultGenerateInvisibleFields);
}

void DocumentGenerator::setGenerateInvisibleFields(int value)
{
    ProgramSettings::writeInt(SettingsKeys::Flags, SettingsKeys::GenerateInvisibleFields, value);
}

// Gives 0 only if SaveDocument succeeds and no error was counted meanwhile; otherwise -1. The
// counter has to exist before the save starts, or errors raised during it would be missed.
int DocumentGenerator::save()
{
    // A save whose backup copy could not be written is a failed write of the run as well;
    // the command's first error box stays its only one.
    const FirstErrorOnly errors;
    return SaveDocument(m_document) == 0 && errors.errors() == 0 ? 0 : -1;
}

void DocumentGenerator::setGenerating(bool generating) { m_document.setGenerating(generating); }

bool DocumentGenerator::codeInfoEnabled() const { return programOptions().codeInfo != 0; }

bool DocumentGenerator::showWarnings() const
{
    return ProgramSettings::getInt(SettingsKeys::Flags, SettingsKeys::ShowWarning, SettingsKeys::DefaultShowWarning) !=
           0;
}

QList<int> DocumentGenerator::suppressedCheckMessages() const { return programOptions().ignoredWarnings; }

QString DocumentGenerator::programVersionText() const { return ProgramVersionText(); }

int DocumentGenerator::companyIdentifier() const { return g_GetCompanyIdentifier(); }
