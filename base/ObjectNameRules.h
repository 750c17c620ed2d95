#pragma once
// The naming rules of object names, shared by the object-name combo box and the
// in-place rename of the object lists: a name is trimmed; it must not be empty, must
// not begin like a number and must not hold "," ";" "'" or a control character. Where a
// constant is allowed, a text that begins like a number is read as one instead.
#include <QString>

inline constexpr unsigned TextNameUsed = 51210;
inline constexpr unsigned TextNameStartsLikeValue = 51221;
inline constexpr unsigned TextNameBadCharacter = 51222;
inline constexpr unsigned TextNameEmpty = 51224;

struct NameRuleResult {
    unsigned message = 0;  // 0 valid, else the text that says why not
    QString name;          // the trimmed name
    long id = -1;          // 0 for an accepted empty name, -2 for a constant, else -1
    double value = 0;      // the constant when id is -2
};

NameRuleResult CheckNameRules(const QString& name, bool allowEmpty, bool allowValue);

// A constant as the runtime's atof reads it, in the C locale: the longest leading number,
// "D" or "d" standing for the exponent mark; 0 when the text does not begin with one.
double ReadConstant(const QString& text);
