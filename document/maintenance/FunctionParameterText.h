#pragma once
// The parameter text of a function ([FktParameter]): items ended by ";", each a kind
// letter followed by the decimal id of an object ("A5;T7;K300;"), K naming a constant.
#include <QString>
#include <QStringView>

#include <functional>

struct FunctionParameterItem {
    QChar kind;    // first character of the item; null for an empty item
    long id = 0;   // the number after the kind letter (leading digits; 0 when none)
};

// Calls visit for every item in order. withUnended: whether text after the last ";" is an
// item too (the function buffer reads it, the consistency update does not).
void ForEachParameterItem(QStringView text, bool withUnended,
                          const std::function<void(const FunctionParameterItem&)>& visit);

// The number after the first character of an item or operand ("A12" -> 12, "K" -> 0).
long ParameterNumber(QStringView item);
