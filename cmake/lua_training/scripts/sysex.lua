-- Builds and parses SysEx dumps: nibbles, checksums, names in bytes.
local header = {0xf0, 0x43, 0x00, 0x09}
local patch = {}
for i = 1, 64 do patch[i] = (i * 13) % 128 end
patch.name = "Warm Pad"

local function checksum(bytes, first, last)
    local sum = 0
    for i = first, last do sum = sum + bytes[i] end
    return (128 - sum % 128) % 128
end

local function dump(values, name)
    local message = {}
    for i = 1, #header do message[#message + 1] = header[i] end
    for i = 1, #values do
        local value = values[i]
        message[#message + 1] = math.floor(value / 16)
        message[#message + 1] = value % 16
    end
    for i = 1, #name do message[#message + 1] = string.byte(name, i) end
    message[#message + 1] = checksum(message, #header + 1, #message)
    message[#message + 1] = 0xf7
    return message
end

function received(panel, message)
    local bytes = {string.byte(message, 1, -1)}
    if bytes[1] ~= 0xf0 or bytes[#bytes] ~= 0xf7 then return end
    local value = bytes[4]
    patch[value % 64 + 1] = value
    local out = dump(patch, patch.name)
    panel:sendMidi(out)
    local hex = {}
    for i = 1, 8 do hex[i] = string.format("%02x", out[i]) end
    lastDump = table.concat(hex, " ")
    panel:sendMidi(string.char(0xb0, 7, value))
end

function changed(mod, value, source)
    patch[value % 64 + 1] = value
    panel:sendMidi({0xb0, value % 16, mod:getValue() % 128})
end
