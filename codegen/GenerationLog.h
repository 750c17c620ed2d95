#pragma once
// A generation log of the project folder (Codeinfo.txt, TestGrafik.txt): created anew by
// every run, written as bytes, closed at the end of the run.
#include <QFile>
#include <QString>

#include <string>

class GenerationLog {
public:
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    void write(const std::string& text);
    // printf-style; numbers as C formats them.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    QFile m_file;
};

// printf into a std::string.
std::string formatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
