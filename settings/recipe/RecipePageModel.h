#pragma once
// The recipe page without its window: one VRECIPE row, its number (a new recipe gets the
// first number no recipe uses), the head, the lock, the two variable pickers with their
// use counts, and the checks of a store (number 1..999 and unique, head 0..rows).
#include "CUpdateUseCount.h"
#include "SchemaMessages.h"

#include <QString>

class CVisuDoc;

class RecipePageModel {
public:
    enum State { Constructed = -2, Initialised = -1, Loaded = 0 };
    static constexpr int TemplateId = 440;
    static constexpr int IdName = 1725, IdGroup = 1688, IdComment = 1715, IdNumber = 1719, IdHead = 1724,
                         IdLock = 1720, IdNamePicker = 1729, IdAckPicker = 1728, IdOpenName = 1742,
                         IdOpenAck = 1721, IdList = 1738;
    static constexpr unsigned TextDefaultName = 41873, TextDuplicateNumber = 51855, TextRange = 51473,
                              TextNameTaken = 51210;

    // What the controls hold when the page stores.
    struct Typed {
        QString name;
        QString group;
        QString comment;
        qint32 number = 1;
        qint32 head = 0;
        bool lock = false;
        qint32 nameVariable = 0;     // 'S' picker
        qint32 acknowledge = 0;      // 'D' picker
    };

    int Init(CVisuDoc* doc);
    // id 0: the default row under a free default name. 0 or -1.
    int Read(qint32 id);
    // Another recipe chosen in the name combo (new-object mode keeps id 0). 0 or -1.
    int Load(qint32 id);
    // The values shown: number 0 as 1, and a page marked new counts up to a free number.
    void Show();
    // The first number from start on that no recipe has (999 at most).
    qint16 FindFreeNumber(qint16 start) const;
    // The recipe with that number other than this one; 0 when none.
    qint32 NumberHolder(qint16 number) const;
    // The save exchange: false with the message shown and *focus the control to go to.
    // *wantsStamp: the recipe has no stamp yet.
    bool Exchange(const Typed& typed, int rowCount, bool* wantsStamp, int* focus);
    // applyEnabled false writes nothing. id -1: the page's object id. 0 or -1.
    int Store(qint32 id, bool applyEnabled, bool newCommand);
    // -1 when missing, used or the delete failed; else 0.
    int Delete(qint32 id);
    void Cancel() { m_uses.Rollback(); }

    int state() const { return m_state; }
    qint32 objectId() const { return m_objectId; }
    void setObjectId(qint32 id) { m_objectId = id; }
    CUpdateUseCount& uses() { return m_uses; }
    CVisuDoc* document() const { return m_doc; }

    svRECIPE record;
    qint16 number = 1;
    qint16 head = 0;
    bool markedNew = false;
    bool changed = false;

private:
    CVisuDoc* m_doc = nullptr;
    CUpdateUseCount m_uses;
    qint32 m_objectId = 0;
    int m_state = Constructed;
    bool m_tracked = false;
};
