#include "inventory/batches/autobatch.h"

#include <vector>

#include "data/inventory/masters/masterdesc.h"
#include "inventory/batches/dialoginit.h"
#include "platform/gui/dialog_template.h"
#include "settings/constants.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "util/strings.h"

namespace quim::inventory::batches {

using gui::ControlTemplate;
using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

Usual col(const char* name, const char* type, long len, long dec) {
  return Usual(Array{Usual(name), Usual(type), Usual(len), Usual(dec)});
}

Usual column(std::string caption, const char* field, long width, long alignment) {
  return Usual(Array{Usual(std::move(caption)), Usual(Symbol(field)), Usual(width), Usual(alignment)});
}

const gui::DialogTemplate& auto_template() {
  static const std::vector<ControlTemplate> controls = [] {
    std::vector<ControlTemplate> v;
    v.push_back({"TBPUSHBUTTON", "PBOK", "Ok", {168, 104, 54, 14}, 0, 0, -1, &ui::bold_label_font()});
    v.push_back({"TBBROWSER", "AUTOBATCHSELECTIONBROWSER", "", {4, 3, 397, 97}});
    return v;
  }();
  static const gui::DialogTemplate t{"AutoBatchSelectionWindow", 408, 122, ui::dialog_font(),
                                     "Auto Selected Batch List", controls};
  return t;
}

}  // namespace

Array batch_selection_structure() {
  const long width = data::inventory::desc::batch_width();
  return Array{col("PDCODE", "C", 12, 0),     col("BHNO", "C", width, 0),    col("BhCurQty", "N", 10, 1),
               col("BhCurFrQty", "N", 10, 1), col("BhQty", "N", 10, 1),      col("BhFrQty", "N", 10, 1),
               col("BhReplQty", "N", 10, 1),  col("BhOrder", "N", 3, 0),     col("BhPrice", "N", 10, 2),
               col("BhBoxsize", "N", 5, 0)};
}

Array batch_selection_columns() {
  const std::string term =
      settings::has_sysconst() ? util::trim(settings::sysconst().BTNAME) : std::string("Batch No.");
  return Array{column(term, "BHNO", data::inventory::desc::batch_width(), 1),
               column("Cur Qty", "BHCURQTY", 13, 2),
               column("Cur Fr Qty", "BHCURFRQTY", 13, 2),
               column("Sold Qty", "BHQTY", 13, 2),
               column("Sold Fr Qty", "BHFRQTY", 13, 2),
               column("Sold Repl Qty", "BHREPLQTY", 13, 2),
               column("Price", "BHPRICE", 13, 2),
               column("Boxsize", "BHBOXSIZE", 5, 2)};
}

AUTOBATCHSELECTIONWINDOW::AUTOBATCHSELECTIONWINDOW() : TBDATADIALOG(true) {}

Ref<AUTOBATCHSELECTIONWINDOW> AUTOBATCHSELECTIONWINDOW::make(Ref<gui::Window> parent, Ref<rt::Object> server) {
  auto w = rt::make_ref<AUTOBATCHSELECTIONWINDOW>();
  if (server) w->USE(server);
  gui::Window::construct(*w, std::move(parent));
  return w;
}

void AUTOBATCHSELECTIONWINDOW::INIT() {
  TBDATADIALOG::INIT();
  ui::build_template(*this, auto_template(), [](const ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass == "TBBROWSER") return rt::make_ref<ui::TBBROWSER>(t.name);
    return {};
  });
  if (auto* g = dynamic_cast<ui::TBBROWSER*>(control(Symbol("AUTOBATCHSELECTIONBROWSER")))) g->INIT(*this);
  set_caption("Auto Selected Batch List");
}

void AUTOBATCHSELECTIONWINDOW::POSTINIT() {
  server_ = rt::make_ref<ui::BARRAYSERVER>(batch_selection_structure());
  server_->USE(Array());
  if (auto* g = dynamic_cast<ui::TBBROWSER*>(control(Symbol("AUTOBATCHSELECTIONBROWSER")))) {
    g->USEWITHFS(Ref<util::TableServer>(server_.get()), {}, {}, {}, Usual(batch_selection_columns()));
  }
  TBDATADIALOG::POSTINIT();
}

bool AUTOBATCHSELECTIONWINDOW::SHOW(int show_state, const Array& rows) {
  if (server_) {
    server_->USE(rows);
    server_->GOTOP();
    if (auto* g = dynamic_cast<ui::TBBROWSER*>(control(Symbol("AUTOBATCHSELECTIONBROWSER")))) {
      g->go_top();
      g->refresh();
    }
  }
  TBDATADIALOG::SHOW(show_state);
  return true;
}

bool AUTOBATCHSELECTIONWINDOW::PBOK() {
  Ref<gui::Window> keep(this);
  if (auto* g = dynamic_cast<ui::TBBROWSER*>(control(Symbol("AUTOBATCHSELECTIONBROWSER")))) g->USEWITHFS({});
  DESTROY();
  return true;
}

const rt::ClassInfo& AUTOBATCHSELECTIONWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> AUTOBATCHSELECTIONWINDOW& { return static_cast<AUTOBATCHSELECTIONWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("AUTOBATCHSELECTIONWINDOW", &ui::TBDATADIALOG::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<AUTOBATCHSELECTIONWINDOW>()); })
          // (owner, resource id, server, extra)
          .method("INIT",
                  [self](rt::Object& o, Args a) { return init_entry_dialog(self(o), a); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    const Usual s = rt::arg(a, 0), r = rt::arg(a, 1);
                    return Usual(self(o).SHOW(s.is_number() ? static_cast<int>(s.as_long()) : 0,
                                              r.is_array() ? r.as_array() : Array()));
                  })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); });
  return c;
}

void register_auto_batch_window() { rt::register_class(AUTOBATCHSELECTIONWINDOW::klass()); }

}  // namespace quim::inventory::batches
