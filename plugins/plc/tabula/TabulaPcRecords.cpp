/*
 * Changes and describes a PLC connection record through a PcAddress copy of its address fields.
 * addressOf makes the copy, the profile's defaults or rules work on it, and takeAddress brings it
 * back where the change is to last, in TabulaLoadRecord and TabulaParseComment. TabulaPcInfo and
 * TabulaWriteComment build text through writeRules, which drops its copy, so the record's address
 * stays as it was.
 */
#include "TabulaPcRecords.h"

#include "PluginSkeleton.h"
#include "ProfileAnswers.h"
#include "ProfileFile.h"
#include "ProfileLanguage.h"
#include "ProfileRules.h"
#include "SchemaStations.h"
#include "plc_api.h"

namespace {

// A new address field belongs both here and in takeAddress. Length crosses as unsigned: -1 becomes
// 65535 and takeAddress turns it back.
PcAddress addressOf(const svPC& pc)
{
    return {quint16(pc.Length), pc.Adr_Type, pc.Adr_Base, pc.Adr_Offs, pc.Adr_Frmt,
            pc.Adr_Bit, pc.Adr_Trig_Bit, pc.Adr_Ext1, pc.Adr_Ext2};
}

void takeAddress(svPC& pc, const PcAddress& a)
{
    pc.Length = qint16(a.Length);
    pc.Adr_Type = a.Adr_Type;
    pc.Adr_Base = a.Adr_Base;
    pc.Adr_Offs = a.Adr_Offs;
    pc.Adr_Frmt = a.Adr_Frmt;
    pc.Adr_Bit = a.Adr_Bit;
    pc.Adr_Trig_Bit = a.Adr_Trig_Bit;
    pc.Adr_Ext1 = a.Adr_Ext1;
    pc.Adr_Ext2 = a.Adr_Ext2;
}

// A failing Write run reports through the program's message box, when it offers one.
ProfileMessageSink hostSink()
{
    auto display = hostCallback<PlcDisplayUserMessageFn>("g_DisplayUserMessage");
    if (!display)
        return {};
    return [display](unsigned textId, unsigned captionId, unsigned boxType, const QString& a, const QString& b,
                     const QString& c) { return display(textId, captionId, boxType, &a, &b, &c, nullptr); };
}

QString writeRules(const QString& profilePath, svPC& pc, const QString& section)
{
    PcAddress address = addressOf(pc);
    QString text;
    EvalProfileWriteRule(address, &text, profilePath, section, hostSink());
    return text;
}

}  // namespace

void TabulaLoadRecord(const QString& profilePath, svPC& pc, sVpcTemp* context, int editedId)
{
    const int arrayKind = context ? context->arrayKind : 0;
    // Runs before the editedId check, so an edited record also gets its type, and before the
    // defaults are read, which depend on it.
    if (pc.PcType == 0 && arrayKind != 0)
        pc.PcType = 16;
    if (editedId != 0)
        return;
    const ProfileFile profile(profilePath);
    PcAddress address = addressOf(pc);
    readAddressDefaults(profile, pc.PcType, arrayKind).applyTo(address);
    takeAddress(pc, address);
    if (plcAnswerInt(profile, QStringLiteral("Style%1").arg(arrayKind)) == 3) {
        pc.State = qint16(quint16(pc.State) | 0x8000);
        if (context) {
            // Has to follow takeAddress, so that the length is the one from the defaults. A
            // bitIndex of -1 lets TabulaPcInfo write the text of type 8.
            context->arrayLength = pc.Length;
            context->bitIndex = -1;
        }
    }
}

void TabulaPcInfo(const QString& profilePath, svPC& pc, const sVpcTemp* context, QString* text)
{
    if (!text)
        return;
    const QString section = QStringLiteral("Values%1").arg(pc.PcType);
    switch (pc.PcType) {
    case 1: case 2: case 32:
        *text = writeRules(profilePath, pc, section);
        break;
    // Type 16 with Length 8 appends "; 8 Bits", type 4 with Length 1 appends "; 1 Char".
    case 4: case 16:
        *text = writeRules(profilePath, pc, section) + QStringLiteral("; ") + QString::number(pc.Length)
                + (pc.PcType == 4 ? QStringLiteral(" Char") : QStringLiteral(" Bit"))
                + (pc.Length > 1 ? QStringLiteral("s") : QString());
        break;
    case 8:
        // A bit of a station's array is named after the array row, which only a page reaches.
        if (!context || context->bitIndex == -1)
            *text = writeRules(profilePath, pc, section);
        break;
    default:
        break;
    }
}

int TabulaParseComment(const QString& profilePath, const QString& languageCode, svPC& pc)
{
    PcAddress address = addressOf(pc);
    QString message;
    const ProfileFile profile(profilePath);
    EvalProfileReadRule(QStringLiteral("Read0"), pc.Comment, QStringLiteral("Values16"), profilePath, address, &message,
                        languageSectionFor(profile, languageCode));
    takeAddress(pc, address);
    pc.Comment.clear();
    return 1;
}

int TabulaWriteComment(const QString& profilePath, svPC& pc)
{
    // The switch lives in state shared beyond this call, so its former value is put back and not
    // simply false; an added early return would have to do the same.
    ProfileRuleState& state = moduleRuleState();
    const bool former = state.suffixSwitch;
    state.suffixSwitch = true;
    pc.Comment = writeRules(profilePath, pc, QStringLiteral("Values16"));
    state.suffixSwitch = former;
    return 1;
}
