#include <gtest/gtest.h>

#include "platform/runtime/error.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/object.h"

using namespace quim::rt;

TEST(MemVar, PrivatesHideAndComeBack) {
  memvar::release_all();
  memvar::declare_public("X", Usual(1));
  {
    memvar::PrivateFrame f;
    memvar::declare_private("x", Usual(2));
    EXPECT_EQ(memvar::get("X").as_long(), 2);
    {
      memvar::PrivateFrame inner;
      memvar::set("x", Usual(3));  // assigns the visible private
      memvar::set("NEWVAR", Usual("n"));
      EXPECT_TRUE(memvar::exists("NEWVAR"));
    }
    EXPECT_EQ(memvar::get("X").as_long(), 3);
    EXPECT_FALSE(memvar::exists("NEWVAR"));  // created in the inner frame
  }
  EXPECT_EQ(memvar::get("X").as_long(), 1);
  EXPECT_THROW(memvar::get("NOSUCH"), RuntimeError);
  memvar::release_all();
  EXPECT_FALSE(memvar::exists("X"));
}

namespace {
struct Point final : Object {
  long x = 0, y = 0;
  static const ClassInfo& klass() {
    static const ClassInfo c = [] {
      ClassInfo k = ClassInfo("POINT")
                        .factory([] { return Ref<Object>(make_ref<Point>()); })
                        .ivar("X", [](Object& o) { return Usual(static_cast<Point&>(o).x); },
                              [](Object& o, const Usual& v) { static_cast<Point&>(o).x = v.as_long(); })
                        .ivar("Y", [](Object& o) { return Usual(static_cast<Point&>(o).y); },
                              [](Object& o, const Usual& v) { static_cast<Point&>(o).y = v.as_long(); })
                        .method("SUM", [](Object& o, std::span<const Usual>) {
                          auto& p = static_cast<Point&>(o);
                          return Usual(p.x + p.y);
                        });
      return k;
    }();
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
};
}  // namespace

TEST(Object, CreateByNameSendAndIvars) {
  register_class(Point::klass());
  Ref<Object> p = create_object("point");
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->is_instance_of("POINT"));
  p->set("x", Usual(2));
  p->send("Y", {Usual(5)});
  EXPECT_TRUE(p->has_method("sum"));
  EXPECT_EQ(p->send("SUM").as_long(), 7);
  EXPECT_EQ(p->get("Y").as_long(), 5);
  EXPECT_EQ(p->class_info().ivars().size(), 2u);
  EXPECT_THROW(p->send("NOPE"), RuntimeError);
  EXPECT_FALSE(create_object("NOCLASS"));

  // A layer above adds a method to the finished class; the class's own
  // method of a name is kept.
  Point::klass().add_method("DOUBLEX", [](Object& o, std::span<const Usual>) {
    return Usual(static_cast<Point&>(o).x * 2);
  });
  Point::klass().add_method("SUM", [](Object&, std::span<const Usual>) { return Usual(-1); });
  EXPECT_EQ(p->send("doublex").as_long(), 4);
  EXPECT_EQ(p->send("SUM").as_long(), 7);
}
