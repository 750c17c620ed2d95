#include "ClipCollectSupport.h"

#include "ProjectSchema.h"

namespace clipcollect {

namespace {

template <class Row>
void keepVariableRows(ClipboardDocument& doc, const TableDefinition& def, const QSet<qint32>& ids)
{
    QSet<qint32> plc;
    keepRowsOf<Row>(doc, def, ids, [&plc](const Row& row) {
        if (row.PVID > 0)
            plc.insert(row.PVID);
    });
    keepRowsOf<svPC>(doc, VPC_Def, plc, [](const svPC&) {});
}

}  // namespace

void keepObjectRows(ClipboardDocument& doc, int kind, const QSet<qint32>& ids)
{
    switch (kind) {
    case 20:
    case 22:
        keepVariableRows<svDMIB>(doc, VDMIB_Def, ids);
        break;
    case 23:
        keepVariableRows<svAMIB>(doc, VAMIB_Def, ids);
        break;
    case 25:
        keepVariableRows<svSMIB>(doc, VSMIB_Def, ids);
        break;
    default:
        break;
    }
}

qint32 idAfterLetter(QStringView text)
{
    if (text.size() < 2)
        return 0;
    qsizetype i = 1;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    while (i < text.size() && text[i].isDigit() && i - start < 11)
        ++i;
    bool ok = false;
    const qint64 v = text.mid(start, i - start).toLongLong(&ok);
    return ok && v >= INT32_MIN && v <= INT32_MAX ? qint32(v) : 0;
}

}  // namespace clipcollect
