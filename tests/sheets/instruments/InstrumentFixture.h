/*
 * Gives the instrument tests a project whose device can be swapped and whose tables can be made to
 * refuse writes. Devices are loaded on demand from the fixture library and kept in a map that
 * outlives their use by the document. Write failures come from SQLite triggers, so the code under
 * test meets a real database error; allowWrites drops what refuseWrites created.
 */
#pragma once
// The demo project for the instrument sheets, with the fixture device library's models
// (0 "RV-3", 1 "rv-2", 2 "rv-14", 3 "rv-16", 4 "rv-19", 5 "QP-21": graphic panels; 6 a
// 320 x 240 VISU panel) at hand, and a way to make writes into a table fail.
#include "CDeviceDll.h"
#include "ProgramSettings.h"
#include "SheetFixture.h"
#include "Statement.h"
#include "ViewFixture.h"
#include "WindowPageModel.h"

#include <map>
#include <memory>

class InstrumentFixture : public SheetFixture {
protected:
    static constexpr int VisuModel = 6;

    void SetUp() override
    {
        viewTestApp();
        SheetFixture::SetUp();
    }
    // The document lets go of its device before the map destroys the device objects; the other way
    // round it would hold a dangling pointer.
    void TearDown() override
    {
        WindowPageModel::SetCompanyIdentifierForTest(-1);
        if (doc)
            doc->setCurrentDevice(nullptr);
        SheetFixture::TearDown();
        devices.clear();
    }
    // Loaded at the first request for a model and reused afterwards; the map keeps ownership,
    // callers get a plain pointer.
    CDeviceDll* fixtureDevice(int model)
    {
        auto& device = devices[model];
        if (!device)
            device = std::make_unique<CDeviceDll>(QStringLiteral(INSTRUMENT_FIXTURE_DEVICES),
                                                  QStringLiteral("dev___instrfix.so"), model);
        EXPECT_TRUE(device->IsInitialised());
        return device.get();
    }
    void useFixtureDevice(int model) { doc->setCurrentDevice(fixtureDevice(model)); }
    void allowWindowPage(bool allowed)
    {
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("DisplayDlg"), allowed ? 1 : 0);
    }
    // Every write into the table fails from now on.
    void refuseWrites(const char* table)
    {
        dao::Error error;
        for (const char* op : {"INSERT", "UPDATE"}) {
            // For INSERT and VCURVE the trigger is named refuse_INSERT_VCURVE; allowWrites has to
            // build the same name to drop it.
            const QByteArray sql = QByteArray("CREATE TRIGGER refuse_") + op + "_" + table + " BEFORE " + op +
                                   " ON " + table + " BEGIN SELECT RAISE(ABORT, 'refused'); END";
            ASSERT_TRUE(doc->GetDatabase()->execute(sql, &error));
        }
    }
    void allowWrites(const char* table)
    {
        dao::Error error;
        for (const char* op : {"INSERT", "UPDATE"})
            doc->GetDatabase()->execute(QByteArray("DROP TRIGGER refuse_") + op + "_" + table, &error);
    }
    // Answers -1 when the query cannot be prepared or run, so that a failure is not taken for zero
    // rows.
    long rowsOf(const char* table, const char* key, qint32 owner)
    {
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement(
            QByteArray("SELECT COUNT(*) FROM ") + table + " WHERE " + key + " = ?", &error);
        if (!st)
            return -1;
        st->bindInt(1, owner);
        return st->step() == SQLITE_ROW ? long(st->columnInt(0)) : -1;
    }

    std::map<int, std::unique_ptr<CDeviceDll>> devices;
};
