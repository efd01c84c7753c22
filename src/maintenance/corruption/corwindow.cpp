#include "maintenance/corruption/corwindow.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "accounting/billlinks.h"
#include "accounting/ledgerpost.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/opened_table.h"
#include "maintenance/corruption/removal.h"
#include "maintenance/repairs/repair_run.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/window.h"
#include "maintenance/reposting/frame.h"
#include "settings/constants.h"
#include "settings/dialogs/settingsdlg.h"
#include "settings/params.h"
#include "settings/sysconst.h"
#include "ui/dialogs/selectwin.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::maintenance::corruption {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

const gui::DialogTemplate& corruption_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const gui::ControlTemplate controls[] = {
      {"TBPUSHBUTTON", "PBFILES", "S&elect Files", {8, 0, 56, 16}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBSELECT", "&Select", {112, 251, 34, 15}, 0, 0, -1, bold},
      {"TBBROWSER", "CORBROWSER", "", {4, 18, 496, 229}},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {380, 251, 34, 15}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBOK", "&Remove Corruption", {296, 251, 80, 15}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBDESELECTALL", "&Deselect All", {244, 251, 51, 15}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBINVERTALL", "&Invert All", {196, 251, 46, 15}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBSELECTALL", "Select &All", {148, 251, 46, 15}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"CorWindow", 504, 270, ui::dialog_font(), "DataWindow Caption", controls};
  return t;
}

Usual field_row(const char* name, const char* type, long len, long dec) {
  return Usual(Array{Usual(name), Usual(type), Usual(len), Usual(dec)});
}

Array findings_structure() {
  return Array{field_row("Selected", "L", 1, 0), field_row("TABLE", "C", 10, 0),  field_row("CODE1", "C", 10, 0),
               field_row("NAME1", "C", 40, 0),   field_row("REMARK", "C", 100, 0), field_row("RECNO", "N", 10, 0)};
}

Array findings_columns() {
  auto col = [](const char* caption, const char* field, long width) {
    return Usual(Array{Usual(caption), Usual(Symbol(field)), Usual(width)});
  };
  return Array{col("", "SELECTED", 3),      col("File Name", "TABLE", 10), col("Code", "CODE1", 10),
               col("Name", "NAME1", 25),   col("Remarks", "REMARK", 40),  col("", "RECNO", 0)};
}

std::string record_label(std::string_view table, std::int64_t recno) {
  return std::string(table) + " record " + std::to_string(recno);
}

// The record as the journal names it: table, record, code and remark.
std::string journal_name(const CorruptRow& r) {
  std::string s = record_label(r.TABLE, r.RECNO);
  if (!util::trim(r.CODE1).empty()) s += " (" + util::trim(r.CODE1) + ")";
  return s;
}

bool unchanged_value(const Usual& now, const Usual& seen) {
  if (now.is_string() && seen.is_string()) return util::rtrim(now.as_string()) == util::rtrim(seen.as_string());
  if (now.is_number() && seen.is_number()) return now.as_double() == seen.as_double();
  if (now.is_date() && seen.is_date()) return now.as_date() == seen.as_date();
  if (now.is_logic() && seen.is_logic()) return now.as_logic() == seen.as_logic();
  return now.is_nil() && seen.is_nil();
}

