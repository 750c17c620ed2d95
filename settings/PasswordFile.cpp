/*
 * Reads, checks and writes a semicolon-separated list of users with name, password, level and
 * setup date. LoadPasswordFile cuts each line into fields with takeField and hands the remainder
 * to ParseSetupDate; FormatPasswordFile produces the same layout, so the two have to change
 * together. Both SavePasswordFile and ReplacePasswordFile go through replaceWithBackup, which
 * prepares temporary files first and then renames them into place. Byte buffers that held the
 * file's content in the load and save functions are overwritten with zeros after use.
 */
#include "PasswordFile.h"

#include "CodePage.h"
#include "LanguagePack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void trimLeft(QByteArrayView& rest)
{
    while (!rest.isEmpty() && isBlank(rest.front()))
        rest = rest.sliced(1);
}

void trimRight(QByteArrayView& rest)
{
    while (!rest.isEmpty() && isBlank(rest.back()))
        rest.chop(1);
}

// One of the first three fields: up to the next ";", at most 79 bytes; runs of blanks
// and separators behind it are skipped, so an empty field cannot be read.
QByteArrayView takeField(QByteArrayView& rest)
{
    // Field and rest are views into the caller's bytes, which must outlive them. From
    // "Anna;x1;3;01.02.24" this returns "Anna" and leaves "x1;3;01.02.24", ready for the next
    // call.
    trimLeft(rest);
    trimRight(rest);
    const qsizetype end = rest.indexOf(';');
    QByteArrayView field = end < 0 ? rest : rest.first(end);
    if (field.size() > MaxUserField)
        field = field.first(MaxUserField);
    rest = rest.sliced(field.size());
    trimLeft(rest);
    while (!rest.isEmpty() && rest.front() == ';')
        rest = rest.sliced(1);
    trimLeft(rest);
    return field;
}

// atoi as a signed 8-bit value: leading blanks, a sign, digits; none gives 0.
qint8 levelOf(QByteArrayView text)
{
    // atoi needs a terminating zero, which a view into the middle of a line does not have; the
    // copy supplies it.
    const QByteArray copy = text.toByteArray();
    return qint8(std::atoi(copy.constData()));
}

// sscanf-style: reads up to three numbers separated by sep; the count read.
int readNumbers(const QString& text, QChar sep, int* values)
{
    int count = 0;
    qsizetype pos = 0;
    while (count < 3) {
        if (count > 0) {
            if (pos >= text.size() || text.at(pos) != sep)
                break;
            ++pos;
        }
        qsizetype start = pos;
        if (pos < text.size() && (text.at(pos) == u'-' || text.at(pos) == u'+'))
            ++pos;
        const qsizetype digits = pos;
        while (pos < text.size() && text.at(pos).isDigit())
            ++pos;
        if (pos == digits)
            break;
        bool ok = false;
        const int value = text.mid(start, pos - start).toInt(&ok);
        // A number too large for int counts as read but becomes 0. Entries of values beyond the
        // returned count are not written.
        values[count++] = ok ? value : 0;
    }
    return count;
}

// The numbers of a date text from the first separator moved back over at most two digits,
// up to the first character that is neither a digit nor the separator.
int dateNumbers(const QString& text, QChar sep, int* values)
{
    // The separator must occur in text; ParseSetupDate checks this before the call. In "on
    // 05.03.24 x" the start moves back from the first point to the 0, and "05.03.24" is read.
    qsizetype start = text.indexOf(sep);
    for (int i = 0; i < 2 && start > 0 && text.at(start - 1).isDigit(); ++i)
        --start;
    qsizetype end = start;
    while (end < text.size() && (text.at(end).isDigit() || text.at(end) == sep))
        ++end;
    return readNumbers(text.mid(start, end - start), sep, values);
}

int writeAll(int fd, const QByteArray& bytes)
{
    // write may take only part of the bytes, so the loop goes on from done. A call interrupted by
    // a signal is repeated.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += n;
    }
    return 0;
}

QString systemText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// A temporary file in the folder of target holding bytes, synced to the disk, mode 0600.
// Empty with the reason in *error when it cannot be made.
QString writeTemporary(const QString& target, const QByteArray& bytes, QString* error)
{
    // The same folder keeps the later rename within one file system, where it replaces the target
    // in one step. mkstemp writes the chosen name into this array.
    QByteArray name = QFile::encodeName(QFileInfo(target).absolutePath() + QStringLiteral("/.pwd-XXXXXX"));
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        *error = systemText(errno);
        return {};
    }
    int rc = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 ? 0 : errno;
    if (rc == 0)
        rc = writeAll(fd, bytes);
    // The content has to be on the disk before a rename gives it the real name.
    if (rc == 0 && ::fsync(fd) != 0)
        rc = errno;
    // The descriptor is closed in any case, but an earlier error is the one reported.
    if (::close(fd) != 0 && rc == 0)
        rc = errno;
    if (rc != 0) {
        ::unlink(name.constData());
        *error = systemText(rc);
        return {};
    }
    return QFile::decodeName(name);
}

