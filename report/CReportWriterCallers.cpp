// From where a page is reached: keys, soft keys, variables and messages whose functions
// open it, page buttons, help and error keys, and the previous/next page chain.
#include "CReportWriter.h"

#include "LanguagePack.h"
#include "MessageFormat.h"
#include "PumpPendingMessages.h"
#include "ReportPageTexts.h"

#include <algorithm>

namespace {

// The page id of a "P%d" parameter; 0 when it does not start so.
qint32 pageParameter(const QString& parameter)
{
    if (!parameter.startsWith(u'P'))
        return 0;
    // Blanks, one sign and digits are taken: "P 12;3" gives 12. With no digits toInt fails and
    // gives 0, as for a missing P.
    qsizetype i = 1;
    while (i < parameter.size() && parameter.at(i).isSpace())
        ++i;
    qsizetype end = i;
    if (end < parameter.size() && (parameter.at(end) == u'-' || parameter.at(end) == u'+'))
        ++end;
    while (end < parameter.size() && parameter.at(end).isDigit())
        ++end;
    return parameter.mid(i, end - i).toInt();
}

// Gives the position in the chain, not an id; -1 means the page is not in it and must be tested
// for before indexing.
int entryOf(const CRecordArray& chain, qint32 pageId)
{
    for (int i = 0; i < chain.GetSize(); ++i)
        if (chain[i].id == pageId)
            return i;
    return -1;
}

// In a finished chain each page has one predecessor; a page alone in it precedes itself.
int entryBefore(const CRecordArray& chain, qint32 pageId)
{
    for (int i = 0; i < chain.GetSize(); ++i)
        if (chain[i].next == pageId)
            return i;
    return -1;
}

}  // namespace

// Collects the pages with a positive id and State 0, then links them into a ring by page number.
// Entries stay in id order; only next tells the sequence. An empty chain is a success, an
// unreadable index gives -1, and a set m_nError ends the collecting with its value.
int CReportWriter::BuildPageChain(CRecordArray& chain)
{
    const ReportProjectIndex* index = ProjectIndex();
    if (!index)
        return -1;
    std::vector<const svFTAST*> byId;
    for (const svFTAST& page : index->pages)
        byId.push_back(&page);
    // Ids ascend because smallest keeps the first of equal page numbers, so among these the lower
    // id is linked first.
    std::stable_sort(byId.begin(), byId.end(),
                     [](const svFTAST* a, const svFTAST* b) { return a->CommonID < b->CommonID; });
    for (const svFTAST* page : byId) {
        PumpPendingMessages();
        if (m_nError)
            return m_nError;
        if (page->CommonID >= 1 && page->State == 0)
            chain.Add({page->CommonID, 0, qint32(quint16(page->MenuKey)), 0});
    }
    const int n = chain.GetSize();
    if (n == 0)
        return 0;
    // The ring starts at the error page if that page was collected, else at the lowest id.
    const int errorEntry = entryOf(chain, index->common.ErrorPageID);
    const bool found = index->common.ErrorPageID != 0 && errorEntry >= 0;
    const int start = found ? errorEntry : 0;
    int current = start;
    // At least one entry is unvisited in each of the n - 1 steps, and numbers are never negative,
    // so smallest(0) finds one and next is a valid index.
    for (int step = 0; step < n - 1; ++step) {
        chain[current].visited = 1;
        auto smallest = [&](qint32 threshold) {
            int best = -1;
            for (int j = 0; j < n; ++j)
                if (!chain[j].visited && chain[j].number >= threshold &&
                    (best < 0 || chain[j].number < chain[best].number))
                    best = j;
            return best;
        };
        // With the error page as start, numbers climb from 1 and pages numbered 0 come last.
        // Otherwise the climb begins at the current number and wraps: ids 1, 2, 3 numbered 5, 3, 7
        // link 1 to 3, 3 to 2 and 2 back to 1.
        int next = smallest(found ? 1 : chain[current].number);
        if (next < 0)
            next = smallest(0);
        chain[current].next = chain[next].id;
        current = next;
    }
    chain[current].next = chain[start].id;
    return 0;
}

