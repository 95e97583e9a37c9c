/*
 * Starts GoogleTest and JUCE, then runs every test inside a sandbox of its own.
 */
#include "support/TestSupport.h"

namespace
{
class SandboxPerTest : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { sandbox.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override { sandbox.reset(); }

    std::optional<Sandbox> sandbox;
};
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const juce::ScopedJuceInitialiser_GUI framework;
    // The listener list takes ownership, so nothing here deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new SandboxPerTest);
    return RUN_ALL_TESTS();
}
