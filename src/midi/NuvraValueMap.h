#pragma once

#include "shared/Juce.h"

#include <map>

/** One position of a value map. */
struct NuvraValue
{
    int numericValue = 0;
    juce::String textRepresentation;
};

/** Ties the positions of a control (non-mapped values) to the texts it shows and the numbers it
    sends (mapped values). It has no lock of its own.
*/
class NuvraValueMap
{
public:
    /** Reads one position a line: "text=number", or a bare text whose number is its line index.
        Lines starting with "__SECTION" and "__SEPARATOR" structure a combo box.
    */
    void parseString(const juce::String& text);
    void copyFrom(const NuvraValueMap& other);
    void clear();

    /** Replaces the pair at the index, or appends one when the index lies beyond the last. */
    void setPair(int index, int numericValue, const juce::String& text);
    void addAdditionalData(int index, const juce::String& line);

    const juce::Array<NuvraValue>& getMap() const { return values; }
    /** In ascending order. */
    const juce::Array<int>& getNumericValues() const { return numericValues; }

    int getMappedMax() const { return numericValues.getLast(); }
    int getMappedMin() const { return numericValues.getFirst(); }
    int getNonMappedMax() const { return values.size() - 1; }
    int getNonMappedMin() const { return 0; }

    /** -1 when no pair has the number. */
    int getIndexForValue(int numericValue) const;
    /** 0 for an index outside the map. */
    int getMappedValue(int index) const;
    /** -1 when no pair has the text. */
    int getMappedValue(const juce::String& text) const;
    /** -1 when no pair has the text. */
    int getNonMappedValue(const juce::String& text) const;
    juce::String getTextForIndex(int index) const;
    bool mappedValueExists(int numericValue) const { return getIndexForValue(numericValue) >= 0; }

    int getCurrentNonMappedValue() const { return currentIndex; }
    int getCurrentMappedValue() const { return getMappedValue(currentIndex); }
    juce::String getCurrentText() const { return getTextForIndex(currentIndex); }
    void setCurrentNonMappedValue(int index) { currentIndex = index; }
    void setCurrentMappedValue(int numericValue) { currentIndex = getIndexForValue(numericValue); }
    void increment();
    void decrement();

    /** Item ids are the positions plus one. */
    void fillCombo(juce::ComboBox& combo, bool clearFirst) const;
    juce::String toString() const;

private:
    void clearPairs();

    int currentIndex = 0;
    juce::Array<NuvraValue> values;
    juce::Array<int> numericValues;
    /** The section heading, or an empty text for a separator, to show before a position. */
    std::map<int, juce::String> additionalData;
};
