/*
 * Hands out one shared service table, created on first use.
 */
#include "BrowserServices.h"

BrowserServices& browserServices()
{
    static BrowserServices services;
    return services;
}
