-- Version 1
-- JSON for panel scripts.
--
--   json.encode(value)  gives the JSON text of a value. A table whose keys are exactly 1 to n is an
--                       array (so is an empty table); any other table is an object with sorted keys.
--   json.decode(text)   gives the value of a JSON text. Strings are UTF-8.
--   json.null           stands for null, because a table cannot hold nil.
--
-- Both functions raise an error for what they cannot convert.

local null = setmetatable({}, { __tostring = function() return "null" end })
local maxDepth = 200

-- Encoding

local shortEscapes = {
	['"'] = '\\"', ["\\"] = "\\\\", ["\b"] = "\\b", ["\f"] = "\\f", ["\n"] = "\\n", ["\r"] = "\\r", ["\t"] = "\\t",
}

local function cannotEncode(reason)
	error("json.encode: " .. reason, 0)
end

local function escapeCharacter(character)
	return shortEscapes[character] or string.format("\\u%04x", character:byte())
end

local function encodeString(text)
	return '"' .. text:gsub('[%z\1-\31"\\]', escapeCharacter) .. '"'
end

local function encodeNumber(number)
	if number ~= number or math.abs(number) == math.huge then
		cannotEncode("JSON has no form for the number " .. tostring(number))
	end

	local text = string.format("%.15g", number)
	if tonumber(text) ~= number then
		text = string.format("%.17g", number)
	end

	-- The host's locale may have a decimal comma.
	return (text:gsub(",", "."))
end

local function isArray(candidate)
	local count = 0
	for _ in pairs(candidate) do
		count = count + 1
		if type(rawget(candidate, count)) == "nil" then
			return false
		end
	end
	return true
end

local encodeValue

local function encodeArray(array, depth)
	local items = {}
	for index, item in ipairs(array) do
		items[index] = encodeValue(item, depth)
	end
	return "[" .. table.concat(items, ",") .. "]"
end

local function encodeObject(object, depth)
	local members = {}
	for key, item in pairs(object) do
		if type(key) == "number" then
			key = encodeNumber(key)
		elseif type(key) ~= "string" then
			cannotEncode("a " .. type(key) .. " cannot be a key")
		end
		members[#members + 1] = encodeString(key) .. ":" .. encodeValue(item, depth)
	end
	table.sort(members)
	return "{" .. table.concat(members, ",") .. "}"
end

function encodeValue(value, depth)
	local kind = type(value)

	if kind == "nil" or rawequal(value, null) then
		return "null"
	elseif kind == "boolean" then
		return tostring(value)
	elseif kind == "number" then
		return encodeNumber(value)
	elseif kind == "string" then
		return encodeString(value)
	elseif kind ~= "table" then
		cannotEncode("JSON has no form for a " .. kind)
	elseif depth >= maxDepth then
		cannotEncode("a table contains itself or is nested too deeply")
	end

	return (isArray(value) and encodeArray or encodeObject)(value, depth + 1)
end

-- Decoding. Each reader takes the text and a position, and gives a value and the position after it.

local escapedCharacters = {
	['"'] = '"', ["\\"] = "\\", ["/"] = "/", b = "\b", f = "\f", n = "\n", r = "\r", t = "\t",
}
local words = { ["true"] = true, ["false"] = false, null = null }

local function expected(thing, position)
	error("json.decode: expected " .. thing .. " at position " .. position, 0)
end

-- Gives the next character that is not white space (empty at the end) and its position.
local function peek(text, position)
	position = text:match("^[ \t\r\n]*()", position)
	return text:sub(position, position), position
end

local function toUtf8(code)
	if code < 0x80 then
		return string.char(code)
	end

	local tail, room = "", 0x40
	repeat
		tail = string.char(0x80 + code % 0x40) .. tail
		code, room = math.floor(code / 0x40), room / 2
	until code < room
	return string.char(0x100 - 2 * room + code) .. tail
end

local function readUnicodeEscape(text, position)
	local digits = text:match("^\\u(%x%x%x%x)", position) or expected("a valid escape", position)
	local code = tonumber(digits, 16)
	if code < 0xD800 or code > 0xDFFF then
		return toUtf8(code), position + 6
	end

	local low = code < 0xDC00 and text:match("^\\u([dD][c-fC-F]%x%x)", position + 6)
	if not low then
		expected("a surrogate pair", position)
	end
	return toUtf8(0x10000 + (code - 0xD800) * 0x400 + tonumber(low, 16) - 0xDC00), position + 12
end

local function readString(text, position)
	local pieces = {}
	position = position + 1

	while true do
		local plain, stop = text:match('^([^%z\1-\31"\\]*)()', position)
		local character = text:sub(stop, stop)
		pieces[#pieces + 1] = plain

		if character == '"' then
			return table.concat(pieces), stop + 1
		elseif character ~= "\\" then
			expected("the end of the string", stop)
		end

		local escaped = escapedCharacters[text:sub(stop + 1, stop + 1)]
		if escaped then
			position = stop + 2
		else
			escaped, position = readUnicodeEscape(text, stop)
		end
		pieces[#pieces + 1] = escaped
	end
end

local function readNumber(text, position)
	local stop = text:match("^-?0()", position) or text:match("^-?%d+()", position) or expected("a value", position)
	stop = text:match("^%.%d+()", stop) or stop
	stop = text:match("^[eE][-+]?%d+()", stop) or stop

	-- The second form is for a host whose locale has a decimal comma.
	local digits = text:sub(position, stop - 1)
	return tonumber(digits) or tonumber((digits:gsub("%.", ","))), stop
end

local readValue

local function readArrayItem(text, position, depth, array)
	local item, stop = readValue(text, position, depth)
	array[#array + 1] = item
	return stop
end

local function readObjectMember(text, position, depth, object)
	local character, key
	character, position = peek(text, position)
	if character ~= '"' then
		expected("a key", position)
	end

	key, position = readString(text, position)
	character, position = peek(text, position)
	if character ~= ":" then
		expected("':'", position)
	end

	object[key], position = readValue(text, position + 1, depth)
	return position
end

local function readContainer(text, position, depth, closer, readEntry)
	if depth >= maxDepth then
		expected("less nesting", position)
	end

	local container = {}
	local character, stop = peek(text, position + 1)
	if character == closer then
		return container, stop + 1
	end

	repeat
		character, position = peek(text, readEntry(text, position + 1, depth + 1, container))
	until character ~= ","

	if character ~= closer then
		expected("',' or '" .. closer .. "'", position)
	end
	return container, position + 1
end

function readValue(text, position, depth)
	local character, start = peek(text, position)

	if character == '"' then
		return readString(text, start)
	elseif character == "[" then
		return readContainer(text, start, depth, "]", readArrayItem)
	elseif character == "{" then
		return readContainer(text, start, depth, "}", readObjectMember)
	end

	local word = text:match("^[a-z]*", start)
	if words[word] ~= nil then
		return words[word], start + #word
	end
	return readNumber(text, start)
end

json = { null = null }

function json.encode(value)
	return encodeValue(value, 0)
end

function json.decode(text)
	if type(text) ~= "string" then
		error("json.decode: expected a string, got " .. type(text), 0)
	end

	local value, stop = readValue(text, 1, 0)
	local character, position = peek(text, stop)
	if character ~= "" then
		expected("the end of the text", position)
	end
	return value
end
