#include "app/principals.h"

#include "app/appid.h"
#include "app/curcompany.h"
#include "app/curpcompany.h"
#include "app/globalconst.h"
#include "app/principalform.h"
#include "company/company.h"
#include "data/catalog.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "settings/constants.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::app {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

template <class Spec>
Usual row(const char* name) {
  return Usual(Array{Symbol(name), name, Usual(rt::Ref<rt::Object>(rt::make_ref<Spec>()))});
}


void run_catalogue(const char* mode) {
  data::TBFILESYSTEM run(Usual(Array{Usual(Array{"PCOMPANY", ""})}));
  run.SHOW(Usual(mode), Usual(true), Usual(false));
}

Array principal_columns() {
  struct C {
    const char* caption;
    const char* field;
    int width;
  };
  static const C cols[] = {{"NAME", "PCNAME", 36},         {"Code", "PCCODE", 6},         {"Code(Printing)", "PCALIAS", 16},
                           {"Address1", "PCADDR1", 31},    {"Address2", "PCADDR2", 31},   {"Remarks", "PCREMARKS", 80},
                           {"Distribution/C&F", "PCDCFLAG", 18}};
  Array out;
  for (const C& c : cols)
    out.add(Usual(Array{Usual(c.caption), Usual(Symbol(c.field)), Usual(static_cast<std::int64_t>(c.width))}));
  return out;
}

bool multi_principal() { return settings::has_sysconst() && settings::sysconst().MULTIPCOMP; }

}  // namespace

// ---- the list ----------------------------------------------------------------------

rt::Ref<PCOMPANYBROWSER> PCOMPANYBROWSER::open(rt::Ref<gui::Window> shell) {
  auto list = rt::make_ref<PCOMPANYBROWSER>();
  ui::TBTABLE::construct(*list, std::move(shell), Usual(), {}, Usual());
  return list;
}

// The principal list of the current data folder, made when missing, open
// in name order under the grid of `list`.
static rt::Ref<data::inventory::PCOMPANY> open_principal_list(ui::TBTABLE& list) {
  list.TBWINDOWSYM = Symbol("PCOMPANYWINDOW");
  list.set_caption("Principal Information");
  // A company without its principal list gets an empty one.
  if (!util::ISDIREXIST(util::DEFAULTDIR("PCOMPANY.DBF"))) run_catalogue("D");
  if (!util::ISDIREXIST(util::DEFAULTDIR("PCOMPANY.CDX"))) run_catalogue("I");
  data::InitArgs a;
  if (list.READONLY) a.read_only = Usual(true);
  a.order = Usual("PC_NM");
  auto table = data::open_table<data::inventory::PCOMPANY>(a);
  if (table->USED()) {
    if (list.ODCBROWSER) list.ODCBROWSER->USEWITHFS(table, {}, {}, {}, Usual(principal_columns()));
    table->SETORDER(Usual("PC_NM"));
    table->GOTOP();
  }
  return table;
}

bool PCOMPANYBROWSER::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>&,
                               const Usual& extra, ui::ListOptions options) {
  table_ = open_principal_list(*this);
  // Selectable; Enter and the toolbar's Select button pick the principal.
  const Usual opts = extra.is_array() ? extra : Usual(Array{Usual(true), Usual(true), Usual()});
  options.width = 400;
  options.height = 300;
  options.mode = 1;
  return ui::TBTABLE::POSTINIT(owner, id, table_, opts, options);
}

bool PCOMPANYBROWSER::SVERIFY() {
  rt::Ref<PCOMPANYBROWSER> keep(this);
  rt::Ref<gui::Window> shell = owner();
  TBSELECT();
  if (!destroyed()) SHOW();
  if (shell && shell->has_method(Symbol("STRUCTUREVERIFYFORALLPRINCIPLES")))
    shell->send(Symbol("STRUCTUREVERIFYFORALLPRINCIPLES"));
  return false;
}

