// The registries of the services the document calls.
#include "CodeGeneratorServices.h"
#include "DocumentShell.h"
#include "EditorServices.h"
#include "ExchangeServices.h"
#include "ObjectServices.h"
#include "PropertyEntries.h"
#include "SettingsServices.h"
#include "TransferServices.h"

int g_bProjectJustLoaded = 0;

// Like the other registries below, this is built at its first call, so start-up code elsewhere may
// fill it whatever the order of static initialisation. The reference returned is to the one shared
// instance.
EditorServices& editorServices()
{
    static EditorServices services;
    return services;
}

// An installed factory goes first. If there is none, or it returns null, a plain CCharSet is made,
// so callers always get an object.
std::unique_ptr<CCharSet> makeCharSet()
{
    if (editorServices().makeCharSet) {
        if (auto set = editorServices().makeCharSet())
            return set;
    }
    return std::make_unique<CCharSet>();
}

PropertyEntries& propertyEntries()
{
    static PropertyEntries entries;
    return entries;
}

CodeGeneratorServices& codeGeneratorServices()
{
    static CodeGeneratorServices services;
    return services;
}

TransferServices& transferServices()
{
    static TransferServices services;
    return services;
}

// Falls back in the same way: a missing or null driver list becomes a default PlcDriverBindings.
std::unique_ptr<PlcDriverBindings> makePlcDriverList()
{
    if (transferServices().makePlcDriverList) {
        if (auto list = transferServices().makePlcDriverList())
            return list;
    }
    return std::make_unique<PlcDriverBindings>();
}

SettingsServices& settingsServices()
{
    static SettingsServices services;
    return services;
}

ObjectServices& objectServices()
{
    static ObjectServices services;
    return services;
}

ExchangeServices& exchangeServices()
{
    static ExchangeServices services;
    return services;
}

DocumentShell& documentShell()
{
    static DocumentShell shell;
    return shell;
}
