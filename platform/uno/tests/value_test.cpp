// Any, Sequence, Type and exceptions: what a caller can and cannot get out of an Any.
#include <gtest/gtest.h>

#include "dez/ada/vivu/beans/PropertyValue.hxx"
#include "dez/ada/vivu/lang/Exceptions.hxx"

using namespace dez::ada::vivu;
using namespace dez::ada::vivu::uno;
using rtl::OUString;

// Pins down the value semantics of the UNO types, each test working on its own locals. An Any
// reports the type it was built from, and extraction with >>= succeeds only for the same type or a
// permitted widening, otherwise returning false with the target unchanged. Sequences share their
// storage until one of them is written. Exceptions are caught through base classes and still carry
// the members of the thrown type.
TEST(AnyTest, VoidAndTypes) {
    Any a;
    EXPECT_FALSE(a.hasValue());
    EXPECT_EQ(a.getValueTypeClass(), TypeClass_VOID);
    EXPECT_EQ(Any(sal_Int32(1)).getValueTypeName(), OUString(u"long"));
    EXPECT_EQ(Any(true).getValueTypeClass(), TypeClass_BOOLEAN);
    // A bare UTF-16 literal must become a string, not a boolean by way of pointer conversion.
    EXPECT_EQ(Any(u"text").getValueTypeClass(), TypeClass_STRING);
    EXPECT_EQ(Any(Sequence<OUString>()).getValueTypeName(), OUString(u"[]string"));
    // Each level of nesting puts another "[]" in front of the element type's name.
    EXPECT_EQ(Any(Sequence<Sequence<Any>>()).getValueTypeName(), OUString(u"[][]any"));
    EXPECT_EQ(Any(beans::PropertyValue()).getValueTypeName(), OUString(u"dez.ada.vivu.beans.PropertyValue"));
}

TEST(AnyTest, ExtractionMismatchReturnsFalseAndLeavesTarget) {
    Any s(OUString(u"5"));
    sal_Int32 n = 7;
    // Text is not parsed: the string "5" does not become the number 5.
    EXPECT_FALSE(s >>= n);
    // The start value 7 is neither 0 nor 5, so a target that was cleared or filled by parsing
    // would show up here.
    EXPECT_EQ(n, 7);
    bool b = true;
    EXPECT_FALSE(Any(sal_Int32(0)) >>= b);  // a number is no boolean
    EXPECT_TRUE(b);
    OUString str(u"keep");
    EXPECT_FALSE(Any() >>= str);
    EXPECT_FALSE(Any(sal_Int32(1)) >>= str);
    EXPECT_EQ(str, OUString(u"keep"));
    Sequence<OUString> names{OUString(u"x")};
    // The element type counts as well: a sequence of longs does not turn into a sequence of
    // strings, and the one old element stays.
    EXPECT_FALSE(Any(Sequence<sal_Int32>{1}) >>= names);
    EXPECT_EQ(names.getLength(), 1);
    beans::NamedValue nv;
    EXPECT_FALSE(Any(beans::PropertyValue()) >>= nv);
    // Where >>= returns false, get throws on a type mismatch, so it suits callers that treat a
    // wrong type as an error.
    EXPECT_THROW(Any(u"x").get<sal_Int32>(), RuntimeException);
    EXPECT_EQ(Any(u"x").get<OUString>(), OUString(u"x"));
    EXPECT_FALSE(Any(u"x").has<sal_Int16>());
}

TEST(AnyTest, NumbersWidenButNeverNarrow) {
    // Each row holds a source and whether it fits short, long, hyper and double. 65535 is above
    // the short maximum of 32767, and 4000000000 is above the long maximum of 2147483647. The type
    // decides, not the value: 2^40 is exact in a double, yet a hyper is still refused.
    struct Case { Any from; bool toShort, toLong, toHyper, toDouble; } cases[] = {
        {Any(sal_Int8(-3)), true, true, true, true},
        {Any(sal_Int16(-3)), true, true, true, true},
        {Any(sal_uInt16(65535)), false, true, true, true},
        {Any(sal_Int32(70000)), false, true, true, true},
        {Any(sal_uInt32(4000000000u)), false, false, true, true},
        {Any(sal_Int64(1) << 40), false, false, true, false},
        {Any(2.5), false, false, false, true},
        {Any(1.5f), false, false, false, true},
    };
    // Targets are created anew for each row, and the type name in the message tells which row
    // failed.
    for (auto& c : cases) {
        sal_Int16 s = 0;
        sal_Int32 l = 0;
        sal_Int64 h = 0;
        double d = 0;
        EXPECT_EQ(c.from >>= s, c.toShort) << c.from.getValueTypeName();
        EXPECT_EQ(c.from >>= l, c.toLong) << c.from.getValueTypeName();
        EXPECT_EQ(c.from >>= h, c.toHyper) << c.from.getValueTypeName();
        EXPECT_EQ(c.from >>= d, c.toDouble) << c.from.getValueTypeName();
    }
    sal_Int32 l = 0;
    ASSERT_TRUE(Any(sal_Int16(-3)) >>= l);
    // Widening keeps the sign: -3 as a short arrives as -3, not as 65533.
    EXPECT_EQ(l, -3);
    sal_uInt16 us = 0;
    EXPECT_FALSE(Any(sal_Int8(-1)) >>= us);  // a signed source never goes into an unsigned one
}