// One flagged ledger line removed alone: its amount off its account's
// balance, its bill links, then the line with its narration. Nothing is
// changed when a step before the deletion cannot be done.
void remove_ledger_line(data::accounting::GRLEDGER& ledger, data::accounting::ACCOUNT& accounts,
                        const CorruptRow& row, reposting::RepairLog& log, RemovalSummary& out) {
  using data::accounting::number_at;
  using data::accounting::padded;
  using data::accounting::text_at;
  const std::string name = journal_name(row);
  auto leave = [&](const std::string& why) {
    out.left.push_back(record_label(row.TABLE, row.RECNO) + ": " + why);
    log.skipped(name, why);
  };
  if (row.RECNO < 1 || row.RECNO > ledger.LASTREC()) return leave("no longer in the table");
  ledger.GOTO(row.RECNO);
  if (ledger.DELETED()) return;  // removed already
  if (!ledger.RLOCK(row.RECNO)) return leave("locked by another station");
  struct Unlock {
    data::accounting::GRLEDGER& g;
    std::int64_t r;
    ~Unlock() {
      try {
        if (g.USED()) g.UNLOCK(r);
      } catch (...) {
      }
    }
  } unlock{ledger, row.RECNO};
  ledger.GOTO(row.RECNO);
  if (ledger.DELETED()) return;
  for (const auto& [field, value] : row.key)
    if (ledger.FIELDPOS(Usual(field)) > 0 && !unchanged_value(ledger.FIELDGET(Usual(field)), value))
      return leave("changed since the check");

  const std::string series = padded(text_at(ledger, "GLVTSERIES"), 3);
  const std::string number = padded(text_at(ledger, "GLVHNO"), 6);
  const std::string item = padded(text_at(ledger, "GLISNO"), 2);
  const std::string account = padded(text_at(ledger, "GLACISNO"), 7);
  const double amount = number_at(ledger, "GLAMOUNT");
  if (util::trim(account).empty() || !accounts.SEEK(Usual(account)) || accounts.EOF_()) {
    const std::string why = "its account " + util::trim(account) +
                            " does not exist, so its amount cannot be taken off a balance; the line was kept";
    out.refused.push_back(record_label(row.TABLE, row.RECNO) + ": " + why);
    log.refused(name, why);
    return;
  }
  if (!accounts.post_to_balance(account, -amount)) return leave("account " + util::trim(account) + " is in use");
  if (accounting::Posted p = accounting::DELLINKS(series, number, item, &ledger); !p) {
    accounts.post_to_balance(account, amount);
    return leave("its bill links could not be removed: " + p.reason);
  }
  ledger.GOTO(row.RECNO);
  ledger.DELETEWITHPART(false);
  if (!ledger.COMMIT()) {
    accounts.post_to_balance(account, amount);
    return leave("the line could not be deleted");
  }
  ++out.deleted;
  log.changed(name, "ledger line removed; " + util::trim(account) + " balance changed by " +
                        util::trim(util::TRANS(Usual(-amount), "9999999999.99")));
}

}  // namespace

const std::vector<OfferedTable>& offered_tables() {
  static const std::vector<OfferedTable> t = {
      {"PRODUCT", "Checking Corruption in Product , Please Wait...."},
      {"BATCH", "Checking Corruption in Batch , Please Wait...."},
      {"CUSTOMER", "Checking Corruption in Customer , Please Wait...."},
      {"SUPPLIER", "Checking Corruption in Supplier , Please Wait...."},
      {"STOCK", "Checking Corruption in Stock , Please Wait...."},
      {"CRDRDTL", "Checking Corruption in CrdrDtl , Please Wait...."},
      {"CR2DTL", "Checking Corruption in Cr2Dtl , Please Wait...."},
      {"CRDRHDR", "Checking Corruption in Crdrhdr , Please Wait...."},
      {"CR2HDR", "Checking Corruption in Cr2hdr , Please Wait...."},
      {"CMHDR", "Checking Corruption in cmhdr , Please Wait...."},
      {"SIHDR", "Checking Corruption in Sihdr , Please Wait...."},
      {"TOHDR", "Checking Corruption in Tohdr, Please Wait...."},
      {"SI2HDR", "Checking Corruption in Si2hdr , Please Wait...."},
      {"PIHDR", "Checking Corruption in Pihdr , Please Wait...."},
      {"TIHDR", "Checking Corruption in Tihdr , Please Wait...."},
      {"PKHDR", "Checking Corruption in Pkhdr , Please Wait...."},
      {"PACKING", "Checking Corruption in Packing , Please Wait...."},
      {"CHLNHDR", "Checking Corruption in Chlnhdr , Please Wait...."},
      {"ACCOUNT", "Checking Corruption in Account , Please Wait...."},
      {"GRLEDGER", "Checking Corruption in Grledger , Please Wait...."},
      {"VHEADER", "Checking Corruption in Vheader , Please Wait...."},
  };
  return t;
}

FileChoice file_choice() {
  const bool several = settings::has_sysconst() && settings::sysconst().MULTIPCOMP;
  const std::string pc = several ? util::trim(settings::current_principal_code()) : std::string();
  FileChoice c;
  for (const OfferedTable& t : offered_tables()) {
    c.display.add(Usual(Array{Usual(pc + t.name)}));
    c.ranges.add(Usual(Array{Usual(std::string(t.name)), Usual(true), Usual(pc)}));
  }
  return c;
}

std::vector<std::string> ticked_names(const Array& ranges) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i <= ranges.size(); ++i) {
    const Usual& r = ranges[i];
    if (!r.is_array() || r.as_array().size() < 2) continue;
    const Array row = r.as_array();
    if (row[2].is_logic() && row[2].as_logic() && row[1].is_string()) out.push_back(util::trim(row[1].as_string()));
  }
  return out;
}

