#pragma once
// Rows a copy has read, by table and key, kept while the copy runs. Objects that share a
// PLC variable, a function list or a variable behind a function would otherwise read it
// once for each object that uses it. Only a pass that writes nothing may keep one.
#include <QHash>
#include <QtGlobal>

#include <any>
#include <vector>

class ClipRowCache {
public:
    // What one lookup answered: its return code and, when it found rows, the row or rows.
    struct Answer {
        int rc = 0;
        std::any rows;
    };
    // What was asked: a table (or another tag that tells the kind of question apart), a
    // key, and which question about them.
    struct Question {
        const void* table = nullptr;
        qint32 key = 0;
        int kind = 0;
        bool operator==(const Question&) const = default;
    };

    // Valid until the next keep().
    const Answer* find(const Question& question) const
    {
        const int topic = topicOf(question);
        if (topic < 0)
            return nullptr;
        const auto it = m_answers.constFind(slot(topic, question.key));
        return it == m_answers.cend() ? nullptr : &it.value();
    }
    void keep(const Question& question, Answer answer)
    {
        int topic = topicOf(question);
        if (topic < 0) {
            topic = int(m_topics.size());
            m_topics.push_back({question.table, question.kind});
        }
        // Moved in: insert() would copy the answer, rows and all.
        m_answers.emplace(slot(topic, question.key), std::move(answer));
    }
    qsizetype size() const { return m_answers.size(); }
    void reserve(qsizetype answers) { m_answers.reserve(answers); }

private:
    // A copy asks about a handful of tables: the table and question are looked up in a short
    // list, and the answers are found by one number.
    struct Topic {
        const void* table;
        int kind;
    };
    int topicOf(const Question& question) const
    {
        for (std::size_t i = 0; i < m_topics.size(); ++i) {
            if (m_topics[i].table == question.table && m_topics[i].kind == question.kind)
                return int(i);
        }
        return -1;
    }
    static quint64 slot(int topic, qint32 key) { return (quint64(quint32(topic)) << 32) | quint32(key); }

    std::vector<Topic> m_topics;
    QHash<quint64, Answer> m_answers;
};
