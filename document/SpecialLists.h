#pragma once
// The three lists the object list shows besides objects: the project information (one
// row per property), the entries of a group node of the tree, and the users of the
// project's password file.
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class CDeviceDll;
struct svCommon;

// Column 1 of the project information, rows 0 to 9: database name, tool version,
// author, customer, version, project, target device, created, changed, comment.
QStringList ProjectInfoValues(const QString& databaseName, const svCommon& info);

// A group node's entries: the caption list of the group with the entries the device does
// not support made empty (their commas stay), so that they give no row.
QString GroupListCaptions(int nodeType, const QString& captions, const CDeviceDll* device);
struct GroupListRow {
    QString text;
    int offset = 0;  // its position in the caption list; opening it shows node type + offset
};
// Token 0 is the column title; every further non-empty token is a row.
std::vector<GroupListRow> GroupListRows(const QString& captions);

// One user of the password file.
struct PasswordUser {
    QString name;
    QString password;
    qint8 level = 0;
    QDate expiry;
};
// The password file's reader and the "never expires" date test belong to the user
// management; until it is installed there is no password file to show.
struct PasswordFileAccess {
    std::function<std::optional<std::vector<PasswordUser>>(const QString& path)> load;
    std::function<bool(int year, int month, int day)> isSetupDate;
};
PasswordFileAccess& passwordFileAccess();

// The rows of the password list: name, the password as a mask of fixed length (its
// length is not given away), level with its name from Project.ini, expiry. No rows
// without "PASSWORD.DAT" in the project folder.
std::vector<QStringList> PasswordListRows(const QString& projectFolder);
inline const QString kPasswordMask = QStringLiteral("********");
