-- Version 1
-- inspect(value, options) gives any value as readable text, a table with one entry per line.
--
--   options.depth   how many levels of tables to open (all by default); deeper ones read {...}
--   options.indent  the text of one level of indentation (two blanks by default)
--
-- A table that contains itself reads <cycle> there. Metatables are not consulted.

local shortEscapes = { ['"'] = '\\"', ["\\"] = "\\\\", ["\n"] = "\\n", ["\r"] = "\\r", ["\t"] = "\\t" }

local function escapeCharacter(character)
	return shortEscapes[character] or string.format("\\%03d", character:byte())
end

local function describeLeaf(value)
	local kind = type(value)

	if kind == "string" then
		return '"' .. value:gsub('[%z\1-\31\127"\\]', escapeCharacter) .. '"'
	elseif kind == "number" or kind == "boolean" or kind == "nil" then
		return tostring(value)
	elseif kind == "userdata" then
		return "<" .. class_info(value).name .. ">"
	end
	return "<" .. kind .. ">"
end

local function describeKey(key)
	if type(key) == "string" and key:find("^[A-Za-z_][A-Za-z0-9_]*$") then
		return key
	end
	return "[" .. describeLeaf(key) .. "]"
end

-- Keys of one type stay together; numbers and strings are in their own order.
local function keyPrecedes(a, b)
	if type(a) ~= type(b) then
		return type(a) < type(b)
	elseif type(a) == "number" or type(a) == "string" then
		return a < b
	end
	return describeLeaf(a) < describeLeaf(b)
end

-- Gives the length of the list part and the other keys, sorted.
local function splitKeys(container)
	local length = 0
	while type(rawget(container, length + 1)) ~= "nil" do
		length = length + 1
	end

	local keys = {}
	for key in pairs(container) do
		if type(key) ~= "number" or key < 1 or key > length or key % 1 ~= 0 then
			keys[#keys + 1] = key
		end
	end
	table.sort(keys, keyPrecedes)
	return length, keys
end

function inspect(value, options)
	local maxDepth = options and options.depth or math.huge
	local indent = options and options.indent or "  "
	local open = {}

	local function describe(item, depth)
		if type(item) ~= "table" then
			return describeLeaf(item)
		elseif open[item] then
			return "<cycle>"
		elseif type(next(item)) == "nil" then
			return "{}"
		elseif depth >= maxDepth then
			return "{...}"
		end

		local length, keys = splitKeys(item)
		local margin = indent:rep(depth + 1)
		local lines = {}

		open[item] = true
		for index = 1, length do
			lines[index] = margin .. describe(item[index], depth + 1)
		end
		for _, key in ipairs(keys) do
			lines[#lines + 1] = margin .. describeKey(key) .. " = " .. describe(item[key], depth + 1)
		end
		open[item] = nil

		return "{\n" .. table.concat(lines, ",\n") .. "\n" .. indent:rep(depth) .. "}"
	end

	return describe(value, 0)
end
