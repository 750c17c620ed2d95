// The wrappers of a binding: defaults for unbound entries, and what the host adds.
#include "CInitStationEx.h"
#include "CPlcDriverDll.h"
#include "PlcTestHost.h"
#include "ProgramGlobals.h"
#include "SchemaStations.h"
#include "TestApplication.h"

#include <QApplication>
#include <QWidget>

namespace {

using PlcWrapperTest = PlcFolderTest;

// A plug-in page as the plug-ins build theirs: 3024 sets the loading flag and answers its
// old value, 3025 puts back the value it is given.
class LoadingPage : public QWidget {
public:
    // Also published as a dynamic property after a load message, because the plug-in gets the page
    // as a plain QWidget and reads the flag by that name.
    bool loading = false;
    QList<QPair<int, intptr_t>> messages;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != PlcPageMessage::EventType)
            return QWidget::event(e);
        auto* m = static_cast<PlcPageMessage*>(e);
        messages.append({m->message, m->wParam});
        if (m->message == PLC_MSG_BEGIN_LOAD) {
            // The old value has to go into the result before the flag is set; otherwise 3025 would
            // hand back true and leave an idle page loading.
            m->result = loading;
            loading = true;
        } else if (m->message == PLC_MSG_END_LOAD) {
            loading = m->wParam != 0;
        }
        setProperty("loading", loading);
        return true;
    }
};

TEST_F(PlcWrapperTest, UnboundEntriesGiveTheirDefaults)
{
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___bare")));
    CPlcDriverList list;
    CPlcDriverDll* bare = list.FindPlcDriver(401);
    ASSERT_NE(bare, CPlcDriverList::defaultBinding());
    CPlcDriverDll* fallback = CPlcDriverList::defaultBinding();

    // Both bindings must give the same defaults, whether a plug-in lacks the entries or there is
    // no plug-in behind the binding. Start values differ from the expected ones where a write must
    // show: text goes from "before" to empty and kind from 7 to 255, while format has to stay 3.
    for (CPlcDriverDll* binding : {bare, fallback}) {
        svPC pc;
        pc.Name = QStringLiteral("P");
        svDRIVER driver;
        sVpcTemp context;
        QString text = QStringLiteral("before");
        EXPECT_EQ(binding->CreatePcPage(nullptr, 0, 1, 0), nullptr);
        binding->GetStationText(0, &pc, &context, &text);
        EXPECT_EQ(text, QString());
        EXPECT_EQ(binding->GetPageIndex(401), -1);
        binding->Load(nullptr, &pc, &context, 0);
        EXPECT_EQ(pc.PcInfo, QString());
        EXPECT_EQ(binding->LoadDriver(nullptr, &driver, nullptr, 0), -1);
        EXPECT_EQ(binding->Save(nullptr, &pc, &context), 0);
        EXPECT_EQ(binding->Validate(nullptr), 0);
        EXPECT_EQ(binding->ValidateDriver(nullptr), 0);
        // Cleared first, so that 4711 can come only from this call: the wrapper notes the protocol
        // type even when it has no entry to call.
        g_ActProtocolType = 0;
        EXPECT_EQ(binding->GetPlcAnswer(4711, 1, nullptr), 0);
        EXPECT_EQ(g_ActProtocolType, 4711);
        EXPECT_EQ(binding->CreateDriverPage(nullptr, 0), nullptr);
        EXPECT_EQ(binding->GetPlcFormatString(&pc, &text, nullptr), 0);
        EXPECT_EQ(text, QStringLiteral("TODO"));
        uint8_t kind = 7;
        int32_t format = 3;
        EXPECT_EQ(binding->GetVarFormatInfo(QStringLiteral("INT"), &kind, &format), 0);
        EXPECT_EQ(kind, 255);
        EXPECT_EQ(format, 3);
        binding->GetDriverDefaultAdjustment(&driver, 0, 0);
        binding->SaveDriver(nullptr, &driver);
        binding->UpdateUseCounter(nullptr);
        pc.Symbol_Offs = QStringLiteral("kept");
        binding->GetFromFormat(QStringLiteral("DB1"), &pc, nullptr);
        EXPECT_EQ(pc.Symbol_Offs, QStringLiteral("kept"));
        QString dllName;
        binding->GetDllName(&dllName);
        EXPECT_EQ(dllName, binding->fileName());
    }

    // The plug-in has no SetLanguage: registered, without a language module.
    EXPECT_EQ(bare->SetLanguage(QStringLiteral("GB")), -1);
    EXPECT_EQ(CPlcDriverList::entry(0)->languageLoaded, 0);
    QString name = QStringLiteral("x");
    EXPECT_EQ(bare->GetProtocolName(0, &name), 401);

    // Without GetDllVersion nothing is bound at all.
    EXPECT_EQ(fallback->SetLanguage(QStringLiteral("GB")), -2);
    // -2 tells a binding without a plug-in from one whose plug-in merely lacks the entry, which
    // gave -1 above. The name then carries an error text instead of a protocol name.
    EXPECT_EQ(fallback->GetProtocolName(0, &name), -2);
    EXPECT_EQ(name, QStringLiteral("GetProtocolName-Function called, but not found in the Dll"));
    // Three of the strings start filled, so the empty sum below shows that they were cleared and
    // not just left alone.
    QString version = QStringLiteral("x"), module, text1 = QStringLiteral("x"), text2 = QStringLiteral("x");
    fallback->ReadVersionInfo(&version, &module, &text1, &text2);
    EXPECT_EQ(version + module + text1 + text2, QString());
}

