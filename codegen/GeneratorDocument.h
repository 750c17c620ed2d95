#pragma once
// What a generation run needs of the project document. The project document implements
// this; tests use a fixture. The generator keeps no project state of its own beyond a run.
#include "device_api.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class CDeviceDll;
namespace dao {
class Database;
}

// The 33 bytes written behind the two area lists of MemoryAreas.sys.
using AreaTrailer = std::array<uint8_t, 33>;

// One entry of a use map the consistency update leaves for the run: an owner or object id
// and the number of references the update counted for it.
struct OwnerMapEntry {
    int32_t id = 0;
    int64_t uses = 0;
};

// The project-info values the run header takes.
struct GeneratorProjectInfo {
    int32_t startPageId = 0;
    int32_t errorPageId = 0;
    int32_t alarmObjId = 0;
    int32_t modeId = 0;
    int32_t hupeId = 0;
    int32_t lampeId = 0;
    int32_t anker02Id = 0;
    int32_t anker03Id = 0;
    int32_t anker04Id = 0;
    int32_t anker05Id = 0;
    int32_t anker10Id = 0;
    int32_t anker11Id = 0;
    int32_t anker12Id = 0;
    int32_t anker13Id = 0;
    int32_t anker14Id = 0;
    QString version;         // [Version]
    QString machineText;     // [MachineText], written in the first language's code page (20 bytes)
};

class GeneratorDocument {
public:
    virtual ~GeneratorDocument() = default;

    // The project folder: the output folder of every run.
    virtual QString projectFolder() const = 0;
    // The project name.
    virtual QString title() const = 0;
    // The project's panel model, or none.
    virtual CDeviceDll* currentDevice() const = 0;
    // The document's own copies of the device's two area lists, each ending with a record
    // of size 0. The generator changes the records in place (used bytes, flags, state), so
    // they keep what the last run or file read left in them; the document copies them
    // anew from the device when its panel model changes.
    virtual std::vector<sMemoryArea>& applicationAreas() = 0;
    virtual std::vector<sMemoryArea>& bankAreas() = 0;
    virtual AreaTrailer& areaTrailer() = 0;
    // The byte the document keeps after the trailer: the protocol code of driver line 0 as
    // the driver-line table last copied it.
    virtual void setDriverLineCopy(uint8_t /*code*/) {}
    virtual void setDriverVersion(uint32_t version) = 0;

    // Bit 0 of the project-info [SortFlag].
    virtual bool bankMode() const = 0;
    virtual void setBankMode() = 0;
    virtual GeneratorProjectInfo projectInfo() const = 0;
    // [Anker18ID] of the project info: date and time of the last run.
    virtual void setGenerationStamp(uint32_t stamp) = 0;
    // The four download languages (1 to 32; anything else is set to -1 by the run).
    virtual std::array<int16_t, 4>& downloadLanguages() = 0;
    virtual void setPictureBlockSize(int size) = 0;
    // "Grafic_MODE" of Project.ini, section "Color", read when the project was loaded.
    virtual int graficMode() const = 0;
    // The code page of texts written for the panel when no language font names one.
    virtual int panelCodePage() const = 0;
    // The substitution tables of font faces, read in this order (fontsubst.ini of the
    // program folder, the program settings); later entries win.
    virtual QStringList fontSubstituteFiles() const { return {}; }
    // The project database the table emitters read through their own record sets (and
    // write, for the few rows a run reorders); null without one: every table is missing.
    virtual dao::Database* projectDatabase() { return nullptr; }
    // The function groups ([ParentID] of VFUNCT) the consistency update just before the
    // run found in use, in the order of its function use map.
    virtual QList<int32_t> usedFunctionGroups() const { return {}; }
    // The consistency update's use map of a table code, in its entry order: the owners
    // ([ParentID]) of the variable lists (130), scales (135) and softkey bars (136), and
    // the multiplex objects (132). Walkers stop at an id of 0 or below and skip entries
    // with no uses; the order is the order of the generated groups.
    virtual std::vector<OwnerMapEntry> ownerMap(int /*tableCode*/) const { return {}; }
    // The program's folder (its "Grafic" folder holds the shared pictures); empty for none.
    virtual QString programFolder() const { return {}; }
    // The longest text of a text list in the download languages, at least 1, in bytes of
    // each language's code page (codePageOf answers it for a language number, 1 to 32).
    virtual int longestListText(int32_t /*listId*/, const std::function<int(int language)>& /*codePageOf*/)
    {
        return 1;
    }
    // "GenerateInvisibleFields" of section "Flags" in the program settings (default 0),
    // and writing it.
    virtual int generateInvisibleFields() const { return 0; }
    virtual void setGenerateInvisibleFields(int /*value*/) {}
    // Saves the project; 0 when saved.
    virtual int save() = 0;
    // The document's busy flag while its code is generated.
    virtual void setGenerating(bool generating) = 0;

    // Program settings read by the run: "Codeinfo" (read at start-up) and "ShowWarning"
    // of section "Flags", and the check messages the user switched off.
    virtual bool codeInfoEnabled() const = 0;
    virtual bool showWarnings() const = 0;
    virtual QList<int> suppressedCheckMessages() const = 0;
    // The program's version text ("03.12.07a").
    virtual QString programVersionText() const = 0;
    // The branding's company identifier (one byte).
    virtual int companyIdentifier() const = 0;
};
