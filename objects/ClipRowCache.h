#pragma once
// Rows a copy has read, by table and key, kept while the copy runs. Objects that share a
// PLC variable, a function list or a variable behind a function would otherwise read it
// once for each object that uses it. Only a pass that writes nothing may keep one.
#include <QtGlobal>

#include <any>
#include <functional>
#include <unordered_map>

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

    const Answer* find(const Question& question) const
    {
        const auto it = m_answers.find(question);
        return it == m_answers.end() ? nullptr : &it->second;
    }
    void keep(const Question& question, Answer answer) { m_answers.insert_or_assign(question, std::move(answer)); }

private:
    struct Hash {
        std::size_t operator()(const Question& q) const noexcept
        {
            return std::hash<const void*>()(q.table) ^ (std::size_t(quint32(q.key)) * 0x9E3779B97F4A7C15ull)
                   ^ std::size_t(q.kind);
        }
    };
    std::unordered_map<Question, Answer, Hash> m_answers;
};
