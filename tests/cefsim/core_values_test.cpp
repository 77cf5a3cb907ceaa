// Value semantics of CEF 2623: int indexes, getters that never convert
// (except int to double), padding setters, references into containers,
// ownership moves, read-only received messages.
#include <gtest/gtest.h>

#include "include/cef_process_message.h"
#include "include/cef_values.h"
#include "src/SimValues.h"

namespace {

// Holds one element of each type at indexes 0 to 7. The getter table below depends on these
// positions.
CefRefPtr<CefListValue> MixedList() {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetNull(0);
  list->SetBool(1, true);
  list->SetInt(2, 42);
  list->SetDouble(3, 2.5);
  list->SetString(4, "text");
  const char bytes[] = {1, 2, 3};
  list->SetBinary(5, CefBinaryValue::Create(bytes, sizeof(bytes)));
  list->SetDictionary(6, CefDictionaryValue::Create());
  list->SetList(7, CefListValue::Create());
  return list;
}

// What each getter should return for one and the same element. Where the type does not match, that
// is the getter's default: false, 0, 0.0, an empty string or no object.
struct GetterCase {
  int index;
  CefValueType type;
  bool as_bool;
  int as_int;
  double as_double;
  const char* as_string;
  bool has_binary, has_dict, has_list;
};

TEST(CoreValues, GettersNeverConvertExceptIntToDouble) {
  CefRefPtr<CefListValue> list = MixedList();
  // The one conversion goes one way: 42 reads as the double 42.0, but 2.5 read as an int gives 0,
  // not 2.
  const GetterCase cases[] = {
      {0, VTYPE_NULL, false, 0, 0.0, "", false, false, false},
      {1, VTYPE_BOOL, true, 0, 0.0, "", false, false, false},
      {2, VTYPE_INT, false, 42, 42.0, "", false, false, false},
      {3, VTYPE_DOUBLE, false, 0, 2.5, "", false, false, false},
      {4, VTYPE_STRING, false, 0, 0.0, "text", false, false, false},
      {5, VTYPE_BINARY, false, 0, 0.0, "", true, false, false},
      {6, VTYPE_DICTIONARY, false, 0, 0.0, "", false, true, false},
      {7, VTYPE_LIST, false, 0, 0.0, "", false, false, true},
      {8, VTYPE_INVALID, false, 0, 0.0, "", false, false, false},   // past the end
      {-1, VTYPE_INVALID, false, 0, 0.0, "", false, false, false},  // negative
  };
  for (const GetterCase& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(c.type, list->GetType(c.index));
    EXPECT_EQ(c.as_bool, list->GetBool(c.index));
    EXPECT_EQ(c.as_int, list->GetInt(c.index));
    EXPECT_EQ(c.as_double, list->GetDouble(c.index));
    EXPECT_EQ(c.as_string, list->GetString(c.index).ToString());
    EXPECT_EQ(c.has_binary, list->GetBinary(c.index) != NULL);
    EXPECT_EQ(c.has_dict, list->GetDictionary(c.index) != NULL);
    EXPECT_EQ(c.has_list, list->GetList(c.index) != NULL);
    // A null element still yields a CefValue; only an index outside the list yields none.
    EXPECT_EQ(c.type != VTYPE_INVALID, list->GetValue(c.index) != NULL);
  }
}

TEST(CoreValues, SettersAppendPadAndReplace) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  EXPECT_TRUE(list->SetInt(0, 1));     // == size: appends
  EXPECT_TRUE(list->SetString(3, "x"));  // > size: pads with nulls
  // One element plus a write at index 3 makes four: the new value, with nulls at 1 and 2 to fill
  // the gap.
  ASSERT_EQ(4u, list->GetSize());
  EXPECT_EQ(VTYPE_NULL, list->GetType(1));
  EXPECT_EQ(VTYPE_NULL, list->GetType(2));
  EXPECT_TRUE(list->SetBool(0, false));  // < size: replaces
  EXPECT_EQ(VTYPE_BOOL, list->GetType(0));
  EXPECT_FALSE(list->SetInt(-1, 5));  // refused, never a hang
  EXPECT_EQ(4u, list->GetSize());

  // SetSize pads with nulls when it grows the list and cuts from the end when it shrinks it.
  EXPECT_TRUE(list->SetSize(6));
  EXPECT_EQ(VTYPE_NULL, list->GetType(5));
  EXPECT_TRUE(list->SetSize(2));
  EXPECT_EQ(2u, list->GetSize());
  EXPECT_TRUE(list->SetSize(0));  // empties the list
  EXPECT_EQ(0u, list->GetSize());

