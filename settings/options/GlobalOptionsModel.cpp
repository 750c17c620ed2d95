/*
 * Moves the boxes of the options page between memory and two stores: the switches go through the
 * ProgramFlags functions, the file associations through the DesktopIntegration given to the
 * constructor. Read has to come before Store, because Store compares each association box with the
 * snapshot Read took and acts on the differences.
 */
#include "GlobalOptionsModel.h"

#include "DesktopIntegration.h"
#include "UserMessages.h"

QString GlobalOptionsModel::extensionOf(int type)
{
    static const char* const names[FileTypeCount] = {"mdb", "pin", "zip"};
    return type >= 0 && type < FileTypeCount ? QLatin1String(names[type]) : QString();
}

int GlobalOptionsModel::controlOf(int type)
{
    static const int controls[FileTypeCount] = {2814, 2816, 2815};
    return type >= 0 && type < FileTypeCount ? controls[type] : 0;
}

// An unknown key gives false, the same as a switch that is off.
bool GlobalOptionsModel::flag(const QString& key) const
{
    const int index = programFlagIndex(key);
    return index >= 0 && flags[std::size_t(index)];
}

int GlobalOptionsModel::Read()
{
    flags = ReadProgramFlags();
    for (int type = 0; type < FileTypeCount; ++type)
        m_readRegistered[std::size_t(type)] = m_desktop.IsRegistered(extensionOf(type));
    // Boxes and snapshot start equal, so a Store without edits changes no association.
    registered = m_readRegistered;
    return 0;
}

int GlobalOptionsModel::Store()
{
    WriteProgramFlags(flags);
    bool failed = false;
    for (int type = 0; type < FileTypeCount; ++type) {
        const std::size_t i = std::size_t(type);
        if (registered[i] == m_readRegistered[i])
            continue;
        const QString ext = extensionOf(type);
        const bool done = registered[i] ? m_desktop.Register(ext) : m_desktop.Unregister(ext);
        if (done) {
            // The snapshot follows each success at once, so the next Store does not repeat the
            // step.
            m_readRegistered[i] = registered[i];
        } else {
            DisplayUserMessage(TextRegisterFailed, CaptionError, 0, FormatArg(ext));
            registered[i] = m_readRegistered[i];
            failed = true;
        }
    }
    return failed ? -1 : 0;
}
