#include "accounting/yearend/opbal.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "accounting/postingtools.h"
#include "accounting/yearend/opbal_common.h"
#include "data/accounting/fields.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/symbol.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/sizing.h"
#include "util/dates.h"
#include "util/money.h"
#include "util/strings.h"
#include "util/winsize.h"

namespace quim::accounting::yearend {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;
using Table = data::OpenedTable<data::DBFSERVER>;

namespace {

long schedule_setting(const char* name) { return settings::global_long(name); }
long opening_stock_schedule() { return schedule_setting("OPSTKSNO"); }
long closing_stock_schedule() {
  const Usual v = settings::global_value("CLSTKSNO");
  return v.is_number() ? static_cast<long>(v.as_long()) : 15;
}
Date year_start() { return settings::global_date("STARTFY", util::working_dates().STARTFY); }
std::string difference_account() {
  const std::string s = settings::global_text("SUSOB");
  return padded(util::trim(s).empty() ? std::string(kLeftOutAccount) : util::trim(s), 7);
}

std::string three(long n) {
  char b[8];
  std::snprintf(b, sizeof b, "%03ld", n);
  return b;
}

// The schedule codes of a year's schedule table, by number.
std::map<long, std::string> schedule_codes(data::DBFSERVER& schedules) {
  std::map<long, std::string> out;
  for (schedules.GOTOP(); !schedules.EOF_(); schedules.SKIP(1))
    out[static_cast<long>(number_at(schedules, "SCISNO"))] = util::trim(text_at(schedules, "SCCODE"));
  return out;
}

std::string code_of(const std::map<long, std::string>& codes, long schedule) {
  const auto it = codes.find(schedule);
  return it == codes.end() ? std::string() : it->second;
}

// An account row as the lists keep it.
struct AccountRow {
  std::string code, name;
  long schedule = 0;
  double opening = 0, current = 0;
};

std::vector<AccountRow> account_rows(data::DBFSERVER& accounts) {
  std::vector<AccountRow> out;
  for (accounts.GOTOP(); !accounts.EOF_(); accounts.SKIP(1)) {
    AccountRow r;
    r.code = padded(text_at(accounts, "ACISNO"), 7);
    r.name = util::rtrim(text_at(accounts, "ACNAME"));
    r.schedule = static_cast<long>(number_at(accounts, "ACSCISNO"));
    r.opening = number_at(accounts, "ACOPBAL");
    r.current = number_at(accounts, "ACCURBAL");
    out.push_back(std::move(r));
  }
  return out;
}

// Sets an account's opening balance under its lock; the current balance
// moves by the same amount.
bool set_opening(data::DBFSERVER& accounts, double opening) {
  if (!accounts.RECLOCK()) return false;
  const double old = number_at(accounts, "ACOPBAL");
  accounts.FIELDPUT(Usual("ACOPBAL"), Usual(round2(opening)));
  accounts.FIELDPUT(Usual("ACCURBAL"), Usual(round2(number_at(accounts, "ACCURBAL") - old + opening)));
  return accounts.COMMITANDUNLOCK();
}

bool append_account(data::DBFSERVER& accounts, const std::string& code, const std::string& name, long schedule,
                    double opening) {
  if (!accounts.APPEND()) return false;
  accounts.FIELDPUT(Usual("ACISNO"), Usual(padded(code, 7)));
  accounts.FIELDPUT(Usual("ACNAME"), Usual(padded(name, 40)));
  accounts.FIELDPUT(Usual("ACPNAME"), Usual(padded(name, 80)));
  accounts.FIELDPUT(Usual("ACSCISNO"), Usual(static_cast<std::int64_t>(schedule)));
  accounts.FIELDPUT(Usual("ACOPBAL"), Usual(round2(opening)));
  accounts.FIELDPUT(Usual("ACCURBAL"), Usual(round2(opening)));
  return accounts.COMMITANDUNLOCK();
}

}  // namespace

// ============================================================ the rules

std::vector<MissingSchedule> missing_schedules(const std::string& old_folder) {
  std::vector<MissingSchedule> out;
  for (char year : {'O', 'N'}) {
    Table s = open_year_table("SCHEDULE", year == 'O' ? old_folder : std::string(), "SC_SR", data::Access::ReadOnly);
    if (!s) continue;
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) {
      if (!util::trim(text_at(*s, "SCCODE")).empty()) continue;
      out.push_back({util::rtrim(text_at(*s, "SCNAME")), std::string(), static_cast<long>(number_at(*s, "SCISNO")),
                     year});
    }
  }
  return out;
}

