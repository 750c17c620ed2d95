/*
 * Keeps the project records that go with recipes: a text list of their names, pages for each
 * recipe, and a table of the variables they use. UpdateRecipeTextList matches list entries to
 * recipes by number. StoreSystemRecipe makes four shared system pages and the counter variable on
 * first use, then the recipe's own pages and variable rows. Variable rows are added through
 * m_cache, which UpdateRecipeVariables or RebuildRecipeVariables fills and drops again. These
 * methods do not undo partial work, so a caller needs a transaction around them, as inSavepoint
 * provides.
 */
#include "RecipeSystemRecords.h"

#include "CCharSet.h"
#include "CDAOStructSet.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CNameList.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "FunctionPageModel.h"
#include "LanguagePack.h"
#include "MakeNameUnique.h"
#include "SchemaLists.h"
#include "SchemaPages.h"
#include "SchemaProject.h"
#include "SchemaVariables.h"
#include "SettingsServices.h"
#include "Statement.h"
#include "Transaction.h"

#include <QRect>

#include <algorithm>

namespace {

const QString SystemListName = QStringLiteral("Sys_Recipe");
const QString CounterName = QStringLiteral("!NZ");
const QString PageTypeFile = QStringLiteral("PageTypQPG.fct");
constexpr int LanguageCount = 32;

// Fills all 32 language slots alike, so a recipe shows its name whichever language is selected.
void setAllTexts(svTMIB_TEXT& text, const QString& value)
{
    for (int i = 0; i < LanguageCount; ++i)
        text.text(i) = value;
}

struct FieldInfo {
    qint32 parent = 0;
    qint16 length = 0;
};

}  // namespace

// What the variable table update looks up per variable, read once per update or rebuild.
struct RecipeSystemRecords::Cache {
    QSet<qint32> listed;       // [MibID] of the VRMIBLIST rows
    QSet<qint32> parents;      // [ParentID] of the VRMIBLIST rows
    // One above the highest row id and at least 2, so the lowest name that VariableName makes from
    // it is !R01.
    qint32 nextId = 2;
    QHash<qint32, FieldInfo> firstField;    // the first field showing a variable
    QHash<qint32, FieldInfo> shortField;    // the first owned field with display 7 or 15
};

RecipeSystemRecords::RecipeSystemRecords(CVisuDoc* doc) : m_doc(doc) {}

RecipeSystemRecords::~RecipeSystemRecords() = default;

QString RecipeSystemRecords::VariableName(int rowId)
{
    // The number is one less than the row id, padded to two digits: row 2 gives !R01, row 12 gives
    // !R11 and row 101 gives !R100.
    return QStringLiteral("!R%1").arg(rowId - 1, 2, 10, QLatin1Char('0'));
}

QString RecipeSystemRecords::RecipePageBaseName(const QString& recipeName)
{
    return QStringLiteral("Rec_%1_0").arg(recipeName.left(RecipePartWidth));
}

void RecipeSystemRecords::OpenTables(CVisuDoc* doc)
{
    // The sheet's store and delete and inSavepoint call this before they open their transaction,
    // so that the tables and indexes are first prepared outside it.
    if (!doc)
        return;
    for (const DocTable table : {TabRecipe, TabMibList, TabPc, TabTmib, TabTmibTab, TabTmibText, TabRecTemp, TabRmibList,
                                 TabFtast, TabIdTab, TabStaPag, TabStaLine, TabFunct, TabAmib, TabSmib, TabField}) {
        if (CDaoUserRecordset* set = doc->recordset(table))
            set->OpenTest();
    }
    if (dao::Database* db = doc->GetDatabase()) {
        // The rebuild looks variables up by [MibID].
        db->createIndex(u"VFIELD", u"MibID", nullptr);
        db->createIndex(u"VRMIBLIST", u"MibID", nullptr);
    }
}

// ---- The text list "Sys_Recipe" --------------------------------------------------------

