/*
 * Paints the same label with the framework's look and with NuvraLabelLook on top of that look, and
 * allows no differing pixel. The look under test and the labels live through a whole test, so a
 * layout kept from an earlier paint and used when it no longer fits shows up as a difference.
 */
#include "lookandfeel/NuvraLabelLook.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

namespace
{
// Gives the label the look just for this paint and takes it away again, so that the two looks can
// take turns on one label.
juce::Image paintWith(juce::LookAndFeel& look, juce::Label& label)
{
    label.setLookAndFeel(&look);
    juce::Image picture(juce::Image::ARGB, label.getWidth(), label.getHeight(), true);
    juce::Graphics g(picture);
    // An opaque ground gives the edges of the letters and see-through colours something definite
    // to blend with.
    g.fillAll(juce::Colours::darkgrey);
    label.paintEntireComponent(g, false);
    label.setLookAndFeel(nullptr);
    return picture;
}

/** One change to the label after its first paint. */
struct Step
{
    const char* name;
    std::function<void(juce::Label&)> apply;
};
} // namespace

TEST(LabelLook, DrawsEveryLabelAsTheFrameworkDoesAndLaysItOutAgainAfterEachChange)
{
    juce::LookAndFeel_V4 framework;
    NuvraLabelLook<juce::LookAndFeel_V4> keeping;

    // The steps add up: each one changes the label as the steps before left it, so their order
    // matters. "narrower", for instance, squeezes the two lines in the bold font. The unchanged
    // second paint is where a kept layout can be used as it is; most later steps alter something
    // that the layout or the drawing depends on.
    const Step steps[] = {
        {"first paint", [](juce::Label&) {}},
        {"again, unchanged", [](juce::Label&) {}},
        {"a new text", [](juce::Label& l) { l.setText("osc 2 fine tune", juce::dontSendNotification); }},
        {"too long to fit", [](juce::Label& l) { l.setText("filter envelope amount", juce::dontSendNotification); }},
        {"two lines", [](juce::Label& l) { l.setText("cut\noff", juce::dontSendNotification); }},
        {"a new font", [](juce::Label& l) { l.setFont(juce::Font(17.0f, juce::Font::bold)); }},
        {"narrower", [](juce::Label& l) { l.setSize(31, l.getHeight()); }},
        {"taller", [](juce::Label& l) { l.setSize(l.getWidth(), 40); }},
        {"right-justified", [](juce::Label& l) { l.setJustificationType(juce::Justification::centredRight); }},
        {"no squeezing", [](juce::Label& l) { l.setMinimumHorizontalScale(1.0f); }},
        {"a new border",
         [](juce::Label& l) {
             // Top, left, bottom, right: the label is 31 by 40 by now, which leaves 22 by 34 for
             // the text.
             l.setBorderSize({4, 9, 2, 0});
         }},
        {"disabled", [](juce::Label& l) { l.setEnabled(false); }},
        {"empty", [](juce::Label& l) { l.setText({}, juce::dontSendNotification); }},
        {"text back", [](juce::Label& l) { l.setText("res", juce::dontSendNotification); }},
        {"coloured",
         [](juce::Label& l)
         {
             // Set while the label is still disabled, so the colours are first seen dimmed and
             // then, a step later, at full strength.
             l.setColour(juce::Label::textColourId, juce::Colours::orange);
             l.setColour(juce::Label::backgroundColourId, juce::Colours::navy);
             l.setColour(juce::Label::outlineColourId, juce::Colours::red);
         }},
        {"enabled again", [](juce::Label& l) { l.setEnabled(true); }},
        {"a faint outline",
         [](juce::Label& l) { l.setColour(juce::Label::outlineColourId, juce::Colour(0x30ffffff)); }},
    };

    juce::Label label;
    label.setText("cutoff", juce::dontSendNotification);
    label.setSize(64, 18);

    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.apply(label);
        const auto expected = paintWith(framework, label);
        EXPECT_EQ(Pictures::countDiffering(paintWith(keeping, label), expected), 0);
    }
}

TEST(LabelLook, TwoLabelsOfOneLookKeepTheirOwnLayouts)
{
    // The V3 look as the base this time; the reference has to be the same one.
    NuvraLabelLook<juce::LookAndFeel_V3> keeping;
    juce::LookAndFeel_V3 framework;

    // The labels differ in nothing but their text, so a layout handed to the wrong one draws the
    // wrong word.
    juce::Label a, b;
    a.setText("attack", juce::dontSendNotification);
    b.setText("release", juce::dontSendNotification);
    for (auto* label : {&a, &b})
        label->setSize(60, 16);

    // In the second round each label is painted after the other has been, so a layout kept for one
    // must not have been replaced by the other's.
    for (int round = 0; round < 2; ++round)
        for (auto* label : {&a, &b})
        {
            SCOPED_TRACE(label->getText() + " " + juce::String(round));
            EXPECT_EQ(Pictures::countDiffering(paintWith(keeping, *label), paintWith(framework, *label)), 0);
        }
}
