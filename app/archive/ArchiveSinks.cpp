/*
 * Uses the caller's functions where set, else the program's output window, so default-constructed
 * sinks still report.
 */
#include "ArchiveSinks.h"

#include "OutText.h"

void ArchiveSinks::report(const QString& line, int kind) const
{
    if (output)
        output(line, kind);
    else
        outtext_outp(line, kind);
}

void ArchiveSinks::clear() const
{
    if (clearOutput)
        clearOutput();
    else
        clearouttextwin(2);
}
