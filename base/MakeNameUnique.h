#pragma once
// The naming rule of the whole system: an object name has at most 31 characters and is
// unique within its table. A clash is resolved by counting up the trailing number of the
// name (Motor7 -> Motor8, Valve009 -> Valve010) or, without one, by appending "_0" and
// counting that (Pump -> Pump_0 -> Pump_1). The first two characters never count as the
// number (AB12 -> AB13, A1 -> A1_0); a number that outgrows 31 characters moves left,
// together with an underscore in front of it.
//
//     MakeNameUnique(nullptr, &set, name);   // against the names of set's table
//     MakeNameUnique(combo, nullptr, name);  // against the entries of a combo box
//
// With a record set, a name that exists exactly as given (letter case included) is
// counted up; the candidates are tested case-blind, as the database compares names.
// Without a record set the name is always counted (Text becomes Text_0). When no free
// name fits into 31 characters, or the table has no owner key, the name stays as given.
#include <QString>

#include <functional>

class CDaoUserRecordset;
class QComboBox;
struct NameCounterMemo;

void MakeNameUnique(QComboBox* combo, CDaoUserRecordset* set, QString& name);
// Against the names of the set's table (opened when it is not yet open).
void MakeNameUnique(CDaoUserRecordset& set, QString& name);

// One name the rule tries.
struct NameCandidate {
    const QString& text;
    // When counted: text is the stem followed by value, written with at least width
    // digits; stemKey is the stem's case key (NameCaseKey.h).
    bool counted;
    const QString& stemKey;
    int width;
    qint64 value;
};

// The counting rule alone: taken tells whether a candidate is in use. A memo (may be
// null) remembers runs of taken numbers for later calls while the names do not change.
QString MakeNameUnique(const QString& name, const std::function<bool(const NameCandidate&)>& taken,
                       NameCounterMemo* memo = nullptr);
QString MakeNameUnique(const QString& name, const std::function<bool(const QString&)>& taken);