int RecipeSystemRecords::UpdateRecipeTextList()
{
    // Matches the list and the recipes in memory and writes the entry rows back near the end,
    // while texts are written or deleted along the way. Returns 0, or -1 on failure with the
    // earlier writes left to the caller's rollback.
    if (!m_doc || !m_doc->GetDatabase())
        return -1;
    CDaoUserRecordset* lists = m_doc->recordset(TabTmib);
    CDaoUserRecordset* entrySet = m_doc->recordset(TabTmibTab);
    CDaoUserRecordset* texts = m_doc->recordset(TabTmibText);
    CDaoUserRecordset* info = m_doc->GetProjectInfoSet();
    if (!lists || !entrySet || !texts || !info)
        return -1;
    svCommon& common = m_doc->projectInfo();

    struct Entry {
        svTMIBTAB row;
        bool fresh = false;
    };
    svTMIB list;
    QList<Entry> entries;
    QList<qint16> firsts;
    // The project record holds the id of the list; 0 or less means there is none yet, and one is
    // made further down.
    const qint32 anchor = common.Anker14ID;
    if (anchor > 0) {
        if (lists->Read(anchor, &list) != 0)
            return -1;
        svTMIBTAB row;
        int rc = entrySet->Read(list.IndexID, &row);
        for (; rc == 0; rc = entrySet->Read(-1, &row)) {
            entries.append({row, false});
            firsts.append(row.First);
        }
        if (rc < 0)
            return -1;
    }

    struct Recipe {
        QString name;
        qint16 number = 0;
    };
    QList<Recipe> recipes;
    {
        // A recordset of its own, so that the walk does not move the document's shared one for
        // recipes.
        CDaoUserRecordset walk(VRECIPE_Def, m_doc->GetDatabase());
        svRECIPE recipe;
        int rc = walk.Find(dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0), &recipe);
        for (; rc == 0; rc = walk.FindNext(&recipe))
            recipes.append({recipe.Name, recipe.Number});
        if (rc < 0)
            return -1;
    }
    const int recipeCount = int(recipes.size());

    // A recipe whose number has an entry keeps it; its text follows a rename.
    QList<Recipe> toAdd;
    for (const Recipe& r : recipes) {
        // A number that is found is taken out of firsts, so what remains there belongs to no
        // recipe. Of two recipes with the same number, the second finds nothing when the list has
        // one such entry, and gets an entry of its own.
        const int at = firsts.indexOf(r.number);
        if (at < 0) {
            toAdd.append(r);
            continue;
        }
        firsts.removeAt(at);
        for (const Entry& e : entries) {
            if (e.row.State == 1 || e.row.First != r.number)
                continue;
            svTMIB_TEXT text;
            // Slot 0 stands for all languages in the comparison, because setAllTexts fills them
            // alike.
            if (texts->Read(e.row.IndexID, &text) == 0 && text.text(0) != r.name) {
                setAllTexts(text, r.name);
                if (texts->Write(e.row.IndexID, &text) != 0)
                    return -1;
            }
            break;
        }
    }
    // Entries of numbers no recipe has any more lose their text and become free.
    for (Entry& e : entries) {
        if (e.row.State == 1 || !firsts.contains(e.row.First))
            continue;
        if (e.row.IndexID > 0 && texts->Del(e.row.IndexID, 0, false) < 0)
            return -1;
        // Parent 0 marks the entry as free in memory only. A new recipe may take over its row;
        // otherwise the row is deleted below.
        e.row.ParentID = 0;
    }

    if (anchor <= 0) {
        if (lists->Read(0, &list) != 0)
            return -1;
        const qint32 id = m_doc->GetNewMasterID();
        const qint32 textId = m_doc->GetNewMasterID();
        if (id <= 0 || textId <= 0)
            return -1;
        list.CommonID = list.IndexID = list.DefID = id;
        list.UseCount = 1;
        list.Name = SystemListName;
        MakeNameUnique(*lists, list.Name);
        svTMIB_TEXT text;
        text.ParentID = textId;
        text.UseCount = 1;
        if (texts->Write(textId, &text) != 0)
            return -1;
        svTMIBTAB first;
        first.ParentID = list.IndexID;
        first.IndexID = textId;
        // State 1 sets this entry apart from those of recipes: the passes above neither rename nor
        // free it on later runs.
        first.State = 1;
        entries.append({first, false});
    }

    for (const Recipe& r : toAdd) {
        const qint32 textId = m_doc->GetNewMasterID();
        if (textId <= 0)
            return -1;
        svTMIB_TEXT text;
        text.ParentID = textId;
        text.UseCount = 1;
        setAllTexts(text, r.name);
        if (texts->Write(textId, &text) != 0)
            return -1;
        Entry e;
        e.row.ParentID = list.IndexID;
        e.row.First = e.row.Last = r.number;
        e.row.IndexID = textId;
        e.row.State = 0;
        e.fresh = true;
        // Taking over a free row saves adding one. Free rows are used up first, so entries that
        // need a new row end up last in the array.
        const auto freeEntry =
            std::find_if(entries.begin(), entries.end(), [](const Entry& x) { return x.row.ParentID == 0; });
        if (freeEntry != entries.end()) {
            e.row.ID = freeEntry->row.ID;
            e.fresh = false;
            entries.erase(freeEntry);
        }
        entries.append(e);
    }

    // Free entries go; the ids left ascend in array order, new rows last.
    for (int i = int(entries.size()) - 1; i >= 0; --i) {
        if (entries[i].row.ParentID != 0)
            continue;
        if (entrySet->Del(list.IndexID, entries[i].row.ID, false) < 0)
            return -1;
        entries.removeAt(i);
    }
    QList<qint32> ids;
    for (const Entry& e : entries) {
        if (!e.fresh)
            ids.append(e.row.ID);
    }
    // Suppose the rows are 5, 7 and 9, and 7 was freed and taken by a new recipe: the array order
    // is then 5, 9, 7. Dealing out the sorted ids moves the entry of row 9 to row 7 and puts the
    // new one into row 9.
    std::sort(ids.begin(), ids.end());
    for (int i = 0; i < entries.size(); ++i) {
        entries[i].fresh = i >= ids.size();
        entries[i].row.ID = entries[i].fresh ? 0 : ids[i];
    }
    for (Entry& e : entries) {
        e.row.ParentID = list.IndexID;
        if (entrySet->Write(e.fresh ? 0 : e.row.ID, &e.row) != 0)
            return -1;
    }

    // One entry for each recipe plus the one with State 1: three recipes give 4.
    list.Number = qint16(recipeCount + 1);
    if (list.UseCount < 1)
        list.UseCount = 1;
    if (lists->Write(list.CommonID, &list) != 0)
        return -1;
    // The project record is rewritten only when the anchor differs, as it does for a list just
    // made. The anchor lives in the document's memory, which a rollback does not reset, so callers
    // save it and put it back.
    if (common.Anker14ID != list.CommonID) {
        common.Anker14ID = list.CommonID;
        if (info->Write(-2, &common) != 0)
            return -1;
    }
    if (CNameList* names = m_doc->nameList(TabTmib))
        names->OnUpdate();
    return 0;
}

