#include "util/winsize.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/runtime/expr.h"

#include "platform/runtime/error.h"
#include "util/messages.h"

namespace {

using namespace quim;
using quim::util::Dimension;

class FakeControl : public util::UiControl {
 public:
  void set_owner_alignment(int code) override { alignment = code; }
  void set_font(const util::Font& f) override { font = f; }
  int alignment = 0;
  util::Font font;
};

class FakeWindow : public util::UiWindow {
 public:
  FakeWindow(Dimension d, bool data, FakeWindow* owner = nullptr) : d_(d), data_(data), owner_(owner) {}
  Dimension size() const override { return d_; }
  void set_size(Dimension d) override { d_ = d; }
  util::Point origin() const override { return p_; }
  void set_origin(util::Point p) override { p_ = p; }
  bool is_data_window() const override { return data_; }
  util::UiWindow* owner() const override { return owner_; }
  std::vector<util::UiControl*> data_controls() override { return {&a, &b}; }
  std::vector<util::UiControl*> other_controls() override { return {&grid}; }
  FakeControl a, b, grid;

 private:
  Dimension d_;
  util::Point p_;
  bool data_;
  FakeWindow* owner_;
};

struct ScalingGuard {
  util::ScreenScaling old = util::screen_scaling();
  ~ScalingGuard() { util::screen_scaling() = old; }
};

TEST(Mywindowsize, ScalesToTheScreen) {
  ScalingGuard g;
  struct Case {
    long sw, sh;
    Dimension designed, want;
  } cases[] = {
      {1024, 768, {400, 300}, {512, 384}},
      {800, 600, {400, 300}, {400, 300}},
      {1280, 1024, {333, 100}, {533, 171}},  // 532.8 and 170.67 rounded
      {640, 480, {800, 600}, {640, 480}},
      // A window as wide as a scaled owner stops at the screen's edge.
      {1280, 800, {1056, 500}, {1280, 667}},
      {1024, 768, {1100, 700}, {1100, 768}},  // already past it: not grown
  };
  for (auto c : cases) {
    util::screen_scaling() = {true, c.sw, c.sh};
    FakeWindow w(c.designed, true);
    EXPECT_TRUE(util::MYWINDOWSIZE(&w));
    EXPECT_EQ(w.size(), c.want) << c.sw;
  }
  util::screen_scaling() = {false, 1024, 768};
  FakeWindow w({400, 300}, true);
  util::MYWINDOWSIZE(&w);
  EXPECT_EQ(w.size(), (Dimension{400, 300}));
  EXPECT_TRUE(util::MYWINDOWSIZE());
}

TEST(Setcontrolsize, FontsAndAlignment) {
  ScalingGuard g;
  struct Case {
    long width;
    int font;
  } sizes[] = {{640, 8}, {800, 6}, {1024, 8}, {1280, 11}, {1600, 14}};
  for (auto c : sizes) EXPECT_EQ(util::screen_font_size(c.width), c.font) << c.width;

  util::screen_scaling() = {true, 1280, 1024};
  FakeWindow w({400, 300}, true);
  util::SETCONTROLSIZE(&w, false, false);
  for (auto* c : {&w.a, &w.b, &w.grid}) {
    EXPECT_EQ(c->alignment, 0xFF80);
    EXPECT_EQ(c->font, (util::Font{"Microsoft Sans Serif", 10, false}));
  }
  util::SETCONTROLSIZE(&w, false, true);
  EXPECT_EQ(w.grid.font.size, 11);

  util::screen_scaling().LSETRESOLUTION = false;
  FakeWindow off({400, 300}, true);
  util::SETCONTROLSIZE(&off, false, true);
  EXPECT_EQ(off.a.alignment, 0);
}

TEST(Nondatawindowowner, WalksUpToTheFirstOtherWindow) {
  FakeWindow shell({800, 600}, false);
  FakeWindow outer({400, 300}, true, &shell);
  FakeWindow inner({200, 100}, true, &outer);
  EXPECT_EQ(util::NONDATAWINDOWOWNER(&inner), &shell);
  EXPECT_EQ(util::NONDATAWINDOWOWNER(&shell), &shell);
  FakeWindow orphan({1, 1}, true);
  EXPECT_EQ(util::NONDATAWINDOWOWNER(&orphan), nullptr);
}

TEST(SmallHelpers, TwipsColoursAndCancel) {
  EXPECT_EQ(util::MMTOTWIPS(25.4), 1440);
  EXPECT_EQ(util::MMTOTWIPS(10), 566);
  EXPECT_EQ(util::MMTOTWIPS(0), 0);
  EXPECT_EQ(util::MMTOTWIPS(50.8), 2880);

  EXPECT_EQ(util::COLORSTRING({255, 0, 128}), "255000128");
  EXPECT_EQ(util::COLOROBJECT("255000128"), (util::Color{255, 0, 128}));
  EXPECT_EQ(util::COLOROBJECT("0"), (util::Color{0, 0, 0}));
  EXPECT_EQ(util::COLOROBJECT(""), (util::Color{0, 0, 0}));
  EXPECT_EQ(util::COLOROBJECT(util::COLORSTRING({7, 80, 200})), (util::Color{7, 80, 200}));

  util::BoxRecorder boxes;
  EXPECT_TRUE(util::CANCELED("  cancl "));
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(util::CANCELED("CANCL", "Document is cancelled"));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Document is cancelled");
  EXPECT_FALSE(util::CANCELED("CANCLD", "x"));
  EXPECT_FALSE(util::CANCELED(""));
  EXPECT_EQ(boxes.boxes().size(), 1u);

  EXPECT_TRUE(util::WAITSECONDS(0));
  EXPECT_TRUE(util::WAITSECONDS(-3));
  EXPECT_TRUE(util::REMOVEKEYDOWN());
}

TEST(Showerror, ListsAtMostSevenRoutines) {
  std::vector<std::pair<std::string, long>> deep;
  for (int i = 0; i < 10; ++i) deep.emplace_back("LEVEL" + std::to_string(i), 100 + i);
  util::ui_services().call_stack = [&] { return deep; };
  util::BoxRecorder boxes;
  EXPECT_TRUE(util::SHOWERROR("Bad column", false));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  const std::string& t = boxes.boxes()[0].text;
  EXPECT_EQ(t.rfind("Bad column\r\nCallStack: \r\nLEVEL0 (Line: 100)\r\n", 0), 0u);
  EXPECT_NE(t.find("LEVEL6 (Line: 106)"), std::string::npos);
  EXPECT_EQ(t.find("LEVEL7"), std::string::npos);

  // The list ends at the first level without a line number.
  EXPECT_EQ(util::show_error_text("m", {{"A", 5}, {"B", 0}, {"C", 9}}),
            "m\r\nCallStack: \r\nA (Line: 5)\r\n");
  EXPECT_EQ(util::show_error_text("m", {}), "m\r\n");

  // Breaking leaves to the caller's recovery point.
  EXPECT_THROW(util::SHOWERROR("stop"), rt::RuntimeError);
  EXPECT_EQ(boxes.boxes().size(), 2u);
  util::ui_services().call_stack = nullptr;
}

// What a browse window went through, kept when it is released.
struct BrowseSeen {
  std::size_t init_args = 0;
  std::string sought;
  bool shown = false;
  Dimension d;
  util::Point p;
};

// A browse window class reached by name.
class Browse : public rt::Object, public util::UiWindow {
 public:
  static const rt::ClassInfo& info() {
    static rt::ClassInfo c = rt::ClassInfo("TESTBROWSE")
                                 .factory([] { return rt::Ref<rt::Object>(rt::make_ref<Browse>()); })
                                 .method("INIT", [](rt::Object& o, std::span<const rt::Usual> a) {
                                   static_cast<Browse&>(o).init_args = a.size();
                                   return rt::Usual();
                                 })
                                 .method("SEEK", [](rt::Object& o, std::span<const rt::Usual> a) {
                                   static_cast<Browse&>(o).sought = a[0].str();
                                   return rt::Usual(true);
                                 })
                                 .method("TBVIEW", [](rt::Object& o, std::span<const rt::Usual>) {
                                   static_cast<Browse&>(o).shown = true;
                                   return rt::Usual();
                                 });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return info(); }
  Dimension size() const override { return d; }
  void set_size(Dimension x) override { d = x; }
  util::Point origin() const override { return p; }
  void set_origin(util::Point x) override { p = x; }
  bool is_data_window() const override { return true; }
  util::UiWindow* owner() const override { return nullptr; }
  std::vector<util::UiControl*> data_controls() override { return {}; }
  std::vector<util::UiControl*> other_controls() override { return {}; }

