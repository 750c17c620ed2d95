/*
 * Formats printf-style text into strings and writes it to a log file. Both variadic functions
 * share vformat, and output to a closed log is dropped.
 */
#include "GenerationLog.h"

#include <cstdarg>
#include <cstdio>

namespace {
std::string vformat(const char* format, va_list args)
{
    // Measuring uses up a va_list, so it works on a copy and leaves args for the second pass.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(size_t(n > 0 ? n : 0), '\0');
    // The size includes the terminating zero: "ab" gives n = 2 and passes 3. A failed measurement
    // leaves the text empty.
    if (n > 0)
        std::vsnprintf(text.data(), size_t(n) + 1, format, args);
    return text;
}
}  // namespace

std::string formatC(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    return text;
}

bool GenerationLog::open(const QString& path)
{
    close();
    m_file.setFileName(path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void GenerationLog::close()
{
    if (m_file.isOpen())
        m_file.close();
}

void GenerationLog::write(const std::string& text)
{
    if (m_file.isOpen())
        m_file.write(text.data(), qint64(text.size()));
}

void GenerationLog::printf(const char* format, ...)
{
    if (!m_file.isOpen())
        return;
    va_list args;
    va_start(args, format);
    const std::string text = vformat(format, args);
    va_end(args);
    m_file.write(text.data(), qint64(text.size()));
}
