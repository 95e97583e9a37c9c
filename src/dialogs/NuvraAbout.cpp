/*
 * Shows the program's versions and, for a single instance, the details of the active panel and its
 * author. The constructor does nearly all the work: it creates the labels and links, collects the
 * version pairs, sets the size and fills in the texts. Rows for a contact and a donation exist
 * only when the panel gives them, and resized() recognises them by their captions not being null.
 * The other children must exist before setSize(), because that runs resized(), which uses them
 * unchecked.
 */
#include "dialogs/NuvraAbout.h"

#include "ids/NuvraIdentifiers.h"
#include "lua/LuaIncludes.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraResources.h"

#include "NuvraBuildInfo.h"

#include <boost/version.hpp>
#include <libusb-1.0/libusb.h>
#include <luabind/version.hpp>

namespace
{
juce::String dotted(int major, int minor, int patch)
{
    return juce::String(major) + "." + juce::String(minor) + "." + juce::String(patch);
}

juce::String linkedVersionOfUsb()
{
    // Asks the library in use at run time, whose version can differ from that of the headers
    // compiled against.
    const auto* version = libusb_get_version();
    return dotted(version->major, version->minor, version->micro);
}

// For text that can be read and scrolled but not edited, hence no caret. The alpha of 0 makes the
// shadow invisible.
void setUpTextView(juce::TextEditor& view, bool contextMenu, juce::Colour background, juce::Colour outline)
{
    view.setMultiLine(true, true);
    view.setReturnKeyStartsNewLine(true);
    view.setReadOnly(true);
    view.setScrollbarsShown(true);
    view.setCaretVisible(false);
    view.setPopupMenuEnabled(contextMenu);
    view.setColour(juce::TextEditor::backgroundColourId, background);
    view.setColour(juce::TextEditor::outlineColourId, outline);
    view.setColour(juce::TextEditor::shadowColourId, juce::Colour(0x00000000));
}

int r(double value)
{
    return juce::roundToInt(value);
}
} // namespace

