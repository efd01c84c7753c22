#include "maintenance/masterupd/gencategory.h"

#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "inventory/lookupfields.h"
#include "inventory/productlookup.h"
#include "maintenance/reposting/frame.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/event.h"
#include "ui/browse/columns.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/sizing.h"
#include "util/strings.h"

namespace quim::maintenance::masterupd {

using gui::ControlTemplate;
using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;

struct ModeNames {
  const char* master;       // CATMST / GENMAST
  const char* name_tag;     // CT_NM / GEN_NM
  const char* code_field;   // PDCATCD / GENCODE
  const char* name_field;   // PDCATNAME / GENNAME
  const char* product_field;  // PDCATCD / PDGENCODE
  const char* product_tag;    // PD1_CT / PD_GN
};
const ModeNames kCategory{"CATMST", "CT_NM", "PDCATCD", "PDCATNAME", "PDCATCD", "PD1_CT"};
const ModeNames kGeneric{"GENMAST", "GEN_NM", "GENCODE", "GENNAME", "PDGENCODE", "PD_GN"};
const ModeNames& names_of(GroupMode m) { return m == GroupMode::Category ? kCategory : kGeneric; }

std::string text(util::TableServer& s, const char* field) {
  return rt::text_or_empty(s.FIELDGET(Usual(Symbol(field))));
}
std::string trimmed(util::TableServer& s, const char* field) { return util::trim(text(s, field)); }

data::OpenedTable<data::DBFSERVER> open_table(const char* table, const char* order) {
  return data::OpenedTable<data::DBFSERVER>(data::create_table(Symbol(table), data::unopened()),
                                            {.order = Usual(order), .quiet = true});
}

const gui::DialogTemplate& list_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "SC_PDCATEGORY1", "Update", {4, 6, 30, 9}, 0, 0, -1, bold},
      {"TBCOMBOBOX", "MCMBUPDATE", "", {36, 4, 60, 40}},
      {"TBFIXEDTEXT", "SC_PDCATEGORY", "Producr Category", {104, 6, 68, 9}, 0, 0, -1, bold},
      {"TBCOMBOBOX", "MCMBCATEGORY", "", {174, 4, 120, 120}},
      {"TBPUSHBUTTON", "PBSHOW", "Show Products", {298, 3, 62, 14}, 0, 0, -1, bold},
      {"TBBROWSER", "PRODUCTLISTBROWSER", "", {4, 22, 355, 204}},
      {"TBPUSHBUTTON", "PBADD", "&Add", {214, 233, 45, 14}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBDELETE", "&Delete", {264, 233, 45, 14}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {314, 233, 45, 14}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"UpdGenCategoryWin", 364, 254, ui::dialog_font(), "Update Product Category",
                                     controls};
  return t;
}

const gui::DialogTemplate& detail_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "SC_STPDCODE", "Pd.Code", {4, 2, 56, 9}, 0, 0, -1, bold},
      {"EPRODUCTCODESLE", "MSTPDCODE", "", {4, 13, 56, 12}, gui::tpl::UpperCase, 12},
      {"TBFIXEDTEXT", "SC_STPDNAME", "Product ", {64, 2, 150, 9}, 0, 0, -1, bold},
      {"EPRODUCTNAMESLE", "MSTPDNAME", "", {64, 13, 150, 12}, gui::tpl::UpperCase, 40},
      {"TBFIXEDTEXT", "SC_PDSHELFID1", "Generic Name:", {218, 2, 96, 9}, 0, 0, -1, bold},
      {"EGENMASTSLE", "MPDGENNAME", "", {218, 13, 96, 12}, gui::tpl::Disabled, 50},
      {"TBFIXEDTEXT", "SC_PDCTCD", "Category :", {318, 2, 80, 9}, 0, 0, -1, bold},
      {"EPRODUCTTYPESLE", "MPDCATNAME", "", {318, 13, 80, 12}, gui::tpl::UpperCase | gui::tpl::Disabled, 30},
      {"TBPUSHBUTTON", "PBOK", "&Ok", {402, 12, 32, 14}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"UpdDetail", 438, 35, ui::dialog_font(), "", controls};
  return t;
}

