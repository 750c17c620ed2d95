/*
 * Connects the Excel import to the project document: ids, folders, device capabilities, address
 * texts and the removal of replaced messages. One deleter is set up in the constructor and shared
 * by all DeleteMessage calls of the run, and it hands over its count releases when the adapter is
 * destroyed. The document must therefore outlive the adapter. New ids are taken between
 * BeginNewIds and EndNewIds, which open and close a block in the document.
 */
#include "DocumentExcelImport.h"

#include "CDelete.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "DocumentObjectDelete.h"
#include "PlcHostExports.h"

DocumentExcelImport::DocumentExcelImport(CVisuDoc* doc)
    : m_doc(doc), m_objects(std::make_unique<DocumentObjectDelete>(doc))
{
    // A replaced message goes hard, with all it owns; the user confirmed it already.
    m_deleter = std::make_unique<CDelete>();
    m_deleter->Begin(m_objects.get(), false, true, true);
}

// The deleter works through m_objects, so it has to go first. The explicit reset keeps that order
// even if the members are rearranged.
DocumentExcelImport::~DocumentExcelImport()
{
    m_deleter.reset();  // hands its count releases over while the document is there
}

dao::Database* DocumentExcelImport::GetProjectDatabase()
{
    return m_doc->GetDatabase();
}

qint32 DocumentExcelImport::GetNewMasterID()
{
    return m_doc->GetNewMasterID();
}

void DocumentExcelImport::BeginNewIds()
{
    m_doc->beginMasterIdBlock();
}

// The ids must be marked as kept before the block is closed, since closing is the step that
// settles the block and gives the result.
bool DocumentExcelImport::EndNewIds()
{
    // Every id handed out is kept: a row that failed took its id as before.
    m_doc->keepMasterIds();
    return m_doc->endMasterIdBlock();
}

QString DocumentExcelImport::GetProjectFolder()
{
    return m_doc->GetProjectFolder();
}

int DocumentExcelImport::CurrentLanguage()
{
    return m_doc->currentLanguage();
}

// Gives 0 when no device is loaded and for ImportKind::None, so the caller needs no device check
// of its own.
int DocumentExcelImport::KindSupport(ImportKind kind)
{
    const CDeviceDll* device = m_doc->currentDevice();
    if (!device)
        return 0;
    switch (kind) {
    case ImportKind::ErrorMsg: return device->GetDescInt728();
    case ImportKind::StatusMsg: return device->GetDescInt756();
    case ImportKind::Dmib: return device->GetDescInt984();
    case ImportKind::Amib: return device->GetDescInt980();
    case ImportKind::Smib: return device->GetDescInt988();
    case ImportKind::None: break;
    }
    return 0;
}

// Just two masks exist: error messages have their own, and other kinds get the status message
// mask.
unsigned DocumentExcelImport::MessageFlagMask(ImportKind kind)
{
    const CDeviceDll* device = m_doc->currentDevice();
    if (!device)
        return 0;
    return kind == ImportKind::ErrorMsg ? device->GetDescWord740() : device->GetDescWord764();
}

int DocumentExcelImport::ExchangeKindMask()
{
    return m_doc->importExportMask();
}

QString DocumentExcelImport::AddressText(int protocolType, const svPC& pc, const ImportAddressContext& context)
{
    sVpcTemp temp;
    temp.stationNo = context.stationNo;
    temp.stationName = context.stationName;
    temp.stationCount = context.driver ? context.driver->StationCount : 0;
    temp.dataType = context.dataType;
    temp.triggerLength = context.triggerLength;
    temp.document = m_doc;
    // Must be a named local, since temp keeps a pointer to it that has to stay valid through the
    // g_GetPcInfo call.
    QString protocolName = context.driver ? context.driver->ProtocolName : QString();
    temp.protocolName = &protocolName;
    // g_GetPcInfo takes a non-const pointer, so it works on a copy and the caller's record stays
    // unchanged.
    svPC copy = pc;
    QString text;
    g_GetPcInfo(m_doc, protocolType, &copy, &temp, &text);
    return text;
}

int DocumentExcelImport::DeleteMessage(int code, qint32 id)
{
    return m_deleter->DeleteByTable(code, id, false);
}

void DocumentExcelImport::RefreshListView()
{
    m_doc->RefreshListView();
}
