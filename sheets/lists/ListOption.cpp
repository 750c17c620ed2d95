/*
 * Keeps a yes/no option inside the comment text as one leading mark character. Stripping "mark +
 * Pump" gives "Pump" and option 1; applying option 1 to "Pump" puts the mark back.
 */
#include "ListOption.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "SchemaLists.h"

QString StripListOption(const QString& comment, int* option)
{
    const bool marked = comment.startsWith(ListOptionMark);
    if (option)
        *option = marked ? 1 : 0;
    return marked ? comment.mid(1) : comment;
}

QString ApplyListOption(const QString& comment, int option)
{
    if (option != 1 || comment.startsWith(ListOptionMark))
        return comment;
    return ListOptionMark + comment;
}

bool IsTextFlagSet(CVisuDoc* doc, qint32 id)
{
    CDaoUserRecordset* set = doc && id > 0 ? doc->recordset(TabTmib) : nullptr;
    svTMIB record;
    // The record read must carry the requested id, so a row with another CommonID counts as not
    // set.
    return set && set->Read(id, &record) == 0 && record.CommonID == id && record.Comment.startsWith(ListOptionMark);
}

bool IsGraphicFlagSet(CVisuDoc* doc, qint32 id)
{
    CDaoUserRecordset* set = doc && id > 0 ? doc->recordset(TabGmib) : nullptr;
    svGMIB record;
    return set && set->Read(id, &record) == 0 && record.CommonID == id && record.Comment.startsWith(ListOptionMark);
}
