/*
 * Writes one language's texts of a project into a separate database inside a single transaction.
 * ExportLanguage makes sure the project has a stamp, copies the template or opens or creates the
 * target, writes the identification row, then lets writeTexts and writePageTexts fill tables that
 * replace any of the same name. The helpers share m_db and the sets opened on it, so they work
 * only between openTarget and close. Nothing is kept unless every step succeeds and the commit
 * goes through.
 */
#include "CExportLNGU.h"

#include "LanguageTextDocument.h"
#include "LanguageTextTables.h"

#include "CDAOColorSet.h"
#include "CDaoUserRecordset.h"
#include "CaseBlindLookup.h"
#include "Database.h"
#include "DisplayDaoException.h"
#include "ProgressSink.h"
#include "ProjectSchema.h"
#include "Transaction.h"
#include "UserMessages.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

constexpr unsigned TextExporting = 51654;
const QString TemplateName = QStringLiteral("LNGU.mdb");
const QString IdentificationText = QStringLiteral("Project identification");

// Used only to size the progress display, so a missing or unusable table counts as 0 instead of
// stopping the export.
long rowsOf(CDaoUserRecordset* set)
{
    return set && set->TestTable() == 0 ? set->GetRecordCount() : 0;
}

}  // namespace

CExportLNGU::CExportLNGU() = default;

CExportLNGU::~CExportLNGU() { close(); }

// The sets were opened on m_db through a plain pointer, so they have to go before the database
// does.
void CExportLNGU::close()
{
    m_stapag.reset();
    for (auto& set : m_texts)
        set.reset();
    m_db.reset();
}

