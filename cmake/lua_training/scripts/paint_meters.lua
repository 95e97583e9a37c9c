-- A custom control that draws a row of level meters, a grid and labels.
local background = Colour(0xff202020)
local lit = Colour(0xff30c070)
local warm = lit:brighter(0.5)
local levels = {}
for i = 1, 16 do levels[i] = (i * 37) % 100 end

local function meterColour(level)
    if level > 80 then return warm end
    return lit
end

function paint(g)
    g:setColour(background)
    g:fillRect(0, 0, g:getWidth(), 64)
    for i = 1, #levels do
        local level = levels[i]
        local height = math.floor(level * 0.6)
        g:setColour(meterColour(level))
        g:fillRect((i - 1) * 4, 64 - height, 3, height)
        levels[i] = (level + i) % 101
    end
    for row = 0, 7 do
        for column = 0, 7 do
            if (row + column) % 2 == 0 then g:fillRect(column * 8, row * 8, 1, 1) end
        end
    end
    g:drawText(string.format("%d%%", levels[1]), 2, 2, 30, 12, 36, false)
end