int renameOver(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

// A rename lasts through a power loss only once the folder itself is synced. Failure is ignored,
// as the files are already in place.
void syncFolder(const QString& file)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Puts bytes in place of path and the present file in place of its backup; both stay as
// they were when a step fails.
bool replaceWithBackup(const QString& path, const QByteArray& bytes, QString* error)
{
    // Callers may pass a null error, but writeTemporary writes through its pointer, so reasons are
    // collected here first.
    QString reason;
    QByteArray previous;
    bool hadFile = false;
    if (QFileInfo(path).exists()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            reason = file.errorString();
        } else {
            previous = file.readAll();
            hadFile = file.error() == QFile::NoError;
            if (!hadFile)
                reason = file.errorString();
        }
        if (!hadFile) {
            if (error)
                *error = reason;
            return false;
        }
    }
    const QString backup = PasswordBackupPath(path);
    QString backupTemp;
    if (hadFile) {
        backupTemp = writeTemporary(backup, previous, &reason);
        if (backupTemp.isEmpty()) {
            if (error)
                *error = reason;
            return false;
        }
    }
    // Both temporary files exist before the first rename, so a full disk is noticed while the
    // present file and its backup are still untouched.
    const QString fileTemp = writeTemporary(path, bytes, &reason);
    if (fileTemp.isEmpty()) {
        if (!backupTemp.isEmpty())
            QFile::remove(backupTemp);
        if (error)
            *error = reason;
        return false;
    }
    if (const int rc = renameOver(fileTemp, path)) {
        QFile::remove(fileTemp);
        if (!backupTemp.isEmpty())
            QFile::remove(backupTemp);
        if (error)
            *error = systemText(rc);
        return false;
    }
    if (!backupTemp.isEmpty()) {
        // backupTemp holds the previous content, so until this rename succeeds it can also serve
        // to restore path.
        if (const int rc = renameOver(backupTemp, backup)) {
            // The backup cannot be replaced: the previous file goes back in place.
            if (renameOver(backupTemp, path) != 0)
                QFile::remove(backupTemp);
            if (error)
                *error = systemText(rc);
            syncFolder(path);
            return false;
        }
    }
    syncFolder(path);
    return true;
}

}  // namespace

void sUserEntry::clearSecret()
{
    // Overwritten first, because clear() alone gives up the buffer with the characters still in
    // it.
    password.fill(u'\0');
    password.clear();
}

void clearSecrets(std::vector<sUserEntry>& users)
{
    for (sUserEntry& user : users)
        user.clearSecret();
    users.clear();
}

std::vector<sUserEntry> LoadPasswordFile(const QString& path, int codePage)
{
    std::vector<sUserEntry> users;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return users;
    QByteArray bytes = file.readAll();
    const QByteArrayView all(bytes);
    // The first line is the header and is skipped without being compared. A file with no line feed
    // gives an empty list, just like one that cannot be opened.
    qsizetype pos = all.indexOf('\n');
    if (pos < 0)
        return users;
    ++pos;
    // Only lines ended by a line feed count; text behind the last one is ignored.
    // FormatPasswordFile therefore ends each user's line with one.
    for (qsizetype end = all.indexOf('\n', pos); end >= 0; pos = end + 1, end = all.indexOf('\n', pos)) {
        QByteArrayView rest = all.sliced(pos, end - pos);
        sUserEntry user;
        user.name = codepage::decode(takeField(rest), codePage);
        user.password = codepage::decode(takeField(rest), codePage);
        user.level = levelOf(takeField(rest));
        user.setupDate = ParseSetupDate(codepage::decode(rest, codePage));
        users.push_back(std::move(user));
    }
    bytes.fill('\0');
    return users;
}

bool IsNoSetupDateText(const QString& text)
{
    // Also matches "00.00.0000", which contains the short form.
    return text.contains(QStringLiteral("00.00.00")) || text == loadText(TextNoSetupDate);
}

