#pragma once
// The date and time words of a run (as in DOS directory entries) and the program version
// number of the run header.
#include <QDateTime>
#include <QString>

#include <cstdint>

// Bits 15-9 the year since 1900 (modulo 128), 8-5 the month, 4-0 the day.
uint16_t RunDateWord(const QDate& date);
// Bits 15-11 the hour, 10-5 the minute, 4-0 the second divided by 4.
uint16_t RunTimeWord(const QTime& time);
// "03.12.07a": 3 << 24 | 12 << 16 | 7 << 8 | 'a'. Each number is read from its two
// characters up to the first that is not a digit.
uint32_t ProgramVersionNumber(const QString& versionText);
