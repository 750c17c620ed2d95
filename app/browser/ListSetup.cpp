/*
 * Gathers what an object list needs before it can load: the node's description, the project
 * values, the station filter and the column layout with its captions. BuildListSetup works in
 * stages and returns false at the first one that does not apply, leaving the results of the
 * earlier stages in place.
 */
#include "ListSetup.h"

#include "CDaoUserRecordset.h"
#include "ExtraColumn.h"
#include "LanguagePack.h"
#include "ListNodes.h"
#include "PortTypes.h"
#include "ProjectSchema.h"

#include <limits>

qint32 StationParentForNode(dao::Database* db, int nodeType)
{
    // Serves as a filter value that no row matches, so a failed lookup gives an empty station list
    // and not an unfiltered one.
    constexpr qint32 kNone = std::numeric_limits<qint32>::max();
    if (!db)
        return kNone;
    CDaoUserRecordset ports(VPORT_Def, db);
    ports.SetDisplayMode(0);
    svPORT port;
    if (ports.FindTable() < 0 || ports.Find(QStringLiteral("[PortType]"), long(g_GetPortType(nodeType)), &port, false) != 0 ||
        port.DriverID <= 0)
        return kNone;
    CDaoUserRecordset drivers(VDRIVER_Def, db);
    drivers.SetDisplayMode(0);
    svDRIVER driver;
    if (drivers.FindTable() < 0 || drivers.Read(port.DriverID, &driver) != 0)
        return kNone;
    return driver.StationID;
}

bool BuildListSetup(int nodeType, const ListContext& context, ListLayoutStore& layouts, ObjectListSetup* setup,
                    svListStruct* layout)
{
    *setup = ObjectListSetup();
    setup->db = context.db;
    setup->nodeType = nodeType;
    setup->spec = ListNodeFor(nodeType);
    setup->deviceFamily = context.deviceFamily;
    setup->startPageId = context.startPageId;
    setup->errorPageId = context.errorPageId;
    // Language numbers count from 1 and the index from 0; numbers outside 1 to 32 are clamped, so
    // 0 gives index 0 and 40 gives index 31.
    setup->languageIndex = qBound(0, context.languageNumber - 1, 31);
    setup->projectFolder = context.projectFolder;
    setup->serviceFlag = context.serviceFlag;
    if (setup->spec.kind != ListNodeKind::Objects || !context.db)
        return false;
    if (setup->spec.stationList)
        setup->parentFilter = StationParentForNode(context.db, nodeType);

    if (!layouts.read(setup->spec.layout, layout))
        return false;
    const QString captions = loadText(setup->spec.captionList);
    // The captions go into the record before the device test, so the caller gets a complete layout
    // record even when the list itself stays empty.
    layout->FieldName = captions;
    // Without a device the list stops here: no columns, no rows.
    if (!context.hasDevice)
        return false;
    const bool extra = HasExtraColumn(nodeType, context.deviceFamily);
    const QString extraCaption = extra ? loadText(ExtraColumnCaption(nodeType)) : QString();
    // -1 means no limit beyond the record's own count.
    const int columnLimit = nodeType == 56 && context.deviceFamily == 1 ? 3 : -1;
    setup->layout =
        ReadListLayout(*layout, *setup->spec.table, captions, columnLimit, extra ? &extraCaption : nullptr);
    return true;
}
