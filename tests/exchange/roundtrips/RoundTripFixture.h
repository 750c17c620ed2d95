#pragma once
// The every-variant project opened as a document, and empty projects on the same panel to carry it
// into; projects compared through ProjectRows.h.
#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "DocumentFixture.h"
#include "EveryVariantProject.h"
#include "NewProjekt.h"
#include "ProjectRows.h"
#include "ProjectSchema.h"

class RoundTripFixture : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        QString error;
        ASSERT_TRUE(BuildEveryVariantProject(dir.filePath(QStringLiteral("source")), QStringLiteral(VISTREL_BIN_DIR),
                                             &project, &error))
            << str(error);
        source = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        ASSERT_TRUE(source->OpenDatabase(project.databasePath));
    }
    void TearDown() override
    {
        target.reset();
        source.reset();
        DocumentFixture::TearDown();
    }

    // A new project on the source's panel. withStations: the source's drivers, ports and
    // stations under their ids, for a group import to map its own onto.
    std::unique_ptr<CVisuDoc> emptyProject(const QString& name, bool withStations)
    {
        std::unique_ptr<dao::Database> db;
        EXPECT_EQ(NewProjekt(dir.filePath(name), db), 1);
        {
            CDaoUserRecordset info(VCOMMON_Def, db.get());
            svCommon common;
            EXPECT_EQ(info.Read(-2, &common), 0);
            common.TargetDLL = source->projectInfo().TargetDLL;
            common.TargetDevice = source->projectInfo().TargetDevice;
            // Ids above the source's, so that no copied row meets one the target gives.
            common.MasterID = std::max(common.MasterID, source->projectInfo().MasterID) + 1000;
            EXPECT_EQ(info.Write(-2, &common), 0);
        }
        if (withStations) {
            copyRows<svDRIVER>(VDRIVER_Def, db.get());
            copyRows<svPORT>(VPORT_Def, db.get());
            copyRows<svSTATION>(VSTATION_Def, db.get());
        }
        auto project = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        EXPECT_TRUE(project->AttachProject(std::move(db)));
        return project;
    }

    // The object of a kind and name, "TABLE:name" as ProjectRows names it.
    static QString objectName(const TableDefinition& def, const QString& name)
    {
        return def.tableName() + u':' + name;
    }

    EveryVariantProject project;
    std::unique_ptr<CVisuDoc> source;
    std::unique_ptr<CVisuDoc> target;

private:
    template <class Row>
    void copyRows(const TableDefinition& def, dao::Database* to)
    {
        CDaoUserRecordset from(def, source->GetDatabase()), into(def, to);
        Row row;
        for (int rc = from.Read(-2, &row); rc == 0; rc = from.Read(-3, &row)) {
            qint32 key;
            if constexpr (requires { row.CommonID; })
                key = row.CommonID;
            else
                key = row.ID;
            if (key <= 0)
                continue;
            if constexpr (requires { row.CommonID; })
                EXPECT_EQ(into.Write(key, &row), 0);
            else
                EXPECT_EQ(into.Write(0, &row), 0);
        }
    }
};
