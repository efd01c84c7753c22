// The import layout windows worked through the window model: a layout and
// its line typed, the refusals, a stored layout's header kept, a second
// layout of the same name refused, the list's rights, and the line form's
// lists following the layout's separator, heading switch and chosen field.
#include <gtest/gtest.h>

#include <fstream>

#include "accounting/interchange/csvlayoutwin.h"
#include "accounting/masters/masterprotocol.h"
#include "accounting/vocabulary.h"
#include "data/nodetable.h"
#include "platform/gui/host.h"
#include "settings/globalvalues.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/navigation.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "support/global_standin.h"

namespace {

using namespace quim;
using namespace quim::accounting::interchange;
using rt::Symbol;
using rt::Usual;

class LayoutWindows : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"IMCSVHDR", "IMCSVDTL"});
    ui::register_framework_classes();
    accounting::register_accounting_functions();
    register_csv_layout_classes();
    ASSERT_TRUE(data::GLOBALOPEN());
    shell_ = rt::make_ref<gui::Window>();
  }
  void TearDown() override {
    if (list_ && !list_->destroyed()) list_->DESTROY();
    data::GLOBALCLOSE();
    AccountingTables::TearDown();
  }
  IMPORTCSVBROWSER& open_list() {
    list_ = rt::ref_cast<IMPORTCSVBROWSER>(rt::create_object(Symbol("IMPORTCSVBROWSER")));
    EXPECT_TRUE(list_);
    list_->send(Symbol("INIT"), {Usual(rt::Ref<rt::Object>(shell_)), Usual(), Usual(), Usual()});
    list_->SHOW();
    return *list_;
  }
  IMPORTCSVWIN& form() {
    auto* f = dynamic_cast<IMPORTCSVWIN*>(list_->TBWINDOW.get());
    EXPECT_NE(f, nullptr);
    return *f;
  }
  IMPORTCSVDTL& line(IMPORTCSVWIN& f) {
    auto* l = dynamic_cast<IMPORTCSVDTL*>(f.TBDETAILWINDOW.get());
    EXPECT_NE(l, nullptr);
    return *l;
  }
  static void choose(gui::Window& w, const char* list, const std::string& text) {
    gui::Control* c = w.control(Symbol(list));
    ASSERT_NE(c, nullptr) << list;
    for (std::size_t i = 0; i < c->items().size(); ++i)
      if (c->items()[i].text == text) {
        c->set_selection(static_cast<int>(i));
        if (auto* dw = dynamic_cast<ui::TBDATAWINDOW*>(&w)) {
          gui::Event e(gui::EventKind::SelectionChange, c);
          e.index = static_cast<int>(i);
          dw->LISTBOXSELECT(e);
        }
        return;
      }
    ADD_FAILURE() << text << " is not offered in " << list;
  }
  static std::vector<std::string> texts(const gui::Window& w, const char* list) {
    std::vector<std::string> out;
    for (const gui::ListItem& i : w.control(Symbol(list))->items()) out.push_back(i.text);
    return out;
  }
  // A new layout of that name and one transaction line mapping Batch.
  void enter_layout(const char* name, const char* separator = ",") {
    list_->TBADD();
    IMPORTCSVWIN& f = form();
    f.value("MFORMATFILENAME", Usual(name));
    f.value("MSEPRATED", Usual(separator));
    f.TBADD();
    IMPORTCSVDTL& l = line(f);
    choose(l, "MLINK", "Transaction");
    choose(l, "MQUIMFIELD", "Batch");
    choose(l, "MMAPFIELD", "Column (C )");
    EXPECT_TRUE(l.TBOK());
    l.TBCANCEL();
  }
  std::vector<std::string> stored_lines() {
    std::vector<std::string> out;
    auto t = accounting::masters::open_master_table("IMCSVDTL", "ICD_FS", true);
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
      out.push_back(util::trim(test::text(*t, "FNAME")) + "|" + test::text(*t, "LINEID") + "|" +
                    util::trim(test::text(*t, "QUIMFLD")) + "|" + util::trim(test::text(*t, "MAPFLD")) + "|" +
                    std::to_string(static_cast<long>(test::number(*t, "MAPVAL"))) + "|" + test::text(*t, "FORMATID"));
    t->CLOSE();
    return out;
  }
  std::vector<std::string> stored_names() {
    std::vector<std::string> out;
    auto t = accounting::masters::open_master_table("IMCSVHDR", "ICH_FS", true);
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) out.push_back(util::trim(test::text(*t, "FNAME")));
    t->CLOSE();
    return out;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  rt::Ref<gui::Window> shell_;
  rt::Ref<IMPORTCSVBROWSER> list_;
};

