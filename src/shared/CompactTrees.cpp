#include "shared/CompactTrees.h"

#include <string_view>
#include <unordered_map>

namespace
{
class TextPool
{
public:
    void share(juce::ValueTree& tree)
    {
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            // The value is the same text, so the tree need not hear of it: it is exchanged in place.
            if (auto* value = const_cast<juce::var*>(tree.getPropertyPointer(tree.getPropertyName(i)));
                value != nullptr && value->isString())
                *value = shared(*value);
        }

        for (auto child : tree)
            share(child);
    }

private:
    const juce::var& shared(const juce::var& value)
    {
        const auto& text = value.toString();
        const std::string_view key(text.toRawUTF8(), text.getNumBytesAsUTF8());
        if (const auto found = texts.find(key); found != texts.end())
            return found->second;

        // A copy of its own: the reader's text lies among the reader's elements, which go once the tree is made,
        // and a text that stayed there would keep their memory from the system.
        juce::var copy(juce::String(juce::CharPointer_UTF8(key.data()), juce::CharPointer_UTF8(key.data() + key.size())));
        const auto& kept = copy.toString();
        return texts.emplace(std::string_view(kept.toRawUTF8(), key.size()), std::move(copy)).first->second;
    }

    std::unordered_map<std::string_view, juce::var> texts;
};
} // namespace

void shareRepeatedTexts(juce::ValueTree& tree)
{
    TextPool().share(tree);
}

juce::ValueTree compactCopy(const juce::ValueTree& tree)
{
    if (!tree.isValid())
        return {};

    juce::ValueTree copy(tree.getType());
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName(i);
        copy.setProperty(name, tree[name], nullptr);
    }

    for (const auto& child : tree)
        copy.appendChild(compactCopy(child), nullptr);

    return copy;
}
