/*
 * Chains the builder's steps with &&, so the first one to return false ends the run, while changes
 * made by earlier steps stay.
 */
#include "DemoGeneration.h"

#include "DemoControllerSymbols.h"
#include "DemoFont.h"
#include "DemoGenerationExtras.h"
#include "DemoMessageTables.h"
#include "DemoNetPlugins.h"
#include "DemoPlcProtocol.h"
#include "DemoProjectSave.h"
#include "DemoStation.h"
#include "DemoSymbols.h"

bool BuildWholeDemoProject(const QString& databasePath, const QString& programFolder, QString* error,
                           DemoProjectIds* ids)
{
    // The order matters: AddDemoMessageTables expects PLC_Boiler to have its fault array already,
    // and SaveDemoProject comes last, after every step that adds content.
    return BuildDemoProject(databasePath, programFolder, error, ids) && UseDemoPlcProtocol(databasePath, error)
           && AddDemoFont(databasePath, error) && AddDemoStation(databasePath, error)
           && AddDemoSymbols(databasePath, error) && AddDemoNetPlugins(databasePath, error)
           && AddDemoControllerSymbols(databasePath, error) && AddDemoMessageTables(databasePath, error)
           && AddDemoGenerationExtras(databasePath, programFolder, error)
           && SaveDemoProject(databasePath, programFolder, error);
}
