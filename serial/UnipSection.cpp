/*
 * Moves one channel's parameters between a structure and a settings file section, and reads a list
 * of COM port devices from another section. Reading passes each key through a take function that
 * writes the field when the value is accepted; a missing or empty key leaves the caller's value,
 * so defaults must be set before the read. Writing goes the other way through the same word tables
 * and removes the key of a value with no text form.
 */
#include "UnipSection.h"

#include "ComPortMap.h"
#include "ProfileFile.h"

#include <cctype>
#include <cstring>
#include <string>

namespace linvar {

namespace {

// Lies below every range handed to takeNumber, so it cannot be mistaken for an accepted value.
constexpr int Absent = -65535;
constexpr const char* Frames[] = {"7N1", "7E1", "7O1", "7N2", "7E2", "7O2", "8N1", "8E1", "8O1"};

bool sameText(const std::string& a, const char* b)
{
    // Equal lengths keep b[i] inside the string in the loop below.
    if (a.size() != std::strlen(b))
        return false;
    // The casts matter because toupper is undefined for negative values, which a plain char can
    // hold.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string sectionName(int section)
{
    return "UnipChannel" + std::to_string(section);
}

// A text key maps its words to letters; the first of each pair is the key's text.
struct Choice {
    const char* text;
    char letter;
};

// Absent and Taken are kept apart so that readUnipSection can tell an empty section from a used
// one.
enum class Take { Absent, Taken, Invalid };

// Leaves the field untouched unless a word matches: "slave" against Modes stores 'S', while an
// empty text counts as a missing key and not as an error.
Take takeChoice(const std::string& text, const Choice* choices, size_t count, char& field)
{
    if (text.empty())
        return Take::Absent;
    for (size_t i = 0; i < count; ++i) {
        if (sameText(text, choices[i].text)) {
            field = choices[i].letter;
            return Take::Taken;
        }
    }
    return Take::Invalid;
}

// Both bounds are inclusive. The Absent test must come before the range test, or a missing key
// would be reported as invalid.
Take takeNumber(int value, int low, int high, int32_t& field)
{
    if (value == Absent)
        return Take::Absent;
    if (value < low || value > high)
        return Take::Invalid;
    field = value;
    return Take::Taken;
}

// A letter outside the table gives nullptr, which makes writeUnipSection remove the key.
const char* choiceText(char letter, const Choice* choices, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (choices[i].letter == letter)
            return choices[i].text;
    return nullptr;
}

constexpr Choice Modes[] = {{"MASTER", 'M'}, {"SLAVE", 'S'}};
constexpr Choice Variants[] = {{"ASCII", 'A'}, {"BINARY", 'B'}};
constexpr Choice SubVariants[] = {{"ASCII", 'A'}, {"T_ASCII", 'T'}};

}  // namespace

void defaultComParameter(sUnipComParameter& p)
{
    p.mode = 'M';
    p.variant = 'A';
    p.sendSubVariant = 'T';
    p.receiveSubVariant = 'T';
    p.charTimeout = 60;
    p.teleTimeout = 300;
    p.teleRepeat = 3;
    p.baudRate = 19200;
    std::memcpy(p.frame, "8E1", 4);
    p.slaveAddress = 1;
}

int readUnipSection(int section, sUnipComParameter& p, const char* settingsPath)
{
    if (section < 1 || section > 32)
        return UnipErrSection;
    ProfileFile file(settingsPath ? settingsPath : "");
    file.load();
    const std::string name = sectionName(section);
    // The sizes below leave room for the longest word and its terminator: T_ASCII needs 7 + 1 = 8.
    auto text = [&](const char* key, size_t size) { return cutToBuffer(file.value(name, key).value_or(""), size); };
    auto number = [&](const char* key) { return leadingInt(file.value(name, key).value_or(""), Absent); };

    bool any = false;
    // Notes in passing that a key was accepted, and returns true when the read must stop.
    auto result = [&](Take take) {
        any = any || take == Take::Taken;
        return take == Take::Invalid;
    };
    if (result(takeChoice(text("Mode", 7), Modes, 2, p.mode)))
        return UnipErrValue;
    if (result(takeChoice(text("Variant", 8), Variants, 2, p.variant)))
        return UnipErrValue;
    if (result(takeChoice(text("SendSubVariant", 8), SubVariants, 2, p.sendSubVariant)))
        return UnipErrValue;
    if (result(takeChoice(text("ReceiveSubVariant", 8), SubVariants, 2, p.receiveSubVariant)))
        return UnipErrValue;

    const std::string frame = text("Frame", 4);
    // The table's spelling is stored, not the file's, so "8e1" ends up as "8E1".
    if (!frame.empty()) {
        const char* match = nullptr;
        for (const char* f : Frames)
            if (sameText(frame, f))
                match = f;
        if (!match)
            return UnipErrValue;
        std::memcpy(p.frame, match, 4);
        any = true;
    }

    if (result(takeNumber(number("Baudrate"), 300, 115200, p.baudRate)))
        return UnipErrValue;
    if (result(takeNumber(number("CharTimeout"), 0, 65535, p.charTimeout)))
        return UnipErrValue;
    if (result(takeNumber(number("TeleTimeout"), 0, 65535, p.teleTimeout)))
        return UnipErrValue;
    if (result(takeNumber(number("TeleRepeat"), 0, 65535, p.teleRepeat)))
        return UnipErrValue;
    if (result(takeNumber(number("SlaveUst"), 1, 223, p.slaveAddress)))
        return UnipErrValue;
    return any ? 0 : UnipErrSectionEmpty;
}

int writeUnipSection(int section, const sUnipComParameter& p, const char* settingsPath)
{
    if (section < 1 || section > 32)
        return UnipErrSection;
    ProfileFile file(settingsPath ? settingsPath : "");
    // Nothing is saved over a file that could not be loaded first.
    if (!settingsPath || !*settingsPath || !file.load())
        return UnipErrSettingsWrite;
    const std::string name = sectionName(section);
    auto writeText = [&](const char* key, const char* value) {
        if (value)
            file.setValue(name, key, value);
        else
            file.removeKey(name, key);
    };
    // Zero is written as a number; a negative value removes the key.
    auto writeNumber = [&](const char* key, int32_t value) {
        if (value >= 0)
            file.setValue(name, key, std::to_string(value));
        else
            file.removeKey(name, key);
    };
    writeText("Mode", choiceText(p.mode, Modes, 2));
    writeText("Variant", choiceText(p.variant, Variants, 2));
    writeText("SendSubVariant", choiceText(p.sendSubVariant, SubVariants, 2));
    writeText("ReceiveSubVariant", choiceText(p.receiveSubVariant, SubVariants, 2));
    const char* frame = nullptr;
    // The terminator is tested first so that strcmp cannot run past the four characters.
    for (const char* f : Frames)
        if (p.frame[3] == '\0' && std::strcmp(p.frame, f) == 0)
            frame = f;
    writeText("Frame", frame);
    writeNumber("Baudrate", p.baudRate);
    writeNumber("CharTimeout", p.charTimeout);
    writeNumber("TeleTimeout", p.teleTimeout);
    writeNumber("TeleRepeat", p.teleRepeat);
    writeNumber("SlaveUst", p.slaveAddress);
    if (file.modified() && !file.save())
        return UnipErrSettingsWrite;
    return 0;
}

int readComDevices(const char* settingsPath)
{
    ProfileFile file(settingsPath ? settingsPath : "");
    if (!settingsPath || !file.load())
        return 0;
    int taken = 0;
    // A key needs the prefix and at least one digit: "COM12" yields 12, while "COM" and "COM1x"
    // are skipped. The limit of four digits keeps stoi within the range of int.
    for (const auto& [key, value] : file.entries("ComPorts")) {
        if (key.size() < 4 || !sameText(key.substr(0, 3), "COM") || value.empty())
            continue;
        const std::string digits = key.substr(3);
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 4)
            continue;
        if (serialport::setComDevice(std::stoi(digits), value))
            ++taken;
    }
    return taken;
}

}  // namespace linvar
