#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

#include <unordered_map>

namespace
{
using juce::String;
using juce::StringRef;
using juce::XmlElement;

/** What all Lua values of one element share: whether it still exists, and whether Lua owns it. */
struct XmlToken
{
    std::atomic<bool> alive{true};
    bool ownedByLua = false;
    int handles = 0;
};

/** The tokens of the elements that Lua holds, by address. A parent deletes its children behind Lua's back, so every
    deletion that a binding causes first marks the whole subtree as gone. */
class XmlTokens
{
public:
    static XmlTokens& get()
    {
        static XmlTokens tokens;
        return tokens;
    }

    std::shared_ptr<XmlToken> tokenFor(const XmlElement* element)
    {
        auto& slot = tokens[element];
        auto token = slot.lock();

        if (token == nullptr)
        {
            token = std::make_shared<XmlToken>();
            slot = token;
        }

        return token;
    }

    void markGone(const XmlElement& subtree)
    {
        if (const auto found = tokens.find(&subtree); found != tokens.end())
        {
            if (const auto token = found->second.lock())
                token->alive = false;

            tokens.erase(found);
        }

        for (auto* child = subtree.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            markGone(*child);
    }

    std::recursive_mutex mutex;

private:
    std::unordered_map<const XmlElement*, std::weak_ptr<XmlToken>> tokens;
};

/** How Lua holds an element. Lua owns the elements it made until a parent takes them; it deletes an owned one when its
    last value goes. A value whose element is gone matches no argument, so using it is a Lua error. */
class XmlHandle
{
public:
    using element_type = XmlElement;

    /** For a new element. */
    explicit XmlHandle(XmlElement* newElement) : XmlHandle(newElement, true) {}

    static XmlHandle view(XmlElement* element) { return XmlHandle(element, false); }

    XmlHandle(const XmlHandle& other) : element(other.element), token(other.token) { retain(); }

    XmlHandle& operator=(const XmlHandle&) = delete;

    ~XmlHandle()
    {
        if (token == nullptr)
            return;

        const std::scoped_lock guard(XmlTokens::get().mutex);

        if (--token->handles == 0 && token->ownedByLua && token->alive)
        {
            XmlTokens::get().markGone(*element);
            delete element;
        }
    }

    XmlElement* get() const noexcept { return token != nullptr && token->alive ? element : nullptr; }

private:
    XmlHandle(XmlElement* target, bool owned) : element(target)
    {
        if (element == nullptr)
            return;

        const std::scoped_lock guard(XmlTokens::get().mutex);
        token = XmlTokens::get().tokenFor(element);
        token->ownedByLua = token->ownedByLua || owned;
        ++token->handles;
    }

    void retain()
    {
        if (token == nullptr)
            return;

        const std::scoped_lock guard(XmlTokens::get().mutex);
        ++token->handles;
    }

    XmlElement* element;
    std::shared_ptr<XmlToken> token;
};

XmlElement* get_pointer(const XmlHandle& handle)
{
    return handle.get();
}
} // namespace

namespace luabind::detail
{
/** The library takes a null object for a match: a gone element must match nothing, so that using it is an error. */
template <typename Pointee>
class pointer_holder<XmlHandle, Pointee> : public instance_holder
{
public:
    pointer_holder(XmlHandle handle, class_id dynamicId, void* dynamicPointer)
        : instance_holder(false), handle(std::move(handle)), dynamicId(dynamicId), dynamicPointer(dynamicPointer)
    {
    }

    std::pair<void*, int> get(const cast_graph& casts, class_id target) const override
    {
        auto* element = handle.get();

        if (element == nullptr)
            return {nullptr, -1};

        if (target == registered_class<XmlHandle>::id)
            return {const_cast<XmlHandle*>(&handle), 0};

        return casts.cast(element, registered_class<XmlElement>::id, target, dynamicId, dynamicPointer);
    }

