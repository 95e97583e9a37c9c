/*
 * Turns the name of a look into a look and feel object. createLookAndFeelForScheme reads the name,
 * asks findColourScheme for the palette of a "V4 " name, and builds the object through makeLook,
 * which adds the alert drawing and, on request, the label layouts. shareControlLookForScheme sits
 * on top and gives callers of the same name one common object for as long as somebody holds it.
 */
#include "lookandfeel/NuvraColourSchemes.h"

#include "lookandfeel/NuvraAlertLook.h"
#include "lookandfeel/NuvraLabelLook.h"

#include <map>

// In order: window background, widget background, menu background, outline, default text, default fill,
// highlighted text, highlighted fill, menu text.

NuvraColourScheme getJetBlackColourScheme()
{
    // The scheme's constructor insists on nine values at compile time but cannot check their
    // order; two swapped colours show up only on screen.
    return {0xff0b0b0b, 0xff151515, 0xff111111, 0xff666666, 0xffffffff, 0xffd8d8d8, 0xffffffff, 0xff606060, 0xffffffff};
}

NuvraColourScheme getYamDXColourScheme()
{
    return {0xff0b0b0b, 0xff0f0f0f, 0xff111111, 0xff666666, 0xfffffbed, 0xff29cfc1, 0xffffffff, 0xff8584bc, 0xfffffdf2};
}

NuvraColourScheme getAkAPCColourScheme()
{
    return {0xff101112, 0xff222326, 0xff101112, 0xff666666, 0xffffffff, 0xffb3b3b3, 0xffffffff, 0xffd01634, 0xffffffff};
}

NuvraColourScheme getAkMPCColourScheme()
{
    // A light palette: default and menu text are black, while highlighted text is white against
    // the red highlighted fill.
    return {0xffefefef, 0xffffffff, 0xffffffff, 0xffdddddd, 0xff000000, 0xffacacbf, 0xffffffff, 0xffd01634, 0xff000000};
}

NuvraColourScheme getLexiBlueColourScheme()
{
    return {0xff0d0f0d, 0xff1a1a1a, 0xff111111, 0xff666666, 0xffffffff, 0xff515459, 0xffffffff, 0xff5794c7, 0xffffffff};
}

NuvraColourScheme getKurzGreenColourScheme()
{
    return {0xff16171a, 0xff111214, 0xff111214, 0xff666666, 0xffffffff, 0xffd9d1ad, 0xffffffff, 0xff00a66e, 0xffffffff};
}

NuvraColourScheme getKorGreyColourScheme()
{
    return {0xffdddddd, 0xffc1c3c7, 0xffdddddd, 0xff666666, 0xff0e0e0f, 0xff8c785e, 0xffe4e4e4, 0xff4a4a4a, 0xff0e0e0f};
}

NuvraColourScheme getKorGoldColourScheme()
{
    return {0xff16171f, 0xff0e0f12, 0xff1b1b21, 0xffdddddd, 0xffffffff, 0xff736745, 0xffffffff, 0xffa28f57, 0xffffffff};
}

NuvraColourScheme getArturOrangeColourScheme()
{
    return {0xff161a1f, 0xff0e1012, 0xff0e1012, 0xff666666, 0xffffffff, 0xff46494d, 0xffffffff, 0xffe24a21, 0xffffffff};
}

NuvraColourScheme getAiraGreenColourScheme()
{
    return {0xff191919, 0xff111111, 0xff212121, 0xff666666, 0xffffffff, 0xffffffff, 0xffffffff, 0xff00955a, 0xffffffff};
}

