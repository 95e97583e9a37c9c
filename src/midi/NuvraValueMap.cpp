/*
 * Parses and queries a list of positions, each with a text and a number, and keeps a current
 * position that can be stepped round. The pairs stay in line order for lookups by position, while
 * a separate sorted list of the numbers serves the minimum and maximum. Headings and separators
 * are stored apart and come into play when a combo box is filled.
 */
#include "midi/NuvraValueMap.h"

namespace
{
constexpr const char* quoteCharacters = "\"'";

NuvraValue parsePair(const juce::String& line, int lineIndex, int previousNumber)
{
    const auto parts = juce::StringArray::fromTokens(line, "=", quoteCharacters);

    if (parts.size() == 2)
        return {parts[1].getIntValue(), parts[0]};

    if (parts.size() == 1)
        return {lineIndex, line};

    return {previousNumber, {}};
}

// A linear search, so of several pairs that match, the one at the lowest position wins.
template <typename Predicate>
int indexOfFirst(const juce::Array<NuvraValue>& values, Predicate predicate)
{
    const auto* found = std::find_if(values.begin(), values.end(), predicate);
    return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}
} // namespace

// Replaces the pairs but leaves the current position alone, unlike clear.
void NuvraValueMap::parseString(const juce::String& text)
{
    const auto lines = juce::StringArray::fromTokens(text, "\n", quoteCharacters);
    clearPairs();

    for (int i = 0; i < lines.size(); ++i)
    {
        if (lines[i].startsWith("__"))
        {
            addAdditionalData(i, lines[i]);
        }
        else
        {
            // Until the sort below, the last number is that of the pair added before this one, or
            // 0 for the first. Sorting inside the loop would break that.
            values.add(parsePair(lines[i], i, numericValues.getLast()));
            numericValues.add(values.getLast().numericValue);
        }
    }

    numericValues.sort();
}

void NuvraValueMap::copyFrom(const NuvraValueMap& other)
{
    *this = other;
}

void NuvraValueMap::clear()
{
    currentIndex = 0;
    clearPairs();
}

void NuvraValueMap::clearPairs()
{
    values.clear();
    numericValues.clear();
    additionalData.clear();
}

void NuvraValueMap::setPair(int index, int numericValue, const juce::String& text)
{
    if (index >= 0)
        values.set(index, {numericValue, text});

    // Inserting in order keeps the first and last entries the minimum and maximum.
    numericValues.addUsingDefaultSort(numericValue);
}

void NuvraValueMap::addAdditionalData(int index, const juce::String& line)
{
    // "__SECTION Osc" stores "Osc". Without the space after the keyword the text is empty, which
    // fillCombo shows as a separator.
    if (line.startsWith("__SECTION"))
        additionalData[index] = line.fromFirstOccurrenceOf("__SECTION ", false, false);
    else if (line.startsWith("__SEPARATOR"))
        additionalData[index] = {};
}

int NuvraValueMap::getIndexForValue(int numericValue) const
{
    return indexOfFirst(values, [numericValue](const auto& pair) { return pair.numericValue == numericValue; });
}

int NuvraValueMap::getMappedValue(int index) const
{
    return juce::isPositiveAndBelow(index, values.size()) ? values.getReference(index).numericValue : 0;
}

// A pair whose own number is -1 can't be told from a missing text here.
int NuvraValueMap::getMappedValue(const juce::String& text) const
{
    const int index = getNonMappedValue(text);
    return index < 0 ? -1 : getMappedValue(index);
}

int NuvraValueMap::getNonMappedValue(const juce::String& text) const
{
    return indexOfFirst(values, [&text](const auto& pair) { return pair.textRepresentation == text; });
}

// An index outside the map gives an empty text.
juce::String NuvraValueMap::getTextForIndex(int index) const
{
    return values[index].textRepresentation;
}

// Wraps from the last position to 0; from -1, which setCurrentMappedValue leaves for an unknown
// number, it also goes to 0.
void NuvraValueMap::increment()
{
    currentIndex = currentIndex < getNonMappedMax() ? currentIndex + 1 : 0;
}

// Wraps from 0 to the last position, which is -1 when the map is empty.
void NuvraValueMap::decrement()
{
    currentIndex = currentIndex > 0 ? currentIndex - 1 : getNonMappedMax();
}

void NuvraValueMap::fillCombo(juce::ComboBox& combo, bool clearFirst) const
{
    if (clearFirst)
        combo.clear();

    for (int i = 0; i < values.size(); ++i)
    {
        if (const auto heading = additionalData.find(i); heading != additionalData.end())
        {
            if (heading->second.isEmpty())
                combo.addSeparator();
            else
                combo.addSectionHeading(heading->second);
        }

        // A position without text gets no item but still uses up its id, so an id minus one is the
        // position. Ids start at 1 because a combo box takes 0 as nothing selected.
        if (const auto text = getTextForIndex(i); text.isNotEmpty())
            combo.addItem(text, i + 1);
    }
}

juce::String NuvraValueMap::toString() const
{
    juce::String text;
    text << "MAP:  mappedMax=" << getMappedMax() << ", mappedMin=" << getMappedMin() << ", values:\n";

    for (int i = 0; i < values.size(); ++i)
        text << "{" << i << "}: ( \"" << getTextForIndex(i) << "\" [" << getMappedValue(i) << "] )\n";

    return text;
}
