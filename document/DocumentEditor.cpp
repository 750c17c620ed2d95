/*
 * Answers the page editor's requests by forwarding them to the open document, its current device
 * and a few application-wide helpers. The adapter holds just the document pointer and uses it
 * unchecked, so the document must exist and outlive the adapter. Nothing is cached: the device is
 * fetched again on each query, so a change of panel model shows at the next call. Queries that ask
 * the device directly answer 0 or false while no device is loaded.
 */
#include "DocumentEditor.h"

#include "CDaoUserRecordset.h"
#include "CDelete.h"
#include "CDeviceDll.h"
#include "DocumentObjectDelete.h"
#include "AppContext.h"
#include "CVisuDoc.h"
#include "PictureFolders.h"
#include "WriteProtection.h"

#include <QFileInfo>

// Translates the editor's own table names into the document's table codes, so the editor need not
// know those codes. A new EditorTable value needs a case here as well, or its lookup ends in the
// null return below.
CDaoUserRecordset* DocumentEditor::recordset(EditorTable table)
{
    switch (table) {
    case EditorTable::StaLine: return m_doc->recordset(TabStaLine);
    case EditorTable::StaPag: return m_doc->recordset(TabStaPag);
    case EditorTable::Ftast: return m_doc->recordset(TabFtast);
    case EditorTable::IdTab: return m_doc->recordset(TabIdTab);
    case EditorTable::Window: return m_doc->recordset(TabWindow);
    case EditorTable::Bmib: return m_doc->recordset(TabBmib);
    case EditorTable::Pmib: return m_doc->recordset(TabPmib);
    case EditorTable::Scal: return m_doc->recordset(TabScal);
    case EditorTable::Tmib: return m_doc->recordset(TabTmib);
    case EditorTable::TmibTab: return m_doc->recordset(TabTmibTab);
    case EditorTable::TmibText: return m_doc->recordset(TabTmibText);
    case EditorTable::StaGraf: return m_doc->recordset(TabStaGraf);
    case EditorTable::Gmib: return m_doc->recordset(TabGmib);
    case EditorTable::GmibTab: return m_doc->recordset(TabGmibTab);
    case EditorTable::Ddib: return m_doc->recordset(TabDdib);
    case EditorTable::Field: return m_doc->recordset(TabField);
    case EditorTable::Condition: return m_doc->recordset(TabCondition);
    case EditorTable::Funct: return m_doc->recordset(TabFunct);
    case EditorTable::RmibList: return m_doc->recordset(TabRmibList);
    case EditorTable::Amib: return m_doc->recordset(TabAmib);
    case EditorTable::Dmib: return m_doc->recordset(TabDmib);
    case EditorTable::Smib: return m_doc->recordset(TabSmib);
    case EditorTable::DmibText: return m_doc->recordset(TabDmibText);
    case EditorTable::Multiplex: return m_doc->recordset(TabMultiplex);
    case EditorTable::Collection: return m_doc->recordset(TabCollection);
    case EditorTable::MibList: return m_doc->recordset(TabMibList);
    case EditorTable::Pc: return m_doc->recordset(TabPc);
    }
    // Reached for a value without a case. Leaving out a default label lets the compiler warn when
    // an enumerator is not handled.
    return nullptr;
}

CDAOColorSet* DocumentEditor::colorSet() { return m_doc->GetColorSet(); }

qint32 DocumentEditor::newMasterId() { return m_doc->GetNewMasterID(); }

dao::Database* DocumentEditor::database() { return m_doc->GetDatabase(); }

int DocumentEditor::deviceFamily() const { return m_doc->deviceFamily(); }

QRect DocumentEditor::deviceWindowRect(int window) const { return m_doc->deviceWindowRect(window); }

// Both pointers must be valid, as they are written before the device is looked up. Without a
// device the caller gets false and two zero steps rather than leftover values.
bool DocumentEditor::deviceRaster(int* textStep, int* graphicStep) const
{
    *textStep = *graphicStep = 0;
    const CDeviceDll* device = m_doc->currentDevice();
    return device && device->GetDescBlock552(textStep, graphicStep) != 0;
}

// The limit depends on the object group, a letter from 'A' to 'J', and on the page kind, which is
// passed on unchanged. A result of 0 can also mean that no device is loaded or that the letter is
// unknown.
int DocumentEditor::deviceObjectLimit(char group, int pageKind) const
{
    const CDeviceDll* device = m_doc->currentDevice();
    if (!device)
        return 0;
    switch (group) {
    case 'A': return device->GetObjectLimitA(pageKind);
    case 'B': return device->GetObjectLimitB(pageKind);
    case 'C': return device->GetObjectLimitC(pageKind);
    case 'D': return device->GetObjectLimitD(pageKind);
    case 'E': return device->GetObjectLimitE(pageKind);
    case 'F': return device->GetObjectLimitF(pageKind);
    case 'G': return device->GetObjectLimitG(pageKind);
    case 'H': return device->GetObjectLimitH(pageKind);
    case 'I': return device->GetObjectLimitI(pageKind);
    case 'J': return device->GetObjectLimitJ(pageKind);
    default: return 0;
    }
}

bool DocumentEditor::isWriteProtected() const { return IsWriteProtected(m_doc); }

// Turns the language number, which counts from 1, into an index from 0: language 3 gives 2. A
// number of 0 or less is held at 0, so the index is never negative.
int DocumentEditor::languageIndex() const { return std::max(0, m_doc->currentLanguage() - 1); }

QString DocumentEditor::languageName() const
{
    CDaoUserRecordset* languages = m_doc->recordset(TabLnguDef);
    svLNGUDEFTAB language;
    // Read returns 0 on success; a missing table or a failed read gives an empty name, so the row
    // is used only once it is filled.
    if (!languages || languages->Read(m_doc->currentLanguage(), &language) != 0)
        return {};
    return language.Name;
}

CCharSet* DocumentEditor::charSet(int index) const { return m_doc->charSet(index); }

// Drops the folder but keeps the extension: /work/plant.prj gives plant.prj.
QString DocumentEditor::title() const { return QFileInfo(m_doc->GetPathName()).fileName(); }

void DocumentEditor::refreshLists() { m_doc->RefreshListView(); }

// The same lookup as countingSet, with the type fixed to 'A'.
CDAOStructSet* DocumentEditor::analogSet() { return m_doc->GetStructSetForType('A'); }

int DocumentEditor::maxPromTextLength(qint32 textListId) { return m_doc->GetMaxPromTextLength(textListId); }

CDAOStructSet* DocumentEditor::countingSet(char type) { return m_doc->GetStructSetForType(type); }

// Ids of 0 or less stand for no multiplex and return before a deleter is set up.
int DocumentEditor::deleteMultiplex(qint32 id)
{
    if (id <= 0)
        return 0;
    // Declared before the deleter so that it is destroyed after it; the deleter keeps working
    // through this object until it ends.
    DocumentObjectDelete project(m_doc);
    CDelete deleter;
    deleter.Begin(&project, false, false, false);
    // A multiplex row already gone leaves nothing to delete.
    deleter.DeleteByTable(132, id, false);
    return 0;
}

CCharSet* DocumentEditor::scaleCharSet() const { return m_doc->defaultCharSet(); }

QStringList DocumentEditor::pictureFolders() const
{
    return PictureFolders(m_doc->GetProjectFolder(), appContext().programFolder);
}

int DocumentEditor::deviceColorCount() const
{
    const CDeviceDll* device = m_doc->currentDevice();
    return device ? device->GetColorCount() : 0;
}
