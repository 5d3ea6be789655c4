/*
 * Checks the writer and reader of the NRBF binary format against each other and against streams
 * built byte by byte. Graphs of ClassObject and ArrayObject nodes go through Write and then Read,
 * and the result is compared by value, by bits or by shared pointer. One test fixes the exact
 * bytes of the save layout, and others feed the reader records that the writer does not produce.
 * The last tests expect NrbfError for truncated or malformed streams and for graphs that
 * contradict themselves. Object ids tie the records together, so the ids in the hand-built streams
 * must agree with the references to them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "save/nrbf/Nrbf.h"
#include "save/nrbf/NrbfTestBytes.h"

namespace Quarn::Serialization::Nrbf {
namespace {

using Testing::Bytes;

// Builds an empty class node that belongs to a library. A system class has no library at all, so
// the tests that need one fill a ClassObject by hand.
ClassPtr NewClass(std::string name, std::string library = "Tarnwick") {
    auto object = std::make_shared<ClassObject>();
    object->className = std::move(name);
    object->libraryName = std::move(library);
    return object;
}

// Throws on another kind of node or a null pointer, so a wrong graph fails the test instead of
// being dereferenced. The reference points into a node that the Value shares, so callers keep the
// result of Read in a named variable while they use it.
const ClassObject& AsClass(const Value& v) {
    const auto* object = std::get_if<ClassPtr>(&v);
    if (!object || !*object) throw std::runtime_error("not a class object");
    return **object;
}
const ArrayObject& AsArray(const Value& v) {
    const auto* array = std::get_if<ArrayPtr>(&v);
    if (!array || !*array) throw std::runtime_error("not an array");
    return **array;
}

// The save-file layout: header, library, the record's class record with a primitive, a text
// written in place, a primitive array, an absent value, the same text again, and an array of
// records (first full, second ClassWithId, one null), then the referenced objects in order.
TEST(NrbfWriter, WritesTheSaveFileLayoutExactly) {
    auto record = NewClass("Quarn.Save.SvTest");
    record->Add("cash", TypeInfo::Primitive(PrimitiveType::Int32), std::int32_t{5});
    record->Add("name", TypeInfo::String(), std::string("ab"));
    record->Add("list", TypeInfo::PrimitiveArray(PrimitiveType::Int32),
                ArrayObject::MakePrimitive(std::vector<std::int32_t>{1, 2}));
    record->Add("missing", TypeInfo::Object(), Null{});
    // This is a separate string with the same content. The writer is expected to notice that and
    // to refer back to the first one.
    record->Add("again", TypeInfo::String(), std::string("ab"));
    auto item1 = NewClass("Quarn.Save.SvItem");
    item1->Add("id", TypeInfo::Primitive(PrimitiveType::Int32), std::int32_t{7});
    auto item2 = NewClass("Quarn.Save.SvItem");
    item2->Add("id", TypeInfo::Primitive(PrimitiveType::Int32), std::int32_t{9});
    // The member is declared with the array's class name, ending in [], while the array itself
    // names the class of its elements.
    record->Add("items", TypeInfo::Class("Quarn.Save.SvItem[]", "Tarnwick"),
                ArrayObject::Make(TypeInfo::Class("Quarn.Save.SvItem", "Tarnwick"),
                                  {item1, item2, Null{}}));

    Bytes expected;
    // Ids are handed out in this order: 1 for the record, 2 for the library, 3 for the text, 4 for
    // the list, 5 for the items array, then 6 and 7 for its two items.
    expected.Header().Library(2, "Tarnwick");
    expected.U8(5).I32(1).Str("Quarn.Save.SvTest").I32(6);
    expected.Str("cash").Str("name").Str("list").Str("missing").Str("again").Str("items");
    // One type byte for each of the six members comes first, in the order of their names. The
    // details follow for those that need them: the primitive type of cash, that of the list's
    // elements, then the class name and library id of items.
    expected.U8s({0, 1, 7, 2, 1, 4}).U8(8).U8(8).Str("Quarn.Save.SvItem[]").I32(2);
    expected.I32(2);
    expected.I32(5);                  // cash
    // A text is written where it is first met and takes its id there, while arrays leave a
    // reference and follow after the record.
    expected.U8(6).I32(3).Str("ab");  // name, in place
    expected.U8(9).I32(4);            // list
    expected.U8(10);                  // missing
    expected.U8(9).I32(3);            // again: the same text
    expected.U8(9).I32(5);            // items
    // The list's own record: id 4, length 2, the element type, then the values 1 and 2 with
    // nothing between them.
    expected.U8(15).I32(4).I32(2).U8(8).I32(1).I32(2);
    expected.U8(7).I32(5).U8(0).I32(1).I32(3).U8(4).Str("Quarn.Save.SvItem").I32(2);
    expected.U8(9).I32(6).U8(9).I32(7).U8(10);
    expected.U8(5).I32(6).Str("Quarn.Save.SvItem").I32(1).Str("id").U8(0).U8(8).I32(2).I32(7);
    // The second item borrows its class description from object 6, so just its own id and the
    // value 9 are written.
    expected.U8(1).I32(7).I32(6).I32(9);
    expected.End();

    const auto bytes = Write(record);
    // The whole stream is compared, so a change in id order or in where an object is placed fails
    // here, even if the reader could still follow it.
    EXPECT_EQ(bytes, expected.data);

    const Value back = Read(bytes);
    const ClassObject& root = AsClass(back);
    ASSERT_EQ(root.members.size(), 6u);
    EXPECT_EQ(root.className, "Quarn.Save.SvTest");
    EXPECT_EQ(root.libraryName, "Tarnwick");
    EXPECT_EQ(std::get<std::string>(root.Find("again")->value), "ab");
    EXPECT_EQ(root.Find("items")->type, TypeInfo::Class("Quarn.Save.SvItem[]", "Tarnwick"));
    const ArrayObject& items = AsArray(root.Find("items")->value);
    ASSERT_EQ(items.elements.size(), 3u);
    EXPECT_EQ(std::get<std::int32_t>(AsClass(items.elements[1]).members[0].value), 9);
    EXPECT_TRUE(IsNull(items.elements[2]));
}

// Compares floating-point values by their bytes, because == would call a NaN different from itself
// and would accept 0.0 for -0.0. Other types use their own equality.
template <class T>
bool SameBits(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>)
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    else
        return a == b;
}

TEST(NrbfCodec, RoundTripsEveryPrimitiveTypeAsMemberBoxedAndArray) {
    // Mostly values at the edge of their type, where a wrong width or sign shows up: the smallest
    // and largest integers, a negative zero, a subnormal double and a character that needs four
    // bytes in UTF-8.
    const std::vector<Value> values{true,
                                    false,
                                    std::uint8_t{255},
                                    std::int8_t{-128},
                                    Char{U'é'},
                                    Char{U'\U0001F697'},
                                    std::int16_t{-32768},
                                    std::uint16_t{65535},
                                    std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::uint32_t>::max(),
                                    std::numeric_limits<std::int64_t>::min(),
                                    std::numeric_limits<std::uint64_t>::max(),
                                    -0.0f,
                                    std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(),
                                    1e-310,
                                    Decimal{"-79228162514264337593543950335"},
                                    Decimal{"0.5"},
                                    DateTime{3155378975999999999, 2},
                                    DateTime{0, 1},
                                    TimeSpan{-1},
                                    TimeSpan{std::numeric_limits<std::int64_t>::max()}};
    auto record = NewClass("Quarn.Save.SvAll");
    auto boxed = NewClass("Quarn.Save.SvBoxed");
    // Without member types the record does not say what its members hold, so each value has to
    // carry its own type in the stream.
    boxed->hasMemberTypes = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const PrimitiveType type = *PrimitiveOf(values[i]);
        // Each value is stored in four ways under its index. For value 2, the byte 255, m2 is a
        // typed member, o2 a boxed one, b2 sits in the untyped record, and a2 is an array holding
        // it twice.
        record->Add("m" + std::to_string(i), TypeInfo::Primitive(type), values[i]);
        record->Add("o" + std::to_string(i), TypeInfo::Object(), values[i]);
        boxed->Add("b" + std::to_string(i), TypeInfo::Object(), values[i]);
        PrimitiveElements elements = EmptyPrimitiveElements(type);
        // The elements are a variant of vectors, one for each primitive type. The visit finds the
        // vector's element type and takes the same type out of the value; a mismatch would throw
        // from std::get.
        std::visit(
            [&](auto& items) {
                using T = typename std::decay_t<decltype(items)>::value_type;
                items.push_back(std::get<T>(values[i]));
                items.push_back(std::get<T>(values[i]));
            },
            elements);
        record->Add("a" + std::to_string(i), TypeInfo::PrimitiveArray(type),
                    ArrayObject::MakePrimitive(std::move(elements)));
    }
    record->Add("boxed", TypeInfo::Class("Quarn.Save.SvBoxed", "Tarnwick"), boxed);

    const Value read = Read(Write(record));
    const ClassObject& back = AsClass(read);
    const ClassObject& backBoxed = AsClass(back.Find("boxed")->value);
    EXPECT_FALSE(backBoxed.hasMemberTypes);
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE("value " + std::to_string(i));
        const Value& expected = values[i];
        std::visit(
            [&](const auto& want) {
                using T = std::decay_t<decltype(want)>;
                if constexpr (std::is_same_v<T, Null> || std::is_same_v<T, std::string> ||
                              std::is_same_v<T, ClassPtr> || std::is_same_v<T, ArrayPtr>) {
                    // The visit has to compile for every alternative of Value, including those
                    // that are not primitives. The table holds none of these, so reaching this
                    // branch means that a wrong row was added.
                    FAIL();
                } else {
                    const std::string n = std::to_string(i);
                    EXPECT_TRUE(SameBits(std::get<T>(back.Find("m" + n)->value), want));
                    EXPECT_TRUE(SameBits(std::get<T>(back.Find("o" + n)->value), want));
                    EXPECT_TRUE(SameBits(std::get<T>(backBoxed.Find("b" + n)->value), want));
                    const auto& items =
                        std::get<std::vector<T>>(AsArray(back.Find("a" + n)->value).primitives);
                    ASSERT_EQ(items.size(), 2u);
                    // The second element is the one checked, because it moves if the first was
                    // written or read with the wrong width. The cast is needed for vector<bool>,
                    // whose elements may come back as a proxy, while SameBits wants two arguments
                    // of one type.
                    EXPECT_TRUE(SameBits(static_cast<T>(items[1]), want));
                }
            },
            expected);
    }
}

TEST(NrbfCodec, KeepsSharedNodesAndArrayShapes) {
    // One node is used by two members. It must come back as one node too, which is why the check
    // below compares the pointers and not the contents.
    auto shared = ArrayObject::MakePrimitive(std::vector<std::uint8_t>{1, 2, 3});
    auto record = NewClass("Quarn.Save.SvShapes");
    record->Add("a", TypeInfo::PrimitiveArray(PrimitiveType::Byte), shared);
    record->Add("b", TypeInfo::PrimitiveArray(PrimitiveType::Byte), shared);
    auto rect = std::make_shared<ArrayObject>();
    rect->kind = ArrayKind::RectangularOffset;
    rect->elementType = TypeInfo::String();
    // There is one length and one lower bound for each dimension, while the elements stay in one
    // flat list: 2 * 1 = 2 entries.
    rect->lengths = {2, 1};
    rect->lowerBounds = {-1, 3};
    rect->elements = {std::string("x"), Null{}};
    record->Add("rect", TypeInfo::Object(), rect);
    auto jagged =
        ArrayObject::Make(TypeInfo::PrimitiveArray(PrimitiveType::Int16),
                          {ArrayObject::MakePrimitive(std::vector<std::int16_t>{4}), Null{}});
    // Make does not set this kind, so it is set afterwards. The element type is itself an array
    // type, and a null is allowed in place of an inner array.
    jagged->kind = ArrayKind::Jagged;
    record->Add("jagged", TypeInfo::Object(), jagged);
    // The lambda is called on the spot to build a class without a library name, which is what
    // marks a system class when it is read back.
    record->Add("system", TypeInfo::SystemClass("System.Version"), [] {
        auto version = std::make_shared<ClassObject>();
        version->className = "System.Version";
        version->Add("_Major", TypeInfo::Primitive(PrimitiveType::Int32), std::int32_t{1});
        return version;
    }());

    const Value read = Read(Write(record));
    const ClassObject& back = AsClass(read);
    EXPECT_EQ(std::get<ArrayPtr>(back.Find("a")->value), std::get<ArrayPtr>(back.Find("b")->value));
    const ArrayObject& r = AsArray(back.Find("rect")->value);
    EXPECT_EQ(r.kind, ArrayKind::RectangularOffset);
    EXPECT_EQ(r.lengths, (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(r.lowerBounds, (std::vector<std::int32_t>{-1, 3}));
    EXPECT_EQ(std::get<std::string>(r.elements[0]), "x");
    const ArrayObject& j = AsArray(back.Find("jagged")->value);
    EXPECT_EQ(j.kind, ArrayKind::Jagged);
    EXPECT_EQ(std::get<std::vector<std::int16_t>>(AsArray(j.elements[0]).primitives)[0], 4);
    const ClassObject& system = AsClass(back.Find("system")->value);
    EXPECT_FALSE(system.libraryName.has_value());
    EXPECT_EQ(std::get<std::int32_t>(system.members[0].value), 1);
}

// Records the writer never produces, built by hand.
TEST(NrbfReader, ReadsHandBuiltRecordsOfEveryKind) {
    Bytes b;
    b.Header().Library(2, "Other");
    // ClassWithMembers: untyped members are records.
    b.U8(3)
        .I32(1)
        .Str("Other.Root")
        .I32(6)
        .Str("boxed")
        .Str("text")
        .Str("later")
        .Str("nulls")
        .Str("sys")
        .Str("rect")
        .I32(2);
    b.U8(8).U8(8).I32(-7);    // boxed Int32
    b.U8(6).I32(3).Str("t");  // text
    // Nothing with id 10 has been read at this point. The reader has to remember the place and
    // fill it in when the text turns up among the later records.
    b.U8(9).I32(10);          // forward reference to a string defined at top level
    b.U8(9).I32(4);           // nulls
    b.U8(9).I32(5);           // sys
    b.U8(9).I32(6);           // rect
    // ArraySingleObject of 300 + 2 nulls, a boxed byte and a back reference.
    b.U8(16).I32(4).I32(305).U8(14).I32(300).U8(13).U8(2).U8(8).U8(2).U8(42).U8(9).I32(3).U8(10);
    // SystemClassWithMembers, then ClassWithId reusing its metadata inline.
    b.U8(2).I32(5).Str("System.Tuple").I32(1).Str("Item1");
    // This is the value of Item1 in the record just above. It takes its member list from object 5,
    // so it needs a single value of its own, a null.
    b.U8(1).I32(7).I32(5).U8(10);
    // A rectangular 2x2 Int32 BinaryArray, and a SingleOffset Boolean one nobody references.
    b.U8(7).I32(6).U8(2).I32(2).I32(2).I32(2).U8(0).U8(8).I32(1).I32(2).I32(3).I32(4);
    b.U8(6).I32(10).Str("defined late");
    // An object that nothing refers to is still valid input and must be read past without an
    // error. Its one dimension has length 2 and starts at index 5.
    b.U8(7).I32(8).U8(3).I32(1).I32(2).I32(5).U8(0).U8(1).U8s({1, 0});
    b.End();

    const Value read = Read(b.data);
    const ClassObject& root = AsClass(read);
    EXPECT_FALSE(root.hasMemberTypes);
    EXPECT_EQ(root.libraryName, "Other");
    EXPECT_EQ(std::get<std::int32_t>(root.Find("boxed")->value), -7);
    EXPECT_EQ(std::get<std::string>(root.Find("later")->value), "defined late");
    const ArrayObject& nulls = AsArray(root.Find("nulls")->value);
    ASSERT_EQ(nulls.elements.size(), 305u);
    // Index 301 is the last place covered by the second run of nulls, so a run that is one short
    // or one long shows here or at 302.
    EXPECT_TRUE(IsNull(nulls.elements[301]));
    EXPECT_EQ(std::get<std::uint8_t>(nulls.elements[302]), 42);
    EXPECT_EQ(std::get<std::string>(nulls.elements[303]), "t");
    const ClassObject& sys = AsClass(root.Find("sys")->value);
    EXPECT_FALSE(sys.libraryName.has_value());
    EXPECT_EQ(sys.className, "System.Tuple");
    EXPECT_EQ(AsClass(sys.members[0].value).className, "System.Tuple");
    EXPECT_EQ(std::get<std::vector<std::int32_t>>(AsArray(root.Find("rect")->value).primitives),
              (std::vector<std::int32_t>{1, 2, 3, 4}));

    // And written back faithfully: same graph after a second pass.
    const Value readAgain = Read(Write(read));
    const ClassObject& again = AsClass(readAgain);
    EXPECT_FALSE(again.hasMemberTypes);
    EXPECT_EQ(AsArray(again.Find("nulls")->value).elements.size(), 305u);
    EXPECT_EQ(std::get<std::string>(again.Find("later")->value), "defined late");
}

TEST(NrbfReader, ReadsAnArraySingleStringRootAndAStringRoot) {
    Bytes b;
    // Three elements: a text with id 2, a reference back to it, and a null. The record names no
    // element type, so the reader has to supply the string type itself.
    b.Header(1).U8(17).I32(1).I32(3).U8(6).I32(2).Str("ü").U8(9).I32(2).U8(10).End();
    const Value read = Read(b.data);
    const ArrayObject& texts = AsArray(read);
    EXPECT_EQ(texts.elementType, TypeInfo::String());
    EXPECT_EQ(std::get<std::string>(texts.elements[1]), "ü");

    Bytes s;
    s.Header(1).U8(6).I32(1).Str("plain").End();
    EXPECT_EQ(std::get<std::string>(Read(s.data)), "plain");
    // A text is allowed as the root and needs no library record, so the writer's output must equal
    // the hand-built stream exactly.
    EXPECT_EQ(Write(std::string("plain")), s.data);
}

// Makes a small valid stream with a number, a text, a primitive array and an array that holds the
// same item twice. The tests of damaged input start from it, so it has to stay readable.
std::vector<std::uint8_t> SampleStream() {
    auto record = NewClass("Quarn.Save.SvSample");
    record->Add("n", TypeInfo::Primitive(PrimitiveType::Int64), std::int64_t{1});
    record->Add("s", TypeInfo::String(), std::string("text"));
    record->Add("f", TypeInfo::PrimitiveArray(PrimitiveType::Single),
                ArrayObject::MakePrimitive(std::vector<float>{1.5f}));
    auto item = NewClass("Quarn.Save.SvItem");
    item->Add("d", TypeInfo::Primitive(PrimitiveType::Decimal), Decimal{"1.25"});
    record->Add("items", TypeInfo::Class("Quarn.Save.SvItem[]", "Tarnwick"),
                ArrayObject::Make(TypeInfo::Class("Quarn.Save.SvItem", "Tarnwick"), {item, item}));
    return Write(record);
}

TEST(NrbfReader, RefusesEveryTruncation) {
    const auto bytes = SampleStream();
    // The whole stream must read first; otherwise the loop below would prove nothing about the
    // cuts.
    ASSERT_NO_THROW(Read(bytes));
    // The end marker is the last thing in the stream, so no shorter prefix is complete. Each must
    // raise NrbfError itself, as another exception type would fail the check too.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(Read(std::span(bytes.data(), n)), NrbfError) << "cut at " << n;
}

TEST(NrbfReader, RefusesMalformedStreams) {
    // Starts a stream with a valid header and library 2, so that a case goes wrong in its body and
    // not before it.
    auto withRoot = [](auto&& body) {
        Bytes b;
        b.Header().Library(2, "L");
        body(b);
        return b.data;
    };
    // Wraps one faulty member in an otherwise complete class record with id 1. The info callback
    // adds the details that follow the type byte, and the value callback writes what the member
    // holds.
    auto oneMember = [&](std::uint8_t binaryType, auto&& info, auto&& value) {
        return withRoot([&](Bytes& b) {
            b.U8(5).I32(1).Str("C").I32(1).Str("m").U8(binaryType);
            info(b);
            b.I32(2);
            value(b);
            b.End();
        });
    };
    auto none = [](Bytes&) {};
    std::vector<std::uint8_t> deep = withRoot([](Bytes& b) {
        for (int i = 0; i < 200; ++i) b.U8(5).I32(i + 1).Str("C").I32(1).Str("m").U8(2).I32(2);
        b.U8(10);
        b.End();
    });
    std::vector<std::uint8_t> trailing = SampleStream();
    // A single byte after the end marker is enough to make a good stream invalid.
    trailing.push_back(0);

    // Each row breaks one rule, and its name is printed if the reader accepts it. Huge counts have
    // to be refused because the input left cannot hold that many items. A run of nulls is
    // different: a few bytes can announce 0x7FFFFFFF of them and fill the array completely, so the
    // size of the input is no bound there and a limit on the count is needed.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"no header", Bytes{}.U8(11).data},
        {"version 2.0", Bytes{}.U8(0).I32(1).I32(-1).I32(2).I32(0).End().data},
        {"root id missing", Bytes{}.Header(9).U8(6).I32(1).Str("x").End().data},
        {"trailing bytes", trailing},
        {"unknown record type", withRoot([](Bytes& b) { b.U8(99); })},
        {"method call", withRoot([](Bytes& b) { b.U8(21).I32(0); })},
        {"reference at top level", withRoot([](Bytes& b) { b.U8(9).I32(1).End(); })},
        {"string length past the end", withRoot([](Bytes& b) {
             // Each byte gives seven bits of the length, lowest first, so these five make
             // 0x7FFFFFFF. The length has to be checked against the bytes that remain before the
             // text is taken.
             b.U8(6).I32(1).U8s({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).End();
         })},
        {"string length over five bytes", withRoot([](Bytes& b) {
             // The fifth byte still says that more follow, which a 32-bit length cannot need.
             b.U8(6).I32(1).U8s({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
         })},
        {"bad UTF-8", withRoot([](Bytes& b) {
             // These two bytes are an overlong form of the character 0, which UTF-8 forbids even
             // though the bit pattern looks regular.
             b.U8(6).I32(1).U8(2).U8s({0xC0, 0x80}).End();
         })},
        {"surrogate in UTF-8", withRoot([](Bytes& b) {
             b.U8(6).I32(1).U8(3).U8s({0xED, 0xA0, 0x80}).End();
         })},
        {"huge primitive array",
         withRoot([](Bytes& b) { b.U8(15).I32(1).I32(0x7FFFFFFF).U8(8).End(); })},
        {"huge member count",
         withRoot([](Bytes& b) { b.U8(5).I32(1).Str("C").I32(0x7FFFFFFF).End(); })},
        {"huge rectangular array", withRoot([](Bytes& b) {
             // 0x10000 * 0x10000 is 2^32, which would wrap to 0 in 32 bits and pass for an empty
             // array, so the product needs a wider type or a check at each step.
             b.U8(7).I32(1).U8(2).I32(2).I32(0x10000).I32(0x10000).U8(2).U8(10).End();
         })},
        {"object array that the input cannot fill",
         withRoot([](Bytes& b) { b.U8(16).I32(1).I32(0x7FFFFFFF).U8(10).End(); })},
        {"null run past the array",
         withRoot([](Bytes& b) { b.U8(16).I32(1).I32(2).U8(13).U8(3).End(); })},
        {"null run outside an array", oneMember(2, none, [](Bytes& b) { b.U8(13).U8(1); })},
        {"too many nulls",
         withRoot([](Bytes& b) { b.U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End(); })},
        {"negative array length", withRoot([](Bytes& b) { b.U8(16).I32(1).I32(-1).End(); })},
        {"bad array kind",
         withRoot([](Bytes& b) { b.U8(7).I32(1).U8(6).I32(1).I32(0).U8(2).End(); })},
        {"rank 2 single array",
         withRoot([](Bytes& b) { b.U8(7).I32(1).U8(0).I32(2).I32(0).I32(0).U8(2).End(); })},
        {"bad member type", oneMember(8, none, [](Bytes& b) { b.U8(10); })},
        {"bad primitive type", oneMember(
                                   0, [](Bytes& b) { b.U8(4); }, [](Bytes& b) { b.U8(0); })},
        {"primitive type String", oneMember(
                                      0, [](Bytes& b) { b.U8(18); }, none)},
        {"Boolean 2", oneMember(
                          0, [](Bytes& b) { b.U8(1); }, [](Bytes& b) { b.U8(2); })},
        {"bad decimal", oneMember(
                            0, [](Bytes& b) { b.U8(5); }, [](Bytes& b) { b.Str("1e5"); })},
        {"bad Char", oneMember(
                         0, [](Bytes& b) { b.U8(3); }, [](Bytes& b) { b.U8(0xFF); })},
        {"unknown library of a member type",
         oneMember(
             4, [](Bytes& b) { b.Str("X").I32(77); }, [](Bytes& b) { b.U8(10); })},
        {"unknown class library", Bytes{}.Header().U8(5).I32(1).Str("C").I32(0).I32(2).End().data},
        {"duplicate library id", withRoot([](Bytes& b) { b.Library(2, "again"); })},
        {"unknown object reference", oneMember(2, none, [](Bytes& b) { b.U8(9).I32(42); })},
        {"duplicate object id", oneMember(1, none, [](Bytes& b) { b.U8(6).I32(1).Str("x"); })},
        {"object id 0", oneMember(1, none, [](Bytes& b) { b.U8(6).I32(0).Str("x"); })},
        {"ClassWithId of unknown metadata",
         oneMember(2, none, [](Bytes& b) { b.U8(1).I32(3).I32(99); })},
        {"a cycle", oneMember(2, none, [](Bytes& b) { b.U8(9).I32(1); })},
        {"a cycle through a later object", withRoot([](Bytes& b) {
             // Object 1 refers to 3 before 3 exists, and 3 then refers back to 1. Neither record
             // is wrong alone, so the loop shows up only when the references are followed.
             b.U8(5).I32(1).Str("C").I32(1).Str("m").U8(2).I32(2).U8(9).I32(3);
             b.U8(16).I32(3).I32(1).U8(9).I32(1).End();
         })},
        {"deep nesting", deep},
        {"header inside", oneMember(2, none, [](Bytes& b) { b.U8(0); })},
        {"message end inside", oneMember(2, none, [](Bytes& b) { b.U8(11); })},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(Read(c.bytes), NrbfError) << c.name;
    }
}

TEST(NrbfWriter, RefusesGraphsItCannotWrite) {
    auto wrongPrimitive = NewClass("C");
    // The member is declared as a 32-bit integer but holds a 64-bit one. Even though the number 1
    // would fit, the writer does not convert it.
    wrongPrimitive->Add("m", TypeInfo::Primitive(PrimitiveType::Int32), std::int64_t{1});
    auto shortArray = NewClass("C");
    auto bad = ArrayObject::MakePrimitive(std::vector<std::int32_t>{1});
    // The declared length says 2 while there is one element. Written as it stands, the stream
    // would make a reader take the following bytes for the missing element.
    bad->lengths = {2};
    shortArray->Add("a", TypeInfo::Object(), bad);
    auto badDecimal = NewClass("C");
    badDecimal->Add("d", TypeInfo::Primitive(PrimitiveType::Decimal), Decimal{"abc"});
    // An empty value and a bare number cannot be the root, although a text can, as the string root
    // test above shows.
    for (const Value& root : {Value{}, Value{std::int32_t{1}}, Value{wrongPrimitive},
                              Value{shortArray}, Value{badDecimal}})
        EXPECT_THROW(Write(root), NrbfError);
}

}  // namespace
}  // namespace Quarn::Serialization::Nrbf