void write_schedule_codes(const std::string& old_folder, const std::vector<MissingSchedule>& rows) {
  Table older = open_year_table("SCHEDULE", old_folder, "SC_SR");
  Table current = open_year_table("SCHEDULE", {}, "SC_SR");
  for (const MissingSchedule& r : rows) {
    Table& t = r.year == 'O' ? older : current;
    if (!t || !t->SEEK(Usual(static_cast<std::int64_t>(r.number))) || !t->RECLOCK()) continue;
    const std::string code = util::trim(r.code);
    t->FIELDPUT(Usual("SCCODE"), Usual(code.empty() ? std::string("B") : code.substr(0, 1)));
    t->COMMITANDUNLOCK();
  }
}

std::vector<OpBalRow> difference_rows(const std::string& old_folder) {
  std::vector<OpBalRow> rows;
  Table old_accounts = open_year_table("ACCOUNT", old_folder, "AC_SR", data::Access::ReadOnly);
  Table old_schedules = open_year_table("SCHEDULE", old_folder, "SC_SR", data::Access::ReadOnly);
  Table accounts = open_year_table("ACCOUNT", {}, "AC_SR", data::Access::ReadOnly);
  if (!old_accounts || !old_schedules || !accounts) return rows;
  const std::map<long, std::string> old_codes = schedule_codes(*old_schedules);
  const std::vector<AccountRow> before = account_rows(*old_accounts), now = account_rows(*accounts);
  std::map<std::string, const AccountRow*> by_code_before, by_code_now;
  for (const AccountRow& r : before) by_code_before.emplace(r.code, &r);
  for (const AccountRow& r : now) by_code_now.emplace(r.code, &r);
  const long opening_stock = opening_stock_schedule(), closing_stock = closing_stock_schedule();
  const std::string left_out = padded(kLeftOutAccount, 7);

  // Accounts of the balance sheet whose schedule changed.
  for (const AccountRow& o : before) {
    if (code_of(old_codes, o.schedule) != "B") continue;
    const auto it = by_code_now.find(o.code);
    if (it == by_code_now.end() || it->second->schedule == o.schedule) continue;
    const AccountRow& n = *it->second;
    rows.push_back({o.code, o.name, o.schedule, o.current, n.code, n.name, n.schedule, n.opening});
  }
  // New accounts that open with a balance.
  for (const AccountRow& n : now) {
    if (by_code_before.count(n.code) || n.opening == 0 || n.schedule == opening_stock || n.code == left_out) continue;
    rows.push_back({"Not", "Found A/c", 0, 0, n.code, n.name, n.schedule, n.opening});
  }
  // Balances that did not carry over, and accounts the new year lacks.
  for (const AccountRow& o : before) {
    if (code_of(old_codes, o.schedule) != "B") continue;
    const auto it = by_code_now.find(o.code);
    if (it == by_code_now.end()) {
      rows.push_back({o.code, o.name, o.schedule, o.current, o.code, padded(o.name, 40) + kAddNew, o.schedule, 0});
      continue;
    }
    const AccountRow& n = *it->second;
    if (same_amount(o.current, n.opening) || n.schedule == opening_stock || n.schedule == closing_stock ||
        o.code == left_out)
      continue;
    rows.push_back({o.code, o.name, o.schedule, o.current, n.code, n.name, n.schedule, n.opening});
  }
  return rows;
}

int update_accounts(const std::vector<OpBalRow>& rows) {
  Table accounts = open_year_table("ACCOUNT", {}, "AC_SR");
  if (!accounts) return 0;
  int written = 0;
  for (const OpBalRow& r : rows) {
    const std::string code = padded(r.code, 7);
    if (util::trim(code).empty()) continue;
    if (accounts->SEEK(Usual(code))) {
      if (set_opening(*accounts, r.lbalance)) ++written;
      continue;
    }
    std::string name = r.name;
    if (const auto at = name.find(kAddNew); at != std::string::npos) name = name.substr(0, at);
    if (append_account(*accounts, code, util::rtrim(name), r.schedule, r.balance)) ++written;
  }
  if (written > 0) mark_balances_changed();
  return written;
}

