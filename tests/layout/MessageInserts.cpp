/*
 * Compares the inserts that message calls pass with the placeholders of the texts they show,
 * working on the source as plain text. The packs are read first into a table of translations by
 * id. The scan then takes each source file, collects its integer constants, finds the calls by
 * name, splits their arguments and looks up the ids the first argument names. Calls whose id
 * cannot be told from the source are passed over and not counted.
 */
#include "MessageInserts.h"

#include <QFile>
#include <QRegularExpression>

namespace layout {

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The arguments of the call whose '(' is at open, split at its own commas; empty when the
// call does not close.
QStringList callArguments(const QString& text, qsizetype open, qsizetype* end)
{
    QStringList arguments;
    QString current;
    int depth = 0;
    QChar quote;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside a string or character literal, brackets and commas are plain text. A backslash
        // takes the next character along, so an escaped quote does not end the literal.
        if (!quote.isNull()) {
            current += c;
            if (c == u'\\' && i + 1 < text.size())
                current += text[++i];
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(' || c == u'{' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u'}' || c == u']') {
            // A closing bracket at depth 0 is the call's own. Thus `2356, CaptionError, f("a, b",
            // 1)` gives three arguments, the last one whole. A call with nothing between its
            // brackets gives one empty argument, which keeps it apart from a call that does not
            // close.
            if (depth == 0) {
                arguments << current.trimmed();
                *end = i;
                return arguments;
            }
            --depth;
        } else if (c == u',' && depth == 0) {
            arguments << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    return {};
}

// The ids an argument names: a number, a constant of the file, or both ends of a?b:c.
QList<unsigned> namedIds(const QString& argument, const QHash<QString, unsigned>& constants)
{
    QStringList choices{argument};
    static const QRegularExpression choice(QStringLiteral("^[^?]*\\?([^:]*):(.*)$"));
    if (const auto m = choice.match(argument); m.hasMatch())
        choices = {m.captured(1).trimmed(), m.captured(2).trimmed()};
    QList<unsigned> ids;
    // One choice that cannot be resolved gives up the whole argument, so a call is checked for
    // both branches or not at all.
    for (const QString& c : choices) {
        bool number = false;
        const unsigned id = c.toUInt(&number);
        if (number)
            ids << id;
        else if (constants.contains(c))
            ids << constants.value(c);
        else
            return {};  // a value only the running program knows
    }
    return ids;
}

}  // namespace

QHash<unsigned, QStringList> readPackTexts(const QStringList& tsvFiles)
{
    QHash<unsigned, QStringList> texts;
    for (const QString& path : tsvFiles) {
        for (const QString& line : readText(path).split(u'\n')) {
            if (line.startsWith(u'#') || line.trimmed().isEmpty())
                continue;
            QStringList columns = line.split(u'\t');
            bool ok = false;
            const unsigned id = columns.takeFirst().toUInt(&ok);
            // The columns after the id are the translations. An id met again, in the same file or
            // a later one, replaces the earlier texts.
            if (ok)
                texts.insert(id, columns);
        }
    }
    return texts;
}

InsertScan scanMessageCalls(const QString& root, const QStringList& files, const QHash<unsigned, QStringList>& texts,
                            int (*placeholders)(const QString& text))
{
    static const QRegularExpression call(QStringLiteral("\\b(DisplayUserMessage|DisplayInfoMessage)\\s*\\("));
    static const QRegularExpression constant(
        QStringLiteral("constexpr\\s+(?:unsigned|int|long|UINT)(?:\\s+int)?\\s+(\\w+)\\s*=\\s*(\\d+)\\s*;"));
    InsertScan scan;
    for (const QString& file : files) {
        if (!file.endsWith(QLatin1String(".cpp")) && !file.endsWith(QLatin1String(".h")))
            continue;
        const QString text = readText(root + u'/' + file);
        QHash<QString, unsigned> constants;
        // Constants are gathered from the whole file before its calls are looked at.
        for (auto it = constant.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            constants.insert(m.captured(1), m.captured(2).toUInt());
        }
        for (auto it = call.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            qsizetype end = 0;
            // The pattern ends with the opening bracket, so the last matched character is where
            // the arguments start.
            const QStringList arguments = callArguments(text, m.capturedEnd() - 1, &end);
            // A declaration or definition names the parameters' types.
            if (arguments.isEmpty() || arguments[0].startsWith(QLatin1String("unsigned ")))
                continue;
            const QList<unsigned> ids = namedIds(arguments[0], constants);
            if (ids.isEmpty())
                continue;
            ++scan.checkedCalls;
            // Position of the first insert: after id, caption and box type for DisplayUserMessage,
            // after id and caption for the other. `DisplayUserMessage(TextPort, CaptionError, 0,
            // channel)` has four arguments and so one insert; with the box type left out the
            // difference is negative and counts as 0.
            const int firstInsert = m.captured(1) == QLatin1String("DisplayUserMessage") ? 3 : 2;
            const int inserts = std::max(0, int(arguments.size()) - firstInsert);
            for (unsigned id : ids) {
                // The translation with the most placeholders decides. An id that no pack holds
                // needs none and is not reported.
                int needed = 0;
                for (const QString& translation : texts.value(id))
                    needed = std::max(needed, placeholders(translation));
                if (inserts < needed)
                    scan.shortCalls.append({file, int(text.left(m.capturedStart()).count(u'\n')) + 1, id, needed, inserts});
            }
        }
    }
    return scan;
}

}  // namespace layout
