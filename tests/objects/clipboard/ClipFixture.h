#pragma once
// A project database made in code behind the clipboard's document interface, the built
// English texts, and the output lines captured.
#include "CDaoUserRecordset.h"
#include "ClipboardDocument.h"
#include "Database.h"
#include "LanguagePack.h"
#include "NewProjekt.h"
#include "OutText.h"
#include "ProgramSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class ClipTestDocument final : public ClipboardDocument {
public:
    dao::Database* database() override { return db.get(); }
    QString databasePath() const override { return path; }
    QString projectName() const override { return QStringLiteral("Demo"); }
    QString projectFolder() const override { return folder; }
    int deviceFamily() const override { return family; }
    void setBusy(bool on) override { busy = on; }
    bool isBusy() const override { return busy; }

    std::unique_ptr<dao::Database> db;
    QString path;
    QString folder;
    int family = 0;
    bool busy = false;
};

struct ClipOutputLine {
    QString text;
    QRgb colour = 0;
    bool bold = false;
    int tab = 0;
};

class ClipOutputCapture final : public OutputHost {
public:
    int addMessage(int tab, const QString& text, QRgb colour, bool, bool bold, bool, bool, bool) override
    {
        lines.push_back({text, colour, bold, tab});
        return 1;
    }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    std::vector<ClipOutputLine> lines;
};

class ClipFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        setOutputHost(&output);
        doc.path = dir.filePath(QStringLiteral("Demo.mdb"));
        doc.folder = dir.filePath(QStringLiteral("Demo")) + u'/';
        QDir().mkpath(doc.folder);
    }
    void TearDown() override
    {
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }
    // The project database, made on first use.
    dao::Database* database()
    {
        if (!doc.db) {
            EXPECT_EQ(NewProjekt(doc.path, doc.db), 1);
        }
        return doc.db.get();
    }

    QTemporaryDir dir;
    ClipTestDocument doc;
    ClipOutputCapture output;
};
