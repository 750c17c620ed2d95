#include "LanguagePack.h"

#include "QtTranslations.h"

#include <QFile>

#include <atomic>
#include <mutex>

namespace {

QString unescape(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const QChar c = s[++i];
        if (c == u'n')
            out += u'\n';
        else if (c == u't')
            out += u'\t';
        else if (c == u'r')
            out += u'\r';
        else
            out += c;
    }
    return out;
}

std::mutex g_packMutex;
std::shared_ptr<const LanguagePack> g_pack = std::make_shared<LanguagePack>();

}  // namespace

bool LanguagePack::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open the language pack %1: %2").arg(path, file.errorString());
        return false;
    }
    m_path = path;
    m_fileVersion.clear();
    m_comments.clear();
    m_qtLanguage.clear();
    m_texts.clear();
    const QString content = QString::fromUtf8(file.readAll());
    int lineNumber = 0;
    for (QStringView line : QStringView(content).split(u'\n')) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab > 0) {
            bool ok = false;
            const unsigned id = line.left(tab).toUInt(&ok);
            if (ok) {
                m_texts.insert(id, unescape(line.mid(tab + 1)));
                continue;
            }
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0) {
            const QStringView key = line.left(eq).trimmed();
            if (key.compare(u"FileVersion", Qt::CaseInsensitive) == 0) {
                m_fileVersion = line.mid(eq + 1).trimmed().toString();
                continue;
            }
            if (key.compare(u"Comments", Qt::CaseInsensitive) == 0) {
                m_comments = line.mid(eq + 1).trimmed().toString();
                continue;
            }
            if (key.compare(u"QtLanguage", Qt::CaseInsensitive) == 0) {
                m_qtLanguage = line.mid(eq + 1).trimmed().toString();
                continue;
            }
        }
        if (error)
            *error = QStringLiteral("%1, line %2: not a text line").arg(path).arg(lineNumber);
        return false;
    }
    return true;
}

std::shared_ptr<const LanguagePack> currentLanguagePack()
{
    std::lock_guard lock(g_packMutex);
    return g_pack;
}

void setCurrentLanguagePack(std::shared_ptr<const LanguagePack> pack)
{
    QString qtLanguage;
    {
        std::lock_guard lock(g_packMutex);
        g_pack = pack ? std::move(pack) : std::make_shared<LanguagePack>();
        qtLanguage = g_pack->qtLanguage();
    }
    useQtTranslations(qtLanguage);
}

QString loadText(unsigned id, bool* found)
{
    const auto pack = currentLanguagePack();
    const bool has = pack->contains(id);
    if (found)
        *found = has;
    return has ? pack->text(id) : QString();
}
