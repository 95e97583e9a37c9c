-- Text work of a panel: labels, formatting, parsing of names and patch lists.
local names = {}
for i = 1, 40 do names[i] = string.format("Bank %c - Patch %02d", 65 + i % 4, i) end
local words = "cutoff resonance attack decay sustain release drive mix"

local function label(value, unit)
    if value >= 1000 then return string.format("%.1fk%s", value / 1000, unit) end
    return tostring(value) .. unit
end

local function parse(name)
    local bank, number = string.match(name, "Bank (%a) %- Patch (%d+)")
    return bank, tonumber(number)
end

function changed(mod, value, source)
    local text = label(value * 100, "Hz")
    local bank, number = parse(names[value % #names + 1])
    local parts = {}
    for word in string.gmatch(words, "%a+") do
        if #word > 4 then parts[#parts + 1] = string.upper(string.sub(word, 1, 3)) end
    end
    summary = table.concat(parts, "/") .. " " .. bank .. number .. " " .. text
    local padded = string.rep(" ", 12 - #text) .. text
    summary = summary .. string.gsub(padded, " ", ".")
    if string.find(summary, "CUT", 1, true) then found = (found or 0) + 1 end
    lowered = string.lower(mod:getName())
end

function paint(g)
    for i = 1, 8 do g:drawText(names[i], 0, i * 8, 60, 8, 33, i % 2 == 0) end
end
