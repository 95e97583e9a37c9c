#pragma once

#include "ids/NuvraIDManager.h"
#include "property_editor/NuvraPropertyComponent.h"
#include "support/PanelTest.h"
#include "support/UserActions.h"
#include "windows/WindowTestSupport.h"

#include <functional>

/** Rows and editors over one tree of the panel's, with its undo manager. */
struct PropertyEditorTest : PanelTest
{
    std::unique_ptr<NuvraPropertyComponent> makeRow(const juce::Identifier& property)
    {
        return std::unique_ptr<NuvraPropertyComponent>(
            manager.getIDManager().createComponentForProperty(property, tree, &panel));
    }

    juce::Value valueOf(const juce::Identifier& property) { return tree.getPropertyAsValue(property, nullptr); }

    juce::ValueTree tree{"edited"};
};

/** Counts the changes of one tree's properties. */
struct PropertyChanges : juce::ValueTree::Listener
{
    explicit PropertyChanges(juce::ValueTree watched) : tree(watched) { tree.addListener(this); }
    ~PropertyChanges() override { tree.removeListener(this); }
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { ++count; }

    juce::ValueTree tree;
    int count = 0;
};

/** Counts change messages. */
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

/** Puts text on the system clipboard; needs a display. */
void setClipboard(const juce::String& text);

/** Selects the item with this text and tells the listeners at once. */
void chooseItem(juce::ComboBox& box, const juce::String& text);

/** Builds an editor once in each of the Light and Dark schemes (it reads its colours when made), renders it on the
    scheme's background to property-<name>-<scheme>.png and returns the pictures, Light first. A width of 0 keeps
    the editor's own size. The check sees each picture while the editor that it shows is still there.
*/
using PictureCheck = std::function<void(const juce::String& scheme, const juce::Image&, juce::Component& shown)>;
std::vector<juce::Image> pictureInSchemes(const juce::String& name, int width, int height,
                                          const std::function<std::unique_ptr<juce::Component>()>& make,
                                          const PictureCheck& check = {});