bool PCOMPANYBROWSER::TBSELECT() {
  if (is_lookup()) return ui::TBTABLE::TBSELECT();
  if (!table_ || !table_->USED()) return false;
  const bool on_row = !table_->EOF_();
  const std::string code = on_row ? rt::text_or_empty(table_->FIELDGET(Usual("PCCODE"))) : std::string();
  const std::string name = on_row ? util::trim(rt::text_or_empty(table_->FIELDGET(Usual("PCNAME")))) : std::string();
  // A row without a code stands for the company's own business only under
  // the name "BUSINESS ON".
  if (util::trim(code).empty() && name != "BUSINESS ON") {
    util::error_box("No Principle Selected");
    return false;
  }
  rt::Ref<PCOMPANYBROWSER> keep(this);
  CURPCOMPANYCLASS& p = current_principal();
  p.UPDATE(code, *table_);
  if (!p.SETASCURRENT(Usual(rt::Ref<rt::Object>(owner())))) return false;
  UPDATELOG(false, code);
  return ui::TBTABLE::TBEXIT();
}

bool PCOMPANYBROWSER::TBEXIT() {
  if (is_lookup()) return ui::TBTABLE::TBEXIT();
  rt::Ref<PCOMPANYBROWSER> keep(this);
  rt::Ref<gui::Window> shell = owner();
  UPDATELOG(true, "1");
  CURPCOMPANYCLASS& p = current_principal();
  const std::string saved = p.OLDPCCODE;
  if (util::trim(saved).empty()) {
    // No principal was ever chosen: there is nothing to go back to.
    if (shell && shell->has_method(Symbol("TBQUIT"))) shell->send(Symbol("TBQUIT"));
    if (!destroyed()) ui::TBTABLE::TBEXIT();
    return true;
  }
  // The company made current again must not open this list once more.
  p.OLDPCCODE = std::string(kDontOpenPCBrowser);
  struct PutBack {
    CURPCOMPANYCLASS& p;
    std::string code;
    ~PutBack() { p.OLDPCCODE = code; }
  } put_back{p, saved};
  if (has_current_company()) {
    CURCOMPANYCLASS& company = current_company();
    data::OpenedTable<company::COMPANY> list;
    const std::string isno = p.OLDCOISNO;
    company.UPDATE(isno, list ? list.get() : nullptr);
    GLOBALCONSTCLASS* g = global_constants();
    const Usual block = g ? g->APPID().CBRESCONSTFUN : Usual();
    if (!company.SETASCURRENT(Usual(rt::Ref<rt::Object>(shell)), block, false)) return false;
  }
  p.OLDPCCODE = saved;
  if (multi_principal() && table_ && table_->USED()) {
    p.UPDATE(saved, *table_);
    if (!p.SETASCURRENT(Usual(rt::Ref<rt::Object>(shell)))) return false;
  }
  if (!destroyed()) ui::TBTABLE::TBEXIT();
  return true;
}

void PCOMPANYBROWSER::DESTROY() {
  if (table_) table_->CLOSE();
  ui::TBTABLE::DESTROY();
}

const rt::ClassInfo& PCOMPANYBROWSER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("PCOMPANYBROWSER", &ui::TBTABLE::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<PCOMPANYBROWSER>()); })
          .method("SVERIFY", [](rt::Object& o, std::span<const Usual>) {
            return Usual(static_cast<PCOMPANYBROWSER&>(o).SVERIFY());
          });
  return c;
}

// ---- the pick list -------------------------------------------------------------------

bool PCOMPANYSELECTIONBROWSER::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<util::TableServer>&,
                                        const Usual& extra, ui::ListOptions options) {
  table_ = open_principal_list(*this);
  const Usual opts = extra.is_array() ? extra : Usual(Array{Usual(true), Usual(false), Usual()});
  options.width = 400;
  options.height = 300;
  options.mode = 1;
  options.add = options.modify = options.remove = false;
  options.print = true;
  return ui::TBTABLE::POSTINIT(owner, id, table_, opts, options);
}

void PCOMPANYSELECTIONBROWSER::DESTROY() {
  if (table_) table_->CLOSE();
  ui::TBTABLE::DESTROY();
}

const rt::ClassInfo& PCOMPANYSELECTIONBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("PCOMPANYSELECTIONBROWSER", &ui::TBTABLE::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<PCOMPANYSELECTIONBROWSER>());
  });
  return c;
}

void register_principal_classes() {
  rt::register_class(PCOMPANYBROWSER::klass());
  rt::register_class(PCOMPANYSELECTIONBROWSER::klass());
  register_principal_form_class();
}

}  // namespace quim::app
