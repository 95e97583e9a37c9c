#include "dialogs/NuvraMIDICalculator.h"

#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraManagerWindowManager.h"

namespace
{
int readBinary(const juce::String& token)
{
    juce::BigInteger bits;
    bits.parseString(token, 2);
    return static_cast<int>(bits.getBitRangeAsInt(0, 8));
}

juce::String writeBinary(int value)
{
    return juce::BigInteger(static_cast<juce::int64>(value)).toString(2, 8);
}

struct Notation
{
    const char* name;
    const char* initialText;
    float fontHeight;
    int boxHeight;
    int (*read)(const juce::String& token);
    juce::String (*write)(int value);
};

const Notation notations[] = {
    {"Hexadecimal", "F0", 24.0f, 32, [](const juce::String& token) { return token.getHexValue32(); },
     [](int value) { return juce::String::toHexString(value).paddedLeft('0', 3); }},
    {"Binary", "11110000", 16.0f, 64, readBinary, writeBinary},
    {"Decimal", "240", 24.0f, 32, [](const juce::String& token) { return token.getIntValue(); },
     [](int value) { return juce::String::formatted("%.3d", value); }}};
} // namespace

NuvraMIDICalculator::NuvraMIDICalculator(NuvraManager& manager)
{
    const auto typeface = manager.getFontManager().getDefaultMonospacedFontName();

    for (size_t i = 0; i < boxes.size(); ++i)
    {
        labels[i].setText(notations[i].name, juce::dontSendNotification);
        labels[i].setFont(24.0f);
        addAndMakeVisible(labels[i]);

        boxes[i].setName(notations[i].name);
        boxes[i].setFont({typeface, notations[i].fontHeight, juce::Font::plain});
        boxes[i].setText(notations[i].initialText, false);
        boxes[i].onTextChange = [this, i] { convertFrom(i); };
        addAndMakeVisible(boxes[i]);
    }

    boxes[1].setMultiLine(true);
    setSize(400, 256);
}

juce::uint8 NuvraMIDICalculator::getType()
{
    return NuvraManagerWindowManager::MIDICalculator;
}

void NuvraMIDICalculator::paint(juce::Graphics& g)
{
    // The labels take their colour from the scheme, so they need its background and not the window's fixed one.
    g.fillAll(findColour(juce::ResizableWindow::backgroundColourId));
}

void NuvraMIDICalculator::resized()
{
    auto area = getLocalBounds().reduced(8);

    for (size_t i = 0; i < boxes.size(); ++i)
    {
        labels[i].setBounds(area.removeFromTop(32).withSize(150, 24));
        boxes[i].setBounds(area.removeFromTop(notations[i].boxHeight));
        area.removeFromTop(8);
    }
}

void NuvraMIDICalculator::convertFrom(size_t source)
{
    const auto tokens = juce::StringArray::fromTokens(boxes[source].getText(), " ;:\t", "\"'");

    for (size_t target = 0; target < boxes.size(); ++target)
    {
        if (target == source)
            continue;

        juce::StringArray values;

        for (const auto& token : tokens)
            values.add(notations[target].write(notations[source].read(token)));

        boxes[target].setText(values.joinIntoString(" "), false);
    }
}
