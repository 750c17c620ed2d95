/*
 * Checks the dialog that offers a function's events as check boxes, and the table that maps event
 * names to bit numbers. A test writes a definition file with numbered sections, opens the dialog
 * on it with an event mask split into a low and a high 32-bit half, and looks at the boxes or at
 * the mask that comes back. The current panel of the active document also limits which events are
 * offered, so the fixture sets that document before each test.
 */
#include "CDlgFunctionEvents.h"
#include "ControlIds.h"
#include "DocumentFixture.h"
#include "ModalRunner.h"
#include "PrivateProfile.h"
#include "SharedVocabulary.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>

namespace {

// Creates the application in a constructor so that it can serve as a first base class. Widgets
// need an application object before they are built.
struct EventsAppFirst {
    EventsAppFirst()
    {
        if (!QApplication::instance()) {
            // QApplication keeps a reference to argc and uses argv for its whole life, so both
            // must outlive this constructor.
            static int argc = 1;
            static char name[] = "app_controls_test";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
};

// Base classes are constructed in the order listed, so the application exists before the document
// fixture starts.
class FunctionEventsTest : private EventsAppFirst, public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc = openDemo();
        appContext().activeDocument = doc.get();
    }
    void TearDown() override
    {
        // The global pointer is cleared before the document it points to is destroyed. The runner
        // goes too, because its lambda refers to locals of the finished test.
        appContext().activeDocument = nullptr;
        setModalRunner({});
        doc.reset();
        PrivateProfile::clearCache();
        DocumentFixture::TearDown();
    }
    // A definition file of the given sections: {n, event name, caption}.
    QString definition(const QList<std::tuple<int, QString, QString>>& sections)
    {
        // The counter gives each definition its own file name, f1.fct, f2.fct and so on, so two
        // definitions in one test do not overwrite each other.
        const QString path = dir.filePath(QStringLiteral("f%1.fct").arg(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (const auto& [n, name, caption] : sections)
            file.write(QStringLiteral("[Condition%1]\r\nValue=%2\r\nText_GB=%3\r\n").arg(n).arg(name, caption).toUtf8());
        return path;
    }
    CDeviceDll* textPanel()
    {
        // The devices are bound first so that the search by library and model name has something
        // to find.
        doc->deviceList().BindAll();
        return doc->deviceList().FindDevice(QStringLiteral("dev___text.so"), QStringLiteral("QP-21"));
    }

    std::unique_ptr<CVisuDoc> doc;
    int files = 0;
};

TEST(FunctionEventNames, NamesAndBits)
{
    EXPECT_EQ(FindFunctionEvent(QStringLiteral("On45")), 44);
    EXPECT_EQ(FindFunctionEvent(QStringLiteral("OnVarInit")), 0);
    EXPECT_EQ(FindFunctionEvent(QStringLiteral("on45")), -1) << "letter case counts";
    EXPECT_EQ(FindFunctionEvent(QString()), -1);
    quint32 low = 0, high = 0;
    // Bits 0 to 31 lie in the low half and 32 to 63 in the high half: event 44 becomes bit 44 - 32
    // = 12 of the high half. Number 64 fits neither and is ignored.
    SetEventBit(44, true, &low, &high);
    EXPECT_EQ(high, 1u << 12);
    EXPECT_EQ(low, 0u);
    SetEventBit(31, true, &low, &high);
    EXPECT_EQ(low, 0x80000000u);
    SetEventBit(44, false, &low, &high);
    SetEventBit(64, true, &low, &high);
    EXPECT_EQ(high, 0u);
}

TEST_F(FunctionEventsTest, ReadingStopsAtTheFirstMissingSection)
{
    const QString path = definition({{1, QStringLiteral("OnVarInit"), QStringLiteral("Variable initialised")},
                                     {2, QStringLiteral("OnKeyPressed"), QStringLiteral("Key pressed")},
                                     {4, QStringLiteral("OnPageOpen"), QStringLiteral("Page opened")}});
    CDlgFunctionEvents dlg(~0u, ~0u, 1u, 0u, path, QStringLiteral("Text_GB"));
    dlg.OnInitDialog();
    // Section 3 is missing, so section 4 is not reached although it is valid.
    ASSERT_EQ(dlg.boxCount(), 2);
    EXPECT_EQ(dlg.box(1)->text(), QStringLiteral("Key pressed"));
    EXPECT_TRUE(dlg.box(0)->isChecked());
    EXPECT_FALSE(dlg.box(1)->isChecked());
    EXPECT_EQ(GetDlgCtrlID(dlg.box(1)), 1025);
}

TEST_F(FunctionEventsTest, AnUnknownNameIsToldOnceAndReadingGoesOn)
{
    const QString path = definition({{1, QStringLiteral("OnVarInit"), QStringLiteral("a")},
                                     {2, QStringLiteral("OnNothing"), QStringLiteral("b")},
                                     {3, QStringLiteral("On45"), QStringLiteral("c")}});
    CDlgFunctionEvents dlg(~0u, ~0u, 0u, 0u, path, QStringLiteral("Text_GB"));
    dlg.OnInitDialog();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.contains(u"OnNothing"));
    ASSERT_EQ(dlg.boxCount(), 2);
    // A box's position is not its event number: the skipped name leaves no gap, so box 1 stands
    // for event 44.
    EXPECT_EQ(dlg.shownEvents()[1].event, 44);
}

TEST_F(FunctionEventsTest, AnEventThePanelLacksComesBackCleared)
{
    CDeviceDll* panel = textPanel();
    ASSERT_NE(panel, nullptr);
    doc->setCurrentDevice(panel);
    const QString path = definition({{1, QStringLiteral("OnVarInit"), QStringLiteral("a")},
                                     {2, QStringLiteral("On45"), QStringLiteral("b")}});
    // Event 44 is checked in the given mask; the text panel supports events 0 to 15 only.
    CDlgFunctionEvents dlg(~0u, ~0u, 1u, 1u << 12, path, QStringLiteral("Text_GB"));
    setModalRunner([&](QDialog&) {
        EXPECT_EQ(dlg.boxCount(), 1);
        EXPECT_FALSE(dlg.IsChanged()) << "nothing clicked yet";
        // Two clicks restore the box to checked, yet IsChanged is true afterwards: it reports that
        // something was clicked, not that the mask differs.
        dlg.box(0)->click();
        dlg.box(0)->click();
        return int(QDialog::Accepted);
    });
    ASSERT_EQ(dlg.DoModal(), int(QDialog::Accepted));
    EXPECT_TRUE(dlg.IsChanged());
    EXPECT_EQ(dlg.GetResult(), 1u);
    // Bit 12 was set on the way in, but its event got no box on this panel, so the result drops
    // it.
    EXPECT_EQ(dlg.GetResultHigh(), 0u);
}

TEST_F(FunctionEventsTest, SixtyFourBoxesAtMostAndTheDialogStaysOnTheScreen)
{
    QList<std::tuple<int, QString, QString>> sections;
    // Seventy sections exceed the 64 events, so names repeat from section 65 on. The last box
    // showing event 63 proves that reading ended at 64 boxes. The long captions push the dialog's
    // width towards the screen limit.
    for (int n = 1; n <= 70; ++n)
        sections.append({n, QString::fromLatin1(c_FunctionEvents[(n - 1) % 64]), QString(100, u'W')});
    CDlgFunctionEvents dlg(~0u, ~0u, 0u, 0u, definition(sections), QStringLiteral("Text_GB"));
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.boxCount(), 64);
    EXPECT_EQ(dlg.shownEvents().last().event, 63);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(dlg.width(), area.width());
    EXPECT_LE(dlg.height(), area.height());
    EXPECT_GT(dlg.scrollArea()->widget()->height(), dlg.height()) << "the rest scrolls";
}

}  // namespace
