/*
 * Keeps at most one Qt translator installed and remembers its language in file globals. A switch
 * removes the old translator before loading the new one. A failed load therefore leaves Qt's own
 * English and an empty language.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QThread>
#include <QTranslator>

#include <memory>

namespace {

QString g_folder;
QString g_language;
std::unique_ptr<QTranslator> g_translator;

QString folder() { return g_folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : g_folder; }

}  // namespace

bool useQtTranslations(const QString& language)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return false;
    const QString wanted = language.compare(u"en", Qt::CaseInsensitive) == 0 ? QString() : language.toLower();
    if (wanted == g_language && (wanted.isEmpty() || g_translator))
        return true;
    if (g_translator) {
        QCoreApplication::removeTranslator(g_translator.get());
        g_translator.reset();
    }
    g_language.clear();
    if (wanted.isEmpty())
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + wanted, folder()))
        return false;
    // Qt keeps only the raw pointer; moving the unique_ptr into the global does not change that
    // address.
    QCoreApplication::installTranslator(translator.get());
    g_translator = std::move(translator);
    g_language = wanted;
    return true;
}

QString qtTranslationsLanguage() { return g_language; }

// Read only at the next load; asking again for the installed language does not reload.
void setQtTranslationsFolder(const QString& path) { g_folder = path; }
