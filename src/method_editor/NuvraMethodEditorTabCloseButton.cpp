/*
 * Draws the cross on a tab and closes that tab when pressed. A press only posts a call to the
 * message queue; when it runs, findTabIndex looks up the tab from the button's parent and the
 * editor's closeTab gets the result. The shapes are worked out in resized and kept, so paintButton
 * just picks the pair for the current mouse state and fills it.
 */
#include "method_editor/NuvraMethodEditorTabCloseButton.h"

#include "method_editor/NuvraLuaMethodEditor.h"

NuvraMethodEditorTabCloseButton::NuvraMethodEditorTabCloseButton(NuvraLuaMethodEditor& methodEditor)
    : juce::Button({}), owner(methodEditor)
{
    // The change from an empty size calls resized, so the cross has its shapes before the first
    // paint.
    setSize(18, 18);
}

int NuvraMethodEditorTabCloseButton::findTabIndex() const
{
    // The cast gives null both without a parent and when the parent is not a tab, so either case
    // ends in -1.
    auto* tabButton = dynamic_cast<juce::TabBarButton*>(getParentComponent());
    if (tabButton == nullptr)
        return -1;

    auto& bar = tabButton->getTabbedButtonBar();
    for (int i = bar.getNumTabs(); --i >= 0;)
        if (bar.getTabButton(i) == tabButton)
            return i;

    return -1;
}

void NuvraMethodEditorTabCloseButton::mouseDown(const juce::MouseEvent& event)
{
    juce::Button::mouseDown(event);

    // The tab, and this button with it, goes once this press has been handled, not from inside it.
    juce::MessageManager::callAsync(
        [button = SafePointer<NuvraMethodEditorTabCloseButton>(this),
         editor = SafePointer<NuvraLuaMethodEditor>(&owner)]
        {
            // Either component may have been deleted before this runs. Its SafePointer is null
            // then and the press has no effect.
            if (button != nullptr && editor != nullptr)
                editor->closeTab(button->findTabIndex());
        });
}

void NuvraMethodEditorTabCloseButton::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();

    // Halves go to the even number, as the cross's points are specified.
    const auto point = [&](float x, float y)
    { return juce::Point<float>((float) std::nearbyint(x * w), (float) std::nearbyint(y * h)); };

    const auto quad = [](juce::Path& path, std::initializer_list<juce::Point<float>> points)
    {
        path.clear();
        const auto* p = points.begin();
        path.startNewSubPath(p[0]);
        for (size_t i = 1; i < points.size(); ++i)
            path.lineTo(p[i]);
        path.closeSubPath();
    };

    for (auto& cross : crosses)
    {
        // At 18 by 18 the corners are (13, 4), (14, 5), (5, 14) and (4, 13): 4.5 goes to 4 and
        // 13.5 to 14.
        quad(cross[0], {point(0.7f, 0.25f), point(0.75f, 0.3f), point(0.3f, 0.75f), point(0.25f, 0.7f)});
        quad(cross[1], {point(0.3f, 0.25f), point(0.75f, 0.7f), point(0.7f, 0.75f), point(0.25f, 0.3f)});
    }
}

void NuvraMethodEditorTabCloseButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // Pressed wins over highlighted, as a pressed button is usually under the mouse too.
    const int look = down ? 2 : highlighted ? 1 : 0;

    if (look > 0)
    {
        // At 18 by 18 this is a 16 by 16 square at (1, 1) with a corner size of 2.
        g.setColour(juce::Colour(0xdfe7e7e8));
        g.fillRoundedRectangle((float) juce::roundToInt(0.05f * w), (float) juce::roundToInt(0.05f * h),
                               (float) juce::roundToInt(0.9f * w), (float) juce::roundToInt(0.9f * h),
                               (float) juce::roundToInt(0.1f * w));
    }

    g.setColour(juce::Colour(look > 0 ? 0xdf3f3e45 : 0xdf2e2d32));
    g.fillPath(crosses[look][0]);
    g.fillPath(crosses[look][1]);
}