    void release() override {}

private:
    XmlHandle handle;
    class_id dynamicId;
    void* dynamicPointer;
};
} // namespace luabind::detail

namespace
{
bool isWithin(const XmlElement& subtree, const XmlElement* element)
{
    if (&subtree == element)
        return true;

    for (auto* child = subtree.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        if (isWithin(*child, element))
            return true;

    return false;
}

/** A parent may take only an element that Lua owns, so no element ends up with two owners or inside itself. */
void takeFromLua(XmlElement& parent, XmlElement& child)
{
    auto& tokens = XmlTokens::get();
    const std::scoped_lock guard(tokens.mutex);
    const auto token = tokens.tokenFor(&child);

    if (!token->ownedByLua)
        throw std::invalid_argument("the element belongs to another element already");

    if (isWithin(child, &parent))
        throw std::invalid_argument("an element cannot hold itself or its own parent");

    token->ownedByLua = false;
}

void giveToLua(XmlElement& element)
{
    const std::scoped_lock guard(XmlTokens::get().mutex);
    XmlTokens::get().tokenFor(&element)->ownedByLua = true;
}

void markGone(const XmlElement& subtree)
{
    const std::scoped_lock guard(XmlTokens::get().mutex);
    XmlTokens::get().markGone(subtree);
}

XmlHandle view(XmlElement* element)
{
    return XmlHandle::view(element);
}

XmlHandle createTextElement(const String& text)
{
    return XmlHandle(XmlElement::createTextElement(text));
}

XmlHandle getFirstChildElement(const XmlElement& element)
{
    return view(element.getFirstChildElement());
}

XmlHandle getNextElement(const XmlElement& element)
{
    return view(element.getNextElement());
}

XmlHandle getNextElementWithTagName(const XmlElement& element, StringRef tag)
{
    return view(element.getNextElementWithTagName(tag));
}

XmlHandle getChildByName(const XmlElement& element, StringRef name)
{
    return view(element.getChildByName(name));
}

XmlHandle getChildElement(const XmlElement& element, int index)
{
    return view(element.getChildElement(index));
}

XmlHandle getChildByAttribute(const XmlElement& element, StringRef name, StringRef value)
{
    return view(element.getChildByAttribute(name, value));
}

XmlHandle createNewChildElement(XmlElement& element, StringRef tag)
{
    return view(element.createNewChildElement(tag));
}

XmlHandle findParentElementOf(XmlElement& element, const XmlElement* child)
{
    return view(element.findParentElementOf(child));
}

void addChildElement(XmlElement& parent, XmlElement& child)
{
    takeFromLua(parent, child);
    parent.addChildElement(&child);
}

void prependChildElement(XmlElement& parent, XmlElement& child)
{
    takeFromLua(parent, child);
    parent.prependChildElement(&child);
}

void insertChildElement(XmlElement& parent, XmlElement& child, int index)
{
    takeFromLua(parent, child);
    parent.insertChildElement(&child, index);
}

bool replaceChildElement(XmlElement& parent, XmlElement& current, XmlElement& replacement)
{
    if (!parent.containsChildElement(&current) || &current == &replacement)
        return false;

    takeFromLua(parent, replacement);
    markGone(current);
    return parent.replaceChildElement(&current, &replacement);
}

void removeChildElement(XmlElement& parent, XmlElement& child, bool shouldDelete)
{
    // The framework deletes what it is given even when it is no child.
    if (!parent.containsChildElement(&child))
        return;

    if (shouldDelete)
        markGone(child);

    parent.removeChildElement(&child, shouldDelete);

    if (!shouldDelete)
        giveToLua(child);
}

void deleteAllChildElements(XmlElement& element)
{
    for (auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        markGone(*child);

    element.deleteAllChildElements();
}

void deleteAllChildElementsWithTagName(XmlElement& element, StringRef tag)
{
    for (auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        if (child->hasTagName(tag))
            markGone(*child);

    element.deleteAllChildElementsWithTagName(tag);
}

void deleteAllTextElements(XmlElement& element)
{
    for (auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        if (child->isTextElement())
            markGone(*child);

    element.deleteAllTextElements();
}

String getStringAttribute(const XmlElement& element, StringRef name)
{
    return element.getStringAttribute(name);
}

String getStringAttributeOr(const XmlElement& element, StringRef name, const String& fallback)
{
    return element.getStringAttribute(name, fallback);
}

String getChildElementAllSubText(const XmlElement& element, StringRef name, const String& fallback)
{
    return element.getChildElementAllSubText(name, fallback);
}

XmlElement::TextFormat format(StringRef dtd, bool oneLine, bool header, StringRef encoding, int lineWrap)
{
    XmlElement::TextFormat textFormat;
    textFormat.dtd = dtd;
    textFormat.addDefaultHeader = header;
    textFormat.customEncoding = encoding;
    textFormat.lineWrapLength = lineWrap;
    return oneLine ? textFormat.singleLine() : textFormat;
}

String createDocument(const XmlElement& element, StringRef dtd, bool oneLine, bool header, StringRef encoding,
                      int lineWrap)
{
    return element.toString(format(dtd, oneLine, header, encoding, lineWrap));
}

bool writeToFile(const XmlElement& element, const juce::File& file, StringRef dtd, StringRef encoding, int lineWrap)
{
    return element.writeTo(file, format(dtd, false, true, encoding, lineWrap));
}

/** No Lua value is an output stream, so this matches no call. */
void writeToStream(const XmlElement&, juce::OutputStream&, StringRef, bool, bool, StringRef, int) {}

bool isEquivalentTo(const XmlElement& element, const XmlElement* other, bool ignoreOrder)
{
    return element.isEquivalentTo(other, ignoreOrder);
}

bool containsChildElement(const XmlElement& element, const XmlElement* child)
{
    return element.containsChildElement(child);
}

/** Only nil can be given for the input source. */
void setInputSource(juce::XmlDocument& document, LuaNil)
{
    document.setInputSource(nullptr);
}
} // namespace

void registerXml(lua_State* state)
{
    using juce::Identifier;
    using juce::XmlDocument;
    using luabind::constructor;
    using luabind::dependency;
    using luabind::result;

    const auto keepsOwner = dependency(result, _1);

    luabind::class_<XmlDocument> document("XmlDocument");
    document.def(constructor<const String&>())
        .def(constructor<const juce::File&>())
        .def("getLastParseError", bindable(&XmlDocument::getLastParseError))
        .def("setInputSource", setInputSource)
        .def("setEmptyTextElementsIgnored", bindable(&XmlDocument::setEmptyTextElementsIgnored));

    luabind::class_<XmlElement, XmlHandle> element("XmlElement");
    element.def(constructor<const String&>())
        .def(constructor<const XmlElement&>())
        .def(constructor<LuaText>())
        .scope[luabind::def("createTextElement", createTextElement)]
        .def("getTagName", bindable(&XmlElement::getTagName))
        .def("getNamespace", bindable(&XmlElement::getNamespace))
        .def("getTagNameWithoutNamespace", bindable(&XmlElement::getTagNameWithoutNamespace))
        .def("getText", bindable(&XmlElement::getText))
        .def("getAllSubText", bindable(&XmlElement::getAllSubText))
        .def("hasTagName", bindable(&XmlElement::hasTagName))
        .def("hasTagNameIgnoringNamespace", bindable(&XmlElement::hasTagNameIgnoringNamespace))
        .def("hasAttribute", bindable(&XmlElement::hasAttribute))
        .def("getNumAttributes", bindable(&XmlElement::getNumAttributes))
        .def("getNumChildElements", bindable(&XmlElement::getNumChildElements))
        .def("getAttributeName", bindable(&XmlElement::getAttributeName))
        .def("getAttributeValue", bindable(&XmlElement::getAttributeValue))
        .def("getStringAttribute", getStringAttribute)
        .def("getStringAttribute", getStringAttributeOr)
        .def("getChildElementAllSubText", getChildElementAllSubText)
        .def("compareAttribute", bindable(&XmlElement::compareAttribute))
        .def("getIntAttribute", bindable(&XmlElement::getIntAttribute))
        .def("getDoubleAttribute", bindable(&XmlElement::getDoubleAttribute))
        .def("getBoolAttribute", bindable(&XmlElement::getBoolAttribute))
        .def("setAttribute",
             static_cast<void (XmlElement::*)(const Identifier&, const String&)>(&XmlElement::setAttribute))
        .def("setAttribute", static_cast<void (XmlElement::*)(const Identifier&, int)>(&XmlElement::setAttribute))
        .def("setAttribute", static_cast<void (XmlElement::*)(const Identifier&, double)>(&XmlElement::setAttribute))
        .def("removeAttribute", bindable(&XmlElement::removeAttribute))
        .def("removeAllAttributes", bindable(&XmlElement::removeAllAttributes))
        .def("deleteAllChildElements", deleteAllChildElements)
        .def("deleteAllTextElements", deleteAllTextElements)
        .def("deleteAllChildElementsWithTagName", deleteAllChildElementsWithTagName)
        .def("getFirstChildElement", getFirstChildElement, keepsOwner)
        .def("getNextElement", getNextElement, keepsOwner)
        .def("getNextElementWithTagName", getNextElementWithTagName, keepsOwner)
        .def("getChildByName", getChildByName, keepsOwner)
        .def("getChildElement", getChildElement, keepsOwner)
        .def("getChildByAttribute", getChildByAttribute, keepsOwner)
        .def("createNewChildElement", createNewChildElement, keepsOwner)
        .def("findParentElementOf", findParentElementOf, keepsOwner)
        .def("addChildElement", addChildElement)
        .def("prependChildElement", prependChildElement)
        .def("insertChildElement", insertChildElement)
        .def("replaceChildElement", replaceChildElement)
        .def("removeChildElement", removeChildElement)
        .def("containsChildElement", containsChildElement)
        .def("isTextElement", bindable(&XmlElement::isTextElement))
        .def("setText", bindable(&XmlElement::setText))
        .def("addTextElement", bindable(&XmlElement::addTextElement))
        .def("isEquivalentTo", isEquivalentTo)
        .def("createDocument", createDocument)
        .def("writeToFile", writeToFile)
        .def("writeToStream", writeToStream);

    luabind::module(state)[document, element];
}