// ---- Recipe pages --------------------------------------------------------------------

qint32 RecipeSystemRecords::CreateSystemPage(int type)
{
    // A type outside 0 to 3 gives -1 and other failures give 0, so callers have to test for a
    // result above 0.
    if (type < 0 || type > 3)
        return -1;
    if (!m_doc)
        return 0;
    const QString name = loadText(TextSystemPage + unsigned(type)).left(PageNameWidth);
    // All four ids are drawn before the first write, so a failed draw leaves no half-made page
    // behind.
    const qint32 id = m_doc->GetNewMasterID();
    const qint32 languageEntry = m_doc->GetNewMasterID();
    const qint32 textId = m_doc->GetNewMasterID();
    const qint32 lineId = m_doc->GetNewMasterID();
    if (id <= 0 || languageEntry <= 0 || textId <= 0 || lineId <= 0)
        return 0;

    svFTAST page;
    page.CommonID = id;
    page.Name = name;
    // No headline row and no colour set are written for a system page, so it names none:
    // its own id there would be a reference the consistency update and a copy report as
    // broken. Without a colour set the page shows the default colours, as it would with one
    // that is missing.
    page.StapagID = page.StalineID = id;
    page.State = 0x40;

    svIDTAB languages;
    // This row leads from the page to its text: the slot of the current language holds
    // languageEntry, which is also the parent of the text row. Languages count from 1 and slots
    // from 0, so language 3 uses slot 2; the other slots stay as they are.
    languages.ParentID = id;
    const int language = m_doc->currentLanguage();
    if (language >= 1 && language <= LanguageCount)
        languages.id(language - 1) = languageEntry;

    QRect display;
    if (CDeviceDll* device = m_doc->currentDevice())
        device->GetDisplayRect(&display);
    const CCharSet* charSet = m_doc->charSet(m_doc->currentFont());
    const int charWidth = charSet ? charSet->cellWidth() : 0;
    const int charHeight = charSet ? charSet->cellHeight() : 0;
    svSTAPAG text;
    text.ParentID = languageEntry;
    text.ID = textId;
    text.Left = qint16(display.left());
    text.Top = qint16(display.top());
    // The width is characters times cell width: 10 characters of 8 pixels give 80. Without a
    // character set the cell counts as 0 by 0.
    text.Right = qint16(name.size() * charWidth);
    text.Bottom = qint16(display.top() + charHeight);
    text.State = 0xCF;
    text.Text = name;

    svSTALINE line;
    line.ParentID = id;
    line.ID = lineId;
    line.Left = qint16(display.left());
    // Equal top and bottom make the line horizontal, 8 above the last display row. For a display
    // 240 high that starts at 0, bottom() is 239 and the line lies at 231.
    line.Top = line.Bottom = qint16(display.bottom() - 8);
    line.Right = qint16(display.right());
    line.RadiusX = line.RadiusY = 16;
    line.Type = 3;
    line.LineWidth = 1;

    if (m_doc->recordset(TabFtast)->Write(id, &page) != 0 || m_doc->recordset(TabIdTab)->Write(id, &languages) != 0
        || m_doc->recordset(TabStaPag)->Write(textId, &text) != 0
        || m_doc->recordset(TabStaLine)->Write(lineId, &line) != 0)
        return 0;
    return id;
}

