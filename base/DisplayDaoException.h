#pragma once
// Shows a database error of our DAO layer: our own kinds (an Access file, a damaged file,
// a missing one) with their numbered texts, engine errors with the engine's text and
// number; all through DisplayDaoError.
#include "DaoError.h"

void DisplayDaoException(const dao::Error& error);
// The description DisplayDaoException shows, for callers that report it elsewhere.
QString DaoErrorText(const dao::Error& error);
