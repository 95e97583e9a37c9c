/*
 * Checks XML on its way in and on its way out. Text passes one check before JUCE parses it and two
 * after, and gives null at the first that fails; a tree about to be written loses the attributes
 * and whole child elements whose names could not be read back.
 */
#include "shared/ReadableXml.h"

#include "plugin/NuvraLog.h"
#include "shared/DecoderGuards.h"

namespace
{
/** What JUCE's parser reads back, which is more than XML proper allows. */
bool isReadable(const juce::String& name)
{
    auto next = name.getCharPointer();
    while (next.isLetterOrDigit() || *next == '_' || *next == '-' || *next == ':' || *next == '.')
        ++next;

    if (name.isNotEmpty() && next.isEmpty())
        return true;

    logWarning("The name " + name.quoted() + " can't be written as XML, its data is not saved");
    return false;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseWholeXml(const juce::String& text)
{
    if (!DecoderGuards::isSafeXmlText(text))
    {
        logWarning("XML nested too deeply, or with declarations or references that we never write, is not read");
        return nullptr;
    }

    auto root = juce::parseXML(text);
    if (root == nullptr)
        return nullptr;

    if (!DecoderGuards::hasSafeBinaryAttributes(*root))
    {
        logWarning("XML whose binary data claims a size that its text can't hold is not read");
        return nullptr;
    }

    // A root with children needs its own closing tag: "<a><b/>" parses, but has no "</a", so it
    // gives null. A root without children may close itself, as "<a/>" does.
    const bool isClosed =
        text.contains("</" + root->getTagName()) || (root->getFirstChildElement() == nullptr && text.contains("/>"));
    return isClosed ? std::move(root) : nullptr;
}

void removeUnreadableNames(juce::XmlElement& element)
{
    // Backwards, because removing an attribute moves the later ones down a place.
    for (int i = element.getNumAttributes(); --i >= 0;)
        if (const auto& name = element.getAttributeName(i); !isReadable(name))
            element.removeAttribute(name.isEmpty() ? juce::Identifier() : juce::Identifier(name));

    for (auto* child = element.getFirstChildElement(); child != nullptr;)
    {
        // Fetched first, since the child may be deleted below.
        auto* next = child->getNextElement();
        if (isReadable(child->getTagName()))
            removeUnreadableNames(*child);
        else
            element.removeChildElement(child, true);
        child = next;
    }
}
