#pragma once

#include "panel_editor/NuvraPanelCanvas.h"

/** A scrolling, zoomable view of the panel's canvas. */
class NuvraPanelViewport : public juce::Component
{
public:
    static constexpr double minZoom = 0.01;
    static constexpr double maxZoom = 10.0;

    NuvraPanelViewport(NuvraPanelEditor& owner, bool showScrollBars);

    /** Ignores a factor outside minZoom to maxZoom. */
    void setZoom(double factor);

    NuvraPanelCanvas& getCanvas() noexcept { return canvas; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    /** Takes the size of the zoomed canvas. Scrolling moves this, so the canvas keeps the position that it stores. */
    struct Magnifier : juce::Component
    {
        void childBoundsChanged(juce::Component* child) override;
    };

    NuvraPanelEditor& owner;
    NuvraPanelCanvas canvas;
    Magnifier magnifier;
    juce::Viewport scroller;

    JUCE_DECLARE_NON_COPYABLE(NuvraPanelViewport)
};
