#pragma once
// What the program options page holds: the eight switches of the settings file and the
// desktop's association of the three project file types with the program, as last read
// or stored, and the page's boxes.
#include "ProgramFlags.h"

#include <QString>

#include <array>

class DesktopIntegration;

class GlobalOptionsModel {
public:
    // The file types in the order they are stored.
    enum FileType { Mdb, Pin, Zip, FileTypeCount };
    static constexpr unsigned TextRegisterFailed = 5703;
    static QString extensionOf(int type);
    // The page's boxes of the file types: 2814, 2816, 2815.
    static int controlOf(int type);

    explicit GlobalOptionsModel(DesktopIntegration& desktop) : m_desktop(desktop) {}

    // The switches and the associations as they are now. 0.
    int Read();
    // Writes the switches, then registers or unregisters each file type whose box
    // differs from what was read. A failed step says 5703 with the extension, puts its
    // box back and goes on; 0, or -1 when a step failed.
    int Store();

    ProgramFlagBoxes flags{};
    std::array<bool, FileTypeCount> registered{};
    // The preset of button 2818; the association boxes stay.
    void ApplyPreset() { flags = ProgramFlagPreset(); }
    void SetAllRegistered(bool on) { registered.fill(on); }
    bool flag(const QString& key) const;
    // The associations as read (or last stored).
    const std::array<bool, FileTypeCount>& registeredAsRead() const { return m_readRegistered; }

private:
    DesktopIntegration& m_desktop;
    std::array<bool, FileTypeCount> m_readRegistered{};
};
