#include "ui/browse/nodeviewer.h"

#include <chrono>

#include "platform/gui/timer.h"
#include "ui/dialogs/msgbox.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

VIEWGLOBAL& self(rt::Object& o) { return static_cast<VIEWGLOBAL&>(o); }

// The entry-window class of the viewer: a name that no class answers, so a
// row picked opens nothing.
const Symbol kNoForm("VIEWGLOBAL_NOFORM");

}  // namespace

const rt::ClassInfo& VIEWGLOBAL::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("VIEWGLOBAL", &TBTABLE::klass())
          .factory([] { return Ref<rt::Object>(make_ref<VIEWGLOBAL>()); })
          .method("GETCOLS", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).GETCOLS()); })
          .method("ADDTOOLBAR", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).ADDTOOLBAR()); })
          .method("TIMER", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).TIMER()); })
          .method("MARKCANCEL", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).MARKCANCEL()); });
  return c;
}

void register_node_viewer_classes() { rt::register_class(VIEWGLOBAL::klass()); }

Array VIEWGLOBAL::GETCOLS() const {
  auto col = [](const char* caption, const char* source, long width) {
    return Usual(Array{Usual(caption), Usual(Symbol(source)), Usual(width)});
  };
  return Array{col("TRNID", "TRNIDDESC", 10), col("USER ID", "USERIDDESC", 17), col("SR", "SR", 10),
               col("NO/CODE/NAME", "NUMBERVALUE", 50), col("Flag", "FLAG", 5)};
}

bool VIEWGLOBAL::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<util::TableServer>& server,
                          const Usual& extra, ListOptions options) {
  // A server of the viewer's own: its open cleans up only when no other
  // station holds the table. Another station holding it exclusively leaves
  // the list empty.
  data::InitArgs a;
  a.shared = Usual(true);
  a.read_only = Usual(false);
  table_ = data::open_table<data::GLOBALTABLE>(a);
  if (table_->USED()) {
    table_->SETORDER(Usual(0));
    table_->GOTOP();
  }
  AUTOCLOSESERVER_ = false;
  TBWINDOWSYM = kNoForm;
  set_caption("View Global Table (Machine Id : " + util::trim(data::machine_id()) + ")");
  // A table held exclusively elsewhere is not bound: the list stays empty.
  Ref<util::TableServer> shown;
  if (table_->USED()) {
    shown = Ref<util::TableServer>(table_.get());
    ODCBROWSER->USEWITHFS(shown, {}, {}, {}, Usual(GETCOLS()));
  }
  timer_id_ = gui::start_timer(*this, std::chrono::seconds(1), [](Window& w) {
    if (auto* v = dynamic_cast<VIEWGLOBAL*>(&w)) v->TIMER();
  });
  (void)server;
  options.width = 615;
  options.add = false;
  options.modify = false;
  options.remove = false;
  options.print = false;
  return TBTABLE::POSTINIT(std::move(owner), id, shown, extra, options);
}

bool VIEWGLOBAL::ADDTOOLBAR() {
  if (TBTBHEIGHT == 0 || NTBBUTTONS > 0) return true;
  TBTBWIDTH = 70;
  TBTABLE::ADDTOOLBAR();
  TBTOOLBARADDGAP();
  TBTOOLBARADD("Mark Cancel", Symbol("MARKCANCEL"), Usual("Mark This Entry as Canceled"));
  TBTOOLBARSHOW();
  return true;
}

void VIEWGLOBAL::SHOW() {
  if (destroyed()) return;
  // The row is built here, before the browse table would build its own.
  ADDTOOLBAR();
  TBTABLE::SHOW();
}

bool VIEWGLOBAL::TIMER() {
  if (destroyed() || !ODCBROWSER) return true;
  if (table_ && table_->USED()) table_->REFRESH();
  ODCBROWSER->refresh();
  return true;
}

bool VIEWGLOBAL::MARKCANCEL() {
  Ref<VIEWGLOBAL> keep(this);
  if (!TBYESNOBOX::make(Ref<Window>(this), Usual("View Global"), Usual("Mark it as Canceled?"))->SHOWMODAL())
    return false;
  if (!table_ || !table_->USED() || table_->EOF_()) return false;
  // The row is written under its lock, as the stations write theirs; a row
  // another station holds is left as it is (the lock has said why).
  if (!table_->RECLOCK()) return false;
  table_->FIELDPUT(Usual(Symbol("TRNID")), Usual("C"));
  table_->COMMITANDUNLOCK();
  if (ODCBROWSER) ODCBROWSER->refresh();
  return false;
}

void VIEWGLOBAL::DESTROY() {
  if (destroyed()) return;
  Ref<VIEWGLOBAL> keep(this);
  if (timer_id_) gui::stop_timer(timer_id_);
  timer_id_ = 0;
  TBTABLE::DESTROY();
  if (table_ && table_->USED()) table_->CLOSE();
}

}  // namespace quim::ui