CorruptRows scan_tables(const std::vector<std::string>& names,
                        const std::function<void(std::string_view)>& status) {
  CorruptRows rows;
  const Masters masters = load_masters();
  for (const OfferedTable& t : offered_tables()) {
    if (std::find(names.begin(), names.end(), t.name) == names.end()) continue;
    if (status) status(t.status);
    std::string text;  // the report text is not kept here
    check_table(t.name, masters, text, rows);
  }
  return rows;
}

RemovalSummary remove_ticked(const CorruptRows& rows, reposting::RepairLog& log) {
  RemovalSummary out;
  // The tables in the order their rows come; EXBATCH rows are found again
  // by the batch check, which reads that table too.
  std::vector<std::string> tables;
  for (const CorruptRow& r : rows)
    if (r.SELECTED && std::find(tables.begin(), tables.end(), r.TABLE) == tables.end()) tables.push_back(r.TABLE);
  if (tables.empty()) return out;

  const Masters masters = load_masters();
  std::map<std::string, std::set<std::int64_t>> flagged;  // by TABLE, as the check finds them now
  std::set<std::string> checked;
  for (const std::string& t : tables) {
    const std::string check = t == "EXBATCH" ? "BATCH" : t;
    if (!checked.insert(check).second) continue;
    CorruptRows again;
    std::string text;
    check_table(check, masters, text, again);
    for (const CorruptRow& r : again) flagged[r.TABLE].insert(r.RECNO);
  }

  for (const std::string& t : tables) {
    std::vector<const CorruptRow*> mine;
    for (const CorruptRow& r : rows) {
      if (!r.SELECTED || r.TABLE != t) continue;
      if (!flagged[t].count(r.RECNO)) {
        out.left.push_back(record_label(t, r.RECNO) + ": no longer found faulty by the check");
        log.skipped(journal_name(r), "no longer found faulty by the check");
        continue;
      }
      mine.push_back(&r);
    }
    if (mine.empty()) continue;

    if (t == "GRLEDGER") {
      data::OpenAs ledger_how, account_how;
      ledger_how.order = Usual(0);
      account_how.order = Usual("AC_SR");
      data::OpenedTable<data::accounting::GRLEDGER> ledger(ledger_how);
      data::OpenedTable<data::accounting::ACCOUNT> accounts(account_how);
      if (!ledger || !accounts) {
        for (const CorruptRow* r : mine) {
          out.left.push_back(record_label(t, r->RECNO) + ": the ledger or the accounts could not be opened");
          log.skipped(journal_name(*r), "the ledger or the accounts could not be opened");
        }
        continue;
      }
      for (const CorruptRow* r : mine) remove_ledger_line(*ledger, *accounts, *r, log, out);
      continue;
    }

    std::vector<RemovalRow> removal;
    for (const CorruptRow* r : mine) removal.push_back({true, r->RECNO, r->key});
    const RemovalResult result = remove_corrupt_records(t, removal);
    if (!result.refused.empty()) {
      for (const CorruptRow* r : mine) {
        out.left.push_back(record_label(t, r->RECNO) + ": " + result.refused);
        log.skipped(journal_name(*r), result.refused);
      }
      continue;
    }
    const std::set<std::int64_t> removed(result.removed.begin(), result.removed.end());
    for (const CorruptRow* r : mine)
      if (removed.count(r->RECNO)) log.changed(journal_name(*r), "marked deleted: " + r->REMARK);
    for (const LeftRecord& l : result.left) {
      out.left.push_back(record_label(t, l.record) + ": " + l.reason);
      log.skipped(record_label(t, l.record), l.reason);
    }
    out.deleted += result.deleted;
  }
  return out;
}

std::string removal_text(const RemovalSummary& s) {
  std::string text;
  if (s.deleted == 0 && s.left.empty() && s.refused.empty()) return "No record was ticked; nothing was removed.";
  text = std::to_string(s.deleted) + (s.deleted == 1 ? " record was removed." : " records were removed.");
  if (!s.left.empty()) {
    text += "\r\n\r\nLeft as they are:";
    for (const std::string& l : s.left) text += "\r\n" + l;
  }
  if (!s.refused.empty()) {
    text += "\r\n\r\nRefused:";
    for (const std::string& l : s.refused) text += "\r\n" + l;
  }
  return text;
}

// ============================================================ the window

CORWINDOW::CORWINDOW() = default;
CORWINDOW::~CORWINDOW() = default;

void CORWINDOW::INIT() {
  ui::build_template(*this, corruption_template(), [](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass == "TBBROWSER") return rt::make_ref<ui::TBBROWSER>(t.name);
    return {};
  });
  if (ui::TBBROWSER* g = browser()) g->INIT(*this);
  set_caption("DataWindow Caption");
}

