#pragma once

#include "components/NuvraComponent.h"

class NuvraXYSurface;

/** The draggable point of an XY surface. */
class NuvraXYModulator : public juce::Component
{
public:
    explicit NuvraXYModulator(NuvraXYSurface& owner) : surface(owner) {}

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override {}
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override {}
    void moved() override;

private:
    NuvraXYSurface& surface;
    juce::ComponentDragger dragger;
};

/** A pad whose point sets the values of two other modulators of the panel, named by its destination properties. It
    keeps no value of its own. */
class NuvraXYSurface : public NuvraComponent
{
public:
    explicit NuvraXYSurface(NuvraModulator& owner);
    ~NuvraXYSurface() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    void setComponentValue(double, bool) override {}
    double getComponentValue() override { return 1.0; }
    double getComponentMaxValue() override { return 1.0; }
    int getComponentMidiValue() override { return 1; }
    void ownerRestored() override;
    void reloadResources(const juce::Array<NuvraPanelResource*>& changedResources) override;

    /** The value that the point's centre gives on one axis, flips included. */
    int getValueForPosition(bool xAxis) const;
    /** Sends both values to the live destinations. */
    void pointMoved();
    /** Finds the destinations by name and centres the point on their values. */
    void updateDestinations();
    void reloadBackgroundImage();

    /** The right-button menu: flips, then the X and Y destination submenus. */
    juce::PopupMenu getModulatorMenu();
    void handleModulatorMenu(int result);
    /** Shows the menu unless the surface's properties turn it off. */
    void showModulatorMenu();

    NuvraXYModulator& getPoint() noexcept { return point; }
    NuvraModulator* getDestination(bool xAxis) const { return (xAxis ? destinationX : destinationY).get(); }
    const juce::Image& getBackgroundImage() const noexcept { return backgroundImage; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    juce::PopupMenu getDestinationMenu(int firstId, const juce::Identifier& property);

    NuvraXYModulator point;
    juce::Image backgroundImage;
    juce::WeakReference<NuvraModulator> destinationX, destinationY;
    juce::Rectangle<int> usableArea;
    bool restored = false;
    juce::StringArray candidates;

    JUCE_DECLARE_WEAK_REFERENCEABLE(NuvraXYSurface)
};
