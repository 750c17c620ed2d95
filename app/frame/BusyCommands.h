#pragma once
// While a long operation works on a document, the commands that would close it or start
// a second such operation on it are refused.
#include <functional>

class CommandRegistry;
class FrameDocument;

// Close, paste, cut, delete and where-used.
bool IsRefusedWhileBusy(int id);
// The registry refuses those commands while the document given by activeDocument is busy.
void InstallBusyRefusal(CommandRegistry& registry, std::function<FrameDocument*()> activeDocument);