std::vector<OpBalRow> opening_stock_rows(const std::string& old_folder) {
  std::vector<OpBalRow> rows;
  Table old_accounts = open_year_table("ACCOUNT", old_folder, "AC_SR", data::Access::ReadOnly);
  Table old_schedules = open_year_table("SCHEDULE", old_folder, "SC_SR", data::Access::ReadOnly);
  Table old_closing = open_year_table("CLDTL", old_folder, "CL_DT", data::Access::ReadOnly, true);
  Table accounts = open_year_table("ACCOUNT", {}, "AC_SR", data::Access::ReadOnly);
  Table schedules = open_year_table("SCHEDULE", {}, "SC_SR", data::Access::ReadOnly);
  if (!old_accounts || !old_schedules || !accounts || !schedules) return rows;
  const long opening_stock = opening_stock_schedule();
  const std::map<long, std::string> old_codes = schedule_codes(*old_schedules), codes = schedule_codes(*schedules);
  auto stock_kind = [](const std::string& c) { return c == "T" || c == "B"; };
  const std::string last_day = (year_start() - 1).dtos();
  for (const AccountRow& o : account_rows(*old_accounts)) {
    if (o.schedule != opening_stock || !stock_kind(code_of(old_codes, o.schedule))) continue;
    double value = 0;
    if (old_closing && old_closing->SEEK(Usual(last_day + o.code))) value = number_at(*old_closing, "ACBAL");
    rows.push_back({o.code, o.name, o.schedule, value, std::string(7, ' '), std::string(), 0, 0});
  }
  // Each entry takes the current opening-stock account of its own code.
  for (OpBalRow& r : rows) {
    if (!accounts->SEEK(Usual(r.lcode))) continue;
    const long schedule = static_cast<long>(number_at(*accounts, "ACSCISNO"));
    if (schedule != opening_stock || !stock_kind(code_of(codes, schedule))) continue;
    r.code = padded(text_at(*accounts, "ACISNO"), 7);
    r.name = util::rtrim(text_at(*accounts, "ACNAME"));
    r.schedule = schedule;
    r.balance = number_at(*accounts, "ACOPBAL");
  }
  return rows;
}

int update_opening_stock(const std::vector<OpBalRow>& rows, const std::string& old_folder) {
  int written = 0;
  Table old_accounts = open_year_table("ACCOUNT", old_folder, "AC_SC", data::Access::ReadOnly);
  Table accounts = open_year_table("ACCOUNT", {}, "AC_SR");
  Table closing = open_year_table("CLDTL", {}, "CL_DT");
  const bool old_has_stock = old_accounts && old_accounts->SEEK(Usual(three(opening_stock_schedule())));
  const Date first = year_start();
  for (const OpBalRow& r : rows) {
    // An entry without a current account of its code is only shown.
    if (util::trim(r.code).empty()) continue;
    const std::string code = padded(r.lcode, 7);
    if (old_has_stock && closing) {
      if (closing->SEEK(Usual(first.dtos() + code))) {
        if (closing->RECLOCK()) {
          closing->FIELDPUT(Usual("ACBAL"), Usual(round2(r.lbalance)));
          closing->COMMITANDUNLOCK();
        }
      } else if (closing->APPEND()) {
        closing->FIELDPUT(Usual("ACDATE"), Usual(first));
        closing->FIELDPUT(Usual("ACISNO"), Usual(code));
        closing->FIELDPUT(Usual("ACBAL"), Usual(round2(r.lbalance)));
        closing->COMMITANDUNLOCK();
      }
    }
    if (accounts && accounts->SEEK(Usual(padded(r.code, 7))) && set_opening(*accounts, r.lbalance)) ++written;
  }
  if (written > 0) mark_balances_changed();
  return written;
}

double previous_year_result(const std::string& old_folder) {
  double trading = 0, profit = 0, stock = 0;
  {
    Table schedules = open_year_table("SCHEDULE", old_folder, "SC_SR", data::Access::ReadOnly);
    if (schedules)
      for (schedules->GOTOP(); !schedules->EOF_(); schedules->SKIP(1)) {
        const std::string code = util::trim(text_at(*schedules, "SCCODE"));
        if (code == "T") trading += number_at(*schedules, "SCREPBAL");
        if (code == "P") profit += number_at(*schedules, "SCREPBAL");
      }
  }
  {
    Table closing = open_year_table("CLDTL", old_folder, "CL_DT", data::Access::ReadOnly, true);
    if (closing) {
      closing->GOBOTTOM();
      if (!closing->EOF_()) {
        const Usual d = closing->FIELDGET(Usual("ACDATE"));
        const std::string last = d.is_date() ? d.as_date().dtos() : std::string(8, ' ');
        for (closing->SEEK(Usual(last)); !closing->EOF_(); closing->SKIP(1)) {
          const Usual at = closing->FIELDGET(Usual("ACDATE"));
          if ((at.is_date() ? at.as_date().dtos() : std::string(8, ' ')) != last) break;
          stock += number_at(*closing, "ACBAL");
        }
      }
    }
  }
  return round2(stock - (trading + profit));
}

std::string profit_account_name(Date start_fy) {
  const int y = start_fy.empty() ? 0 : start_fy.year();
  char b[32];
  std::snprintf(b, sizeof b, "P&L A/c (%02d-%02d)", ((y - 1) % 100 + 100) % 100, y % 100);
  return b;
}