// The dialog's look-up fields, made by their class names.
Ref<gui::Control> detail_field(const ControlTemplate& t) {
  Ref<ui::TBTABLESLE> f;
  if (t.klass == "EPRODUCTCODESLE")
    f = rt::make_ref<inventory::EPRODUCTCODESLE>(t.name);
  else if (t.klass == "EPRODUCTNAMESLE")
    f = rt::make_ref<inventory::EPRODUCTNAMESLE>(t.name);
  else if (t.klass == "EGENMASTSLE")
    f = rt::make_ref<inventory::EGENMASTSLE>(t.name);
  else if (t.klass == "EPRODUCTTYPESLE")
    f = rt::make_ref<inventory::EPRODUCTTYPESLE>(t.name);
  if (f) f->PREINIT();
  return f;
}

bool plain_escape(int key, unsigned modifiers) {
  return key == gui::vk::ESCAPE && (modifiers & (gui::ModShift | gui::ModAlt | gui::ModControl)) == 0;
}

}  // namespace

GroupMode group_mode_of(std::string_view value) {
  return util::trim(value) == "G" ? GroupMode::Generic : GroupMode::Category;
}

std::string group_code_of(GroupMode mode, std::string_view name) {
  const ModeNames& n = names_of(mode);
  auto t = open_table(n.master, n.name_tag);
  if (!t) return {};
  const std::string key = rt::upper_ascii(util::rtrim(name));
  if (!t->SEEK(Usual(key)) || t->EOF_()) return {};
  // The box holds whole names: a longer name that merely begins with the
  // key (every name, for the empty entry) is not the one chosen.
  if (rt::upper_ascii(trimmed(*t, n.name_field)) != util::trim(key)) return {};
  return trimmed(*t, n.code_field);
}

std::vector<GroupedProduct> products_in(GroupMode mode, std::string_view name) {
  const ModeNames& n = names_of(mode);
  const std::string code = group_code_of(mode, name);
  std::vector<GroupedProduct> out;
  auto p = open_table("PRODUCT", n.product_tag);
  if (!p) return out;
  p->SEEK(Usual(code), Usual(true));
  for (; !p->EOF_() && trimmed(*p, n.product_field) == code; p->SKIP(1))
    out.push_back({text(*p, "PDCODE"), text(*p, "PDNAME"), text(*p, "PDPACKING"), std::string(name)});
  return out;
}

std::string set_product_group(GroupMode mode, std::string_view product, std::string_view code) {
  const std::string key = util::trim(product);
  auto p = open_table("PRODUCT", "PD_CD");
  if (!p) return "The product table could not be opened: " + p.failure();
  if (key.empty() || !p->SEEK(Usual(key)) || trimmed(*p, "PDCODE") != key)
    return "Product " + key + " is not in the product table";
  reposting::DocumentLock lock;
  if (!lock.hold(*p)) return "Product " + key + " is locked by another station";
  p->FIELDPUT(Usual(names_of(mode).product_field), Usual(std::string(code)));
  p->COMMIT();
  lock.release();
  return {};
}

// ============================================================ the list table

UPDSERVER::UPDSERVER()
    : ui::BARRAYSERVER(Array{Array{"PDCODE", "C", 12L, 0L}, Array{"PDNAME", "C", 40L, 0L},
                             Array{"PDPACKING", "C", 10L, 0L}, Array{"PDCATNM", "C", 30L, 0L}}) {}

void UPDSERVER::UPDATEDATA(bool add, const Usual& code, const Usual& name, const Usual& packing, const Usual& shown) {
  if (add) APPEND();
  FIELDPUT(Usual("PDCODE"), code);
  FIELDPUT(Usual("PDNAME"), name);
  FIELDPUT(Usual("PDPACKING"), packing);
  FIELDPUT(Usual("PDCATNM"), shown);
  COMMIT();
}

