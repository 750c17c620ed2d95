#include "LanguageEvents.h"

#include <QCoreApplication>
#include <QEvent>

LanguageEvents& LanguageEvents::instance()
{
    static LanguageEvents events;
    return events;
}

void LanguageEvents::notifyLanguageChanged()
{
    emit languageChanged();
    // The application hands the event on to every top-level window and its children.
    if (auto* app = QCoreApplication::instance()) {
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(app, &event);
    }
}

void LanguageEvents::notifySharedStringsReload() { emit sharedStringsReload(); }
