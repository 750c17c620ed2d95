#pragma once
// The program's settings in a folder of the benchmark's own (no output file), the English
// texts, and the demo project built at databasePath; false when the demo cannot be built.
#include "AppContext.h"
#include "DemoProject.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <memory>

inline bool PrepareBenchDemoProject(const QString& databasePath, const QString& binDir)
{
    ProgramSettings::setFile(QFileInfo(databasePath).absoluteDir().filePath(QStringLiteral("vistrel.ini")));
    ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
    auto pack = std::make_shared<LanguagePack>();
    pack->load(binDir + QStringLiteral("/LNGGB.lng"));
    setCurrentLanguagePack(pack);
    g_InitGlobalStrings();
    appContext().programFolder = binDir + QLatin1Char('/');
    QString error;
    return BuildDemoProject(databasePath, binDir, &error);
}