const rt::ClassInfo& UPDSERVER::klass() {
  auto field = [](const char* f) {
    return [f](rt::Object& o) { return static_cast<UPDSERVER&>(o).FIELDGET(Usual(f)); };
  };
  auto put = [](const char* f) {
    return [f](rt::Object& o, const Usual& v) { static_cast<UPDSERVER&>(o).FIELDPUT(Usual(f), v); };
  };
  static const rt::ClassInfo c =
      rt::ClassInfo("UPDSERVER", &ui::BARRAYSERVER::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<UPDSERVER>()); })
          .access("PDCODE", field("PDCODE"))
          .assign("PDCODE", put("PDCODE"))
          .access("PDNAME", field("PDNAME"))
          .assign("PDNAME", put("PDNAME"))
          .access("PDPACKING", field("PDPACKING"))
          .assign("PDPACKING", put("PDPACKING"))
          .access("PDCATNM", field("PDCATNM"))
          .assign("PDCATNM", put("PDCATNM"))
          .method("UPDATEDATA", [](rt::Object& o, Args a) {
            static_cast<UPDSERVER&>(o).UPDATEDATA(rt::is_true(rt::arg(a, 0)), rt::arg(a, 1), rt::arg(a, 2),
                                                  rt::arg(a, 3), rt::arg(a, 4));
            return Usual();
          });
  return c;
}

// ============================================================ the list window

UPDGENCATEGORYWIN::UPDGENCATEGORYWIN() = default;

void UPDGENCATEGORYWIN::INIT() {
  ui::build_template(*this, list_template(), [](const ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass == "TBBROWSER") return rt::make_ref<ui::TBBROWSER>(t.name);
    return {};
  });
  if (auto* g = grid()) g->INIT(*this);
  set_caption("Update Product Category");
}

ui::TBCOMBOBOX* UPDGENCATEGORYWIN::update_box() const {
  return dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MCMBUPDATE")));
}
ui::TBCOMBOBOX* UPDGENCATEGORYWIN::group_box() const {
  return dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MCMBCATEGORY")));
}
ui::TBBROWSER* UPDGENCATEGORYWIN::grid() const {
  return dynamic_cast<ui::TBBROWSER*>(control(Symbol("PRODUCTLISTBROWSER")));
}

GroupMode UPDGENCATEGORYWIN::mode() const {
  auto* b = update_box();
  return group_mode_of(b ? rt::text_or_empty(b->VALUE()) : std::string("C"));
}

std::string UPDGENCATEGORYWIN::chosen_name() const {
  auto* b = group_box();
  return b ? util::rtrim(rt::text_or_empty(b->VALUE())) : std::string();
}

Array UPDGENCATEGORYWIN::GETBROWSERCOL() const {
  return Array{Array{"Code", Symbol("PDCODE"), 13L, 1L}, Array{"Product Name", Symbol("PDNAME"), 40L, 1L},
               Array{"Packing", Symbol("PDPACKING"), 13L, 2L}, Array{"Category/Genric", Symbol("PDCATNM"), 30L}};
}

void UPDGENCATEGORYWIN::fill_group_box() {
  auto* b = group_box();
  if (!b) return;
  const GroupMode m = mode();
  const ModeNames& n = names_of(m);
  auto t = open_table(n.master, n.name_tag);
  if (t) {
    const char* shown = m == GroupMode::Generic ? "GENCODE" : "PDCATNAME";
    b->FILLUSINGBLANK(*t, Usual(Symbol(shown)), Usual(Symbol(n.name_field)));
  } else {
    b->fill({{"", Usual("")}});
  }
  b->VALUE(Usual(""));
}

void UPDGENCATEGORYWIN::POSTINIT() {
  if (auto* b = update_box()) {
    b->fill({{"Category", Usual("C")}, {"Genric", Usual("G")}});
    b->VALUE(Usual("C"));
  }
  fill_group_box();
  OARRSERVER = rt::make_ref<UPDSERVER>();
  OARRSERVER->USE(Array{});
  if (auto* g = grid()) g->USEWITHFS(Ref<util::TableServer>(OARRSERVER.get()), {}, {}, {}, Usual(GETBROWSERCOL()));
  ui::SETCONTROLSIZE(this, true);
  ui::MYWINDOWSIZE(this);
  ui::TBDATAWINDOW::POSTINIT();
}

