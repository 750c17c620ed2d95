// Filling a language of the system messages from the device's defaults: creating the
// missing messages, the overwrite question, repeated and bad entries, deleted messages.
#include "ImportDefaultSystemMessages.h"
#include "MessageFixture.h"
#include "MessageTexts.h"
#include "SystemMessagePageModel.h"

using namespace msgtest;

namespace {

class DefaultSystemMessagesTest : public MessageFixture {
protected:
    // Messages by number (marker rows left out): name and text of a language.
    struct Seen {
        int count = 0;
        QString name, text;
        // -1 tells a message or colour that was not found from a real value of 0.
        int prio = -1;
        int colour = -1;
    };
    // Opens a recordset of its own, so the search does not move the position of the document's
    // recordset. All matches are counted to reveal duplicates, but the details come from the first
    // one. Text and colour are separate records reached through TextID and ColorID; if either is
    // missing, its field keeps the initial value.
    Seen byNumber(int number, int language = 1)
    {
        Seen seen;
        CDaoUserRecordset set(VSYSTEMMSG_Def, doc->GetDatabase());
        svSYSTEMMSG m;
        const dao::Filter filter = dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0)
                                   && dao::Filter::equals(u"[ErrorNumber]", number);
        for (int rc = set.Find(filter, &m); rc == 0; rc = set.FindNext(&m)) {
            // The continue still runs FindNext(), so counting goes on after the details are taken.
            if (++seen.count > 1)
                continue;
            seen.name = m.Name;
            seen.prio = m.Prio;
            svSYSTEMMSG_TEXT text;
            if (doc->recordset(TabSystemMsgText)->Read(m.TextID, &text) == 0)
                seen.text = text.text(language - 1);
            svColor colour;
            if (doc->GetColorSet()->Read(m.ColorID, &colour) == 0)
                seen.colour = colour.FgColor;
        }
        return seen;
    }
    long messages() { return rowsWhere("SELECT COUNT(*) FROM VSYSTEMMSG WHERE CommonID > ?", 0); }
    long questions() const
    {
        long n = 0;
        // Only the first 20 characters are compared, so the rest of the question may vary. Each
        // match adds 1 through the bool.
        for (const auto& p : prompts.prompts())
            n += p.text.startsWith(loadText(MessageText::OverwriteTexts).left(20));
        return n;
    }
};

TEST_F(DefaultSystemMessagesTest, EmptyLanguageIsFilledWithoutAQuestion)
{
    const long before = messages();
    // An entry reads number, text, priority, colour. Number 1 is new and gets created; 300 exists,
    // so the message count grows by one only.
    ImportSystemMessageTexts(doc.get(), 3,
                             {QStringLiteral("1,Battery low,1,4"), QStringLiteral("300,Recipe done,5,6")});
    EXPECT_EQ(questions(), 0);
    EXPECT_EQ(messages(), before + 1);
    const Seen created = byNumber(1, 3);
    EXPECT_EQ(created.name, loadText(MessageText::SystemDefaultName) + QStringLiteral("_1"));
    EXPECT_EQ(created.text, QStringLiteral("Battery low"));
    EXPECT_EQ(created.prio, 1);
    EXPECT_EQ(created.colour, 4);
    const Seen existing = byNumber(300, 3);
    // An existing message keeps its name. Its text in language 3 was empty, so filling it needs no
    // question.
    EXPECT_EQ(existing.name, QStringLiteral("RecipeDone"));
    EXPECT_EQ(existing.text, QStringLiteral("Recipe done"));
    EXPECT_EQ(byNumber(300, 1).text, QStringLiteral("Recipe transfer finished")) << "other languages stay";
    // A second import names its new message apart from the first.
    SystemMessagePageModel page;
    page.Setup(doc.get());
    ImportSystemMessageTexts(doc.get(), 3, {QStringLiteral("2,Second,1,4")});
    EXPECT_EQ(byNumber(2, 3).name, loadText(MessageText::SystemDefaultName) + QStringLiteral("_2"));
}

