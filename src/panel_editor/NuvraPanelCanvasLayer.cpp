/*
 * Creates a canvas layer with default settings and keeps the component in step with them. Settings
 * go through setProperty into layerTree; the layer listens to that tree, so
 * valueTreePropertyChanged turns a new colour into a repaint and a new visibility into setVisible.
 * The listener must therefore be in place before the constructor writes the defaults.
 */
#include "panel_editor/NuvraPanelCanvasLayer.h"

#include "components/NuvraComponent.h"
#include "components/NuvraDrawingHelpers.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelCanvas.h"

namespace
{
/** The creation time's tick count, least significant byte first, then 8 random bytes drawn again until no layer of
    the panel has the uid: two layers made in one tick would otherwise share it. */
juce::String makeUid(const NuvraPanelCanvas& canvas)
{
    for (;;)
    {
        juce::uint8 bytes[16];
        auto ticks = (juce::uint64) juce::Time::getHighResolutionTicks();

        for (int i = 0; i < 8; ++i, ticks >>= 8)
            bytes[i] = (juce::uint8)(ticks & 0xff);

        auto random = (juce::uint64) juce::Random::getSystemRandom().nextInt64();

        for (int i = 8; i < 16; ++i, random >>= 8)
            bytes[i] = (juce::uint8)(random & 0xff);

        // Group size 0 puts no spaces between the bytes, so the uid is 32 hex digits.
        const auto uid = juce::String::toHexString(bytes, 16, 0);

        if (canvas.getLayer(uid) == nullptr)
            return uid;
    }
}
} // namespace

NuvraPanelCanvasLayer::NuvraPanelCanvasLayer(NuvraPanelCanvas& owner)
    : canvas(owner), layerTree(Ids::uiPanelCanvasLayer)
{
    shareWithScriptsOf(canvas.getPanel());
    layerTree.addListener(this);

    setProperty(Ids::uiPanelCanvasLayerName, "New layer");
    setProperty(Ids::uiPanelCanvasLayerUid, makeUid(canvas));
    setProperty(Ids::uiPanelCanvasLayerColour, "0x000000");
    // A juce::Component starts out hidden; this write reaches valueTreePropertyChanged, which
    // shows the layer.
    setProperty(Ids::uiPanelCanvasLayerVisibility, true);
    setProperty(Ids::uiPanelCanvasLayerIndex, 0);

    // Appended last, so listeners of the editor tree meet a layer that already has its uid and
    // name.
    canvas.getEditorTree().appendChild(layerTree, nullptr);
}

NuvraPanelCanvasLayer::~NuvraPanelCanvasLayer()
{
    layerTree.removeListener(this);
    // Weak references read null from here on, before the members are destroyed.
    masterReference.clear();
}

void NuvraPanelCanvasLayer::applyLookAndFeel(juce::LookAndFeel* lookAndFeel)
{
    for (auto* child : getChildren())
        if (auto* component = dynamic_cast<NuvraComponent*>(child))
            component->setCustomLookAndFeel(lookAndFeel);
}

void NuvraPanelCanvasLayer::setProperty(const juce::Identifier& name, const juce::var& value, bool)
{
    layerTree.setProperty(name, value, nullptr);
}

void NuvraPanelCanvasLayer::paint(juce::Graphics& g)
{
    g.fillAll(colourFromText(getProperty(Ids::uiPanelCanvasLayerColour)));
}

void NuvraPanelCanvasLayer::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // A ValueTree listener also hears changes in subtrees.
    if (tree != layerTree)
        return;

    if (property == Ids::uiPanelCanvasLayerColour)
        repaint();
    else if (property == Ids::uiPanelCanvasLayerVisibility)
        setVisible(isShown());
}
