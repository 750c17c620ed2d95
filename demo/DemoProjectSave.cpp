#include "DemoProjectSave.h"

#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "DemoSteps.h"
#include "Filter.h"
#include "ProjectSchema.h"
#include "TransferServices.h"

#include <QFile>

bool SaveDemoProject(const QString& databasePath, const QString& programFolder, QString* error)
{
    std::unique_ptr<dao::Database> db = OpenDemoDatabase(databasePath, error);
    if (!db)
        return false;
    // The demo's PLC connections were made on the boiler's station: the save keeps it as
    // the default station, which the Excel import gives to rows without one.
    svDRIVER driver;
    svSTATION station;
    {
        CDaoUserRecordset drivers(VDRIVER_Def, db.get()), stations(VSTATION_Def, db.get());
        if (drivers.Find(dao::Filter::equals(u"[Name]", QStringLiteral("Driver_COM1")), &driver) != 0
            || stations.Find(dao::Filter::equals(u"[Name]", QStringLiteral("PLC_Boiler")), &station) != 0)
            return DemoFail(error, QStringLiteral("the demo project has no station PLC_Boiler on Driver_COM1"));
    }
    QString backup, backupIni;
    {
        CVisuDoc doc(programFolder);
        if (!doc.AttachProject(std::move(db)))
            return DemoFail(error, QStringLiteral("cannot load %1 as a project").arg(databasePath));
        doc.plcDrivers().SetLastStation(driver.CommonID, station.ID);
        if (doc.DoFileSave() != 1)
            return DemoFail(error, QStringLiteral("cannot save %1").arg(databasePath));
        backup = doc.GetBackupPath();
        backupIni = doc.GetBackupIniPath();
    }
    // A new project has no earlier state to go back to: the save's backups are not shipped.
    for (const QString& file : {backup, backupIni})
        if (!file.isEmpty())
            QFile::remove(file);
    return true;
}
