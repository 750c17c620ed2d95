/*
 * Gives the link settings tests a controlled surrounding: device answers come from plain fields,
 * settings files lie in a temporary folder, and messages are collected in a list. A test sets the
 * fields, runs a model and then reads back the files and the list.
 */
#pragma once
// A scripted device, a temporary program settings file and Project.ini, and the messages
// the settings models show.
#include "DownloadSettingsModel.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace linksettings {

class ScriptedLinkDevice final : public TransferLinkDevice {
public:
    TransferDeviceFacts f{3, 0, QStringLiteral("QP-65"), 2, 0, 1};
    std::map<int, int> ports{{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    sDownloadDefaults defaults{1, 19200, 8, 1, 2};
    TransferDeviceFacts facts() const override { return f; }
    // Looks before indexing, because the map's [] would add a missing port. A port not listed
    // answers 0.
    int IsPortAvailable(int pcPort) override { return ports.count(pcPort) ? ports[pcPort] : 0; }
    void GetDownloadDefaults(sDownloadDefaults* d) override { *d = defaults; }
};

struct ShownMessage {
    int text, caption;
    QStringList inserts;
};

class LinkSettingsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        // The cache is shared by the whole process, so it is emptied before and after a test.
        PrivateProfile::clearCache();
    }
    void TearDown() override { PrivateProfile::clearCache(); }

    TransferMessage recorder()
    {
        // Holds a pointer to the fixture, so a model using it must not outlive the test.
        return [this](int text, int caption, const QStringList& inserts) {
            messages.push_back({text, caption, inserts});
        };
    }
    QString iniPath() const { return dir.filePath(QStringLiteral("Project.ini")); }
    QString setting(const char* section, const char* key)
    {
        PrivateProfile::clearCache();
        // The substitute text tells a missing key from one saved empty.
        return PrivateProfile(ProgramSettings::file()).getString(QLatin1String(section), QLatin1String(key),
                                                                 QStringLiteral("<absent>"));
    }
    QString project(const QString& section, const char* key)
    {
        PrivateProfile::clearCache();
        return PrivateProfile(iniPath()).getString(section, QLatin1String(key), QStringLiteral("<absent>"));
    }

    QTemporaryDir dir;
    ScriptedLinkDevice device;
    std::vector<ShownMessage> messages;
};

}  // namespace linksettings