  static BrowseSeen seen;
  ~Browse() override { seen = {init_args, sought, shown, d, p}; }
  std::size_t init_args = 0;
  std::string sought;
  bool shown = false;
  Dimension d{300, 200};
  util::Point p;
};

BrowseSeen Browse::seen;

TEST(Openbrowser, CreatesSeeksShowsAndTakesThePlace) {
  rt::register_class(Browse::info());
  FakeWindow place({500, 400}, true);
  place.set_origin({30, 40});
  EXPECT_TRUE(util::OPENBROWSER(rt::Symbol("TESTBROWSE"), rt::Usual(1), rt::Usual(2), rt::Usual(3),
                                rt::Usual(4), rt::Usual("K1"), &place));
  const auto& seen = Browse::seen;
  EXPECT_EQ(seen.init_args, 4u);
  EXPECT_EQ(seen.sought, "K1");
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.d, (Dimension{500, 250}));  // the wider width, half the height but at least 250
  EXPECT_EQ(seen.p, (util::Point{30, 40}));
  FakeWindow tall({100, 900}, true);
  util::OPENBROWSER(rt::Symbol("TESTBROWSE"), {}, {}, {}, {}, {}, &tall);
  EXPECT_EQ(Browse::seen.d, (Dimension{300, 450}));
  EXPECT_EQ(Browse::seen.sought, "");
  EXPECT_TRUE(util::OPENBROWSER(rt::Symbol("NOSUCHBROWSE"), {}, {}, {}, {}));
}

}  // namespace

// A wait that stored text asks for is cut to a few seconds and repaints the
// windows as it goes: a stored expression can never hold the program.
TEST(SmallHelpers, AWaitAskedForByStoredTextIsBoundedAndRepaints) {
  util::register_winsize_functions();
  int repaints = 0;
  util::ui_services().repaint = [&] { ++repaints; };
  struct Reset {
    ~Reset() { util::ui_services().repaint = nullptr; }
  } reset;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(rt::macro_eval("WAITSECONDS(3+303)", rt::Trust::User).as_logic());
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(took, util::kStoredTextWaitSeconds - 0.05);
  EXPECT_LT(took, util::kStoredTextWaitSeconds + 1);
  EXPECT_GE(repaints, 10);
  // Nothing to wait for: at once, without a repaint.
  repaints = 0;
  EXPECT_TRUE(rt::macro_eval("WAITSECONDS(-1)", rt::Trust::User).as_logic());
  EXPECT_TRUE(rt::macro_eval("WAITSECONDS(0)", rt::Trust::User).as_logic());
  EXPECT_EQ(repaints, 0);
}
