#pragma once
// The every-variant project opened as a document, and new projects on the same panel to
// carry it into; projects compared through ProjectRows.h.
#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "DocumentFixture.h"
#include "EveryVariantProject.h"
#include "NewProjekt.h"
#include "PrivateProfile.h"
#include "ProjectRows.h"
#include "ProjectSchema.h"
#include "SecondProjectReader.h"

#include <QDir>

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
        // The source is open in this program: a second reader reads it through its document.
        SecondProjectReader::openProjects() = [this](const QString& path) -> dao::Database* {
            dao::Database* db = source ? source->GetDatabase() : nullptr;
            return db && db->path().compare(path, Qt::CaseInsensitive) == 0 ? db : nullptr;
        };
    }
    void TearDown() override
    {
        SecondProjectReader::openProjects() = nullptr;
        target.reset();
        source.reset();
        DocumentFixture::TearDown();
    }

    // A new project on the source's panel. withStations: the source's drivers, ports and
    // stations under their ids with the stations' system arrays and the PLC defaults, for
    // an import to map its own onto or to address new connections on.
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
            const QSet<qint32> arrays = copyRows<svSTATION>(VSTATION_Def, db.get());
            CDaoUserRecordset from(VPC_Def, source->GetDatabase()), into(VPC_Def, db.get());
            svPC pc;
            for (qint32 id : arrays) {
                if (id > 0 && from.Read(id, &pc) == 0) {
                    EXPECT_EQ(into.Write(id, &pc), 0);
                }
            }
        }
        auto project = std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR));
        EXPECT_TRUE(project->AttachProject(std::move(db)));
        if (withStations) {
            QDir().mkpath(project->GetProjectFolder());
            const PrivateProfile from(findCaseBlind(source->GetProjectFolder(), QStringLiteral("Project.ini")));
            PrivateProfile into(project->GetProjectFolder() + QStringLiteral("Project.ini"));
            const QString section = QStringLiteral("PcDefault");
            for (const QString& key : {QStringLiteral("DefaultDriverID"), QStringLiteral("DefaultStationID")})
                EXPECT_TRUE(into.writeInt(section, key, from.getInt(section, key, 0)));
        }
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
    // The rows of a table under their ids; for stations, the ids of their system arrays.
    template <class Row>
    QSet<qint32> copyRows(const TableDefinition& def, dao::Database* to)
    {
        QSet<qint32> arrays;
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
            if constexpr (requires { row.CommonID; }) {
                EXPECT_EQ(into.Write(key, &row), 0);
            } else {
                EXPECT_EQ(into.Write(0, &row), 0);
                for (qint32 id : {row.FaultBitArrayPCID, row.AckBitArrayPCID, row.OperationBitArrayPCID,
                                  row.CurveBitArrayPCID, row.CurveBitAckArrayPCID, row.TrigBitArrayPCID,
                                  row.TrigBitAckArrayPCID, row.DemandBitArrayPCID, row.DemandBitAckArrayPCID,
                                  row.FuncKeyBitArrayPCID, row.LedBitArrayPCID, row.MsgRegArrayPCID, row.ReadyBitPCID,
                                  row.SndMaPCID, row.MailPCID, row.BlockBitPCID, row.SlaveBitArrayPCID,
                                  row.SlaveRegArrayPCID, row.KeyboardArrayPCID})
                    arrays.insert(id);
            }
        }
        return arrays;
    }
};
