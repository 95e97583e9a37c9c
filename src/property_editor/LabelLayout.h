#pragma once

#include "shared/Juce.h"

/** A label's text laid out in its box in whole words: lines break only between words, a label too long for the box
    ends with an ellipsis after its last whole word, and a word wider than the box is narrowed to fit it rather than
    split. The drawn lines are the layout's lines. */
struct LabelLayout
{
    juce::TextLayout layout;

    /** What the layout holds, its lines' ranges counted in it: the lines joined by line breaks. */
    juce::String text;

    /** The text was cut or narrowed: the label shows the whole of it as its tooltip. */
    bool shortened = false;
};

/** Beyond one line, the lines share the box's height, as the framework's fitted text does (the font no smaller than 8
    pixels). */
LabelLayout layOutLabel(const juce::String& text, const juce::Font& font, juce::Colour colour, float width,
                        float height, int maximumLines);
