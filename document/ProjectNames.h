#pragma once
// Names the project dialogs offer.
#include <QString>

// The filter of the project save dialogs: project databases only.
QString ProjectSaveFilter();
// The first "<default project name><n>.mdb" that does not exist in folder.
QString ProposeNewProjectName(const QString& folder);
