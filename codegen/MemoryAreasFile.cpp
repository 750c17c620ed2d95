// MemoryAreas.sys: both area lists up to their end records, then the 33-byte trailer.
#include "CCodeGenerator.h"

#include "CaseBlindPath.h"
#include "GeneratorDocument.h"
#include "GeneratorMessages.h"

#include <QSaveFile>

#include <cstring>
#include <utility>

namespace {
const QString IndexFile = QStringLiteral("MemoryAreas.sys");

// A list always ends with a record of size 0.
void ensureEnd(std::vector<sMemoryArea>& list)
{
    for (const sMemoryArea& a : list)
        if (area::isEnd(a))
            return;
    list.push_back(sMemoryArea{});
}
}  // namespace

std::vector<sMemoryArea>& CCodeGenerator::applicationList() { return m_document->applicationAreas(); }
std::vector<sMemoryArea>& CCodeGenerator::bankList() { return m_document->bankAreas(); }

void CCodeGenerator::bindLists()
{
    ensureEnd(applicationList());
    ensureEnd(bankList());
    m_applicationCursor = 0;
    m_bankCursor = 0;
}

int CCodeGenerator::WriteMemoryAreas()
{
    if (!m_document)
        return -1;
    m_device = m_document->currentDevice();
    bindLists();

    std::vector<uint8_t> bytes;
    auto add = [&](const std::vector<sMemoryArea>& list, size_t& cursor) {
        for (cursor = 0; cursor < list.size(); ++cursor) {
            uint8_t record[RecordSize];
            area::write(list[cursor], record);
            bytes.insert(bytes.end(), record, record + RecordSize);
            if (area::isEnd(list[cursor]))
                break;
        }
    };
    add(applicationList(), m_applicationCursor);
    add(bankList(), m_bankCursor);
    const AreaTrailer& trailer = m_document->areaTrailer();
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());

    // Written aside and put in place whole, so that a failed write leaves no half index;
    // unbuffered, since a buffered QSaveFile loses a short write in its final flush.
    QSaveFile file(caseBlindPath(m_outputFolder.isEmpty() ? m_document->projectFolder() : m_outputFolder, IndexFile));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()) ||
        !file.commit()) {
        m_messages.fileError(file.fileName(), file.errorString());
        file.cancelWriting();
        return -1;
    }
    return 0;
}

int CCodeGenerator::ResetMemoryAreas(int mode)
{
    // The restart after a pass thrown away begins with this reset; when it fails the
    // command ends, and the next command's run reads the project afresh.
    const bool restart = std::exchange(m_passThrownAway, false);
    if (!m_document)
        return -1;
    if (m_outputFolder.isEmpty())
        m_outputFolder = m_document->projectFolder();
    if (WriteMemoryAreas() != 0)
        return -1;
    bindLists();
    m_document->areaTrailer().fill(0);
    if (mode & 2)
        removeFile(caseBlindPath(m_outputFolder, IndexFile));
    if (mode & 1) {
        m_passThrownAway = restart;
        return 0;
    }
    const int result = ReadMemoryAreas();
    if (result == 0)
        m_passThrownAway = restart;
    return result;
}

// Reads the index back into the lists. Each record must be the device's own (same
// number and name, the end record where the list has it); the reading is bounded by
// the lists, and a foreign record marks the file as broken.
int CCodeGenerator::ReadMemoryAreas()
{
    if (!m_document)
        return -1;
    bindLists();
    QFile file(caseBlindPath(m_outputFolder, IndexFile));
    if (!file.exists())
        return -1;
    if (!file.open(QIODevice::ReadOnly)) {
        m_messages.fileError(file.fileName(), file.errorString());
        return -1;
    }
    auto& applications = applicationList();
    auto& banks = bankList();
    const qint64 expected = qint64(applications.size() + banks.size()) * RecordSize + qint64(sizeof(AreaTrailer));
    const QByteArray content = file.read(expected);
    if (file.error() != QFileDevice::NoError) {
        m_messages.fileError(file.fileName(), file.errorString());
        return -1;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(content.constData());
    qint64 at = 0;

    for (auto* list : {&applications, &banks}) {
        for (sMemoryArea& own : *list) {
            if (content.size() - at < RecordSize)
                return -1;
            const sMemoryArea read = area::read(bytes + at);
            at += RecordSize;
            if (read.number != own.number || std::strncmp(read.name, own.name, sizeof own.name) != 0 ||
                area::isEnd(read) != area::isEnd(own))
                return -1;
            // Only the state of the last run comes from the file; what the device
            // describes (size, attribute, bank) stays the device's.
            own.flags = read.flags;
            own.used = read.used;
            own.state = read.state;
            if (area::isEnd(own))
                break;
        }
    }

    AreaTrailer& trailer = m_document->areaTrailer();
    if (content.size() - at >= qint64(sizeof(AreaTrailer))) {
        std::memcpy(trailer.data(), bytes + at, sizeof(AreaTrailer));
        m_document->setDriverVersion(uint32_t(trailer[7]) << 16 | uint32_t(trailer[8]) << 8 | trailer[9]);
    } else {
        trailer.fill(0);
        m_document->setDriverVersion(0);
    }
    return 0;
}
