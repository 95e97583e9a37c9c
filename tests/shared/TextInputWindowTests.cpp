#include "shared/NuvraDialogs.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

TEST(TextInputWindow, ShowsItsQuestionTextBoxAndButtonsInEachScheme)
{
    for (const auto& scheme : Pictures::schemes)
    {
        SCOPED_TRACE(scheme.toStdString());

        // Made under the scheme's look, as the box takes its colours when it is built.
        juce::LookAndFeel_V4 look(scheme == "Dark" ? juce::LookAndFeel_V4::getDarkColourScheme()
                                                   : juce::LookAndFeel_V4::getLightColourScheme());
        juce::LookAndFeel::setDefaultLookAndFeel(&look);

        auto box = NuvraDialogs::createTextInputWindow({{"Patch name",
                                                         "Name the patch before it is sent",
                                                         {"OK", "Cancel"},
                                                         juce::MessageBoxIconType::QuestionIcon},
                                                        "Init Patch",
                                                        "Name:",
                                                        false});

        ASSERT_NE(box->getTextEditor("userInput"), nullptr);
        EXPECT_EQ(box->getTextEditorContents("userInput"), "Init Patch");
        EXPECT_EQ(box->getNumButtons(), 2);

        const auto image = Pictures::render(*box, "text-input-window-" + scheme, Pictures::backgroundOf(scheme));
        const auto background = look.findColour(juce::AlertWindow::backgroundColourId);
        const auto text = look.findColour(juce::TextEditor::textColourId);

        // The box's background down its right edge, and the initial text drawn in the text box. The left edge
        // holds the question icon, whose reach follows the layout, and so the fonts and the screen's work area.
        const juce::Rectangle<int> edge(image.getWidth() - 6, 6, 3, image.getHeight() - 12);
        EXPECT_EQ(Pictures::countNear(image, edge, background), edge.getWidth() * edge.getHeight());
        EXPECT_THAT(image.getPixelAt(image.getWidth() - 5, image.getHeight() / 2), IsNearColour(background));
        const auto editor = box->getTextEditor("userInput")->getBounds();
        EXPECT_GT(Pictures::countNear(image, editor.withWidth(editor.getWidth() / 3), text, 60), 20);
        EXPECT_EQ(Pictures::countNear(image, editor.withTrimmedLeft(editor.getWidth() / 2).reduced(0, 4), text, 60), 0);

        box.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
}
