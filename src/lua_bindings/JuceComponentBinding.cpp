/*
 * Gives scripts the framework's component class, its drop shadows and the free functions that
 * stand in where a framework method cannot be bound as it is. A script's call goes through the
 * table in registerJuceComponent either straight to the framework's method or to one of these
 * functions, which convert points, guard returned components, bound sizes or replace arguments and
 * results that have no Lua class. Sizes are checked before the framework sees them, because it
 * would act on them at once. The functions keep no state of their own; everything lives in the
 * component they are given.
 */
#include "lookandfeel/NuvraDefaultLooks.h"
#include "lua/bindings/LuaGuardedPointer.h"
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LComponent.h"
#include "lua_bindings/LuaBinding.h"
#include "lua_bindings/LuaPoints.h"
#include "lua_bindings/LuaScriptContext.h"
#include "lua_bindings/LuaUnmatched.h"
#include "shared/NuvraScriptLimits.h"
#include "shared/WindowLimits.h"

#include <stdexcept>

// The binding library fills in the lua_State argument itself, so a script passes only the style
// flags. The state is needed to find the script context whose look the window should get.
void LComponent::addToDesktop(lua_State* caller, int styleFlags)
{
    // Without a parent, getLookAndFeel falls back to the framework's default unless the component
    // has a look of its own. Only that fallback is replaced; a look set earlier, or one that comes
    // from a parent, stays. It is done before the window is opened, so that the window starts with
    // the right look.
    if (getParentComponent() == nullptr && &getLookAndFeel() == &juce::LookAndFeel::getDefaultLookAndFeel())
        NuvraDefaultLooks::giveLook(*this, LuaScriptContext::servedBy(caller));
    // The qualified name reaches the framework's method, which this one hides. The null pointer
    // means that there is no native window to attach to, so the component gets a window of its
    // own.
    juce::Component::addToDesktop(styleFlags, nullptr);
}

// Components that bound functions hand out are guarded: a script may keep one after the framework deleted it, and
// from then on it matches nothing instead of pointing at freed memory.