void CORWINDOW::POSTINIT() { ui::TBDATAWINDOW::POSTINIT(); }

ui::TBBROWSER* CORWINDOW::browser() const { return dynamic_cast<ui::TBBROWSER*>(control(Symbol("CORBROWSER"))); }

bool CORWINDOW::take_company() {
  if (alone_) return true;
  auto alone = std::make_unique<repairs::CompanyAlone>();
  if (!alone->ok()) return false;
  alone_ = std::move(alone);
  return true;
}

void CORWINDOW::SHOW() {
  Ref<CORWINDOW> keep(this);
  if (!take_company()) {
    DESTROY();
    return;
  }
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
}

void CORWINDOW::DESTROY() {
  Ref<CORWINDOW> keep(this);
  if (ui::TBBROWSER* g = browser()) g->USEWITHFS({});
  server_ = {};
  alone_.reset();  // the node table shared again
  ui::TBDATAWINDOW::DESTROY();
}

bool CORWINDOW::pick_files(std::string_view caption, bool shown) {
  FileChoice c = file_choice();
  auto w = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*w, Ref<gui::Window>(this));
  // Beside this window's right edge: measured from the window once it is on
  // the screen, else from the place it will take there.
  const gui::Point from = shown ? gui::Point{0, 0} : origin();
  const Usual origin(Array{Usual(std::int64_t{from.x + size().width}), Usual(std::int64_t{from.y})});
  if (!w->SHOW(Usual(), Usual(c.display), Usual(c.ranges), Usual(std::string(caption)), origin)) return false;
  FILELISTARRAY = c.display;
  FILELISTRNGARRAY = c.ranges;
  return true;
}

void CORWINDOW::scan_and_show() {
  Ref<CORWINDOW> keep(this);
  rows_ = scan_tables(ticked_names(FILELISTRNGARRAY), [](std::string_view s) { repairs::status_line(s); });
  repairs::status_line("");
  RECARRAY = Array();
  for (const CorruptRow& r : rows_) RECARRAY.add(Usual(r.as_array()));
  server_ = rt::make_ref<ui::BARRAYSERVER>(findings_structure());
  server_->USE(RECARRAY);
  server_->GOTOP();
  if (ui::TBBROWSER* g = browser()) {
    g->USEWITHFS(Ref<util::TableServer>(server_.get()), {}, {}, {}, Usual(findings_columns()));
    // The one column the user changes: drawn as ticks.
    for (std::size_t i = 0; i < g->columns().size(); ++i)
      if (g->columns()[i].field == Symbol("SELECTED")) g->column(i).ticks = true;
    g->go_top();
    g->refresh();
    set_focus(g);
  }
  if (rows_.empty()) {
    util::info_box("Information", "No Corruption Found");
    DESTROY();
  }
}

void CORWINDOW::PBFILES() {
  Ref<CORWINDOW> keep(this);
  pick_files("Select Files ", true);
  if (!destroyed()) scan_and_show();
}

void CORWINDOW::refresh(bool keep_row) {
  ui::TBBROWSER* g = browser();
  if (!g) return;
  if (keep_row) {
    g->refresh();
  } else {
    g->refresh();
  }
}

void CORWINDOW::flip(long n) {
  if (n < 1 || static_cast<std::size_t>(n) > RECARRAY.size() || !RECARRAY[static_cast<std::size_t>(n)].is_array())
    return;
  Array row = RECARRAY[static_cast<std::size_t>(n)].as_array();
  const bool now = !(row[1].is_logic() && row[1].as_logic());
  row[1] = Usual(now);
  if (static_cast<std::size_t>(n) <= rows_.size()) rows_[static_cast<std::size_t>(n) - 1].SELECTED = now;
}

void CORWINDOW::PBSELECT() {
  if (!server_ || server_->RECCOUNT() < 1) return;
  const std::int64_t n = server_->RECNO();
  if (n == 0) return;
  flip(static_cast<long>(n));
  refresh(true);
}

void CORWINDOW::PBSELECTALL() {
  for (std::size_t i = 1; i <= RECARRAY.size(); ++i)
    if (RECARRAY[i].is_array()) RECARRAY[i].as_array()[1] = Usual(true);
  for (CorruptRow& r : rows_) r.SELECTED = true;
  refresh(false);
}

void CORWINDOW::PBDESELECTALL() {
  for (std::size_t i = 1; i <= RECARRAY.size(); ++i)
    if (RECARRAY[i].is_array()) RECARRAY[i].as_array()[1] = Usual(false);
  for (CorruptRow& r : rows_) r.SELECTED = false;
  refresh(false);
}

