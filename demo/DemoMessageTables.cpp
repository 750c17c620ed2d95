/*
 * Moves three existing error messages onto the fault array of the station PLC_Boiler. The station
 * row leads to the array's connection row, whose id each message then takes, and the array's use
 * count grows by one per message.
 */
#include "DemoMessageTables.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "DemoSteps.h"
#include "Filter.h"
#include "ProjectSchema.h"

bool AddDemoMessageTables(const QString& databasePath, QString* error)
{
    const std::unique_ptr<dao::Database> db = OpenDemoDatabase(databasePath, error);
    if (!db)
        return false;
    CDaoUserRecordset stations(VSTATION_Def, db.get());
    svSTATION station;
    // A station that exists but has no array id yet fails here too, so the station's arrays must
    // be in place before this step.
    if (stations.Find(dao::Filter::equals(u"[Name]", QStringLiteral("PLC_Boiler")), &station) != 0
        || station.FaultBitArrayPCID <= 0)
        return DemoFail(error, QStringLiteral("the demo station PLC_Boiler has no fault array"));
    CDaoUserRecordset pcs(VPC_Def, db.get());
    svPC faults;
    if (pcs.Read(station.FaultBitArrayPCID, &faults) != 0)
        return DemoFail(error, QStringLiteral("the demo station's fault array is missing"));

    // Each message keeps its own bit offset (0, 1 and 2): no two share a bit.
    CDaoUserRecordset messages(VERRORMSG_Def, db.get());
    for (const char* name : {"Overheat", "LowPressure", "BoilerAlarm"}) {
        svERRORMSG message;
        if (messages.Find(dao::Filter::equals(u"[Name]", QString::fromLatin1(name)), &message) != 0)
            return DemoFail(error, QStringLiteral("the demo project has no error message %1").arg(name));
        // Only the reference to the array changes; the rest of the message row is written back as
        // read.
        message.PVID = faults.CommonID;
        if (messages.Write(message.CommonID, &message) != 0)
            return DemoFail(error, QStringLiteral("cannot put the error message %1 on the fault array").arg(name));
        ++faults.UseCount;
    }
    // The count was raised in memory only. Starting from 1, three messages make it 4, stored in
    // one write after the loop.
    if (pcs.Write(faults.CommonID, &faults) != 0)
        return DemoFail(error, QStringLiteral("cannot count the fault array's messages"));
    return true;
}
