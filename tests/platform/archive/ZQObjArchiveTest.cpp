// The object stream: bytes of the classic layout, references, counts, and
// refusal of damaged or foreign streams.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/ZQObjArchive.h"

namespace {

class CTestPoint : public CZQObject {
  ZQ_DECLARE_SERIAL(CTestPoint)
public:
  int32_t m_x = 0;
  // One method serves both directions, so the two branches must handle the same fields in the same
  // order. The value takes four bytes, low byte first.
  void Serialize(CZQObjArchive& ar) override {
    if (ar.IsStoring()) ar << m_x;
    else ar >> m_x;
  }
};
ZQ_IMPLEMENT_SERIAL(CTestPoint, CZQObject, 1)

// Holds a reference to another object of the stream.
class CTestPair : public CZQObject {
  ZQ_DECLARE_SERIAL(CTestPair)
public:
  // Not owned: nothing here deletes it, so whoever loads a pair must also take over the object it
  // points to.
  CZQObject* m_pOther = nullptr;
  unsigned m_nLoadedSchema = 0;
  void Serialize(CZQObjArchive& ar) override {
    if (ar.IsStoring()) {
      ar.WriteObject(m_pOther);
    } else {
      // Asked for before the nested object is read, whose class has a schema of its own (1,
      // against 0x100 here).
      m_nLoadedSchema = ar.GetObjectSchema();
      // Naming the class makes the archive refuse an object of another kind, which keeps the later
      // cast to CTestPoint valid.
      m_pOther = ar.ReadObject(&CTestPoint::classCTestPoint);
    }
  }
};
// 0x100 is stored as 00 01, so the test also covers the high byte of the schema word.
ZQ_IMPLEMENT_SERIAL(CTestPair, CZQObject, 0x100)

// Run-time information only: never archived.
class CTestAbstract : public CZQObject {
  ZQ_DECLARE_RUNTIME(CTestAbstract)
};
ZQ_IMPLEMENT_RUNTIME(CTestAbstract, CZQObject)

class CTestClasses : public IZQClassResolver {
public:
  // Maps a class name found in the stream to its class; nullptr for an unknown name ends in
  // badClass. CTestAbstract is listed on purpose, so that its case gets past the lookup and fails
  // because the class cannot be created.
  const CZQRuntimeClass* FindClass(std::string_view name) const override {
    if (name == "CTestPoint") return &CTestPoint::classCTestPoint;
    if (name == "CTestPair") return &CTestPair::classCTestPair;
    if (name == "CTestAbstract") return &CTestAbstract::classCTestAbstract;
    return nullptr;
  }
};

using Bytes = std::vector<uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Without the terminating zero: in the stream a name is preceded by its length, 0A 00 for the ten
// letters of CTestPoint.
Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

// The stream of: point(0x11223344), point(-2), the first point again, null.
Bytes PointStream() {
  // FF FF announces a new class, followed by schema, name length and name. Classes and objects
  // draw on one run of indices from 1: the class is 1, the first point 2, the second 3. So 01 80
  // (bit 15 set) means another object of class 1, 02 00 is the first point again and 00 00 is
  // null.
  return Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CTestPoint"), {0x44, 0x33, 0x22, 0x11},
                 {0x01, 0x80, 0xFE, 0xFF, 0xFF, 0xFF},
                 {0x02, 0x00},
                 {0x00, 0x00}});
}

// Reads objects until a null one or an exception, and returns the cause, or 0 if a null object
// ended the stream. A stream with no null at its end is therefore read on until it fails.
CZQArchiveException::Cause LoadCause(const Bytes& data, const CZQRuntimeClass* requested = nullptr) {
  CTestClasses classes;
  CZQObjArchive ar(data, classes);
  std::vector<std::unique_ptr<CZQObject>> owned;
  try {
    for (;;) {
      CZQObject* o = ar.ReadObject(requested);
      if (!o) break;
      // A reference yields a pointer already held; owning it a second time would delete the object
      // twice.
      bool seen = false;
      for (auto& p : owned) seen = seen || p.get() == o;
      if (!seen) owned.emplace_back(o);
    }
  } catch (const CZQArchiveException& e) {
    EXPECT_EQ(343, e.GetCode());
    return e.GetCause();
  }
  return static_cast<CZQArchiveException::Cause>(0);
}

