/*
 * Holds the module's one rule state, created on the first call and kept until exit.
 */
#include "ProfileRuleState.h"

ProfileRuleState& moduleRuleState()
{
    static ProfileRuleState state;
    return state;
}
