#include "accounting/datatransfer/opbaldiff.h"

#include <cmath>

#include "accounting/finals/lastyear.h"
#include "accounting/postingtools.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "ui/browse/columns.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "util/formats.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::datatransfer {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

// The grid's row: mark, previous code and name, closing, opening, code.
enum Col { kSelected = 1, kOldCode, kOldName, kClosing, kOpening, kNewCode };

Array row_structure() {
  auto f = [](const char* n, const char* t, long w, long d) {
    return Usual(Array{Usual(n), Usual(t), Usual(w), Usual(d)});
  };
  return Array{f("SELECTED", "L", 1, 0),  f("OACISNO", "C", 7, 0), f("OACNAME", "C", 40, 0),
               f("OCLBAL", "N", 15, 2),   f("NOPBAL", "N", 15, 2), f("NACISNO", "C", 7, 0)};
}

const gui::Font& button_font() {
  static const gui::Font f{"Microsoft Sans Serif", 8, true};
  return f;
}
const gui::Font& heading_font() {
  static const gui::Font f{"Microsoft Sans Serif", 14, true};
  return f;
}

const gui::DialogTemplate& window_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "LBLACCURBAL", "Opening Balance Diff./Code is Missing in Following Account", {6, 4, 380, 18}, 0,
       0, -1, &heading_font()},
      {"TBBROWSER", "DIFFBROWSER", "", {6, 26, 380, 200}},
      {"TBPUSHBUTTON", "PBSELECT", "&Select", {6, 232, 56, 14}, 0, 0, -1, &button_font()},
      {"TBPUSHBUTTON", "PBSELECTALL", "Select &All", {68, 232, 56, 14}, 0, 0, -1, &button_font()},
      {"TBPUSHBUTTON", "PBINVERTALL", "&Invert All", {130, 232, 56, 14}, 0, 0, -1, &button_font()},
      {"TBPUSHBUTTON", "PBDESELECTALL", "&Deselect All", {192, 232, 60, 14}, 0, 0, -1, &button_font()},
      {"TBPUSHBUTTON", "PBOK", "&Update", {268, 232, 56, 14}, 0, 0, -1, &button_font()},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {330, 232, 56, 14}, 0, 0, -1, &button_font()},
  };
  static const gui::DialogTemplate t{"OPBalDiffWin", 392, 252, ui::dialog_font(), "Opening Balance Diffrence",
                                     controls};
  return t;
}

OPBALDIFFWIN& win(rt::Object& o) { return static_cast<OPBALDIFFWIN&>(o); }

void status(const std::string& text) {
  if (util::StatusWindow* w = util::shell_status()) w->status_message(text, 4);
}

}  // namespace

// ============================================================ the comparison

std::string previous_year_folder() {
  const std::optional<finals::LastYearCompany> c = finals::last_year_company();
  return c ? c->folder : std::string();
}

std::vector<OpeningDifference> opening_differences(const std::string& folder) {
  std::vector<OpeningDifference> out;
  if (folder.empty()) return out;
  data::OpenedTable<data::accounting::ACCOUNT> current(open_in("AC_SR", data::Access::ReadOnly));
  data::InitArgs there;
  there.folder = Usual(folder);
  data::OpenedTable<data::accounting::SCHEDULE> schedules(
      data::OpenAs{.access = data::Access::ReadOnly, .order = Usual("SC_SR"), .quiet = true}, there);
  data::OpenedTable<data::accounting::ACCOUNT> previous(
      data::OpenAs{.access = data::Access::ReadOnly, .order = Usual("AC_SR"), .quiet = true}, there);
  if (!current || !schedules || !previous) {
    const std::string why = !current ? current.failure() : !schedules ? schedules.failure() : previous.failure();
    data::inventory::log_line("Opening balance difference: a table could not be read: " + why);
    return out;
  }
  for (previous->GOTOP(); !previous->EOF_(); previous->SKIP(1)) {
    const long schedule = static_cast<long>(number_at(*previous, "ACSCISNO"));
    if (!schedules->SEEK(Usual(schedule)) || schedules->EOF_()) continue;
    if (util::trim(text_at(*schedules, "SCCODE")) != "B") continue;
    const std::string code = padded(text_at(*previous, "ACISNO"), 7);
    if (!current->SEEK(Usual(code)) || current->EOF_()) continue;
    const double closing = round2(number_at(*previous, "ACCURBAL"));
    const double opening = round2(number_at(*current, "ACOPBAL"));
    if (money::is_zero(closing - opening)) continue;
    out.push_back({code, text_at(*previous, "ACNAME"), closing, opening, padded(text_at(*current, "ACISNO"), 7)});
  }
  return out;
}

