#pragma once
// What the Read and the Write run share: reading rule keys, named operands, the comparison
// and family rules, and selecting the next rule. Internal to the engine.
#include <QString>

#include "CErrException.h"
#include "PcAddress.h"
#include "ProfileFile.h"
#include "ProfileRuleState.h"

class ProfileRuleRun {
public:
    ProfileRuleRun(const ProfileFile& profile, const QString& section, PcAddress& pc, ProfileRuleState& state)
        : m_profile(profile), m_section(section), m_pc(pc), m_state(state)
    {
    }

    // The rule under key; code 3 when missing or empty, code 1 once MaxRulesPerRun ran.
    QString readRule(const QString& key);
    // An operand or statement that begins with "C" names a key of the section: its value.
    QString resolveNamed(const QString& text) const;
    qint32 evaluate(const QString& operandOrStatement);

    // Each returns the number of the next rule as digits ("" ends the run).
    QString comparisonRule(const QString& key, const QString& rule);
    QString familyRule(const QString& key, const QString& rule) const;

    [[noreturn]] static void syntaxError(const QString& key, const QString& rule);
    // The digits a target starts with, leading zeros dropped; "" for 0 and for no number.
    static QString targetNumber(QStringView target);
    static bool startsWithDigit(QStringView text);

    const ProfileFile& profile() const { return m_profile; }
    const QString& section() const { return m_section; }
    PcAddress& pc() { return m_pc; }
    ProfileRuleState& state() { return m_state; }

private:
    const ProfileFile& m_profile;
    const QString& m_section;
    PcAddress& m_pc;
    ProfileRuleState& m_state;
    int m_rulesRun = 0;
};