void UPDGENCATEGORYWIN::SHOW() {
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
}

void UPDGENCATEGORYWIN::DESTROY() {
  Ref<UPDGENCATEGORYWIN> keep(this);
  if (auto d = rt::ref_cast<UPDDETAIL>(detail); d && !d->destroyed()) d->DESTROY();
  detail = {};
  ui::TBDATAWINDOW::DESTROY();
}

void UPDGENCATEGORYWIN::LISTBOXSELECT(const gui::Event& e) {
  ui::TBDATAWINDOW::LISTBOXSELECT(e);
  if (e.control && e.control == update_box()) fill_group_box();
}

void UPDGENCATEGORYWIN::show_rows(bool last) {
  auto* g = grid();
  if (!g) return;
  OARRSERVER->REFRESH();
  g->refresh();
  if (last) g->go_bottom();
}

bool UPDGENCATEGORYWIN::PBSHOW() {
  Ref<UPDGENCATEGORYWIN> keep(this);
  OARRSERVER->USE(Array{});
  const std::string name = chosen_name();
  for (const GroupedProduct& r : products_in(mode(), name))
    OARRSERVER->UPDATEDATA(true, Usual(r.code), Usual(r.name), Usual(r.packing), Usual(r.shown));
  OARRSERVER->GOTOP();
  show_rows();
  return true;
}

bool UPDGENCATEGORYWIN::PBDELETE() {
  Ref<UPDGENCATEGORYWIN> keep(this);
  if (OARRSERVER->LASTREC() == 0) return true;
  if (auto* g = grid())
    if (const Usual pos = g->current_position(); pos.is_number() && pos.as_long() > 0) OARRSERVER->GOTO(pos.as_long());
  if (OARRSERVER->EOF_()) return true;
  const std::string code = util::trim(rt::text_or_empty(OARRSERVER->FIELDGET(Usual("PDCODE"))));
  const std::string refused = set_product_group(mode(), code, "");
  if (!refused.empty()) {
    // The row stays: the product still carries the code.
    ui::boxes::error(this, "Not changed: " + refused + ".");
    show_rows(false);
    return true;
  }
  OARRSERVER->DELETE_();
  show_rows(false);
  return true;
}

bool UPDGENCATEGORYWIN::PBADD() {
  Ref<UPDGENCATEGORYWIN> keep(this);
  detail = Ref<rt::Object>(UPDDETAIL::open(Ref<UPDGENCATEGORYWIN>(this), true));
  return true;
}

bool UPDGENCATEGORYWIN::PBEXIT() {
  DESTROY();
  return true;
}

int UPDGENCATEGORYWIN::KEYUP(int key, unsigned modifiers) {
  Ref<UPDGENCATEGORYWIN> keep(this);
  ui::TBDATAWINDOW::KEYUP(key, modifiers);
  if (!destroyed() && plain_escape(key, modifiers)) PBEXIT();
  return 0;
}

void UPDGENCATEGORYWIN::on_key_up(const gui::Event& e) {
  if (e.control && e.control != focused()) {
    ui::TBDATAWINDOW::on_key_up(e);
    return;
  }
  KEYUP(e.key, e.modifiers);
}

const rt::ClassInfo& UPDGENCATEGORYWIN::klass() {
  auto self = [](rt::Object& o) -> UPDGENCATEGORYWIN& { return static_cast<UPDGENCATEGORYWIN&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("UPDGENCATEGORYWIN", &ui::TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<UPDGENCATEGORYWIN>()); })
          .method("PBSHOW", [self](rt::Object& o, Args) { return Usual(self(o).PBSHOW()); })
          .method("PBADD", [self](rt::Object& o, Args) { return Usual(self(o).PBADD()); })
          .method("PBDELETE", [self](rt::Object& o, Args) { return Usual(self(o).PBDELETE()); })
          .method("PBEXIT", [self](rt::Object& o, Args) { return Usual(self(o).PBEXIT()); })
          .method("GETBROWSERCOL", [self](rt::Object& o, Args) { return Usual(self(o).GETBROWSERCOL()); });
  return c;
}

