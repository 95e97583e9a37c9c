#pragma once

#include "panel_editor/NuvraPanelCanvas.h"

class NuvraPanelViewport;

/** Holds the canvas and scales it; it takes the size of the scaled canvas, so the viewport scrolls over the zoomed
    panel while the canvas keeps the bounds that it stores. */
class NuvraMagnifierComponent : public juce::Component
{
public:
    explicit NuvraMagnifierComponent(std::unique_ptr<NuvraPanelCanvas> canvasToOwn);

    void setScaleFactor(double factor);
    double getScaleFactor() const noexcept { return scaleFactor; }
    NuvraPanelCanvas& getCanvas() const noexcept { return *canvas; }

    void childBoundsChanged(juce::Component* child) override;

private:
    double scaleFactor = 1.0;
    std::unique_ptr<NuvraPanelCanvas> canvas;
};

/** The scrolling view: the framework's viewport without keyboard scrolling, where the wheel zooms while Control or
    Alt is held. */
class NuvraViewportImpl : public juce::Viewport
{
public:
    explicit NuvraViewportImpl(NuvraPanelViewport& owner);

    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed(const juce::KeyPress&) override { return false; }

private:
    NuvraPanelViewport& owner;
};

/** Laid over the pane while the space bar is held: dragging it moves the view by hand. */
class NuvraDraggerOverlayComp : public juce::Component
{
public:
    explicit NuvraDraggerOverlayComp(juce::Viewport& viewToScroll);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;

private:
    juce::Viewport& viewport;
    juce::Point<int> startPosition;
};

/** A scrolling, zoomable view of the panel's canvas, on the editor's background colour. */
class NuvraPanelViewport : public juce::Component
{
public:
    static constexpr double minZoom = 0.01;
    static constexpr double maxZoom = 10.0;

    NuvraPanelViewport(NuvraPanelEditor& owner, bool showScrollBars);
    ~NuvraPanelViewport() override;

    /** The canvas point under (x, y) of the view stays there, unless the view meets the canvas's edge. A factor
        outside minZoom to maxZoom is ignored. */
    void setZoom(double factor, int x, int y);
    double getZoom() const noexcept { return zoom; }

    NuvraPanelCanvas* getCanvas() const noexcept { return magnifier != nullptr ? &magnifier->getCanvas() : nullptr; }
    NuvraViewportImpl& getViewport() noexcept { return *viewport; }
    bool isDragging() const noexcept { return dragging; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override { resized(); }
    bool keyStateChanged(bool isKeyDown) override;

private:
    void removeOverlays();

    NuvraPanelEditor& owner;
    std::unique_ptr<NuvraViewportImpl> viewport;
    NuvraMagnifierComponent* magnifier = nullptr; // the viewport owns it
    bool dragging = false;
    double zoom = 1.0;

    JUCE_DECLARE_NON_COPYABLE(NuvraPanelViewport)
};
