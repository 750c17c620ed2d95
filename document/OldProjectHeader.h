#pragma once
// The header of a project of the older product: a dBase file "A<name>.DBF" whose first
// record names the panel model in its field BEZEICHNUG. Read without changing the file.
#include <QString>
#include <QStringList>

class CDeviceDllList;

// Model name and device library of the older project at dbfPath. Presets "QP-51" and
// "dev___Graphic.dll"; 2 when the model is a text panel's (the library then is the one
// of devices that serves that model, else "dev___Text.dll"), 1 with the presets for any
// other file that can be read (also without the field or without a record), -1 after a
// message when the file cannot be opened or is no dBase file.
int ReadOldProjectDeviceType(const QString& dbfPath, QString* modelName, QString* deviceLibrary,
                             const CDeviceDllList* devices);

// The model names of a device family (1..4) into names; their number, 0 for any other family.
int GetDeviceModelNames(int family, QStringList* names);

// A device library named as on Windows ("dev___text.dll") as our libraries are named
// ("dev___text.so"); other names stay as they are.
QString LocalDeviceLibraryName(const QString& name);
