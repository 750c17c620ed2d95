// The final RTF file: prolog, title page and contents in front of the body written first.
#include "CReportWriter.h"

#include <QFile>

int CReportWriter::CopyTempRtf(const QString& path)
{
    if (!m_bToFile)
        return 0;
    const QString temp = m_doc.projectFolder() + QStringLiteral("Temp.rtf");
    if (QFile::exists(temp) && !QFile::remove(temp))
        return 3;
    if (m_file.isOpen())
        m_file.close();
    if (!QFile::rename(path, temp))
        return 3;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return 3;
    // The front pages start afresh: nothing of the body's flow carries over.
    m_bSectionStarted = false;
    m_nPosY = 0;
    m_bNewPagePending = 0;
    m_bContentsPending = 0;
    if (WriteRtfProlog() != 0)
        return 3;
    if (const int title = WriteTitlePage())
        return title;
    if (const int contents = WriteTableOfContents())
        return contents;

    QFile body(temp);
    if (!body.open(QIODevice::ReadOnly))
        return 3;
    char buffer[4096];
    for (;;) {
        const qint64 n = body.read(buffer, sizeof buffer);
        if (n < 0)
            return 3;
        if (n > 0 && m_file.write(buffer, n) != n)
            return 3;
        if (n < qint64(sizeof buffer))
            break;
    }
    Write("}");
    body.close();
    QFile::remove(temp);
    return m_nError == 3 ? 3 : 0;
}
