#pragma once
// What the pages of the list sheets share: their texts, and the general pages' name and
// group combos with the name-combo messages (pick another object, new, copy).
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"

#include <QString>

#include <functional>

class CCBObjektName;
class CNameList;
class CVisuDoc;

namespace ListText {
inline constexpr unsigned General = 81610, Entries = 81611, Name = 81612, Group = 81613, Comment = 81614,
                          Number = 81615, Option = 81616, Option0 = 81617, Option1 = 81618, Text = 81619,
                          Reference = 81620, EditLanguage = 81621, ReferenceLanguage = 81622, First = 81623,
                          Last = 81624, Pictures = 81625, Folder = 81626, Sizable = 81627, SizeFormat = 81628,
                          Font = 81629, Characters = 81630, Add = 81631, Remove = 81632, CharacterHeader = 81633,
                          CharTable = 81635, NewEntry = 51536;
}

// A general page whose name (1725) and group (1688) are object-name combos. The sheet
// answers the combo's messages through the three hooks and reads the page's changes
// through hasChanges.
class ListGeneralPage : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int IdName = 1725, IdGroup = 1688;
    ListGeneralPage(int templateId, QWidget* parent);

    // Shows the object's name and group; names: the objects of the sheet's own kind, which
    // the combo offers; tableNames: every object of the table, which no other may share a
    // name with.
    void fillNames(CVisuDoc* doc, CNameList* names, CNameList* tableNames, const QString& name, qint32 id,
                   const QString& group);
    // Checks both combos (the framework's messages, focus on the failing one); false keeps
    // the page.
    bool takeNames(qint32 ownId, QString* name, QString* group);
    CCBObjektName* nameCombo() const { return m_name; }
    CCBObjektName* groupCombo() const { return m_group; }

    std::function<void(qint32)> loadObject;
    std::function<void()> newObject;
    std::function<void()> copyObject;
    std::function<bool()> hasChanges;

    // The hooks of a sheet whose model loads, starts anew and copies, and whose second page
    // shows the object's rows; refill shows the model on both pages.
    template <class Model>
    void connectSheet(Model& model, ObjectPage* rows, std::function<void()> refill)
    {
        loadObject = [this, &model, rows, refill](qint32 id) {
            model.Load(id);
            refill();
            SetModified(false);
            rows->SetModified(false);
        };
        newObject = [&model, refill] {
            model.TurnIntoNew();
            refill();
        };
        copyObject = [&model, refill] {
            model.CopyAsNew();
            refill();
        };
        hasChanges = [this, rows] { return IsModified() || rows->IsModified(); };
    }

    void OnObjSelEndOk(long id, int controlId) override;
    bool OnObjCheckChange(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;
    void OnObjNewObj(long value, int controlId) override;
    void OnObjCopyAsObj(long id, int controlId) override;

protected:
    void changed();

    CCBObjektName* m_name;
    CCBObjektName* m_group;
    CNameList* m_tableNames = nullptr;
    bool m_filling = false;
};
