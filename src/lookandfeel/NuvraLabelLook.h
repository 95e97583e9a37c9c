#pragma once

#include "shared/Juce.h"

/** Draws the label as the framework's looks do, but keeps the layout of its text with the label. The framework shares
    one cache of 128 layouts among all text, and a panel shows thousands of names and values: each would be laid out
    again at every paint. */
void drawLabelWithKeptLayout(juce::Label::LookAndFeelMethods& look, juce::Graphics& g, juce::Label& label);

/** A framework look whose labels keep their layouts. */
template <typename Base>
class NuvraLabelLook : public Base
{
public:
    using Base::Base;

    void drawLabel(juce::Graphics& g, juce::Label& label) override { drawLabelWithKeptLayout(*this, g, label); }
};