TEST(AnyTest, StructsSequencesAndEquality) {
    beans::PropertyValue pv(OUString(u"Hidden"), 0, Any(true), beans::PropertyState_DIRECT_VALUE);
    Sequence<beans::PropertyValue> args{pv};
    Any a(args);
    Sequence<beans::PropertyValue> back;
    ASSERT_TRUE(a >>= back);
    ASSERT_EQ(back.getLength(), 1);
    EXPECT_EQ(back[0].Name, OUString(u"Hidden"));
    // The boolean sits in an Any, inside a struct, inside a sequence, inside another Any, and must
    // survive all the layers.
    EXPECT_TRUE(back[0].Value.get<bool>());
    EXPECT_EQ(a, Any(args));
    EXPECT_NE(Any(sal_Int32(1)), Any(sal_Int16(1)));  // same number, different types
    EXPECT_EQ(Any(), Any());
    Any inner(Any(sal_Int32(4)));  // an Any in an Any is the inner Any
    EXPECT_EQ(inner.getValueTypeClass(), TypeClass_LONG);
}

TEST(SequenceTest, CopiesShareUntilWritten) {
    Sequence<OUString> a{OUString(u"a"), OUString(u"b")};
    Sequence<OUString> b = a;
    // getConstArray only reads and so does not separate the two; equal addresses show that the
    // copy shares its storage.
    EXPECT_EQ(a.getConstArray(), b.getConstArray());
    // Non-const access gives b storage of its own before the write, so a keeps "a".
    b[0] = OUString(u"z");
    EXPECT_EQ(a[0], OUString(u"a"));
    EXPECT_EQ(b[0], OUString(u"z"));
    b.realloc(3);
    EXPECT_EQ(b.getLength(), 3);
    // Growing from 2 to 3 keeps the old elements and default-constructs the new one, here an empty
    // string.
    EXPECT_TRUE(b[2].isEmpty());
    // A negative length empties the sequence instead of failing.
    b.realloc(-1);
    EXPECT_FALSE(b.hasElements());
    int count = 0;
    for (const OUString& s : a) count += s.getLength();
    // Two strings of one character each give 1 + 1 = 2, so neither resize of b reached a.
    EXPECT_EQ(count, 2);
}

TEST(ExceptionTest, CaughtThroughBasesWithMembersIntact) {
    try {
        throw configuration::backend::CannotConnectException(OUString(u"no server"), Reference<XInterface>(),
                                                             Any(sal_Int32(5)));
    } catch (lang::WrappedTargetException& e) {
        EXPECT_EQ(e.Message, OUString(u"no server"));
        EXPECT_EQ(e.TargetException.get<sal_Int32>(), 5);
    }
    try {
        throw java::JavaDisabledException(OUString(u"off"));
    } catch (RuntimeException& e) {
        EXPECT_EQ(e.Message, OUString(u"off"));
    }
    try {
        throw lang::IllegalArgumentException(OUString(u"bad"), Reference<XInterface>(), 2);
    } catch (Exception& e) {
        // Catching by reference keeps the whole object, so the cast can recover the derived type
        // and its ArgumentPosition.
        auto* ia = dynamic_cast<lang::IllegalArgumentException*>(&e);
        ASSERT_NE(ia, nullptr);
        EXPECT_EQ(ia->ArgumentPosition, 2);
    }
    // An exception can be held in an Any like a struct, under its full type name.
    EXPECT_EQ(Any(container::NoSuchElementException()).getValueTypeName(),
              OUString(u"dez.ada.vivu.container.NoSuchElementException"));
}

TEST(AnyTest, EnumsKeepTheirType) {
    Any a(beans::PropertyState_DEFAULT_VALUE);
    EXPECT_EQ(a.getValueTypeClass(), TypeClass_ENUM);
    EXPECT_EQ(a.getValueTypeName(), OUString(u"dez.ada.vivu.beans.PropertyState"));
    // Starts at a different enumerator, so that the check below proves the extraction wrote to it.
    beans::PropertyState st = beans::PropertyState_DIRECT_VALUE;
    ASSERT_TRUE(a >>= st);
    EXPECT_EQ(st, beans::PropertyState_DEFAULT_VALUE);
    sal_Int32 n = 5;
    EXPECT_FALSE(a >>= n) << "an enum is no number";
    // The ban holds in the other direction too: a long does not become an enum.
    EXPECT_FALSE(Any(sal_Int32(1)) >>= st);
}

TEST(SequenceTest, CopiesOnWriteAndHoldsBooleansAsAnArray) {
    Sequence<OUString> a{OUString(u"x"), OUString(u"y")};
    Sequence<OUString> b = a;
    b[0] = OUString(u"changed");
    EXPECT_EQ(a[0], OUString(u"x")) << "a write through a copy leaves the original alone";
    b.realloc(3);
    EXPECT_EQ(b.getLength(), 3);
    EXPECT_EQ(a.getLength(), 2);

    Sequence<sal_Bool> flags(3);
    // Only the middle flag is written, through a plain element pointer; the checks on flags[0] and
    // the {false, true, false} comparison rely on new elements starting as false.
    flags.getArray()[1] = true;
    EXPECT_FALSE(flags[0]);
    EXPECT_TRUE(flags[1]);
    Sequence<sal_Bool> other{false, true, false};
    EXPECT_TRUE(flags == other);
    bool found = false;
    for (bool f : flags) found = found || f;
    EXPECT_TRUE(found);
    Any held(flags);
    Sequence<sal_Bool> back;
    ASSERT_TRUE(held >>= back);
    // The element type remains boolean inside the Any and is not reported as a byte or another
    // number.
    EXPECT_EQ(held.getValueTypeName(), OUString(u"[]boolean"));
    EXPECT_TRUE(back == flags);
}