TEST_F(PlcWrapperTest, LoadIsBracketedWithTheLoadMessages)
{
    testApplication();
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___three")));
    CPlcDriverList list;
    CPlcDriverDll* binding = list.FindPlcDriver(100);
    // Starting with true covers a load inside another load: 3024 answers 1, 3025 hands that 1
    // back, and the page is still loading afterwards. Starting with false hands back 0 and ends
    // the loading.
    for (bool wasLoading : {false, true}) {
        LoadingPage page;
        page.loading = wasLoading;
        svPC pc;
        sVpcTemp context;
        binding->Load(&page, &pc, &context, 5);
        // The plug-in copies the flag during its Load, so true here proves that 3024 came before
        // the plug-in was called.
        EXPECT_EQ(page.property("loadedWhileLoading").toBool(), true);
        EXPECT_EQ(pc.PcInfo, QStringLiteral("loaded"));
        ASSERT_EQ(page.messages.size(), 2);
        EXPECT_EQ(page.messages[0], qMakePair(3024, intptr_t(0)));
        EXPECT_EQ(page.messages[1], qMakePair(3025, intptr_t(wasLoading)));
        EXPECT_EQ(page.loading, wasLoading);
    }
    // Without a page the plug-in still prepares the record.
    svPC pc;
    binding->Load(nullptr, &pc, nullptr, 0);
    EXPECT_EQ(pc.PcInfo, QStringLiteral("loaded"));
}

TEST_F(PlcWrapperTest, StationPageDefaultsStartWithNoControls)
{
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___three")));
    CPlcDriverList list;
    CPlcDriverDll* binding = list.FindPlcDriver(102);
    CInitStationPageClass init;
    // A count left in place would come back as 107, so the answer 100 shows that it is cleared
    // before the plug-in reads it.
    init.m_InitStation.m_nControlCount = 7;
    init.m_strText = QStringLiteral("kept");
    // The plug-in answers 100 + the count it was handed; the page record's text is untouched.
    EXPECT_EQ(binding->GetPlcAnswer(102, -2, &init), 100);
    EXPECT_EQ(init.m_InitStation.m_nControlCount, 0);
    EXPECT_EQ(init.m_InitStation.m_States[6], 7);
    EXPECT_EQ(init.m_strText, QStringLiteral("kept"));
    // Without a record the plug-in passes over its branch for code -2 and returns 1000 +
    // g_ActProtocolType. 1102 therefore also shows that the type was set to 102 before the call.
    EXPECT_EQ(binding->GetPlcAnswer(102, -2, nullptr), 1102);
}

TEST_F(PlcWrapperTest, FormatStringWithoutDocumentHasNoStation)
{
    ASSERT_TRUE(addPlugin(QStringLiteral("PLC___three")));
    CPlcDriverList list;
    CPlcDriverDll* binding = list.FindPlcDriver(102);
    svPC pc;
    pc.DriverID = 11;
    QString text;
    EXPECT_EQ(binding->GetPlcFormatString(&pc, &text, nullptr), 1);
    // The plug-in uses the context without a null check, so the wrapper has to supply one even
    // when there is no document. The part before the first bar is the text handed in, which is
    // empty here.
    EXPECT_EQ(text, QStringLiteral("|station 0|count 0|bit -1"));
    // A plug-in that makes no text gives the placeholder.
    pc.Name = QStringLiteral("none");
    EXPECT_EQ(binding->GetPlcFormatString(&pc, &text, nullptr), 0);
    EXPECT_EQ(text, QStringLiteral("TODO"));
}

}  // namespace