TEST_F(DefaultSystemMessagesTest, AnswersToTheOverwriteQuestion)
{
    struct Case {
        int answer;
        const char* text300;   // the existing text
        const char* text301;   // an empty existing text gets filled unless cancelled
        bool created5;
    };
    // One question covers the whole import. No protects only the text that is already there: the
    // empty 301 is still filled and 5 is created. Cancel stops everything, including entries that
    // would overwrite nothing.
    const Case cases[] = {
        {Answer::Yes, "new 300", "new 301", true},
        {Answer::No, "Recipe transfer finished", "new 301", true},
        {Answer::Cancel, "Recipe transfer finished", "", false},
    };
    for (const Case& c : cases) {
        // Each answer needs an untouched demo, because the import before it has changed the texts.
        // The old document is released before the next one is opened.
        doc.reset();
        built = false;
        doc = openDemo();
        doc->setCurrentLanguage(1);
        SystemMessagePageModel page;
        page.Setup(doc.get());
        // Load(0) starts a new message. It is stored with a name and a number but without a text,
        // which gives the import an existing message with an empty text.
        ASSERT_EQ(page.Load(0), 0);
        page.name = QStringLiteral("Empty301");
        page.number = 301;
        ASSERT_EQ(page.Exchange(nullptr), 0u);
        doc->setCurrentCommand(0);
        ASSERT_EQ(page.Store(doc->GetNewMasterID()), 0);
        // Clears the prompts of the case before, so that questions() counts this import alone.
        prompts.clear();
        prompts.answer(c.answer);
        ImportSystemMessageTexts(doc.get(), 1,
                                 {QStringLiteral("300,new 300,1,1"), QStringLiteral("301,new 301,1,1"),
                                  QStringLiteral("5,new 5,1,1")});
        EXPECT_EQ(questions(), 1) << c.answer;
        EXPECT_EQ(byNumber(300).text, QString::fromUtf8(c.text300)) << c.answer;
        EXPECT_EQ(byNumber(301).text, QString::fromUtf8(c.text301)) << c.answer;
        EXPECT_EQ(byNumber(5).count, c.created5 ? 1 : 0) << c.answer;
    }
}

TEST_F(DefaultSystemMessagesTest, RepeatedNumbersBadEntriesAndDeletedMessages)
{
    // Delete the demo's message 300: its marker is not matched.
    SystemMessagePageModel page;
    page.Setup(doc.get());
    ASSERT_EQ(page.Delete(ids.recipeDone), 0);
    // Counted after the deletion: the import then adds 300 and 7, hence before + 2, and the
    // repeated entries add nothing.
    const long before = messages();
    // The log may already hold such lines, so the check is for one more and not for a fixed
    // number.
    const int warnings = linesWith(QStringLiteral("12,text"));
    // Four entries are rejected: "12,text" has two of the four fields, 0 and 501 lie outside the
    // accepted numbers, and x is no number. The valid entries around them are still imported.
    ImportSystemMessageTexts(doc.get(), 2,
                             {QStringLiteral("300,first,1,2"), QStringLiteral("7,seven,1,2"),
                              QStringLiteral("300,second,3,4"), QStringLiteral("12,text"),
                              QStringLiteral("0,zero,1,1"), QStringLiteral("501,high,1,1"),
                              QStringLiteral("x,bad,1,1"), QStringLiteral("7,seven again,2,2")});
    EXPECT_EQ(messages(), before + 2) << "one message per new number";
    const Seen recipe = byNumber(300, 2);
    EXPECT_EQ(recipe.count, 1);
    EXPECT_EQ(recipe.text, QStringLiteral("second")) << "the later default wins";
    EXPECT_EQ(recipe.prio, 3);
    EXPECT_EQ(recipe.colour, 4);
    EXPECT_EQ(byNumber(7, 2).text, QStringLiteral("seven again"));
    EXPECT_EQ(byNumber(7, 2).count, 1);
    EXPECT_EQ(byNumber(12).count, 0) << "a short entry is rejected, not filled from the one before";
    EXPECT_EQ(byNumber(501).count, 0);
    EXPECT_EQ(linesWith(QStringLiteral("12,text")), warnings + 1);
    EXPECT_EQ(linesWith(QStringLiteral("501,high")), 1);
    // The second entry for 300 replaces a text that this same import has just written, which does
    // not count as overwriting the user's text.
    EXPECT_EQ(questions(), 0);
}

TEST_F(DefaultSystemMessagesTest, DeviceListOrNothing)
{
    const long before = messages();
    ImportDefaultSystemMessages(doc.get(), 2, QStringLiteral("D"));
    EXPECT_EQ(byNumber(1, 2).text, QStringLiteral("Batterie schwach"));
    // The device's list for "D" adds three messages that the demo lacks. This count then stays the
    // mark for the calls below, which must not add any.
    EXPECT_EQ(messages(), before + 3);
    // Without a device nothing happens.
    doc->setCurrentDevice(nullptr);
    ImportDefaultSystemMessages(doc.get(), 3, QStringLiteral("GB"));
    EXPECT_EQ(byNumber(1, 3).text, QString());
    // An empty list is accepted and changes nothing.
    ImportSystemMessageTexts(doc.get(), 3, {});
    EXPECT_EQ(messages(), before + 3);
}

}  // namespace
