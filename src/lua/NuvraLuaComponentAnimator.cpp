/*
 * Lets scripts move and fade components through the framework's animator. Each method passes its
 * arguments on to that animator, and those that take a component first test it for null, because
 * luabind turns a Lua nil into a null pointer. Starting an animation returns at once; the movement
 * then goes on from the message loop, so scripts ask isAnimating to learn whether it has ended.
 */
#include "lua/NuvraLuaComponentAnimator.h"

#include "components/NuvraComponent.h"
#include "lua/LuaIncludes.h"
#include "lua/NuvraLuaRectangle.h"
#include "lua_bindings/LuaBinding.h"

void NuvraLuaComponentAnimator::animateComponent(NuvraComponent* component, const NuvraLuaRectangle& finalBounds,
                                                 float finalAlpha, int milliseconds, bool useProxyComponent,
                                                 double startSpeed, double endSpeed)
{
    if (component != nullptr)
        animator.animateComponent(component, finalBounds, finalAlpha, milliseconds, useProxyComponent, startSpeed,
                                  endSpeed);
}

// The framework hides the component at once and fades a proxy image in its place, so it already
// counts as invisible when this returns.
void NuvraLuaComponentAnimator::fadeOut(NuvraComponent* component, int milliseconds)
{
    if (component != nullptr)
        animator.fadeOut(component, milliseconds);
}

// Makes a hidden component visible and raises its alpha from 0 to 1; one already visible at full
// alpha is left alone.
void NuvraLuaComponentAnimator::fadeIn(NuvraComponent* component, int milliseconds)
{
    if (component != nullptr)
        animator.fadeIn(component, milliseconds);
}

void NuvraLuaComponentAnimator::cancelAnimation(NuvraComponent* component, bool moveComponentToItsFinalPosition)
{
    if (component != nullptr)
        animator.cancelAnimation(component, moveComponentToItsFinalPosition);
}

void NuvraLuaComponentAnimator::cancelAllAnimations(bool moveComponentsToTheirFinalPositions)
{
    animator.cancelAllAnimations(moveComponentsToTheirFinalPositions);
}

juce::Rectangle<int> NuvraLuaComponentAnimator::getComponentDestination(NuvraComponent* component)
{
    // For a component that is not being animated the framework answers with its current bounds;
    // for null the result is an empty rectangle.
    return component != nullptr ? animator.getComponentDestination(component) : juce::Rectangle<int>();
}

bool NuvraLuaComponentAnimator::isAnimating(NuvraComponent* component) const
{
    return component != nullptr && animator.isAnimating(component);
}

void registerLuaComponentAnimator(lua_State* state)
{
    using Animator = NuvraLuaComponentAnimator;

    luabind::class_<Animator> animator("NuvraLuaComponentAnimator");
    animator.def(luabind::constructor<>())
        .def("animateComponent", &Animator::animateComponent)
        .def("fadeOut", &Animator::fadeOut)
        .def("fadeIn", &Animator::fadeIn)
        .def("cancelAnimation", &Animator::cancelAnimation)
        .def("cancelAllAnimations", &Animator::cancelAllAnimations)
        .def("getComponentDestination", &Animator::getComponentDestination)
        .def("isAnimating", &Animator::isAnimating);

    luabind::module(state)[animator];
}
