#pragma once
// The address rules of a protocol profile: Read rules parse the address text that the
// engineer types into the address fields, Write rules build the address text from them.
// Both are numbered keys of the section "Values<kind>" of the protocol profile.
//
// Errors are codes 0 to 6 (see CErrException.h); nothing is thrown out of these functions.
#include <QString>

#include <functional>

#include "PcAddress.h"
#include "ProfileRuleState.h"

// A run that leads back to itself stops here with code 1.
inline constexpr int MaxRulesPerRun = 10000;

// Message and caption with which a failing Write run reports (caption: a warning).
inline constexpr unsigned RuleErrorMessageId = 1171;
inline constexpr unsigned RuleErrorCaptionId = 51554;

// The host's g_DisplayUserMessage (text id, caption id, box type, three inserts); an empty
// sink (the host lacks it) shows nothing.
using ProfileMessageSink = std::function<int(unsigned textId, unsigned captionId, unsigned boxType,
                                             const QString& insert1, const QString& insert2,
                                             const QString& insert3)>;

// Runs the Read rules from startKey over input. Returns 0 when the rules consumed the whole
// input (messageOut untouched); otherwise the 1-based error position in input, with the
// message in messageOut. Error texts named by the rules come from languageSection.
int EvalProfileReadRule(const QString& startKey, const QString& input, const QString& section,
                        const QString& profilePath, PcAddress& pc, QString* messageOut,
                        const QString& languageSection, ProfileRuleState& state = moduleRuleState());

// Builds the address text into textOut. A rule error is shown through sink; textOut keeps what
// was built up to it. Returns the error code (0 when the run ended normally).
int EvalProfileWriteRule(PcAddress& pc, QString* textOut, const QString& profilePath, const QString& section,
                         const ProfileMessageSink& sink = {}, ProfileRuleState& state = moduleRuleState());
