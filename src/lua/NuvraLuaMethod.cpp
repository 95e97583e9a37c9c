#include "lua/NuvraLuaMethod.h"

#include "ids/NuvraIdentifiers.h"
#include "lua/NuvraLuaManager.h"
#include "lua/NuvraLuaMethodFiles.h"
#include "lua/NuvraLuaState.h"
#include "method_editor/NuvraLuaMethodCodeEditor.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"

#include <luabind/lua_include.hpp>

namespace
{
const juce::Colour normalColour{0xff000000}, failureColour{0xff8b0000};
} // namespace

bool NuvraLuaMethod::isFileNode(const juce::ValueTree& methodNode)
{
    return (int) methodNode[Ids::luaMethodSource] == codeInFile;
}

NuvraLuaMethod::NuvraLuaMethod(NuvraLuaMethodManager& manager, juce::ValueTree methodNode, bool waitForState)
    : owner(manager), node(std::move(methodNode)), handle(new NuvraLuaMethodHandle)
{
    handle->method = this;
    handle->name = getName();

    if (waitForState)
    {
        // Only code that compiles in a fresh state waits (the utilities), so the tree says now what it will say then.
        waiting = true;
        owner.waitToCompile(*handle, getCode());
        node.setPropertyExcludingListener(this, Ids::luaMethodValid, true, nullptr);
    }
    else
    {
        compile(getCode());
    }

    node.addListener(this);
}

NuvraLuaMethod::~NuvraLuaMethod()
{
    release();
}

juce::String NuvraLuaMethod::getName() const
{
    return node[Ids::luaMethodName];
}

juce::Uuid NuvraLuaMethod::getUuid() const
{
    return node[Ids::uuid].toString();
}

juce::File NuvraLuaMethod::getSourceFile() const
{
    return owner.getOwner().getOwner().getLuaMethodSourceFile(node);
}

juce::String NuvraLuaMethod::getCode() const
{
    if (isSourceFile())
        return getSourceFile().loadFileAsString();

    const juce::String code = node[Ids::luaMethodCode];
    return code.isNotEmpty() ? code : owner.getDefaultMethodCode(getName(), node[Ids::luaMethodLinkedProperty]);
}

bool NuvraLuaMethod::compile(const juce::String& code)
{
    // Its first code runs first, as it would have when the method was made.
    compileIfWaiting();
    return compileAs(code, getName(), false);
}

void NuvraLuaMethod::compileIfWaiting() const
{
    if (waiting)
        owner.getOwner().getMainState();
}

void NuvraLuaMethod::compileAfterWaiting(const juce::String& code, const juce::String& name)
{
    // It waited while Lua was enabled, and would have compiled then.
    waiting = false;
    compileAs(code, name, true);
}

bool NuvraLuaMethod::compileAs(const juce::String& code, const juce::String& name, bool whateverTheSetting)
{
    auto& lua = owner.getOwner();
    status = {{"Compile: " + name + " - ", normalColour}};

    // A panel that was built without Lua stays without it when the setting changes. One built with it has its state
    // open once a method has compiled, even where the setting refused it, as a call may yet be let in.
    auto* const state = lua.getMainState();
    if ((!whateverTheSetting && lua.isLuaDisabled()) || state == nullptr)
    {
        status.push_back({"FAILED lua is disabled\n", failureColour, true});
        return false;
    }

    const ScopedLuaLock lock(owner.getCallLock());
    const auto lifeSign = handle;
    const bool succeeded = lua.runCodeInMainState(code, name);

    // The code can do anything, remove its own method included.
    if (lifeSign->method == nullptr)
        return false;

    if (succeeded)
    {
        fetchFunction();
        status.push_back({"OK\n", normalColour, true});
    }
    else
    {
        status.push_back({"FAILED\n", failureColour, true});
        status.push_back({lua.getLastError() + "\n", failureColour});
    }

    setValid(succeeded);
    return succeeded;
}

