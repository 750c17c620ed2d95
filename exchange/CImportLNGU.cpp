/*
 * Replaces one language's texts in a project with the texts of a separate export database.
 * ImportLanguage runs the whole sequence: it asks for the file, opens it and compares its stamp
 * with the project's, settles the language, then does the removal, the plain texts and the page
 * texts inside one transaction. The source database and its recordsets are members, filled by
 * openSource and ImportLanguage and read by the two import steps, so those steps only work between
 * that opening and close(). Plain texts are updated in rows the project already has, while page
 * texts get new rows.
 */
#include "CImportLNGU.h"

#include "DeleteLanguageTexts.h"
#include "LanguageTextDocument.h"
#include "LanguageTextTables.h"

#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"
#include "ProgressSink.h"
#include "ProjectSchema.h"
#include "Transaction.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDir>
#include <QSet>

#include <vector>

namespace {

constexpr unsigned TextImporting = 51653;
constexpr unsigned TextNotLanguageDatabase = 51889;
constexpr unsigned TextFilter = 51890;
constexpr unsigned TextCaption = 33129;
constexpr unsigned TextNotImported = 51898;

}  // namespace

CImportLNGU::CImportLNGU() = default;

CImportLNGU::~CImportLNGU() { close(); }

// The recordsets were built on m_db's pointer, so they are released before the database.
// ImportLanguage also calls this first, so a second run on the same object does not read tables of
// the earlier file.
void CImportLNGU::close()
{
    m_stapag.reset();
    for (auto& set : m_texts)
        set.reset();
    m_db.reset();
}

// Without a document the dialog is given an empty folder. An empty path means no file was chosen,
// and it replaces the path of an earlier run.
bool CImportLNGU::AskSourceFile()
{
    const QString folder = m_doc ? m_doc->GetProjectFolder() : QString();
    m_path = userPrompts().openFileName(loadText(TextCaption), folder, loadText(TextFilter));
    return !m_path.isEmpty();
}

// On failure the user has been told already, but m_db and m_stapag may be set, so the caller has
// to call close().
bool CImportLNGU::openSource()
{
    const QString shown = QDir::toNativeSeparators(m_path);
    dao::Error error;
    m_db = dao::Database::open(m_path, &error);
    if (!m_db) {
        // An Access file says so itself; anything else is no language text database.
        if (error.kind == dao::ErrorKind::JetDatabase)
            DisplayDaoException(error);
        else
            DisplayUserMessage(TextNotLanguageDatabase, CaptionError, MessageBox::Ok, shown);
        return false;
    }
    m_stapag = std::make_unique<CDaoUserRecordset>(m_db.get());
    m_stapag->Init(EXPORT_STAPAG_Def, m_db.get());
    m_stapag->SetDisplayMode(0);
    svEXPORT_STAPAG identification;
    // A project that never exported has no stamp, so no database can be its own.
    const qint32 stamp = m_doc->GetProjectStamp();
    // The chain stops at the first failure, so the identification row is only looked at after a
    // successful Read. Its Left and Top columns together carry the stamp.
    if (m_stapag->Open(QString(), 1) != 0 || m_stapag->Read(IdentificationRow, &identification) != 0 ||
        stamp == 0 || stampOfRow(identification.Left, identification.Top) != stamp) {
        DisplayUserMessage(TextNotLanguageDatabase, CaptionError, MessageBox::Ok, shown);
        return false;
    }
    return true;
}

int CImportLNGU::ImportLanguage(LanguageTextDocument* doc, int language)
{
    close();
    m_doc = doc;
    dao::Database* project = doc ? doc->GetProjectDatabase() : nullptr;
    if (!project || !AskSourceFile())
        return 1;
    if (!openSource()) {
        close();
        return 1;
    }

    // A new language is defined before the transaction: its sheet saves what it makes.
    const bool existing = language >= 1 && language <= 32;
    int target = language;
    if (!existing) {
        target = doc->NewLanguage();
        if (target < 1 || target > 32)
            return 1;
    }
    // Languages count from 1 and text slots from 0: language 2 goes to slot 1, and languages 1 to
    // 32 give slots 0 to 31.
    const int slot = target - 1;

    // Starts as a failure, so only a run that reaches a successful commit turns it into 0. The
    // inner block ends the transaction before the clean-up below touches the document.
    int result = -1;
    {
        dao::Transaction tx(*project);
        if (!tx.isActive()) {
            DisplayDaoException(tx.error());
            // The new language was saved before the transaction, so no rollback takes it away.
            if (!existing)
                removeLanguage(target);
            return -1;
        }
        if (existing && DeleteLanguageTexts(doc, target, true) != 0)
            return 1;

        long steps = m_stapag->GetRecordCount();
        // m_texts and languageTextTables() share their index. An entry left null here is passed
        // over by importTexts.
        for (std::size_t i = 0; i < m_texts.size(); ++i) {
            auto set = std::make_unique<CDaoUserRecordset>(m_db.get());
            set->Init(*languageTextTables()[i].exported, m_db.get());
            set->SetDisplayMode(0);
            // A table the translator's tool dropped or retyped is left out.
            if (set->FindTable() > 0 && set->Open(QString(), 1) == 0) {
                set->SetDisplayMode(1);
                steps += set->GetRecordCount();
                m_texts[i] = std::move(set);
            }
        }
        m_stapag->SetDisplayMode(1);
        const std::unique_ptr<ProgressSink> progress = startProgress(TextImporting, int(steps));
        if (importTexts(slot, *progress) == 0 && importPageTexts(slot, *progress) == 0 && tx.commit())
            result = 0;
    }
    if (result != 0) {
        // A language made for this import and left without texts goes again.
        if (!existing)
            removeLanguage(target);
        doc->ReloadAfterRollback();
        DisplayUserMessage(TextNotImported, CaptionError, MessageBox::Ok, QDir::toNativeSeparators(m_path));
    }
    return result;
}

