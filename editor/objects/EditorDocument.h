#pragma once
// What draw objects and the page editor ask of the project: the record sets of their
// tables, the shared colour set, new object ids, the target panel's geometry and raster
// and the character sets of the language being edited. The program implements it over
// its project document; tests over a database made in code.
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class CCharSet;
class CDAOColorSet;
class CDAOStructSet;
class CDaoUserRecordset;
namespace dao {
class Database;
}

enum class EditorTable {
    StaLine, StaPag, Ftast, IdTab, Window, Bmib, Pmib, Scal, Tmib, TmibTab, TmibText, StaGraf, Gmib, GmibTab,
    Ddib, Field, Condition, Funct, RmibList, Amib, Dmib, Smib, DmibText, Multiplex, Collection, MibList, Pc
};

class EditorDocument {
public:
    virtual ~EditorDocument() = default;
    virtual CDaoUserRecordset* recordset(EditorTable table) = 0;
    virtual CDAOColorSet* colorSet() = 0;
    // The next id of the project's master-id counter; -1 when none can be given.
    virtual qint32 newMasterId() = 0;

    // --- the page editor's needs; the defaults answer "no project".
    virtual dao::Database* database() { return nullptr; }
    // Family of the target device: 1 TEXT, 2 GRAPHIC, 3 VISU, 4 IPC; 0 without one.
    virtual int deviceFamily() const { return 0; }
    // Window n of the target device as corners (left, top) - (right, bottom); empty without.
    virtual QRect deviceWindowRect(int window) const
    {
        (void)window;
        return {};
    }
    // The device's text and graphic raster steps; false when it has no raster.
    virtual bool deviceRaster(int* textStep, int* graphicStep) const
    {
        *textStep = *graphicStep = 0;
        return false;
    }
    // How many objects of a limit group the device allows on pages of a kind (0: none):
    // 'A' pictures and graphics, 'B' fields of kind 5, 'C' 6, 'D' 17, 'E' text lists (10),
    // 'F' graphic lists (12), 'G' touch fields (16), 'H' bar graphs (7), 'I' pointer
    // instruments (18), 'J' trend curves (8).
    virtual int deviceObjectLimit(char group, int pageKind) const
    {
        (void)group;
        (void)pageKind;
        return 0;
    }
    // 0-based index and name of the language being edited, and its character sets 0-3.
    virtual int languageIndex() const { return 0; }
    virtual QString languageName() const { return {}; }
    virtual CCharSet* charSet(int index) const
    {
        (void)index;
        return nullptr;
    }
    // The picture folders, the project's first (see PictureFolders).
    virtual QStringList pictureFolders() const { return {}; }
    // The target panel's number of colours; 0 without a device.
    virtual int deviceColorCount() const { return 0; }
    // The project's title for captions.
    virtual QString title() const { return {}; }
    virtual bool isWriteProtected() const { return false; }
    // The object lists show stored pages anew.
    virtual void refreshLists() {}

    // --- the field sub-objects' needs
    // The analog variables' set, through which scales count their limit objects.
    virtual CDAOStructSet* analogSet() { return nullptr; }
    // The longest text of a text list over the languages that go into the panel (at least 1).
    virtual int maxPromTextLength(qint32 textListId)
    {
        (void)textListId;
        return 1;
    }
    // The scale font of bar graphs ("Courier", 4 x 6).
    virtual CCharSet* scaleCharSet() const { return nullptr; }

    // --- the dynamic fields' needs
    // The counting set of an object kind ('A', 'D', 'S', list letters 'T', 'G', 'B', 'p',
    // 'H'); null where uses are not counted.
    virtual CDAOStructSet* countingSet(char type) { return type == 'A' ? analogSet() : nullptr; }
    // The project's switch: colour conditions count uses of their operands.
    virtual bool countsConditionUses() const { return false; }
    // Deletes a field's multiplex record (table code 132); 0 done.
    virtual int deleteMultiplex(qint32 id)
    {
        (void)id;
        return 0;
    }
};