NuvraAbout::NuvraAbout(NuvraManager& manager) : owner(manager)
{
    // There may be no active panel. Both strings are then empty, so the optional rows are left
    // out.
    auto* panel = owner.getActivePanel();
    const auto email = panel != nullptr ? panel->getProperty(Ids::panelAuthorEmail).toString() : juce::String();
    const auto donation = panel != nullptr ? panel->getProperty(Ids::panelAuthorDonateUrl).toString() : juce::String();

    // The scheme's own text colour, a little lighter: black in a light scheme, and readable in a dark one.
    addLabel(title, TRANS("Nuvra"), juce::Font(48.0f, juce::Font::bold), juce::Justification::centredLeft)
        .setColour(juce::Label::textColourId,
                   getLookAndFeel().findColour(juce::Label::textColourId).withAlpha((juce::uint8) 0xd6));

    logo = std::make_unique<juce::DrawableButton>("Nuvra", juce::DrawableButton::ImageFitted);
    const auto logoImage = juce::Drawable::createFromImageData(
        NuvraResources::nuvra_logo_svg.data, static_cast<size_t>(NuvraResources::nuvra_logo_svg.size));
    // The button makes its own copies of the drawables, so the local image may go when the
    // constructor ends.
    logo->setImages(logoImage.get());
    logo->addListener(this);
    addAndMakeVisible(*logo);

    setUpTextView(versionText, true, juce::Colour(0x00000000), juce::Colour(0x9c000000));
    addAndMakeVisible(versionText);

    const auto caption = [this](std::unique_ptr<juce::Label>& label, const char* text, bool bold)
    {
        addLabel(label, TRANS(text), juce::Font(24.0f, bold ? juce::Font::bold : juce::Font::plain),
                 juce::Justification::topRight);
    };
    caption(instanceCaption, "Instance name", true);
    if (donation.isNotEmpty())
        caption(donateCaption, "Donate", false);
    caption(authorCaption, "Author", false);
    if (email.isNotEmpty())
        caption(contactCaption, "Contact", false);
    caption(versionCaption, "Version", false);
    caption(urlCaption, "URL", false);

    // The framework's site would be the default target; we name no server of our own, so it starts empty.
    addLink(webLink, {}, {});
    // Must have the same condition as the caption of its row: resized() tests only the caption and
    // then uses the link too. The same holds for the donation below.
    if (email.isNotEmpty())
        addLink(emailLink, email, "mailto:" + email);
    if (donation.isNotEmpty())
        addLink(donateLink, donation, donation);

    addLabel(panelVersion, {}, juce::Font(22.0f, juce::Font::bold), juce::Justification::topLeft);
    addLabel(panelAuthor, {}, juce::Font(22.0f, juce::Font::bold), juce::Justification::topLeft);
    addLabel(instanceName, {}, juce::Font(24.0f, juce::Font::bold), juce::Justification::topLeft);

    setUpTextView(description, false, juce::Colour(0x00ffffff), juce::Colour(0x59000000));
    addAndMakeVisible(description);

    logo->setMouseCursor(juce::MouseCursor::PointingHandCursor);

    // What is really linked, read from the libraries where they tell it.
    const auto juceVersion = juce::SystemStats::getJUCEVersion();
    addVersionInfo("Version", NUVRA_VERSION);
    addVersionInfo("Build date", __DATE__ " " __TIME__);
    addVersionInfo("Branch", NUVRA_BRANCH);
    // Cuts off the prefix before the number, as the name of the entry already says it. A string
    // without the prefix is shown whole.
    addVersionInfo("Juce", juceVersion.containsIgnoreCase("JUCE v")
                               ? juceVersion.fromFirstOccurrenceOf("JUCE v", false, true)
                               : juceVersion);
    addVersionInfo("libusb", linkedVersionOfUsb());
    addVersionInfo("lua", LUA_RELEASE);
    // The version is packed in decimal with two digits each for the minor and patch parts: 12345
    // would give 1.23.45.
    addVersionInfo("luabind", dotted(LUABIND_VERSION / 10000, LUABIND_VERSION / 100 % 100, LUABIND_VERSION % 100));
    // Here the minor part has three digits: 123456 would give 1.234.56.
    addVersionInfo("boost", dotted(BOOST_VERSION / 100000, BOOST_VERSION / 100 % 1000, BOOST_VERSION % 100));

    // A text editor applies a new font to text that is added later, so this has to come before
    // updateVersionInfo() puts the text in.
    versionText.setFont(juce::Font(owner.getFontManager().getDefaultMonospacedFontName(), 14.0f, juce::Font::plain));

    const auto mode = owner.getInstanceMode();
    // The other modes get a window just high enough for the logo, the title and the versions,
    // which end at 84. The rows from 120 down exist but lie below its edge, so they are not filled
    // in.
    if (mode != InstanceSingle && mode != InstanceSingleRestriced)
    {
        setSize(600, 96);
    }
    else
    {
        // Without optional rows the description ends at 368, which leaves 12 pixels below it. Each
        // optional row pushes what follows down by 40, and the height grows with it.
        setSize(600, 380 + (email.isNotEmpty() ? 40 : 0) + (donation.isNotEmpty() ? 40 : 0));

        if (panel != nullptr)
        {
            instanceName->setText(panel->getProperty(Ids::name), juce::dontSendNotification);
            panelAuthor->setText(panel->getProperty(Ids::panelAuthorName), juce::dontSendNotification);
            description.setText(panel->getProperty(Ids::panelAuthorDesc), false);
            const auto url = panel->getProperty(Ids::panelAuthorUrl).toString();
            webLink->setButtonText(url);
            webLink->setTarget(url);
            panelVersion->setText(panel->getVersionString(false, false, "."), juce::dontSendNotification);
        }
    }

    // Comes last because it writes out the pairs collected so far; a pair added later would not
    // show until the next call.
    updateVersionInfo();
}

NuvraAbout::~NuvraAbout() = default;