ProfitStep carry_profit_and_loss(const std::string& old_folder) {
  const double result = previous_year_result(old_folder);
  Table accounts = open_year_table("ACCOUNT", {}, "AC_SR");
  if (!accounts) return ProfitStep::NoResult;
  const double difference = accounts->SEEK(Usual(difference_account())) ? round2(number_at(*accounts, "ACOPBAL")) : 0;
  if (result == 0) return ProfitStep::NoResult;
  if (money::significant(std::fabs(difference) - std::fabs(result))) return ProfitStep::NotEqual;
  if (accounts->SEEK(Usual(padded(kProfitAccount, 7)))) return ProfitStep::CodeTaken;
  const std::string name = profit_account_name(year_start());
  if (!append_account(*accounts, kProfitAccount, name, 1, -result)) return ProfitStep::NotEqual;
  mark_balances_changed();
  return ProfitStep::Created;
}

// ============================================================ the window

namespace {

const gui::DialogTemplate& window_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "SC_MCOMPANY", "Source Company :", {6, 8, 74, 9}, 0, 0, -1, bold},
      {"TBCOMBOBOX", "MCOMPANY", "", {82, 6, 176, 80}},
      {"TBFIXEDTEXT", "SC_MDIR", "Source Directory :", {6, 24, 74, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MDIR", "", {82, 22, 176, 12}, gui::tpl::Disabled, 20},
      {"TBPUSHBUTTON", "PBCHECKACCOUNT", "C&heck Account", {264, 6, 70, 14}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_SOURCEDIR1", "Last Year Information", {6, 42, 190, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_SOURCEDIR2", "Current Year Information", {204, 42, 190, 9}, 0, 0, -1, bold},
      {"TBBROWSER", "OPBALBROWSER", "", {6, 52, 404, 110}},
      {"TBPUSHBUTTON", "PBUPDATE", "&Update Account", {6, 166, 70, 14}, 0, 0, -1, bold},
      {"TBBROWSER", "OPBALBROWSER1", "", {6, 184, 404, 88}},
      {"TBPUSHBUTTON", "DESTROY", "Update &Op.Stock/Exit", {316, 278, 94, 14}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"UpdateOpBal", 416, 298, ui::dialog_font(), "Update Op Balance", controls};
  return t;
}

Array col(const char* name, const char* type, long width, long decimals) {
  return Array{Usual(name), Usual(type), Usual(width), Usual(decimals)};
}

Array row_structure() {
  return Array{Usual(col("LACISNO", "C", 7, 0)), Usual(col("LACNAME", "C", 30, 0)), Usual(col("LACSCISNO", "N", 3, 0)),
               Usual(col("LACOPBAL", "N", 14, 2)), Usual(col("ACISNO", "C", 7, 0)),  Usual(col("ACNAME", "C", 30, 0)),
               Usual(col("ACSCISNO", "N", 3, 0)),  Usual(col("ACOPBAL", "N", 14, 2))};
}

Array grid_columns() {
  auto c = [](const char* caption, const char* field, long width, bool editable) {
    Array a{Usual(caption), Usual(Symbol(field)), Usual(width)};
    if (editable) {
      for (int i = 0; i < 5; ++i) a.add(Usual());
      a.add(Usual(true));
    }
    return Usual(a);
  };
  return Array{c("Acisno", "LACISNO", 7, false),    c("AcName", "LACNAME", 29, false),
               c("Acscisno", "LACSCISNO", 9, false), c("AcopBal", "LACOPBAL", 15, false),
               c("Acisno", "ACISNO", 7, false),      c("AcName", "ACNAME", 29, false),
               c("Acscisno", "ACSCISNO", 9, true),   c("AcopBal", "ACOPBAL", 15, true)};
}

Usual row_value(const OpBalRow& r) {
  return Usual(Array{Usual(r.lcode), Usual(r.lname), Usual(static_cast<std::int64_t>(r.lschedule)), Usual(r.lbalance),
                     Usual(r.code), Usual(r.name), Usual(static_cast<std::int64_t>(r.schedule)), Usual(r.balance)});
}

UPDATEOPBAL& win(rt::Object& o) { return static_cast<UPDATEOPBAL&>(o); }

bool no_other_modifier(unsigned m, unsigned allowed) {
  return (m & (gui::ModAlt | gui::ModControl | gui::ModShift)) == allowed;
}

}  // namespace

UPDATEOPBAL::UPDATEOPBAL() = default;

void UPDATEOPBAL::INIT() {
  ui::build_template(*this, window_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass == "TBBROWSER") return rt::make_ref<ui::TBBROWSER>(t.name);
    return {};
  });
  for (int n = 1; n <= 2; ++n)
    if (ui::TBBROWSER* g = browser(n)) g->INIT(*this);
  set_caption("Update Op Balance");
  HYPERLABEL(data::make_label(Symbol("UPDATEOPBAL"), "Update Op Balance", {}, "Update Op Balance"));
}