qint32 RecipeSystemRecords::CreateRecipePage(qint32 systemPage, int type, const QString& recipeName)
{
    if (!m_doc)
        return 0;
    CDaoUserRecordset* pages = m_doc->recordset(TabFtast);
    QString name = RecipePageBaseName(recipeName);
    MakeNameUnique(*pages, name);
    svFTAST page;
    page.CommonID = page.StapagID = m_doc->GetNewMasterID();
    page.FktID = m_doc->GetNewMasterID();
    if (page.CommonID <= 0 || page.FktID <= 0)
        return 0;
    page.Name = name.left(PageNameWidth);
    page.BPageID = systemPage;
    page.UseCount = 1;

    // The page type comes from its definition file, read without a window.
    m_doc->UpdateProjectPaths();
    FunctionPageModel functions(m_doc);
    functions.setPageTypeMode(true);
    svFUNCT row;
    functions.LoadFunctionDefinition(PageTypeFile, row);
    // Set after the definition was loaded, so these values stand whatever the file puts into the
    // row. The parent ties the row to the page through its FktID.
    row.ParentID = page.FktID;
    // Ended by ';' as every parameter item, or the generator passes the type over.
    row.FktParameter = QStringLiteral("K%1;").arg(type);
    row.FktFile = PageTypeFile;
    row.Index = 1;
    row.State = 0;
    row.State1 = 0;
    if (pages->Write(page.CommonID, &page) != 0 || m_doc->recordset(TabFunct)->Write(0, &row) != 0)
        return 0;
    // Built on its system page, as any page counts a use of its base page.
    if (CDAOStructSet* counters = m_doc->GetStructSetForType('P'); counters && systemPage > 0)
        counters->IncCounter(systemPage);
    return page.CommonID;
}

