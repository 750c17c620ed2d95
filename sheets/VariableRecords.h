#pragma once
// What the variable pages share when they store: the counting set of a table, the use of
// a group moved from one name to another, and the shared texts of digital variables
// (VDMIB_TEXT rows, counted by the variables that name them).
#include "CVisuDoc.h"
#include "ProjectSchema.h"
#include "SheetProtocol.h"

#include <QString>

#include <span>

class CDAOStructSet;
class CDaoUserRecordset;

inline constexpr int VariableNameWidth = 31;

// The document's set of a table that counts uses; null for any other.
CDAOStructSet* countingSet(CVisuDoc* doc, DocTable table);
// One use less for the group named from, one more for to; 0, or -1 when a counter failed.
int moveGroupUse(CVisuDoc* doc, const QString& from, const QString& to);

// The text row of id (id 0 or below: an empty row); 0, or -1 when it cannot be read.
int readDigitalText(CVisuDoc* doc, qint32 id, svDMIB_TEXT& row);
// One use less for the text row; it is withdrawn when no one uses it any more.
int releaseDigitalText(CVisuDoc* doc, qint32 id);
// How many digital variables name the text for state 0 (one query).
int countTextUsers(CVisuDoc* doc, qint32 textId);

// base made unique in set and cut to the name width; an empty base takes the text
// defaultText, or fallback when that is empty. base unchanged without a set.
QString uniqueVariableName(CDaoUserRecordset* set, const QString& base, unsigned defaultText, const QString& fallback);

// The field attributes the panel offers for a variable kind: the kind byte, then one 32-bit
// flag for each optional field (default value, access mode, limits), all offered until the
// panel's library says otherwise.
void initFieldAttributes(CVisuDoc* doc, quint8 kind, std::span<quint8> attributes);
// Whether the optional field item is offered; items the attributes do not cover always are.
bool fieldAttributeOffered(std::span<const quint8> attributes, int item);
// The class of the document's panel (0 without one).
int panelClass(const CVisuDoc* doc);

// A basic model becomes a new object under the typed name, made unique.
template <class Basic>
void turnBasicIntoNew(Basic& basic, const QString& typed)
{
    basic.command = SheetCommand::New;
    if (CVisuDoc* doc = basic.document())
        doc->setCurrentCommand(SheetCommand::New);
    basic.givenName = basic.UniqueName(typed);
    basic.typedName = basic.givenName;
    basic.modified = true;
}

// A basic model becomes a copy of the object it shows: stored nowhere yet, and everything
// the copy refers to is counted again at its first store.
template <class Basic>
void turnBasicIntoCopy(Basic& basic)
{
    basic.command = SheetCommand::New;
    if (CVisuDoc* doc = basic.document())
        doc->setCurrentCommand(SheetCommand::New);
    basic.record.UseCount = 0;
    basic.record.PVID = 0;
    basic.typedName = basic.UniqueName(basic.typedName);
    basic.givenName = basic.typedName;
    basic.record.Name.clear();
    basic.currentId = basic.storedId = 0;
    basic.storedPvId = 0;
    basic.storedGroup.clear();
    basic.modified = true;
}