// Lists where the page can be opened from in three passes: the functions with their keys,
// variables and messages; the collected help and error keys; the soft keys of the neighbours in
// the chain, which must come from BuildPageChain. rows only decides whether the none row is
// written at the end.
int CReportWriter::WritePageCallers(const svFTAST& page, const CRecordArray& chain)
{
    static const int widths[] = {400, 600, -1};
    BeginBlock(1);
    WriteHeading(12, true, false, loadText(ReportPageText::CalledFrom));
    SkipLines(2);
    WriteTableRow(true, 2, widths, {loadText(ReportPageText::Where), loadText(ReportPageText::By)});
    int rows = 0;
    auto row = [&](const QString& where, const QString& by) {
        WriteTableRow(false, 2, widths, {where, by});
        ++rows;
    };
    const ReportProjectIndex* index = ProjectIndex();
    if (!index) {
        WriteNoneRow(2, widths);
        EndBlock(2);
        return 0;
    }
    const bool panelWithChain = m_device.deviceType != 1 && m_device.deviceType != 2;
    const bool isErrorPage = page.CommonID == index->common.ErrorPageID;
    const QString keyText = loadText(ReportPageText::PanelKey);
    auto softKeyText = [](const svSOFTKEY& key) {
        return formatMessage(loadText(ReportPageText::SoftKey), {key.Index + 1});
    };
    auto pageName = [&](qint32 id) {
        const svFTAST* p = index->page(id);
        return p ? p->Name : QString();
    };
    QString helpKeys;
    QString errorKeys;
    auto addTo = [](QString& list, const QString& name) {
        if (!list.isEmpty())
            list += u',';
        list += name;
    };

    for (const svFUNCT& f : index->functions) {
        PumpPendingMessages();
        const int number = f.FktID;
        if (number != 1573 && number != 8458 && number != 8449 && number != 2 && number != 25 && number != 15 &&
            number != 16)
            continue;
        // These functions carry their target page in the parameter; the others depend on the
        // page's help, error or chain role, tested further down.
        if ((number == 1573 || number == 8458 || number == 8449) && pageParameter(f.FktParameter) != page.CommonID)
            continue;
        // Goes from the variable over its fields and their display items to the pages showing it.
        // Each item gives a row, so a variable shown on two pages gives two.
        if (number == 8449) {
            for (const ReportOwner& variable : index->digital) {
                if (variable.id < 1 || variable.fktId != f.ParentID)
                    continue;
                for (qint32 fieldId : index->fieldsByVariable.value(variable.id))
                    for (int item : index->displayItemsByField.value(fieldId)) {
                        const svFTAST* on = index->page(index->displayItems[std::size_t(item)].ParentID);
                        if (on && on->CommonID >= 1)
                            row(on->Name, formatMessage(loadText(ReportPageText::ByPageButton), {variable.name}));
                    }
            }
            continue;
        }
        bool found = false;
        QString where;
        QString by;
        for (const ReportOwner& key : index->keys)
            if (key.fktId == f.ParentID) {
                where = keyText;
                by = key.name;
                found = true;
                break;
            }
        // Soft keys with 15 and 16 are left to chainKeys below.
        if (!found && number != 15 && number != 16) {
            for (const svSOFTKEY& key : index->softKeys) {
                if (key.FktID != f.ParentID)
                    continue;
                const svFTAST* owner = index->page(key.ParentID);
                const QString ownerName = owner ? owner->Name : QString();
                // For 25 and 2 each fitting soft key gets its row at once and found stays false,
                // so only panel keys reach the lists in the switch. The other functions stop at
                // their first soft key.
                if (number == 25) {
                    if (owner && owner->HelpID == page.CommonID)
                        row(ownerName, softKeyText(key));
                    continue;
                }
                if (number == 2) {
                    if (isErrorPage && panelWithChain)
                        row(ownerName, softKeyText(key));
                    continue;
                }
                where = ownerName;
                by = softKeyText(key);
                found = true;
                break;
            }
        }
        // The first owner in list order wins; 8458 is not looked for here.
        if (!found && (number == 1573 || number == 15 || number == 16)) {
            const std::pair<const std::vector<ReportOwner>*, unsigned> owners[] = {
                {&index->digital, ReportPageText::ByDigitalVariable},
                {&index->analog, ReportPageText::ByAnalogVariable},
                {&index->strings, ReportPageText::ByStringVariable},
                {&index->errorMessages, ReportPageText::ByErrorMessage},
                {&index->statusMessages, ReportPageText::ByStatusMessage}};
            for (const auto& [list, text] : owners) {
                for (const ReportOwner& owner : *list)
                    if (owner.fktId == f.ParentID) {
                        where = keyText;
                        by = formatMessage(loadText(text), {owner.name});
                        found = true;
                        break;
                    }
                if (found)
                    break;
            }
        }
        if (!found)
            continue;
        switch (number) {
        case 25: addTo(helpKeys, by); break;
        case 2: addTo(errorKeys, by); break;
        case 16:
            // In a chain A, B, C the page B is reached from A by 16 and from C by 15, so the row
            // names the neighbour.
            if (page.State == 0)
                if (const int before = entryBefore(chain, page.CommonID); before >= 0)
                    row(pageName(chain[before].id), by);
            break;
        case 15:
            if (page.State == 0)
                if (const int own = entryOf(chain, page.CommonID); own >= 0)
                    row(pageName(chain[own].next), by);
            break;
        default:
            if (page.State == 0)
                row(where, by);
            break;
        }
    }

    if (!errorKeys.isEmpty() && isErrorPage && panelWithChain) {
        WriteListRows(errorKeys, keyText, widths);
        ++rows;
    }
    // Each page or error message that names this page as its help gets the whole key list; without
    // bit 0x20 in State none does.
    if ((page.State & 0x20) && !helpKeys.isEmpty()) {
        for (const svFTAST& p : index->pages)
            if (p.CommonID > 0 && p.HelpID == page.CommonID) {
                WriteListRows(helpKeys, p.Name, widths);
                ++rows;
            }
        for (const ReportOwner& message : index->errorMessages)
            if (message.id > 0 && message.helpId == page.CommonID) {
                WriteListRows(helpKeys, message.name, widths);
                ++rows;
            }
    }
    if (panelWithChain && chain.GetSize() > 1) {
        auto chainKeys = [&](int entry, int function) {
            const svFTAST* other = entry >= 0 ? index->page(chain[entry].id) : nullptr;
            if (!other || other->SoftKeyID < 1)
                return;
            for (const svSOFTKEY* key : index->softKeysOf(other->SoftKeyID)) {
                // Only the first function of a soft key counts; one with the wanted function in
                // second place gives no row.
                const QList<const svFUNCT*> functions = index->functionsOf(key->FktID);
                if (key->FktID > 0 && !functions.isEmpty() && functions.first()->FktID == function)
                    row(other->Name, softKeyText(*key));
            }
        };
        // A -1 from either lookup means no page to chainKeys. In a chain of two, both calls look
        // at the same page, for different functions.
        chainKeys(entryBefore(chain, page.CommonID), 16);
        const int own = entryOf(chain, page.CommonID);
        chainKeys(own >= 0 ? entryOf(chain, chain[own].next) : -1, 15);
    }
    if (rows == 0)
        WriteNoneRow(2, widths);
    EndBlock(2);
    return 0;
}
