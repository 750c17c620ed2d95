#pragma once
// A program folder of a test's own holding the two TCP plug-ins.
#include <QFile>
#include <QTemporaryDir>

namespace {

class NetrunFolder {
public:
    NetrunFolder()
    {
        QFile::copy(QStringLiteral(NETRUN_PLUGIN), path(QStringLiteral("PLC___Netrun.so")));
        QFile::copy(QStringLiteral(SERVANE_PLUGIN), path(QStringLiteral("PLC___Servane.so")));
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path() + u'/'; }

private:
    QTemporaryDir m_dir;
};

}  // namespace
