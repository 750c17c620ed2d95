/*
 * Checks the two page choice dialogs against a demo document to which five pages with chosen
 * states and menu keys are added. Modal dialogs never wait for a user: a runner set before the
 * call picks a name in the dialog or cancels it, and the page editor is replaced by a hook that
 * returns an id, or 0 for nothing stored. Results are read back from the dialog, from the use
 * counters of type 'P' and from the commands sent to the main window, which the fixture collects
 * instead of running.
 */
#include "CCBObjektName.h"
#include "CDAOStructSet.h"
#include "CDlgPageChoice.h"
#include "DocumentFixture.h"
#include "ModalDialogs.h"
#include "TestApplication.h"

#include <QApplication>
#include <QComboBox>

namespace {

// Bases are constructed in the order they are listed, so naming this one first makes the
// application exist before DocumentFixture and its members are built.
struct PageChoiceApplicationFirst {
    PageChoiceApplicationFirst()
    {
        testApplication();
    }
};

class PageChoice : private PageChoiceApplicationFirst, public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc = openDemo();
        // Each page starts with one use. Only 704 has both state 0 and menu key 0; the other four
        // differ from it in the state, the key or both, so each is a separate reason not to be
        // free.
        for (auto [id, name, state, menuKey] :
             {std::tuple{701, "Overview", 32, 0}, {702, "Details", 32, 3}, {703, "Popup", 1, 0},
              {704, "Spare", 0, 0}, {705, "InMenu", 0, 2}}) {
            svFTAST p;
            p.CommonID = id;
            p.Name = QString::fromUtf8(name);
            p.State = quint8(state);
            p.MenuKey = qint16(menuKey);
            p.UseCount = 1;
            ASSERT_EQ(doc->GetRecordsetForType('P')->Add(&p), 0);
        }
        documentShell().sendMainWindowCommand = [this](int command) { commands.append(command); };
    }
    void TearDown() override
    {
        // The runner is set through a free function and not held by the fixture, so it is cleared
        // here before the next test.
        SetModalRunner({});
        doc.reset();
        DocumentFixture::TearDown();
    }
    int uses(long id) { return doc->GetStructSetForType('P')->GetCounter(id); }
    // Answers the next page choice by picking name (empty: Cancel).
    void answer(const QString& name)
    {
        SetModalRunner([name](QDialog& dialog) {
            auto& choice = dynamic_cast<CDlgPageChoice&>(dialog);
            if (name.isEmpty())
                return int(QDialog::Rejected);
            CCBObjektName* picker = choice.picker();
            picker->GetList();
            picker->setCurrentIndex(picker->findText(name));
            // Qt does not emit activated for an index set in code, so the selection handler is
            // called by hand before the dialog is accepted.
            picker->OnSelchange();
            choice.accept();
            return choice.result();
        });
    }

    std::unique_ptr<CVisuDoc> doc;
    QList<int> commands;
};

TEST_F(PageChoice, ChoosingMovesOneUse)
{
    answer(QStringLiteral("Overview"));
    EXPECT_EQ(ChoosePageAndCount(701, doc.get()), 701);
    EXPECT_EQ(uses(701), 1) << "the same page loses and regains its use";

    answer(QStringLiteral("Details"));
    EXPECT_EQ(ChoosePageAndCount(701, doc.get()), 702);
    EXPECT_EQ(uses(701), 0);
    // One use from the setup plus the one taken from 701, which fell from 1 to 0.
    EXPECT_EQ(uses(702), 2);

    answer(QString());
    EXPECT_EQ(ChoosePageAndCount(702, doc.get()), 702);
    EXPECT_EQ(uses(702), 2) << "cancel moves nothing";
}

TEST_F(PageChoice, NewAndPropertiesOpenThePageEditor)
{
    propertyEntries().OnPropertyFtast = [this](CVisuDoc* d, int) {
        EXPECT_EQ(d->currentCommand(), 32898);
        EXPECT_EQ(d->currentObjectType(), 8);
        svFTAST p;
        p.CommonID = 720;
        p.Name = QStringLiteral("Fresh");
        p.State = 32;
        EXPECT_EQ(d->GetRecordsetForType('P')->Add(&p), 0);
        return 720;
    };
    CDlgPageChoice fresh(doc.get(), 0);
    fresh.OnObjPropertiesObj(0, CDlgPageChoice::PickerId);  // no page yet: as New
    EXPECT_EQ(fresh.result(), QDialog::Accepted);
    EXPECT_TRUE(fresh.newPage());
    EXPECT_EQ(fresh.chosenPage(), 720);
    EXPECT_EQ(commands, QList<int>{33016});

    CDlgPageChoice shown(doc.get(), 701);
    shown.OnObjPropertiesObj(0, CDlgPageChoice::PickerId);
    EXPECT_EQ(doc->currentCommand(), 32937);
    EXPECT_EQ(doc->currentObjectId(), 701);
    EXPECT_EQ(shown.chosenPage(), 701);
    // The existing page goes through the main window command. The hook above cannot have served
    // it, as it expects command 32898 and the document now holds 32937.
    EXPECT_EQ(commands, (QList<int>{33016, 33016})) << "no editor shows the page yet";

    propertyEntries().OnPropertyFtast = [](CVisuDoc*, int) { return 0; };
    CDlgPageChoice cancelled(doc.get(), 701);
    cancelled.OnObjNewObj(0, CDlgPageChoice::PickerId);
    EXPECT_NE(cancelled.result(), QDialog::Accepted) << "nothing stored: the choice stays open";
}

TEST_F(PageChoice, FreePagesAreThoseOutsideTheMenu)
{
    CDlgFreePageChoice dialog(doc.get());
    QStringList names;
    for (int i = 0; i < dialog.combo()->count(); ++i)
        names.append(dialog.combo()->itemText(i));
    EXPECT_TRUE(names.contains(QStringLiteral("Spare")));
    for (const char* other : {"Overview", "Details", "Popup", "InMenu"})
        EXPECT_FALSE(names.contains(QString::fromUtf8(other))) << other;
    // No object is offered before accept, even though the list is filled.
    EXPECT_EQ(dialog.GetDialogObject(), nullptr);
    dialog.combo()->setCurrentIndex(int(names.indexOf(QStringLiteral("Spare"))));
    dialog.accept();
    ASSERT_NE(dialog.GetDialogObject(), nullptr);
    EXPECT_EQ(dialog.GetDialogObject()->pageId, 704);
    EXPECT_EQ(dialog.GetDialogObject()->name, QStringLiteral("Spare"));
}

}  // namespace
