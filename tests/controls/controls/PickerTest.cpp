/*
 * Checks the object picker and the commands New, Properties and Copy that open an editor from it.
 * The analog variable editor is replaced by a hook that records the document's command, object id,
 * proposed name and picker flag, then runs an optional nested action and returns the test's
 * result. A test that wants a stored object adds the row in that nested action and sets the result
 * to its id; result 0 plays a cancelled editor. The picker's reaction is read from its text and
 * id, from the owner page's lists and from the prompts.
 */
#include "CCBObjektNameEdit.h"
#include "DataExchange.h"
#include "DocumentFixture.h"
#include "NameFieldScope.h"
#include "TestApplication.h"

#include <QApplication>
#include <QLineEdit>

namespace {

// What the document showed at the moment the editor opened. It is copied, because the picker puts
// the document's state back afterwards.
struct EditorCall {
    int command = 0;
    qint32 object = 0;
    bool hadName = false;
    QString name;
    int fromPicker = 0;
};

// Owner of the pickers. It keeps selections and copies in separate lists, so a test can tell which
// of the two notices was sent.
class PickerPage : public QWidget, public CCBObjektNameOwner {
public:
    void OnObjSelEndOk(long id, int) override { selected.append(id); }
    void OnObjCopyAsObj(long id, int) override { copied.append(id); }
    QList<long> selected;
    QList<long> copied;
};

// Widgets need an application before the fixture's page is made.
struct PickerApplicationFirst {
    PickerApplicationFirst()
    {
        testApplication();
    }
};

class Picker : private PickerApplicationFirst, public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc = openDemo();
        propertyEntries().OnPropertyAMIB = [this](CVisuDoc* d, const QString* name) {
            // A missing name and an empty one are recorded apart, since name alone would be empty
            // for both.
            calls.append({d->currentCommand(), d->currentObjectId(), name != nullptr, name ? *name : QString(),
                          d->openedFromPicker()});
            if (nested)
                nested();
            // Read after nested has run, so an action that stores a variable can set the id
            // returned by this same call.
            return result;
        };
        picker = new CCBObjektNameEdit(&page);
    }
    void TearDown() override
    {
        // Deleted before the document it was given. Its destructor also takes it out of the page's
        // children, so the page does not delete it again.
        delete picker;
        doc.reset();
        g_SetNameFieldScope(nullptr);
        DocumentFixture::TearDown();
    }

    // Stores a new analog variable, as an editor would, and answers its id.
    long storeVariable(const QString& name)
    {
        svAMIB v;
        // The hook appends its call before it runs nested, so the first editor call stores id 901,
        // the second 902, and ids within a test do not collide.
        v.CommonID = 900 + int(calls.size());
        v.Name = name;
        EXPECT_EQ(doc->GetRecordsetForType('A')->Add(&v), 0);
        return v.CommonID;
    }

    std::unique_ptr<CVisuDoc> doc;
    PickerPage page;
    CCBObjektNameEdit* picker = nullptr;
    QList<EditorCall> calls;
    long result = 0;
    std::function<void()> nested;
};

TEST_F(Picker, NewStartsEmptyFromAShownObjectAndProposesATypedName)
{
    picker->Init(doc.get(), 'A', ids.temperature, 1020, 0);
    EXPECT_EQ(picker->GetID(), ids.temperature);
    picker->OnEditNew();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].command, 32898);
    EXPECT_EQ(calls[0].object, 0);
    EXPECT_TRUE(calls[0].name.isEmpty());
    EXPECT_EQ(calls[0].fromPicker, 1);

    picker->setEditText(QStringLiteral("Flow"));
    // The handler is called by hand, as the text was set in code and not typed.
    picker->OnEditchange();
    picker->OnEditNew();
    EXPECT_EQ(calls[1].name, QStringLiteral("Flow"));

    // Properties on a typed unknown name opens the editor for a new object as well.
    picker->OnEditProperties();
    EXPECT_EQ(calls[2].command, 32898);
    EXPECT_EQ(calls[2].name, QStringLiteral("Flow"));
}

TEST_F(Picker, AStoredObjectIsListedAndShown)
{
    picker->Init(doc.get(), 'A', ids.temperature, 1020, 0);
    nested = [this] { result = storeVariable(QStringLiteral("Flow")); };
    picker->OnEditNew();
    EXPECT_EQ(picker->currentText(), QStringLiteral("Flow"));
    EXPECT_EQ(picker->GetID(), result);
    EXPECT_EQ(page.selected, QList<long>{result});

    nested = {};
    // From here the hook returns 0, as a cancelled editor does.
    result = 0;
    page.selected.clear();
    picker->OnEditProperties();
    EXPECT_EQ(calls.last().command, 32937);
    EXPECT_EQ(calls.last().object, picker->GetID());
    EXPECT_EQ(picker->currentText(), QStringLiteral("Flow")) << "a cancelled editor changes nothing";
    EXPECT_TRUE(page.selected.isEmpty());
}