ui::TBBROWSER* UPDATEOPBAL::browser(int n) const {
  return dynamic_cast<ui::TBBROWSER*>(control(Symbol(n == 1 ? "OPBALBROWSER" : "OPBALBROWSER1")));
}

ui::BARRAYSERVER* UPDATEOPBAL::list(int n) const { return n >= 1 && n <= 2 ? lists_[n - 1].get() : nullptr; }

void UPDATEOPBAL::POSTINIT() {
  MDIR.clear();
  MCOMPANY.clear();
  if (gui::Control* d = control(Symbol("MDIR"))) d->set_value(Usual(std::string()));
  if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MCOMPANY")))) {
    const std::optional<CompanyRow> current = current_company_row();
    const Date sdate = accounts_start(current);
    std::vector<std::pair<std::string, Usual>> items;
    for (const CompanyRow& r : company_rows()) {
      if (is_previous_year(r, sdate, current, false))
        items.emplace_back(util::company_row_text(Usual(r.name), Usual(r.start), Usual(r.end)), Usual(r.code));
    }
    box->fill(items);
    box->VALUE(Usual(std::string()));
  }
  for (int n = 0; n < 2; ++n) {
    lists_[n] = rt::make_ref<ui::BARRAYSERVER>(row_structure());
    lists_[n]->USE();
    if (ui::TBBROWSER* g = browser(n + 1)) {
      g->USEWITHFS(lists_[n], {}, {}, {}, Usual(grid_columns()));
      ui::BARRAYSERVER* s = lists_[n].get();
      g->cell_edit_end = [g, s](const Usual& value, bool accept) {
        if (accept && !s->EOF_()) {
          const std::size_t column = static_cast<std::size_t>(std::max(1, g->current_column()));
          s->FIELDPUT(Usual(column == 7 ? "ACSCISNO" : "ACOPBAL"), value);
          s->COMMIT();
        }
        g->close_cell_editor();
        g->refresh();
        return true;
      };
    }
  }
  enable("PBCHECKACCOUNT", true);
  enable("PBUPDATE", false);
  enable("DESTROY", false);
  ui::MYWINDOWSIZE(this);
  ui::TBDATAWINDOW::POSTINIT();
}

void UPDATEOPBAL::SHOW() {
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
}

void UPDATEOPBAL::enable(const char* button, bool on) {
  if (gui::Control* c = control(Symbol(button))) c->set_enabled(on);
}

void UPDATEOPBAL::status(const std::string& text) { STATUSMESSAGE(Usual(text)); }

void UPDATEOPBAL::clear_choice() {
  MDIR.clear();
  MCOMPANY.clear();
  if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MCOMPANY")))) {
    box->VALUE(Usual(std::string()));
    set_focus(box);
  }
  if (gui::Control* d = control(Symbol("MDIR"))) d->set_value(Usual(std::string()));
}

void UPDATEOPBAL::LISTBOXSELECT(const gui::Event& e) {
  ui::TBDATAWINDOW::LISTBOXSELECT(e);
  if (e.control && e.control->name() == Symbol("MCOMPANY")) choose_company();
}

void UPDATEOPBAL::choose_company() {
  auto* box = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MCOMPANY")));
  if (!box) return;
  const std::string code = util::trim(rt::text_or_empty(box->VALUE()));
  if (code.empty()) return;
  const std::optional<CompanyRow> row = company_by_code(code);
  const std::string folder = row ? row->folder : std::string();
  if (gui::Control* d = control(Symbol("MDIR"))) d->set_value(Usual(folder));
  const std::optional<CompanyRow> current = current_company_row();
  if (!folder_has_file(folder, "SCHEDULE.DBF")) {
    ui::boxes::info(nullptr, "Run Installation", "No DataBase Exist For This Company\r\n        Run Installation...");
    clear_choice();
    return;
  }
  if (current && rt::upper_ascii(current->code) == rt::upper_ascii(row->code)) {
    ui::boxes::info(nullptr, "Source Company", "Select Another Company");
    clear_choice();
    return;
  }
  MDIR = folder;
  MCOMPANY = row->code;
}