void CORWINDOW::PBINVERTALL() {
  for (std::size_t i = 1; i <= RECARRAY.size(); ++i) flip(static_cast<long>(i));
  refresh(false);
}

void CORWINDOW::PBOK() {
  Ref<CORWINDOW> keep(this);
  if (rows_.empty()) return;
  repairs::status_line("Removeing Corruption , Please Wait....");
  reposting::RepairLog log("Corruption Removal");
  const RemovalSummary s = remove_ticked(rows_, log);
  log.close("CORWINDOW");
  repairs::status_line("");
  std::string text = removal_text(s);
  if (!log.failure().empty()) text += "\r\n\r\n" + log.failure();
  util::info_box("Corruption Removal", text);
}

void CORWINDOW::PBEXIT() { DESTROY(); }

void CORWINDOW::on_cell_event(const gui::Event& e) {
  Ref<CORWINDOW> keep(this);
  ui::TBDATAWINDOW::on_cell_event(e);
  if (destroyed() || e.control != browser()) return;
  // The tick column is the one the user may change, by a click on it; a
  // double click elsewhere on the row does the same.
  if (e.kind == gui::EventKind::CellClick && e.column == 1) PBSELECT();
  if (e.kind == gui::EventKind::CellDoubleClick && e.column != 1) PBSELECT();
}

void CORWINDOW::on_key_up(const gui::Event& e) {
  Ref<CORWINDOW> keep(this);
  ui::TBDATAWINDOW::on_key_up(e);
  if (destroyed()) return;
  if (e.key == 27 && !(e.modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt))) DESTROY();
}

void CORRUPTIONHANDLER::SHOW() {
  Ref<CORRUPTIONHANDLER> keep(this);
  if (!take_company()) {
    DESTROY();
    return;
  }
  // The list comes before the window: the window is placed first, so that
  // the list opens beside where it will be, not at the screen's edge.
  SHOWINCENTER();
  if (!pick_files("File List", false)) {
    DESTROY();
    return;
  }
  RUN();
}

void CORRUPTIONHANDLER::RUN() {
  Ref<CORRUPTIONHANDLER> keep(this);
  scan_and_show();
  if (destroyed()) return;
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
}

void CORRUPTIONHANDLER::PBOK() {
  Ref<CORRUPTIONHANDLER> keep(this);
  const bool ticked = std::any_of(findings().begin(), findings().end(), [](const CorruptRow& r) { return r.SELECTED; });
  if (ticked && !may_remove_) {
    may_remove_ = ui::CHECKPASSWORD(Ref<gui::Window>(this));
    if (!may_remove_ || destroyed()) return;
  }
  CORWINDOW::PBOK();
}

const rt::ClassInfo& CORWINDOW::klass() {
  auto self = [](rt::Object& o) -> CORWINDOW& { return static_cast<CORWINDOW&>(o); };
  auto button = [self](void (CORWINDOW::*m)()) {
    return [self, m](rt::Object& o, Args) {
      (self(o).*m)();
      return Usual(true);
    };
  };
  static const rt::ClassInfo c = rt::ClassInfo("CORWINDOW", &ui::TBDATAWINDOW::klass())
                                     .factory([] { return Ref<rt::Object>(rt::make_ref<CORWINDOW>()); })
                                     .method("PBFILES", button(&CORWINDOW::PBFILES))
                                     .method("PBSELECT", button(&CORWINDOW::PBSELECT))
                                     .method("CELLDOUBLECLICK", button(&CORWINDOW::PBSELECT))
                                     .method("PBSELECTALL", button(&CORWINDOW::PBSELECTALL))
                                     .method("PBDESELECTALL", button(&CORWINDOW::PBDESELECTALL))
                                     .method("PBINVERTALL", button(&CORWINDOW::PBINVERTALL))
                                     .method("PBOK", button(&CORWINDOW::PBOK))
                                     .method("PBEXIT", button(&CORWINDOW::PBEXIT));
  return c;
}

const rt::ClassInfo& CORRUPTIONHANDLER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("CORRUPTIONHANDLER", &CORWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<CORRUPTIONHANDLER>()); })
          .method("RUN", [](rt::Object& o, Args) {
            static_cast<CORRUPTIONHANDLER&>(o).RUN();
            return Usual(true);
          });
  return c;
}

void register_corruption_windows() {
  rt::register_class(CORWINDOW::klass());
  rt::register_class(CORRUPTIONHANDLER::klass());
}

}  // namespace quim::maintenance::corruption
