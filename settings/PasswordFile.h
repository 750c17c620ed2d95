#pragma once
// The panel's user file PASSWORD.DAT: a header line, then one "user;password;level;date"
// line per user, every line ended by CR LF, bytes in the panel's code page. The panel
// reads it as it is, so the format stays; it holds passwords in the clear, so both the
// file and its backup PASSWORD.DA0 are kept readable by their owner only (0600) and are
// always replaced whole (temporary file, fsync, rename).
//
//     std::vector<sUserEntry> users = LoadPasswordFile(path, 1252);
//     if (!SavePasswordFile(path, users, 1252, &error)) ...
#include <QDate>
#include <QString>

#include <vector>

struct sUserEntry {
    QString name;      // at most 79 bytes in the code page
    QString password;  // at most 79 bytes
    qint8 level = 0;   // 1..9 chosen on the page; -1 an unknown level
    QDate setupDate;   // null: no setup date
    // The password held by a list is not left behind in freed memory.
    void clearSecret();
};
void clearSecrets(std::vector<sUserEntry>& users);

inline constexpr int MaxUserField = 79;
inline constexpr unsigned TextNoSetupDate = 2358;
inline const char* const PasswordFileName = "PASSWORD.DAT";
inline const char* const PasswordHeader = "USER;PASSWORD;LEVEL;SETUP DATE";

// The users of the file in file order; empty when it is missing or unreadable. A last
// line without LF is not read.
std::vector<sUserEntry> LoadPasswordFile(const QString& path, int codePage);

// True for a text that means "no setup date": it holds "00.00.00" or is text 2358.
bool IsNoSetupDateText(const QString& text);
// The date of a date text ("dd.mm.yy", "dd.mm.yyyy", "mm-dd-yyyy", with or without a time
// of day); null for no setup date. Unreadable parts keep 1 January 2000.
QDate ParseSetupDate(const QString& text);
// True when the date is no setup date (an empty value).
bool CompareWithSetupDate(int year, int month, int day);

// The file's bytes for the users: level "-1" outside 0..9, date "dd.mm.yy" or "00.00.00".
QByteArray FormatPasswordFile(const std::vector<sUserEntry>& users, int codePage);
// Copies the present file to the backup (the name with its last character replaced by 0),
// then writes the users; both with mode 0600. False with the reason in *error; then
// neither file changed.
bool SavePasswordFile(const QString& path, const std::vector<sUserEntry>& users, int codePage,
                      QString* error = nullptr);
// Replaces the file with another one (an uploaded file): the present file becomes the
// backup first. False with the reason; then neither file changed.
bool ReplacePasswordFile(const QString& path, const QString& source, QString* error = nullptr);
// The backup beside a password file.
QString PasswordBackupPath(const QString& path);

// Why a user name cannot go into the file: 0 when it can, else the number of the text
// that says why (*detail holds its insert).
unsigned CheckUserName(const QString& name, int codePage, QString* detail = nullptr);
inline constexpr unsigned TextNameEmpty = 80206;
inline constexpr unsigned TextNameSeparator = 80207;
inline constexpr unsigned TextNameBlanks = 80208;
inline constexpr unsigned TextNameTooLong = 80209;
inline constexpr unsigned TextNameNotEncodable = 80210;
