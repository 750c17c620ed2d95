#pragma once
// The local time a run stamps into its files; tests pin it.
#include <QDateTime>

class GeneratorClock {
public:
    virtual ~GeneratorClock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public GeneratorClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
