/*
 * Passes the settings' questions to the device binding, and formats line parameters and texts for
 * fixed-size character fields.
 */
#include "TransferLinkDevice.h"

#include "CDeviceDll.h"

#include <cstring>

TransferDeviceFacts DeviceDllLink::facts() const
{
    TransferDeviceFacts f;
    // Without a device the defaults stand, so the interface counts are -1 and not 0.
    if (!m_device)
        return f;
    f.family = m_device->GetDeviceType();
    f.hardwareId = m_device->GetDescInt12();
    f.model = m_device->GetModelName();
    f.serialCount = m_device->GetDescInt72();
    f.ethernetCount = m_device->GetDescInt1384();
    f.memoryChoice = m_device->GetDescInt184();
    return f;
}

int DeviceDllLink::IsPortAvailable(int pcPort) { return m_device ? m_device->IsPortAvailable(pcPort) : 0; }

void DeviceDllLink::GetDownloadDefaults(sDownloadDefaults* defaults)
{
    if (m_device)
        m_device->GetDownloadDefaults(defaults);
}

char parityLetter(int parity)
{
    switch (parity) {
    case 0: return 'N';
    case 1: return 'O';
    case 2: return 'E';
    default: return ' ';
    }
}

void formatLineFrame(char out[4], int dataBits, int parity, int stopBits)
{
    const QByteArray text = QByteArray::number(dataBits) + parityLetter(parity) + QByteArray::number(stopBits);
    // Clearing all four bytes and copying at most three keeps the closing zero: 8, 0, 1 gives
    // "8N1", while 10, 0, 1 is cut to "10N".
    std::memset(out, 0, 4);
    std::memcpy(out, text.constData(), size_t(std::min<qsizetype>(3, text.size())));
}

void copyFieldText(char* out, int size, const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const int n = int(std::min<qsizetype>(size, bytes.size()));
    std::memcpy(out, bytes.constData(), size_t(n));
    // A text of size bytes or more fills the field without a closing zero byte.
    if (n < size)
        out[n] = 0;
}
