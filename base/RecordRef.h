#pragma once
// A record handed to a record set: a pointer to a record struct together with its type,
// so the set can refuse a record of another table instead of writing past it. Built
// implicitly from any record pointer; nullptr stands for the set's current values.
#include <cstddef>
#include <type_traits>
#include <typeinfo>

class RecordRef {
public:
    RecordRef(std::nullptr_t = nullptr) {}
    template <class Record>
        requires(std::is_class_v<Record> && !std::is_const_v<Record>)
    RecordRef(Record* record) : m_record(record), m_type(record ? &typeid(Record) : nullptr)
    {
    }
    // Untyped memory cannot be checked against a definition.
    RecordRef(void*) = delete;

    explicit operator bool() const { return m_record != nullptr; }
    void* get() const { return m_record; }
    const std::type_info* type() const { return m_type; }

private:
    void* m_record = nullptr;
    const std::type_info* m_type = nullptr;
};
