#pragma once
// The desktop's association of file types with the program: whether the desktop opens
// ".mdb", ".pin" and ".zip" files with it, and changing that. Extensions are given
// without their dot ("mdb").
#include <QString>

class DesktopIntegration {
public:
    virtual ~DesktopIntegration() = default;
    virtual bool IsRegistered(const QString& ext) = 0;
    // Makes the program the desktop's handler of ext, remembering the handler it replaces.
    virtual bool Register(const QString& ext) = 0;
    // Gives ext back to the remembered handler, or to none.
    virtual bool Unregister(const QString& ext) = 0;
};

// The integration in use: the freedesktop one of this user unless a test set another.
DesktopIntegration& desktopIntegration();
// Null restores the default.
void setDesktopIntegration(DesktopIntegration* integration);
