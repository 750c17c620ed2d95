#pragma once
// Which panel family answers on the upload's serial line: the user telegram "1880" to the
// panel's station and the model name in its answer. 1 text panel, 2 graphic panel, 0 not
// determined (the user has been told why).
#include "Linvar.h"
#include "device_api.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

// The serial line library's calls the detection makes; tests replace them.
class PanelLine {
public:
    virtual ~PanelLine() = default;
    virtual void defaults(sUnipComParameter* parameter) = 0;
    virtual int open(int comNumber) = 0;
    virtual int setParameter(int channel, const sUnipComParameter& parameter) = 0;
    virtual int sendUser(int channel, int address, const uint8_t* data, int length) = 0;
    virtual int evaluate(int channel, uint8_t* data, sUnipTeleInfo* info) = 0;
    virtual void close(int channel) = 0;
};
PanelLine& linvarPanelLine();

struct DetectionPacing {
    std::function<void(int milliseconds)> wait;  // lets the scanning window run meanwhile
    std::function<void()> tick;                  // one step of the scanning window
    int deadlineMs = 15000;                      // no answer within this ends the detection
};

int DetectPanelType(const sUploadParams& params, PanelLine& line, const DetectionPacing& pacing);
// With the serial line library and the scanning window.
int DetectPanelType(const sUploadParams& params);

// The family of the model names in an answer (1, 2 or 0).
int PanelFamilyOfAnswer(const QByteArray& answer, const QStringList& textModels, const QStringList& graphicModels);
