/*
 * Hands out one shared set of callbacks, created on first use.
 */
#include "MaintenanceServices.h"

MaintenanceServices& maintenanceServices()
{
    static MaintenanceServices services;
    return services;
}
