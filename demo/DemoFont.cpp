/*
 * Copies a panel font into the project's own folder, builds the project font from that copy, then
 * names the font in the first language's row. The files come first, so the database is opened only
 * once the font has been built.
 */
#include "DemoFont.h"

#include "CDaoUserRecordset.h"
#include "CPanelFont.h"
#include "Database.h"
#include "DemoSteps.h"
#include "FontResources.h"
#include "ProgramOptions.h"
#include "ProjectSchema.h"
#include "SubFolderNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool AddDemoFont(const QString& databasePath, QString* error, const QString& fontSource)
{
    const QFileInfo database(databasePath);
    // For a database /a/demo.x the path starts /a/demo/, followed by the fonts subfolder; only the
    // last suffix of the file name is dropped.
    const QString fonts = database.absolutePath() + u'/' + database.completeBaseName() + u'/'
                          + localSubFolder(FontsSubFolder);
    const QString panelFont = fonts + QFileInfo(fontSource).fileName();
    QDir().mkpath(fonts);
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first or the step
    // would fail.
    QFile::remove(panelFont);
    if (!QFile::copy(fontSource, panelFont))
        return DemoFail(error, QStringLiteral("cannot copy %1 to %2").arg(fontSource, fonts));
    CPanelFont font(nullptr);
    if (font.ReadPanelFont(panelFont) != 1 || font.InstallProjectFont() != 1)
        return DemoFail(error, QStringLiteral("cannot build the project font of %1").arg(panelFont));
    for (const QString& built : CPanelFont::ProjectFontPaths(panelFont))
        g_RemoveFontResource(built);

    dao::Error openError;
    const std::unique_ptr<dao::Database> db = dao::Database::open(database.absoluteFilePath(), &openError);
    if (!db)
        return DemoFail(error, QStringLiteral("cannot open %1").arg(databasePath));
    CDaoUserRecordset languages(VLNGUDEFTAB_Def, db.get());
    svLNGUDEFTAB language;
    if (languages.Read(1, &language) != 0)
        return DemoFail(error, QStringLiteral("the demo project has no first language"));
    // A new project names its own fonts as its font catalogue lists them: "i_" + title.
    language.Font1 = QStringLiteral("i_") + QFileInfo(fontSource).completeBaseName();
    // Character cell of the font, 8 wide by 16 high.
    language.Width1 = 8;
    language.Height1 = 16;
    if (languages.Write(language.CommonID, &language) != 0)
        return DemoFail(error, QStringLiteral("cannot write the first language"));
    return true;
}
