#include "maintenance/masterupd/updcategory.h"

#include <algorithm>
#include <span>

#include "platform/gui/dialog_template.h"
#include "ui/controls/edits.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::maintenance::masterupd {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

Usual whole(long n) { return Usual(static_cast<std::int64_t>(n)); }
std::string ftext(data::DBFSERVER& t, const char* f) { return util::trim(rt::text_or_empty(t.FIELDGET(Usual(f)))); }

const gui::DialogTemplate& category_template() {
  static const std::vector<gui::ControlTemplate> controls = [] {
    const gui::Font* bold = &ui::bold_label_font();
    return product_list_controls({
        {"TBFIXEDTEXT", "SC_PDCATEGORY", "Producr Category", {140, 6, 64, 10}, 0, 0, -1, bold},
        {"TBCOMBOBOX", "MCMBCATEGORY", "", {206, 4, 110, 60}, 0, 0, -1, nullptr},
        {"TBPUSHBUTTON", "PBUPDATE", "Update Category To All", {320, 4, 102, 14}, 0, 0, -1, bold},
        {"TBPUSHBUTTON", "PBOK", "&Update Category", {292, 233, 70, 14}, 0, 0, -1, bold},
        {"TBPUSHBUTTON", "PBEXIT", "E&xit", {366, 233, 56, 14}, 0, 0, -1, bold},
    });
  }();
  static const gui::DialogTemplate t{"UpdCategoryWin", 428, 254, ui::dialog_font(), "Update Product Category",
                                     controls};
  return t;
}

constexpr gui::TopLeftRect kCategoryGrid{5, 22, 415, 204};

}  // namespace

void CategoryNames::read(data::DBFSERVER& categories) {
  name_of.clear();
  code_of.clear();
  names_in_code_order.clear();
  categories.SETORDER(Usual("CT_NM"));
  for (categories.GOTOP(); !categories.EOF_(); categories.SKIP(1)) {
    const std::string upper = rt::upper_ascii(ftext(categories, "PDCATNAME"));
    if (!upper.empty() && !code_of.count(upper)) code_of[upper] = ftext(categories, "PDCATCD");
  }
  categories.SETORDER(Usual("CT_CD"));
  for (categories.GOTOP(); !categories.EOF_(); categories.SKIP(1)) {
    const std::string code = ftext(categories, "PDCATCD"), name = ftext(categories, "PDCATNAME");
    if (!name_of.count(code)) name_of[code] = name;
    names_in_code_order.push_back(name);
  }
}

std::string CategoryNames::name(const std::string& code) const {
  const auto it = name_of.find(util::trim(code));
  return it == name_of.end() ? std::string() : it->second;
}

std::optional<std::string> CategoryNames::code(const std::string& name) const {
  const std::string upper = rt::upper_ascii(util::trim(name));
  if (upper.empty()) return std::string();
  const auto it = code_of.find(upper);
  if (it == code_of.end()) return std::nullopt;
  return it->second;
}

UPDCATEGORYWIN::UPDCATEGORYWIN() = default;

void UPDCATEGORYWIN::INIT() { build(category_template(), kCategoryGrid); }

void UPDCATEGORYWIN::POSTINIT() {
  CATTBL = open_master("CATMST", "CT_CD");
  ProductListWindow::POSTINIT();
}

void UPDCATEGORYWIN::DESTROY() {
  Ref<gui::Window> keep(this);
  CATTBL.reset();
  ProductListWindow::DESTROY();
}

Array UPDCATEGORYWIN::grid_structure() const {
  auto f = [](const char* n, long w) { return Usual(Array{Usual(n), Usual("C"), whole(w), whole(0)}); };
  return Array{f("PDCODE", 12), f("PDNAME", 40), f("PDPACKING", 10), f("PDCATNM", 30)};
}