TEST(ObjArchive, StoresTheClassicLayout) {
  CTestPoint a, b;
  a.m_x = 0x11223344;
  b.m_x = -2;
  Bytes out;
  CZQObjArchive ar(out);
  ar.WriteObject(&a);
  ar.WriteObject(&b);
  ar.WriteObject(&a);
  ar.WriteObject(nullptr);
  EXPECT_EQ(PointStream(), out);
}

TEST(ObjArchive, LoadsObjectsAndReferences) {
  const Bytes data = PointStream();
  CTestClasses classes;
  CZQObjArchive ar(data, classes);
  std::unique_ptr<CZQObject> a(ar.ReadObject(&CTestPoint::classCTestPoint));
  std::unique_ptr<CZQObject> b(ar.ReadObject(nullptr));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(0x11223344, static_cast<CTestPoint*>(a.get())->m_x);
  EXPECT_EQ(-2, static_cast<CTestPoint*>(b.get())->m_x);
  // Only compared, not owned: this is the object that a already holds.
  EXPECT_EQ(a.get(), ar.ReadObject(nullptr));
  EXPECT_EQ(nullptr, ar.ReadObject(nullptr));
  EXPECT_TRUE(ar.AtEnd());
}

TEST(ObjArchive, NestedObjectsShareTheIndexSpaceAndKeepTheirSchema) {
  CTestPoint p;
  p.m_x = 7;
  CTestPair pair;
  pair.m_pOther = &p;
  Bytes out;
  {
    CZQObjArchive ar(out);
    ar.WriteObject(&pair);
    ar.WriteObject(&p);  // written inside the pair already: a reference
  }
  // The pair takes its index before its contents are written: class CTestPair is 1, the pair 2,
  // class CTestPoint 3 and the point 4. That is why the closing reference is 04 00.
  const Bytes expected = Concat({{0xFF, 0xFF, 0x00, 0x01, 0x09, 0x00}, Text("CTestPair"),
                                 {0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CTestPoint"),
                                 {0x07, 0x00, 0x00, 0x00},
                                 {0x04, 0x00}});
  EXPECT_EQ(expected, out);

  CTestClasses classes;
  CZQObjArchive ar(out, classes);
  std::unique_ptr<CZQObject> loaded(ar.ReadObject(&CTestPair::classCTestPair));
  auto* lp = static_cast<CTestPair*>(loaded.get());
  // Takes over the nested point, which the pair does not delete.
  std::unique_ptr<CZQObject> point(lp->m_pOther);
  EXPECT_EQ(0x100u, lp->m_nLoadedSchema);
  EXPECT_EQ(7, static_cast<CTestPoint*>(point.get())->m_x);
  EXPECT_EQ(point.get(), ar.ReadObject(&CTestPoint::classCTestPoint));
}

TEST(ObjArchive, LargeIndexEscape) {
  // A class reference through 0x7FFF and a dword with bit 31 set, and an
  // object reference through 0x7FFF and a plain dword.
  const Bytes data = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CTestPoint"), {1, 0, 0, 0},
                             {0xFF, 0x7F, 0x01, 0x00, 0x00, 0x80}, {2, 0, 0, 0},
                             {0xFF, 0x7F, 0x03, 0x00, 0x00, 0x00}});
  CTestClasses classes;
  CZQObjArchive ar(data, classes);
  std::unique_ptr<CZQObject> a(ar.ReadObject(nullptr));
  std::unique_ptr<CZQObject> b(ar.ReadObject(nullptr));
  EXPECT_EQ(2, static_cast<CTestPoint*>(b.get())->m_x);
  // Index 3 is the second point, after the class (1) and the first point (2).
  EXPECT_EQ(b.get(), ar.ReadObject(nullptr));
}

