#include "FormatMismatch.h"
#include "LeftoverGlobals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Watched {
    const char* name;
    std::function<std::string()> value;
    std::string before;
};

std::vector<Watched>& watched()
{
    static std::vector<Watched> list;
    return list;
}

class LeftoverCheck final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        for (Watched& w : watched())
            w.before = w.value();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (Watched& w : watched()) {
            const std::string after = w.value();
            if (after != w.before)
                ADD_FAILURE() << "the test left " << w.name << " changed: " << w.before << " before, " << after
                              << " after";
        }
    }
};

// Every text the program formats is shown with all its inserts: a placeholder left without
// one (or with one of the wrong kind) fails the test that made it, in every test binary. Weak,
// because a binary without the text layer has no formatter to watch.
void failOnRawPlaceholder(const QString& format, const QString& placeholder)
{
    ADD_FAILURE() << "a text keeps the raw placeholder " << placeholder.toStdString() << ": \""
                  << format.toStdString() << "\"";
}

}  // namespace

FormatMismatchObserver setFormatMismatchObserver(FormatMismatchObserver observer) __attribute__((weak));

LeftoverGlobal::LeftoverGlobal(const char* name, std::function<std::string()> value)
{
    watched().push_back({name, std::move(value), {}});
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (setFormatMismatchObserver)
        setFormatMismatchObserver(&failOnRawPlaceholder);
    if (!watched().empty())
        ::testing::UnitTest::GetInstance()->listeners().Append(new LeftoverCheck);
    return RUN_ALL_TESTS();
}