Array UPDCATEGORYWIN::grid_columns() const {
  auto c = [](const char* caption, const char* field, long width, long align) {
    return Usual(Array{Usual(caption), Usual(Symbol(field)), whole(width), whole(align)});
  };
  return Array{c("Code", "PDCODE", 13, 1), c("Product Name", "PDNAME", 40, 1), c("Packing", "PDPACKING", 13, 2),
               c("CateGory", "PDCATNM", 30, 0)};
}

Usual UPDCATEGORYWIN::shown_of(const Usual& stored) { return Usual(names_.name(rt::text_or_empty(stored))); }

std::optional<Usual> UPDCATEGORYWIN::stored_of(const Usual& shown) {
  const auto code = names_.code(rt::text_or_empty(shown));
  if (!code) return std::nullopt;
  return Usual(*code);
}

std::vector<std::string> CategoryNames::value_list() const {
  std::vector<std::string> list{""};
  list.insert(list.end(), names_in_code_order.begin(), names_in_code_order.end());
  return list;
}

std::vector<std::string> CategoryNames::sorted_list() const {
  std::vector<std::string> list = names_in_code_order;
  std::stable_sort(list.begin(), list.end(),
                   [](const std::string& a, const std::string& b) { return rt::upper_ascii(a) < rt::upper_ascii(b); });
  list.insert(list.begin(), "");
  return list;
}

void UPDCATEGORYWIN::after_show() {
  if (CATTBL && *CATTBL) {
    names_.read(**CATTBL);
    // The grid's category is chosen from the names in code order; the
    // box's entries are sorted.
    if (ui::TBBROWSER* g = browser())
      if (ui::TBDATACOLUMN* c = g->GETOPENCOLUMN(4)) c->set_value_list(names_.value_list());
    if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MCMBCATEGORY")))) {
      std::vector<std::pair<std::string, Usual>> items;
      for (const std::string& n : names_.sorted_list()) items.emplace_back(n, Usual(n));
      box->fill(items);
    }
  }
  // The names of the rows as the category master now has them.
  if (OARRSERVER) {
    std::size_t i = 0;
    for (OARRSERVER->GOTOP(); !OARRSERVER->EOF_() && i < rows_.size(); OARRSERVER->SKIP(1), ++i) {
      OARRSERVER->FIELDPUT(Usual("PDCATNM"), shown_of(rows_[i].value));
      OARRSERVER->COMMIT();
    }
    OARRSERVER->GOTOP();
  }
  if (ui::TBBROWSER* g = browser()) g->refresh();
}

bool UPDCATEGORYWIN::PBUPDATE() {
  Ref<gui::Window> keep(this);
  if (!OARRSERVER) return false;
  auto* box = dynamic_cast<ui::TEXTCONTROL*>(control(Symbol("MCMBCATEGORY")));
  std::string name = box ? util::trim(rt::text_or_empty(box->VALUE())) : std::string();
  if (name.empty()) {
    if (!util::yes_no_box("Continue", "Would you like to empty Category ?")) return true;
    if (box) box->VALUE(Usual(""));
  }
  const auto code = names_.code(name);
  if (!code) return true;
  set_all(Usual(*code));
  return true;
}

const rt::ClassInfo& UPDCATEGORYWIN::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> UPDCATEGORYWIN& { return static_cast<UPDCATEGORYWIN&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("UPDCATEGORYWIN", &ui::TBDATADIALOG::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<UPDCATEGORYWIN>()); })
          .method("PBGROUPLIST",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBGROUPLIST(!rt::arg(a, 0).is_logic() || rt::arg(a, 0).as_logic()));
                  })
          .method("PBSHOW", [self](rt::Object& o, Args) { return Usual(self(o).PBSHOW()); })
          .method("PBUPDATE", [self](rt::Object& o, Args) { return Usual(self(o).PBUPDATE()); })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("PBEXIT", [self](rt::Object& o, Args) { return Usual(self(o).PBEXIT()); });
  return c;
}

void register_category_window() { rt::register_class(UPDCATEGORYWIN::klass()); }

}  // namespace quim::maintenance::masterupd
