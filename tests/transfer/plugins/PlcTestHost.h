#pragma once
// A temporary program folder for the PLC driver registry, with a host that answers for it.
#include "CPlcDriverList.h"
#include "PlcDriverHost.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class PlcTestHost final : public PlcDriverHost {
public:
    QString folder;
    QString language = QStringLiteral("GB");
    bool starting = false;
    CVisuDoc* active = nullptr;
    QHash<CVisuDoc*, dao::Database*> databases;

    QString programFolder() const override { return folder; }
    QString languageCode() const override { return language; }
    bool startingUp() const override { return starting; }
    CVisuDoc* activeDocument() const override { return active; }
    dao::Database* database(CVisuDoc* document) const override { return databases.value(document); }
    CDeviceDll* currentDevice(CVisuDoc*) const override { return nullptr; }
};

class PlcFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_host.folder = m_dir.path() + u'/';
        setPlcDriverHost(&m_host);
    }
    void TearDown() override
    {
        setPlcDriverHost(nullptr);
        // Every list of a test is gone with it, and the table with the last one.
        EXPECT_EQ(CPlcDriverList::instanceCount(), 0);
        EXPECT_EQ(CPlcDriverList::entryCount(), 0);
    }

    // Copies one of the built test plug-ins into the program folder.
    bool addPlugin(const QString& built, const QString& asName = QString())
    {
        return QFile::copy(QStringLiteral(TEST_PLC_PLUGIN_DIR "/") + built + QStringLiteral(".so"),
                           m_dir.filePath(asName.isEmpty() ? built + QStringLiteral(".so") : asName));
    }
    bool addFile(const QString& name)
    {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    PlcTestHost m_host;
};

// The entries of the table, in order.
inline QList<const sPlcDriverEntry*> plcEntries()
{
    QList<const sPlcDriverEntry*> entries;
    for (int i = 0; i < CPlcDriverList::entryCount(); ++i)
        entries.append(CPlcDriverList::entry(i));
    return entries;
}
