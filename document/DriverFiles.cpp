#include "DriverFiles.h"

#include "CFolderFileList.h"
#include "CaseBlindLookup.h"
#include "PrivateProfile.h"
#include "UserMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

// The panel reads Driver.cfg; its names are plain ASCII, kept in the panel's Western page.
constexpr int DriverConfigCodePage = 1252;
constexpr int NoDriverFile = 2;  // answer to query -15: the line needs no driver file
constexpr int QueryDriverFileKind = -15;

QString datedPattern(const QString& base, int number, const QString& extension)
{
    return QStringLiteral("%1_??_??_??_%2.%3").arg(base).arg(number, 4, 10, QChar(u'0')).arg(extension);
}

// Codes with a fixed meaning: download lines, a driver to be chosen, barcode, TCP
// download, server connection.
bool hasFixedMeaning(int code) { return (code >= 0 && code <= 10) || code == 80 || code == 100 || code == 199; }

// Removes a file of the project folder (found case-blind), writable first; true when gone.
bool removeProjectFile(const QString& folder, const QString& name)
{
    const QString path = findCaseBlind(folder, name);
    // A file that is not there counts as removed.
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    if (!info.isWritable())
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    return QFile::remove(path);
}

}  // namespace

QString driverConfigPath(const QString& projectFolder)
{
    // An existing file keeps its spelling, so a file system that tells case apart does not end up
    // with two of them.
    const QString existing = findCaseBlind(projectFolder, QStringLiteral("Driver.cfg"));
    return existing.isEmpty() ? QDir(projectFolder).filePath(QStringLiteral("Driver.cfg")) : existing;
}

int prepareDriverFiles(const DriverFileJob& job)
{
    if (!job.lines)
        return -1;
    DriverLineTable& lines = *job.lines;
    // The panel reads the upload password from this file in the clear: owner-only.
    const QString configPath = driverConfigPath(job.projectFolder);
    // Permissions can only be set on a file that exists, so an empty one is made first and
    // narrowed before anything is written to it.
    if (!QFileInfo::exists(configPath)) {
        QFile created(configPath);
        if (created.open(QIODevice::WriteOnly))
            created.close();
    }
    QFile::setPermissions(configPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    PrivateProfile config(configPath, DriverConfigCodePage);
    auto writeLine = [&config](int line, const QString& value) {
        config.writeString(QStringLiteral("DriverName"), QStringLiteral("Driver%1").arg(line), value);
    };
    auto answerFor = [&job](int code, int* answer) {
        if (job.plcAnswer)
            job.plcAnswer(code * 10, QueryDriverFileKind, answer);
    };

    // A line's file is either searched by its dated pattern or a fixed name the engineer chose.
    std::array<QString, 4> fixedFile;
    std::array<CFolderFileList, 4> fileLists;
    // Lines count from 1 and the arrays from 0. All four entries are emptied, so a line no longer
    // in use keeps no old driver name.
    for (int i = 1; i <= 4; ++i) {
        fileLists[std::size_t(i - 1)].SetFolders(job.programFolder, job.projectFolder, job.deviceFolder);
        fileLists[std::size_t(i - 1)].SetSystemFile(job.systemFileName, 0);
        fileLists[std::size_t(i - 1)].SetDateStore(job.storeDriverVersion);
        writeLine(i, QString());
        if (i >= 2 && !job.systemFileName.isEmpty())
            removeProjectFile(job.projectFolder, job.systemFileName + QString::number(i - 1));
    }
    if (!job.systemFileName.isEmpty())
        removeProjectFile(job.projectFolder, job.systemFileName);

    const qsizetype dot = job.systemFileName.indexOf(u'.');
    if (dot < 0)
        return -1;
    // Split at the first dot: a.b.c gives base a and extension b.c.
    const QString base = job.systemFileName.left(dot);
    const QString extension = job.systemFileName.mid(dot + 1);

    // The main line: the first of lines 2 to 4 that needs a driver file of a PLC takes line 1's place.
    int answer = 0;
    answerFor(lines.firstCode, &answer);
    // If the query leaves the answer alone, 1 stands, and the line counts as needing a driver
    // file.
    answer = 1;
    for (int i = 1; i < 4; ++i) {
        answerFor(lines.codes[std::size_t(i)], &answer);
        if (answer != NoDriverFile && !hasFixedMeaning(lines.codes[std::size_t(i)])) {
            lines.codes[0] = lines.codes[std::size_t(i)];
            lines.codes[std::size_t(i)] = lines.firstCode;
            break;
        }
    }

    // Keeps the index within the four-element arrays whatever count the table holds.
    const int inUse = std::clamp(lines.count, 0, 4);
    QString found;
    bool driverChosen = false;
    for (int line = inUse; line >= 1; --line) {
        int& code = lines.codes[std::size_t(line - 1)];
        answer = 0;
        answerFor(code, &answer);
        if (code == 10 || code == 110) {
            int chosen = code;
            QString fixed;
            // Without a choice there is no driver to download.
            if (!job.chooseDriverFile || job.chooseDriverFile(&chosen, &fixed) != 1)
                return -1;
            // code refers into the table, so the choice is kept there for the caller.
            code = chosen;
            if (!fixed.isEmpty())
                fixedFile[std::size_t(line - 1)] = fixed;
        }
        if (code < 10) {
            writeLine(line, QStringLiteral("Download"));
            continue;
        }
        if (code == 80 || code == 100 || code == 199) {
            writeLine(line, code == 80 ? QStringLiteral("Barcode")
                                       : code == 100 ? QStringLiteral("TCP-Download") : QStringLiteral("FDA"));
            continue;
        }
        if (answer == NoDriverFile) {
            writeLine(line, QStringLiteral("DUMMY"));
            continue;
        }
        CFolderFileList& list = fileLists[std::size_t(line - 1)];
        // A fixed name from the dialog takes precedence. Otherwise the code times ten is the
        // number in the pattern, so code 12 looks for 0120.
        const QString pattern = fixedFile[std::size_t(line - 1)].isEmpty()
                                    ? datedPattern(base, code * 10, extension)
                                    : fixedFile[std::size_t(line - 1)];
        // One line without a matching file fails the whole preparation.
        if (list.Scan(pattern) == 0)
            return -1;
        found = list.FindNewest(pattern);
        if (found.isEmpty())
            return -1;
        driverChosen = true;
        const QString fileName = QFileInfo(found).fileName();
        if (line >= 2) {
            writeLine(line, fileName);
            continue;
        }
        const QString target = QDir(job.projectFolder).filePath(job.systemFileName);
        std::error_code ec;
        std::filesystem::copy_file(QFile::encodeName(found).toStdString(), QFile::encodeName(target).toStdString(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec)
            DisplaySystemMessage(ec.value());
        else
            writeLine(line, fileName);
    }

    QString image;
    if (driverChosen) {
        image = found;
    } else if (fileLists[0].Scan(datedPattern(base, 0, extension)) > 0) {
        image = fileLists[0].FindNewest(QString());
    }
    if (image.isEmpty())
        return -1;
    // In area mode 3 a missing or failed split still counts as success, but the memory areas are
    // not written then.
    if (!job.splitImage || job.splitImage(image) != 0)
        return job.driverAreaMode == 3 ? 0 : -1;
    if (job.writeMemoryAreas)
        job.writeMemoryAreas();
    return 0;
}
