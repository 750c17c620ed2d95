/*
 * Adds a driver, its port and a station to the demo database, then writes the station's symbol
 * workbook and a setting in Project.ini to the project folder. The driver and the port take their
 * ids from the counter in the common record, which is written back after them. The workbook's file
 * name contains the station's name, so the two must be changed together. A failed write ends the
 * work with an error text.
 */
#include "DemoControllerSymbols.h"

#include "CDaoUserRecordset.h"
#include "CaseBlindLookup.h"
#include "Database.h"
#include "DemoSteps.h"
#include "PrivateProfile.h"
#include "ProjectSchema.h"
#include "Workbook.h"

#include <QDir>
#include <QFileInfo>

bool AddDemoControllerSymbols(const QString& databasePath, QString* error)
{
    const std::unique_ptr<dao::Database> db = OpenDemoDatabase(databasePath, error);
    if (!db)
        return false;
    CDaoUserRecordset info(VCOMMON_Def, db.get());
    svCommon common;
    if (info.Read(-2, &common) != 0 || common.MasterID <= 0)
        return DemoFail(error, QStringLiteral("the demo project has no master id"));

    CDaoUserRecordset drivers(VDRIVER_Def, db.get());
    CDaoUserRecordset ports(VPORT_Def, db.get());
    CDaoUserRecordset stations(VSTATION_Def, db.get());
    svDRIVER driver;
    // Record 0 is read into the struct first; the fields not set below keep what that read gave
    // them.
    drivers.Read(0, &driver);
    // MasterID is the next free id. If it is 40, the driver gets 40, the port gets 41, and 42 is
    // written back for the next user.
    driver.CommonID = common.MasterID++;
    driver.Name = QStringLiteral("Driver_Symbolic");
    driver.Comment = QStringLiteral("Line controller, symbols from its workbook");
    driver.ProtocolType = 1440;
    driver.ProtocolName = QStringLiteral("Symbolic TCP");
    driver.StationID = driver.CommonID;
    driver.StationCount = 1;
    // Its port uses it.
    driver.UseCount = 1;
    svPORT port;
    ports.Read(0, &port);
    port.CommonID = common.MasterID++;
    port.Name = QStringLiteral("ETH1");
    port.PortType = 12;
    port.DriverID = driver.CommonID;
    // Driver and port name each other, so both ids must be drawn before either record is written.
    driver.PortID = port.CommonID;
    svSTATION station;
    stations.Read(0, &station);
    // The station hangs on the driver through this id, the same one the driver holds as its
    // StationID.
    station.ParentID = driver.CommonID;
    station.Name = QStringLiteral("PLC_Packer");
    station.Comment = QStringLiteral("Filling line");
    station.StationNo = 2;
    station.LineNo = 1;
    station.LinkNo = 1;
    // The chain stops at the first failure. The counter comes last, so it moves on only when the
    // three records have been written.
    if (ports.Write(port.CommonID, &port) != 0 || drivers.Write(driver.CommonID, &driver) != 0
        || stations.Write(0, &station) != 0 || info.Write(-2, &common) != 0)
        return DemoFail(error, QStringLiteral("cannot write the demo's symbolic driver"));

    // The workbook as the controller's tool exports it: kind, access, name and type by column.
    Workbook book;
    WorkbookSheet& sheet = book.addSheet(QStringLiteral("access_vars"));
    // The positions matter: the rows below fill columns 0, 1, 3, 5 and 7, which are Nr, Kind,
    // Access, Name and Type. Area, Comment and Unit stay empty.
    const QStringList header = {"Nr", "Kind", "Area", "Access", "Comment", "Name", "Unit", "Type"};
    for (int c = 0; c < header.size(); ++c)
        sheet.setCell(0, c, header[c]);
    struct Row {
        const char *kind, *access, *name, *type;
    };
    const Row rows[] = {{"str", "acc", "Tank", ""},          {"var", "acc", "Tank_Level", "INT"},
                        {"var", "acc", "Tank_Temp", "REAL"}, {"var", "acc", "Tank_Valve", "BOOL"},
                        {"var", "acc", "Pump_On", "BOOL"},   {"var", "acc", "Batch_Name", "STRING[16]"},
                        {"var", "rd", "Service_Code", "DINT"}};
    // Row 0 holds the headings. The counter serves both as the sheet row and as the number in the
    // first column.
    int r = 1;
    for (const Row& row : rows) {
        sheet.setCell(r, 0, QString::number(r));
        sheet.setCell(r, 1, QString::fromLatin1(row.kind));
        sheet.setCell(r, 3, QString::fromLatin1(row.access));
        sheet.setCell(r, 5, QString::fromLatin1(row.name));
        sheet.setCell(r, 7, QString::fromLatin1(row.type));
        ++r;
    }
    const QFileInfo file(databasePath);
    // The project folder lies beside the database and has its name without the last extension:
    // "Demo.mdb" gives "Demo/".
    const QString folder = file.absolutePath() + u'/' + file.completeBaseName() + u'/';
    QDir().mkpath(folder);
    // A true result means failure here, the opposite of writeString below.
    if (writeWorkbook(folder + QStringLiteral("Symbol_PLC_Packer.xls"), book))
        return DemoFail(error, QStringLiteral("cannot write the demo's symbol workbook"));
    // The first generation also makes PLC variables for the symbols.
    if (!PrivateProfile(resolveCaseBlind(folder, QStringLiteral("Project.ini")))
             .writeString(QStringLiteral("AutoCreate"), QStringLiteral("PCs"), QStringLiteral("1")))
        return DemoFail(error, QStringLiteral("cannot write the demo's Project.ini"));
    return true;
}
