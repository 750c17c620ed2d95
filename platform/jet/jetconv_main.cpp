// vistrel-jetconv: reads a genuine Jet file once, in a process of its own, so that a file
// that crashes or hangs the reader never takes the program down.
//
//   vistrel-jetconv --info <file.mdb>                      the project-info record, key=value lines
//   vistrel-jetconv [--project] [--codepage N] <file.mdb> <new file>
//                                                           tables and row counts, tab separated
// Exit codes: 0 done, 1 unreadable, 2 no project, 3 a name holds NUL, 4 cannot write, 5 usage.
#include "CodePage.h"
#include "JetConversion.h"
#include "MdbSource.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Writes UTF-8 whatever the locale, and by length, so a NUL inside the text does not cut the line
// short.
void printLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

// Keeps a value on its own key=value line. Each character is replaced by itself, so a CR LF pair
// becomes two spaces.
QString oneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// Prints the first row of the VCOMMON table; the result is the exit code of the program. An
// existing but empty table prints nothing and still gives 0.
int info(jet::MdbSource& source, int codePage)
{
    std::vector<jet::Object> objects;
    if (!source.objects(&objects))
        return 1;
    QString table;
    for (const jet::Object& o : objects)
        if (o.kind == jet::ObjectKind::Table && o.name.compare(QLatin1String("VCOMMON"), Qt::CaseInsensitive) == 0)
            table = o.name;
    if (table.isEmpty())
        return 2;
    std::vector<jet::Column> columns;
    if (!source.columns(table, &columns))
        return 1;
    const qint64 read = source.readRows(table, [&](const std::vector<jet::Value>& row) {
        // Names and values are paired by position, which works because columns() and readRows()
        // both follow the column order of the definition.
        for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i) {
            const jet::Value& v = row[i];
            QString text;
            switch (v.kind) {
            case jet::Value::Kind::Text8: text = codepage::decode(v.bytes, codePage); break;
            case jet::Value::Kind::Text16: text = v.text; break;
            case jet::Value::Kind::Integer: text = QString::number(v.integer); break;
            case jet::Value::Kind::Double: text = QString::number(v.real); break;
            case jet::Value::Kind::Date: text = jet::dateText(v.real); break;
            // Null and binary values get no line at all, so a reader of the output must take a
            // missing key as "no value". The continue moves on to the next column.
            default: continue;
            }
            printLine(columns[i].name + u'=' + oneLine(text));
        }
        return false;  // the first record only
    });
    // The sink stops after one row, so the count is 1, or 0 for an empty table; just -1 is a
    // failure.
    return read < 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool infoMode = false;
    jet::ConversionOptions options;
    // Options have to come before the file names, as the first argument without "--" ends the
    // loop. A "--codepage" with nothing after it falls through to the usage error.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--info")) {
            infoMode = true;
        } else if (option == QLatin1String("--project")) {
            options.requireProject = true;
        } else if (option == QLatin1String("--codepage") && !args.isEmpty()) {
            bool ok = false;
            options.windowsCodePage = args.takeFirst().toInt(&ok);
            if (!ok)
                return 5;
        } else {
            return 5;
        }
    }
    // Info mode takes just the Jet file, a conversion also the file to write.
    if (args.size() != (infoMode ? 1 : 2))
        return 5;

    jet::MdbSource::prepareEnvironment();
    QString error;
    auto source = jet::MdbSource::open(args.at(0), &error);
    if (!source) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (infoMode)
        return info(*source, options.windowsCodePage);

    const jet::ConversionReport report = jet::convertJet(*source, args.at(1), options);
    // Each failure returns from the switch, so the table list below reaches standard output only
    // after a finished conversion.
    switch (report.result) {
    case jet::ConversionResult::Converted: break;
    case jet::ConversionResult::Unreadable: std::fprintf(stderr, "%s\n", qPrintable(report.error)); return 1;
    case jet::ConversionResult::NoProject: return 2;
    case jet::ConversionResult::BadName: std::fprintf(stderr, "%s\n", qPrintable(report.error)); return 3;
    case jet::ConversionResult::WriteFailed: std::fprintf(stderr, "%s\n", qPrintable(report.error)); return 4;
    }
    for (const jet::TableCount& t : report.tables)
        printLine(QStringLiteral("table\t%1\t%2").arg(t.name).arg(t.rows));
    // Objects that were left out are listed too. Whatever is not a query is printed as a link.
    for (const jet::Object& o : report.notConverted)
        printLine(QStringLiteral("%1\t%2").arg(o.kind == jet::ObjectKind::Query ? QStringLiteral("query")
                                                                                  : QStringLiteral("link"),
                                               o.name));
    return 0;
}
