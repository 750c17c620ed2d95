#pragma once
// The demo project's panel users (PASSWORD.DAT), so that the user management has users
// to show. Demo passwords only.
#include <QString>

// False with the reason in *error.
bool WriteDemoPasswords(const QString& path, QString* error);