int RecipeSystemRecords::StoreSystemRecipe(const svRECIPE& recipe)
{
    if (!m_doc || recipe.CommonID <= 0)
        return 0;
    CDaoUserRecordset* temps = m_doc->recordset(TabRecTemp);
    svRECTEMP system;
    // Row 1 holds the system pages that all recipes share. A result of 0 means it exists, a
    // positive one that it has to be made now, and a negative one is an error.
    const int found = temps->Find(QStringLiteral("[CommonID]"), long(1), &system, true);
    if (found < 0)
        return 0;
    if (found != 0) {
        system = svRECTEMP();
        system.CommonID = 1;
        qint32* pageSlots[] = {&system.Page_0, &system.Page_1, &system.Page_2, &system.Page_3};
        for (int type = 0; type < 4; ++type) {
            *pageSlots[type] = CreateSystemPage(type);
            if (*pageSlots[type] <= 0)
                return 0;
        }
        // Written only when all four pages exist, and the counter is made along with it. Later
        // recipes find row 1 and skip both.
        if (temps->Write(1, &system) != 0 || !CreateRecipeCounter())
            return 0;
    }
    const qint32 systemPages[] = {system.Page_0, system.Page_1, system.Page_2, system.Page_3};
    svRECTEMP own;
    own.CommonID = recipe.CommonID;
    qint32* pageSlots[] = {&own.Page_0, &own.Page_1, &own.Page_2, &own.Page_3};
    // Slot i gets page type i + 3 and is built on the system page in the same slot, so slot 0 is
    // written with type 3 and slot 3 with type 6.
    for (int i = 0; i < 4; ++i) {
        *pageSlots[i] = CreateRecipePage(systemPages[i], i + 3, recipe.Name);
        if (*pageSlots[i] <= 0)
            return 0;
    }
    if (temps->Write(recipe.CommonID, &own) != 0)
        return 0;
    if (CNameList* names = m_doc->nameList(TabFtast))
        names->OnUpdate();
    // Reads the recipe's variable rows from their table, so they must have been stored before this
    // call.
    return UpdateRecipeVariables(recipe.CommonID) ? 1 : 0;
}

int RecipeSystemRecords::DeleteRecipePages(qint32 recipeId)
{
    if (!m_doc || recipeId <= 0)
        return 0;
    CDaoUserRecordset* temps = m_doc->recordset(TabRecTemp);
    CDaoUserRecordset* pages = m_doc->recordset(TabFtast);
    svRECTEMP row;
    // A recipe without this row has no pages of its own, as when it was first stored for a device
    // other than a graphic panel. The result is then 0 and nothing changes.
    if (temps->Read(recipeId, &row) != 0)
        return 0;
    for (const qint32 id : {row.Page_0, row.Page_1, row.Page_2, row.Page_3}) {
        svFTAST page;
        // CreateRecipePage gives its pages a function id above 0, so a page without one is not
        // treated as a recipe page and stays.
        if (id <= 0 || pages->Read(id, &page) != 0 || page.FktID == 0)
            continue;
        if (m_doc->recordset(TabFunct)->Del(page.FktID, 0, false) < 0 || pages->Del(id, 0, false) < 0)
            return 0;
        // The system page loses the use its recipe page gave it.
        if (CDAOStructSet* counters = m_doc->GetStructSetForType('P'); counters && page.BPageID > 0)
            counters->DecCounter(page.BPageID);
    }
    if (temps->Del(recipeId, 0, false) < 0)
        return 0;
    if (CNameList* names = m_doc->nameList(TabFtast))
        names->OnUpdate();
    return 1;
}

// ---- The recipe variable table ---------------------------------------------------------

