#include "accounting/yearend/outstanding.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "accounting/billlinks.h"
#include "accounting/lookups.h"
#include "accounting/postingtools.h"
#include "accounting/yearend/opbal_common.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/fieldspecs.h"
#include "platform/runtime/symbol.h"
#include "settings/globalvalues.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/dialogs/paramwindow.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::accounting::yearend {

using data::accounting::date_at;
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

std::string five(long n) {
  char b[16];
  std::snprintf(b, sizeof b, "%05ld", n % 100000);
  return b;
}

std::string carried_number(std::string_view voucher) {
  const std::string v = padded(voucher, 6);
  return " " + v.substr(1);
}

// The lines of a bill-wise account that a run replaces: those carried
// before (a number beginning with a blank) up to the year's first day.
std::vector<std::int64_t> earlier_lines(data::DBFSERVER& ledger, const std::string& code, Date first_day,
                                        bool* linked) {
  std::vector<std::int64_t> out;
  for (ledger.SEEK(Usual(code)); !ledger.EOF_(); ledger.SKIP(1)) {
    if (padded(text_at(ledger, "GLACISNO"), 7) != code) break;
    if (date_at(ledger, "GLDATE") > first_day) break;
    if (padded(text_at(ledger, "GLVHNO"), 6)[0] != ' ') continue;
    out.push_back(ledger.RECNO());
    if (linked && (number_at(ledger, "GLLINK") != 0 || number_at(ledger, "GLLINKED") != 0)) *linked = true;
  }
  return out;
}

// The schedule codes of the current company, by number.
std::map<long, std::string> codes_of(data::DBFSERVER& schedules) {
  std::map<long, std::string> out;
  for (schedules.GOTOP(); !schedules.EOF_(); schedules.SKIP(1))
    out[static_cast<long>(number_at(schedules, "SCISNO"))] = util::trim(text_at(schedules, "SCCODE"));
  return out;
}

struct BillAccount {
  std::string code;
  double closing = 0;  // the previous year's ACCURBAL
  bool bill_wise = false;
};

}  // namespace

// ============================================================ the rules

