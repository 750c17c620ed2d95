#pragma once
// A file that copies itself, from its current position, into a new file in blocks.
#include <QFile>

class CCopyFile : public QFile {
public:
    using QFile::QFile;
    // 1 when every block was written; 0 when this file is not open, the destination cannot
    // be created or a read or write fails (the destination is then closed as it is).
    int CopyTo(const QString& destination);
};