std::vector<OpBalRow> UPDATEOPBAL::rows_of(int n) const {
  std::vector<OpBalRow> out;
  const ui::BARRAYSERVER* s = list(n);
  if (!s) return out;
  const Array& data = s->data();
  for (std::size_t i = 1; i <= data.size(); ++i) {
    const Usual& v = data[i];
    if (!v.is_array()) continue;
    const Array& a = v.as_array();
    auto text = [&](std::size_t i) { return i <= a.size() ? rt::text_or_empty(a[i]) : std::string(); };
    auto number = [&](std::size_t i) { return i <= a.size() ? rt::number_or_zero(a[i]) : 0.0; };
    out.push_back({text(1), text(2), static_cast<long>(number(3)), number(4), text(5), text(6),
                   static_cast<long>(number(7)), number(8)});
  }
  return out;
}

bool UPDATEOPBAL::PBCHECKACCOUNT() {
  Ref<UPDATEOPBAL> keep(this);
  if (MDIR.empty()) {
    ui::FrameworkServices& f = ui::framework_services();
    gui::Window* shell = f.main_window ? dynamic_cast<gui::Window*>(f.main_window()) : nullptr;
    ui::boxes::info(shell, "Error", "Please Select Any Company");
    if (gui::Control* c = control(Symbol("MCOMPANY"))) set_focus(c);
    return true;
  }
  status("Check Empty Schedule in Old Dir  Please Wait.. ");
  std::vector<MissingSchedule> missing = missing_schedules(MDIR);
  status("Check Empty Schedule in Current Dir  Please Wait.. ");
  if (!missing.empty()) {
    status("Please Assign Empty Schedule ");
    MISSINGSCHWIN::run(Ref<gui::Window>(this), missing, MDIR);
    if (destroyed()) return true;
  }
  status("Check Schedule No From Last Year in Account Details  Please Wait.. ");
  const std::vector<OpBalRow> rows = difference_rows(MDIR);
  status("Check New Account with Opening Balance Please Wait.. ");
  ui::BARRAYSERVER* s = list(1);
  for (const OpBalRow& r : rows) {
    s->APPEND();
    const Array v = row_value(r).as_array();
    for (std::size_t i = 1; i <= v.size(); ++i) s->FIELDPUT(Usual(static_cast<std::int64_t>(i)), v[i]);
    s->COMMIT();
  }
  s->GOTOP();
  if (ui::TBBROWSER* g = browser(1)) g->refresh();
  if (!rows.empty()) {
    status("Validate Balances Please Wait.. ");
    validate_balances();
    if (ui::TBBROWSER* g = browser(1)) set_focus(g);
  }
  status(std::string());
  enable("PBCHECKACCOUNT", false);
  enable("PBUPDATE", true);
  if (s->data().size() == 0) PBUPDATE();
  return true;
}

bool UPDATEOPBAL::PBUPDATE() {
  Ref<UPDATEOPBAL> keep(this);
  status("Update Account");
  const std::vector<OpBalRow> rows = rows_of(1);
  update_accounts(rows);
  if (!rows.empty()) validate_balances();
  if (ui::BARRAYSERVER* s = list(1)) s->USE();
  if (ui::TBBROWSER* g = browser(1)) g->refresh();
  status(std::string());
  enable("PBUPDATE", false);
  enable("DESTROY", true);
  PBCHECKBAL();
  if (ui::TBBROWSER* g = browser(2)) set_focus(g);
  return true;
}

bool UPDATEOPBAL::PBCHECKBAL() {
  if (MDIR.empty()) return true;
  status("Check Closing Stock Value / Opening Stock Value Please Wait.. ");
  ui::BARRAYSERVER* s = list(2);
  for (const OpBalRow& r : opening_stock_rows(MDIR)) {
    s->APPEND();
    const Array v = row_value(r).as_array();
    for (std::size_t i = 1; i <= v.size(); ++i) s->FIELDPUT(Usual(static_cast<std::int64_t>(i)), v[i]);
    s->COMMIT();
  }
  s->GOTOP();
  if (ui::TBBROWSER* g = browser(2)) g->refresh();
  status(std::string());
  return true;
}

bool UPDATEOPBAL::PBUPDATEOP() {
  if (MDIR.empty()) return true;
  status("Update Account Opening");
  update_opening_stock(rows_of(2), MDIR);
  status(std::string());
  validate_balances();
  status("Check P&L Amount in Last Year  Please Wait.. ");
  if (carry_profit_and_loss(MDIR) == ProfitStep::CodeTaken) {
    ui::FrameworkServices& f = ui::framework_services();
    gui::Window* shell = f.main_window ? dynamic_cast<gui::Window*>(f.main_window()) : nullptr;
    ui::boxes::info(shell, "Error",
                    "I Am Unable to Create P&L A/c in Current Year Please remove the code QUIMPL From Account Master");
  }
  validate_balances();
  status(std::string());
  return true;
}

bool UPDATEOPBAL::PBEXIT() {
  Ref<UPDATEOPBAL> keep(this);
  if (closing_ || destroyed()) return true;
  closing_ = true;
  PBUPDATEOP();
  DESTROY();
  return true;
}

