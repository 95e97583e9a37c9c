-- The panel's script debugger. It runs in the panel's Lua state and talks to the method editor's debugger view
-- through the global nuvraDebugger only: write sends it output, read waits for the next command.
--
-- Call pause("why") in a method to stop there; dump(value, depth) shows a value at any time.
--
-- What the view reads, one item a line:
--   Paused at file <method> line <n> (<stack depth>)[ (breakpoint)| (watch expression <i>: [<expression>])]
--   Error in application: <method> line <n>
--   Message: <text>
--   ::start trace ... ::end     [<level>]<*** on the selected level><tab><function> in <source>:<line>
--   ::start dumpvar ... ::end   two blanks a nesting level; a table as <name> {<entry count>, its entries and },
--                               anything else as <name> {"<type>": <value>}

local bridge = nuvraDebugger
if bridge == nil then
    return
end

local ownSource = debug.getinfo(1, "S").source
local registry = debug.getregistry()
registry.nuvraDebuggerRawError = registry.nuvraDebuggerRawError or error
local rawError = registry.nuvraDebuggerRawError

local state = {
    active = false, -- the hook is set
    inCommands = false, -- no stop while commands run
    mode = nil, -- "step", "over", "out", "goto", or nil: run to a breakpoint or watch
    depth = 0, -- of the stack where it stopped
    file = "",
    line = 0,
    gotoLine = nil,
    gotoFile = nil,
    selected = 1,
    pauseEnabled = true,
    tracing = {}, -- c, r, l
}
local breakpoints = {} -- [file][line] = true
local watches = {} -- expressions

local stop -- forward

local function write(text)
    bridge:write(text)
end

local function fileOf(source)
    local first = source:sub(1, 1)
    if first == "@" or first == "=" then
        return source:sub(2)
    end
    return source
end

-- The level of the n-th frame of the debugged code, counted as the caller of this function counts. While stopped
-- the debugged code starts two frames above stop (stop, then the hook, pause or error that called it); before
-- that it starts at the first frame that is not of this file.
local function frameLevel(n)
    local level, base = 2, nil
    while true do
        local info = debug.getinfo(level, "fS")
        if info == nil then
            break
        end
        if info.func == stop then
            base = level + 2
            break
        end
        level = level + 1
    end

    if base == nil then
        base = 2
        while true do
            local info = debug.getinfo(base, "S")
            if info == nil then
                return nil
            end
            if info.source ~= ownSource then
                break
            end
            base = base + 1
        end
    end

    local target = base + (n or 1) - 1
    if debug.getinfo(target, "S") == nil then
        return nil
    end
    return target - 1
end

local function stackDepth()
    local first = frameLevel(1)
    if first == nil then
        return 0
    end
    local depth = 0
    while debug.getinfo(first + depth, "S") ~= nil do
        depth = depth + 1
    end
    return depth
end

