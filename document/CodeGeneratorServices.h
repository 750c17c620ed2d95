#pragma once
// What the document asks of the code generator. A document owns one generator object,
// made when a project with a current device is loaded.
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <memory>

class CVisuDoc;

// The driver lines the generator found in the project: lines in use, the protocol code
// (protocol number / 10) of lines 1 to 4 and a copy of line 1's code.
struct DriverLineTable {
    int count = 0;
    std::array<int, 4> codes{};
    int firstCode = 0;
};

class DocumentCodeGenerator {
public:
    virtual ~DocumentCodeGenerator() = default;
    // Resets the memory-area lists from the device; bit 1 deletes MemoryAreas.sys, bit 0
    // stops there (0); otherwise reads the lists back: 0 read, -1 not complete.
    virtual int ResetMemoryAreas(int flags) = 0;
    // One run: 0 done, -2 start again in bank mode, other values failure.
    virtual int RunCodeGenerator() = 0;
    // Copies the driver image into the driver areas; 0 done.
    virtual int SplitImageIntoAreaFiles(const QString& imageFile) = 0;
    virtual int WriteMemoryAreas() = 0;
    // The version (packed date) of the driver image the download preparation chose: kept as
    // the document's driver version and in bytes 7 to 9 of the area trailer.
    virtual void SetDriverVersion(quint32 version) = 0;
    virtual void StoreVDRIVER2(DriverLineTable* lines) = 0;
    // Errors the command met before the run (a failed save), counted in the run's summary.
    virtual void SetCommandErrors(int /*errors*/) {}
};

struct CodeGeneratorServices {
    // Constructs the generator of a document and attaches it to the document.
    std::function<std::unique_ptr<DocumentCodeGenerator>(CVisuDoc*)> ConstructCodeGenerator;
};

CodeGeneratorServices& codeGeneratorServices();