// The member passed in owns the label, and a label it held before is deleted. The reference
// returned lets the caller go on setting it up and is good for as long as the member keeps the
// label.
juce::Label& NuvraAbout::addLabel(std::unique_ptr<juce::Label>& label, const juce::String& text, const juce::Font& font,
                                  juce::Justification justification)
{
    label = std::make_unique<juce::Label>(juce::String(), text);
    label->setFont(font);
    label->setJustificationType(justification);
    label->setEditable(false, false, false);
    addAndMakeVisible(*label);
    return *label;
}

// Works like addLabel(), with the target given as text through setTarget(), so it can be empty now
// and set once the panel's address is known.
NuvraLinkButton& NuvraAbout::addLink(std::unique_ptr<NuvraLinkButton>& link, const juce::String& text,
                                     const juce::String& target)
{
    link = std::make_unique<NuvraLinkButton>(text, juce::URL());
    link->setTarget(target);
    link->setJustificationType(juce::Justification::topLeft);
    addAndMakeVisible(*link);
    return *link;
}

// Joins the pairs in the order in which they were added, as in "lua = x, boost = y".
void NuvraAbout::updateVersionInfo()
{
    juce::StringArray pairs;
    for (int i = 0; i < versionInformation.size(); ++i)
        pairs.add(versionInformation.getAllKeys()[i] + " = " + versionInformation.getAllValues()[i]);
    versionText.setText(pairs.joinIntoString(", "), true);
}

void NuvraAbout::addVersionInfo(const juce::String& name, const juce::String& version)
{
    // A name that is already there gets the new version, not a second entry.
    versionInformation.set(name, version);
}

void NuvraAbout::paint(juce::Graphics& g)
{
    const double w = getWidth();
    g.setColour(juce::Colour(0xff4c4c4c));
    // The line runs from 163 to 165, between the instance name, which ends at 144, and the next
    // row at 176.
    g.fillRect(r(0.02 * w), 163, r(0.96 * w), 2);
}

void NuvraAbout::resized()
{
    // Widths and x positions are shares of the width, while rows have fixed heights. At a width of
    // 600 the captions start at 8 and are 276 wide, and the values start at 300 and are 288 wide.
    const double w = getWidth();
    const int cx = r(0.0133 * w), cw = r(0.46 * w), vx = r(0.5 * w), vw = r(0.48 * w);

    logo->setBounds(r(0.02 * w), 8, r(0.08 * w), 48);
    title->setBounds(r(0.02 * w) + r(0.08 * w) + 8, 8, r(0.2 * w), 48);
    versionText.setBounds(r(0.02 * w) + r(0.08 * w) + r(0.2 * w) + 16, 8, r(0.66 * w), 76);

    instanceCaption->setBounds(cx, 120, cw, 24);
    instanceName->setBounds(vx, 120, vw, 24);

    // y is the top of the row placed last, and each further row first adds 40. It starts at 136,
    // not at the 120 of the instance name, to leave room for the line that paint() draws: the next
    // row is then at 176.
    int y = 136;
    if (donateCaption != nullptr)
    {
        // The donation takes the place at 176, so the author moves down to 216.
        y = 176;
        donateCaption->setBounds(cx, 176, cw, 24);
        donateLink->setBounds(vx, 176, vw, 24);
    }

    y += 40;
    authorCaption->setBounds(cx, y, cw, 24);
    panelAuthor->setBounds(vx, y, vw, 24);

    if (contactCaption != nullptr)
    {
        y += 40;
        contactCaption->setBounds(cx, y, cw, 24);
        emailLink->setBounds(vx, y, vw, 24);
    }

    y += 40;
    versionCaption->setBounds(cx, y, cw, 24);
    panelVersion->setBounds(vx, y, vw, 24);

    // y stays at the version row from here on: the URL is 40 below it and the description 72,
    // which leaves 8 pixels under the 24 high URL.
    urlCaption->setBounds(cx, y + 40, cw, 24);
    webLink->setBounds(r(0.48 * w), y + 40, r(0.5 * w), 24);
    description.setBounds(r(0.02 * w), y + 72, r(0.96 * w), 80);
}
