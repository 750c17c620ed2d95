#pragma once
// The module state every PLC plug-in keeps and the exports' shared logic: the protocol list,
// the language code, the host's name table and the IP-address texts of driver parameters.
// Plain state, written only at attach, by SetLanguage and by the page factories.
#include "HostFunctions.h"
#include "ProtocolList.h"

#include <QList>
#include <QString>

class QObject;

extern void* g_hPluginModule;
extern void* g_hPluginResources;
extern QString g_ProgramFolder;    // with its closing separator
extern QString g_LanguageCode;     // three characters, "___" until SetLanguage
extern QList<sProtocolEntry> g_ProtocolList;
extern QObject* g_FirstPcPage;
extern HostLookupFn g_HostLookup;  // null: the host offers no callback at all

// A callback of the program by name, null when the host lacks it (the caller skips the call).
template <class Fn>
Fn hostCallback(const char* name)
{
    return g_HostLookup ? reinterpret_cast<Fn>(g_HostLookup(name)) : nullptr;
}

// "K" and the signed decimal of a.b.c.d, high byte first; each part taken modulo 256.
QString PackIpText(int a, int b, int c, int d);
QString PackIpText(quint32 value);
// The number after the first character; 0 for a text shorter than two characters.
qint32 UnpackIpText(const QString& text);

// Characters 4 to 6 of a language module's name ("PLCGB_Tabula.so" gives "GB_").
QString LanguageCodeOfModule(const QString& languageModuleName);

// Index'th entry: its protocol type and name, -1 past the end (name untouched).
int SkeletonProtocolName(int index, QString* name);
// First entry of the type, -1 when none.
int SkeletonPageIndex(int protocolType);
// The profile of the entry at the page index ("" past the end).
QString ProtocolProfileOf(int pageIndex);
// Before a page is built: a profile without a section for g_LanguageCode switches the
// language code to "GB_" for every later page.
void CheckLanguageSection(int pageIndex);

// The protocol types other plug-ins of the folder serve: only those whose ModuleVersion
// starts with 2 are asked, each opened by absolute path. ownFileName is skipped.
QList<quint16> CollectForeignProtocols(const QString& programFolder, const QString& ownFileName);
// The exported version text of a plug-in file ("" when it has none or does not load).
QString GetPluginFileVersion(const QString& path);
// Empties the protocol list; the list itself frees at unload, so no exit hook calls this.
void FreeProfileList();
// Sets the module state and reads the protocol list; 1 (refuse) when it is empty.
int AttachPlugin(HostLookupFn lookup, const QString& programFolder, const QString& ownFileName, void* ownModule);