  list->SetInt(0, 1);
  // The list holds one element, so index 1 is just past the end. A refused Remove has to leave
  // that element in place for the call that succeeds.
  EXPECT_FALSE(list->Remove(1));
  EXPECT_FALSE(list->Remove(-1));
  EXPECT_TRUE(list->Remove(0));
  EXPECT_EQ(0u, list->GetSize());
}

TEST(CoreValues, ContainerGettersReferIntoTheParent) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  ASSERT_TRUE(list->SetList(0, CefListValue::Create()));
  CefRefPtr<CefListValue> child = list->GetList(0);
  ASSERT_TRUE(child);
  EXPECT_TRUE(child->IsValid());
  // Owned means held by a parent container, which is why the child is owned and the top-level list
  // is not.
  EXPECT_TRUE(child->IsOwned());
  EXPECT_FALSE(list->IsOwned());
  // IsSame compares the underlying data, so two separate GetList calls must count as the same
  // list.
  EXPECT_TRUE(child->IsSame(list->GetList(0)));

  child->SetString(0, "inside");
  EXPECT_EQ("inside", list->GetList(0)->GetString(0).ToString());

  // GetValue: a live reference for containers, a copy for simple data.
  CefRefPtr<CefValue> value = list->GetValue(0);
  ASSERT_EQ(VTYPE_LIST, value->GetType());
  EXPECT_TRUE(value->GetList()->IsSame(child));
  list->SetInt(1, 7);
  CefRefPtr<CefValue> number = list->GetValue(1);
  // Changes only the copy; element 1 must keep its 7.
  number->SetInt(8);
  EXPECT_EQ(7, list->GetInt(1));

  // Replacing the element invalidates references to it.
  list->SetInt(0, 3);
  EXPECT_FALSE(child->IsValid());
  // A reference whose element has been replaced still answers calls: reads give defaults and
  // writes are refused.
  EXPECT_EQ(0u, child->GetSize());
  EXPECT_FALSE(child->SetInt(0, 1));
}

TEST(CoreValues, UnownedValueMovesInOwnedValueIsCopied) {
  CefRefPtr<CefListValue> outer = CefListValue::Create();
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  dict->SetInt("a", 1);
  // |dict| has no parent yet, so its data moves into the list and the old handle is dead. Anyone
  // who wants to go on editing has to fetch it again from |outer|.
  ASSERT_TRUE(outer->SetDictionary(0, dict));
  EXPECT_FALSE(dict->IsValid());  // moved into the list
  EXPECT_EQ(1, outer->GetDictionary(0)->GetInt("a"));

  CefRefPtr<CefListValue> other = CefListValue::Create();
  CefRefPtr<CefDictionaryValue> ref = outer->GetDictionary(0);
  ASSERT_TRUE(other->SetDictionary(0, ref));
  EXPECT_TRUE(ref->IsValid());  // owned by |outer|: copied
  // Writes to the dictionary inside |outer|; the one in |other| must stay at 1.
  ref->SetInt("a", 2);
  EXPECT_EQ(1, other->GetDictionary(0)->GetInt("a"));

  // A missing source and one whose data has moved away are both refused.
  EXPECT_FALSE(outer->SetList(1, NULL));
  EXPECT_FALSE(outer->SetDictionary(1, dict));  // invalid source
}

TEST(CoreValues, CopyIsDeepWritableAndEqual) {
  CefRefPtr<CefListValue> list = MixedList();
  CefRefPtr<CefListValue> copy = list->Copy();
  EXPECT_FALSE(copy->IsOwned());
  EXPECT_FALSE(copy->IsReadOnly());
  // Equal in content but not the same object, which is the difference between IsEqual and IsSame.
  EXPECT_TRUE(copy->IsEqual(list));
  EXPECT_FALSE(copy->IsSame(list));
  // Changes a nested container, since a shallow copy would pass the checks above and only fail
  // here.
  copy->GetDictionary(6)->SetString("k", "v");
  EXPECT_FALSE(copy->IsEqual(list));
  EXPECT_FALSE(list->GetDictionary(6)->HasKey("k"));
}

TEST(CoreValues, DictionaryKeysAndEmptyChildren) {
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  dict->SetInt("b", 1);
  dict->SetDictionary("a", CefDictionaryValue::Create());
  dict->SetList("c", CefListValue::Create());
  EXPECT_EQ(VTYPE_INVALID, dict->GetType("missing"));
  EXPECT_EQ(0.0, dict->GetDouble("missing"));
  // The int 1 may be read as the double 1.0, but not as a string.
  EXPECT_EQ(1.0, dict->GetDouble("b"));
  EXPECT_EQ("", dict->GetString("b").ToString());
  CefDictionaryValue::KeyList keys;
  ASSERT_TRUE(dict->GetKeys(keys));
  ASSERT_EQ(3u, keys.size());
  // Inserted as b, a, c, so "a" in front means that the keys come back sorted.
  EXPECT_EQ("a", keys[0].ToString());
  // With true, empty children are left out: "a" and "c" hold nothing, so only "b" remains.
  EXPECT_EQ(1u, dict->Copy(true)->GetSize());
  EXPECT_EQ(3u, dict->Copy(false)->GetSize());
  EXPECT_TRUE(dict->Remove("b"));
  EXPECT_FALSE(dict->Remove("b"));
}

