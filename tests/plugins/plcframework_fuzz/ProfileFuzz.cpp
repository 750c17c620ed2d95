// One fuzz input: the first line is an address text, the second a template, the rest the body
// of a rule section "[Values16]" (further sections may follow, "[GB_]" for error texts).
#include "AddressFormat.h"
#include "ProfileExpression.h"
#include "ProfileFile.h"
#include "ProfileRules.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The fuzzer calls this function many times in one process, so the folder and the path are
    // made once and the file is overwritten for each input.
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz.Prf"));

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = text.split(u'\n');
    // value() gives an empty string for a line that is not there, so an input of any length will
    // do.
    const QString input = lines.value(0);
    const QString formatTemplate = lines.value(1);
    const QString body = lines.mid(2).join(u'\n');

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write("[Values16]\r\n");
    file.write(body.toUtf8());
    file.close();
    // The path stays the same while the content changes; rules cached from an earlier input must
    // not be used for this one.
    ProfileFile::clearCache();

    ProfileRuleState state;
    PcAddress pc;
    QString message;
    // Reading comes first, so whatever address it leaves in pc feeds the write rules and the
    // format calls below.
    EvalProfileReadRule(QStringLiteral("Read0"), input, QStringLiteral("Values16"), path, pc, &message,
                        QStringLiteral("GB_"), state);
    const ProfileMessageSink sink = [](unsigned, unsigned, unsigned, const QString&, const QString&,
                                       const QString&) { return 0; };
    QString address;
    EvalProfileWriteRule(pc, &address, path, QStringLiteral("Values16"), sink, state);
    state.suffixSwitch = true;
    // Taken from the input's size, so a crash can be repeated: 12 bytes give family 2.
    state.deviceFamily = int(size % 5);
    EvalProfileWriteRule(pc, &address, path, QStringLiteral("Values16"), {}, state);

    QString formatted;
    char extra = 0;
    GetPlcFormatString(formatTemplate, pc, quint16(size), &formatted, &extra);
    quint16 station = 0;
    // First the text just formatted is parsed back with its own template, then the raw first line.
    GetFromFormat(formatTemplate, formatted, pc, &station);
    GetFromFormat(formatTemplate, input, pc, &station);

    ProfileEvaluator(input);
    EvalProfileStatement(input, pc, state);
    return 0;
}
