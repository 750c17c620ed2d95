/*
 * Puts the three pages of a recipe over one shared RecipeSheetModel and registers the sheet with
 * the document's property entries. The model knows no widgets: it reaches the pages through the
 * callbacks set in Init. So Init comes first, then Read, then the modal run, after which the
 * caller gets the model's result id.
 */
#include "CSheetRecipe.h"

#include "CCBObjektName.h"
#include "CDlgFieldLength.h"
#include "CPageMibList.h"
#include "CPagePc.h"
#include "CPageRecipe.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "PropertyEntries.h"
#include "RecipeSystemRecords.h"

#include <QApplication>
#include <QComboBox>

namespace {

constexpr unsigned TextDemandBitTab = 80310;

}  // namespace

CSheetRecipe::CSheetRecipe(CVisuDoc* doc, QWidget* parent)
    : ObjectSheet(loadText(RecipeSheetModel::TextCaption), doc, parent)
{
    m_recipe = new CPageRecipe(m_model, this);
    m_list = new CPageMibList(m_model, this);
    m_pc = new CPagePc(m_model.pc(), this);
    m_pc->SetSheet(this);
}

// The base class would delete its child widgets only after the member m_model is gone, so the
// pages go here by hand.
CSheetRecipe::~CSheetRecipe()
{
    // The pages point into the model.
    delete m_recipe;
    delete m_list;
    delete m_pc;
}

int CSheetRecipe::Init()
{
    // The model comes first because the pages' Init takes the document from it.
    if (m_model.Init(document()) != 0 || m_recipe->Init() != 0 || m_list->Init() != 0)
        return -1;
    AddPage(m_recipe, m_recipe->windowTitle());
    AddPage(m_list, m_list->windowTitle());
    if (PropertyPage* shown = m_pc->pageInSheet())
        AddPage(shown, loadText(TextDemandBitTab));
    // Applying is possible when a page is modified or the recipe model is marked, as a new or
    // unstamped recipe is without any edit.
    m_model.applyEnabled = [this] {
        for (int i = 0; i < GetPageCount(); ++i) {
            if (GetPage(i)->IsModified())
                return true;
        }
        return m_model.recipe().changed;
    };
    m_model.nameText = [this] { return m_recipe->nameCombo()->currentText(); };
    m_model.onLock = [this](bool locked) { m_list->ApplyLock(locked); };
    // Runs when the model loads another recipe; the connection page is not shown again here,
    // unlike in Read.
    m_model.onLoaded = [this] {
        m_recipe->Show();
        m_list->Show();
    };
    return 0;
}

int CSheetRecipe::Read(qint32 id)
{
    // The pages are filled even when the read fails; the caller gets the result code afterwards.
    const int rc = m_model.Read(id);
    m_recipe->Show();
    m_list->Show();
    m_pc->ShowPc();
    return rc;
}

int CSheetRecipe::Load(qint32 id, qint32 objectId) { return m_model.Load(id, objectId); }

void CSheetRecipe::ListChanged() { m_model.OnListChanged(); }

void installRecipeSheet()
{
    installRecipeServices();
    propertyEntries().OnPropertyRecipe = [](CVisuDoc* doc) { return OnPropertyRecipe(doc); };
    recipeSheetRunner() = [](CVisuDoc* doc) {
        CSheetRecipe sheet(doc, QApplication::activeWindow());
        if (sheet.Init() != 0)
            return 0;
        // The sheet counts itself in the open-sheet depth while it is shown.
        sheet.Read(doc->currentCommand() == SheetCommand::New ? 0 : doc->currentObjectId());
        const int answer = RunModal(sheet);
        // Cancel returns the model's id as well; only another answer, or a failed Init, gives 0.
        // The id is read while the local sheet still exists.
        return answer == QDialog::Accepted || answer == QDialog::Rejected ? int(sheet.model().resultId()) : 0;
    };
    recipeFieldLengthDialog() = [](CVisuDoc* doc, CMibListArray& rows) {
        CDlgFieldLength dialog(QApplication::activeWindow());
        dialog.Init(doc, &rows);
        RunModal(dialog);
    };
}