TEST(CoreValues, BinaryCopiesItsBytes) {
  // A null pointer is refused even though the size is not zero.
  EXPECT_FALSE(CefBinaryValue::Create(NULL, 3));
  unsigned char bytes[] = {10, 20, 30, 40};
  CefRefPtr<CefBinaryValue> binary = CefBinaryValue::Create(bytes, sizeof(bytes));
  // Overwrites the source after Create; the 10 read back at the end shows that the value has its
  // own bytes.
  bytes[0] = 0;
  unsigned char out[8] = {};
  EXPECT_EQ(4u, binary->GetSize());
  // The arguments are buffer, buffer size and offset: two bytes from offset 1 are 20 and 30.
  EXPECT_EQ(2u, binary->GetData(out, 2, 1));
  EXPECT_EQ(20, out[0]);
  EXPECT_EQ(30, out[1]);
  // An offset equal to the size leaves nothing to read. The next call asks for 8 bytes and gets
  // the 4 there are.
  EXPECT_EQ(0u, binary->GetData(out, 8, 4));
  EXPECT_EQ(4u, binary->GetData(out, 8, 0));
  EXPECT_EQ(10, out[0]);
  EXPECT_TRUE(binary->Copy()->IsEqual(binary));
}

TEST(CoreValues, ValueSetValueCopiesSimpleAndRefersToComplex) {
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  CefRefPtr<CefValue> simple = CefValue::Create();
  EXPECT_EQ(VTYPE_NULL, simple->GetType());
  simple->SetString("s");
  ASSERT_TRUE(dict->SetValue("s", simple));
  // The dictionary took a copy of the string, so this change must not reach it.
  simple->SetString("t");
  EXPECT_EQ("s", dict->GetString("s").ToString());

  CefRefPtr<CefValue> complex = CefValue::Create();
  complex->SetList(CefListValue::Create());
  ASSERT_TRUE(dict->SetValue("l", complex));
  // Here the CefValue goes on referring to the list now inside |dict|, so the write shows up
  // there. Compare SetList and SetDictionary, where an unowned source becomes invalid.
  complex->GetList()->SetInt(0, 5);
  EXPECT_EQ(5, dict->GetList("l")->GetInt(0));
}

TEST(CoreValues, MessageArgumentsAndCopy) {
  // A message needs a name; an empty one yields no object.
  EXPECT_FALSE(CefProcessMessage::Create(""));
  CefRefPtr<CefProcessMessage> msg = CefProcessMessage::Create("Name");
  ASSERT_TRUE(msg);
  EXPECT_TRUE(msg->IsValid());
  EXPECT_FALSE(msg->IsReadOnly());
  EXPECT_EQ("Name", msg->GetName().ToString());
  // The list belongs to the message, so writing to it changes the message and no setter is needed
  // to put it back.
  CefRefPtr<CefListValue> args = msg->GetArgumentList();
  EXPECT_TRUE(args->IsValid());
  EXPECT_TRUE(args->IsOwned());
  EXPECT_FALSE(args->IsReadOnly());
  args->SetString(0, "event");
  args->SetInt(1, 3);

  CefRefPtr<CefProcessMessage> copy = msg->Copy();
  // Made after the copy, so the copy must still hold 3.
  args->SetInt(1, 4);
  EXPECT_EQ(3, copy->GetArgumentList()->GetInt(1));
  EXPECT_FALSE(copy->IsReadOnly());
}

TEST(CoreValues, ReceivedMessageIsReadOnlyAndDiesWithTheCallback) {
  CefRefPtr<CefProcessMessage> msg = CefProcessMessage::Create("M");
  msg->GetArgumentList()->SetString(0, "a");
  // Builds the receiver's form of the message: same contents, but writes are refused, also through
  // its argument list.
  CefRefPtr<CefProcessMessage> received = cefsim::MakeReceivedMessage(msg);
  ASSERT_TRUE(received);
  EXPECT_TRUE(received->IsReadOnly());
  CefRefPtr<CefListValue> args = received->GetArgumentList();
  EXPECT_TRUE(args->IsReadOnly());
  EXPECT_FALSE(args->SetInt(0, 1));
  EXPECT_EQ("a", args->GetString(0).ToString());
  // Copying is how a handler gets arguments that it can change.
  EXPECT_FALSE(received->Copy()->IsReadOnly());

  // Ends the received message as the end of the callback would. The argument list fetched earlier
  // has to become invalid with it, and both then answer with empty defaults.
  cefsim::DetachMessage(received);
  EXPECT_FALSE(received->IsValid());
  EXPECT_FALSE(args->IsValid());
  EXPECT_EQ("", args->GetString(0).ToString());
  EXPECT_EQ("", received->GetName().ToString());
  EXPECT_TRUE(msg->IsValid());  // the sender's object is untouched
}