bool UPDATEOPBAL::close_request() {
  if (closing_) return true;
  closing_ = true;
  if (!MDIR.empty() &&
      ui::boxes::yes_no(this, "Update Op Balance", "Update opening stock and P&L now?"))
    PBUPDATEOP();
  return true;
}

bool UPDATEOPBAL::QUERYCLOSE() { return close_request(); }

void UPDATEOPBAL::on_key_down(const gui::Event& e) {
  Ref<UPDATEOPBAL> keep(this);
  if (no_other_modifier(e.modifiers, gui::ModAlt)) {
    const int k = e.key >= 'a' && e.key <= 'z' ? e.key - 32 : e.key;
    if (k == 'H') {
      PBCHECKACCOUNT();
      return;
    }
    if (k == 'U') {
      PBUPDATE();
      return;
    }
    if (k == 'O') {
      PBEXIT();
      return;
    }
  }
  if (e.key == gui::vk::F2 && no_other_modifier(e.modifiers, 0)) {
    for (int n = 1; n <= 2; ++n) {
      ui::TBBROWSER* g = browser(n);
      if (!g || e.control != g || !list(n) || list(n)->EOF_()) continue;
      const int column = g->current_column();
      if (column == 7 || column == 8) {
        g->begin_cell_edit(column);
        return;
      }
    }
  }
  ui::TBDATAWINDOW::on_key_down(e);
}

void UPDATEOPBAL::on_key_up(const gui::Event& e) {
  Ref<UPDATEOPBAL> keep(this);
  ui::TBDATAWINDOW::on_key_up(e);
  if (destroyed()) return;
  if (e.key == gui::vk::ESCAPE && no_other_modifier(e.modifiers, 0)) {
    close_request();
    if (!destroyed()) DESTROY();
  }
}

void UPDATEOPBAL::DESTROY() {
  Ref<UPDATEOPBAL> keep(this);
  for (int n = 1; n <= 2; ++n)
    if (ui::TBBROWSER* g = browser(n)) g->USEWITHFS({});
  ui::TBDATAWINDOW::DESTROY();
}

// ============================================================ the missing schedules

namespace {

const gui::DialogTemplate& missing_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const gui::ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "FIXEDTEXT1", "Last Year Missing Schedule Information", {6, 4, 240, 9}, 0, 0, -1, bold},
      {"TBBROWSER", "OPBALBROWSER", "", {6, 14, 300, 80}},
      {"TBFIXEDTEXT", "FIXEDTEXT2", "Current Year Missing Schedule Information", {6, 98, 240, 9}, 0, 0, -1, bold},
      {"TBBROWSER", "OPBALBROWSER1", "", {6, 108, 300, 80}},
      {"TBPUSHBUTTON", "PBUPDATE", "Update", {196, 194, 52, 14}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {254, 194, 52, 14}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"MissingSchWin", 312, 214, ui::dialog_font(), "Missing Schedule", controls};
  return t;
}

// The codes as the list shows them, and back.
const char* code_text(std::string_view code) {
  if (code == "B") return "Balance Sheet";
  if (code == "T") return "Trading A/c";
  if (code == "P") return "Profit And Loss A/C";
  return "";
}
std::string code_value(std::string_view text) {
  const std::string t = rt::upper_ascii(util::trim(text));
  if (t.empty()) return {};
  if (t == "B" || t == "BALANCE SHEET") return "B";
  if (t == "T" || t == "TRADING A/C") return "T";
  if (t == "P" || t == "PROFIT AND LOSS A/C") return "P";
  return {};
}

}  // namespace

MISSINGSCHWIN::MISSINGSCHWIN() : ui::TBDIALOGWINDOW(true) {}

void MISSINGSCHWIN::run(Ref<gui::Window> owner, const std::vector<MissingSchedule>& rows, const std::string& folder) {
  auto w = rt::make_ref<MISSINGSCHWIN>();
  w->ROWS = rows;
  w->MDIRPATH = folder;
  gui::Window::construct(*w, std::move(owner));
  if (!w->destroyed()) w->SHOW();
}

void MISSINGSCHWIN::INIT() {
  ui::build_template(*this, missing_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass == "TBBROWSER") return rt::make_ref<ui::TBBROWSER>(t.name);
    return {};
  });
  for (const char* n : {"OPBALBROWSER", "OPBALBROWSER1"})
    if (auto* g = dynamic_cast<ui::TBBROWSER*>(control(Symbol(n)))) g->INIT(*this);
  set_caption("Missing Schedule");
}

ui::BARRAYSERVER* MISSINGSCHWIN::list(int n) const { return n >= 1 && n <= 2 ? lists_[n - 1].get() : nullptr; }

