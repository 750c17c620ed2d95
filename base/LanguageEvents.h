#pragma once
// Tells windows and shared texts that the language pack in use changed, so that they
// can load their numbered texts again.
#include <QObject>

class LanguageEvents : public QObject {
    Q_OBJECT
public:
    static LanguageEvents& instance();

    // After another pack became current: windows retranslate. With a QCoreApplication
    // running, its widgets also get a QEvent::LanguageChange.
    void notifyLanguageChanged();
    // After the user confirmed a new language: texts cached program-wide load again.
    void notifySharedStringsReload();

signals:
    void languageChanged();
    void sharedStringsReload();

private:
    LanguageEvents() = default;
};
