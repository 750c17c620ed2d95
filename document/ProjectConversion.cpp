/*
 * Process-wide conversion state, which keeps its values until they are overwritten.
 */
#include "ProjectConversion.h"

int g_bConvertProject = 0;
QString g_strOldProjectDir;
QString g_strOldProjectName;
