#pragma once

#include <cstdio>
#include <functional>
#include <gmock/gmock.h>
#include <string>

/** For cases that crashed the process once: EXPECT_EXIT(ChildRun::report(body), ChildRun::endedWith(text)...).
    The body runs in a child process, which runs the test afresh up to that point (the thread-safe death test
    style: the framework's threads are there as in the parent), so a crash fails the one case. */
namespace ChildRun
{
inline void useFreshChildren()
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
}

/** Writes "outcome: <what the body gives>" to the error stream and ends the child at once: its panel is not torn
    down, so nothing reports the objects it leaves. */
[[noreturn]] inline void report(const std::function<std::string()>& body)
{
    const auto outcome = body();
    std::fprintf(stderr, "\noutcome: %s\n", outcome.c_str());
    std::fflush(stderr);
    std::_Exit(0);
}

/** The child's error stream holds the outcome and no sanitizer report. */
inline testing::Matcher<const std::string&> endedWith(const std::string& outcome)
{
    return testing::AllOf(testing::HasSubstr("outcome: " + outcome), testing::Not(testing::HasSubstr("Sanitizer")),
                          testing::Not(testing::HasSubstr("runtime error:")));
}
} // namespace ChildRun

#define EXPECT_CHILD_OUTCOME(body, outcome)                                                                            \
    EXPECT_EXIT(ChildRun::report(body), testing::ExitedWithCode(0), ChildRun::endedWith(outcome))
