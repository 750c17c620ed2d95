/*
 * Keeps one process-wide host pointer and falls back to a built-in host without documents, so that
 * callers can use the returned reference without a null check.
 */
#include "PlcDriverHost.h"

#include <QCoreApplication>

namespace {

class PlainPlcDriverHost final : public PlcDriverHost {
public:
    QString programFolder() const override { return QCoreApplication::applicationDirPath() + u'/'; }
    QString languageCode() const override { return QString(); }
    bool startingUp() const override { return false; }
    CVisuDoc* activeDocument() const override { return nullptr; }
    dao::Database* database(CVisuDoc*) const override { return nullptr; }
    CDeviceDll* currentDevice(CVisuDoc*) const override { return nullptr; }
};

PlainPlcDriverHost g_plainHost;
PlcDriverHost* g_host = nullptr;

}  // namespace

PlcDriverHost& plcDriverHost() { return g_host ? *g_host : g_plainHost; }

// The pointer is not owned: put null back before the installed host is destroyed.
void setPlcDriverHost(PlcDriverHost* host) { g_host = host; }
