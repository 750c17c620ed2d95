/*
 * Answers one numeric question about a protocol per call, from the protocol's profile, which is
 * opened afresh each time. The code decides both which keys are read and what type data is cast
 * to, so caller and case must agree on that type, since the pointer carries none. Codes 1 to 19
 * are handled by range, the negative ones by the switch, which leaves the station page to
 * fillStationPage. Depending on the code, the answer is the return value, the memory behind data,
 * or both.
 */
#include "TabulaAnswers.h"

#include "CInitStationEx.h"
#include "ProfileAnswers.h"
#include "ProfileFile.h"
#include "ProfileLanguage.h"
#include "plc_api.h"

#include <cstring>

namespace {

const QString Answers = QStringLiteral("GetPlcAnswer");

int fillStationPage(const ProfileFile& profile, const QString& languageCode, CInitStationPageClass* init)
{
    const QString section = languageSectionFor(profile, languageCode);
    // SwapASCII is passed as -1 for 0 and -2 for 1; IsModbus gives -1 for 0 and -2 for any other
    // value.
    init->SetData(profileLanguageText(profile, section, QStringLiteral("StationNoTitle")),
                  plcAnswerInt(profile, QStringLiteral("ShowStationNo")),
                  plcAnswerInt(profile, QStringLiteral("ShowDataMaster")),
                  plcAnswerInt(profile, QStringLiteral("CeckDataMaster")),
                  quint32(plcAnswerInt(profile, QStringLiteral("MinStationNo"))),
                  quint32(plcAnswerInt(profile, QStringLiteral("MaxStationNo"), 255)),
                  quint32(plcAnswerInt(profile, QStringLiteral("MaxStation"))),
                  -1 - plcAnswerInt(profile, QStringLiteral("SwapASCII")),
                  plcAnswerInt(profile, QStringLiteral("IsModbus")) == 0 ? -1 : -2);
    const char* const modeKeys[] = {"ModDefText", "ModDefText0", "ModDefText1", "ModDefText2"};
    for (int i = 0; i < 4; ++i)
        init->m_strLabel[i] = profileLanguageText(profile, section, QString::fromLatin1(modeKeys[i]), init->m_strLabel[i]);
    const QByteArray elements = readExtraDef(profile);
    // The cap keeps the copy inside m_States; surplus bytes are dropped, and states from count
    // onwards keep their former values.
    const int count = qMin<int>(int(elements.size()), CInitStationEx::ControlListSize);
    for (int i = 0; i < count; ++i)
        init->m_InitStation.m_States[i] = quint8(elements[i]);
    init->m_InitStation.m_nControlCount = quint8(count);
    return 1;
}

}  // namespace

int TabulaPlcAnswer(const QString& profilePath, const QString& languageCode, int code, void* data)
{
    const ProfileFile profile(profilePath);
    if (code >= 1 && code <= 19) {
        // Code 5 reads Type_5 and Style5. With a null data the caller still learns whether the
        // type is nonzero.
        const int type = plcAnswerInt(profile, QStringLiteral("Type_%1").arg(code));
        const int style = plcAnswerInt(profile, QStringLiteral("Style%1").arg(code));
        if (auto* page = static_cast<CStationSheetPcPage*>(data))
            page->SetData(type, style);
        return type != 0 ? 1 : 0;
    }
    switch (code) {
    case -1:
        // Here data is input: a 3 behind it reads Connect3, and that value is itself the answer.
        return data ? plcAnswerInt(profile, QStringLiteral("Connect%1").arg(*static_cast<qint32*>(data)), 0) : 0;
    case -2:
        return data ? fillStationPage(profile, languageCode, static_cast<CInitStationPageClass*>(data)) : 0;
    case -3:
        if (auto* pair = static_cast<qint32*>(data)) {
            pair[0] = plcAnswerInt(profile, QStringLiteral("MinStationNo"), 0);
            pair[1] = plcAnswerInt(profile, QStringLiteral("MaxStationNo"), 0);
        }
        return 1;
    case -4: {
        auto* buffer = static_cast<sPlcTextBuffer*>(data);
        if (!buffer || !buffer->text || buffer->capacity <= 0)
            return 0;
        const QByteArray tag = plcAnswerText(profile, QStringLiteral("DriverTag")).toLatin1();
        // One byte of the capacity is kept for the terminator: with capacity 8 a longer tag is cut
        // to 7 bytes.
        const int length = qMin<int>(int(tag.size()), buffer->capacity - 1);
        std::memcpy(buffer->text, tag.constData(), size_t(length));
        buffer->text[length] = '\0';
        return 1;
    }
    case -6:
        if (data)
            *static_cast<qint32*>(data) = plcAnswerInt(profile, QStringLiteral("ModbusDefault"));
        return plcAnswerInt(profile, QStringLiteral("IsModbus"));
    case -7: case -8: case -9: case -10: case -11: {
        // Indexed by -7 - code, so -7 takes the first key and -11 the fifth; the order must follow
        // the codes.
        const char* const keys[] = {"DEFAULT_ACKBIT", "DEFAULT_FAULTBIT", "DEFAULT_KEYBOARD", "DEFAULT_LEDBIT",
                                    "DEFAULT_MSGREG"};
        auto* text = static_cast<QString*>(data);
        if (!text)
            return 0;
        *text = plcAnswerText(profile, QString::fromLatin1(keys[-7 - code]));
        return text->isEmpty() ? 0 : 1;
    }
    case -14:
        // The number behind data is both input and result. It goes into the key unsigned, so -1
        // asks for GET_AMIB_LENGTH65535.
        if (auto* n = static_cast<qint16*>(data))
            *n = qint16(plcAnswerInt(profile, QStringLiteral("GET_AMIB_LENGTH%1").arg(quint16(*n))));
        return 1;
    case -15:
        if (auto* n = static_cast<qint32*>(data))
            *n = plcAnswerInt(profile, QStringLiteral("DriverType"));
        return 1;
    default:
        return 0;
    }
}
