/*
 * Chooses the language section of a protocol profile and reads texts from it. The fallback works
 * on whole sections: once a section is chosen, a key missing there gets the default text and is
 * not looked up in the fallback section.
 */
#include "ProfileLanguage.h"

#include "ProfileFile.h"
#include "ProfileTexts.h"

QString languageSectionFor(const ProfileFile& profile, const QString& code)
{
    if (!profile.sectionKeys(code).isEmpty())
        return code;
    return QString::fromUtf16(FallbackLanguageSection);
}

QString profileLanguageText(const ProfileFile& profile, const QString& languageSection, const QString& key)
{
    // Compared without case because the profile lookup ignores case as well.
    const bool title = key.compare(u"StationNoTitle", Qt::CaseInsensitive) == 0;
    return profileLanguageText(profile, languageSection, key,
                               title ? profileText(profiletext::StationNoTitle) : QString());
}

QString profileLanguageText(const ProfileFile& profile, const QString& languageSection, const QString& key,
                            const QString& defaultValue)
{
    const QString text = profile.getString(languageSection, key);
    return text.isEmpty() ? defaultValue : text;
}
