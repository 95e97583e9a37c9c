/*
 * Keeps an ordered list of looks that components offer, and derives from it one process-wide
 * default look and one look per instance. An offer is a snapshot of a look's kind, colour scheme
 * and alert flag. After each edit of the list, its last entry shapes the process default, and an
 * instance's own last entry shapes that instance's look. A shared registry owns the looks made
 * here and records the windows given one, so that a later change reaches them. A look is taken off
 * the framework or off the recorded windows before it is destroyed.
 */
#include "lookandfeel/NuvraDefaultLooks.h"

#include "lookandfeel/NuvraAlertLook.h"

#include <optional>
#include <utility>

namespace
{
enum class Kind
{
    v1,
    v2,
    v3,
    v4
};

// The list holds at most one of these per owner, ordered from oldest to newest, so the back is the
// offer in force for the process.
struct Offer
{
    // Only compared as an address, never followed. An owner has to withdraw before it goes, or its
    // entry keeps its rank in the list.
    const juce::Component* owner;
    const void* instance;
    Kind kind;
    // Empty when the offered look is not a V4; takeOn then leaves the colours alone.
    std::optional<juce::LookAndFeel_V4::ColourScheme> scheme;
    bool nativeAlerts;
};

struct InstanceLook
{
    const void* instance;
    Kind kind;
    // Held by pointer so that the look keeps its address when the vector moves its entries: the
    // windows hold that address.
    std::unique_ptr<juce::LookAndFeel> look;
};

struct GivenWindow
{
    const void* instance;
    // Turns null when the window is deleted, which is how forgetDeletedWindows finds stale
    // entries.
    juce::Component::SafePointer<juce::Component> window;
};

struct Registry
{
    std::vector<Offer> offers;
    std::unique_ptr<juce::LookAndFeel> look;
    // Means something only while look is set, so look is tested first.
    Kind kind = Kind::v4;
    bool replacementPosted = false;

    std::vector<InstanceLook> instanceLooks;
    std::vector<GivenWindow> windows;
};

Registry& registry()
{
    static Registry shared;
    return shared;
}

Kind kindOf(juce::LookAndFeel& look)
{
    // The framework's looks derive from each other: V1 and V3 from V2, V4 from V3.
    if (dynamic_cast<juce::LookAndFeel_V4*>(&look) != nullptr)
        return Kind::v4;
    if (dynamic_cast<juce::LookAndFeel_V1*>(&look) != nullptr)
        return Kind::v1;
    if (dynamic_cast<juce::LookAndFeel_V3*>(&look) != nullptr)
        return Kind::v3;
    // V2 itself, and any look outside the classes tested above, ends here.
    return Kind::v2;
}

std::unique_ptr<juce::LookAndFeel> makeLook(Kind kind)
{
    // The default look draws the alerts.
    switch (kind)
    {
    case Kind::v1: return std::make_unique<NuvraAlertLook<juce::LookAndFeel_V1>>();
    case Kind::v2: return std::make_unique<NuvraAlertLook<juce::LookAndFeel_V2>>();
    case Kind::v3: return std::make_unique<NuvraAlertLook<juce::LookAndFeel_V3>>();
    case Kind::v4: break;
    }
    return std::make_unique<NuvraAlertLook<juce::LookAndFeel_V4>>();
}

/** Whether anything that draws changed. */
bool takeOn(juce::LookAndFeel& look, const Offer& offer)
{
    // Stays false when the scheme is already equal, so a refresh that alters no colour sends no
    // look change to the windows.
    bool changed = false;
    if (auto* v4 = dynamic_cast<juce::LookAndFeel_V4*>(&look); v4 != nullptr && offer.scheme.has_value())
        if (!(v4->getCurrentColourScheme() == *offer.scheme))
        {
            v4->setColourScheme(*offer.scheme);
            changed = true;
        }

    // Set on every call but not counted as a change, since it alters nothing that an open window
    // paints.
    look.setUsingNativeAlertWindows(offer.nativeAlerts);
    return changed;
}

Offer read(const juce::Component& owner, const void* instance, juce::LookAndFeel& look)
{
    std::optional<juce::LookAndFeel_V4::ColourScheme> scheme;
    if (auto* v4 = dynamic_cast<juce::LookAndFeel_V4*>(&look))
        scheme = v4->getCurrentColourScheme();
    return {&owner, instance, kindOf(look), scheme, look.isUsingNativeAlertWindows()};
}

// The process default

void replaceLook(const Offer& newest)
{
    auto& shared = registry();

    // The old default goes once the framework has let go of it.
    auto replacement = makeLook(newest.kind);
    // Done before the look is installed, so that controls told of the new default already find its
    // final colours.
    takeOn(*replacement, newest);
    juce::LookAndFeel::setDefaultLookAndFeel(replacement.get());
    shared.look = std::move(replacement);
    shared.kind = newest.kind;
}

// With mayReplace false, a change of kind is only posted, and the posted call passes true. The
// first look goes in at once either way, as there is none to replace.
void applyNewestOffer(bool mayReplace)
{
    auto& shared = registry();

    if (shared.offers.empty())
    {
        if (shared.look != nullptr)
        {
            juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
            shared.look.reset();
        }
        return;
    }

    const auto& newest = shared.offers.back();
    if (shared.look != nullptr && shared.kind == newest.kind)
    {
        takeOn(*shared.look, newest);
        return;
    }

    if (shared.look == nullptr || mayReplace)
    {
        replaceLook(newest);
        return;
    }

    // Another kind, once the message loop runs again. Opening an instance offers two looks in a row, its panel's
    // and its window's: an old panel's V3 and the window's V4 would replace the default twice, for nothing.
    if (!std::exchange(shared.replacementPosted, true))
        juce::MessageManager::callAsync(
            []
            {
                // Cleared first so that a later change of kind can post again. The list is read
                // afresh: if a V4 offer posted this over a V3 default and was withdrawn meanwhile,
                // leaving a V3 offer newest, the kinds match and nothing is replaced.
                registry().replacementPosted = false;
                applyNewestOffer(true);
            });
}

// Each instance's own

InstanceLook* findInstanceLook(const void* instance)
{
    // The result points into the vector and holds only until an entry is added or erased. A null
    // instance never gets an entry, so it finds nothing.
    for (auto& entry : registry().instanceLooks)
        if (entry.instance == instance)
            return &entry;
    return nullptr;
}

void forgetDeletedWindows()
{
    auto& windows = registry().windows;
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [](const GivenWindow& given) { return given.window == nullptr; }),
                  windows.end());
}

