#pragma once
// Files of the program folder that the PLC plug-ins read: the protocol list, the protocol
// profiles and DriverInfo.cfg. Names are found without regard to letter case, as on the
// system the profiles were written for.
#include <QString>

inline constexpr int MaxDriverTagLength = 13;

// folder/fileName, or the folder's entry whose name differs only in letter case.
QString programFolderFile(const QString& programFolder, const QString& fileName);

QString protocolListPath(const QString& programFolder);   // Profile.Prf
QString driverInfoPath(const QString& programFolder);     // DriverInfo.cfg

// A driver tag names a file inside the program folder: no separators, no "..", at most 13
// characters (profiles arrive in update packages, so a tag is not trusted further).
bool isSafeDriverTag(const QString& tag);
// The tag's profile ("<tag>.Prf"); empty for an unsafe tag.
QString protocolProfilePath(const QString& programFolder, const QString& driverTag);
