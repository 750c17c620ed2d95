// demo_builder <output folder> [program folder]: writes Demo.mdb and its project folder
// there, with the device libraries and language packs of the program folder (by default
// the builder's own folder).
#include "Company.h"
#include "DemoGeneration.h"
#include "DemoPasswords.h"
#include "DemoWorkbook.h"
#include "GlobalStrings.h"
#include "LanguagePack.h"
#include "ProgramGlobals.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2 && arguments.size() != 3) {
        std::fprintf(stderr, "usage: demo_builder <output folder> [program folder]\n");
        return 2;
    }
    const QString programFolder =
        arguments.size() == 3 ? QDir(arguments[2]).absolutePath() : QCoreApplication::applicationDirPath();
    auto pack = std::make_shared<LanguagePack>();
    QString error;
    if (!pack->load(programFolder + QStringLiteral("/LNGGB.lng"), &error)) {
        std::fprintf(stderr, "demo_builder: %s\n", qPrintable(error));
        return 1;
    }
    setCurrentLanguagePack(pack);
    g_GetProductName(&g_strProductName);
    g_InitGlobalStrings();

    const QString path = QDir(arguments[1]).absoluteFilePath(QStringLiteral("Demo.mdb"));
    if (!BuildWholeDemoProject(path, programFolder, &error)) {
        std::fprintf(stderr, "demo_builder: %s\n", qPrintable(error));
        return 1;
    }
    // Two panel users to try the user management with (demo passwords only).
    if (!WriteDemoPasswords(QDir(arguments[1]).absoluteFilePath(QStringLiteral("Demo/PASSWORD.DAT")), &error)) {
        std::fprintf(stderr, "demo_builder: %s\n", qPrintable(error));
        return 1;
    }
    // A workbook to try the Excel import with, in the project folder.
    const QString workbook = QDir(arguments[1]).absoluteFilePath(QStringLiteral("Demo/DemoImport.xlsx"));
    if (!WriteDemoWorkbook(workbook, &error)) {
        std::fprintf(stderr, "demo_builder: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("demo_builder: %s\n", qPrintable(QDir::toNativeSeparators(path)));
    return 0;
}
