-- Lua-side classes, closures, sorting and varargs, as larger panels write them.
local Envelope = {}
Envelope.__index = Envelope

function Envelope.new(attack, decay, sustain, release)
    return setmetatable({attack = attack, decay = decay, sustain = sustain, release = release}, Envelope)
end

function Envelope:level(time)
    if time < self.attack then return time / self.attack end
    time = time - self.attack
    if time < self.decay then return 1 - (1 - self.sustain) * time / self.decay end
    return self.sustain
end

local function counter()
    local count = 0
    return function(step)
        count = count + (step or 1)
        return count
    end
end

local function sum(...)
    local total = 0
    for i = 1, select("#", ...) do total = total + select(i, ...) end
    return total
end

local envelopes = {}
for i = 1, 16 do envelopes[i] = Envelope.new(i, i * 2, 0.5, i * 3) end
local tick = counter()
local order = {}
for i = 1, 32 do order[i] = (i * 29) % 32 end

function changed(mod, value, source)
    local time = tick()
    local total = 0
    for i, envelope in ipairs(envelopes) do total = total + envelope:level((time + i) % 40) end
    local sorted = {}
    for i = 1, #order do sorted[i] = order[i] end
    table.sort(sorted, function(a, b) return (a * value) % 17 < (b * value) % 17 end)
    local settings = {cutoff = value, resonance = source, drive = total}
    local keys = 0
    for key, setting in pairs(settings) do keys = keys + #key + setting end
    local ok, message = pcall(function() if value == 127 then error("at the top") end return keys end)
    result = sum(total, keys, sorted[1], ok and message or 0)
    if coroutine then
        local steps = coroutine.wrap(function() for i = 1, 3 do coroutine.yield(i * value) end end)
        result = result + steps() + steps()
    end
end
