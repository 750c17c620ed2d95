#include "PasteMemory.h"

#include "CaseBlindLookup.h"
#include "PathJoin.h"

namespace {

constexpr int ValueBuffer = 254;

// A read's value: blanks around it and one pair of enclosing quotes dropped, cut to the
// buffer.
QString asRead(const QString& value)
{
    QStringView v = QStringView(value).trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    v = v.left(ValueBuffer - 1);
    // Most values read as they were written: they share the text.
    return v.size() == value.size() ? value : v.toString();
}

// The id of a key that a read of "ID_%d" finds (keys are compared letter case aside);
// false for every other key.
bool idOfKey(QStringView key, qint32* id)
{
    if (key.size() < 4 || (key[0] != u'I' && key[0] != u'i') || (key[1] != u'D' && key[1] != u'd') || key[2] != u'_')
        return false;
    const QStringView digits = key.mid(3);
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    // Only the one spelling "%d" writes.
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()
        || digits != QString::number(value))
        return false;
    *id = qint32(value);
    return true;
}

QString keyOf(qint32 id) { return QStringLiteral("ID_") + QString::number(id); }

}  // namespace

PasteMemory::PasteMemory(const QString& projectFolder)
{
    const QString found = findCaseBlind(projectFolder, QStringLiteral("Project.ini"));
    m_path = found.isEmpty() ? joinPath(projectFolder, QStringLiteral("Project.ini")) : found;
    m_batch = std::make_unique<PrivateProfile::Batch>(PrivateProfile(m_path));
}

PasteMemory::~PasteMemory() = default;

PasteMemory::Section& PasteMemory::section(const QString& name)
{
    if (m_last && m_last->name == name)
        return *m_last;
    if (Section* known = m_byName.value(name))
        return *(m_last = known);
    // Sections are named letter case aside: one spelled otherwise is the same section.
    const QString folded = name.toCaseFolded();
    for (Section& s : m_sections)
        if (s.name.toCaseFolded() == folded) {
            m_byName.insert(name, &s);
            return s;
        }
    Section& made = m_sections.emplace_back();
    made.name = name;
    m_byName.insert(name, &made);
    return *(m_last = &made);
}

QString PasteMemory::value(const QString& name, qint32 id)
{
    Section& s = section(name);
    if (const auto it = s.set.constFind(id); it != s.set.constEnd())
        return asRead(*it);
    if (!s.read) {
        s.read = true;
        m_batch->scanSection(
            s.name, [](QStringView) { return true; },
            [&s](const QString& key, const QString& value) {
                qint32 keyId = 0;
                if (idOfKey(key, &keyId) && !s.stored.contains(keyId))
                    s.stored.insert(keyId, value.left(ValueBuffer - 1));
                return true;
            });
    }
    return s.stored.value(id);
}

void PasteMemory::setValue(const QString& name, qint32 id, const QString& value)
{
    Section& s = section(name);
    Step step{&s, id, true, QString()};
    auto it = s.set.find(id);
    if (it != s.set.end()) {
        step.first = false;
        step.before = std::move(*it);
        *it = value;
    } else {
        s.set.insert(id, value);
        m_order.emplace_back(&s, id);
    }
    m_journal.push_back(std::move(step));
}

void PasteMemory::rollback(std::size_t mark)
{
    while (m_journal.size() > mark) {
        Step step = std::move(m_journal.back());
        m_journal.pop_back();
        if (step.first) {
            step.section->set.remove(step.id);
            m_order.pop_back();
        } else {
            step.section->set.insert(step.id, std::move(step.before));
        }
    }
}

bool PasteMemory::commit()
{
    for (const auto& [s, id] : m_order)
        m_batch->writeString(s->name, keyOf(id), *s->set.constFind(id));
    m_order.clear();
    m_journal.clear();
    // The batch holds every value now: a later read reads the sections again.
    for (Section& s : m_sections) {
        s.read = false;
        s.stored.clear();
        s.set.clear();
    }
    return m_batch->commit();
}