// ============================================================ the detail dialog

UPDDETAIL::UPDDETAIL() = default;

Ref<UPDDETAIL> UPDDETAIL::open(Ref<UPDGENCATEGORYWIN> list, bool add) {
  auto d = rt::make_ref<UPDDETAIL>();
  d->MOWNER = list;
  gui::Window* shell = nullptr;
  if (const auto& f = ui::framework_services().main_window) shell = dynamic_cast<gui::Window*>(f());
  gui::Window::construct(*d, shell ? Ref<gui::Window>(shell) : Ref<gui::Window>(list.get()));
  if (d->destroyed()) return d;
  d->LADDFLAG = add;
  d->SHOW();
  return d;
}

void UPDDETAIL::INIT() {
  ui::build_template(*this, detail_template(), detail_field);
  set_caption("");
}

ui::TBTABLESLE* UPDDETAIL::field(const char* name) const {
  return dynamic_cast<ui::TBTABLESLE*>(control(Symbol(name)));
}
ui::TBTABLESLE* UPDDETAIL::code_field() const { return field("MSTPDCODE"); }
ui::TBTABLESLE* UPDDETAIL::name_field() const { return field("MSTPDNAME"); }
ui::TBTABLESLE* UPDDETAIL::generic_field() const { return field("MPDGENNAME"); }
ui::TBTABLESLE* UPDDETAIL::category_field() const { return field("MPDCATNAME"); }

void UPDDETAIL::POSTINIT() {
  // The name field works on the code field's list and table, and Enter on
  // it while empty opens that list.
  if (auto* code = code_field()) {
    code->CREATETABLE();
    if (auto* name = name_field()) name->CREATETABLE(code->TBTABLE, {}, true);
  }
  if (auto* g = generic_field()) g->CREATETABLE();
  if (auto* c = category_field()) c->CREATETABLE();
  ui::TBDATAWINDOW::POSTINIT();
}

void UPDDETAIL::SHOW() {
  if (MOWNER) {
    ui::TBTABLESLE* shown = MOWNER->mode() == GroupMode::Category ? category_field() : generic_field();
    if (shown) shown->VALUE(Usual(MOWNER->chosen_name()));
  }
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
}

util::TableServer* UPDDETAIL::product_record(std::string_view code) {
  ui::TBTABLESLE* f = code_field();
  auto* s = f ? dynamic_cast<util::TableServer*>(f->TBSERVER.get()) : nullptr;
  const std::string key = util::trim(code);
  if (!s || key.empty() || s->EOF_() || trimmed(*s, "PDCODE") != key) return nullptr;
  return s;
}

void UPDDETAIL::EDITFOCUSCHANGE(gui::Control& c, bool got_focus) {
  if (got_focus || destroyed()) return;
  ui::TBTABLESLE* code = code_field();
  ui::TBTABLESLE* name = name_field();
  if (!code || !name || (&c != code && &c != name)) return;
  ui::TBTABLESLE& left = static_cast<ui::TBTABLESLE&>(c);
  ui::TBTABLESLE& other = &c == code ? *name : *code;
  const std::string typed = util::trim(rt::text_or_empty(left.VALUE()));
  if (typed.empty()) return;
  // The field's check leaves the shared table on the product typed, or
  // past the last one when there is none; it is asked again here, as the
  // base handling skips it while the window is hidden or the list is up.
  left.TBSEEK();
  auto* s = dynamic_cast<util::TableServer*>(left.TBSERVER.get());
  std::string follows;
  if (s && !s->EOF_()) {
    const bool same = &c == code ? trimmed(*s, "PDCODE") == typed
                                 : rt::upper_ascii(trimmed(*s, "PDNAME")) == rt::upper_ascii(typed);
    if (same) follows = trimmed(*s, &c == code ? "PDNAME" : "PDCODE");
  }
  other.VALUE(Usual(follows));
}

