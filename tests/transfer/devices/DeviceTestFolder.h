#pragma once
// A temporary program folder holding the device libraries a test names.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct DeviceTestFolder {
    QTemporaryDir dir;

    QString path() const { return dir.path(); }
    // Copies a built library (our own from the program folder, or a fake) under a name.
    bool add(const QString& builtPath, const QString& asName = QString())
    {
        const QString name = asName.isEmpty() ? QFileInfo(builtPath).fileName() : asName;
        return QFile::copy(builtPath, dir.filePath(name));
    }
    bool addOurs(const QString& name) { return add(QStringLiteral(VISTREL_BIN_DIR "/") + name); }
    bool addFake(const QString& name, const QString& asName = QString())
    {
        return add(QStringLiteral(FAKE_DEVICE_DIR "/") + name, asName);
    }
};
