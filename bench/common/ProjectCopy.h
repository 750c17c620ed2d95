#pragma once
// A fresh copy of a project and its folder in a temporary folder, opened as a document:
// each benchmark round starts from the same project. Null when it does not open.
#include <memory>

class CVisuDoc;
class QString;
class QTemporaryDir;

std::unique_ptr<CVisuDoc> OpenProjectCopy(const QString& databasePath, QTemporaryDir& into, const QString& binDir);
