-- Value-change callbacks that keep controls in step, scale values and remember the last change.
local last = {}
local ratio = 127 / 16383
history = {}

local function clamp(value, low, high)
    if value < low then return low elseif value > high then return high end
    return value
end

local function follow(name, value)
    local other = panel:getModulatorByName(name)
    if other ~= nil then other:setValue(clamp(value, 0, other:getMaximum()), true) end
end

function changed(mod, value, source)
    local name = mod:getName()
    last[name] = value
    if source == 0 then
        local index = tonumber(string.sub(name, 8)) or 0
        follow("control" .. ((index + 1) % 64), value * 2)
        follow("control" .. ((index + 7) % 64), math.floor(value * ratio * 100))
    elseif source == 1 then
        mod:setValue(value + 1, false)
    end
    local count = #history
    if count >= 32 then
        table.remove(history, 1)
        count = count - 1
    end
    history[count + 1] = value
    local sum = 0
    for i = 1, #history do sum = sum + history[i] end
    average = sum / #history
end