std::optional<NuvraColourScheme> findColourScheme(const juce::String& name)
{
    // Holds functions rather than schemes, so that only the palette whose name matches is built.
    static const std::pair<const char*, NuvraColourScheme (*)()> schemes[] = {
        {"Light", juce::LookAndFeel_V4::getLightColourScheme},
        {"Grey", juce::LookAndFeel_V4::getGreyColourScheme},
        {"Dark", juce::LookAndFeel_V4::getDarkColourScheme},
        {"Midnight", juce::LookAndFeel_V4::getMidnightColourScheme},
        {"JetBlack", getJetBlackColourScheme},
        {"YamDX", getYamDXColourScheme},
        {"AkAPC", getAkAPCColourScheme},
        {"AkMPC", getAkMPCColourScheme},
        {"LexiBlue", getLexiBlueColourScheme},
        {"KurzGreen", getKurzGreenColourScheme},
        {"KorGrey", getKorGreyColourScheme},
        {"KorGold", getKorGoldColourScheme},
        {"ArturOrange", getArturOrangeColourScheme},
        {"AiraGreen", getAiraGreenColourScheme},
    };

    for (const auto& [schemeName, getScheme] : schemes)
        if (name == schemeName)
            return getScheme();

    return std::nullopt;
}

namespace
{
// The arguments go to the constructor of the framework's look: none for V1 to V3, a colour scheme
// for V4. The label layer is the outermost, so both variants draw alerts alike.
template <typename Look, typename... Arguments>
std::unique_ptr<juce::LookAndFeel> makeLook(bool keepsLabelLayouts, const Arguments&... arguments)
{
    // Any of them may be the default look, which draws the alerts.
    if (keepsLabelLayouts)
        return std::make_unique<NuvraLabelLook<NuvraAlertLook<Look>>>(arguments...);

    return std::make_unique<NuvraAlertLook<Look>>(arguments...);
}
} // namespace

std::unique_ptr<juce::LookAndFeel> createLookAndFeelForScheme(const juce::String& lookName, bool isPanelLook,
                                                              bool keepsLabelLayouts)
{
    if (lookName == "V1")
        return makeLook<juce::LookAndFeel_V1>(keepsLabelLayouts);
    if (lookName == "V2")
        return makeLook<juce::LookAndFeel_V2>(keepsLabelLayouts);
    if (lookName == "V3")
        return makeLook<juce::LookAndFeel_V3>(keepsLabelLayouts);
    // For a widget a bare "V4" fails this test and also the next one, which needs the blank, and
    // so ends in null.
    if (lookName == "V4" && isPanelLook)
        return makeLook<juce::LookAndFeel_V4>(keepsLabelLayouts, juce::LookAndFeel_V4::getLightColourScheme());

    // "V4 Dark" looks up "Dark". An unknown scheme falls through to null instead of some default
    // palette.
    if (lookName.startsWith("V4 "))
        if (const auto scheme = findColourScheme(lookName.substring(3)))
            return makeLook<juce::LookAndFeel_V4>(keepsLabelLayouts, *scheme);

    return nullptr;
}

// The map holds weak pointers, so it does not keep a look alive itself. When the last holder lets
// go, the entry stays behind with an expired pointer, and the next request for that name fills it
// again.
std::shared_ptr<juce::LookAndFeel> shareControlLookForScheme(const juce::String& lookName)
{
    // A look costs as much to make as a small control; a panel has a thousand controls and a handful of names.
    static std::map<juce::String, std::weak_ptr<juce::LookAndFeel>> shared;

    // Kept for the store further down; nothing changes the map in between, so the iterator remains
    // valid.
    const auto found = shared.find(lookName);
    if (found != shared.end())
        if (auto look = found->second.lock())
            return look;

    // A name without a look ("Default", most of all) is not kept: every new knob asks for it.
    std::shared_ptr<juce::LookAndFeel> look = createLookAndFeelForScheme(lookName, false, true);
    if (look == nullptr)
        return nullptr;

    // An entry found here has lost its look. It has to be assigned, since emplace leaves an
    // existing key untouched.
    if (found != shared.end())
        found->second = look;
    else
        shared.emplace(lookName, look);

    return look;
}