int update_openings(const std::vector<OpeningDifference>& rows, std::vector<std::string>* left) {
  int found = 0;
  data::OpenedTable<data::accounting::ACCOUNT> accounts(open_in("AC_SR"));
  if (!accounts) {
    util::error_box("The accounts (ACCOUNT) could not be opened.\r\n" + accounts.failure());
    return 0;
  }
  for (const OpeningDifference& r : rows) {
    status("Updating Account Data , Please Wait....");
    if (!accounts->SEEK(Usual(r.code)) || accounts->EOF_()) continue;
    ++found;
    if (!accounts->RECLOCK()) {
      if (left) left->push_back(util::trim(r.code));
      continue;
    }
    accounts->FIELDPUT(Usual("ACOPBAL"), Usual(r.closing));
    accounts->COMMITANDUNLOCK();
  }
  return found;
}

// ============================================================ the window

OPBALDIFFWIN::OPBALDIFFWIN() = default;
OPBALDIFFWIN::~OPBALDIFFWIN() = default;

void OPBALDIFFWIN::INIT() {
  ui::build_template(*this, window_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass == "TBBROWSER") return rt::make_ref<ui::TBBROWSER>(t.name);
    return {};
  });
  if (ui::TBBROWSER* g = browser()) g->INIT(*this);
  set_caption("Opening Balance Diffrence");
}

ui::TBBROWSER* OPBALDIFFWIN::browser() const {
  return dynamic_cast<ui::TBBROWSER*>(control(Symbol("DIFFBROWSER")));
}

void OPBALDIFFWIN::POSTINIT() {
  Ref<OPBALDIFFWIN> keep(this);
  const std::vector<OpeningDifference> rows = opening_differences(previous_year_folder());
  if (rows.empty()) {
    DESTROY();
    return;
  }
  ADIFFARRAY = Array();
  for (const OpeningDifference& r : rows)
    ADIFFARRAY.add(Usual(Array{Usual(true), Usual(r.code), Usual(r.name), Usual(r.closing), Usual(r.opening),
                               Usual(r.current_code)}));
  server_ = rt::make_ref<ui::BARRAYSERVER>(row_structure());
  server_->USE(ADIFFARRAY);
  if (ui::TBBROWSER* g = browser()) {
    using ui::column;
    g->VIEWLOGICAS = Symbol("CHECKBOX");
    g->USEWITHFS(Ref<util::TableServer>(server_.get()), {}, {}, {},
                 Usual(Array{column("", "SELECTED", 5), column("Code", "OACISNO", 10), column("Name", "OACNAME", 30),
                             column("Clos.Bal", "OCLBAL", 12), column("Op.Bal", "NOPBAL", 12)}));
    g->refresh();
    g->go_top();
    set_focus(g);
  }
  ui::TBDATAWINDOW::POSTINIT();
}

std::vector<OpeningDifference> OPBALDIFFWIN::selected_rows() const {
  std::vector<OpeningDifference> out;
  for (std::size_t i = 1; i <= ADIFFARRAY.size(); ++i) {
    if (!ADIFFARRAY[i].is_array()) continue;
    const Array& r = ADIFFARRAY[i].as_array();
    if (!rt::is_true(r[kSelected])) continue;
    out.push_back({rt::text_or_empty(r[kOldCode]), rt::text_or_empty(r[kOldName]), rt::number_or_zero(r[kClosing]),
                   rt::number_or_zero(r[kOpening]), rt::text_or_empty(r[kNewCode])});
  }
  return out;
}

bool OPBALDIFFWIN::PBSELECT() {
  ui::TBBROWSER* g = browser();
  if (!server_ || server_->RECCOUNT() == 0 || !g) return true;
  const Usual pos = g->current_position();
  if (!pos.is_number() || pos.as_long() <= 0) return true;
  server_->GOTO(pos.as_long());
  if (server_->EOF_()) return true;
  server_->FIELDPUT(Usual("SELECTED"), Usual(!rt::is_true(server_->FIELDGET(Usual("SELECTED")))));
  g->refresh();
  return true;
}

