#pragma once
// The demo project (a class-2 panel with index addressing and a password variable) with
// helpers to write and read analog variables directly and to run the analog sheet model.
#include "AmibSheetModel.h"
#include "CDAOStructSet.h"
#include "CNameList.h"
#include "Database.h"
#include "Statement.h"
#include "DocumentFixture.h"
#include "SheetPages.h"

class SheetFixture : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc = openDemo();
        ASSERT_TRUE(doc);
    }
    void TearDown() override
    {
        sheetPageFactories() = SheetPageFactories();
        doc.reset();
        DocumentFixture::TearDown();
    }

    qint32 addAnalog(const QString& name, const QString& upper = QStringLiteral("K100"),
                     const QString& lower = QStringLiteral("K0"), qint16 useCount = 0)
    {
        svAMIB row;
        doc->recordset(TabAmib)->Read(0, &row);
        row.CommonID = doc->GetNewMasterID();
        row.Name = name;
        row.Oplaus = upper;
        row.OplType = upper.isEmpty() ? ' ' : quint8(upper[0].unicode());
        row.Uplaus = lower;
        row.UplType = lower.isEmpty() ? ' ' : quint8(lower[0].unicode());
        row.UseCount = useCount;
        EXPECT_EQ(doc->recordset(TabAmib)->Write(row.CommonID, &row), 0);
        doc->nameList(TabAmib)->OnUpdate();
        return row.CommonID;
    }
    svAMIB readAnalog(qint32 id)
    {
        svAMIB row;
        EXPECT_EQ(doc->recordset(TabAmib)->Read(id, &row), 0);
        return row;
    }
    int useCount(qint32 id) { return static_cast<CDAOStructSet*>(doc->recordset(TabAmib))->GetCounter(id); }
    // Rows of objects (soft-deleted rows carry a negative key and do not count).
    long countRows(const char* table)
    {
        const QByteArray name(table);
        const QByteArray key =
            name == "VAMIB" || name == "VDMIB" || name == "VSMIB" || name == "VFTAST" ? "CommonID" : "ParentID";
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement(
            QByteArray("SELECT COUNT(*) FROM ") + table + " WHERE " + key + " > 0", &error);
        if (!st)
            return 0;  // the table is made when first used
        return st->step() == SQLITE_ROW ? long(st->columnInt(0)) : -1;
    }
    std::unique_ptr<AmibSheetModel> open(int command, qint32 id, const QString* name = nullptr)
    {
        doc->setCurrentCommand(command);
        doc->setCurrentObjectId(id);
        return std::make_unique<AmibSheetModel>(doc.get(), name);
    }

    std::unique_ptr<CVisuDoc> doc;
};
