#include "DemoPasswords.h"

#include <QFile>
#include <QSaveFile>

bool WriteDemoPasswords(const QString& path, QString* error)
{
    // QSaveFile writes to a temporary file and renames it on commit, so a failure leaves an
    // earlier user file untouched. The error pointer must not be null.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    file.write("USER;PASSWORD;LEVEL;SETUP DATE\r\n"
               "admin;demo9;9;00.00.00\r\n"
               "operator;demo3;3;01.02.24\r\n"
               "service;demo5;5;15.06.25\r\n");
    // Before the commit, so the file is already limited to its owner when it appears.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