QDate ParseSetupDate(const QString& input)
{
    if (IsNoSetupDateText(input))
        return {};
    // A time of day does not enter the date.
    static const QRegularExpression time(QStringLiteral("\\d{1,2}:\\d{1,2}(:\\d{1,2})?"));
    QString text = input;
    text.remove(time);
    // Parts not found keep these defaults, so "05.03" gives 5 March 2000. "31.02.24" becomes 1
    // January 2024 plus one month plus 30 days, which is 2 March 2024.
    int day = 1, month = 1, year = 2000;
    int numbers[3] = {0, 0, 0};
    // Points mean day first, hyphens month first; when both occur, the points decide.
    if (text.contains(u'.')) {
        const int n = dateNumbers(text, u'.', numbers);
        if (n > 0) day = numbers[0];
        if (n > 1) month = numbers[1];
        if (n > 2) year = numbers[2];
    } else if (text.contains(u'-')) {
        const int n = dateNumbers(text, u'-', numbers);
        if (n > 0) month = numbers[0];
        if (n > 1) day = numbers[1];
        if (n > 2) year = numbers[2];
    }
    if (year >= 0 && year < 100)
        year += 2000;
    // Out-of-range days and months roll over into the next ones, as the panel's C library does.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return date.isValid() ? date : QDate(2000, 1, 1);
}

// Compares nothing: true means that no such calendar day exists, as for 2023, 2, 29; 2024, 2, 29
// gives false.
bool CompareWithSetupDate(int year, int month, int day) { return !QDate(year, month, day).isValid(); }

QByteArray FormatPasswordFile(const std::vector<sUserEntry>& users, int codePage)
{
    QByteArray out(PasswordHeader);
    out += "\r\n";
    for (const sUserEntry& user : users) {
        out += codepage::encode(user.name, codePage);
        out += ';';
        out += codepage::encode(user.password, codePage);
        out += ';';
        // Any level outside 0 to 9 is stored as -1; 12 is not kept.
        out += user.level >= 0 && user.level <= 9 ? QByteArray::number(user.level) : QByteArray("-1");
        out += ';';
        // This text is what IsNoSetupDateText recognises, so a missing date comes back as a null
        // one.
        if (user.setupDate.isNull())
            out += "00.00.00";
        else
            out += QStringLiteral("%1.%2.%3")
                       .arg(user.setupDate.day(), 2, 10, QChar(u'0'))
                       .arg(user.setupDate.month(), 2, 10, QChar(u'0'))
                       .arg(user.setupDate.year() % 100, 2, 10, QChar(u'0'))
                       .toLatin1();
        out += "\r\n";
    }
    return out;
}

QString PasswordBackupPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    QString backup = path;
    // The last character is replaced, not appended to: "users.pwd" gives "users.pw0".
    backup[backup.size() - 1] = u'0';
    return backup;
}

bool SavePasswordFile(const QString& path, const std::vector<sUserEntry>& users, int codePage, QString* error)
{
    QByteArray bytes = FormatPasswordFile(users, codePage);
    const bool ok = replaceWithBackup(path, bytes, error);
    bytes.fill('\0');
    return ok;
}

bool ReplacePasswordFile(const QString& path, const QString& source, QString* error)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    // The read is checked first, so a partly read source does not replace the file. Its content is
    // not parsed.
    const bool ok = file.error() == QFile::NoError && replaceWithBackup(path, bytes, error);
    bytes.fill('\0');
    return ok;
}

unsigned CheckUserName(const QString& name, int codePage, QString* detail)
{
    // Has to come first, since front() and back() below need at least one character.
    if (name.isEmpty())
        return TextNameEmpty;
    for (QChar c : name) {
        // A semicolon or line break inside a name would split the record when it is loaded.
        if (c == u';' || c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return TextNameSeparator;
    }
    if (name.front().isSpace() || name.back().isSpace())
        return TextNameBlanks;
    QString missing;
    for (QChar c : name) {
        bool lossless = true;
        codepage::encode(QStringView(&c, 1), codePage, &lossless);
        // Each character that cannot be encoded is listed once, however often it occurs in the
        // name.
        if (!lossless && !missing.contains(c))
            missing += c;
    }
    if (!missing.isEmpty()) {
        if (detail)
            *detail = missing;
        return TextNameNotEncodable;
    }
    // Measured in encoded bytes, not characters, because takeField applies the same limit to the
    // bytes of the file.
    if (codepage::encode(name, codePage).size() > MaxUserField) {
        if (detail)
            *detail = QString::number(MaxUserField);
        return TextNameTooLong;
    }
    return 0;
}
