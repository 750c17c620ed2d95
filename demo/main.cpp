// demo_builder <output folder>: writes Demo.mdb and its project folder there, with the
// device libraries and language packs of the builder's own folder.
#include "Company.h"
#include "DemoProject.h"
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
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: demo_builder <output folder>\n");
        return 2;
    }
    const QString programFolder = QCoreApplication::applicationDirPath();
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
    if (!BuildDemoProject(path, programFolder, &error)) {
        std::fprintf(stderr, "demo_builder: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("demo_builder: %s\n", qPrintable(QDir::toNativeSeparators(path)));
    return 0;
}
