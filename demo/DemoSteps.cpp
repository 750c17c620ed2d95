/*
 * Turns a failed open into a null pointer plus a message naming the path, written only when the
 * caller passed a string.
 */
#include "DemoSteps.h"

#include "Database.h"

bool DemoFail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

std::unique_ptr<dao::Database> OpenDemoDatabase(const QString& databasePath, QString* error)
{
    dao::Error openError;
    std::unique_ptr<dao::Database> db = dao::Database::open(databasePath, &openError);
    if (!db)
        DemoFail(error, QStringLiteral("cannot open %1").arg(databasePath));
    return db;
}
