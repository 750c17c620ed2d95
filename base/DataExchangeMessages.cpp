// The texts of the data exchange's own checks come from the language pack; the
// exchange itself lives below the language layer.
#include "DataExchange.h"
#include "UserMessages.h"
#include "UserPrompts.h"

namespace {

constexpr unsigned TextTooManyCharacters = 61715;

[[maybe_unused]] const bool g_reporterInstalled = [] {
    SetMaxCharsReporter([](int count) {
        DisplayUserMessage(TextTooManyCharacters, CaptionWarning, MessageBox::Ok | MessageBox::IconWarning, count);
    });
    return true;
}();

}  // namespace
