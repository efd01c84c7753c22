// A company folder with the place and narration tables, the node table
// open, a scripted screen and an owner window for the master lists.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/masters/masters.h"
#include "data/accounting/registry.h"
#include "data/accounting/tables.h"
#include "data/dbfcreate.h"
#include "data/nodetable.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/browse/table.h"
#include "util/messages.h"
#include "util/strings.h"

#include "support/global_standin.h"
#include "support/temp_dir.h"

namespace quim::test {

inline std::string str(const rt::Usual& v) { return v.is_string() ? v.str() : std::string(); }

class MasterWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    data::accounting::register_accounting_tables();
    accounting::masters::register_master_classes();
    old_boxes_ = util::set_box_handler([](const util::Box& b) {
      const int style = b.kind == util::BoxKind::YesNo ? gui::mb::YESNO : gui::mb::OK;
      const int answer = gui::host().message_box(nullptr, b.text, b.caption, style);
      return answer == gui::id::OK || answer == gui::id::YES;
    });
    settings::set_globalconst(rt::make_ref<StandInGlobals>());
    for (const char* t : {"AREA", "REGION", "LOCALITY", "STATION", "STDPART", "ACCOUNT", "VNTYPE"}) {
      auto s = data::accounting::open_declared(t, data::InitArgs{.open_mode = rt::Usual(false)});
      ASSERT_TRUE(data::DBFCREATE(*s) && data::CREATEALLINDEX(*s)) << t;
    }
    ASSERT_TRUE(data::GLOBALOPEN());
    owner_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*owner_, {});
    owner_->set_geometry({0, 0}, {1000, 700});
  }
  void TearDown() override {
    for (auto& l : lists_)
      if (l && !l->destroyed()) l->DESTROY();
    owner_->DESTROY();
    if (other_owner_) other_owner_->DESTROY();
    data::GLOBALCLOSE();
    settings::set_globalconst({});
    util::set_box_handler(std::move(old_boxes_));
    data::server_services().lock_pause = nullptr;
  }

  // Opens a master list by its class name, as the main window does.
  // `elsewhere`: under another window, as a list of a second form of the
  // same master (a second form under the same window closes its list with it).
  ui::TBTABLE& open_list(const char* klass, bool elsewhere = false) {
    if (elsewhere && !other_owner_) {
      other_owner_ = rt::make_ref<gui::Window>();
      gui::Window::construct(*other_owner_, {});
      other_owner_->set_geometry({0, 0}, {1000, 700});
    }
    rt::Ref<ui::TBTABLE> l = ui::TBTABLE::create(rt::Symbol(klass), elsewhere ? other_owner_ : owner_);
    EXPECT_TRUE(l) << klass;
    l->SHOW();
    lists_.push_back(l);
    return *l;
  }
  template <class Form>
  Form& form(ui::TBTABLE& list) {
    auto* f = dynamic_cast<Form*>(list.TBWINDOW.get());
    EXPECT_NE(f, nullptr);
    return *f;
  }
  // Moves the list to the row whose field holds the text (trimmed).
  void go_to(ui::TBTABLE& list, const char* field, const char* text) {
    util::TableServer* s = list.server();
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      if (util::trim(str(s->FIELDGET(rt::Symbol(field)))) == text) {
        if (list.ODCBROWSER) list.ODCBROWSER->FOLLOWSERVER();
        return;
      }
    ADD_FAILURE() << text << " is not listed";
  }

  void add_row(const char* table, std::initializer_list<std::pair<const char*, rt::Usual>> fields) {
    auto s = data::accounting::open_declared(table);
    ASSERT_TRUE(s->APPEND());
    for (const auto& [f, v] : fields) s->FIELDPUT(rt::Usual(f), v);
    ASSERT_TRUE(s->COMMITANDUNLOCK());
    s->CLOSE();
  }
  // One field of every row, trimmed, in record order.
  std::vector<std::string> column(const char* table, const char* field) {
    auto s = data::accounting::open_declared(table);
    s->SETORDER(rt::Usual(0));
    std::vector<std::string> out;
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) out.push_back(util::trim(str(s->FIELDGET(rt::Usual(field)))));
    s->CLOSE();
    return out;
  }
  std::vector<std::string> box_texts(std::size_t from = 0) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < host_.boxes().size(); ++i) out.push_back(host_.boxes()[i].text);
    return out;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  TempDir dir_{"accountingmasters"};
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir, dir_.path() + "/"};
  rt::Ref<gui::Window> owner_, other_owner_;
  std::vector<rt::Ref<ui::TBTABLE>> lists_;
  util::BoxHandler old_boxes_;
};

}  // namespace quim::test
