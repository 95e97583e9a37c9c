#include "host/HostedPlugin.h"

#include "components/NuvraComponent.h"
#include "components/NuvraComponentFactory.h"
#include "lookandfeel/NuvraColourSchemes.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/PanelTest.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

namespace
{
constexpr int labelHeight = 14, margin = 10, canvasWidth = 1180, canvasHeight = 860;

/** One of each control type, named after its type ("uiImageSlider" is "ImageSlider"), saved with nothing but its
    type and, once known, its place: every other property is the control's default, its visible name too. */
struct Gallery
{
    struct Control
    {
        juce::String type, name;
        juce::Rectangle<int> bounds;
        juce::Colour labelColour;
    };

    Gallery()
    {
        for (int item = 0; item < 100; ++item)
            if (const auto* type = NuvraComponentFactory::menuIdToType(item))
                controls.push_back({type->toString(), type->toString().substring(2), {}, {}});
    }

    juce::ValueTree state(const juce::String& scheme) const
    {
        auto panel = makeSavedPanel("Gallery");
        panel.getChildWithName(Ids::uiPanelEditor)
            .setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme, nullptr)
            .setProperty(Ids::uiPanelLegacyMode, false, nullptr)
            .setProperty(Ids::uiPanelCanvasRectangle, juce::Rectangle(canvasWidth, canvasHeight).toString(), nullptr);

        for (const auto& control : controls)
        {
            juce::ValueTree component(Ids::component, {{Ids::uiType, control.type}});
            if (!control.bounds.isEmpty())
                component.setProperty(Ids::componentRectangle, control.bounds.toString(), nullptr);

            juce::ValueTree modulator(Ids::modulator, {{Ids::name, control.name}});
            modulator.appendChild(component, nullptr);
            panel.appendChild(modulator, nullptr);
        }

        return {Ids::manager,
                {{Ids::nuvraEditorBounds, juce::Rectangle(canvasWidth + 20, canvasHeight + 40).toString()},
                 {Ids::nuvraColourScheme, scheme}},
                {panel}};
    }

    /** Takes each control's default size and label colour from one made on a canvas of the same look, and places
        the controls in rows. */
    void placeAtTheirDefaultSizes(const juce::String& scheme)
    {
        PanelRig rig;
        auto& editor = *rig.panel.getEditor(true);
        editor.setProperty(Ids::uiPanelLegacyMode, false);
        editor.setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme);

        juce::Point<int> next(margin, margin);
        int rowHeight = 0;

        for (auto& control : controls)
        {
            auto* made = editor.getCanvas()->addComponentOfType(control.type, {0, 0});
            ASSERT_NE(made, nullptr) << control.type;
            const auto size = made->getBounds().withZeroOrigin();
            control.labelColour = made->getNameLabel().findColour(juce::Label::textColourId);

            if (next.x + size.getWidth() > canvasWidth - margin)
                next = {margin, next.y + rowHeight + margin};

            control.bounds = size.withPosition(next);
            next.x += size.getWidth() + margin;
            rowHeight = juce::jmax(rowHeight, size.getHeight());
        }

        ASSERT_LE(next.y + rowHeight, canvasHeight) << "the gallery fits on its canvas";
    }

    std::vector<Control> controls;
};

/** A name label as the control draws it: the default label font, centred, over the canvas. */
juce::Image labelPicture(const juce::String& text, int width, juce::Colour colour, const juce::String& scheme)
{
    juce::LookAndFeel_V4 look(*findColourScheme(scheme));
    juce::Label label({}, text);
    label.setLookAndFeel(&look);
    label.setFont(juce::Font(12.0f));
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, colour);
    label.setSize(width, labelHeight);

    juce::Image image(juce::Image::RGB, width, labelHeight, true);
    juce::Graphics g(image);
    g.fillAll(Pictures::backgroundOf(scheme));
    label.paintEntireComponent(g, false);
    label.setLookAndFeel(nullptr);
    return image;
}

/** How well the ink (the pixels unlike the background) of the label picture overlaps that of the area of the
    screen: 1 when it is the same, 0 when it shares nothing. The label's last row is left out, where the outline of
    a control drawn right under it may reach; the best of the places a pixel around counts, for a canvas found a
    pixel off. */
float inkOverlap(const juce::Image& screen, juce::Rectangle<int> area, const juce::Image& label, juce::Colour background)
{
    float best = 0.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            int both = 0, either = 0;
            for (int y = 0; y < label.getHeight() - 1; ++y)
                for (int x = 0; x < label.getWidth(); ++x)
                {
                    const auto shown = screen.getPixelAt(area.getX() + dx + x, area.getY() + dy + y);
                    const bool inScreen = !Pictures::isNear(shown, background, 40);
                    const bool inLabel = !Pictures::isNear(label.getPixelAt(x, y), background, 40);
                    both += inScreen && inLabel ? 1 : 0;
                    either += inScreen || inLabel ? 1 : 0;
                }
            best = juce::jmax(best, either == 0 ? 0.0f : (float) both / (float) either);
        }

    return best;
}
} // namespace

TEST(HostGallery, EveryControlTypeAtItsDefaultsShowsItsOwnName)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    for (const auto& scheme : Pictures::schemes)
    {
        SCOPED_TRACE(scheme);
        Gallery gallery;
        ASSERT_EQ(gallery.controls.size(), 22u);
        gallery.placeAtTheirDefaultSizes(scheme);

        HostedPlugin plugin;
        plugin.setState(gallery.state(scheme));
        OpenWindow opened(plugin);
        auto& window = *opened.window;
        XInput input;
        const auto picture =
            waitAndGrab(window, input, {canvasWidth + 20, canvasHeight + 40}, "host-gallery-" + scheme);
        ASSERT_TRUE(picture.isValid());
        const auto background = Pictures::backgroundOf(scheme);
        const auto canvas = findCanvas(picture, background);
        ASSERT_TRUE(canvas.has_value()) << Pictures::fileFor("host-gallery-" + scheme).getFullPathName();

        for (const auto& control : gallery.controls)
        {
            SCOPED_TRACE(control.type);
            const auto area = control.bounds.withHeight(labelHeight) + *canvas;
            const auto own = labelPicture(control.name, area.getWidth(), control.labelColour, scheme);
            const auto other = labelPicture("modulator-1", area.getWidth(), control.labelColour, scheme);
            const auto match = inkOverlap(picture, area, own, background);
            EXPECT_GT(match, 0.6f) << "the label shows " << control.name;
            EXPECT_GT(match, inkOverlap(picture, area, other, background) + 0.3f) << "and not another name";
        }

        EXPECT_GT(Pictures::shareDiffering(
                      picture, gallery.controls.front().bounds.withTrimmedTop(labelHeight) + *canvas, background, 8),
                  0.05f)
            << "the controls are drawn, not only their names";
    }
}