bool series_selected(std::string_view series, std::string_view selected) {
  const std::string s = util::trim(series);
  if (s.empty()) return false;
  std::size_t at = 0;
  const std::string text(selected);
  while (at < text.size()) {
    const std::size_t slash = text.find('/', at);
    const std::string piece = util::trim(text.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
    if (piece == s) return true;
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  return false;
}

CarryPlan plan_account_bills(double closing, const std::vector<SourceLine>& lines, Date last_day,
                             std::string_view selected) {
  CarryPlan plan;
  const double eps = money::kTolerance;
  double balance = closing;
  std::size_t i = 0;
  // Lines of the new year are no part of the old year's balance.
  for (; i < lines.size() && lines[i].date > last_day; ++i) balance -= lines[i].amount;
  balance = round2(balance);
  const bool debit = balance < 0;
  for (; i < lines.size() && std::fabs(balance) > eps; ++i) {
    const SourceLine& l = lines[i];
    const double pending = round2(l.amount + l.link + l.linked - l.cheque_adjustment);
    if (!series_selected(l.series, selected) || std::fabs(pending) <= eps) continue;
    double allotted;
    if (debit && pending < 0)
      allotted = -std::min(std::fabs(balance), std::fabs(pending));
    else if (!debit && pending >= 0)
      allotted = std::min(std::fabs(balance), std::fabs(pending));
    else
      allotted = pending;
    balance = round2(balance - allotted);
    plan.bills.emplace_back(i, round2(allotted));
  }
  if (!plan.bills.empty() && std::fabs(balance) > eps) {
    plan.balancing = true;
    plan.balancing_amount = balance;
  }
  return plan;
}

bool outstanding_carried_before(const std::vector<std::string>& offered) {
  Table ledger = open_year_table("GRLEDGER", {}, "GL_SR", data::Access::ReadOnly);
  if (!ledger) return false;
  auto hit = [&](const std::string& series) {
    ledger->SEEK(Usual(padded(series, 3) + " "), Usual(true));
    if (ledger->EOF_()) return false;
    const std::string v = padded(text_at(*ledger, "GLVHNO"), 6);
    return v[0] == ' ' && !util::trim(text_at(*ledger, "GLVTSERIES")).empty() &&
           std::atol(util::trim(v).c_str()) > 0;
  };
  for (const std::string& s : offered)
    if (hit(s)) return true;
  return hit("OD ");
}

OutstandingResult import_outstanding(const OutstandingRun& run) {
  OutstandingResult out;
  auto say = [&](const std::string& t) {
    if (run.progress) run.progress(t);
  };
  const Date last_day = run.first_day - 1;
  // Balancing lines of the previous year are never carried as bills.
  std::string selected;
  {
    std::size_t at = 0;
    while (at < run.selected.size()) {
      const std::size_t slash = run.selected.find('/', at);
      const std::string piece =
          util::trim(run.selected.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
      if (!piece.empty() && piece != "OD") selected += piece + "/";
      if (slash == std::string::npos) break;
      at = slash + 1;
    }
  }
  Table old_ledger = open_year_table("GRLEDGER", run.old_folder, "GL_AC", data::Access::ReadOnly);
  Table old_accounts = open_year_table("ACCOUNT", run.old_folder, "AC_SR", data::Access::ReadOnly);
  Table old_links = open_year_table("LINK", run.old_folder, "LINKD_SR", data::Access::ReadOnly, true);
  Table old_parts = open_year_table("GLPART", run.old_folder, "GP_SR", data::Access::ReadOnly, true);
  Table accounts = open_year_table("ACCOUNT", {}, "AC_SR");
  Table schedules = open_year_table("SCHEDULE", {}, "SC_SR", data::Access::ReadOnly);
  data::OpenedTable<data::accounting::GRLEDGER> ledger{[] {
    data::OpenAs how;
    how.order = Usual("GL_AC");
    how.quiet = true;
    return how;
  }()};
  if (!old_ledger || !old_accounts || !accounts || !schedules || !ledger) {
    out.stopped = true;
    util::error_box("Import Outstanding: a table could not be opened.\r\n" + old_ledger.failure() +
                    old_accounts.failure() + accounts.failure() + schedules.failure() + ledger.failure());
    return out;
  }
  const std::map<long, std::string> codes = codes_of(*schedules);

  // The accounts that take part, and the lines a run replaces.
  std::vector<BillAccount> taking;
  bool linked = false;
  std::vector<std::int64_t> to_delete;
  for (accounts->GOTOP(); !accounts->EOF_(); accounts->SKIP(1)) {
    const auto it = codes.find(static_cast<long>(number_at(*accounts, "ACSCISNO")));
    if (it == codes.end() || it->second != "B") continue;
    const std::string code = padded(text_at(*accounts, "ACISNO"), 7);
    if (!old_accounts->SEEK(Usual(code))) continue;
    BillAccount a{code, number_at(*old_accounts, "ACCURBAL"), number_at(*accounts, "ACCREDITDY") > 0};
    if (a.bill_wise)
      for (std::int64_t r : earlier_lines(*ledger, code, run.first_day, &linked)) to_delete.push_back(r);
    taking.push_back(std::move(a));
  }
  if (linked && run.confirm_linked && !run.confirm_linked()) {
    out.stopped = true;
    return out;
  }

  // The links of the lines to go, then the lines with their narrations.
  for (std::int64_t r : to_delete) {
    ledger->GOTO(r);
    const std::string series = padded(text_at(*ledger, "GLVTSERIES"), 3), voucher = padded(text_at(*ledger, "GLVHNO"), 6),
                      line = padded(text_at(*ledger, "GLISNO"), 2);
    if (number_at(*ledger, "GLLINK") != 0 || number_at(*ledger, "GLLINKED") != 0) DELLINKS(series, voucher, line);
    ledger->GOTO(r);
    if (ledger->RECLOCK()) {
      ledger->DELETEWITHPART(false);
      ledger->COMMITANDUNLOCK();
      ++out.removed;
    }
  }

  long counter = 1;
  for (const BillAccount& a : taking) {
    // The opening balance.
    if (accounts->SEEK(Usual(a.code)) && accounts->RECLOCK()) {
      const double old = number_at(*accounts, "ACOPBAL");
      accounts->FIELDPUT(Usual("ACOPBAL"), Usual(round2(a.closing)));
      accounts->FIELDPUT(Usual("ACCURBAL"), Usual(round2(number_at(*accounts, "ACCURBAL") - old + a.closing)));
      if (accounts->COMMITANDUNLOCK()) ++out.balances;
    } else {
      out.held.push_back(util::trim(a.code));
    }
    if (!a.bill_wise) continue;
    old_accounts->SEEK(Usual(a.code));
    say(util::rtrim(text_at(*old_accounts, "ACNAME")));

    // The account's lines of the previous year, newest first.
    std::vector<SourceLine> lines;
    std::string after = a.code;
    after.back() = static_cast<char>(static_cast<unsigned char>(after.back()) + 1);
    old_ledger->SEEK(Usual(after), Usual(true));
    if (old_ledger->EOF_())
      old_ledger->GOBOTTOM();
    else
      old_ledger->SKIP(-1);
    for (; !old_ledger->BOF() && !old_ledger->EOF_(); old_ledger->SKIP(-1)) {
      if (padded(text_at(*old_ledger, "GLACISNO"), 7) != a.code) break;
      SourceLine l;
      l.series = padded(text_at(*old_ledger, "GLVTSERIES"), 3);
      l.voucher = padded(text_at(*old_ledger, "GLVHNO"), 6);
      l.line = padded(text_at(*old_ledger, "GLISNO"), 2);
      l.date = date_at(*old_ledger, "GLDATE");
      l.due = date_at(*old_ledger, "GLDUEDATE");
      l.amount = number_at(*old_ledger, "GLAMOUNT");
      l.link = number_at(*old_ledger, "GLLINK");
      l.linked = number_at(*old_ledger, "GLLINKED");
      l.reference = text_at(*old_ledger, "GLREFVNO");
      if (old_links) {
        const std::string key = l.series + l.voucher + l.line;
        for (old_links->SEEK(Usual(key)); !old_links->EOF_(); old_links->SKIP(1)) {
          if (padded(text_at(*old_links, "LINKEDGLSR"), 3) + padded(text_at(*old_links, "LINKEDGLVN"), 6) +
                  padded(text_at(*old_links, "LINKEDGLIS"), 2) !=
              key)
            break;
          const std::string own = util::trim(text_at(*old_links, "LINKGLSR"));
          const double amount = std::fabs(number_at(*old_links, "LINKAMOUNT"));
          if (own == "Rp") l.cheque_adjustment += amount;
          if (own == "Ip") l.cheque_adjustment -= amount;
        }
      }
      lines.push_back(std::move(l));
    }
    const CarryPlan plan = plan_account_bills(a.closing, lines, last_day, selected);
    for (const auto& [index, amount] : plan.bills) {
      const SourceLine& l = lines[index];
      const std::string voucher = carried_number(l.voucher);
      const std::string line = GETGLISNO(l.date, util::trim(l.line).empty() ? std::string("\x7f\x7f") : l.line);
      std::string narration;
      if (old_parts) {
        const std::string key = l.series + l.voucher;
        for (old_parts->SEEK(Usual(key + l.line)); !old_parts->EOF_(); old_parts->SKIP(1)) {
          if (padded(text_at(*old_parts, "GPVTSERIES"), 3) + padded(text_at(*old_parts, "GPVHNO"), 6) +
                  padded(text_at(*old_parts, "GPISNO"), 2) != key + l.line)
            break;
          narration += text_at(*old_parts, "GPPART");
        }
        if (util::trim(narration).empty())
          for (old_parts->SEEK(Usual(key + "  ")); !old_parts->EOF_(); old_parts->SKIP(1)) {
            if (padded(text_at(*old_parts, "GPVTSERIES"), 3) + padded(text_at(*old_parts, "GPVHNO"), 6) +
                    padded(text_at(*old_parts, "GPISNO"), 2) != key + "  ")
              break;
            narration += text_at(*old_parts, "GPPART");
          }
      }
      if (ledger->UPDATERECORD(true, l.series, voucher, line, l.date, a.code, amount, util::trim(narration),
                               l.reference, l.due))
        ++out.bills;
    }
    if (plan.balancing) {
      const std::string voucher = " " + five(counter++);
      if (ledger->UPDATERECORD(true, "OD ", voucher, "\x80\x80", last_day, a.code, plan.balancing_amount,
                               "On A/c Opening Balance", "", last_day))
        ++out.balancing;
    }
  }
  mark_balances_changed();
  return out;
}

// ============================================================ the window

namespace {

const char* const kRunText =
    "This Process Will Import\r\nOutstanding from Last Year\r\nIt Will take Quiet some time.\r\nDo you want to Continue";

}  // namespace

bool IMPORTACOUTSTANDING::SHOW(Ref<gui::Window> owner) {
  Ref<IMPORTACOUTSTANDING> keep(this);
  OWNER = owner;
  OPARAMWINDOW = new_source_window(owner);
  const Usual text10(Ref<rt::Object>(rt::make_ref<data::CHARACTERFS>(10L)));
  const Usual text40(Ref<rt::Object>(rt::make_ref<data::CHARACTERFS>(40L)));
  OPARAMWINDOW->ADDPARAM(1, 2, "Source Company :", 18, Symbol("MCOMPANY"), 40, Usual(MCOMPANY), text10,
                         Symbol("TBCOMBOBOX"), Usual(previous_year_items(false)));
  OPARAMWINDOW->ADDPARAM(2, 2, "Source Directory :", 18, Symbol("CDIR"), 40, Usual(std::string()), text40);
  OPARAMWINDOW->ADDPARAM(3, 2, "Use Option System->Facilities->Export Import ", 55, Symbol("CCAPTION"), 55, {}, {},
                         Symbol("TBFIXEDTEXT"));
  OPARAMWINDOW->ADDPARAM(4, 2, "Customer and Supplier OutStanding ", 55, Symbol("CCAPTION1"), 55, {}, {},
                         Symbol("TBFIXEDTEXT"));
  return show_source_window(OPARAMWINDOW, "Import Outstanding", *this);
}

bool IMPORTACOUTSTANDING::POSTINIT(ui::ParamWindowBase* w) {
  MOLDDIR.clear();
  if (!w) return true;
  if (gui::Control* d = w->GETCONTROL(Symbol("CDIR"))) d->set_enabled(false);
  return true;
}

bool IMPORTACOUTSTANDING::EDITFOCUSCHANGE(ui::ParamWindowBase* w, gui::Control* c, bool got_focus) {
  const std::string code = left_source_box(w, c, got_focus);
  if (code.empty()) return true;
  const std::optional<CompanyRow> row = company_by_code(code);
  MOLDDIR = row ? row->folder : std::string();
  if (gui::Control* d = w->GETCONTROL(Symbol("CDIR"))) d->set_value(Usual(MOLDDIR));
  auto refuse = [&](const char* caption, const char* text) {
    MOLDDIR.clear();
    return refuse_source(w, c, nullptr, caption, text);
  };
  if (!folder_has_file(MOLDDIR, "ACCOUNT.DBF")) return refuse("Run Installation", kNoDatabaseText);
  const std::optional<CompanyRow> current = current_company_row();
  if (current && rt::upper_ascii(current->code) == rt::upper_ascii(row->code))
    return refuse("Source Company", "Select Another Company");
  return true;
}

bool IMPORTACOUTSTANDING::UPDATEPARAM(ui::ParamWindowBase* w) {
  Ref<IMPORTACOUTSTANDING> keep(this);
  if (!source_confirmed(w, MCOMPANY, [&](gui::Control* box) { return EDITFOCUSCHANGE(w, box, false); })) return false;
  START();
  return true;
}

bool IMPORTACOUTSTANDING::START() {
  Ref<IMPORTACOUTSTANDING> keep(this);
  gui::Window* owner = OPARAMWINDOW ? static_cast<gui::Window*>(OPARAMWINDOW.get()) : OWNER.get();
  if (MOLDDIR.empty()) return false;
  if (!ui::boxes::yes_no(owner, "Import Outstanding", kRunText)) return false;
  const Date first = settings::global_date("STARTFY", util::working_dates().STARTFY);
  std::string selected;
  Array items;
  PickWindow pick;
  pick.owner = OWNER;
  if (OPARAMWINDOW) pick.origin = Usual(Array{Usual(static_cast<std::int64_t>(OPARAMWINDOW->size().width)), Usual(0L)});
  if (!GETVTSERIES(selected, items, SeriesList{}, pick)) selected.clear();
  std::vector<std::string> offered;
  for (std::size_t i = 1; i <= items.size(); ++i)
    if (items[i].is_array() && items[i].as_array().size() >= 1)
      offered.push_back(padded(rt::text_or_empty(items[i].as_array()[1]), 3));
  if (outstanding_carried_before(offered) &&
      !ui::boxes::yes_no(owner, "Import Outstanding", "Outstanding Already Transferred\r\nDo you want to Re-Import it ?"))
    return false;
  OutstandingRun run;
  run.old_folder = MOLDDIR;
  run.selected = selected;
  run.first_day = first;
  run.confirm_linked = [owner] {
    return ui::boxes::yes_no(owner, "Linked Bills", "Opening bills already adjusted will be deleted. Continue ?");
  };
  gui::Control* line = OPARAMWINDOW ? OPARAMWINDOW->GETCONTROL(Symbol("CCAPTION")) : nullptr;
  run.progress = [line](const std::string& t) {
    if (line) line->set_caption(t);
  };
  const OutstandingResult r = import_outstanding(run);
  if (r.stopped) return false;
  // The links of what was deleted and carried are reposted.
  repost_links();
  if (!r.held.empty()) {
    std::string t = "These accounts were in use at another station and kept their opening balance:";
    for (std::size_t i = 0; i < r.held.size() && i < 10; ++i) t += "\r\n" + r.held[i];
    util::error_box(t);
  }
  return true;
}

bool run_import_outstanding(gui::Window& shell) {
  auto t = rt::make_ref<IMPORTACOUTSTANDING>();
  t->SHOW(Ref<gui::Window>(&shell));
  return true;
}

const rt::ClassInfo& IMPORTACOUTSTANDING::klass() {
  static const rt::ClassInfo c = with_source_window_members<IMPORTACOUTSTANDING>(
      rt::ClassInfo("IMPORTACOUTSTANDING")
          .factory([] { return Ref<rt::Object>(rt::make_ref<IMPORTACOUTSTANDING>()); })
          .method("START", [](rt::Object& o, Args) { return Usual(static_cast<IMPORTACOUTSTANDING&>(o).START()); }));
  return c;
}

void register_outstanding_classes() { rt::register_class(IMPORTACOUTSTANDING::klass()); }

}  // namespace quim::accounting::yearend
