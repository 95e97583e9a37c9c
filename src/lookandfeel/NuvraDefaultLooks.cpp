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

struct Offer
{
    const void* owner;
    Kind kind;
    std::optional<juce::LookAndFeel_V4::ColourScheme> scheme;
    bool nativeAlerts;
};

struct Registry
{
    std::vector<Offer> offers;
    std::unique_ptr<juce::LookAndFeel> look;
    Kind kind = Kind::v4;
    bool replacementPosted = false;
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

void takeOn(juce::LookAndFeel& look, const Offer& offer)
{
    if (auto* v4 = dynamic_cast<juce::LookAndFeel_V4*>(&look); v4 != nullptr && offer.scheme.has_value())
        if (!(v4->getCurrentColourScheme() == *offer.scheme))
            v4->setColourScheme(*offer.scheme);

    look.setUsingNativeAlertWindows(offer.nativeAlerts);
}

void replaceLook(const Offer& newest)
{
    auto& shared = registry();

    // The old default goes once the framework has let go of it.
    auto replacement = makeLook(newest.kind);
    takeOn(*replacement, newest);
    juce::LookAndFeel::setDefaultLookAndFeel(replacement.get());
    shared.look = std::move(replacement);
    shared.kind = newest.kind;
}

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
                registry().replacementPosted = false;
                applyNewestOffer(true);
            });
}

void removeOffer(const void* owner)
{
    auto& offers = registry().offers;
    offers.erase(
        std::remove_if(offers.begin(), offers.end(), [owner](const Offer& offer) { return offer.owner == owner; }),
        offers.end());
}
} // namespace

namespace NuvraDefaultLooks
{
void offer(const void* owner, juce::LookAndFeel& look)
{
    if (owner == nullptr)
        return;

    std::optional<juce::LookAndFeel_V4::ColourScheme> scheme;
    if (auto* v4 = dynamic_cast<juce::LookAndFeel_V4*>(&look))
        scheme = v4->getCurrentColourScheme();

    removeOffer(owner);
    registry().offers.push_back({owner, kindOf(look), scheme, look.isUsingNativeAlertWindows()});
    applyNewestOffer(false);
}

void withdraw(const void* owner)
{
    auto& offers = registry().offers;
    const bool wasNewest = !offers.empty() && offers.back().owner == owner;
    removeOffer(owner);

    if (wasNewest)
        applyNewestOffer(false);
}
} // namespace NuvraDefaultLooks
