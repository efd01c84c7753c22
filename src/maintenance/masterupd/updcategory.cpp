#include "maintenance/masterupd/updcategory.h"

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
    std::vector<gui::ControlTemplate> v;
    v.push_back({"TBPUSHBUTTON", "PBGROUPLIST", "Group List", {5, 4, 60, 14}, 0, 0, -1, bold});
    v.push_back({"TBPUSHBUTTON", "PBSHOW", "Show Products", {69, 4, 64, 14}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "SC_PDCATEGORY", "Producr Category", {140, 6, 64, 10}, 0, 0, -1, bold});
    v.push_back({"TBCOMBOBOX", "MCMBCATEGORY", "", {206, 4, 110, 60}, 0, 0, -1, nullptr});
    v.push_back({"TBPUSHBUTTON", "PBUPDATE", "Update Category To All", {320, 4, 102, 14}, 0, 0, -1, bold});
    v.push_back({"TBPUSHBUTTON", "PBOK", "&Update Category", {292, 233, 70, 14}, 0, 0, -1, bold});
    v.push_back({"TBPUSHBUTTON", "PBEXIT", "E&xit", {366, 233, 56, 14}, 0, 0, -1, bold});
    return v;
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

void UPDCATEGORYWIN::INIT() {
  TBDATADIALOG::INIT();
  const gui::DialogUnits u = ui::build_template(*this, category_template());
  auto grid = rt::make_ref<ui::TBBROWSER>("PRODUCTLISTBROWSER");
  const auto [origin, size] = u.place(kCategoryGrid, u.y(254));
  grid->INIT(*this, origin, size);
  set_caption("Update Product Category");
}

void UPDCATEGORYWIN::POSTINIT() {
  data::OpenAs how;
  how.order = Usual("CT_CD");
  how.optional = true;
  how.quiet = true;
  CATTBL = std::make_unique<data::OpenedTable<data::DBFSERVER>>(
      data::create_table(Symbol("CATMST"), data::unopened()), how);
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

void UPDCATEGORYWIN::after_show() {
  if (CATTBL && *CATTBL) {
    names_.read(**CATTBL);
    if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MCMBCATEGORY")))) {
      std::vector<std::pair<std::string, Usual>> items{{"", Usual("")}};
      for (const std::string& n : names_.names_in_code_order) items.emplace_back(n, Usual(n));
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
