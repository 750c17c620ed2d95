// The graphic list model on the demo project: default picture and ranges, the two-picture
// list of touch fields, accepted names, picture sizes, and the sheet entry's delete.
#include "ListSheetFixture.h"

#include "CDaoUserRecordset.h"
#include "CSheetGMIB.h"
#include "GmibSheetModel.h"
#include "ListOption.h"
#include "QStringPrint.h"
#include "SheetProtocol.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// Exercises the graphic list model from adding pictures to the rows it stores. A model edits the
// fixture's shared rows in memory, and StoreAll then writes one list record and one record per
// picture, which the tests read back from the database. Refusals appear as -1 with the rows
// unchanged, some of them with a numbered message box. Most tests start a new list, while the last
// two work on the demo project's own pictures and valve list.
constexpr qint16 Unset = qint16(0x8000);

class GraphicListModel : public ListSheetFixture {
protected:
    // The command and id go onto the document before Init runs. A new list is read with id 0. Each
    // model works on the same rows member, so opening a second one replaces what the first one
    // showed.
    std::unique_ptr<GmibSheetModel> open(int which, qint32 id)
    {
        command(which, id);
        auto model = std::make_unique<GmibSheetModel>(rows);
        EXPECT_EQ(model->Init(doc.get(), nullptr), 0);
        EXPECT_EQ(model->Read(which == SheetCommand::New ? 0 : id), 0);
        return model;
    }
    QString pictures() { return doc->GetProjectFolder() + QStringLiteral("Grafic/"); }
    // QImage picks the file format from the name's suffix and does not create folders, so the
    // picture folder must already exist.
    void picture(const QString& name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(pictures() + name));
    }
    std::vector<std::pair<int, int>> ranges()
    {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < rows.GetCount(); ++i)
            out.emplace_back(rows.GetRow(i)->First, rows.GetRow(i)->Last);
        return out;
    }
    FileListRows rows;
};

}  // namespace

TEST_F(GraphicListModel, TheFirstPictureIsTheDefaultThenRangesFollow)
{
    auto list = open(SheetCommand::New, 0);
    EXPECT_FALSE(list->twoPicture());
    for (const char* name : {"a.bmp", "b.png", "c.gif"})
        ASSERT_EQ(list->AddPicture(QString::fromLatin1(name)), 0) << name;
    // The default has no range, marked by -32768 at both ends. The next pictures each take one
    // value, counting up from 0.
    EXPECT_EQ(ranges(), (std::vector<std::pair<int, int>>{{Unset, Unset}, {0, 0}, {1, 1}}));
    int row = 2;
    EXPECT_EQ(list->SetRange(&row, 1, 32768), 0) << "a last value of 32768 is accepted";
    EXPECT_EQ(list->SetRange(&row, 1, 32769), -1);
    // SetRange receives the row by pointer and may change it, so it is set again before the next
    // call.
    row = 2;
    EXPECT_EQ(list->SetRange(&row, 0, 5), -1) << "overlaps the entry before";
    EXPECT_EQ(promptsWith(GmibSheetModel::TextRangeConflict), 1);
}

