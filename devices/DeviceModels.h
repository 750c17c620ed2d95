#pragma once
// What one of our device libraries serves: its models and how their description records
// are filled. Each dev___*.so defines librarySpec() in its own source file.
#include "device_api.h"

#include <string>
#include <vector>

struct ModelSpec {
    std::string name;
    std::string description;
    int family = 0;          // 1 TEXT, 2 GRAPHIC, 3 VISU, 4 IPC
    int hardwareId = 0;
    int width = 0;           // display in pixels
    int height = 0;
    int colors = 0;
    int serialPorts = 0;
    int ethernetPorts = 0;
    int keys = 0;            // function keys on the panel front
    int softkeys = 0;
    int languages = 0;
    int memoryKiB = 0;
};

struct LibrarySpec {
    std::string version;     // module version; major 2 makes the models usable
    std::string description;
    std::string deviceFolder;
    std::string systemFile;  // "name.ext"
    std::vector<ModelSpec> models;
};

const LibrarySpec& librarySpec();

// Builds the description record of one model (owned by the caller, freed with releaseDescription).
sDeviceDesc* buildDescription(const LibrarySpec& library, int model);
void releaseDescription(const sDeviceDesc* desc);
// Fills the key tables of a record on first demand.
void buildKeys(const sDeviceDesc* desc, const ModelSpec& spec);