TEST_F(Picker, CopyTellsTheNewObjectNotASelection)
{
    picker->Init(doc.get(), 'A', ids.temperature, 1020, 0);
    nested = [this] { result = storeVariable(QStringLiteral("Temperature_0")); };
    picker->OnEditCopy();
    EXPECT_EQ(calls[0].command, 32917);
    EXPECT_EQ(calls[0].object, ids.temperature);
    EXPECT_EQ(page.copied, QList<long>{result});
    EXPECT_TRUE(page.selected.isEmpty());
}

TEST_F(Picker, TheDocumentIsRestoredAfterNestedEditors)
{
    // Stands for an editor that is already open with object 77 when the picker starts its own.
    // Both values must be back at the end.
    doc->setCurrentCommand(32937);
    doc->setCurrentObjectId(77);
    CCBObjektNameEdit inner(&page);
    inner.Init(doc.get(), 'A', ids.pressure, 1021, 0);
    picker->Init(doc.get(), 'A', ids.temperature, 1020, 0);
    int depth = 0;
    nested = [&] {
        // The inner call runs this action again. The depth count stops it there: the first run
        // opens the second editor, the second run does nothing, which gives two calls.
        if (depth++ == 0)
            inner.OnEditProperties();
    };
    picker->OnEditProperties();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].object, ids.pressure);
    EXPECT_EQ(doc->currentCommand(), 32937);
    EXPECT_EQ(doc->currentObjectId(), 77);
    EXPECT_EQ(doc->openedFromPicker(), 0);
}

TEST_F(Picker, UnknownLettersAndEmptyNames)
{
    picker->Init(doc.get(), 'K', 42, 1020, 0);
    EXPECT_EQ(picker->EditSelected(20), 0) << "nothing listed: the field shows no object";
    EXPECT_TRUE(calls.isEmpty());

    picker->Init(doc.get(), 'A', 0L, 1020, 0);
    picker->setEditText(QString());
    // Set up as a saving exchange. A failed check marks it as failed, so the later checks use a
    // fresh one.
    CDataExchange dx(&page, true);
    EXPECT_EQ(picker->ValidateOrCreate('A', doc.get(), &dx), 0);
    EXPECT_TRUE(dx.failed());
    ASSERT_FALSE(prompts.prompts().isEmpty());
    EXPECT_TRUE(prompts.prompts().last().caption.endsWith(QStringLiteral("51480")));

    picker->setEditText(QStringLiteral("Pressure"));
    CDataExchange ok(&page, true);
    EXPECT_EQ(picker->ValidateOrCreate('A', doc.get(), &ok), ids.pressure);
    // An unknown name opens the editor first. The refusal prompt comes only after that editor has
    // returned 0.
    picker->setEditText(QStringLiteral("Level"));
    EXPECT_EQ(picker->ValidateOrCreate('A', doc.get(), &ok), 0) << "the editor created nothing";
    EXPECT_TRUE(prompts.prompts().last().caption.endsWith(QStringLiteral("51213")));
    EXPECT_EQ(calls.last().name, QStringLiteral("Level"));
}

TEST_F(Picker, DriverPagesEditAnalogVariablesByName)
{
    CCBObjektName combo(&page);
    CNameList* list = doc->GetNameListForType('A');
    QString text;
    long id = 0;
    char letter = 0;

    combo.Init(list, QStringLiteral("Pressure"), 3000, 0x0200);
    // The function answers through text, id and letter. Letter 'A' marks a usable variable and a
    // blank none, so the letter is what tells success.
    g_OnEditAMIB(&page, doc.get(), &combo, 0, 32785, &text, &id, &letter, 1);
    EXPECT_EQ(id, ids.pressure);
    EXPECT_EQ(letter, 'A');
    EXPECT_EQ(calls.last().command, 32937);

    combo.Init(list, QStringLiteral("Level"), 3000, 0x0200);
    // Stores the variable under the name that was typed, so the combo can find it again after the
    // editor returns.
    nested = [this] { result = storeVariable(QStringLiteral("Level")); };
    g_OnEditAMIB(&page, doc.get(), &combo, 0, 32898, &text, &id, &letter, 1);
    EXPECT_EQ(id, result);
    EXPECT_EQ(combo.GetID(), result);
    EXPECT_EQ(text, QStringLiteral("Level"));
    EXPECT_EQ(calls.last().name, QStringLiteral("Level")) << "the typed name is proposed";

    nested = {};
    result = 0;
    // Counted before the quiet case, so that the same number also proves that the next, named case
    // adds a prompt.
    const qsizetype before = prompts.prompts().size();
    combo.Init(list, QString(), 3000, 0x0201);
    g_OnEditAMIB(&page, doc.get(), &combo, 0, 32898, &text, &id, &letter, 1);
    EXPECT_EQ(letter, ' ');
    EXPECT_EQ(prompts.prompts().size(), before) << "an empty name is quiet";

    combo.Init(list, QStringLiteral("Volume"), 3000, 0x0200);
    g_OnEditAMIB(&page, doc.get(), &combo, 0, 32898, &text, &id, &letter, 1);
    EXPECT_EQ(letter, ' ');
    ASSERT_GT(prompts.prompts().size(), before);
    EXPECT_TRUE(prompts.prompts().last().caption.endsWith(QStringLiteral("51213")));
}

}  // namespace
