#pragma once
// The program as a benchmark runs it: its settings in a folder of the benchmark's own (no
// output file), the English texts, the global strings and the program folder.
#include "AppContext.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ProgramSettings.h"

#include <QDir>
#include <QString>

#include <cstdlib>
#include <memory>

inline void PrepareBenchProgram(const QString& settingsFolder, const QString& binDir)
{
    ProgramSettings::setFile(QDir(settingsFolder).filePath(QStringLiteral("vistrel.ini")));
    ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
    auto pack = std::make_shared<LanguagePack>();
    if (!pack->load(binDir + QStringLiteral("/LNGGB.lng")))
        std::abort();
    setCurrentLanguagePack(pack);
    g_InitGlobalStrings();
    appContext().starting = false;
    appContext().programFolder = binDir + u'/';
}