int RecipeSystemRecords::CreateRecipeCounter()
{
    if (!m_doc)
        return 0;
    CDaoUserRecordset* variables = m_doc->recordset(TabAmib);
    svAMIB counter;
    if (variables->Read(0, &counter) != 0)
        return 0;
    counter.CommonID = m_doc->GetNewMasterID();
    // addVariables finds the counter again by this name, so the two have to agree.
    counter.Name = CounterName;
    counter.UseCount = 0;
    svRMIBLIST row;
    m_doc->recordset(TabRmibList)->Read(0, &row);
    row.ID = CounterRowId;
    // Parent 1 is the id under which StoreSystemRecipe keeps the shared system row, so the counter
    // belongs to no single recipe.
    row.ParentID = 1;
    row.MibID = counter.CommonID;
    row.MibType = 'A';
    row.Name = CounterName;
    row.Length = 4;
    if (counter.CommonID <= 0 || variables->Write(counter.CommonID, &counter) != 0
        || m_doc->recordset(TabRmibList)->Write(CounterRowId, &row) != 0)
        return 0;
    if (CNameList* names = m_doc->nameList(TabAmib))
        names->OnUpdate();
    return 1;
}

bool RecipeSystemRecords::prepareCache()
{
    // Filled aside and handed to m_cache only after both walks ended well, so a failed read leaves
    // no partial cache.
    auto cache = std::make_unique<Cache>();
    dao::Database* db = m_doc ? m_doc->GetDatabase() : nullptr;
    if (!db)
        return false;
    {
        CDaoUserRecordset rows(VRMIBLIST_Def, db);
        svRMIBLIST row;
        qint32 highest = 1;
        int rc = rows.Read(-2, &row);
        for (; rc == 0; rc = rows.Read(-3, &row)) {
            if (row.ID <= 0)
                continue;
            highest = std::max(highest, row.ID);
            // A row without a parent still counts towards the highest id, but its variable is not
            // taken as listed.
            if (row.ParentID > 0) {
                cache->listed.insert(row.MibID);
                cache->parents.insert(row.ParentID);
            }
        }
        if (rc < 0)
            return false;
        cache->nextId = highest + 1;
    }
    {
        CDaoUserRecordset fields(VFIELD_Def, db);
        svFIELD field;
        int rc = fields.Read(-2, &field);
        for (; rc == 0; rc = fields.Read(-3, &field)) {
            if (field.MibID == 0)
                continue;
            if (!cache->firstField.contains(field.MibID))
                cache->firstField.insert(field.MibID, {field.ParentID, field.Length});
            // The entry gets length 2 in place of the field's own and needs a field with a parent,
            // while firstField also accepts a field whose parent is 0.
            if (field.ParentID > 0 && (field.Display == 7 || field.Display == 15)
                && !cache->shortField.contains(field.MibID))
                cache->shortField.insert(field.MibID, {field.ParentID, 2});
        }
        if (rc < 0)
            return false;
    }
    m_cache = std::move(cache);
    return true;
}

int RecipeSystemRecords::UpdateRecipeVariables(qint32 recipeId)
{
    if (!m_doc)
        return 0;
    // Whoever fills the cache drops it. One found here is left to its owner; one made here ends
    // with this call, so it cannot go stale between calls.
    const bool ownCache = !m_cache;
    if (ownCache && !prepareCache())
        return 0;
    const int rc = addVariables(recipeId);
    if (ownCache)
        m_cache.reset();
    return rc;
}

