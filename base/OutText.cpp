#include "OutText.h"

namespace {
OutputHost* g_host = nullptr;
}

void setOutputHost(OutputHost* host) { g_host = host; }
OutputHost* outputHost() { return g_host; }

// Minimal form until the output window lands: colours and the output file come with it.
int outtext(const QString& text, int kind, int tab)
{
    if (!g_host)
        return 0;
    return g_host->addMessage(tab, text, qRgb(0, 0, 0), false, kind == OutError, false, true, true);
}

void outtext_select(const QString& text, int kind, int tab, QRgb, int, int, int, int, int)
{
    outtext(text, kind, tab);
}

int clearouttextwin(int tab)
{
    return g_host ? g_host->clearEdit(tab) : 0;
}
