#pragma once
// The six option records of the project report, as the settings sheet edits them and the
// report writer reads them. Report.sht holds them back to back (60 + 544 + 544 + 548 + 532
// + 560 = 2,788 bytes), every number a little-endian 32-bit integer and every text a
// 256-byte zero-ended code-page-1252 field; the file travels with projects.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// Record 1: the sections and the output device.
struct ReportOptionsGeneral {
    int32_t projectInfo = 0;     // +0
    int32_t messages = 0;        // +4
    int32_t pages = 0;           // +8
    int32_t printRecords = 0;    // +12
    int32_t pictureObjects = 0;  // +16
    int32_t variables = 0;       // +20
    int32_t pcTable = 0;         // +24
    int32_t drivers = 0;         // +28
    int32_t recipes = 0;         // +32
    int32_t stations = 0;        // +36
    int32_t keys = 0;            // +40
    int32_t languages = 0;       // +44
    int32_t outputTarget = 0;    // +48: 0 RTF file, 1 printer
    int32_t paper = 0;           // +52: 0 A4, 1 A3
    int32_t orientation = 0;     // +56: 0 portrait, 1 landscape
};

// Record 2: pages.
struct ReportOptionsPages {
    int32_t tables = 0;    // +0 table overviews (kinds 5 and 8)
    int32_t picture = 0;   // +4
    int32_t keys = 0;      // +8
    int32_t functions = 0; // +12
    int32_t callers = 0;   // +16
    int32_t fields = 0;    // +20
    int32_t orientation = 0;  // +24
    QString header;        // +28
    QString footer;        // +284
    int32_t paper = 0;     // +540
};

// Record 3: messages.
struct ReportOptionsMessages {
    int32_t error = 0;      // +0
    int32_t status = 0;     // +4
    int32_t system = 0;     // +8
    int32_t variables = 0;  // +12
    int32_t functions = 0;  // +16
    int32_t tables = 0;     // +20
    QString header;         // +24
    QString footer;         // +280
    int32_t orientation = 0;  // +536
    int32_t paper = 0;      // +540
};

// Record 4: variables.
struct ReportOptionsVariables {
    int32_t digital = 0;    // +0
    int32_t analog = 0;     // +4
    int32_t string = 0;     // +8
    int32_t curves = 0;     // +12
    int32_t tables = 0;     // +16
    int32_t functions = 0;  // +20
    int32_t whereUsed = 0;  // +24
    QString header;         // +28
    QString footer;         // +284
    int32_t orientation = 0;  // +540
    int32_t paper = 0;      // +544
};

// Record 5: print records.
struct ReportOptionsPrintRecords {
    int32_t tables = 0;   // +0
    int32_t picture = 0;  // +4
    int32_t fields = 0;   // +8
    int32_t orientation = 0;  // +12
    QString header;       // +16
    QString footer;       // +272
    int32_t paper = 0;    // +528
};

// Record 6: picture objects.
struct ReportOptionsPictureObjects {
    int32_t textLists = 0;      // +0
    int32_t graphicLists = 0;   // +4 (kind byte 0)
    int32_t graphicLists2 = 0;  // +8 (kind byte 0x80)
    int32_t barGraphs = 0;      // +12
    int32_t pointers = 0;       // +16
    int32_t pageButtons = 0;    // +20
    int32_t trends = 0;         // +24
    int32_t tables = 0;         // +28
    int32_t whereUsed = 0;      // +32
    int32_t entryPictures = 0;  // +36
    QString header;             // +40
    QString footer;             // +296
    int32_t orientation = 0;    // +552
    int32_t paper = 0;          // +556
};

// The six records together, as the report command owns them.
struct ReportOptions {
    ReportOptionsGeneral general;
    ReportOptionsPages pages;
    ReportOptionsMessages messages;
    ReportOptionsVariables variables;
    ReportOptionsPrintRecords printRecords;
    ReportOptionsPictureObjects pictureObjects;
};

namespace report_sht {
inline constexpr std::array<int, 6> kRecordSizes = {60, 544, 544, 548, 532, 560};
inline constexpr int kFileSize = 2788;
inline constexpr int kTextSize = 256;

// The file image of the six records.
QByteArray encode(const ReportOptions& options);
// Reads the records a file image holds whole, in order; a record the image ends inside
// and the ones after it keep what *options held. Returns the number of records read.
int decode(const QByteArray& image, ReportOptions* options);
}  // namespace report_sht