TEST_F(GraphicListModel, PictureNamesItTakes)
{
    auto list = open(SheetCommand::New, 0);
    // Suffixes match in any case and a subfolder is allowed. A name that climbs out of the folder
    // or starts at the root is refused, as is the tif suffix.
    const struct {
        const char* name;
        int result;
    } cases[] = {{"Pump.PNG", 0}, {"Sub\\Motor.Jpg", 0}, {"Plan.tif", -1}, {"..\\Outside.png", -1},
                 {"/etc/passwd.png", -1}, {"Logo.BMP", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(list->AddPicture(QString::fromLatin1(c.name)), c.result) << c.name;
    EXPECT_EQ(rows.GetCount(), 3);
}

TEST_F(GraphicListModel, ATwoPictureListTakesExactlyTwo)
{
    // The type must be set before the model is opened, since the model is already in two-picture
    // mode right after open.
    doc->setCurrentObjectType(GmibSheetModel::TwoPictureType);
    auto list = open(SheetCommand::New, 0);
    ASSERT_TRUE(list->twoPicture());
    EXPECT_TRUE(list->CheckRows()) << "a two-picture list always passes";
    ASSERT_EQ(list->AddPicture(QStringLiteral("Valve_closed.png")), 0);
    ASSERT_EQ(list->AddPicture(QStringLiteral("Valve_open.png")), 0);
    EXPECT_EQ(list->AddPicture(QStringLiteral("Third.png")), -1);
    ASSERT_EQ(list->StoreAll(), 0);
    const qint32 id = list->resultId();
    svGMIB stored;
    ASSERT_EQ(doc->recordset(TabGmib)->Read(id, &stored), 0);
    EXPECT_EQ(stored.State, 0x80);
    svGMIBTAB row;
    CDaoUserRecordset* set = doc->recordset(TabGmibTab);
    ASSERT_EQ(set->Read(id, &row), 0);
    EXPECT_EQ(std::tuple(row.State, row.First, row.Last, row.Index), std::tuple(quint8(1), Unset, Unset, qint16(1)));
    // Reading with -1 steps to the next row of the same list. The first picture is stored as the
    // default without a range, the second with the range 0 to 0.
    ASSERT_EQ(set->Read(-1, &row), 0);
    EXPECT_EQ(std::tuple(row.State, row.First, row.Last, row.Index), std::tuple(quint8(0), qint16(0), qint16(0), qint16(2)));
    EXPECT_EQ(row.BMPFile, QStringLiteral("."));
}

TEST_F(GraphicListModel, TheLargestPictureSizeSkipsWhatCannotBeLoaded)
{
    picture(QStringLiteral("Wide.png"), 40, 20);
    picture(QStringLiteral("Tall.PNG"), 32, 48);
    QFile broken(pictures() + QStringLiteral("Broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing writes the buffered bytes out, so the model meets the broken content when it
    // measures the pictures.
    broken.close();
    auto list = open(SheetCommand::New, 0);
    EXPECT_FALSE(list->CheckRows());
    EXPECT_EQ(promptsWith(GmibSheetModel::TextEmpty), 1);
    for (const char* name : {"wide.png", "Broken.png", "TALL.png"})
        ASSERT_EQ(list->AddPicture(QString::fromLatin1(name)), 0);
    list->comment = QStringLiteral("Sizes");
    list->listOption = 1;
    ASSERT_EQ(list->StoreAll(), 0);
    svGMIB stored;
    ASSERT_EQ(doc->recordset(TabGmib)->Read(list->resultId(), &stored), 0);
    // The two sizes are maximums taken separately: 40 comes from the 40 x 20 picture and 48 from
    // the 32 x 48 one. The broken picture still counts in Number and leaves one line in the
    // output.
    EXPECT_EQ(stored.XSize, 40);
    EXPECT_EQ(stored.YSize, 48);
    EXPECT_EQ(stored.Number, 3);
    EXPECT_EQ(stored.IndexID, list->resultId());
    EXPECT_EQ(linesWith(QStringLiteral("Broken.png")), 1) << str(output.lines.join(u'\n'));
    EXPECT_TRUE(IsGraphicFlagSet(doc.get(), list->resultId()));
    EXPECT_FALSE(IsGraphicFlagSet(doc.get(), ids.valve));
}

TEST_F(GraphicListModel, PicturesResolveOnlyInsideThePictureFolders)
{
    EXPECT_FALSE(ResolvePictureFile(doc.get(), QStringLiteral("valve_OPEN.png")).isEmpty());
    // A name leading out of the folder and a missing file give the same empty result.
    EXPECT_TRUE(ResolvePictureFile(doc.get(), QStringLiteral("..\\Demo.mdb")).isEmpty());
    EXPECT_TRUE(ResolvePictureFile(doc.get(), QStringLiteral("Missing.png")).isEmpty());
}

TEST_F(GraphicListModel, TheEntryDeletesNothing)
{
    command(SheetCommand::Clear, ids.valve);
    EXPECT_EQ(OnPropertyGMIB(doc.get(), nullptr), -1);
    svGMIB kept;
    ASSERT_EQ(doc->recordset(TabGmib)->Read(ids.valve, &kept), 0);
    EXPECT_EQ(kept.CommonID, ids.valve);
    // Withdrawn rows would carry a negated parent, so finding both under the plain id shows they
    // were left alone.
    EXPECT_EQ(rowsOf("VGMIBTAB", ids.valve), 2);
}
