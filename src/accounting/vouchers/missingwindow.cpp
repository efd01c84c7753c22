#include "accounting/vouchers/missingwindow.h"

#include <cstdlib>
#include <vector>

#include "accounting/postingtools.h"
#include "accounting/vouchers/missingnumbers.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::vouchers {

using rt::Symbol;
using rt::Usual;

namespace {

// Dialog units: the inputs fill the narrow dialog, the list lies right of them.
constexpr int kNarrow = 213, kWide = 297, kHigh = 110;

const gui::DialogTemplate& missing_template() {
  static const std::vector<gui::ControlTemplate> controls = [] {
    const gui::Font* bold = &ui::bold_label_font();
    std::vector<gui::ControlTemplate> v;
    v.push_back({"TBCOMBOBOX", "MVHVTSERIES", "", {74, 14, 126, 80}});
    v.push_back({"TBSINGLELINEEDIT", "MFROMVHNO", "", {74, 32, 40, 12}, 0, 6});
    v.push_back({"TBSINGLELINEEDIT", "MUPTOVHNO", "", {74, 50, 40, 12}, 0, 6});
    v.push_back({"TBPUSHBUTTON", "PBSHOW", "S&how", {106, 80, 46, 14}, 0, 0, -1, bold});
    v.push_back({"TBPUSHBUTTON", "DESTROY", "&Cancel", {156, 80, 46, 14}, 0, 0, -1, bold});
    v.push_back({"TBLISTBOX", "LSTMISSINGNOS", "", {214, 28, 78, 74}});
    v.push_back({"TBGROUPBOX", "GROUPCHANGEPRODUCT", "", {4, 4, 202, 68}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "TXTVHTYPE", "Voucher Type:", {8, 16, 64, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "TXTUPTOVHNO", "UpTo V.No.:", {8, 52, 64, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "TXTFROMVHNO", "From V.No.:", {8, 34, 64, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "TXTTOTMISSINGNO", "Missing Nos. (1)", {214, 4, 78, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "TXTFROMUPTO", "  1 - 1", {214, 16, 78, 10}, 0, 0, -1, bold});
    return v;
  }();
  static const gui::DialogTemplate t{"MissingVoucherNo", kWide, kHigh, ui::dialog_font(), "Missing Voucher No.",
                                     controls};
  return t;
}

long number_in(gui::Control* c) {
  if (!c) return 0;
  const Usual v = c->value();
  if (v.is_number()) return static_cast<long>(v.as_long());
  if (!v.is_string()) return 0;
  const std::string t = util::trim(v.str());
  char* end = nullptr;
  const long n = std::strtol(t.c_str(), &end, 10);
  return end == t.c_str() ? 0 : n;
}

std::string text_in(gui::Control* c) {
  if (!c) return {};
  if (auto* e = dynamic_cast<ui::TEXTCONTROL*>(c)) return e->TEXTVALUE();
  const Usual v = c->value();
  return v.is_string() ? v.str() : v.to_text();
}

// A number as the list shows it: right-aligned in ten places.
std::string listed(long n) {
  std::string s = std::to_string(n);
  return s.size() >= 10 ? s : std::string(10 - s.size(), ' ') + s;
}

}  // namespace

MISSINGVOUCHERNO::MISSINGVOUCHERNO() : TBDATADIALOG(true) {}

void MISSINGVOUCHERNO::INIT() {
  TBDATADIALOG::INIT();
  units_ = ui::build_template(*this, missing_template(), [](const gui::ControlTemplate& t) -> rt::Ref<gui::Control> {
             if (t.klass == "TBLISTBOX") return rt::make_ref<ui::TEXTCONTROL>(gui::ControlKind::ListBox, t.name);
             if (t.klass != "TBSINGLELINEEDIT") return {};
             auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
             e->FIELDSPEC(rt::make_ref<data::CHARACTER6>());
             return e;
           }).base();
  // The voucher types by name, from a server opened for this alone.
  if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(ctl("MVHVTSERIES"))) {
    std::vector<std::pair<std::string, Usual>> items;
    data::OpenedTable<data::DBFSERVER> t(data::create_table(Symbol("VNTYPE"), data::unopened()),
                                         open_in("VT_NM", data::Access::ReadOnly, true));
    if (t)
      for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
        items.emplace_back(util::rtrim(t->FIELDGET(Usual("VTNAME")).str()), t->FIELDGET(Usual("VTSERIES")));
    box->fill(items);
    box->VALUE(Usual(""));  // nothing chosen until the user picks a type
  }
  set_caption("Missing Voucher No.");
}

void MISSINGVOUCHERNO::POSTINIT() {
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.order = Usual("VH_SR");
  how.optional = true;
  how.quiet = true;
  VHDRTBL.open(data::create_table(Symbol("VHEADER"), data::unopened()), how);
  if (gui::Control* c = ctl("MFROMVHNO")) c->set_value(Usual("1"));
  if (gui::Control* c = ctl("MUPTOVHNO")) c->set_value(Usual("999999"));
  collapse();
  TBDATADIALOG::POSTINIT();
}

gui::Dimension MISSINGVOUCHERNO::collapsed_size() const {
  const gui::DialogUnits u(units_);
  return u.size(kNarrow, kHigh);
}

gui::Dimension MISSINGVOUCHERNO::expanded_size() const {
  const gui::DialogUnits u(units_);
  return u.size(kWide, kHigh);
}

void MISSINGVOUCHERNO::collapse() {
  if (gui::Control* list = ctl("LSTMISSINGNOS")) {
    list->clear_items();
    list->set_enabled(false);
  }
  set_geometry(origin(), collapsed_size());
}

void MISSINGVOUCHERNO::on_focus_gained(gui::Control& c) {
  TBDATADIALOG::on_focus_gained(c);
  if (destroyed()) return;
  const Symbol n = c.name();
  if (n == Symbol("MVHVTSERIES") || n == Symbol("MFROMVHNO") || n == Symbol("MUPTOVHNO")) collapse();
}

bool MISSINGVOUCHERNO::PBSHOW() {
  rt::Ref<gui::Window> keep(this);
  gui::Control* type = ctl("MVHVTSERIES");
  const Usual series = type ? type->value() : Usual();
  if (!series.is_string() || util::trim(series.str()).empty()) {
    util::error_box("Empty Voucher Type");
    if (!destroyed() && type) set_focus(type);
    return false;
  }
  if (!VHDRTBL && !VHDRTBL.missing()) {
    const std::string why = VHDRTBL.failure();
    util::error_box("The voucher headers (VHEADER) could not be read" + (why.empty() ? "" : ": " + why));
    return true;
  }
  gui::Control* list = ctl("LSTMISSINGNOS");
  if (!list) return true;
  list->clear_items();
  list->set_enabled(true);
  const long from = number_in(ctl("MFROMVHNO")), upto = number_in(ctl("MUPTOVHNO"));
  MissingNumbers m;
  if (VHDRTBL) {
    m = missing_numbers(*VHDRTBL, series.str(), from, upto, text_in(ctl("MFROMVHNO")));
  } else {  // no headers at all: nothing is missing
    m.count_caption = "Missing Nos. (0)";
    m.range_caption = util::trim(text_in(ctl("MFROMVHNO"))) + "-" + std::to_string(upto < from ? upto : from);
  }
  for (long k : m.numbers) list->add_item(listed(k), Usual(static_cast<double>(k)));
  if (gui::Control* c = ctl("TXTTOTMISSINGNO")) c->set_caption(m.count_caption);
  if (gui::Control* c = ctl("TXTFROMUPTO")) c->set_caption(m.range_caption);
  set_geometry(origin(), expanded_size());
  return true;
}

void MISSINGVOUCHERNO::DESTROY() {
  VHDRTBL.reset();
  TBDATADIALOG::DESTROY();
}

const rt::ClassInfo& MISSINGVOUCHERNO::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("MISSINGVOUCHERNO", &ui::TBDATADIALOG::klass())
          .method("PBSHOW", [](rt::Object& o, Args) { return Usual(static_cast<MISSINGVOUCHERNO&>(o).PBSHOW()); })
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<MISSINGVOUCHERNO>()); });
  return c;
}

void register_missing_number_classes() {
  static const bool once = [] {
    rt::register_class(MISSINGVOUCHERNO::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::accounting::vouchers