TEST(ObjArchive, Counts) {
  Bytes out;
  CZQObjArchive w(out);
  // A count up to 0xFFFE fits in one word. FF FF is the escape, so 0x12345 is written as FF FF and
  // then a dword.
  w.WriteCount(5);
  w.WriteCount(0xFFFE);
  w.WriteCount(0x12345);
  EXPECT_EQ((Bytes{0x05, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}), out);

  CTestClasses classes;
  CZQObjArchive r(out, classes);
  EXPECT_EQ(5u, r.ReadCount(10));
  // The bound is inclusive: a count equal to it passes, while 0x12345 against 0x12344 below is
  // refused.
  EXPECT_EQ(0xFFFEu, r.ReadCount(0xFFFE));
  try {
    r.ReadCount(0x12344);
    FAIL() << "count above the bound accepted";
  } catch (const CZQArchiveException& e) {
    EXPECT_EQ(CZQArchiveException::badData, e.GetCause());
  }
}

TEST(ObjArchive, RefusesDamagedStreams) {
  using C = CZQArchiveException;
  // A sound beginning in which index 1 is the class and index 2 the object. Cases that append a
  // tag to it test a mix-up of the two: 02 80 asks for a class at 2, 01 00 for an object at 1.
  const Bytes point = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CTestPoint"), {1, 0, 0, 0}});
  struct Case {
    const char* what;
    Bytes data;
    C::Cause cause;
  };
  // The 65 letters (0x41) are all present, so that refusal is about the length itself; the name of
  // 0x20 has only ten letters behind it and runs out of data instead.
  const Case cases[] = {
      {"unknown class", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("CWrong"), {1, 0, 0, 0}}), C::badClass},
      {"class without creation", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0D, 0x00}, Text("CTestAbstract")}), C::badClass},
      {"empty class name", {0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}, C::badClass},
      {"class name too long", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x41, 0x00}, Bytes(65, 'C')}), C::badClass},
      {"name longer than the data", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x20, 0x00}, Text("CTestPoint")}), C::endOfFile},
      {"newer schema", Concat({{0xFF, 0xFF, 0x02, 0x00, 0x0A, 0x00}, Text("CTestPoint"), {1, 0, 0, 0}}), C::badSchema},
      {"class reference before any class", {0x01, 0x80}, C::badIndex},
      {"object reference before any object", {0x05, 0x00}, C::badIndex},
      {"class reference to an object", Concat({point, {0x02, 0x80}}), C::badIndex},
      {"object reference to a class", Concat({point, {0x01, 0x00}}), C::badIndex},
      {"huge escaped index", Concat({point, {0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}}), C::badIndex},
      {"value cut short", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CTestPoint"), {1, 0}}), C::endOfFile},
      {"tag cut short", {0xFF}, C::endOfFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.cause, LoadCause(c.data));
  }
}

TEST(ObjArchive, EveryCutOfAStreamIsRefusedOrEndsCleanly) {
  const Bytes data = PointStream();
  // The full 30 bytes are left out because they end in the null object and give no exception. A
  // cut between objects, such as after 20 bytes, still gives endOfFile, since LoadCause goes on to
  // ask for the next tag.
  for (size_t n = 0; n < data.size(); ++n) {
    SCOPED_TRACE(n);
    const Bytes cut(data.begin(), data.begin() + static_cast<long>(n));
    const auto cause = LoadCause(cut);
    EXPECT_EQ(CZQArchiveException::endOfFile, cause);
  }
}

TEST(ObjArchive, RefusesAnObjectOfTheWrongKind) {
  EXPECT_EQ(CZQArchiveException::badClass, LoadCause(PointStream(), &CTestPair::classCTestPair));
}

TEST(ObjArchive, RefusesToStoreAClassWithoutSchema) {
  // Declared with run-time information only, so its class has no schema to write.
  CTestAbstract o;
  Bytes out;
  CZQObjArchive ar(out);
  EXPECT_THROW(ar.WriteObject(&o), CZQArchiveException);
}

}  // namespace
