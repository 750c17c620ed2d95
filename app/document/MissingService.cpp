/*
 * Puts a service's name into a loaded text and shows it as a warning in the output window.
 */
#include "MissingService.h"

#include "LanguagePack.h"
#include "MessageFormat.h"
#include "OutText.h"

namespace {
constexpr unsigned TextServiceMissing = 53700;
}

void reportMissingService(const char* name)
{
    outtext_outp(formatMessage(loadText(TextServiceMissing), {FormatArg(QString::fromLatin1(name))}), OutWarning);
}