int RecipeSystemRecords::addVariables(qint32 recipeId)
{
    Cache& cache = *m_cache;
    CDaoUserRecordset* table = m_doc->recordset(TabRmibList);
    qint32 counterId = 0;
    svAMIB counter;
    if (m_doc->recordset(TabAmib)->Find(QStringLiteral("[Name]"), CounterName, &counter, true) == 0)
        counterId = counter.CommonID;
    if (!cache.listed.contains(counterId)) {
        svRMIBLIST row;
        row.ID = CounterRowId;
        row.ParentID = 1;
        row.MibID = counterId;
        row.MibType = 'A';
        row.Name = CounterName;
        row.Length = 4;
        if (table->Write(CounterRowId, &row) != 0)
            return 1;
        cache.listed.insert(counterId);
        cache.parents.insert(1);
    }
    // One row is enough for a recipe to count as done, so later changes to its variables come in
    // only through RebuildRecipeVariables. A recipe whose variables are all listed under others
    // has no row here and is walked again, without adding anything.
    if (cache.parents.contains(recipeId))
        return 1;

    CDaoUserRecordset* lists = m_doc->recordset(TabMibList);
    QList<svMibList> rows;
    svMibList entry;
    int rc = lists->Read(recipeId, &entry);
    for (; rc == 0; rc = lists->Read(-1, &entry))
        rows.append(entry);
    if (rc < 0)
        return 0;
    for (const svMibList& r : rows) {
        // A copy: the packed row's field cannot bind to the containers' references.
        const int mibId = r.MibID;
        // Gap rows keep their place in the recipe but name no variable.
        if (mibId == 0 || mibId == counterId || cache.listed.contains(mibId))
            continue;
        svRMIBLIST row;
        row.ID = cache.nextId;
        row.Name = VariableName(row.ID);
        row.ParentID = recipeId;
        row.MibID = r.MibID;
        row.MibType = r.MibType;
        row.State = 0;
        switch (r.MibType) {
        case 'A': {
            svAMIB analog;
            // Analog types 1 and 2 start with 6, others and unreadable variables with 11. A field
            // showing the variable replaces that, and a short field replaces it once more: with a
            // first field of length 8 and another with display 7, the length ends at 2 and State
            // holds the parent of the second field.
            row.Length = m_doc->recordset(TabAmib)->Read(r.MibID, &analog) == 0 && (analog.Type == 1 || analog.Type == 2)
                             ? 6
                             : 11;
            if (const auto f = cache.firstField.constFind(mibId); f != cache.firstField.cend()) {
                row.State = f->parent;
                row.Length = f->length;
            }
            if (const auto f = cache.shortField.constFind(mibId); f != cache.shortField.cend()) {
                row.State = f->parent;
                row.Length = f->length;
            }
            break;
        }
        case 'D': row.Length = 2; break;
        case 'S': {
            svSMIB text;
            row.Length = m_doc->recordset(TabSmib)->Read(r.MibID, &text) == 0 ? qint16(text.Name.size()) : 10;
            if (const auto f = cache.firstField.constFind(mibId); f != cache.firstField.cend()) {
                row.State = f->parent;
                row.Length = f->length;
            }
            break;
        }
        default: row.Length = 0; break;
        }
        if (table->Write(row.ID, &row) != 0)
            return 0;
        // The cache has to follow each write: the next row needs a new id, and a variable that
        // occurs twice in the list must be skipped the second time.
        ++cache.nextId;
        cache.listed.insert(mibId);
        cache.parents.insert(recipeId);
    }
    return 1;
}

int RecipeSystemRecords::RebuildRecipeVariables()
{
    dao::Database* db = m_doc ? m_doc->GetDatabase() : nullptr;
    if (!db)
        return 0;
    OpenTables(m_doc);
    // Every row after the first goes, also when only one follows it.
    dao::Error error;
    CDaoUserRecordset* table = m_doc->recordset(TabRmibList);
    table->Requery();
    // The row with the lowest rowid stays and numbering goes on from its id: if that is 1, the
    // next row gets id 2 and the name !R01.
    if (dao::Statement* st = db->statement(
            "DELETE FROM [VRMIBLIST] WHERE rowid <> (SELECT MIN(rowid) FROM [VRMIBLIST])", &error)) {
        const int rc = st->step();
        st->reset();
        if (rc != SQLITE_DONE)
            return 0;
    } else {
        return 0;
    }
    // The delete ran as plain SQL, past the recordsets, so they have to be told that the tables
    // changed before the rows are used again.
    db->noteAllChanged();
    table->Requery();
    // Must follow the delete. A cache made earlier would still hold the old variables and parents,
    // and addVariables would take the recipes as done.
    if (!prepareCache())
        return 0;
    int result = 1;
    CDaoUserRecordset walk(VRECIPE_Def, db);
    svRECIPE recipe;
    // The ids are collected first, so the walk over the recipes has ended before addVariables
    // starts writing.
    QList<qint32> ids;
    int rc = walk.Find(dao::Filter::where(u"[CommonID]", dao::Compare::Greater, 0), &recipe);
    for (; rc == 0; rc = walk.FindNext(&recipe))
        ids.append(recipe.CommonID);
    if (rc < 0)
        result = 0;
    for (const qint32 id : ids) {
        // After a failure the remaining recipes are passed over, but the loop runs out normally so
        // that the cache is still dropped below.
        if (result && addVariables(id) == 0)
            result = 0;
    }
    m_cache.reset();
    return result;
}

