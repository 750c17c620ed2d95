#pragma once
// Description and version of a program file, for the about box and the update lists.
#include <QString>

// Our libraries and plug-ins tell their version through their exported ModuleVersion
// (description: the file name). Data files are read by their kind:
//   *.Prf  driver profile: version from [Version] Ver; description "@PRF@" for
//          Profile.Prf itself, else the file's title, or the Name its folder's
//          Profile.Prf gives the driver tag of that title;
//   *.dev  device file: "<name after its 6-character prefix, without extension> Update";
//   *.fct  function file: version from [Function] Version, description
//          "Fct#: 0x" + [Function] Number.
// Anything missing stays "----". Returns 1 when the file exists, else 0.
int g_GetVersion(const QString& path, QString* description, QString* version);