// True also when there is no template: a target from an earlier export then stays, and openTarget
// opens it. With a template the old target is removed first, because QFile::copy does not
// overwrite.
bool CExportLNGU::copyTemplate(LanguageTextDocument* doc)
{
    const QString source = findCaseBlind(doc->GetTemplateFolder(), TemplateName);
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return true;
    // Cleared so that a value left by an earlier call is not reported as the cause. If the copy
    // fails without setting errno, EIO is shown.
    errno = 0;
    if (QFileInfo::exists(m_path))
        QFile::remove(m_path);
    if (!QFile::copy(source, m_path)) {
        DisplaySystemMessage(errno ? errno : EIO);
        return false;
    }
    m_madeFile = true;
    // The template may be read-only where it lies; the copy is ours to fill.
    QFile::setPermissions(m_path, QFile::permissions(m_path) | QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// Sets m_madeFile only when it creates the database; for a file already there the flag keeps what
// copyTemplate decided. ExportLanguage goes by the flag when it cleans up after a failure.
bool CExportLNGU::openTarget()
{
    dao::Error error;
    if (QFileInfo::exists(m_path)) {
        m_db = dao::Database::open(m_path, &error);
    } else {
        m_db = dao::Database::create(m_path, &error);
        m_madeFile = m_db != nullptr;
    }
    if (!m_db) {
        DisplayDaoException(error);
        return false;
    }
    return true;
}

int CExportLNGU::ExportLanguage(LanguageTextDocument* doc, int language)
{
    if (!doc || language < 1 || language > 32)
        return 1;
    close();
    // The stamp is saved first, outside any transaction: the save takes a backup.
    if (doc->GetProjectStamp() == 0 && doc->StampAndSave(makeProjectStamp(doc->CurrentTime())) != 0)
        return -1;
    const qint32 stamp = doc->GetProjectStamp();

    m_path = languageDatabasePath(doc->GetProjectFolder(), doc->GetProjectName(), language);
    m_madeFile = false;
    if (!copyTemplate(doc) || !openTarget())
        return -1;

    const int slot = language - 1;
    int result = -1;
    {
        // The inner block ends the transaction before close() destroys the database it refers to.
        dao::Transaction tx(*m_db);
        if (!tx.isActive()) {
            DisplayDaoException(tx.error());
            return -1;
        }
        // Our tables replace any of the same name (a template's, or an earlier export's).
        m_stapag = std::make_unique<CDaoUserRecordset>(m_db.get());
        bool ok = true;
        const auto fresh = [&](CDaoUserRecordset& set, const TableDefinition& def) {
            dao::Error error;
            if (m_db->tableExists(def.tableName(), &error) && !m_db->dropTable(def.tableName(), &error)) {
                DisplayDaoException(error);
                return false;
            }
            return set.Open(def, m_db.get()) == 0;
        };
        ok = fresh(*m_stapag, EXPORT_STAPAG_Def);

        svEXPORT_STAPAG identification;
        identification.ParentID = IdentificationRow;
        // The 32-bit stamp is split over two 16-bit columns: 0x12345678 gives Left 4660 (0x1234)
        // and Top 22136 (0x5678). A half of 0x8000 or more is stored as a negative number, so a
        // reader must mask to 16 bits before joining them.
        identification.Left = qint16(quint32(stamp) >> 16);
        identification.Top = qint16(quint32(stamp) & 0xFFFF);
        identification.ExportText = IdentificationText;
        ok = ok && m_stapag->Write(0, &identification) == 0;

        long steps = 0;
        for (const LanguageTextTable& table : languageTextTables())
            steps += rowsOf(doc->GetRecordsetForType(table.code));
        // An estimate for the pages: writePageTexts steps once per page with an index row, however
        // many texts that page has.
        steps += rowsOf(doc->GetRecordsetForType('i'));
        const std::unique_ptr<ProgressSink> progress = startProgress(TextExporting, int(steps));

        // m_texts[i] belongs to languageTextTables()[i]. writeTexts pairs them by the same index,
        // so the order must agree.
        for (std::size_t i = 0; ok && i < m_texts.size(); ++i) {
            m_texts[i] = std::make_unique<CDaoUserRecordset>(m_db.get());
            ok = fresh(*m_texts[i], *languageTextTables()[i].exported);
        }
        ok = ok && writeTexts(doc, slot, *progress) == 0 && writePageTexts(doc, slot, *progress) == 0;
        if (ok && tx.commit())
            result = 0;
        else if (ok)
            DisplayDaoException(tx.error());
    }
    // The file is the translator's now: let go of it.
    close();
    // A file this run made holds nothing of it; an earlier export was rolled back intact.
    if (result != 0 && m_madeFile)
        QFile::remove(m_path);
    return result;
}

// Copies the chosen slot of each project table into the export table of the same index. A project
// table that is missing or unusable is skipped, and its export table stays empty.
int CExportLNGU::writeTexts(LanguageTextDocument* doc, int slot, ProgressSink& progress)
{
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        CDaoUserRecordset* project = doc->GetRecordsetForType(languageTextTables()[i].code);
        if (!project || project->TestTable() != 0)
            continue;
        svHEADLINE_TEXT row;
        svEXPORT_DMIB_TEXT out;
        // Read with -2 starts a walk of the whole table and -3 continues it; 0 is a row, a
        // positive result the end and a negative one a failure.
        int rc = project->Read(-2, &row);
        for (; rc == 0; rc = project->Read(-3, &row)) {
            progress.StepIt();
            const QString& text = row.text(slot);
            if (row.ParentID < 1 || text.isEmpty())
                continue;
            out.ParentID = row.ParentID;
            out.ExportText = text;
            out.ImportText = text;
            if (m_texts[i]->Write(0, &out) != 0)
                return -1;
        }
        if (rc < 0)
            return -1;
    }
    return 0;
}

// Follows each page through its index row to the text group of the language, and writes one row
// per text with the page's name and the colours resolved to values.
int CExportLNGU::writePageTexts(LanguageTextDocument* doc, int slot, ProgressSink& progress)
{
    CDAOColorSet* colours = doc->GetColorSet();
    CDaoUserRecordset* pages = doc->GetRecordsetForType('P');
    CDaoUserRecordset* index = doc->GetRecordsetForType('i');
    CDaoUserRecordset* texts = doc->GetRecordsetForType(138);
    // Without the colours no page text can be described.
    if (!colours || !colours->GetColorArray() || !pages || !index || !texts)
        return 0;
    svFTAST page;
    svIDTAB idtab;
    svSTAPAG text;
    svColor colour;
    svEXPORT_STAPAG out;
    int rc = pages->Read(-2, &page);
    for (; rc == 0; rc = pages->Read(-3, &page)) {
        if (page.CommonID < 1 || page.StapagID < 1)
            continue;
        // 1 means there is no such index row, which only skips the page; any other non-zero result
        // fails the export.
        const int found = index->Read(page.StapagID, &idtab);
        if (found == 1)
            continue;
        if (found != 0)
            return -1;
        progress.StepIt();
        // The index row holds one group id per language: language 3 arrives as slot 2 and takes
        // id(2).
        const qint32 group = idtab.id(slot);
        // Detached groups are negative; Read takes negative keys as walk codes.
        if (group <= 0)
            continue;
        // The key finds the group's first text and -1 steps to the next one of the same group,
        // unlike the -3 of the page walk.
        int t = texts->Read(group, &text);
        for (; t == 0; t = texts->Read(-1, &text)) {
            // A text whose colour cannot be read is left out; it does not fail the export.
            if (text.ColorID <= 0 || colours->Read(text.ColorID, &colour) != 0)
                continue;
            out = svEXPORT_STAPAG();
            out.ParentID = page.CommonID;
            out.PageName = page.Name;
            out.Left = text.Left;
            out.Top = text.Top;
            out.State = text.State;
            out.ChrSet = text.ChrSet;
            out.FgColor = colour.FgColor;
            out.BgColor = colour.BgColor;
            out.Attrib = colour.Attrib;
            out.ExportText = text.Text;
            out.ImportText = text.Text;
            if (m_stapag->Write(0, &out) != 0)
                return -1;
        }
        if (t < 0)
            return -1;
    }
    return rc < 0 ? -1 : 0;
}
