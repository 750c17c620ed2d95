/*
 * Keeps the report options in step with their settings file and with what the target device
 * offers. The constructor prepares the default texts and calls ReadSettings, which creates the
 * file through WriteSettings if there is none, decodes it over the defaults and then switches off
 * what the device lacks. SelectAllOptions changes the options in memory only; WriteSettings has to
 * follow for the file to change. All of them work on the caller's ReportOptions through m_options,
 * which must be non-null and outlive this object.
 */
#include "ReportSettings.h"

#include "LanguagePack.h"
#include "ReportTexts.h"
#include "UserMessages.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

ReportSettings::ReportSettings(const QString& projectFolder, const QString& projectName, const ReportDevice& device,
                               ReportOptions* options)
    : m_folder(projectFolder), m_projectName(projectName), m_device(device), m_options(options)
{
    // Both texts must be set before ReadSettings, which puts them into the defaults.
    m_defaultHeader = loadText(ReportText::Header) + projectName;
    m_defaultFooter = loadText(ReportText::Footer);
    ReadSettings();
}

// Sets the switches to 1 and leaves output target, paper and orientation at their initial 0: RTF
// file, A4, portrait. It uses no object state, so the result depends on the arguments alone.
ReportOptions ReportSettings::Defaults(const ReportDevice& device, const QString& header, const QString& footer)
{
    ReportOptions o;
    ReportOptionsGeneral& g = o.general;
    for (int32_t* s : {&g.projectInfo, &g.messages, &g.pages, &g.printRecords, &g.pictureObjects, &g.variables,
                       &g.pcTable, &g.drivers, &g.recipes, &g.stations, &g.keys, &g.languages})
        *s = 1;
    if (device.deviceType == 1 || device.deviceType == 2)
        g.recipes = 0;
    ReportOptionsPages& p = o.pages;
    for (int32_t* s : {&p.tables, &p.picture, &p.keys, &p.functions, &p.callers, &p.fields})
        *s = 1;
    ReportOptionsMessages& m = o.messages;
    for (int32_t* s : {&m.error, &m.status, &m.system, &m.variables, &m.functions, &m.tables})
        *s = 1;
    ReportOptionsVariables& v = o.variables;
    for (int32_t* s : {&v.digital, &v.analog, &v.string, &v.curves, &v.tables, &v.functions, &v.whereUsed})
        *s = 1;
    ReportOptionsPrintRecords& r = o.printRecords;
    for (int32_t* s : {&r.tables, &r.picture, &r.fields})
        *s = 1;
    ReportOptionsPictureObjects& b = o.pictureObjects;
    for (int32_t* s : {&b.textLists, &b.graphicLists, &b.graphicLists2, &b.barGraphs, &b.pointers, &b.pageButtons,
                       &b.trends, &b.tables, &b.whereUsed, &b.entryPictures})
        *s = 1;
    p.header = m.header = v.header = r.header = b.header = header;
    p.footer = m.footer = v.footer = r.footer = b.footer = footer;
    return o;
}

int ReportSettings::ReadSettings()
{
    const QString path = filePath();
    // A new file is written with the defaults and then read back below, so a first run takes the
    // same path as later ones.
    if (!QFileInfo::exists(path) && WriteSettings(1) != 0)
        return -1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        DisplayFileError(path, errno);
        return -1;
    }
    // Bytes beyond the six records are ignored. A 700-byte file holds records 1 and 2 (604 bytes);
    // record 3 would end at 1,148, so it and the rest come from the defaults.
    const QByteArray image = file.read(report_sht::kFileSize);
    // A short file: the records it does not hold keep the defaults.
    ReportOptions read = Defaults(m_device, m_defaultHeader, m_defaultFooter);
    report_sht::decode(image, &read);
    *m_options = read;
    RemoveUnsupportedOptions();
    return 0;
}

int ReportSettings::WriteSettings(int flag)
{
    // Flag 1 writes the defaults and also makes them the current options, even if the file then
    // cannot be written. With another flag the recipes switch is cleared in this copy only.
    ReportOptions values = flag == 1 ? Defaults(m_device, m_defaultHeader, m_defaultFooter) : *m_options;
    if (!recipesSupported())
        values.general.recipes = 0;
    if (flag == 1)
        *m_options = values;
    const QString path = filePath();
    QFile file(path);
    // Cleared first so that an error left by an earlier call is not reported; EIO stands in when
    // the failure sets none.
    errno = 0;
    // flush is part of the test because QFile buffers writes, so a full disk may show only there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(report_sht::encode(values)) != report_sht::kFileSize || !file.flush()) {
        DisplayFileError(path, errno ? errno : EIO);
        return -1;
    }
    return 0;
}

