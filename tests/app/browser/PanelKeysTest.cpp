// The panel's front: picture size against the screen, the row a modifier double click
// opens, the start with a key row, and the bit arrays a new PC connection gives the keys.
#include "ViewFixture.h"

#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CDlgPanelKeys.h"
#include "EventWait.h"
#include "ModalDialogs.h"
#include "QStringPrint.h"

#include <QLineEdit>
#include <QToolButton>

namespace {

class PanelKeysTest : public ViewFixture {
protected:
    void TearDown() override
    {
        panelKeyServices() = PanelKeyServices();
        ViewFixture::TearDown();
    }
    qint32 addKeyRow(int code, int keyExt = 0, const QString& desc = QString())
    {
        svFASTKEY key;
        doc->recordset(TabFastKey)->GetDefault(&key);
        key.CommonID = doc->GetNewMasterID();
        key.Name = QStringLiteral("Key%1").arg(code, 0, 16);
        key.Key = quint8(code);
        key.KeyExt = quint8(keyExt);
        key.FuncDesc = desc;
        EXPECT_EQ(doc->recordset(TabFastKey)->Write(key.CommonID, &key), 0);
        return key.CommonID;
    }
    QList<qint32> opened;
};

TEST_F(PanelKeysTest, ModifierDoubleClicksOpenTheShiftedRow)
{
    ASSERT_NE(doc->currentDevice(), nullptr);
    panelKeyServices().RunKeyAssign = [this](CVisuDoc*, svFASTKEY* row, CDlgPanelKeys*) {
        opened.append(row->CommonID);
        return 1;
    };
    CDlgPanelKeys dialog(doc.get(), 0, nullptr, QSize(1000, 800));
    // The window is named as the tree node that opens it, with the panel model.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Panel keys - ") + doc->currentDevice()->GetModelName());
    ASSERT_GT(dialog.keys().items().size(), 1u);
    // Make key 0 a plain function key 0xC3 and key 1 the Shift code 0xB5 with marker -1.
    auto& items = dialog.keys().items();
    items[0].row.Key = 0xC3;
    items[0].row.KeyExt = 0;
    items[0].row.CommonID = addKeyRow(0xC3);
    items[1].row.Key = 0xB5;
    items[1].row.KeyExt = 0x40;
    items[1].marker = -1;
    items[1].row.CommonID = addKeyRow(0xB5, 0x40);

    dialog.OpenKey(0, Qt::ShiftModifier);
    EXPECT_EQ(opened.back(), items[0].row.CommonID);  // no 0xB3 row: its own
    const qint32 shifted = addKeyRow(0xB3, 0x40, QStringLiteral("Shifted"));
    items[0].row.KeyExt = 0;
    dialog.OpenKey(0, Qt::ShiftModifier);
    EXPECT_EQ(opened.back(), shifted);
    EXPECT_EQ(dialog.description()->text(), QStringLiteral("Shifted"));

    const qint32 own = items[1].row.CommonID;
    addKeyRow(0x95, 0x80);
    dialog.OpenKey(1, Qt::ControlModifier);
    EXPECT_EQ(opened.back(), own);
}

TEST_F(PanelKeysTest, ButtonsSitOnTheKeysAndAKeyRowOpensAtOnce)
{
    const int count = doc->currentDevice()->GetKeyCount();
    ASSERT_GT(count, 0);
    QRect rect;
    unsigned char code = 0;
    doc->currentDevice()->GetKeyDefinition(0, &rect, nullptr, &code, nullptr);
    const qint32 row = addKeyRow(code, 0, QStringLiteral("Start the pump"));
    panelKeyServices().RunKeyAssign = [this](CVisuDoc*, svFASTKEY* r, CDlgPanelKeys*) {
        opened.append(r->CommonID);
        return 1;
    };
    for (const int show : {1, 0}) {
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("ShowKeyDlg"), show);
        opened.clear();
        CDlgPanelKeys dialog(doc.get(), row, nullptr, QSize(1000, 800));
        ASSERT_EQ(dialog.buttons().size(), count);
        const QRect expected = ScaleKeyRect(rect, dialog.pictureSize().scale);
        EXPECT_EQ(dialog.buttons().at(0)->geometry().topLeft(), expected.topLeft());
        dialog.show();
        // Closed at the start, the dialog goes once its show has returned.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isVisible() == (show != 0); }, EventWaitMs));
        EXPECT_EQ(opened, QList<qint32>{row}) << show;
        EXPECT_EQ(dialog.closedAtStart(), show == 0);
        EXPECT_EQ(dialog.isVisible(), show != 0);
        EXPECT_EQ(dialog.description()->text(), QStringLiteral("Start the pump"));
    }
}

TEST_F(PanelKeysTest, ANewBitArrayGoesToTheKeysInItsRange)
{
    CDlgPanelKeys dialog(doc.get(), 0, nullptr, QSize(1000, 800));
    auto& items = dialog.keys().items();
    ASSERT_GE(items.size(), 8u);
    // Rows for every key; the third already has a function-key array.
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].row.CommonID = addKeyRow(items[i].row.Key);
        svFASTKEY stored;
        doc->recordset(TabFastKey)->Read(items[i].row.CommonID, &stored);
        if (i == 2) {
            stored.FKeyID = 999;
            doc->recordset(TabFastKey)->Write(stored.ID, &stored);
        }
    }
    svPC pc;
    doc->recordset(TabPc)->GetDefault(&pc);
    pc.CommonID = doc->GetNewMasterID();
    pc.Name = QStringLiteral("FKeys");
    pc.Length = 4;
    pc.UseCount = 0;
    ASSERT_EQ(doc->recordset(TabPc)->Write(pc.CommonID, &pc), 0);

    emit dialog.BitArrayPcCreated(pc.CommonID, 19);
    int withArray = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        svFASTKEY stored;
        doc->recordset(TabFastKey)->Read(items[i].row.CommonID, &stored);
        if (stored.FKeyID == pc.CommonID)
            ++withArray;
        EXPECT_EQ(stored.FKeyID == pc.CommonID, i < 4 && i != 2) << i;
    }
    svPC counted;
    doc->recordset(TabPc)->Read(pc.CommonID, &counted);
    EXPECT_EQ(counted.UseCount, withArray);

    // An LED array goes to the keys the device gives an LED place.
    emit dialog.BitArrayPcCreated(pc.CommonID, 11);
    svFASTKEY first;
    doc->recordset(TabFastKey)->Read(items[0].row.CommonID, &first);
    EXPECT_EQ(first.LedID, items[0].led ? pc.CommonID : 0);
    EXPECT_TRUE(items[0].led);
}

}  // namespace