namespace
{
using juce::Component;
using Guarded = LuaComponentPointer<Component>;
using Bounds = juce::Rectangle<int>;
using LuaPoint = juce::Point<float>;

Guarded getParentComponent(const Component& component)
{
    // The parent may be deleted while the script still holds this result, hence the guard.
    return guardedComponent(component.getParentComponent());
}

Guarded getTopLevelComponent(const Component& component)
{
    // A component without a parent is its own top level, so the result can be the very component
    // that was asked.
    return guardedComponent(component.getTopLevelComponent());
}

Guarded getChildComponent(const Component& component, int index)
{
    // Indexes count from 0 and from the back, not from 1 as in Lua: with three children, 0 to 2
    // are valid and 3 finds nothing.
    return guardedComponent(component.getChildComponent(index));
}

Guarded findChildWithID(const Component& component, const juce::String& id)
{
    // Searches the direct children only, not their children in turn.
    return guardedComponent(component.findChildWithID(id));
}

Guarded removeChildAt(Component& component, int index)
{
    // Removing detaches the child without deleting it, so whoever owned it before still does. The
    // overload taking a component is bound directly in the table, as it has no result to guard.
    return guardedComponent(component.removeChildComponent(index));
}

Guarded componentAt(Component& component, int x, int y)
{
    // Coordinates are relative to this component. The search goes down to the deepest child at
    // that place and may end at the component itself.
    return guardedComponent(component.getComponentAt(x, y));
}

Guarded componentAtPoint(Component& component, LuaPoint point)
{
    // Scripts use points of floats, so the point is converted before the same search as in
    // componentAt.
    return guardedComponent(component.getComponentAt(fromLuaPoint(point)));
}

Guarded currentlyModal(int index)
{
    // Index 0 is the modal component in front; higher indexes go to those it covers.
    return guardedComponent(Component::getCurrentlyModalComponent(index));
}

Guarded currentlyFocused()
{
    // Nothing may have the focus, for instance while another program is in front; the framework
    // then returns null.
    return guardedComponent(Component::getCurrentlyFocusedComponent());
}

/** The children belong to their Lua values or to the panel; deleting them here would free them twice. */
void deleteAllChildren(Component& component)
{
    // Only detaches, so for a script this ends the same as removeAllChildren.
    component.removeAllChildren();
}

/** The same: a component that deletes itself when dismissed would be freed again by its owner. */
void enterModalState(Component& component, bool takeFocus, LuaNil, bool)
{
    // The last argument, which asks for deletion on dismissal, is accepted so that scripts passing
    // it still match, but false is handed on whatever it says. No callback is passed either.
    component.enterModalState(takeFocus, nullptr, false);
}

void setFocusContainer(Component& component, bool isContainer)
{
    // The framework knows more than two container types; a script's boolean reaches just these
    // two, and false takes the role away again.
    component.setFocusContainerType(isContainer ? Component::FocusContainerType::focusContainer
                                                : Component::FocusContainerType::none);
}

/** A result of a type that scripts have no class for: the binding library's error, as for any such result. */
[[noreturn]] void unregisteredResult()
{
    // The binding library catches the exception at the call's edge and turns it into a Lua error,
    // so it does not unwind through Lua's own frames.
    throw std::runtime_error("Trying to use unregistered class");
}

/** A null result is nil, as for any bound pointer; another has no class that scripts know. */
template <typename Result>
LuaNil resultWithoutClass(const Result* result)
{
    // Only the pointer's value is tested and the object is never touched, so the caller may pass a
    // pointer to something about to be destroyed.
    if (result != nullptr)
        unregisteredResult();
    return {};
}

LuaNil createFocusTraverser(Component& component)
{
    // The traverser is a temporary owned by the returned smart pointer. It lives until the end of
    // this full expression, long enough for the null test, and is then destroyed, also when the
    // test throws.
    return resultWithoutClass(component.createFocusTraverser().get());
}

LuaNil getComponentEffect(const Component& component)
{
    // Scripts can only clear the effect, through noEffect, so a result other than nil means that
    // C++ code has set one.
    return resultWithoutClass(component.getComponentEffect());
}

LuaNil getPositioner(const Component& component)
{
    // As with the effect, scripts can only clear the positioner, so the error arises only for one
    // set from C++.
    return resultWithoutClass(component.getPositioner());
}

LuaNil getCachedComponentImage(const Component& component)
{
    // A script can bring about the error itself: setBufferedToImage(true) installs a cached image,
    // after which this call no longer returns nil.
    return resultWithoutClass(component.getCachedComponentImage());
}

void getProperties(Component&)
{
    // The framework returns a reference here, so there is no null case that could become nil and
    // the call ends in the error each time.
    unregisteredResult();
}

// The handle is passed as light userdata, a bare address: Lua neither owns it nor notices when the
// window is gone, so a script must not keep it beyond the window's life.
luabind::object getWindowHandle(const Component& component, lua_State* state)
{
    // Null when neither the component nor a parent of it has a window on the desktop.
    if (auto* handle = component.getWindowHandle())
        lua_pushlightuserdata(state, handle);
    else
        lua_pushnil(state);

    // The object takes its own reference to the value on top of the stack, so it must be made
    // before the pop.
    luabind::object result(luabind::from_stack(state, -1));
    // Leaves the stack as it was found; the value stays alive through the reference held by
    // result.
    lua_pop(state, 1);
    return result;
}

// Shared by the key and component listener calls and by removeMouseListener: with nil there is
// nothing to add or remove, so the framework is not called.
void noListener(Component&, LuaNil) {}
// The extra flag is the framework's choice to hear nested children too; it is there so that the
// argument count matches.
void noMouseListener(Component&, LuaNil, bool) {}
// The second form of getProperties in the table, beside the one that raises the error.
void noValue(Component&, LuaUnmatched) {}
// Used for getInterceptsMouseClicks, which writes its answers through two bool references, and for
// mouseWheelMove, which takes an event and wheel details. The framework's methods are not called
// from here.
void noValues(Component&, LuaUnmatched, LuaUnmatched) {}
void noEffect(Component& component, LuaNil)
{
    // A component does not own its effect, so this detaches the effect without deleting it.
    component.setComponentEffect(nullptr);
}
void noPositioner(Component& component, LuaNil)
{
    // A component owns its positioner, so clearing it deletes the old one.
    component.setPositioner(nullptr);
}
void noCachedImage(Component& component, LuaNil)
{
    // The cached image is owned too and is deleted here. As setBufferedToImage works through the
    // same slot, this also ends buffering that a script switched on.
    component.setCachedComponentImage(nullptr);
}

LuaPoint getPosition(const Component& component)
{
    // Relative to the parent, in whole pixels, widened to the floats of a script's point.
    return toLuaPoint(component.getPosition());
}

LuaPoint getScreenPosition(const Component& component)
{
    // The same corner as getPosition, but measured from the screen's origin instead of the
    // parent's.
    return toLuaPoint(component.getScreenPosition());
}

LuaPoint getMouseXYRelative(const Component& component)
{
    // May be negative or beyond the size, as the mouse need not be over the component.
    return toLuaPoint(component.getMouseXYRelative());
}

LuaPoint getLocalPoint(const Component& component, const Component* source, LuaPoint point)
{
    // The point is read in the source's coordinates, or as a screen position when the source is
    // null. For example, with an untransformed child at (10, 20) as the source, its point (5, 5)
    // becomes (15, 25) here.
    return toLuaPoint(component.getLocalPoint(source, fromLuaPoint(point)));
}

LuaPoint localPointToGlobal(const Component& component, LuaPoint point)
{
    // The opposite direction to getLocalPoint with a null source: in an untransformed component
    // whose corner is at (100, 50) on the screen, (3, 4) becomes (103, 54).
    return toLuaPoint(component.localPointToGlobal(fromLuaPoint(point)));
}

void setTopLeftPoint(Component& component, LuaPoint point)
{
    // The framework places components on whole pixels, so a fraction in the script's point cannot
    // survive. The table binds this beside the form with two integers, and the arguments decide
    // which one runs.
    component.setTopLeftPosition(fromLuaPoint(point));
}

bool contains(Component& component, LuaPoint point)
{
    // Asks the component's hit test too, so a point within the bounds can still be refused.
    // Siblings lying in front are not considered; reallyContains does that.
    return component.contains(fromLuaPoint(point));
}

bool reallyContains(Component& component, LuaPoint point, bool withinChild)
{
    // With withinChild false, a point that falls on a child component does not count as inside.
    return component.reallyContains(fromLuaPoint(point), withinChild);
}

void addChildComponent(Component& component, Component* child, int zOrder)
{
    // A nil child is ignored without an error. A zOrder of -1 puts the child in front of its
    // siblings and 0 behind them; adding it does not pass ownership to the parent.
    if (child != nullptr)
        component.addChildComponent(child, zOrder);
}

void addAndMakeVisible(Component& component, Component* child, int zOrder)
{
    // Same rules as addChildComponent, but the child is also switched to visible, which the plain
    // form leaves as it was.
    if (child != nullptr)
        component.addAndMakeVisible(child, zOrder);
}

void addChildAndSetID(Component& component, Component* child, const juce::String& id)
{
    // The framework also makes the child visible here. The ID is what findChildWithID later
    // compares.
    if (child != nullptr)
        component.addChildAndSetID(child, id);
}

/** A side within the bound of a script's components; X refuses a window side above 65535 and ends the process for
    it, so a component on the desktop also keeps to the sides that a window may have. */
int windowSide(const char* call, const Component& component, int side)
{
    // The check comes before the clamp and applies to every component, so it judges the number the
    // script gave and not the shortened one. The call's name is handed over with it.
    NuvraScriptLimits::checkedComponentSide(call, side);
    // Off the desktop the side passes unchanged. On the desktop the smaller value wins: a side one
    // above maxWindowSize becomes maxWindowSize, and a smaller one is kept. Only the upper end is
    // limited here.
    return component.isOnDesktop() ? juce::jmin(side, maxWindowSize) : side;
}

void setSize(Component& component, int width, int height)
{
    // Names the method as scripts write it, for the limit check.
    constexpr auto call = "Component:setSize";
    // Both sides are worked out before the component changes, so no state arises with only one of
    // them applied.
    component.setSize(windowSide(call, component, width), windowSide(call, component, height));
}

void setBounds(Component& component, int x, int y, int width, int height)
{
    constexpr auto call = "Component:setBounds";
    // Only the sides are limited; x and y go through as given, since a position costs no memory.
    component.setBounds(x, y, windowSide(call, component, width), windowSide(call, component, height));
}

void setBoundsOf(Component& component, Bounds bounds)
{
    // Goes through the form with four integers so that a rectangle cannot get round its limits.
    setBounds(component, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

void centreWithSize(Component& component, int width, int height)
{
    constexpr auto call = "Component:centreWithSize";
    // Centres within the parent, or on the screen when there is none. The limits must be applied
    // first because the position is worked out from the size.
    component.centreWithSize(windowSide(call, component, width), windowSide(call, component, height));
}

/** The picture is the area times the scale: it is checked before the framework makes the image. */
juce::Image createComponentSnapshot(Component& component, juce::Rectangle<int> area, bool clipToBounds, float scale)
{
    // Follows the framework's own clipping so that the check sees the size it will really make. In
    // a component of 100 by 50, the area (80, 40, 40, 40) is cut to 20 by 10 when clipped;
    // unclipped it stays 40 by 40.
    const auto grabbed = clipToBounds ? area.getIntersection(component.getLocalBounds()) : area;
    if (grabbed.isEmpty())
        return {};

    // NaN or a scale that leaves no pixel would reach the framework's image as a size it cannot make.
    const auto width = std::round(double(scale) * grabbed.getWidth());
    // Kept as double, because a huge scale would overflow an int before the limit could be
    // checked. At scale 2, the 20 by 10 area gives 40 by 20; at 0.01 both sides round to 0.
    const auto height = std::round(double(scale) * grabbed.getHeight());
    // Written as a negation on purpose: comparisons with NaN are false, so NaN ends up here,
    // whereas testing for less than 1 would let it pass.
    if (!(width >= 1.0 && height >= 1.0))
        return {};

    NuvraScriptLimits::checkImageArea("Component:createComponentSnapshot", width, height);
    // Gets the original area, not the clipped one, as the framework clips it again by the same
    // flag.
    return component.createComponentSnapshot(area, clipToBounds, scale);
}

/** Takes its offset as the scripts' point. A shadow is drawn into an image as large as the shape and twice its
    radius, so the radius is bounded. */
struct LDropShadow : juce::DropShadow
{
    // Declaring the other constructor removes the implicit one, which the table's constructor
    // without arguments needs.
    LDropShadow() = default;
    LDropShadow(juce::Colour colour, int radius, LuaPoint offset)
        : DropShadow(colour, checkedRadius(radius), fromLuaPoint(offset))
    {
    }

    // Static, because it runs while the arguments for the base class are worked out, before there
    // is an object. It returns the radius so that it can stand inside the initializer.
    static int checkedRadius(int radius)
    {
        // Has to come before the base is built, so that no shadow with an unchecked radius ever
        // exists to be drawn.
        NuvraScriptLimits::checkSize("DropShadow", radius, NuvraScriptLimits::maxShadowRadius, "pixels of radius");
        return radius;
    }
};

// Registers both shadow classes. DropShadower's setOwner takes a component although that class is
// registered only afterwards; this works because the binding library looks up argument types when
// a call is made.
void registerShadows(lua_State* state)
{
    using juce::DropShadow;

    // Scripts see DropShadow, but the second template argument makes the constructors build an
    // LDropShadow, which is how the radius check and the point conversion come into play.
    luabind::class_<DropShadow, LDropShadow> shadow("DropShadow");
    shadow.def(luabind::constructor<>())
        .def(luabind::constructor<juce::Colour, int, LuaPoint>())
        .def("drawForImage", &DropShadow::drawForImage)
        .def("drawForPath", &DropShadow::drawForPath)
        .def("drawForRectangle", &DropShadow::drawForRectangle);

    luabind::class_<juce::DropShadower> shadower("DropShadower");
    shadower.def(luabind::constructor<const DropShadow&>()).def("setOwner", &juce::DropShadower::setOwner);

    // Until this statement the two objects only describe the classes; here they are entered into
    // the state's global table.
    luabind::module(state)[shadow, shadower];
}
} // namespace

// Builds one long table of methods and enters it into the state at the end. Where a name is
// defined twice, as with setBounds or repaint, the binding library picks the form that fits the
// script's arguments; the static_casts choose one C++ overload, without which the member's address
// would be ambiguous. When adding a method, bind it directly only if its arguments and result all
// have a Lua form; a component it returns belongs behind a guarded function, and a size from the
// script behind windowSide.
void registerJuceComponent(lua_State* state)
{
    registerShadows(state);

    using luabind::def;

    // A component constructed by a script is really an LComponent, although the script knows it as
    // Component.
    luabind::class_<Component, LComponent> component("Component");
    // The functions within scope are static: scripts call them on the class with a dot and without
    // a component. The rest expect the component first, which Lua's colon syntax supplies.
    component.def(luabind::constructor<>())
        .def(luabind::constructor<const juce::String&>())
        .scope[def("getCurrentlyModalComponent", currentlyModal),
               def("getNumCurrentlyModalComponents", bindable(&Component::getNumCurrentlyModalComponents)),
               def("isMouseButtonDownAnywhere", bindable(&Component::isMouseButtonDownAnywhere)),
               def("beginDragAutoRepeat", bindable(&Component::beginDragAutoRepeat)),
               def("getCurrentlyFocusedComponent", currentlyFocused)]
        .def("setName", &Component::setName)
        .def("getComponentID", bindable(&Component::getComponentID))
        .def("setComponentID", &Component::setComponentID)
        .def("setVisible", &Component::setVisible)
        .def("isVisible", bindable(&Component::isVisible))
        .def("visibilityChanged", &Component::visibilityChanged)
        .def("isShowing", &Component::isShowing)
        .def("addToDesktop", &LComponent::addToDesktop)
        .def("removeFromDesktop", &Component::removeFromDesktop)
        .def("isOnDesktop", bindable(&Component::isOnDesktop))
        .def("getPeer", &Component::getPeer)
        .def("userTriedToCloseWindow", &Component::userTriedToCloseWindow)
        .def("minimisationStateChanged", &Component::minimisationStateChanged)
        .def("toFront", &Component::toFront)
        .def("toBack", &Component::toBack)
        .def("toBehind", &Component::toBehind)
        .def("setAlwaysOnTop", &Component::setAlwaysOnTop)
        .def("isAlwaysOnTop", bindable(&Component::isAlwaysOnTop))
        .def("getX", bindable(&Component::getX))
        .def("getY", bindable(&Component::getY))
        .def("getWidth", bindable(&Component::getWidth))
        .def("getHeight", bindable(&Component::getHeight))
        .def("getRight", bindable(&Component::getRight))
        .def("getPosition", getPosition)
        .def("getBottom", bindable(&Component::getBottom))
        .def("getBounds", bindable(&Component::getBounds))
        .def("getLocalBounds", bindable(&Component::getLocalBounds))
        .def("getBoundsInParent", bindable(&Component::getBoundsInParent))
        .def("getScreenX", &Component::getScreenX)
        .def("getScreenY", &Component::getScreenY)
        .def("getScreenPosition", getScreenPosition)
        .def("getScreenBounds", &Component::getScreenBounds)
        .def("getLocalPoint", getLocalPoint)
        .def("localPointToGlobal", localPointToGlobal)
        .def("setTopLeftPosition", static_cast<void (Component::*)(int, int)>(&Component::setTopLeftPosition))
        .def("setTopLeftPosition", setTopLeftPoint)
        .def("setTopRightPosition", &Component::setTopRightPosition)
        .def("setSize", setSize)
        .def("setBounds", setBounds)
        .def("setBounds", setBoundsOf)
        .def("setBoundsRelative",
             static_cast<void (Component::*)(juce::Rectangle<float>)>(&Component::setBoundsRelative))
        .def("setBoundsRelative",
             static_cast<void (Component::*)(float, float, float, float)>(&Component::setBoundsRelative))
        .def("setBoundsInset", &Component::setBoundsInset)
        .def("setBoundsToFit", &Component::setBoundsToFit)
        .def("setCentreRelative", &Component::setCentreRelative)
        .def("centreWithSize", centreWithSize)
        .def("setTransform", &Component::setTransform)
        .def("getTransform", &Component::getTransform)
        .def("isTransformed", bindable(&Component::isTransformed))
        .def("proportionOfWidth", bindable(&Component::proportionOfWidth))
        .def("proportionOfHeight", bindable(&Component::proportionOfHeight))
        .def("getParentWidth", bindable(&Component::getParentWidth))
        .def("getParentHeight", bindable(&Component::getParentHeight))
        .def("getParentMonitorArea", &Component::getParentMonitorArea)
        .def("getNumChildComponents", bindable(&Component::getNumChildComponents))
        .def("getChildComponent", getChildComponent)
        .def("getIndexOfChildComponent", bindable(&Component::getIndexOfChildComponent))
        .def("findChildWithID", findChildWithID)
        .def("addChildComponent", addChildComponent)
        .def("addAndMakeVisible", addAndMakeVisible)
        .def("addChildAndSetID", addChildAndSetID)
        .def("removeChildComponent", static_cast<void (Component::*)(Component*)>(&Component::removeChildComponent))
        .def("removeChildComponent", removeChildAt)
        .def("removeAllChildren", &Component::removeAllChildren)
        .def("deleteAllChildren", deleteAllChildren)
        .def("getParentComponent", getParentComponent)
        .def("getTopLevelComponent", getTopLevelComponent)
        .def("isParentOf", bindable(&Component::isParentOf))
        .def("parentHierarchyChanged", &Component::parentHierarchyChanged)
        .def("childrenChanged", &Component::childrenChanged)
        .def("hitTest", &Component::hitTest)
        .def("setInterceptsMouseClicks", bindable(&Component::setInterceptsMouseClicks))
        .def("getInterceptsMouseClicks", noValues)
        .def("contains", contains)
        .def("reallyContains", reallyContains)
        .def("getComponentAt", componentAt)
        .def("getComponentAt", componentAtPoint)
        .def("repaint", static_cast<void (Component::*)()>(&Component::repaint))
        .def("repaint", static_cast<void (Component::*)(int, int, int, int)>(&Component::repaint))
        .def("setBufferedToImage", &Component::setBufferedToImage)
        .def("createComponentSnapshot", createComponentSnapshot)
        .def("paintEntireComponent", &Component::paintEntireComponent)
        .def("setPaintingIsUnclipped", bindable(&Component::setPaintingIsUnclipped))
        .def("setComponentEffect", noEffect)
        .def("getComponentEffect", getComponentEffect)
        .def("getLookAndFeel", bindable(&Component::getLookAndFeel))
        .def("setLookAndFeel", &Component::setLookAndFeel)
        .def("lookAndFeelChanged", &Component::lookAndFeelChanged)
        .def("sendLookAndFeelChange", &Component::sendLookAndFeelChange)
        .def("setOpaque", &Component::setOpaque)
        .def("isOpaque", bindable(&Component::isOpaque))
        .def("setBroughtToFrontOnMouseClick", bindable(&Component::setBroughtToFrontOnMouseClick))
        .def("isBroughtToFrontOnMouseClick", bindable(&Component::isBroughtToFrontOnMouseClick))
        .def("setWantsKeyboardFocus", bindable(&Component::setWantsKeyboardFocus))
        .def("getWantsKeyboardFocus", bindable(&Component::getWantsKeyboardFocus))
        .def("setMouseClickGrabsKeyboardFocus", &Component::setMouseClickGrabsKeyboardFocus)
        .def("getMouseClickGrabsKeyboardFocus", bindable(&Component::getMouseClickGrabsKeyboardFocus))
        .def("grabKeyboardFocus", &Component::grabKeyboardFocus)
        .def("hasKeyboardFocus", &Component::hasKeyboardFocus)
        .def("moveKeyboardFocusToSibling", &Component::moveKeyboardFocusToSibling)
        .def("createFocusTraverser", createFocusTraverser)
        .def("getExplicitFocusOrder", &Component::getExplicitFocusOrder)
        .def("setExplicitFocusOrder", &Component::setExplicitFocusOrder)
        .def("setFocusContainer", setFocusContainer)
        .def("isFocusContainer", bindable(&Component::isFocusContainer))
        .def("isEnabled", bindable(&Component::isEnabled))
        .def("setEnabled", &Component::setEnabled)
        .def("enablementChanged", &Component::enablementChanged)
        .def("setAlpha", &Component::setAlpha)
        .def("getAlpha", bindable(&Component::getAlpha))
        .def("setMouseCursor", &Component::setMouseCursor)
        .def("getMouseCursor", &Component::getMouseCursor)
        .def("updateMouseCursor", &Component::updateMouseCursor)
        .def("paint", &Component::paint)
        .def("paintOverChildren", &Component::paintOverChildren)
        .def("mouseMove", &Component::mouseMove)
        .def("mouseEnter", &Component::mouseEnter)
        .def("mouseExit", &Component::mouseExit)
        .def("mouseDown", &Component::mouseDown)
        .def("mouseDrag", &Component::mouseDrag)
        .def("mouseUp", &Component::mouseUp)
        .def("mouseDoubleClick", &Component::mouseDoubleClick)
        .def("mouseWheelMove", noValues)
        .def("setRepaintsOnMouseActivity", bindable(&Component::setRepaintsOnMouseActivity))
        .def("addMouseListener", noMouseListener)
        .def("removeMouseListener", noListener)
        .def("addKeyListener", noListener)
        .def("removeKeyListener", noListener)
        .def("keyPressed", static_cast<bool (Component::*)(const juce::KeyPress&)>(&Component::keyPressed))
        .def("keyStateChanged", static_cast<bool (Component::*)(bool)>(&Component::keyStateChanged))
        .def("modifierKeysChanged", &Component::modifierKeysChanged)
        .def("focusGained", &Component::focusGained)
        .def("focusLost", &Component::focusLost)
        .def("focusOfChildComponentChanged", &Component::focusOfChildComponentChanged)
        .def("isMouseOver", &Component::isMouseOver)
        .def("isMouseButtonDown", &Component::isMouseButtonDown)
        .def("isMouseOverOrDragging", &Component::isMouseOverOrDragging)
        .def("getMouseXYRelative", getMouseXYRelative)
        .def("resized", &Component::resized)
        .def("moved", &Component::moved)
        .def("childBoundsChanged", &Component::childBoundsChanged)
        .def("parentSizeChanged", &Component::parentSizeChanged)
        .def("broughtToFront", &Component::broughtToFront)
        .def("addComponentListener", noListener)
        .def("removeComponentListener", noListener)
        .def("postCommandMessage", &Component::postCommandMessage)
        .def("handleCommandMessage", &Component::handleCommandMessage)
        .def("enterModalState", enterModalState)
        .def("exitModalState", &Component::exitModalState)
        .def("isCurrentlyModal", bindable(&Component::isCurrentlyModal))
        .def("isCurrentlyBlockedByAnotherModalComponent", &Component::isCurrentlyBlockedByAnotherModalComponent)
        .def("canModalEventBeSentToComponent", &Component::canModalEventBeSentToComponent)
        .def("inputAttemptWhenModal", &Component::inputAttemptWhenModal)
        .def("getProperties", getProperties)
        .def("getProperties", noValue)
        .def("findColour", &Component::findColour)
        .def("setColour", &Component::setColour)
        .def("removeColour", &Component::removeColour)
        .def("isColourSpecified", &Component::isColourSpecified)
        .def("copyAllExplicitColoursTo", &Component::copyAllExplicitColoursTo)
        .def("colourChanged", &Component::colourChanged)
        .def("getWindowHandle", getWindowHandle)
        .def("getPositioner", getPositioner)
        .def("setPositioner", noPositioner)
        .def("setCachedComponentImage", noCachedImage)
        .def("getCachedComponentImage", getCachedComponentImage);

    // LComponent is entered by name only, with no constructor or method defined under it; what
    // scripts call is defined on Component. The whole table above takes effect here, so a
    // definition added to it after this statement would be lost.
    luabind::module(state)[luabind::class_<LComponent>("LComponent"), component];
}
