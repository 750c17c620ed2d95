#include "SemigraficFont.h"

#include "AppContext.h"
#include "CaseBlindLookup.h"
#include "DocumentSideTables.h"
#include "GlyphenExports.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "Module.h"
#include "PathConfinement.h"
#include "UserPrompts.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFileInfo>

#include <map>

namespace {

QString& libraryOverride()
{
    static QString path;
    return path;
}

std::map<const CVisuDoc*, int>& fontIndexes()
{
    // Never destroyed, as a document may close while statics are torn down; a closed
    // document's entry goes with it, so no later document inherits it.
    static auto* indexes = new std::map<const CVisuDoc*, int>;
    static const bool forgets = (addDocumentForgetter([](const CVisuDoc* doc) { indexes->erase(doc); }), true);
    (void)forgets;
    return *indexes;
}

}  // namespace

QString SemigraficFontPath(const QString& charSetName, const QString& projectFolder, const QString& programFolder)
{
    const QString name = charSetName.section(QLatin1Char(' '), 0, 0);
    // A name that would leave the Fonts folder is no font.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || !isConfinedName(name))
        return QString();
    // "i_" names are the project's fonts, others the program's; a font the other folder
    // holds is found there when its own folder has none (projects keep fonts by title too).
    const bool project = name.startsWith(QLatin1String("i_"), Qt::CaseInsensitive);
    const QString folders[2] = {project ? projectFolder : programFolder, project ? programFolder : projectFolder};
    QString first;
    for (const QString& base : folders) {
        const QString fonts = base.isEmpty() ? QString() : findCaseBlind(base, QStringLiteral("Fonts"));
        if (fonts.isEmpty())
            continue;
        QString found = findCaseBlind(fonts, name);
        if (found.isEmpty() || QFileInfo(found).isDir())
            found = findCaseBlind(fonts, name + QStringLiteral(".zzz"));
        // The catalogue names a project font "i_" + the title of its ".zzz" file.
        if (found.isEmpty() && project)
            found = findCaseBlind(fonts, name.mid(2) + QStringLiteral(".zzz"));
        if (!found.isEmpty())
            return found;
        if (first.isEmpty())
            first = QDir(fonts).filePath(name);
    }
    return first;
}

QString GlyphenLibraryPath()
{
    if (!libraryOverride().isEmpty())
        return libraryOverride();
    return QDir(appContext().programFolder).filePath(QStringLiteral("libGlyphen.so"));
}

void SetGlyphenLibraryPath(const QString& path) { libraryOverride() = path; }

bool LoadSemigraficFont(const QString& fontPath, SemigraficFontData* out)
{
    WaitCursor wait;
    const QString library = GlyphenLibraryPath();
    std::unique_ptr<Module> module =
        QFileInfo(library).isAbsolute() ? Module::open(library.toStdString(), nullptr, Module::Unload::Never) : nullptr;
    auto read = module ? module->function<GetFontCommentsFn>("GetFontComments") : nullptr;
    if (!module || !read) {
        userPrompts().messageBox(loadText(SemigraficText::CaptionError),
                                 formatMessage(loadText(SemigraficText::LibraryMissing), {QFileInfo(library).fileName()}),
                                 MessageBox::Ok | MessageBox::IconError);
        return false;
    }
    if (!module->symbol("Convert_B"))
        userPrompts().messageBox(loadText(SemigraficText::CaptionWarning),
                                 formatMessage(loadText(SemigraficText::OldLibrary), {QFileInfo(library).fileName()}),
                                 MessageBox::Ok | MessageBox::IconInformation);
    // A library that stayed mapped from an earlier load may hold edited tables.
    if (auto reset = module->function<ResetConvertTablesFn>("ResetConvertTables"))
        reset();
    QStringList comments(255), glyphs(255);
    std::vector<unsigned> metrics(3, 0);
    if (fontPath.isEmpty() || read(fontPath, nullptr, &comments, &glyphs, &metrics) != 1) {
        userPrompts().messageBox(loadText(SemigraficText::CaptionError), loadText(SemigraficText::ReadError),
                                 MessageBox::Ok | MessageBox::IconError);
        return false;
    }
    const QString none = loadText(SemigraficText::NoDescription);
    for (int i = 0; i < 224; ++i)
        if (comments[i].isEmpty())
            comments[i] = none;
    out->comments = comments.mid(0, 224);
    out->glyphs = glyphs;
    out->horBytes = int(metrics[0]);
    out->horPixel = int(metrics[1]);
    out->verPixel = int(metrics[2]);
    return true;
}

int SemigraficFontIndex(const CVisuDoc* doc)
{
    const auto it = fontIndexes().find(doc);
    return it == fontIndexes().end() ? 0 : it->second;
}

void SetSemigraficFontIndex(const CVisuDoc* doc, int index)
{
    if (index <= 0)
        fontIndexes().erase(doc);
    else
        fontIndexes()[doc] = std::min(index, 2);
}
