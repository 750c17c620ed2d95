#pragma once
// The expression language of the address rules: statements such as #Offs=#Base*2 over the
// address fields and the scratch variables, and the integer arithmetic beneath them.
//
// Arithmetic is 32 bits wide and wraps. Intermediate values are carried as their unsigned
// 32-bit pattern, so a negative value (#Offs-#Base with a greater base) behaves as two's
// complement, and every evaluation ends: each step removes one operator or one pair of
// parentheses.
#include <QString>

#include "PcAddress.h"
#include "ProfileRuleState.h"

// Opening minus closing parentheses.
int CountParenBalance(QStringView text);

// Decimal integers, + - * / and parentheses; unbalanced parentheses give 0, a division by
// 0 leaves the left operand.
qint32 ProfileEvaluator(const QString& expression);

// "#target=expression" or a bare expression; stores into the target when it names a field
// or a scratch variable, and returns the value.
qint32 EvalProfileStatement(const QString& statement, PcAddress& pc, ProfileRuleState& state = moduleRuleState());