-- Locals of the n-th frame, in order, as {name, value} pairs; Lua's own temporaries are left out.
local function localsOf(n)
    local level = frameLevel(n)
    local found = {}
    if level == nil then
        return found
    end
    local i = 1
    while true do
        local name, value = debug.getlocal(level, i)
        if name == nil then
            break
        end
        if name:sub(1, 1) ~= "(" then
            found[#found + 1] = { name, value }
        end
        i = i + 1
    end
    return found
end

local function functionOf(n)
    local level = frameLevel(n)
    if level == nil then
        return nil
    end
    return debug.getinfo(level, "f").func
end

local function upvaluesOf(n)
    local found = {}
    local func = functionOf(n)
    if func == nil then
        return found
    end
    local i = 1
    while true do
        local name, value = debug.getupvalue(func, i)
        if name == nil then
            break
        end
        found[#found + 1] = { name, value }
        i = i + 1
    end
    return found
end

-- An environment in which names mean what they mean in the n-th frame: locals, then upvalues, then its globals.
local function environmentOf(n)
    local func = functionOf(n)
    local globals = func ~= nil and getfenv(func) or _G
    local values, known = {}, {}
    for _, pair in ipairs(upvaluesOf(n)) do
        values[pair[1]] = pair[2]
        known[pair[1]] = true
    end
    for _, pair in ipairs(localsOf(n)) do
        values[pair[1]] = pair[2]
        known[pair[1]] = true
    end
    return setmetatable({}, {
        __index = function(_, name)
            if known[name] then
                return values[name]
            end
            return globals[name]
        end,
        __newindex = function(_, name, value)
            if known[name] then
                values[name] = value
            else
                globals[name] = value
            end
        end,
    })
end

-- Evaluates an expression in the n-th frame; true and the value, or false and the error.
local function evaluate(n, expression)
    local chunk, problem = loadstring("return " .. expression, "=(debugger)")
    if chunk == nil then
        return false, problem
    end
    setfenv(chunk, environmentOf(n))
    return pcall(chunk)
end

local function escape(text)
    return (text:gsub('[%c"\\]', function(character)
        if character == "\n" then
            return "\\n"
        elseif character == "\t" then
            return "\\t"
        elseif character == '"' or character == "\\" then
            return "\\" .. character
        end
        return string.format("\\%03d", character:byte())
    end))
end

local function className(value)
    if class_info ~= nil then
        local ok, info = pcall(class_info, value)
        if ok and info ~= nil and info.name ~= nil then
            return info.name
        end
    end
    return "userdata"
end

local function countEntries(value)
    local count = 0
    for _ in next, value do
        count = count + 1
    end
    return count
end

local function scalar(value)
    local kind = type(value)
    if kind == "string" then
        return '{"string": "' .. escape(value) .. '"}'
    elseif kind == "number" or kind == "boolean" or kind == "nil" then
        return '{"' .. kind .. '": ' .. tostring(value) .. "}"
    elseif kind == "userdata" then
        return '{"userdata": "' .. escape(className(value)) .. '"}'
    elseif kind == "function" then
        local info = debug.getinfo(value, "S")
        return '{"function": "' .. escape(info.short_src .. ":" .. info.linedefined) .. '"}'
    elseif kind == "table" then
        return '{"table": "' .. countEntries(value) .. ' entries"}'
    end
    return '{"' .. kind .. '": "' .. escape(tostring(value)) .. '"}'
end

local function sortedKeys(value)
    local keys = {}
    for key in next, value do
        keys[#keys + 1] = key
    end
    table.sort(keys, function(a, b)
        local ta, tb = type(a), type(b)
        if ta ~= tb then
            return ta < tb
        end
        if ta == "number" then
            return a < b
        end
        return tostring(a) < tostring(b)
    end)
    return keys
end

local function dumpEntry(lines, name, value, indent, depth, seen)
    local pad = string.rep("  ", indent)
    if type(value) == "table" and depth > 0 and not seen[value] then
        seen[value] = true
        local keys = sortedKeys(value)
        lines[#lines + 1] = pad .. name .. " {" .. #keys
        for _, key in ipairs(keys) do
            dumpEntry(lines, tostring(key), rawget(value, key), indent + 1, depth - 1, seen)
        end
        lines[#lines + 1] = pad .. "}"
        seen[value] = nil
    else
        lines[#lines + 1] = pad .. name .. " " .. scalar(value)
    end
end

-- Writes one dumpvar block. Entries are {name, value} pairs; groups are named lists of them, which keep the
-- entries whose value is nil.
local function dumpGroups(groups, depth)
    local lines = { "::start dumpvar" }
    for _, group in ipairs(groups) do
        local indent = 0
        if group.name ~= nil then
            lines[#lines + 1] = group.name .. " {" .. #group
            indent = 1
        end
        for _, pair in ipairs(group) do
            dumpEntry(lines, tostring(pair[1]), pair[2], indent, depth, {})
        end
        if group.name ~= nil then
            lines[#lines + 1] = "}"
        end
    end
    lines[#lines + 1] = "::end"
    write(table.concat(lines, "\n") .. "\n")
end

local function dumpBlock(entries, depth)
    dumpGroups({ entries }, depth)
end

local function pairsOf(value)
    local entries = {}
    if type(value) == "table" then
        for _, key in ipairs(sortedKeys(value)) do
            entries[#entries + 1] = { tostring(key), rawget(value, key) }
        end
    end
    return entries
end

-- Functions called from the system carry no name of their own: a global that holds them gives one.
local function nameOf(info)
    if info.name ~= nil then
        return info.name
    end
    for name, value in next, _G do
        if value == info.func then
            return tostring(name)
        end
    end
    return (info.what == "main" and "main chunk") or (info.what == "C" and "C function") or "function"
end

local function writeTrace()
    local lines = { "::start trace" }
    local n = 1
    while true do
        local level = frameLevel(n)
        if level == nil then
            break
        end
        local info = debug.getinfo(level, "nSlf")
        local name = nameOf(info)
        lines[#lines + 1] = "[" .. n .. "]" .. (n == state.selected and "***" or "") .. "\t" .. name .. " in "
            .. info.short_src .. ":" .. info.currentline
        n = n + 1
    end
    lines[#lines + 1] = "::end"
    write(table.concat(lines, "\n") .. "\n")
end

local hook -- forward

local function setHook()
    local mask = "l"
    if state.tracing.c then
        mask = mask .. "c"
    end
    if state.tracing.r then
        mask = mask .. "r"
    end
    debug.sethook(hook, mask)
    state.active = true
end

local function removeHook()
    debug.sethook()
    state.active = false
    state.mode = nil
end

local function number(text)
    return tonumber(text ~= nil and text:match("^%s*(%-?%d+)%s*$") or nil)
end

local function words(text)
    local found = {}
    for word in text:gmatch("%S+") do
        found[#found + 1] = word
    end
    return found
end

local helpText = [[
Commands (arguments in <>, optional ones in []):
  setb <line> [method]   set a breakpoint (in the method where it stopped by default)
  delb <line> [method]   delete a breakpoint
  delallb                delete all breakpoints
  listb                  list the breakpoints
  setw <expression>      stop when the expression becomes true
  delw <number>          delete a watch expression
  delallw                delete all watch expressions
  listw                  list the watch expressions
  run                    continue to the next breakpoint or watch
  step                   step into the next line
  over                   step over calls
  out                    step out of the current function
  gotoo <line> [method]  run to a line
  set <level>            select a level of the stack
  vars [depth]           locals and upvalues of the selected level
  locs [depth]           locals of the selected level
  ups [depth]            upvalues of the selected level
  glob [depth]           the globals
  fenv [depth]           the environment of the selected level
  what <name>            where a name is found
  dump <expression>      the value of an expression in the selected level
  show [line] [before] [after]  the source around a line, when it is a file
  info                   what the selected level is
  trace                  the stack
  poff, pon              ignore pause() calls, or not
  tron [c][r][l]         trace calls, returns and lines; no letters: off
  pause                  stop at the next line
  help                   this text
  exit                   stop debugging and continue
]]

local commands = {}

function commands.setb(arguments)
    local parts = words(arguments)
    local line = number(parts[1])
    if line == nil then
        return write("setb needs a line number\n")
    end
    local file = parts[2] or state.file
    breakpoints[file] = breakpoints[file] or {}
    breakpoints[file][line] = true
    write("Breakpoint set in file " .. file .. " line " .. line .. "\n")
end

function commands.delb(arguments)
    local parts = words(arguments)
    local line = number(parts[1])
    local file = parts[2] or state.file
    if line == nil or breakpoints[file] == nil or not breakpoints[file][line] then
        return write("No breakpoint in file " .. file .. " line " .. tostring(parts[1]) .. "\n")
    end
    breakpoints[file][line] = nil
    if next(breakpoints[file]) == nil then
        breakpoints[file] = nil
    end
    write("Breakpoint deleted from file " .. file .. " line " .. line .. "\n")
end

function commands.delallb()
    breakpoints = {}
    write("All breakpoints deleted\n")
end

function commands.listb()
    local lines = {}
    for file, list in pairs(breakpoints) do
        for line in pairs(list) do
            lines[#lines + 1] = file .. " line " .. line
        end
    end
    table.sort(lines)
    write(#lines == 0 and "No breakpoints\n" or ("Breakpoints:\n  " .. table.concat(lines, "\n  ") .. "\n"))
end

function commands.setw(arguments)
    local expression = arguments:match("^%s*(.-)%s*$")
    local chunk, problem = loadstring("return " .. expression, "=(watch)")
    if expression == "" or chunk == nil then
        return write("Invalid watch expression: " .. tostring(problem or expression) .. "\n")
    end
    watches[#watches + 1] = expression
    write("Watch expression " .. #watches .. " set: [" .. expression .. "]\n")
end

function commands.delw(arguments)
    local index = number(arguments)
    if index == nil or watches[index] == nil then
        return write("No watch expression " .. arguments .. "\n")
    end
    table.remove(watches, index)
    write("Watch expression " .. index .. " deleted\n")
end

function commands.delallw()
    watches = {}
    write("All watch expressions deleted\n")
end

function commands.listw()
    if #watches == 0 then
        return write("No watch expressions\n")
    end
    local lines = {}
    for i, expression in ipairs(watches) do
        lines[#lines + 1] = i .. ": [" .. expression .. "]"
    end
    write("Watch expressions:\n  " .. table.concat(lines, "\n  ") .. "\n")
end

function commands.run()
    state.mode = nil
    if next(breakpoints) == nil and #watches == 0 and next(state.tracing) == nil then
        removeHook()
    end
    return true
end

function commands.step()
    state.mode = "step"
    return true
end

function commands.pause()
    write("Already paused; use step to stop at the next line\n")
end

function commands.over()
    state.mode = "over"
    return true
end

function commands.out()
    state.mode = "out"
    return true
end

function commands.gotoo(arguments)
    local parts = words(arguments)
    local line = number(parts[1])
    if line == nil then
        return write("gotoo needs a line number\n")
    end
    state.mode = "goto"
    state.gotoLine = line
    state.gotoFile = parts[2] or state.file
    return true
end

function commands.set(arguments)
    local level = number(arguments)
    if level == nil or level < 1 or frameLevel(level) == nil then
        return write("No stack level " .. arguments .. "\n")
    end
    state.selected = level
    write("Level " .. level .. " selected\n")
end

local function depthArgument(arguments, default)
    return number(arguments) or default
end

function commands.vars(arguments)
    local locals, upvalues = localsOf(state.selected), upvaluesOf(state.selected)
    locals.name, upvalues.name = "locals", "upvalues"
    dumpGroups({ locals, upvalues }, depthArgument(arguments, 1))
end

function commands.locs(arguments)
    dumpBlock(localsOf(state.selected), depthArgument(arguments, 1))
end

function commands.ups(arguments)
    dumpBlock(upvaluesOf(state.selected), depthArgument(arguments, 1))
end

function commands.glob(arguments)
    dumpBlock(pairsOf(_G), depthArgument(arguments, 0))
end

function commands.fenv(arguments)
    local func = functionOf(state.selected)
    dumpBlock(pairsOf(func ~= nil and getfenv(func) or _G), depthArgument(arguments, 0))
end

function commands.what(arguments)
    local name = arguments:match("^%s*([%a_][%w_]*)%s*$")
    if name == nil then
        return write("what needs a name\n")
    end
    for _, pair in ipairs(localsOf(state.selected)) do
        if pair[1] == name then
            return write(name .. " is a local " .. type(pair[2]) .. "\n")
        end
    end
    for _, pair in ipairs(upvaluesOf(state.selected)) do
        if pair[1] == name then
            return write(name .. " is an upvalue " .. type(pair[2]) .. "\n")
        end
    end
    local func = functionOf(state.selected)
    local value = rawget(func ~= nil and getfenv(func) or _G, name)
    if value ~= nil then
        return write(name .. " is a global " .. type(value) .. "\n")
    end
    write(name .. " is not defined\n")
end

function commands.dump(arguments)
    local expression = arguments:match("^%s*(.-)%s*$")
    local ok, value = evaluate(state.selected, expression)
    if not ok then
        return write("Error: " .. tostring(value) .. "\n")
    end
    dumpBlock({ { expression, value } }, 2)
end

function commands.show(arguments)
    local parts = words(arguments)
    local level = frameLevel(state.selected)
    local info = level ~= nil and debug.getinfo(level, "Sl") or nil
    if info == nil or info.source:sub(1, 1) ~= "@" then
        return write("No source available for " .. (info ~= nil and fileOf(info.source) or "this level") .. "\n")
    end
    local file = io.open(info.source:sub(2), "r")
    if file == nil then
        return write("Cannot read " .. info.source:sub(2) .. "\n")
    end
    local centre = number(parts[1]) or info.currentline
    local first, last = centre - (number(parts[2]) or 5), centre + (number(parts[3]) or 5)
    local lines, n = {}, 0
    for text in file:lines() do
        n = n + 1
        if n >= first and n <= last then
            lines[#lines + 1] = string.format("%4d%s %s", n, n == info.currentline and "***" or "   ", text)
        end
    end
    file:close()
    write(table.concat(lines, "\n") .. "\n")
end

function commands.info()
    local level = frameLevel(state.selected)
    if level == nil then
        return write("No stack level " .. state.selected .. "\n")
    end
    local info = debug.getinfo(level, "nSlu")
    info.func = nil
    dumpBlock(pairsOf(info), 1)
end

function commands.trace()
    writeTrace()
end

function commands.poff()
    state.pauseEnabled = false
    write("pause() calls are ignored\n")
end

function commands.pon()
    state.pauseEnabled = true
    write("pause() calls stop again\n")
end

function commands.tron(arguments)
    state.tracing = {}
    for letter in arguments:gmatch("[crl]") do
        state.tracing[letter] = true
    end
    setHook()
    write(next(state.tracing) == nil and "Tracing off\n" or "Tracing on\n")
end

function commands.help()
    write(helpText)
end

function commands.exit()
    removeHook()
    write("Debugging ended\n")
    return true
end

-- True when the command resumes the debugged code.
local function execute(line)
    local word, arguments = line:match("^%s*([a-z]*)%s*(.-)%s*$")
    local command = word ~= nil and commands[word] or nil
    if command == nil then
        write("Unknown command: " .. line .. "; help lists the commands\n")
        return false
    end
    return command(arguments or "") == true
end

local function commandLoop()
    state.inCommands = true
    while true do
        write("[DEBUG]> ")
        local line = bridge:read("[DEBUG]> ")
        if line == nil then
            line = "exit"
        end
        local ok, resumes = pcall(execute, line)
        if not ok then
            write("Error: " .. tostring(resumes) .. "\n")
        elseif resumes then
            break
        end
    end
    state.inCommands = false
end

-- Called straight from the hook, pause or error: frameLevel counts on that.
stop = function(file, line, suffix, message, isError)
    state.mode = nil
    state.selected = 1
    state.file = file
    state.line = line
    state.depth = stackDepth()
    if isError then
        write("Error in application: " .. file .. " line " .. line .. "\n")
    else
        write("Paused at file " .. file .. " line " .. line .. " (" .. state.depth .. ")" .. suffix .. "\n")
    end
    if message ~= nil then
        write("Message: " .. tostring(message) .. "\n")
    end
    commandLoop()
end

local function traceEvent(event, info)
    if state.tracing[event:sub(1, 1)] then
        write("Trace: " .. event .. " " .. (info.short_src or "?") .. ":" .. tostring(info.currentline) .. "\n")
    end
end

hook = function(event, line)
    if state.inCommands then
        return
    end
    local info = debug.getinfo(2, "Sl")
    if info == nil or info.source == ownSource then
        return
    end
    if event ~= "line" then
        return traceEvent(event, info)
    end
    traceEvent(event, info)

    local file = fileOf(info.source)
    local reason
    if breakpoints[file] ~= nil and breakpoints[file][line] then
        reason = " (breakpoint)"
    elseif state.mode == "step" then
        reason = ""
    elseif state.mode == "over" or state.mode == "out" then
        local depth = stackDepth()
        if depth < state.depth or (state.mode == "over" and depth == state.depth) then
            reason = ""
        end
    elseif state.mode == "goto" and line == state.gotoLine and file == state.gotoFile then
        reason = ""
    end

    if reason == nil then
        for i, expression in ipairs(watches) do
            local ok, value = evaluate(1, expression)
            if ok and value then
                reason = " (watch expression " .. i .. ": [" .. expression .. "])"
                break
            end
        end
    end

    if reason ~= nil then
        stop(file, line, reason)
    end
end

function pause(message)
    if state.inCommands or not state.pauseEnabled then
        return
    end
    setHook()
    local info = debug.getinfo(2, "Sl")
    stop(fileOf(info.source), info.currentline, "", message)
end

function dump(value, depth)
    dumpBlock({ { "value", value } }, tonumber(depth) or 1)
end

-- Stops where a script raises an error while it is being debugged, then lets the error go on.
function error(message, level)
    if state.active and not state.inCommands then
        local info = debug.getinfo(2, "Sl")
        if info ~= nil and info.source ~= ownSource then
            stop(fileOf(info.source), info.currentline, "", message, true)
        end
    end
    level = level or 1
    if level > 0 then
        level = level + 1
    end
    rawError(message, level)
end
