#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

class NuvraComponent;
class NuvraLuaRectangle;

/** Moves, fades and resizes a panel's controls over time, on the message thread. A deleted control ends its
    animation; deleting the animator ends them all.
*/
class NuvraLuaComponentAnimator final
{
public:
    NuvraLuaComponentAnimator() = default;
    ~NuvraLuaComponentAnimator() { animator.cancelAllAnimations(false); }

    void animateComponent(NuvraComponent* component, const NuvraLuaRectangle& finalBounds, float finalAlpha,
                          int milliseconds, bool useProxyComponent, double startSpeed, double endSpeed);
    void fadeOut(NuvraComponent* component, int milliseconds);
    void fadeIn(NuvraComponent* component, int milliseconds);
    void cancelAnimation(NuvraComponent* component, bool moveComponentToItsFinalPosition);
    void cancelAllAnimations(bool moveComponentsToTheirFinalPositions);
    /** The control's bounds when it is not animating. */
    juce::Rectangle<int> getComponentDestination(NuvraComponent* component);
    bool isAnimating(NuvraComponent* component) const;

private:
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE(NuvraLuaComponentAnimator)
};

/** The Lua class NuvraLuaComponentAnimator. */
void registerLuaComponentAnimator(lua_State* state);