// What a CefValue does with each kind of object SetBinary, SetDictionary and
// SetList are given.
template <class T>
struct Held;

template <>
struct Held<CefBinaryValue> {
  static constexpr CefValueType kType = VTYPE_BINARY;
  static CefRefPtr<CefBinaryValue> Make() {
    const char bytes[] = {1, 2};
    return CefBinaryValue::Create(bytes, sizeof(bytes));
  }
  static bool Set(CefRefPtr<CefValue> v, CefRefPtr<CefBinaryValue> o) { return v->SetBinary(o); }
  static CefRefPtr<CefBinaryValue> Get(CefRefPtr<CefValue> v) { return v->GetBinary(); }
  static bool MoveInto(CefRefPtr<CefListValue> l, CefRefPtr<CefBinaryValue> o) { return l->SetBinary(0, o); }
};

template <>
struct Held<CefDictionaryValue> {
  static constexpr CefValueType kType = VTYPE_DICTIONARY;
  static CefRefPtr<CefDictionaryValue> Make() { return CefDictionaryValue::Create(); }
  static bool Set(CefRefPtr<CefValue> v, CefRefPtr<CefDictionaryValue> o) { return v->SetDictionary(o); }
  static CefRefPtr<CefDictionaryValue> Get(CefRefPtr<CefValue> v) { return v->GetDictionary(); }
  static bool MoveInto(CefRefPtr<CefListValue> l, CefRefPtr<CefDictionaryValue> o) {
    return l->SetDictionary(0, o);
  }
};

template <>
struct Held<CefListValue> {
  static constexpr CefValueType kType = VTYPE_LIST;
  static CefRefPtr<CefListValue> Make() { return CefListValue::Create(); }
  static bool Set(CefRefPtr<CefValue> v, CefRefPtr<CefListValue> o) { return v->SetList(o); }
  static CefRefPtr<CefListValue> Get(CefRefPtr<CefValue> v) { return v->GetList(); }
  static bool MoveInto(CefRefPtr<CefListValue> l, CefRefPtr<CefListValue> o) { return l->SetList(0, o); }
};

template <class T>
class CoreValueHolds : public ::testing::Test {};
typedef ::testing::Types<CefBinaryValue, CefDictionaryValue, CefListValue> HeldKinds;
TYPED_TEST_SUITE(CoreValueHolds, HeldKinds);

TYPED_TEST(CoreValueHolds, TheObjectItselfUntilItMovesIntoAContainer) {
  typedef Held<TypeParam> H;
  CefRefPtr<TypeParam> object = H::Make();
  CefRefPtr<CefValue> value = CefValue::Create();
  ASSERT_TRUE(H::Set(value, object));
  EXPECT_EQ(H::kType, value->GetType());
  // Neither copied nor detached: the same object, still valid and unowned.
  EXPECT_EQ(object.get(), H::Get(value).get());
  EXPECT_TRUE(object->IsValid());
  EXPECT_FALSE(object->IsOwned());
  EXPECT_TRUE(value->IsValid());
  EXPECT_FALSE(value->IsOwned());

  CefRefPtr<CefListValue> container = CefListValue::Create();
  ASSERT_TRUE(H::MoveInto(container, object));
  EXPECT_EQ(H::kType, container->GetType(0));
  EXPECT_FALSE(object->IsValid());
  EXPECT_FALSE(value->IsValid());
}

TEST(CoreValues, ValueHoldingABinaryIsReadOnly) {
  const char bytes[] = {7};
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetBinary(0, CefBinaryValue::Create(bytes, sizeof(bytes)));
  list->SetList(1, CefListValue::Create());
  CefRefPtr<CefValue> held = CefValue::Create();
  held->SetBinary(CefBinaryValue::Create(bytes, sizeof(bytes)));
  CefRefPtr<CefValue> dictionary = CefValue::Create();
  dictionary->SetDictionary(CefDictionaryValue::Create());
  CefRefPtr<CefValue> number = CefValue::Create();
  number->SetInt(1);

  const struct {
    const char* name;
    CefRefPtr<CefValue> value;
    bool read_only;
  } cases[] = {
      {"binary given", held, true},
      {"binary in a list", list->GetValue(0), true},
      {"list in a list", list->GetValue(1), false},
      {"dictionary given", dictionary, false},
      {"int", number, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.read_only, c.value->IsReadOnly()) << c.name;
}

}  // namespace