void UPDDETAIL::on_focus_lost(gui::Control& c) {
  Ref<UPDDETAIL> keep(this);
  ui::TBDATAWINDOW::on_focus_lost(c);
  EDITFOCUSCHANGE(c, false);
}

bool UPDDETAIL::PBOK() {
  Ref<UPDDETAIL> keep(this);
  if (!MOWNER || MOWNER->destroyed()) {
    DESTROY();
    return true;
  }
  const GroupMode m = MOWNER->mode();
  ui::TBTABLESLE* code_f = code_field();
  ui::TBTABLESLE* shown_f = m == GroupMode::Category ? category_field() : generic_field();
  const std::string code = code_f ? util::trim(rt::text_or_empty(code_f->VALUE())) : std::string();
  const std::string shown = shown_f ? util::rtrim(rt::text_or_empty(shown_f->VALUE())) : std::string();
  const char* what = m == GroupMode::Category ? "category" : "generic name";
  std::string refused, group, name, packing;
  if (code.empty()) {
    refused = "No product code was given";
  } else if (m == GroupMode::Generic && util::trim(shown).empty()) {
    refused = "No generic name is chosen";
  } else if (!code_f->TBSERVER) {
    refused = "The product list could not be opened";
  } else {
    // The code field's check puts its list's table on the product.
    code_f->TBSEEK();
    if (util::TableServer* product = product_record(code)) {
      name = text(*product, "PDNAME");
      packing = text(*product, "PDPACKING");
    } else {
      refused = "Product " + code + " is not in the product table";
    }
  }
  if (refused.empty() && !util::trim(shown).empty()) {
    group = util::trim(rt::text_or_empty(shown_f->RETURNVALUE()));
    if (group.empty()) refused = "The " + std::string(what) + " " + util::trim(shown) + " is not in its table";
  }
  if (refused.empty()) refused = set_product_group(m, code, group);
  if (!refused.empty()) {
    // Nothing was written, so the list is not told otherwise; the dialog
    // stays for another product.
    ui::boxes::error(this, "Not changed: " + refused + ".");
    return true;
  }
  // The row is the looked-up product's, whichever field was typed last.
  if (auto* n = name_field()) n->VALUE(Usual(util::rtrim(name)));
  MOWNER->rows()->UPDATEDATA(LADDFLAG, Usual(code), Usual(name), Usual(packing), Usual(shown));
  MOWNER->show_rows();
  DESTROY();
  return true;
}

int UPDDETAIL::KEYUP(int key, unsigned modifiers) {
  Ref<UPDDETAIL> keep(this);
  ui::TBDATAWINDOW::KEYUP(key, modifiers);
  if (!destroyed() && plain_escape(key, modifiers)) DESTROY();
  return 0;
}

void UPDDETAIL::on_key_up(const gui::Event& e) {
  if (e.control && e.control != focused()) {
    ui::TBDATAWINDOW::on_key_up(e);
    return;
  }
  KEYUP(e.key, e.modifiers);
}

const rt::ClassInfo& UPDDETAIL::klass() {
  auto self = [](rt::Object& o) -> UPDDETAIL& { return static_cast<UPDDETAIL&>(o); };
  static const rt::ClassInfo c = rt::ClassInfo("UPDDETAIL", &ui::TBDATAWINDOW::klass())
                                     .factory([] { return Ref<rt::Object>(rt::make_ref<UPDDETAIL>()); })
                                     .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); });
  return c;
}

void register_gen_category_classes() {
  for (const rt::ClassInfo* c : {&UPDSERVER::klass(), &UPDGENCATEGORYWIN::klass(), &UPDDETAIL::klass()})
    rt::register_class(*c);
}

}  // namespace quim::maintenance::masterupd