void MISSINGSCHWIN::POSTINIT() {
  const Array structure{Usual(col("SCNAME", "C", 40, 0)), Usual(col("SCCODE", "C", 20, 0)),
                        Usual(col("SCISNO", "N", 3, 0)), Usual(col("OLDNEW", "C", 1, 0))};
  for (int n = 0; n < 2; ++n) {
    Array rows;
    for (const MissingSchedule& m : ROWS)
      if ((m.year == 'O') == (n == 0))
        rows.add(Usual(Array{Usual(m.name), Usual(std::string(code_text(m.code))),
                             Usual(static_cast<std::int64_t>(m.number)), Usual(std::string(1, m.year))}));
    lists_[n] = rt::make_ref<ui::BARRAYSERVER>(structure);
    lists_[n]->USE(rows);
    auto* g = dynamic_cast<ui::TBBROWSER*>(control(Symbol(n == 0 ? "OPBALBROWSER" : "OPBALBROWSER1")));
    if (!g) continue;
    Array name{Usual("Schedule Name"), Usual(Symbol("SCNAME")), Usual(40L)};
    Array code{Usual("SCCODE"), Usual(Symbol("SCCODE")), Usual(20L), Usual(), Usual(), Usual(), Usual(), Usual(),
               Usual(true)};
    g->USEWITHFS(lists_[n], {}, {}, {}, Usual(Array{Usual(name), Usual(code)}));
    ui::BARRAYSERVER* s = lists_[n].get();
    g->cell_edit_end = [g, s](const Usual& value, bool accept) {
      if (accept && !s->EOF_()) {
        s->FIELDPUT(Usual("SCCODE"), Usual(std::string(code_text(code_value(rt::text_or_empty(value))))));
        s->COMMIT();
      }
      g->close_cell_editor();
      g->refresh();
      return true;
    };
  }
  ui::TBDIALOGWINDOW::POSTINIT();
}

bool MISSINGSCHWIN::PBUPDATE() {
  Ref<MISSINGSCHWIN> keep(this);
  std::vector<MissingSchedule> out;
  for (int n = 1; n <= 2; ++n)
    for (std::size_t i = 1; i <= list(n)->data().size(); ++i) {
      const Usual& v = list(n)->data()[i];
      if (!v.is_array() || v.as_array().size() < 4) continue;
      const Array& a = v.as_array();
      out.push_back({rt::text_or_empty(a[1]), code_value(rt::text_or_empty(a[2])),
                     static_cast<long>(rt::number_or_zero(a[3])), n == 1 ? 'O' : 'N'});
    }
  write_schedule_codes(MDIRPATH, out);
  DESTROY();
  return true;
}

bool MISSINGSCHWIN::PBEXIT() {
  DESTROY();
  return true;
}


// ============================================================ classes

const rt::ClassInfo& UPDATEOPBAL::klass() {
  auto cmd = [](bool (UPDATEOPBAL::*m)()) { return [m](rt::Object& o, Args) { return Usual((win(o).*m)()); }; };
  static const rt::ClassInfo c =
      rt::ClassInfo("UPDATEOPBAL", &ui::TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<UPDATEOPBAL>()); })
          .method("PBCHECKACCOUNT", cmd(&UPDATEOPBAL::PBCHECKACCOUNT))
          .method("PBUPDATE", cmd(&UPDATEOPBAL::PBUPDATE))
          .method("PBCHECKBAL", cmd(&UPDATEOPBAL::PBCHECKBAL))
          .method("PBUPDATEOP", cmd(&UPDATEOPBAL::PBUPDATEOP))
          .method("PBEXIT", cmd(&UPDATEOPBAL::PBEXIT))
          // The button of that name closes through the close-time update.
          .method("DESTROY", cmd(&UPDATEOPBAL::PBEXIT))
          .access("MDIR", [](rt::Object& o) { return Usual(win(o).MDIR); });
  return c;
}

const rt::ClassInfo& MISSINGSCHWIN::klass() {
  auto self = [](rt::Object& o) -> MISSINGSCHWIN& { return static_cast<MISSINGSCHWIN&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("MISSINGSCHWIN", &ui::TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<MISSINGSCHWIN>()); })
          .method("PBUPDATE", [self](rt::Object& o, Args) { return Usual(self(o).PBUPDATE()); })
          .method("PBEXIT", [self](rt::Object& o, Args) { return Usual(self(o).PBEXIT()); });
  return c;
}

void register_opbal_classes() {
  rt::register_class(UPDATEOPBAL::klass());
  rt::register_class(MISSINGSCHWIN::klass());
}

}  // namespace quim::accounting::yearend
