#pragma once
// Projects made through the program's own new-project path in a temporary folder, with
// the built English texts, the device libraries of the build, scripted prompts and the
// output window captured; every registry the lifecycle uses is emptied after each test.
#include "AppContext.h"
#include "CDaoUserRecordset.h"
#include "CDeviceDll.h"
#include "CDeviceDllList.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "DocumentShell.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "LifecycleShell.h"
#include "OutText.h"
#include "ProgramGlobals.h"
#include "ProgramSettings.h"
#include "ProjectConversion.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"
#include "TargetSystemChoice.h"
#include "TransferServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class LineCapture final : public OutputHost {
public:
    int addMessage(int, const QString& text, QRgb, bool, bool, bool, bool, bool) override
    {
        lines.append(text);
        return 1;
    }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    QStringList lines;
};

// Every row of a table in insertion order; the default row (key 0) is left out.
template <class Row>
QList<Row> allRows(CDaoUserRecordset* set, std::function<qint32(const Row&)> key)
{
    QList<Row> rows;
    Row row;
    set->Requery();
    for (int rc = set->Read(-2, &row); rc == 0; rc = set->Read(-3, &row)) {
        if (key(row) > 0)
            rows.append(row);
    }
    return rows;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class LifecycleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        g_InitGlobalStrings();
        g_strProductName = QStringLiteral("Vistrel engineering workstation for operator panels");
        setOutputHost(&output);
        AppContext& app = appContext();
        app.activeDocument = nullptr;
        app.starting = false;
        app.programFolder = QStringLiteral(VISTREL_BIN_DIR "/");
        app.projectsFolder = folder();
        g_sSaveOpenDir = folder();
        // Writes mark the active document, as in the program.
        CDaoUserRecordset::SetModifiedHandler([] {
            if (auto* active = dynamic_cast<CVisuDoc*>(appContext().activeDocument))
                active->SetModifiedFlag(true);
        });
    }
    void TearDown() override
    {
        documentShell() = DocumentShell();
        lifecycleShell() = LifecycleShell();
        transferServices() = TransferServices();
        CDaoUserRecordset::SetModifiedHandler(nullptr);
        AppContext& app = appContext();
        app.activeDocument = nullptr;
        app.starting = true;
        g_bConvertProject = 0;
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }

    QString folder() const { return dir.path() + u'/'; }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Where the model stands among the choices the target selection offers.
    static int choiceOf(const QString& model)
    {
        CDeviceDllList list(QStringLiteral(VISTREL_BIN_DIR));
        list.BindAll();
        int index = 0;
        for (int i = 0; i < list.count(); ++i) {
            CDeviceDll* device = list.entry(i).binding.get();
            if (!IsUsableDevice(device))
                continue;
            if (device->GetModelName() == model)
                return index;
            ++index;
        }
        ADD_FAILURE() << "no model " << str(model);
        return -1;
    }

    std::unique_ptr<CVisuDoc> makeDocument() { return std::make_unique<CVisuDoc>(QStringLiteral(VISTREL_BIN_DIR)); }

    // A new project through File New: the name and the model are the answers.
    std::unique_ptr<CVisuDoc> newProject(const QString& name, const QString& model)
    {
        prompts.answerText(path(name));
        prompts.answerChoice(choiceOf(model));
        auto doc = makeDocument();
        const bool made = doc->OnNewDocument();
        EXPECT_TRUE(made) << str(name) << str(trace());
        return doc;
    }
    // A new project saved and closed; its database path.
    QString makeProject(const QString& name, const QString& model)
    {
        auto doc = newProject(name, model);
        doc->OnFileSave();
        const QString database = doc->GetPathName();
        // Closed as the program closes it: a session that never closed leaves its backups,
        // which the next open offers.
        doc->SetModifiedFlag(false);
        doc->CloseProject();
        return database;
    }
    std::unique_ptr<CVisuDoc> open(const QString& database)
    {
        auto doc = makeDocument();
        EXPECT_TRUE(doc->OnOpenDocument(database)) << str(database);
        appContext().activeDocument = doc.get();
        return doc;
    }
    // Changes fields of the stored project information (the project closed meanwhile).
    static void editProjectInfo(const QString& database, const std::function<void(svCommon&)>& edit)
    {
        dao::Error error;
        auto db = dao::Database::open(database, &error);
        ASSERT_TRUE(db) << str(error.message);
        CDaoUserRecordset info(VCOMMON_Def, db.get());
        svCommon common;
        ASSERT_EQ(info.Read(-2, &common), 0);
        edit(common);
        ASSERT_EQ(info.Write(-2, &common), 0);
    }
    // What was asked and written, for failure messages.
    QString trace() const
    {
        QString t;
        for (const auto& p : prompts.prompts())
            t += QStringLiteral("\n  %1: %2 | %3").arg(p.kind, p.caption, p.text);
        for (const QString& line : output.lines)
            t += QStringLiteral("\n  out: ") + line;
        return t;
    }
    int linesWith(const QString& text) const
    {
        int n = 0;
        for (const QString& line : output.lines)
            n += line.contains(text);
        return n;
    }
    // The part of a numbered text after its first insert: found in a message whatever the insert.
    static QString textAfterInsert(unsigned id) { return loadText(id).section(QStringLiteral("%s"), 1, 1).left(24); }
    int promptsWith(const QString& text) const
    {
        int n = 0;
        for (const auto& p : prompts.prompts())
            n += p.text.contains(text);
        return n;
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    LineCapture output;
};
