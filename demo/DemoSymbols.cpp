/*
 * Finds the demo project's station and driver by name, writes one symbol into the station's symbol
 * database, then adds a connection row to the project that refers to that symbol. The station's
 * name and the project's path decide where the symbol file lies, and the ids of station and driver
 * link the new row. The symbol comes first because the row copies its offset and status.
 */
#include "DemoSymbols.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "DemoSteps.h"
#include "Filter.h"
#include "ProjectSchema.h"
#include "SymbolDatabase.h"
#include "SymbolFiles.h"

#include <QFileInfo>

bool AddDemoSymbols(const QString& databasePath, QString* error)
{
    const std::unique_ptr<dao::Database> db = OpenDemoDatabase(databasePath, error);
    if (!db)
        return false;
    CDaoUserRecordset stations(VSTATION_Def, db.get());
    svSTATION station;
    if (stations.Find(dao::Filter::equals(u"[Name]", QStringLiteral("PLC_Boiler")), &station) != 0)
        return DemoFail(error, QStringLiteral("the demo project has no station PLC_Boiler"));
    CDaoUserRecordset drivers(VDRIVER_Def, db.get());
    svDRIVER driver;
    if (drivers.Find(dao::Filter::equals(u"[Name]", QStringLiteral("Driver_COM1")), &driver) != 0)
        return DemoFail(error, QStringLiteral("the demo project has no driver on COM1"));

    const QFileInfo file(databasePath);
    // For /x/Demo.mdb this gives /x/Demo/; only the last suffix is dropped, so A.B.mdb gives A.B/.
    const QString folder = file.absolutePath() + u'/' + file.completeBaseName() + u'/';
    const QString symbolPath = SymbolDatabasePath(folder, station.Name);
    if (!QFileInfo::exists(symbolPath) && !CreateSymbolDatabase(symbolPath))
        return DemoFail(error, QStringLiteral("cannot make %1").arg(symbolPath));
    svSymbol level;
    {
        dao::Error openError;
        // The inner block closes the symbol database before the project is written; level is
        // declared outside because its values are needed below.
        const std::unique_ptr<dao::Database> symbols = OpenSymbolDatabase(symbolPath, &openError);
        if (!symbols)
            return DemoFail(error, QStringLiteral("cannot open %1").arg(symbolPath));
        CDaoUserRecordset offsets(Symbol_Offs_Def, symbols.get());
        level.Symbolname = QStringLiteral("Level_Raw");
        level.Adr_Type = -1;
        level.Adr_Base = -1;
        level.Adr_Offs = 20;
        level.Adr_Frmt = -1;
        level.Adr_Bit = -1;
        if (offsets.Write(0, &level) != 0)
            return DemoFail(error, QStringLiteral("cannot write the demo symbol"));
    }

    CDaoUserRecordset info(VCOMMON_Def, db.get());
    svCommon common;
    if (info.Read(-2, &common) != 0 || common.MasterID <= 0)
        return DemoFail(error, QStringLiteral("the demo project has no master id"));
    CDaoUserRecordset pcs(VPC_Def, db.get());
    svPC pc;
    pcs.Read(0, &pc);
    // The row takes the stored number and the counter moves on: with 57 stored, the row gets 57
    // and 58 is written back.
    pc.CommonID = common.MasterID++;
    pc.Name = QStringLiteral("PC_Level");
    pc.Comment = QStringLiteral("Raw tank level, addressed by its symbol");
    pc.DriverID = driver.CommonID;
    pc.DriverInfo = driver.Name;
    pc.StationID = station.ID;
    pc.PcType = 2;
    pc.Symbol_Offs = QStringLiteral("Level_Raw");
    // The offset its symbol gives, as Update symbol databases writes it.
    pc.Adr_Offs = level.Adr_Offs;
    pc.Fixed_Offs = qint16(level.Status);
    // The raised counter is stored before the row, so a failed row leaves a gap in the ids instead
    // of one handed out twice.
    if (info.Write(-2, &common) != 0 || pcs.Write(pc.CommonID, &pc) != 0)
        return DemoFail(error, QStringLiteral("cannot write the demo symbol's connection"));
    return true;
}