bool OPBALDIFFWIN::CELLDOUBLECLICK() { return PBSELECT(); }

void OPBALDIFFWIN::set_all(int how) {
  for (std::size_t i = 1; i <= ADIFFARRAY.size(); ++i) {
    if (!ADIFFARRAY[i].is_array()) continue;
    Array row = ADIFFARRAY[i].as_array();  // the row itself: arrays are shared
    Usual& s = row[kSelected];
    s = Usual(how < 0 ? !rt::is_true(s) : how > 0);
  }
  if (ui::TBBROWSER* g = browser()) g->refresh();
}

bool OPBALDIFFWIN::PBSELECTALL() {
  set_all(1);
  return true;
}
bool OPBALDIFFWIN::PBDESELECTALL() {
  set_all(0);
  return true;
}
bool OPBALDIFFWIN::PBINVERTALL() {
  set_all(-1);
  return true;
}

bool OPBALDIFFWIN::PBOK() {
  Ref<OPBALDIFFWIN> keep(this);
  status("Updating Status Please Wait....");
  std::vector<std::string> left;
  updated = update_openings(selected_rows(), &left);
  if (updated > 0)
    util::info_box("Warning",
                   "Please Run Balance Validation .\r\nIf You Maintain Bill by Bill OutStanding \r\nPlease Re-Import Op. "
                   "Pending Bills.");
  if (!left.empty()) {
    std::string codes;
    for (const std::string& c : left) codes += (codes.empty() ? "" : ", ") + c;
    util::error_box("These accounts are in use at another station and keep their opening balance: " + codes);
  }
  status("Completed....");
  status(std::string());
  if (!destroyed()) DESTROY();
  return true;
}

bool OPBALDIFFWIN::PBEXIT() {
  DESTROY();
  return false;
}

void OPBALDIFFWIN::on_cell_event(const gui::Event& e) {
  ui::TBDATAWINDOW::on_cell_event(e);
  if (e.kind == gui::EventKind::CellDoubleClick && e.control == browser()) CELLDOUBLECLICK();
}

void OPBALDIFFWIN::on_key_up(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  ui::TBDATAWINDOW::on_key_up(e);
  if (destroyed()) return;
  if (e.key == 27 && !(e.modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt))) DESTROY();
}

void OPBALDIFFWIN::SHOW() {
  if (destroyed()) return;
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
}

void OPBALDIFFWIN::DESTROY() {
  Ref<OPBALDIFFWIN> keep(this);
  status(std::string());
  if (ui::TBBROWSER* g = browser()) g->USEWITHFS({});
  server_ = {};
  ui::TBDATAWINDOW::DESTROY();
}

const rt::ClassInfo& OPBALDIFFWIN::klass() {
  auto cmd = [](bool (OPBALDIFFWIN::*m)()) { return [m](rt::Object& o, Args) { return Usual((win(o).*m)()); }; };
  static const rt::ClassInfo c = rt::ClassInfo("OPBALDIFFWIN", &ui::TBDATAWINDOW::klass())
                                     .factory([] { return Ref<rt::Object>(rt::make_ref<OPBALDIFFWIN>()); })
                                     .method("PBOK", cmd(&OPBALDIFFWIN::PBOK))
                                     .method("PBSELECT", cmd(&OPBALDIFFWIN::PBSELECT))
                                     .method("PBSELECTALL", cmd(&OPBALDIFFWIN::PBSELECTALL))
                                     .method("PBDESELECTALL", cmd(&OPBALDIFFWIN::PBDESELECTALL))
                                     .method("PBINVERTALL", cmd(&OPBALDIFFWIN::PBINVERTALL))
                                     .method("PBEXIT", cmd(&OPBALDIFFWIN::PBEXIT))
                                     .method("CELLDOUBLECLICK", cmd(&OPBALDIFFWIN::CELLDOUBLECLICK))
                                     .access("ADIFFARRAY", [](rt::Object& o) { return Usual(win(o).ADIFFARRAY); });
  return c;
}

bool run_opbaldiffwin(gui::Window& shell) {
  Ref<gui::Window> w = gui::Window::create(Symbol("OPBALDIFFWIN"), Ref<gui::Window>(&shell));
  if (!w) return false;
  if (!w->destroyed()) w->SHOW();
  return true;
}

void register_opbaldiff_classes() { rt::register_class(OPBALDIFFWIN::klass()); }

}  // namespace quim::accounting::datatransfer
