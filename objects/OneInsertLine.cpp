/*
 * Puts one insert into a message text and tells where it lies in the line. The constructor splits
 * the text once around a lone %s, so that filled only joins three pieces; OneInsertLineOf keeps
 * the split lines by text id.
 */
#include "OneInsertLine.h"

#include "LanguagePack.h"
#include "MessageFormat.h"

#include <QHash>

OneInsertLine::OneInsertLine(const QString& text) : m_text(text)
{
    const qsizetype at = text.indexOf(u'%');
    // "Copied: %s." splits into "Copied: " and "."; "100% of %s" has a second percent sign and
    // "%5s" no s right after it, so both go to the formatter.
    m_plain = at >= 0 && text.indexOf(u'%', at + 1) < 0 && at + 1 < text.size() && text[at + 1] == u's';
    if (m_plain) {
        m_before = text.left(at);
        m_after = text.mid(at + 2);
    }
}

QString OneInsertLine::filled(const QString& insert, qsizetype* at) const
{
    if (!m_plain) {
        QString line = formatMessage(m_text, {insert});
        *at = line.indexOf(insert);
        return line;
    }
    QString line;
    line.reserve(m_before.size() + insert.size() + m_after.size());
    line.append(m_before).append(insert).append(m_after);
    *at = m_before.size();
    return line;
}

QString OneInsertLine::filled(std::initializer_list<QStringView> insert, qsizetype* at) const
{
    qsizetype size = 0;
    for (const QStringView part : insert)
        size += part.size();
    if (!m_plain) {
        QString whole;
        whole.reserve(size);
        for (const QStringView part : insert)
            whole.append(part);
        return filled(whole, at);
    }
    QString line;
    line.reserve(m_before.size() + size + m_after.size());
    line.append(m_before);
    for (const QStringView part : insert)
        line.append(part);
    line.append(m_after);
    *at = m_before.size();
    return line;
}

const OneInsertLine& OneInsertLineOf(unsigned textId)
{
    // Split again only when the language changed the wording.
    static QHash<unsigned, OneInsertLine> lines;
    const QString text = loadText(textId);
    auto it = lines.find(textId);
    if (it == lines.end() || it->text() != text)
        it = lines.insert(textId, OneInsertLine(text));
    // The reference points into the hash: use it before asking for another text, which may insert
    // and move entries.
    return *it;
}