void ReportSettings::SelectAllOptions()
{
    ReportOptions& o = *m_options;
    // Empty texts will do, since the lambda below puts the current header and footer back.
    const ReportOptions all = Defaults(m_device, QString(), QString());
    // Switches only: devices, paper, orientation and texts stay as they are.
    const ReportOptionsGeneral keep = o.general;
    o.general = all.general;
    o.general.outputTarget = keep.outputTarget;
    o.general.paper = keep.paper;
    o.general.orientation = keep.orientation;
    // Defaults clears recipes for device types 1 and 2; here the final RemoveUnsupportedOptions
    // call decides instead.
    o.general.recipes = 1;
    // Copies the whole record and then restores the four fields that are not switches. A further
    // field of that kind must be saved here too, or selecting all would reset it. The general
    // record has no header or footer and is handled above.
    auto switches = [](auto& to, const auto& from) {
        auto header = to.header;
        auto footer = to.footer;
        auto orientation = to.orientation;
        auto paper = to.paper;
        to = from;
        to.header = header;
        to.footer = footer;
        to.orientation = orientation;
        to.paper = paper;
    };
    switches(o.pages, all.pages);
    switches(o.messages, all.messages);
    switches(o.variables, all.variables);
    switches(o.printRecords, all.printRecords);
    switches(o.pictureObjects, all.pictureObjects);
    RemoveUnsupportedOptions();
}

// Only clears switches, so it can be repeated without harm to the user's choices for supported
// items.
void ReportSettings::RemoveUnsupportedOptions()
{
    ReportOptions& o = *m_options;
    const ReportDevice& d = m_device;
    if (!d.errorMessages)
        o.messages.error = 0;
    if (!d.statusMessages)
        o.messages.status = 0;
    if (!d.systemMessages)
        o.messages.system = 0;
    if (!d.digitalVariables)
        o.variables.digital = 0;
    if (!d.analogVariables)
        o.variables.analog = 0;
    if (!d.stringVariables)
        o.variables.string = 0;
    // Curves need the device feature and both limits to be non-zero; one missing is enough to drop
    // them.
    if (!d.curves || !d.limitA5 || !d.limitJ5)
        o.variables.curves = 0;
    if (!d.limitE5)
        o.pictureObjects.textLists = 0;
    if (!d.limitF5)
        o.pictureObjects.graphicLists = 0;
    if (!d.graphicLists2 || !d.limitG5)
        o.pictureObjects.graphicLists2 = 0;
    if (!d.limitH5)
        o.pictureObjects.barGraphs = 0;
    if (!d.limitJ5)
        o.pictureObjects.trends = 0;
    if (d.deviceType != 2)
        o.pictureObjects.pointers = 0;
    if (d.deviceType != 1 && d.deviceType != 2)
        o.pictureObjects.pageButtons = 0;
    // Entry pictures go only when neither kind of graphic list is available, the same two tests as
    // for graphicLists and graphicLists2 above.
    if (!d.limitF5 && (!d.graphicLists2 || !d.limitG5))
        o.pictureObjects.entryPictures = 0;
    if (!recipesSupported())
        o.general.recipes = 0;
}

QString ReportSettings::outputFileDisplay() const
{
    // Folder and name are joined as they are, so the folder must end with its separator. The
    // result is for display: once shortened it no longer names the file.
    return ShortenOutputPath(m_folder + m_projectName + QStringLiteral(".rtf"));
}

QString ReportSettings::ShortenOutputPath(const QString& path)
{
    if (path.size() <= 65)
        return path;
    // A path of the other system starting with "\\" or a network path "//server/...".
    const bool network = path.startsWith(u'\\') || path.startsWith(QStringLiteral("//"));
    const QChar sep = network ? path.at(0) : (path.contains(u'\\') ? QChar(u'\\') : QChar(u'/'));
    // Starts the tail at a folder boundary; a tail without a separator is kept whole.
    auto fromSeparator = [sep](QString tail) {
        const qsizetype cut = tail.indexOf(sep);
        return cut >= 0 ? tail.mid(cut) : tail;
    };
    if (network) {
        // The server stays: "\\server\" + "..." + the tail from a separator on.
        const qsizetype f = path.indexOf(sep, 2);
        // For "\\server\..." f is 8: 9 characters stay in front and the last 54 are searched for a
        // separator. The upper bound on f keeps that count above 0; longer server names take the
        // general form below.
        if (f > 0 && f < 62)
            return path.left(f + 1) + QStringLiteral("...") + fromSeparator(path.right(62 - f));
    }
    // At most 3 + 3 + 59 = 65 characters, the same limit as above; "C:\" survives as the front
    // part.
    return path.left(3) + QStringLiteral("...") + fromSeparator(path.right(59));
}