/** The windows given this instance's look that still exist. */
std::vector<juce::Component*> windowsOf(const void* instance)
{
    forgetDeletedWindows();
    std::vector<juce::Component*> found;
    for (const auto& given : registry().windows)
        if (given.instance == instance)
            found.push_back(given.window.getComponent());
    return found;
}

/** Only the instance's own windows hear of it, and only when something they draw changed. */
void applyInstanceOffers(const void* instance)
{
    auto& shared = registry();
    // The loop does not stop at the first match: the offers run from oldest to newest, so the last
    // match is the newest.
    const Offer* newest = nullptr;
    for (const auto& offer : shared.offers)
        if (offer.instance == instance)
            newest = &offer;

    auto* current = findInstanceLook(instance);
    if (newest == nullptr)
    {
        if (current == nullptr)
            return;

        // The instance is closing: what is left of its windows takes the process default.
        for (auto* window : windowsOf(instance))
            window->setLookAndFeel(nullptr);
        shared.windows.erase(std::remove_if(shared.windows.begin(), shared.windows.end(),
                                            [instance](const GivenWindow& given)
                                            { return given.instance == instance; }),
                             shared.windows.end());
        // The entry's distance from data() is its index. Erasing it destroys the look, so the
        // windows had to be taken off it first.
        shared.instanceLooks.erase(shared.instanceLooks.begin() + (current - shared.instanceLooks.data()));
        return;
    }

    if (current != nullptr && current->kind == newest->kind)
    {
        // The windows still hold the same object, so they learn of its new colours only if told
        // here.
        if (takeOn(*current->look, *newest))
            for (auto* window : windowsOf(instance))
                window->sendLookAndFeelChange();
        return;
    }

    auto replacement = makeLook(newest->kind);
    takeOn(*replacement, *newest);
    if (current == nullptr)
    {
        // There is no window to switch: giveLook records one only for an instance that has a look,
        // and closing clears both.
        shared.instanceLooks.push_back({instance, newest->kind, std::move(replacement)});
        return;
    }

    // The old look goes once no window of the instance holds it.
    auto old = std::exchange(current->look, std::move(replacement));
    current->kind = newest->kind;
    for (auto* window : windowsOf(instance))
        window->setLookAndFeel(current->look.get());
}