TEST_F(LayoutWindows, ANewLayoutWithALineIsStored) {
  open_list();
  list_->TBADD();
  IMPORTCSVWIN& f = form();
  EXPECT_EQ(f.separator(), ",");
  EXPECT_EQ(util::trim(f.name()), "");
  EXPECT_FALSE(f.col_heading());
  EXPECT_FALSE(rt::is_true(f.value("MHDRDATA")));
  EXPECT_TRUE(f.control(Symbol("MFORMATFILENAME"))->enabled());
  f.value("MFORMATFILENAME", Usual("Alpha Pharma"));
  f.value("MFILENAME", Usual("/data/alpha.csv"));
  f.TBADD();
  IMPORTCSVDTL& l = line(f);
  // A new line starts on the header fields; without a heading line the
  // columns are the spreadsheet's.
  EXPECT_EQ(texts(l, "MQUIMFIELD").size(), 17u);
  EXPECT_EQ(texts(l, "MMAPFIELD").size(), 104u);
  EXPECT_EQ(f.EXPARRAY.size(), 104u);
  choose(l, "MLINK", "Transaction");
  EXPECT_EQ(texts(l, "MQUIMFIELD").front(), "Type of Record T");
  EXPECT_EQ(texts(l, "MQUIMFIELD").size(), 28u);
  choose(l, "MQUIMFIELD", "Expiry date");
  EXPECT_EQ(l.chosen_text("MFORMAT"), "ddmmyyyy");
  choose(l, "MFORMAT", "mmyyyy");
  choose(l, "MMAPFIELD", "Column (AB)");
  EXPECT_TRUE(l.TBOK());
  // The layout is stored with its first line: its name stays.
  EXPECT_FALSE(f.control(Symbol("MFORMATFILENAME"))->enabled());
  // The next line keeps the kind; a field without formats stores "Z".
  EXPECT_EQ(texts(l, "MQUIMFIELD").size(), 28u);
  choose(l, "MQUIMFIELD", "Batch");
  choose(l, "MMAPFIELD", "Column (C )");
  EXPECT_TRUE(l.TBOK());
  l.TBCANCEL();
  EXPECT_TRUE(f.TBOK());
  form().TBCANCEL();
  EXPECT_EQ(stored_names(), (std::vector<std::string>{"Alpha Pharma"}));
  EXPECT_EQ(stored_lines(), (std::vector<std::string>{"Alpha Pharma|T|Expiry date|Column (AB)|28|E",
                                                      "Alpha Pharma|T|Batch|Column (C )|3|Z"}));
}

TEST_F(LayoutWindows, RefusalsStoreNothing) {
  open_list();
  list_->TBADD();
  IMPORTCSVWIN& f = form();
  host_.answer_box(gui::id::OK, "No Detail Record Exist");
  EXPECT_FALSE(f.TBOK());
  // No name: the first line is refused with the header, by the name's own
  // check; the form's check says the same in its words.
  EXPECT_FALSE(rt::is_true(f.TBADD()));
  EXPECT_FALSE(f.TBDETAILVISIBLE());
  ASSERT_FALSE(folder_.boxes().empty());
  EXPECT_NE(folder_.boxes().back().text.find("Empty Format Name"), std::string::npos);
  EXPECT_EQ(f.TBVALIDATERECORD(false), "Blank Format File Name");
  EXPECT_EQ(f.focused(), f.control(Symbol("MFORMATFILENAME")));
  f.value("MFORMATFILENAME", Usual("Beta"));
  f.TBADD();
  IMPORTCSVDTL& l = line(f);
  l.control(Symbol("MQUIMFIELD"))->set_selection(-1);
  host_.answer_box(gui::id::OK, "Blank Quim Field");
  EXPECT_FALSE(l.TBOK());
  EXPECT_EQ(l.focused(), l.control(Symbol("MQUIMFIELD")));
  host_.answer_box(gui::id::YES);
  l.TBCANCEL();
  host_.answer_box(gui::id::YES);
  f.TBCANCEL();
  EXPECT_TRUE(stored_names().empty());
  EXPECT_TRUE(stored_lines().empty());
}

