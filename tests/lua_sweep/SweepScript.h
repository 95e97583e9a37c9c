#pragma once

/** The sweep, in Lua. It is called with the entries (see pushSweepEntries), the instances the test gives, the hostile
    values as {name, value} pairs, the calls to skip as "Owner:name" (or "*:name") to a reason, and whether the
    framework's members get the hostile numbers too (the program's own always do). It returns the number of calls
    made and how many of them were given a number, the skips that matched as "key (n classes): reason" texts, the skip
    keys that matched nothing, the classes whose methods had no instance to be called on, and the getters that gave
    no value.
*/
inline constexpr const char* sweepScript = R"lua(
local entries, instances, allHostile, skips, numbersToFramework = ...

local withoutNumbers = {}
for _, h in ipairs(allHostile) do
    if type(h[2]) ~= "number" then withoutNumbers[#withoutNumbers + 1] = h end
end

-- An instance of each class: what the test gives, the constructors' results, then whatever the calls return.
local pool, poolList = {}, {}
local function remember(value)
    local class = sweepClassOf(value)
    if class ~= nil and pool[class] == nil then
        pool[class] = value
        poolList[#poolList + 1] = value
    end
end
for _, value in ipairs(instances) do remember(value) end

local function instanceOf(class)
    local value = pool[class]
    if value ~= nil then return value end
    for _, candidate in ipairs(poolList) do
        if sweepIsA(candidate, class) then return candidate end
    end
end

local calls, withNumbers = 0, 0
local function collect(ok, ...)
    sweepMeasure(ok, (...))
    if ok then
        for i = 1, select("#", ...) do remember((select(i, ...))) end
    end
    return ok, select("#", ...)
end
local function call(label, fn, ...)
    sweepMark(label)
    calls = calls + 1
    for i = 1, select("#", ...) do
        if type((select(i, ...))) == "number" then withNumbers = withNumbers + 1 break end
    end
    return collect(pcall(fn, ...))
end

-- Getters that answered with no value at all, where a script expects at least nil.
local silent = {}

local function repeated(value, count)
    if count <= 0 then return end
    return value, repeated(value, count - 1)
end

-- The argument counts to try, and the hostile values for each: numbers only where an overload of the program's
-- takes that many, unless the framework's get them too.
local function counts(entry, less)
    local seen, list, numbers = {}, {}, {}
    for i, count in ipairs(entry.arities) do
        count = math.min(count - less, 8)
        if count >= 1 then
            if not seen[count] then seen[count] = true list[#list + 1] = count end
            if entry.own[i] then numbers[count] = true end
        end
    end
    table.sort(list)
    local values = {}
    for _, count in ipairs(list) do
        values[count] = (numbersToFramework or numbers[count]) and allHostile or withoutNumbers
    end
    return list, values
end

local used = {}
local function skipReason(entry)
    for _, key in ipairs({entry.owner .. ":" .. entry.name, "*:" .. entry.name}) do
        local reason = skips[key]
        if reason ~= nil then
            used[key] = (used[key] or 0) + 1
            return reason
        end
    end
end

local function sweepEntry(entry)
    local label = entry.owner .. (entry.kind == "method" and ":" or ".") .. entry.name
    local fn = entry.fn
    local hostile = (entry.framework and not numbersToFramework) and withoutNumbers or allHostile
    if entry.kind == "constructor" then
        call(label .. "()", fn)
        local list, values = counts(entry, 1)
        for _, n in ipairs(list) do
            for _, h in ipairs(values[n]) do call(label .. "(" .. h[1] .. " x" .. n .. ")", fn, repeated(h[2], n)) end
        end
    elseif entry.kind == "method" then
        local self = instanceOf(entry.class)
        call(label .. "()", fn)
        if self ~= nil then
            local ok, count = call(label .. "(self)", fn, self)
            if ok and count == 0 and (entry.name:match("^get") or entry.name:match("^find") or entry.name:match("^create")) then
                silent[#silent + 1] = label
            end
        end
        local list, values = counts(entry, 1)
        for _, n in ipairs(list) do
            for _, h in ipairs(values[n]) do
                if self ~= nil then
                    call(label .. "(self, " .. h[1] .. " x" .. n .. ")", fn, self, repeated(h[2], n))
                end
                call(label .. "(" .. h[1] .. " as self, x" .. n .. ")", fn, repeated(h[2], n + 1))
            end
        end
        for _, h in ipairs(hostile) do call(label .. "(" .. h[1] .. " as self)", fn, h[2]) end
    elseif entry.kind == "property" then
        local self = instanceOf(entry.class)
        if self ~= nil then
            call(label .. " read", function() return self[entry.name] end)
            for _, h in ipairs(hostile) do
                call(label .. " = " .. h[1], function() self[entry.name] = h[2] end)
            end
        end
    else
        call(label .. "()", fn)
        local list, values = counts(entry, 0)
        for _, n in ipairs(list) do
            for _, h in ipairs(values[n]) do call(label .. "(" .. h[1] .. " x" .. n .. ")", fn, repeated(h[2], n)) end
        end
    end
end

-- Constructors first, so that the methods find instances; a method with no instance yet is tried once more at the
-- end, when the other calls may have given one.
local later = {}
for _, kind in ipairs({"constructor", "static", "function", "method", "property"}) do
    for _, entry in ipairs(entries) do
        if entry.kind == kind then
            local reason = skipReason(entry)
            if reason == nil then
                if entry.class ~= nil and instanceOf(entry.class) == nil then later[#later + 1] = entry end
                sweepEntry(entry)
            end
        end
    end
end
local noInstance = {}
for _, entry in ipairs(later) do
    if instanceOf(entry.class) ~= nil then sweepEntry(entry) else noInstance[entry.owner] = true end
end
local without = {}
for owner in pairs(noInstance) do without[#without + 1] = owner end
table.sort(without)

local unused, skipped = {}, {}
for key, reason in pairs(skips) do
    if used[key] == nil then
        unused[#unused + 1] = key
    else
        skipped[#skipped + 1] = key .. " (" .. used[key] .. (used[key] == 1 and " class" or " classes") .. "): " .. reason
    end
end
table.sort(skipped)
table.sort(unused)
table.sort(silent)
return calls, withNumbers, skipped, unused, without, silent
)lua";
