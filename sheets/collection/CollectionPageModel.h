#pragma once
// The collection page without its window: a collection's elements (VMIBLIST rows) and,
// when the page is embedded in the sheet of a dynamic field or trend curve, the owner's
// multiplex record (index variable, named collection or unnamed element list). Reads,
// checks and stores in one savepoint with the use counts of the elements, the index
// variable and the collection; Cancel takes the uses of the edit back.
//
//     MibListRows rows;                       // the element list control's rows
//     CollectionPageModel page(rows);
//     page.Init(doc, false, 'A');  page.Read(fieldId);
//     page.AddElements({a, b, c});
//     if (page.CheckData()) page.Store(fieldId);
#include "CUpdateUseCount.h"
#include "MibListRows.h"
#include "SchemaVariables.h"

#include <QList>
#include <QString>

class CVisuDoc;

class CollectionPageModel {
public:
    static constexpr int TemplateId = 13102;
    static constexpr int IdName = 1725, IdGroup = 1688, IdComment = 1715, IdElementType = 1743, IdSource = 1750,
                         IdElements = 1722, IdAdd = 1740, IdRemove = 1741, IdOpenSource = 1744,
                         IdOpenIndex = 1794, IdIndexType = 1745, IdIndexVariable = 1726;
    static constexpr unsigned TextDefaultName = 41800, TextCaption = 41801, TextSourceHeader = 51447,
                              TextElementHeader = 41859, TextEmpty = 51495, TextDigitalIndex = 51496,
                              TextDigitalIndexType = 51501, TextChangeType = 51502;

    explicit CollectionPageModel(MibListRows& elements);

    // The default letter is taken only when the page is embedded.
    int Init(CVisuDoc* doc, bool standAlone, char defaultType);
    // Stand-alone: a collection id; embedded: the owner's id. 0 or -1.
    int Read(qint32 id);
    // id as for Read; -1 the id read. 0, or -1 with nothing written and the counts as
    // before the store.
    int Store(qint32 id);
    // Reads the collection of that id (also when embedded, keeping the owner).
    int Reload(qint32 collectionId);
    // Re-reads what was read and takes the uses of the edit back.
    void Cancel();
    // Embedded: the page as read, for a copy of its owner that is not stored yet. The
    // copy's store counts the collection and the index variable itself and writes an
    // unnamed list of its own; the source's list and counts stay as they are.
    void DetachFromOwner();
    void GetFirstElement(char* type, qint32* id) const;

    // Editing.
    void AddElements(const QList<qint32>& ids);
    int RemoveElements(const QList<int>& rows);
    // Question 51502; false when the user kept the old type.
    bool ChangeElementType(char letter);
    // 'D' warns with 51501.
    void ChangeIndexType(char letter);
    void SetIndexVariable(qint32 id);
    // The name typed or chosen; an existing collection's name loads it (embedded).
    void SetName(const QString& text);
    // The data check of a store: false with the focus control in *control.
    bool CheckData(int* control = nullptr);
    // Stand-alone, from the name combo: a new collection in place of the shown one (its
    // edit's uses taken back), or the shown one's elements as a new collection under a
    // unique name; either is written under a new id at the next store.
    void TurnIntoNew();
    void CopyAsNew();

    bool standAlone() const { return m_standAlone; }
    void setInOwnSheet(bool on) { m_inOwnSheet = on; }
    bool elementTypeEnabled() const { return !m_standAlone || collection.UseCount <= 0; }
    qint32 collectionId() const { return m_collectionId; }
    qint32 ownerId() const { return m_ownerId; }
    qint32 storedId() const { return m_storedId; }
    bool isNamed() const { return !name.trimmed().isEmpty(); }
    MibListRows& elements() { return m_elements; }
    CUpdateUseCount& uses() { return m_uses; }
    CVisuDoc* document() const { return m_doc; }
    // The collection id of a name in the project, 0 when none.
    qint32 FindCollection(const QString& text) const;

    QString name;
    QString group;
    QString comment;
    char elementType = 'A';
    char indexType = 'A';
    qint32 indexId = 0;
    bool changed = false;
    svCOLLECTION collection;
    svMULTIPLEX multiplex;

private:
    int readCollection(qint32 collectionId, bool trackUse);
    int fillElements(long parent);
    QString uniqueDefaultName() const;

    MibListRows& m_elements;
    CUpdateUseCount m_uses;
    CVisuDoc* m_doc = nullptr;
    bool m_standAlone = false;
    bool m_inOwnSheet = false;
    qint32 m_ownerId = 0;
    qint32 m_readId = 0;         // the id Read was given
    qint32 m_collectionId = 0;   // the collection shown (0 new or unnamed)
    qint32 m_countedCollection = 0;  // the collection whose use the owner holds
    qint32 m_countedIndex = 0;   // the index variable whose use the owner holds
    char m_countedIndexType = 'A';
    long m_unnamedParent = 0;    // parent of the owner's unnamed list as read
    qint32 m_storedId = -1;
};
