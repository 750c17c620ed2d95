#pragma once
// What the demo builder's steps share: a failure with its reason, and the demo database
// opened for a step.
#include <QString>

#include <memory>

namespace dao {
class Database;
}

// Sets *error (when given) and answers false.
bool DemoFail(QString* error, const QString& why);
// Null with the reason in *error when the database does not open.
std::unique_ptr<dao::Database> OpenDemoDatabase(const QString& databasePath, QString* error);
