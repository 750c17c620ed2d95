#pragma once
// The error of one rule run: raised inside the run and caught at its end, never beyond.
#include <QString>

class CErrException {
public:
    CErrException() = default;
    CErrException(int code, QString message) : m_Code(code), m_Message(std::move(message)) {}
    ~CErrException() = default;

    // 0 never raised; 1 syntax, 2 bounds, 3 missing key, 4 error text, 5 characters left,
    // 6 malformed family rule.
    int code() const { return m_Code; }
    const QString& message() const { return m_Message; }

private:
    int m_Code = 0;
    QString m_Message;
};
