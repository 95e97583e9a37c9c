/*
 * Makes script objects that refer to or own one another, drops them in varying orders and checks
 * what the remaining ones still answer. The fixture defines two Lua helpers, the test body writes
 * a small zip archive from C++, and one table of expressions then runs against both. Each case
 * keeps its objects in locals of a function called on the spot, so setting a local to nil really
 * drops the script's hold before collect() runs.
 */
#include "lua_bindings/ScriptTable.h"

// Each script drops objects in another order, collects, and uses what is left. Under the sanitizers none of them
// may touch freed memory; everywhere, each must give its value or a Lua error, never a crash.

namespace
{
struct DropCollectReuse : ScriptTest
{
    // Defines the helpers as globals before the test body, since the cases in the table call them
    // by name.
    void SetUp() override
    {
        // collect() runs two full collections: the first calls the finalizers of dropped objects,
        // and the second takes what those finalizers let go.
        run(R"(function collect() collectgarbage() collectgarbage() end
               function element(tag) return XmlElement(String(tag)) end)");
    }
};
} // namespace

TEST_F(DropCollectReuse, EveryOrderLeavesUsableObjectsOrLuaErrors)
{
    // Declared outside the block below because the script needs the path after the writing objects
    // are gone.
    const juce::File archive = tempFolder().getChildFile("drop.zip");
    {
        // The builder reads this file only when the archive is written, so it must still exist at
        // that point.
        const auto text = tempFolder().getChildFile("drop.txt");
        text.replaceWithText("text");
        juce::ZipFile::Builder builder;
        builder.addFile(text, 0, "drop.txt");
        // The stream closes at the end of this block, which flushes the archive to disk before a
        // script opens it.
        juce::FileOutputStream out(archive);
        builder.writeToStream(out, nullptr);
    }
    // A global, so it survives every collect() and can serve all the zip cases.
    run("archive = File('" + archive.getFullPathName() + "')");

    // A child made by createNewChildElement stays usable after its parent's value is dropped. An
    // element adopted through addChildElement goes with its new parent, so pcall gives false.
    // Deleting all children voids the grandchild as well, hence "falsefalse". ZipFile(s, true)
    // takes over a stream that holds plain text, not an archive, and so counts 0 entries. Range(1,
    // 3) excludes its end and adds 2 values. A random number below 100 is always smaller than 100,
    // so compare gives 1.
    expectValues({
        // XML: parents before children, children before parents, adopted elements, removed ones.
        {R"((function() local r = element('r') local c = r:createNewChildElement('c') r = nil collect()
                return c:getTagName() end)())",
         "c"},
        {R"((function() local r = element('r') local c = r:createNewChildElement('c') c = nil collect()
                return r:getNumChildElements() end)())",
         "1"},
        {R"((function() local r, e = element('r'), element('e') r:addChildElement(e) e = nil collect()
                return r:getFirstChildElement():getTagName() end)())",
         "e"},
        {R"((function() local r, e = element('r'), element('e') r:addChildElement(e) r = nil collect()
                return pcall(e.getTagName, e) end)())",
         "false"},
        {R"((function() local r = element('r') local c = r:createNewChildElement('c')
                r:removeChildElement(c, false) r = nil collect() return c:getTagName() end)())",
         "c"},
        {R"((function() local r = element('r') local c = r:createNewChildElement('c') local d = c:createNewChildElement('d')
                r:deleteAllChildElements() collect() return tostring(pcall(c.getTagName, c)) .. tostring(pcall(d.getTagName, d)) end)())",
         "falsefalse"},
        {R"((function() local a = element('a') local copy = XmlElement(a:createNewChildElement('b')) a = nil collect()
                return copy:getTagName() end)())",
         "b"},
        // Zip archives, their entries and streams.
        {R"((function() local s = ZipFile(archive):createStreamForEntry(0) collect()
                local z = ZipFile(s, true) s = nil collect() return z:getNumEntries() end)())",
         "0"},
        {R"((function() local z = ZipFile(archive) local e = z:getEntry(0) z = nil collect() return e.filename end)())",
         "drop.txt"},
        {R"((function() local z = ZipFile(archive) local s = z:createStreamForEntry(0) z = nil collect() s = nil collect()
                return ZipFile(archive):getNumEntries() end)())",
         "1"},
        // Iterators, string references, character pointers, pair arrays.
        {R"((function() local it = MidiBufferIterator(MidiBuffer(MidiMessage(144, 1, 1, 0))) collect()
                it:setNextSamplePosition(0) return 'ok' end)())",
         "ok"},
        {R"((function() local r = StringRef(String('gone soon')) collect() return r:length() end)())", "9"},
        {R"((function() local s = String('x') local p = s:toUTF8() s = nil collect() return p:getAddress() end)())",
         "x"},
        // Handles that share their node or source.
        {R"((function() local t = ValueTree('t') local c = ValueTree('c') t:addChild(c, -1, nil) t = nil collect()
                return tostring(c:getParent():isValid()) .. c:getType() end)())",
         "falsec"},
        {R"((function() local v = Value(3) local w = Value() w:referTo(v) v = nil collect() return w:getValue() end)())",
         "3"},
        // Locks and threads dropped in any state.
        {R"((function() local cs = CriticalSection() local l = ScopedLock(cs) cs = nil collect() l = nil collect()
                return 'ok' end)())",
         "ok"},
        {R"((function() local cs = CriticalSection() local u = ScopedUnlock(cs) local t = ScopedTryLock(cs)
                cs = nil u = nil collect() t = nil collect() return 'ok' end)())",
         "ok"},
        {R"((function() local t = Thread('t') t:setThreadFunction(function() end) t = nil collect() return 'ok' end)())",
         "ok"},
        {R"((function() local t = Thread('t') t:setThreadFunction(function() for i = 1, 1000 do end end) t:startThread()
                t = nil collect() return 'ok' end)())",
         "ok"},
        {R"((function() local timer = Timer() timer:setCallback(function() end) timer:startTimer(1) timer = nil collect()
                return 'ok' end)())",
         "ok"},
        // Blocks, big integers and sets handed on and dropped.
        {R"((function() local b = MemoryBlock({1, 2}) local c = MemoryBlock(b) b = nil collect() return c:getSize() end)())",
         "2"},
        {R"((function() local n = BigInteger(5) + BigInteger(1) collect() local m = BigInteger() m:swapWith(n)
                return m:toInteger() end)())",
         "6"},
        {R"((function() local s = SparseSet() s:addRange(Range(1, 3)) local c = SparseSet(s) s = nil collect()
                return c:size() end)())",
         "2"},
        {R"((function() local pairs = nil local r = Random(1) local big = r:nextLargeNumber(BigInteger(100)) r = nil collect()
                return BigInteger(100):compare(big) end)())",
         "1"},
    });

    // After all of it, the state is whole.
    run("collect()");
    // Any positive number will do; what counts is that the state can still run an expression after
    // the last finalizers have run.
    expectValues({{"collectgarbage('count') > 0", "true"}});
}