void NuvraLuaMethod::fetchFunction()
{
    // Stays nil when a metatable on the globals refuses to read an undefined name.
    int function = LUA_REFNIL;
    bool isFunction = false;

    owner.getOwner().getMainState()->protect(
        [&](lua_State* L)
        {
            lua_getglobal(L, handle->name.toRawUTF8());
            isFunction = lua_isfunction(L, -1);
            function = luaL_ref(L, LUA_REGISTRYINDEX);
        });

    releaseFunction();
    handle->function = function;
    handle->holdsFunction = isFunction;
}

void NuvraLuaMethod::releaseFunction()
{
    handle->holdsFunction = false;

    if (const auto function = std::exchange(handle->function, std::nullopt))
        owner.getOwner().getMainState()->protect([&](lua_State* L) { luaL_unref(L, LUA_REGISTRYINDEX, *function); });
}

bool NuvraLuaMethod::saveMethodCode(bool compileAfterSave)
{
    const auto* editor = getCodeEditor();

    if (editor == nullptr || !storeCode(editor->getText()))
        return false;

    if (compileAfterSave)
        compile(getCode());
    else
        status = {{getName() + juce::Time::getCurrentTime().formatted(" saved at %m/%d/%y %H:%M:%S\n"), normalColour}};

    return true;
}

bool NuvraLuaMethod::storeCode(const juce::String& code)
{
    if (!isSourceFile())
    {
        node.setProperty(Ids::luaMethodCode, code, nullptr);
        return true;
    }

    if (NuvraLuaMethodFiles::writeCode(getSourceFile(), code))
        return true;

    const auto report = "Could not save lua method " + getName() + ": cannot write to " +
                        node[Ids::luaMethodSourcePath].toString().quoted();
    status = {{report + "\n", failureColour, true}};
    logError(report);
    return false;
}

void NuvraLuaMethod::setCodeEditor(NuvraLuaMethodCodeEditor* editor)
{
    codeEditor = editor;
}

NuvraLuaMethodCodeEditor* NuvraLuaMethod::getCodeEditor() const
{
    return codeEditor;
}

void NuvraLuaMethod::setValid(bool shouldBeValid)
{
    compileIfWaiting();
    handle->valid = shouldBeValid;
    publishValidFlag();
}

void NuvraLuaMethod::publishValidFlag()
{
    node.setPropertyExcludingListener(this, Ids::luaMethodValid, isValid(), nullptr);
}

bool NuvraLuaMethod::isValid() const
{
    compileIfWaiting();
    return handle->valid;
}

juce::AttributedString NuvraLuaMethod::getStatus() const
{
    compileIfWaiting();

    // The font is chosen only now: asking for it makes the framework scan the system's fonts.
    const auto& fonts = owner.getOwner().getOwner().getManager().getFontManager();
    const juce::Font font(fonts.getDefaultMonospacedFontName(), 16.0f, juce::Font::plain);

    juce::AttributedString text;
    for (const auto& run : status)
        text.append(run.text, run.bold ? font.boldened() : font, run.colour);

    return text;
}

void NuvraLuaMethod::detach()
{
    compileIfWaiting(); // so that its global is taken out as well
    const ScopedLuaLock lock(owner.getCallLock());
    setValid(false);

    if (handle->function)
    {
        owner.getOwner().getMainState()->protect(
            [&](lua_State* L)
            {
                lua_pushinteger(L, 0);
                lua_setglobal(L, handle->name.toRawUTF8());
            });
    }

    release();
}

void NuvraLuaMethod::release()
{
    node.removeListener(this);

    // Waits for a call that another thread is making.
    const ScopedLuaLock lock(owner.getCallLock());
    handle->valid = false;
    handle->method = nullptr;
    releaseFunction();
}

void NuvraLuaMethod::valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& property)
{
    if (property == Ids::luaMethodValid)
    {
        // The compile that waited comes before what is set from outside, and must not undo it.
        const bool valid = node[Ids::luaMethodValid];
        if (waiting)
        {
            compileIfWaiting();
            node.setPropertyExcludingListener(this, Ids::luaMethodValid, valid, nullptr);
        }

        handle->valid = valid;
    }
    else if (property == Ids::luaMethodName)
    {
        compileIfWaiting(); // under the name that it had
        if (codeEditor != nullptr)
            codeEditor->triggerAsyncUpdate();

        const ScopedLuaLock lock(owner.getCallLock());
        handle->name = getName();
    }
}
