// A group exported from a whole project and imported into an empty one arrives row for
// row, ids aside; its stations and drivers are mapped onto the target's.
#include "RoundTripFixture.h"

#include "CExport.h"
#include "CImport.h"
#include "DocumentExport.h"
#include "DocumentImport.h"

namespace {

class GroupRoundTrip : public RoundTripFixture {
protected:
    // Every object of the source into one group, as the group dialog's rename leaves it.
    qint32 groupOfEverything()
    {
        svGROUP group;
        const qint32 id = source->GetNewMasterID();
        group.CommonID = id;
        group.Name = QStringLiteral("Everything");
        EXPECT_EQ(source->GetRecordsetForType('X')->Write(id, &group), 0);
        dao::Error error;
        for (const char* table : {"VAMIB", "VDMIB", "VSMIB", "VTMIB", "VGMIB", "VBMIB", "VPMIB", "VHMIB", "VCURVE",
                                  "VCOLLECTION", "VFTAST", "VERRORMSG", "VSTATUSMSG", "VSYSTEMMSG", "VRECIPE",
                                  "VPRINTRECORD", "VFASTKEY", "VPC", "VDRIVER", "VSTATION"}) {
            auto st = source->GetDatabase()->privateStatement(
                QByteArray("UPDATE \"") + table + "\" SET \"Group1\" = ? WHERE \"Name\" NOT LIKE '%\\_0' ESCAPE '\\'",
                &error);
            EXPECT_TRUE(st) << table << str(error.message);
            if (!st)
                continue;
            st->bindText(1, group.Name);
            EXPECT_EQ(st->step(), SQLITE_DONE) << table;
        }
        return id;
    }
    // The group exported and imported into target: what the import returned.
    int carry(qint32 group, QStringList* exported)
    {
        DocumentExport from(source.get());
        CExport out;
        out.Init(&from, source->GetDatabase(), nullptr);
        EXPECT_EQ(out.ExportElementList(group), 0);
        for (int i = 0; i < out.List().GetSize(); ++i) {
            const auto* e = static_cast<const svElementList*>(out.List().GetAt(i));
            exported->append(QStringLiteral("%1:%2").arg(e->TargetType).arg(e->TargetID));
        }
        DocumentImport into(target.get());
        CImport in;
        in.Init(&into, QString(), nullptr);
        EXPECT_TRUE(in.ReadStream(out.Serialize()));
        EXPECT_EQ(in.OpenSourceDatabase(QString()), 0);
        EXPECT_EQ(in.GetElementType(0), 'X');
        const int classified = in.ClassifyElements();
        EXPECT_GE(classified, 0) << str(output.lines.join(u'\n'));
        if (classified < 0)
            return -1;
        return in.ImportClassifiedElements();
    }
};

TEST_F(GroupRoundTrip, EveryObjectButStationsAndDriversArrivesAsItWasStored)
{
    const qint32 group = groupOfEverything();
    target = emptyProject(QStringLiteral("Target.mdb"), true);
    QStringList exported;
    ASSERT_EQ(carry(group, &exported), 0) << str(output.lines.join(u'\n'));

    projectrows::Options options;
    // Stations and drivers are mapped onto the target's, not copied; the project's own
    // record and the group's name are no object of the group.
    options.skip = {QStringLiteral("VCOMMON"), QStringLiteral("VDRIVER"), QStringLiteral("VSTATION"),
                    QStringLiteral("VPORT")};
    const projectrows::Snapshot before = projectrows::read(*source->GetDatabase(), options);
    const projectrows::Snapshot after = projectrows::read(*target->GetDatabase(), options);
    EXPECT_EQ(projectrows::differences(before, after), "");
}

}  // namespace