TEST_F(LayoutWindows, AStoredLayoutKeepsItsHeaderAndItsNameIsItsOwn) {
  open_list();
  enter_layout("Alpha Pharma");
  EXPECT_EQ(stored_names().size(), 1u);
  // Opened for change: the header is shown and cannot be typed into.
  list_->TBMODIFY();
  IMPORTCSVWIN& f = form();
  EXPECT_EQ(util::trim(f.name()), "Alpha Pharma");
  for (const char* c : {"MFORMATFILENAME", "MSEPRATED", "MCOLHEADING", "MFILENAME", "MHDRDATA", "MFOOTDATA"})
    EXPECT_FALSE(f.control(Symbol(c))->enabled()) << c;
  f.TBMODIFY();
  IMPORTCSVDTL& l = line(f);
  EXPECT_EQ(l.chosen_text("MQUIMFIELD"), "Batch");
  EXPECT_EQ(l.chosen_text("MMAPFIELD"), "Column (C )");
  l.TBCANCEL();
  f.TBCANCEL();
  // A second layout of the same name in other letters is refused.
  list_->TBADD();
  IMPORTCSVWIN& again = form();
  again.value("MFORMATFILENAME", Usual("ALPHA pharma"));
  // Leaving the name refuses it, and so does the form's check at OK.
  EXPECT_FALSE(again.check_key(Usual("ALPHA pharma"), again.control(Symbol("MFORMATFILENAME"))));
  EXPECT_TRUE(again.check_key(Usual("Alpha Pharma 2"), again.control(Symbol("MFORMATFILENAME"))));
  EXPECT_EQ(again.TBVALIDATERECORD(false), "A layout named ALPHA pharma exists already.");
  host_.answer_box(gui::id::YES);
  again.TBCANCEL();
  EXPECT_EQ(stored_names().size(), 1u);
}

TEST_F(LayoutWindows, TheLineFormReadsTheHeadingsOfTheFile) {
  const std::string csv = folder_.path("alpha.csv");
  std::ofstream(csv, std::ios::binary) << "\"Invoice No\";Batch;;Qty\r\n1;2;3;4\r\n";
  open_list();
  list_->TBADD();
  IMPORTCSVWIN& f = form();
  f.value("MFORMATFILENAME", Usual("Alpha"));
  f.value("MSEPRATED", Usual(";"));
  f.value("MCOLHEADING", Usual(true));
  f.value("MFILENAME", Usual(csv));
  f.TBADD();
  IMPORTCSVDTL& l = line(f);
  EXPECT_EQ(texts(l, "MMAPFIELD"), (std::vector<std::string>{"Invoice No", "Batch", "Qty"}));
  choose(l, "MMAPFIELD", "Qty");
  EXPECT_EQ(rt::number_or_zero(l.chosen_value("MMAPFIELD")), 4);
  // A file that is missing leaves the list empty; saving says so.
  f.value("MFILENAME", Usual(folder_.path("missing.csv")));
  l.FILLCOMBO();
  EXPECT_TRUE(texts(l, "MMAPFIELD").empty());
  host_.answer_box(gui::id::OK, "Blank Mapped Field");
  EXPECT_FALSE(l.TBOK());
  host_.answer_box(gui::id::YES);
  l.TBCANCEL();
  host_.answer_box(gui::id::YES);
  f.TBCANCEL();
}

TEST_F(LayoutWindows, TheListOpensOnTheLastLayoutAndTheAccountantOnlyLooks) {
  open_list();
  enter_layout("Beta");
  enter_layout("alpha");
  list_->DESTROY();
  open_list();
  ASSERT_NE(list_->table(), nullptr);
  EXPECT_EQ(util::trim(test::text(*list_->table(), "FNAME")), "Beta");
  EXPECT_NE(list_->TBTOOLBARCONTROL(Symbol("TBADD")), nullptr);
  list_->DESTROY();
  test::InstalledGlobals accountant({{"CUSERCODE", Usual("ACCNT")}, {"MACHINEID", Usual("WDESK07")}});
  open_list();
  for (const char* b : {"TBADD", "TBMODIFY", "TBREMOVE", "TBVIEW"})
    EXPECT_EQ(list_->TBTOOLBARCONTROL(Symbol(b)), nullptr) << b;
}

TEST(LayoutRights, TheAccountantAndALockedMenuOnlyLook) {
  EXPECT_TRUE(layouts_editable("ADMIN", false));
  EXPECT_FALSE(layouts_editable("ACCNT", false));
  EXPECT_FALSE(layouts_editable("ACCNT   ", false));
  EXPECT_FALSE(layouts_editable("ADMIN", true));
}

}  // namespace
