#include "ui/controls/lookupedit.h"

#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "ui/grid_test_support.h"

namespace quim::ui::testing {
namespace {

namespace vk = gui::vk;
using Args = std::span<const Usual>;

// A stand-in list window: keeps its field and counts its showings.
class FakeList final : public gui::Window {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("LOOKUPTESTLIST", &gui::Window::klass())
            .ivar(
                "FOREIGNSLE", [](rt::Object& o) { return self(o).field ? Usual(self(o).field) : Usual(); },
                [](rt::Object& o, const Usual& v) { self(o).field = v.is_object() ? v.as_object() : nullptr; })
            .access("ODCBROWSER", [](rt::Object& o) { return Usual(Ref<rt::Object>(self(o).grid)); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void SHOW() override {
    ++shows;
    Window::SHOW();
  }
  Ref<rt::Object> field;
  Ref<TBBROWSER> grid;
  int shows = 0;

 private:
  static FakeList& self(rt::Object& o) { return static_cast<FakeList&>(o); }
};

class Owner final : public gui::Window {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("LOOKUPTESTOWNER", &gui::Window::klass())
                                       .method("TbSLEValid_CODE", [](rt::Object& o, Args a) {
                                         static_cast<Owner&>(o).checked.push_back(a[0].str());
                                         return Usual(static_cast<Owner&>(o).accept);
                                       });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::vector<std::string> checked;
  bool accept = true;
};

class LookupEdit : public GridFixture {
 protected:
  LookupEdit() {
    install_control_rules();
    fill_items(5);  // C00001 .. C00005, names "ITEM 1" ..
    list_ = make_ref<FakeList>();
    list_->grid = make_grid("LISTGRID");
    server_ = open_items();
    // A table opens in its first order; the fields search other orders, so
    // the record order shows whether each look-up puts the order back.
    server_->SETORDER(Usual(0L));
    list_->grid->USEWITHFS(server_);
    owner_ = make_ref<Owner>();
    owner_->set_geometry({0, 0}, {400, 300});
  }
  ~LookupEdit() override {
    owner_->DESTROY();
    list_->DESTROY();
    gui::set_control_rules(nullptr);
  }
  // A field on the owner searching `order`, then a plain edit after it.
  TBTABLESLE& field(const char* name, const char* order, bool second_lookup = false) {
    auto f = make_ref<EMPTYTBTABLESLE>(name);
    f->FIELDSPEC(make_ref<data::CHARACTER20>());
    f->TBINDEXORD(Usual(order));
    TBTABLESLE::construct(*f, *owner_, {10, 200}, {120, 20});
    f->HYPERLABEL(data::make_label(Symbol(name), name));
    f->CREATETABLE(Ref<gui::Window>(list_.get()));
    if (second_lookup) {
      auto g = make_ref<EMPTYTBTABLESLE>("NAME");
      g->FIELDSPEC(make_ref<data::CHARACTER20>());
      g->TBINDEXORD(Usual("GT_NAME"));
      TBTABLESLE::construct(*g, *owner_, {10, 150}, {120, 20});
      g->CREATETABLE(Ref<gui::Window>(list_.get()));
    }
    owner_->add_control(make_ref<TBSINGLELINEEDIT>("OTHER"));
    owner_->SHOW();
    return *f;
  }
  Ref<FakeList> list_;
  Ref<GRIDITEM> server_;
  Ref<Owner> owner_;
};

TEST_F(LookupEdit, SeekAcceptsKeysCaseInsensitivelyAndBlankWhenAllowed) {
  TBTABLESLE& f = field("CODE", "GT_CODE");
  EXPECT_EQ(f.TBSERVER.get(), static_cast<rt::Object*>(server_.get()));
  struct Case {
    const char* text;
    bool allow_blank, allow_new, ok, at_eof;
  } cases[] = {
      {"c00003", false, false, true, false}, {"C00003  ", false, false, true, false},
      {"C0000", false, false, false, false}, {"ZZZ", false, true, true, true},
      {"", true, false, true, true},          {"C00009", false, false, false, true},
  };
  const bool soft = rt::settings().softseek;
  for (const Case& k : cases) {
    f.ALLOWBLANK = k.allow_blank;
    f.ALLOWNEW = k.allow_new;
    f.VALUE(Usual(std::string(k.text)));
    EXPECT_EQ(f.TBSEEK(), k.ok) << k.text;
    EXPECT_EQ(server_->EOF_(), k.at_eof) << k.text;
    EXPECT_EQ(rt::settings().softseek, soft);
    EXPECT_EQ(server_->INDEXORD(), 0) << "order restored";
  }
}

TEST_F(LookupEdit, LeavingChecksOpensTheListOnAMissAndCallsTheOwnerOnAHit) {
  TBTABLESLE& f = field("CODE", "GT_CODE");
  gui::Driver d(*owner_);
  f.CALLWINDOW = false;
  d.type("CODE", "C00009").key(vk::TAB);
  EXPECT_EQ(list_->shows, 1);
  EXPECT_EQ(list_->field.get(), static_cast<rt::Object*>(&f));
  EXPECT_TRUE(owner_->checked.empty());
  f.CLOSETABLE();
  EXPECT_EQ(server_->INDEXORD(), 0);
  d.type("CODE", "c00002").key(vk::TAB);
  EXPECT_EQ(owner_->checked, (std::vector<std::string>{"C00002"}));
  EXPECT_EQ(d.focus(), "OTHER");
  // Esc released in the field lets it be left unchecked.
  d.type("CODE", "nothing");
  d.key(vk::ESCAPE);
  d.focus("OTHER");
  EXPECT_EQ(list_->shows, 1);
}

TEST_F(LookupEdit, TypingF4AndEnterOpenTheList) {
  TBTABLESLE& f = field("CODE", "GT_CODE");
  gui::Driver d(*owner_);
  d.type("CODE", "C");  // the first character always opens it
  EXPECT_EQ(list_->shows, 1);
  d.type("CODE", "C00001");  // a text that leads to a key opens nothing
  EXPECT_EQ(list_->shows, 1);
  d.type("CODE", "C0000X");
  EXPECT_EQ(list_->shows, 2);
  d.type("CODE", "C0000");  // Backspace
  EXPECT_EQ(list_->shows, 2);
  d.focus("CODE").key(vk::F4);  // F4 even on a good key
  EXPECT_EQ(list_->shows, 3);
  f.CALLWINDOWONLYONALPHAKEY = true;
  d.type("CODE", "12.5");
  EXPECT_EQ(list_->shows, 3);
  d.type("CODE", "12.5A");
  EXPECT_EQ(list_->shows, 4);
  f.OPENBYENTER = true;
  d.type("CODE", "_");
  d.key(vk::RETURN);
  EXPECT_EQ(list_->shows, 5);
  EXPECT_EQ(f.TOOLTIPTEXT(), "Use F4 To View List");
  f.set_tooltip("Item code");
  EXPECT_EQ(f.TOOLTIPTEXT(), "Item code\r\nUse F4 To View List");
}

TEST_F(LookupEdit, EnterWithTabOnEnterSkipsTheNextLookupField) {
  TBTABLESLE& f = field("CODE", "GT_CODE", true);
  f.TABONENTER = true;
  f.CALLWINDOW = false;
  gui::Driver d(*owner_);
  d.type("CODE", "C00004").key(vk::RETURN);
  EXPECT_EQ(d.focus(), "OTHER");
}

TEST_F(LookupEdit, ValueConversionsMatchWholeKeysOnly) {
  TBTABLESLE& f = field("NAME", "GT_NAME");
  f.TBINDEXORDFORRETURNVAL = Usual("GT_CODE");
  f.VALUE(Usual("item 3"));
  EXPECT_EQ(trimmed(f.RETURNVALUE().str()), "C00003");
  f.VALUE(Usual("item"));  // a prefix of keys is no match
  EXPECT_EQ(f.RETURNVALUE().str(), "");
  EXPECT_EQ(trimmed(f.RETURNVALUE(Usual("C00002")).str()), "ITEM 2");
  EXPECT_EQ(trimmed(f.TEXTVALUE()), "ITEM 2");
  EXPECT_EQ(f.RETURNVALUE(Usual("C00099")).str(), "");
  EXPECT_EQ(trimmed(f.DISPLAYVALUE(Usual("item 5")).str()), "ITEM 5");
  EXPECT_EQ(f.DISPLAYVALUE(Usual("item 55")).str(), "");
  EXPECT_EQ(server_->INDEXORD(), 0);
}

TEST_F(LookupEdit, NoFieldSpecIsReported) {
  auto f = make_ref<TBTABLESLE>("BARE");
  std::string shown;
  host_.answer_modal([&](gui::Window& w) {
    EXPECT_EQ(w.caption(), "Error");
    EXPECT_EQ(w.owner().get(), static_cast<gui::Window*>(owner_.get()));
    shown = gui::Driver(w).text("CTEXT");
    gui::Driver(w).click("PBYES");
    return Usual();
  });
  TBTABLESLE::construct(*f, *owner_);
  EXPECT_EQ(host_.pending(), 0u);
  EXPECT_NE(shown.find("FieldSpec Required"), std::string::npos);
}

}  // namespace
}  // namespace quim::ui::testing
