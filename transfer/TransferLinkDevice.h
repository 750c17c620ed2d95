#pragma once
// What the download and upload settings ask of the current device: a few description
// values, the PC ports it can use and its download defaults. The sheets go through this
// so that their rules are tested without a device library.
#include "device_api.h"

#include <QString>

class CDeviceDll;

struct TransferDeviceFacts {
    int family = 0;          // 1 TEXT, 2 GRAPHIC, else VISU
    int hardwareId = 0;      // description position 12
    QString model;
    int serialCount = -1;    // serial interfaces (position 72)
    int ethernetCount = -1;  // Ethernet interfaces (position 1384)
    int memoryChoice = 0;    // position 184: 0 allows only memory type 1
};

class TransferLinkDevice {
public:
    virtual ~TransferLinkDevice() = default;
    virtual TransferDeviceFacts facts() const = 0;
    virtual int IsPortAvailable(int pcPort) = 0;
    virtual void GetDownloadDefaults(sDownloadDefaults* defaults) = 0;
};

// The binding of a loaded device library; a null binding answers like an unbound one.
class DeviceDllLink final : public TransferLinkDevice {
public:
    explicit DeviceDllLink(CDeviceDll* device) : m_device(device) {}
    TransferDeviceFacts facts() const override;
    int IsPortAvailable(int pcPort) override;
    void GetDownloadDefaults(sDownloadDefaults* defaults) override;

private:
    CDeviceDll* m_device;
};

// Family 1 and 2 panels take their panel baud rate from the PC side.
inline bool isTextOrGraphic(int family) { return family == 1 || family == 2; }
// "N", "O", "E" for parity 0, 1, 2, a blank otherwise.
char parityLetter(int parity);
// "%d%c%d" cut to three characters and a zero byte.
void formatLineFrame(char out[4], int dataBits, int parity, int stopBits);
// Copies at most size bytes of the Latin-1 text; the rest of the field stays as it is.
void copyFieldText(char* out, int size, const QString& text);