int RecipeSystemRecords::CollectDisplayedVariables(qint32 recipeId, CMibListArray* out)
{
    out->RemoveAll();
    if (!m_doc || recipeId <= 0)
        return 0;
    CDaoUserRecordset* lists = m_doc->recordset(TabMibList);
    CDaoUserRecordset* fields = m_doc->recordset(TabField);
    CDaoUserRecordset* table = m_doc->recordset(TabRmibList);
    QList<svMibList> rows;
    svMibList row;
    for (int rc = lists->Read(recipeId, &row); rc == 0; rc = lists->Read(-1, &row))
        rows.append(row);
    for (svMibList& r : rows) {
        if (r.MibID == 0)
            continue;
        // Keeps a variable that some field shows but the variable table does not list yet. Once
        // the table has taken in the recipe's variables, nothing is collected.
        if (fields->Find(QStringLiteral("[MibID]"), long(r.MibID), nullptr, false) == 0
            && table->Find(QStringLiteral("[MibID]"), long(r.MibID), nullptr, true) != 0)
            out->SetAtGrow(out->GetSize(), &r);
    }
    return out->GetSize();
}

int RecipeSystemRecords::CheckDisplayedVariables(qint32 recipeId)
{
    CMibListArray rows;
    // A result of -1 covers both no variables to show and no dialog installed; StoreAll carries on
    // after either.
    if (CollectDisplayedVariables(recipeId, &rows) == 0 || !recipeFieldLengthDialog())
        return -1;
    recipeFieldLengthDialog()(m_doc, rows);
    return 0;
}

std::function<void(CVisuDoc*, CMibListArray&)>& recipeFieldLengthDialog()
{
    // Empty until a dialog is assigned. As a local static it exists from the first call on,
    // whatever the order of start-up.
    static std::function<void(CVisuDoc*, CMibListArray&)> dialog;
    return dialog;
}

namespace {

// One step of the open's completion, all of it or nothing.
template <class Step>
int inSavepoint(CVisuDoc* doc, int failed, Step step)
{
    // The value in failed is returned when the step cannot run and is also the step's own sign to
    // roll back, so a successful step must not return it. Both services below use 0.
    if (!doc || !doc->GetDatabase())
        return failed;
    const qint32 anchor = doc->projectInfo().Anker14ID;
    RecipeSystemRecords::OpenTables(doc);
    dao::Transaction tx(*doc->GetDatabase());
    if (!tx.isActive())
        return failed;
    const int rc = step();
    // A commit that fails is treated like a failed step, so success is reported only for changes
    // that were committed.
    if (rc != failed && tx.commit())
        return rc;
    tx.rollback();
    doc->projectInfo().Anker14ID = anchor;
    return failed;
}

}  // namespace

void installRecipeServices()
{
    // A null recipe gives 0 without opening a transaction.
    settingsServices().StoreSystemRecipe = [](CVisuDoc* doc, svRECIPE* recipe) {
        return recipe ? inSavepoint(doc, 0, [&] { return RecipeSystemRecords(doc).StoreSystemRecipe(*recipe); }) : 0;
    };
    settingsServices().UpdateRecipeVariables = [](CVisuDoc* doc, qint32 recipeId) {
        return inSavepoint(doc, 0, [&] { return RecipeSystemRecords(doc).UpdateRecipeVariables(recipeId); });
    };
}
