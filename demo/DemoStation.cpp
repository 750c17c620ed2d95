/*
 * Gives the demo project's boiler station its system arrays and ties the existing PC_Boiler
 * connection to it. AddDemoStation loads the driver, the common record and the station, creating
 * the station if it is not found, and passes these same records down by reference. The helpers
 * write the connection records at once, but change the master id and the station's array ids in
 * memory only. AddDemoStation therefore has to write the common record and the station after the
 * helpers return, and it updates the driver last.
 */
#include "DemoStation.h"

#include "CDaoUserRecordset.h"
#include "Database.h"
#include "DemoSteps.h"
#include "Filter.h"
#include "ProjectSchema.h"

// The station must already have its ID, because each array record stores it. The caller must write
// common and station afterwards: this function only changes them in memory.
bool PlaceDemoStationArrays(dao::Database* db, svCommon& common, svSTATION& station, const svDRIVER& driver,
                            const std::function<QString(qint32 offset, qint16 bits)>& addressText, QString* error)
{
    CDaoUserRecordset pcs(VPC_Def, db);
    struct Array {
        const char* kind;
        // Pointer to the station field that receives the new record's id, so one loop can fill
        // five different fields.
        qint32 svSTATION::*area;
        qint32 offset;
        qint16 bits;
    };
    // At the places the station sheet's overlap check accepts.
    const Array arrays[] = {{"Keyboard", &svSTATION::KeyboardArrayPCID, 200, 16},
                            {"LED", &svSTATION::LedBitArrayPCID, 300, 80},
                            {"Faults", &svSTATION::FaultBitArrayPCID, 305, 256},
                            {"MsgReg", &svSTATION::MsgRegArrayPCID, 400, 16},
                            {"Ack", &svSTATION::AckBitArrayPCID, 500, 256}};
    for (const Array& a : arrays) {
        svPC pc;
        pcs.Read(0, &pc);
        // Takes the next free id and moves the counter on: with MasterID at 40 the five arrays get
        // 40 to 44, and 45 is left for the caller to store.
        pc.CommonID = common.MasterID++;
        pc.Name = QString::fromLatin1(a.kind) + QLatin1Char('_') + station.Name;
        pc.UseCount = 1;
        pc.DriverInfo = driver.Name;
        pc.DriverID = driver.CommonID;
        pc.StationID = station.ID;
        pc.PcType = 16;
        pc.State = 0x4000;
        pc.Length = a.bits;
        pc.Adr_Offs = a.offset;
        pc.PcInfo = addressText(a.offset, a.bits);
        for (QString* symbol : {&pc.Symbol_Type, &pc.Symbol_Base, &pc.Symbol_Offs, &pc.Symbol_Frmt, &pc.Symbol_Bit,
                                &pc.Symbol_Trig_Bit, &pc.Symbol_Ext1, &pc.Symbol_Ext2})
            *symbol = QStringLiteral(" ");
        if (pcs.Write(pc.CommonID, &pc) != 0) {
            if (error)
                *error = QStringLiteral("cannot write the arrays of the demo station %1").arg(station.Name);
            return false;
        }
        // Set only after the record is written, so the station never refers to an array whose
        // write failed.
        station.*a.area = pc.CommonID;
    }
    return true;
}

namespace {

// The station's system arrays where the profile proposes them (keyboard D200, LEDs D300,
// faults right behind the LEDs at D305, message registers D400, acknowledgements D500), so
// the station sheet's overlap check passes; and the boiler's connection on the station.
bool placeDemoStationPcs(dao::Database* db, svCommon& common, svSTATION& station, const svDRIVER& driver,
                         QString* error)
{
    // Offset 305 with 256 bits gives "D305; 256 Bits".
    auto addressText = [](qint32 offset, qint16 bits) { return QStringLiteral("D%1; %2 Bits").arg(offset).arg(bits); };
    if (!PlaceDemoStationArrays(db, common, station, driver, addressText, error))
        return false;
    CDaoUserRecordset pcs(VPC_Def, db);
    svPC boiler;
    if (pcs.Find(dao::Filter::equals(u"[Name]", QStringLiteral("PC_Boiler")), &boiler) != 0)
        return DemoFail(error, QStringLiteral("the demo project has no PC_Boiler"));
    // The connection is changed in place and written under its own CommonID, so it uses up no
    // master id. D100 lies below all the arrays.
    boiler.DriverID = driver.CommonID;
    boiler.StationID = station.ID;
    boiler.DriverInfo = driver.Name;
    boiler.Adr_Offs = 100;
    boiler.PcInfo = QStringLiteral("D100");
    if (pcs.Write(boiler.CommonID, &boiler) != 0)
        return DemoFail(error, QStringLiteral("cannot connect PC_Boiler to the demo station"));
    return true;
}

}  // namespace

bool AddDemoStation(const QString& databasePath, QString* error)
{
    const std::unique_ptr<dao::Database> db = OpenDemoDatabase(databasePath, error);
    if (!db)
        return false;
    CDaoUserRecordset drivers(VDRIVER_Def, db.get());
    svDRIVER driver;
    if (drivers.Find(dao::Filter::equals(u"[Name]", QStringLiteral("Driver_COM1")), &driver) != 0)
        return DemoFail(error, QStringLiteral("the demo project has no driver on COM1"));
    CDaoUserRecordset info(VCOMMON_Def, db.get());
    svCommon common;
    // The new ids are drawn from MasterID, so a counter of zero or less stops the work before
    // anything is written.
    if (info.Read(-2, &common) != 0 || common.MasterID <= 0)
        return DemoFail(error, QStringLiteral("the demo project has no master id"));
    CDaoUserRecordset stations(VSTATION_Def, db.get());
    svSTATION station;
    // The project builder may have made the station already; it gains its arrays here.
    if (stations.Find(dao::Filter::equals(u"[Name]", QStringLiteral("PLC_Boiler")), &station) != 0) {
        stations.Read(0, &station);
        station.ParentID = driver.CommonID;
        station.Name = QStringLiteral("PLC_Boiler");
        station.Comment = QStringLiteral("Boiler controller");
        station.StationNo = 1;
        // The table numbers its rows: the station's id is known once it is written.
        if (stations.Write(0, &station) != 0 || station.ID <= 0)
            return DemoFail(error, QStringLiteral("cannot write the demo station"));
    }
    if (!placeDemoStationPcs(db.get(), common, station, driver, error))
        return false;
    // Stores the advanced id counter, so that later records do not reuse the arrays' ids, and then
    // the station, now with its five array ids.
    if (info.Write(-2, &common) != 0 || stations.Write(station.ID, &station) != 0)
        return DemoFail(error, QStringLiteral("cannot write the demo station"));
    driver.StationID = driver.CommonID;
    // Set rather than incremented, so the count is also 1 when the station already existed.
    driver.StationCount = 1;
    if (drivers.Write(driver.CommonID, &driver) != 0)
        return DemoFail(error, QStringLiteral("cannot count the demo station"));
    return true;
}