void removeOffer(const juce::Component* owner)
{
    auto& offers = registry().offers;
    offers.erase(
        std::remove_if(offers.begin(), offers.end(), [owner](const Offer& offer) { return offer.owner == owner; }),
        offers.end());
}

// The result points into the offer list, so callers copy what they need before removing or adding
// an offer.
const Offer* findOffer(const juce::Component* owner)
{
    for (const auto& offer : registry().offers)
        if (offer.owner == owner)
            return &offer;
    return nullptr;
}
} // namespace

namespace NuvraDefaultLooks
{
void offer(const juce::Component& owner, const void* instance, juce::LookAndFeel& look)
{
    // The earlier instance matters when an owner moves: going from instance 1 to instance 2, it
    // leaves 1 with an offer fewer, so both looks are worked out again.
    const auto* earlier = findOffer(&owner);
    const auto* earlierInstance = earlier != nullptr ? earlier->instance : nullptr;

    removeOffer(&owner);
    // A repeated offer moves to the back: with offers A, B, a new one from A gives B, A.
    registry().offers.push_back(read(owner, instance, look));
    applyNewestOffer(false);

    if (earlierInstance != nullptr && earlierInstance != instance)
        applyInstanceOffers(earlierInstance);
    if (instance != nullptr)
        applyInstanceOffers(instance);
}

void refresh(const juce::Component& owner, juce::LookAndFeel& look)
{
    auto& offers = registry().offers;
    for (auto& offer : offers)
        if (offer.owner == &owner)
        {
            // Overwritten in place, so with offers A, B a refresh of A leaves the process default
            // on B and reaches only the look of A's instance.
            offer = read(owner, offer.instance, look);
            if (&offer == &offers.back())
                applyNewestOffer(false);
            if (offer.instance != nullptr)
                applyInstanceOffers(offer.instance);
            return;
        }
}

void withdraw(const juce::Component& owner)
{
    auto& offers = registry().offers;
    // Read before the removal, which would lose it. An offer that was not the last did not shape
    // the process default, which then stays as it is.
    const bool wasNewest = !offers.empty() && offers.back().owner == &owner;
    const auto* earlier = findOffer(&owner);
    const auto* instance = earlier != nullptr ? earlier->instance : nullptr;
    removeOffer(&owner);

    if (wasNewest)
        applyNewestOffer(false);
    if (instance != nullptr)
        applyInstanceOffers(instance);
}

juce::LookAndFeel& lookOf(const void* instance)
{
    if (auto* own = instance != nullptr ? findInstanceLook(instance) : nullptr)
        return *own->look;
    return juce::LookAndFeel::getDefaultLookAndFeel();
}

const void* instanceServedBy(const juce::Component* served)
{
    // Starts at the component itself, and the nearest match wins. An owner that offered with a
    // null instance ends the walk with null, whatever its parents are.
    for (auto* component = served; component != nullptr; component = component->getParentComponent())
    {
        if (const auto* offer = findOffer(component))
            return offer->instance;

        for (const auto& given : registry().windows)
            if (given.window == component)
                return given.instance;
    }
    return nullptr;
}

juce::LookAndFeel& lookFor(const juce::Component* served)
{
    return lookOf(instanceServedBy(served));
}

void giveLook(juce::Component& window, const void* instance)
{
    auto* own = instance != nullptr ? findInstanceLook(instance) : nullptr;
    // The window keeps the look it has and is not recorded, so it does not follow offers the
    // instance makes later.
    if (own == nullptr)
        return;

    forgetDeletedWindows();
    auto& windows = registry().windows;
    // One entry per window: giving it another instance's look moves the entry, so it never follows
    // two instances.
    const auto given = std::find_if(windows.begin(), windows.end(),
                                    [&window](const GivenWindow& entry) { return entry.window == &window; });
    if (given != windows.end())
        given->instance = instance;
    else
        windows.push_back({instance, &window});
    window.setLookAndFeel(own->look.get());
}

void giveLook(juce::Component& window, const juce::Component* served)
{
    giveLook(window, instanceServedBy(served));
}

void giveLook(juce::PopupMenu& menu, const juce::Component* served)
{
    // Menus are not recorded, so each one has to be given its look before it is shown.
    if (auto* own = findInstanceLook(instanceServedBy(served)))
        menu.setLookAndFeel(own->look.get());
}
} // namespace NuvraDefaultLooks
