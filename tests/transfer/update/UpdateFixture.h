/*
 * Gives each test an installation of its own inside a temporary folder and collects what the code
 * under test shows. SetUp() points the global installation folder, settings file, output host and
 * language pack at the fixture, and TearDown() takes back all of these but the settings file. A
 * test then writes Version.nfo and the files it needs, runs the code, and checks the files, the
 * captured output lines and the prompts. Texts start with "T" and their number, so checks don't
 * depend on the wording.
 */
#pragma once
// A temporary installation folder and wizard folder, output lines captured, numbered texts
// that show their number, prompts scripted and the settings file private to the test.
#include "InstallFolder.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"
#include "ScriptedPrompts.h"
#include "TestApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct CapturedLine {
    QString text;
    int tab;
};

class CaptureOutput final : public OutputHost {
public:
    QString folder;
    QList<CapturedLine> lines;
    // The colour and the style flags are dropped; tests look at the text and its tab.
    int addMessage(int tab, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        lines.append({text, tab});
        return 1;
    }
    int clearEdit(int tab) override
    {
        lines.removeIf([tab](const CapturedLine& l) { return l.tab == tab; });
        return 1;
    }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return folder; }
    bool activeDocumentGenerating() const override { return false; }
    // Trims each line before comparing, so blanks in front of a text don't hide it.
    int count(const QString& prefix) const
    {
        return int(std::count_if(lines.begin(), lines.end(), [&](const CapturedLine& l) { return l.text.trimmed().startsWith(prefix); }));
    }
};

class UpdateFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        ASSERT_TRUE(dir.isValid());
        // Both paths end in a slash, as the tests append relative names to them directly.
        install = dir.filePath(QStringLiteral("install")) + u'/';
        temp = dir.filePath(QStringLiteral("temp")) + u'/';
        QDir().mkpath(install);
        QDir().mkpath(temp);
        setInstallationFolder(install);
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        output.folder = install;
        // The global pointer refers to a member of this object, so TearDown() has to clear it
        // before the fixture is destroyed.
        setOutputHost(&output);
        // Each text tagged with its id, its placeholders as the English pack has them.
        LanguagePack english;
        ASSERT_TRUE(english.load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        auto pack = std::make_shared<LanguagePack>();
        // A text can be found by its "T" number only if its id is listed here. The pack holds no
        // others, so a new test that checks another text must add its id.
        for (unsigned id : {128u, 5665u, 9005u, 9009u, 9010u, 9013u, 9014u, 9015u, 9016u, 9017u, 9020u, 9021u, 9022u,
                            9160u, 51562u, 9002u})
            pack->setText(id, QStringLiteral("T%1 ").arg(id) + english.text(id));
        setCurrentLanguagePack(pack);
        PrivateProfile::clearCache();
    }
    void TearDown() override
    {
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
        setInstallationFolder(QString());
    }
    // A failed ASSERT_TRUE leaves this function alone; the test records the failure and goes on.
    static void write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // The marker for a file that can't be opened keeps it apart from an empty file.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // "Version.nfo" of the unpacked package.
    void contents(const QByteArray& text) { write(temp + QStringLiteral("Version.nfo"), text); }
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& p : prompts.prompts())
            texts << p.text;
        return texts;
    }

    QTemporaryDir dir;
    QString install, temp;
    CaptureOutput output;
    ScriptedPrompts prompts;
};
