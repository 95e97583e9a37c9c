-- A pad grid whose cells light up from the values of the controls.
local colours = {}
for i = 0, 7 do colours[i] = Colour(0xff000000 + i * 0x1f1f1f) end
local cells = {}
for i = 0, 99 do cells[i] = {x = (i % 10) * 6, y = (i - i % 10) / 10 * 6, on = i % 3 == 0} end
local frame = 0

function paint(g)
    frame = frame + 1
    g:setColour(colours[frame % 8])
    for i = 0, 99 do g:fillRect((i % 10) * 6, (i - i % 10) / 10 * 6, 5, 5) end
    for i = 0, #cells do
        local cell = cells[i]
        if cell.on then
            g:setColour(colours[i % 8])
            g:fillRect(cell.x + 1, cell.y + 1, 3, 3)
        end
        cell.on = not cell.on
    end
    local x, y = 0, 0
    while y < 60 do
        g:fillRect(x, y, 2, 2)
        x = x + 7
        if x >= 60 then x, y = 0, y + 9 end
    end
end

function changed(mod, value, source)
    local i = value % 100
    cells[i].on = value > 63
end