void CImportLNGU::removeLanguage(int language)
{
    if (CDaoUserRecordset* languages = m_doc->GetRecordsetForType('L'))
        languages->Del(language, 0, true);
}

// Changes one slot of rows that exist: the project's row with the same ParentID is read whole,
// gets the new text in that slot and is written back, so the texts of the other languages survive.
int CImportLNGU::importTexts(int slot, ProgressSink& progress)
{
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        CDaoUserRecordset* source = m_texts[i].get();
        CDaoUserRecordset* target = m_doc->GetRecordsetForType(languageTextTables()[i].code);
        if (!source)
            continue;
        if (!target)
            return -1;
        svEXPORT_DMIB_TEXT in;
        svHEADLINE_TEXT row;
        // Read(-2) starts at the first row of the table and Read(-3) moves on; a negative result
        // is an error, any other nonzero one the end.
        int rc = source->Read(-2, &in);
        for (; rc == 0; rc = source->Read(-3, &in)) {
            progress.StepIt();
            if (in.ParentID < 1)
                continue;
            const int found = target->Find(QStringLiteral("[ParentID]"), long(in.ParentID), &row, false);
            // A text the project no longer has is skipped.
            if (found == 1)
                continue;
            if (found != 0)
                return -1;
            row.text(slot) = in.ImportText;
            if (target->Write(row.ParentID, &row) != 0)
                return -1;
        }
        if (rc < 0)
            return -1;
    }
    return 0;
}

// Gives each exported page a new group of text rows and enters the group's key in the page's index
// row. With slot 1 and a new key 900, the texts are stored with ParentID 900 and id(1) of the page
// becomes 900; the other slots keep their groups.
int CImportLNGU::importPageTexts(int slot, ProgressSink& progress)
{
    CDAOColorSet* colours = m_doc->GetColorSet();
    CDaoUserRecordset* index = m_doc->GetRecordsetForType('i');
    CDaoUserRecordset* texts = m_doc->GetRecordsetForType(138);
    if (!colours || !index || !texts)
        return -1;

    // The pages, each once, in the order of their first row.
    std::vector<qint32> pages;
    {
        // The page list is complete before a page is read by its key, because both passes move the
        // position of the same m_stapag.
        QSet<qint32> seen;
        svEXPORT_STAPAG in;
        int rc = m_stapag->Read(-2, &in);
        for (; rc == 0; rc = m_stapag->Read(-3, &in)) {
            if (in.ParentID > IdentificationRow && !seen.contains(in.ParentID)) {
                seen.insert(in.ParentID);
                pages.push_back(in.ParentID);
            }
        }
        if (rc < 0)
            return -1;
    }

    svIDTAB idtab;
    svEXPORT_STAPAG in;
    for (const qint32 page : pages) {
        const int found = index->Read(page, &idtab);
        // No index row means the project lacks this page, so its texts are left out without an
        // error.
        if (found == 1)
            continue;
        if (found != 0)
            return -1;
        const qint32 group = m_doc->GetNewMasterID();
        if (group <= 0)
            return -1;
        idtab.id(slot) = group;
        int rc = m_stapag->Read(page, &in);
        for (; rc == 0; rc = m_stapag->Read(-1, &in)) {
            progress.StepIt();
            svColor colour;
            colour.FgColor = in.FgColor;
            colour.BgColor = in.BgColor;
            colour.Attrib = quint8(in.Attrib);
            colour.State = 128;
            // The colour is written before the text because the text row takes its ColorID from
            // colour.ParentID as it stands after the write.
            if (colours->Write(0, &colour) != 0)
                return -1;
            svSTAPAG text;
            text.ParentID = group;
            text.ID = m_doc->GetNewMasterID();
            if (text.ID <= 0)
                return -1;
            // The text measures itself again when its page is next drawn.
            text.Left = text.Right = in.Left;
            text.Top = text.Bottom = in.Top;
            text.State = in.State;
            text.ChrSet = in.ChrSet;
            text.Text = in.ImportText;
            text.ColorID = colour.ParentID;
            if (texts->Write(0, &text) != 0)
                return -1;
        }
        if (rc < 0)
            return -1;
        // Written once the whole group is stored, under the page's own key.
        if (index->Write(idtab.ParentID, &idtab) != 0)
            return -1;
    }
    return 0;
}
