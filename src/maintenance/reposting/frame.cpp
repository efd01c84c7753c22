#include "maintenance/reposting/frame.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>

#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/masters/purmas.h"
#include "data/opened_table.h"
#include "data/periodlock.h"
#include "data/trnlog.h"
#include "inventory/cdamount.h"
#include "inventory/picklists.h"
#include "inventory/seriespick.h"
#include "inventory/taxengine.h"
#include "platform/gui/host.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "settings/sysconst.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/dialogs/progresswin.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/notelines.h"
#include "util/strings.h"

namespace quim::maintenance::reposting {

using rt::Date;
using rt::Symbol;
using rt::Usual;

// ---------------------------------------------------------------- series rows

std::vector<SeriesRow> series_rows(const rt::Array& list) {
  std::vector<SeriesRow> out;
  for (const Usual& r : list.items()) {
    if (!r.is_array() || r.as_array().size() < 1) continue;
    const rt::Array row = r.as_array();
    if (!row[1].is_string()) continue;
    SeriesRow s;
    s.code = util::trim(row[1].str());
    s.selected = row.size() < 2 || !row[2].is_logic() || row[2].as_logic();
    s.location = row.size() >= 3 && row[3].is_string() ? row[3].str() : std::string();
    out.push_back(std::move(s));
  }
  return out;
}

rt::Array series_array(const std::vector<SeriesRow>& rows) {
  rt::Array out;
  for (const SeriesRow& r : rows) out.add(Usual(rt::Array{Usual(r.code), Usual(r.selected), Usual(r.location)}));
  return out;
}

std::vector<std::string> selected_series(const rt::Array& list) {
  std::vector<std::string> out;
  for (const SeriesRow& r : series_rows(list)) {
    if (!r.selected || r.code.empty()) continue;
    bool seen = false;
    for (const std::string& c : out) seen = seen || c == r.code;
    if (!seen) out.push_back(r.code);
  }
  return out;
}

bool several_series() { return settings::has_sysconst() && settings::sysconst().MULTISERIES; }

// ---------------------------------------------------------------- dates and refusals

Date default_first_date() {
  const util::WorkingDates& wd = util::working_dates();
  const Date today = settings::global_date("CURRENTDATE", wd.CURRENTDATE);
  const Date lock = settings::global_date("LOCKDATE", wd.LOCKDATE);
  if (!lock.empty() && today < lock + 1) return lock + 1;
  return today;
}

Date company_end_date() { return settings::global_date("ENDFY", util::working_dates().ENDFY); }
Date financial_year_start() { return settings::global_date("STARTFY", util::working_dates().STARTFY); }
Date financial_year_end() { return settings::global_date("ENDFY", util::working_dates().ENDFY); }

RunLimits RunLimits::current() {
  RunLimits l;
  const data::PeriodLock p = data::current_period_lock();
  if (p.lock_used()) l.lock = p.lock;
  if (settings::has_sysconst()) l.history = settings::sysconst().HISTORYDT;
  return l;
}

RunRefusal check_run(Date from, Date to, std::size_t series_chosen, const RunLimits& limits) {
  if (from.empty() || to.empty()) return RunRefusal::EmptyDate;
  if (to < from) return RunRefusal::DatesReversed;
  if (!limits.lock.empty() && !(limits.lock < from)) return RunRefusal::OnOrBeforeLockDate;
  if (!limits.history.empty() && !(limits.history < from)) return RunRefusal::OnOrBeforeHistoryLock;
  if (series_chosen == 0) return RunRefusal::NoSeriesChosen;
  return RunRefusal::None;
}

std::string refusal_text(RunRefusal r, const RunLimits& limits) {
  switch (r) {
    case RunRefusal::None: return {};
    case RunRefusal::EmptyDate: return "Empty Date Not Allowed.";
    case RunRefusal::DatesReversed: return "Invalid Date Range. Date From is after UpTo.";
    case RunRefusal::OnOrBeforeLockDate: return "Invalid Date.  Date <= Data Lock Date " + limits.lock.dtoc() + ".";
    case RunRefusal::OnOrBeforeHistoryLock: return "Data Is Locked Till " + limits.history.dtoc();
    case RunRefusal::NoSeriesChosen: return "Select Series";
  }
  return {};
}

// ---------------------------------------------------------------- the run's journal

namespace {

std::string now_text() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &tm);
  return buf;
}

std::string user_text() {
  const Usual u = settings::global_value("CUSERCODE");
  std::string s = u.is_string() ? util::trim(u.str()) : std::string();
  return s.empty() ? std::string("-") : s;
}

std::string folder_with_slash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string RepairLog::path_in(std::string_view folder) {
  std::string f = os::native_path(std::string(folder));
  return folder_with_slash(f) + "REPAIR.LOG";
}

RepairLog::RepairLog(std::string run, std::string folder) : run_(std::move(run)) {
  if (folder.empty()) folder = rt::settings().default_dir;
  path_ = path_in(folder);
  note("started");
}

RepairLog::~RepairLog() {
  try {
    close();
  } catch (...) {
    // The journal's last line is lost; the run's own work is not.
  }
}

void RepairLog::write(std::string_view kind, std::string_view text) {
  std::string line = now_text() + " " + user_text() + " " + run_ + ": " + std::string(kind);
  if (!text.empty()) line += " " + std::string(text);
  line += "\r\n";
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  if (out) out.write(line.data(), static_cast<std::streamsize>(line.size()));
  if (out) out.flush();
  if (!out && failure_.empty()) failure_ = "The journal " + path_ + " could not be written.";
}

void RepairLog::changed(std::string_view document, std::string_view detail) {
  ++changed_;
  write("changed", std::string(document) + (detail.empty() ? "" : " - " + std::string(detail)));
}

void RepairLog::skipped(std::string_view document, std::string_view why) {
  ++skipped_;
  write("skipped", std::string(document) + " - " + std::string(why));
}

void RepairLog::refused(std::string_view what, std::string_view why) {
  ++refused_;
  write("refused", what.empty() ? std::string(why) : std::string(what) + " - " + std::string(why));
}

void RepairLog::note(std::string_view text) { write(text, {}); }

std::string RepairLog::counts_text() const {
  return std::to_string(changed_) + " changed, " + std::to_string(skipped_) + " skipped, " +
         std::to_string(refused_) + " refused";
}

std::string RepairLog::completed_text(long skipped, bool quitted) const {
  std::string text = "Completed";
  if (skipped > 0 || quitted || !failure_.empty()) {
    text += "\r\n" + counts_text() + (quitted ? " (stopped by the user)" : "");
    text += "\r\nSee " + path_;
    if (!failure_.empty()) text += "\r\n" + failure_;
  }
  return text;
}

void RepairLog::close(std::string_view trn_id, data::DBFSERVER* header, std::string_view range) {
  if (closed_) return;
  closed_ = true;
  write("ended", counts_text());
  if (!trn_id.empty() && !record_run(trn_id, header, range, changed_, skipped_) && failure_.empty())
    failure_ = "The run could not be recorded in the transaction log.";
}

bool record_run(std::string_view trn_id, data::DBFSERVER* header, std::string_view range, int changed, int skipped) {
  data::OpenedTable<data::TRNLOG> log({.optional = true, .quiet = true});
  if (log.missing()) return true;
  if (!log) return false;
  std::string prefix;
  if (header && header->USED()) prefix = util::trim(header->PCOMP());
  data::DBFSERVER& shown = header && header->USED() ? *header : static_cast<data::DBFSERVER&>(*log);
  if (&shown == &*log) log->GOBOTTOM(), log->SKIP(1);
  return log->UPDATELOG(shown, Usual(prefix + std::string(trn_id)), Usual(std::string(range)), Usual(long(changed)),
                        Usual(long(skipped)), Usual(0.0), Usual("R"));
}

// ---------------------------------------------------------------- one document's lock

DocumentLock::~DocumentLock() {
  try {
    release();
  } catch (...) {
    // The driver has reported the failed write; the locks went with it.
  }
}

bool DocumentLock::hold(data::DBFSERVER& table, std::int64_t recno) {
  if (!refusal_.empty()) return false;
  if (recno == 0) recno = table.RECNO();
  for (const Held& h : held_)
    if (h.table == &table && h.recno == recno) return true;
  if (!table.RLOCK(recno)) {
    refusal_ = "record " + std::to_string(recno) + " of " + table.CNAMEWITHOUTEXT() + " is locked by another station";
    return false;
  }
  held_.push_back({&table, recno});
  return true;
}

bool DocumentLock::hold_all(data::DBFSERVER& table, const std::vector<std::int64_t>& records) {
  for (std::int64_t r : records)
    if (!hold(table, r)) return false;
  return true;
}

void DocumentLock::release() {
  std::vector<Held> held;
  held.swap(held_);
  std::string first_error;
  for (auto it = held.rbegin(); it != held.rend(); ++it) {
    try {
      if (it->table->USED()) it->table->UNLOCK(it->recno);
    } catch (const rt::RuntimeError& e) {
      if (first_error.empty()) first_error = e.what();
    }
  }
  if (!first_error.empty()) {
    rt::ErrorInfo e;
    e.DESCRIPTION = first_error;
    e.OPERATION = "releasing a document's records";
    throw rt::RuntimeError(e);
  }
}

// ---------------------------------------------------------------- progress and Quit

namespace {
std::function<bool(long)>& stop_probe() {
  static std::function<bool(long)> p;
  return p;
}
}  // namespace

StopProbe::StopProbe(std::function<bool(long)> probe) { stop_probe() = std::move(probe); }
StopProbe::~StopProbe() { stop_probe() = nullptr; }

RunProgress::RunProgress(bool shown, rt::Ref<gui::Window> owner, std::string title) : title_(std::move(title)) {
  if (!shown || !gui::has_host()) return;
  window_ = rt::make_ref<ui::SCROLLBARPROCESS>();
  gui::Window::construct(*window_, std::move(owner));
  window_->SHOW(Usual(), Usual(), {}, {}, {}, {}, Usual(true));
  if (window_->destroyed()) window_ = nullptr;
  else window_->CAPTION(title_);
}

RunProgress::~RunProgress() {
  try {
    close();
  } catch (...) {
  }
}

void RunProgress::document(std::string_view caption, long done, long total) {
  if (!window_ || window_->destroyed()) return;
  window_->CAPTION(title_ + " " + std::string(caption));
  window_->UPDATEVALUE(Usual(done), Usual(total > 0 ? total : 1L), Usual(std::string(caption)));
}

bool RunProgress::quit_requested() {
  if (quitted_) return true;
  const long asked = asked_++;
  if (stop_probe() && stop_probe()(asked)) quitted_ = true;
  if (window_ && !window_->destroyed() && !window_->ISOK) quitted_ = true;
  return quitted_;
}

void RunProgress::close() {
  if (window_ && !window_->destroyed()) window_->DESTROY();
  window_ = nullptr;
}

// ---------------------------------------------------------------- small helpers

std::string zero_filled(long n) {
  std::string t = std::to_string(n);
  return t.size() >= 6 ? t : std::string(6 - t.size(), '0') + t;
}

std::string str6(long n) {
  std::string t = std::to_string(n);
  return t.size() >= 6 ? t : std::string(6 - t.size(), ' ') + t;
}

bool write_held(data::DBFSERVER& s, const std::function<void()>& fill) {
  data::RefusalWatch watch(s);
  fill();
  if (watch.refusal() || !s.COMMIT()) {
    s.REFRESH();
    return false;
  }
  return true;
}

void show_status(std::string_view text) {
  if (gui::has_host()) gui::host().status_text(text);
}

void show_progress(const std::function<void(const std::string&)>& row, const std::string& text) {
  if (row)
    row(text);
  else
    show_status(text);
}

std::string amount_text(double v) { return util::trim(util::TRANS(Usual(v), "9999999999.99")); }

std::string kind_letter(const Usual& kind, std::string_view fallback) {
  return kind.is_string() && !util::trim(kind.str()).empty() ? util::trim(kind.str()).substr(0, 1)
                                                             : std::string(fallback);
}

// ---------------------------------------------------------------- a document run

std::string document_key(std::string_view kind, std::string_view series, long number) {
  return std::string(kind) + data::accounting::padded(series, 1) + zero_filled(number);
}

std::vector<std::int64_t> document_lines(data::DBFSERVER& st, std::string_view kind, std::string_view series,
                                         long number) {
  using data::accounting::number_at;
  using data::accounting::padded;
  using data::accounting::text_at;
  std::vector<std::int64_t> lines;
  const std::string s = padded(series, 1);
  for (st.SEEK(Usual(document_key(kind, series, number)));
       !st.EOF_() && text_at(st, "STSR") == kind && static_cast<long>(number_at(st, "STSEQNO")) == number &&
       padded(text_at(st, "STSERIES"), 1) == s;
       st.SKIP(1))
    if (!st.DELETED()) lines.push_back(st.RECNO());
  return lines;
}

DocumentTables::DocumentTables(const char* header_table, const char* header_order)
    : header(data::create_table(Symbol(header_table), data::unopened()), accounting::open_in(header_order)),
      stock(accounting::open_in("ST_NO")),
      taxtype(accounting::open_in("TX_NO", data::Access::ReadOnly)),
      batches(data::create_table(Symbol("BATCH"), data::unopened()),
              accounting::open_in("BH_PB", data::Access::ReadOnly)) {
  const auto named = [](const std::string& table, const std::string& why) {
    return "The table " + table + " could not be opened. " + why;
  };
  if (!header)
    failure = named(header_table, header.failure());
  else if (!stock)
    failure = named("STOCK", stock.failure());
  else if (!taxtype)
    failure = named("TAXTYPE", taxtype.failure());
  else if (!batches)
    failure = named("BATCH", batches.failure());
}

std::vector<std::int64_t> hold_document(DocumentLock& lock, data::DBFSERVER& header, std::int64_t recno,
                                        data::DBFSERVER& stock, std::string_view kind, std::string_view series,
                                        long number) {
  lock.hold(header, recno);
  const std::vector<std::int64_t> lines = document_lines(stock, kind, series, number);
  lock.hold_all(stock, lines);
  header.GOTO(recno);
  return lines;
}

bool line_takes_date(data::DBFSERVER& st, Date date) {
  return data::accounting::number_at(st, "STOSEQNO") == 0 && data::accounting::date_at(st, "STDATE") != date;
}

bool restamp_lines(data::DBFSERVER& st, const std::vector<std::int64_t>& lines, Date date) {
  bool written = true;
  for (std::int64_t line : lines) {
    st.GOTO(line);
    written = write_held(st, [&] { st.FIELDPUT(Usual("STDATE"), Usual(date)); }) && written;
  }
  return written;
}

std::string imbalance_refusal(const std::vector<double>& amounts) {
  double sum = 0;
  for (double a : amounts) sum += accounting::round2(a);
  const double left = accounting::round2(sum);
  if (money::is_zero(left)) return {};
  return "its voucher does not balance (" + amount_text(left) + " left over); the old voucher stays";
}

std::vector<std::pair<std::string, double>> adjusted_notes(data::inventory::CRDRDTLSERVER* notes,
                                                           inventory::VXTAXSYSTEM& tax, data::DBFSERVER& taxtypes,
                                                           data::DBFSERVER& batches, std::string_view kind,
                                                           long number, std::string_view series,
                                                           data::inventory::PMINFO& method, int option) {
  std::vector<std::pair<std::string, double>> out;
  if (!notes || !notes->USED()) return out;
  static inventory::NoteAmountServices fallback;
  util::NoteServices& services = util::note_services() ? *util::note_services() : fallback;
  struct Into final : util::NoteTaxSummary {
    explicit Into(inventory::VXTAXSYSTEM& t) : tax(t) {}
    void CCALCITVALUE(std::string_view code, const util::CDAMTINFO& amounts) override {
      tax.CCALCITVALUE(code, amounts);
    }
    inventory::VXTAXSYSTEM& tax;
  } into(tax);
  rt::Array lines;
  notes->CDTOTAXSYSINVOICE(&into, nullptr, Usual(rt::Ref<rt::Object>(&taxtypes)), Usual(rt::Ref<rt::Object>(&batches)),
                           kind, number, Usual(rt::Ref<rt::Object>(&method)), option, lines, series, services);
  for (const Usual& row : lines.items()) {
    if (!row.is_array() || row.as_array().size() < 2) continue;
    const rt::Array r = row.as_array();
    out.emplace_back(r[1].is_string() ? r[1].str() : std::string(), data::inventory::number_of(r[2]));
  }
  return out;
}

bool run_document(const std::function<void()>& work, std::string& error) {
  try {
    work();
    return true;
  } catch (const rt::RuntimeError& e) {
    error = e.what();
    return false;
  }
}

// ---------------------------------------------------------------- the task

RepostTask::RepostTask() = default;

RepostTask::~RepostTask() = default;

void RepostTask::tell(std::string_view caption, std::string_view text) const {
  if (LDIRECTFLAG || !gui::has_host()) return;
  util::info_box(caption, text);
}

bool RepostTask::PBSERIES(const Usual& window) {
  MSRARRAY = rt::Array{};
  MSRRNGARRAY = rt::Array{};
  inventory::PickWindow w = inventory::titled_window(several_series(), "Series List");
  w.origin = Usual(rt::Array{Usual(OPARAMWIN ? long(OPARAMWIN->size().width) : 0L), Usual(0L)});
  w.rows = 50;
  if (window.is_object())
    if (auto* win = dynamic_cast<gui::Window*>(window.as_object().get())) w.owner = rt::Ref<gui::Window>(win);
  if (!w.owner && OPARAMWIN) w.owner = rt::Ref<gui::Window>(OPARAMWIN.get());
  inventory::GETSERIESLIST(MSRARRAY, MSRRNGARRAY, false, w, series_kind());
  // A company with one series and no series table works in its default series.
  if (!several_series() && MSRRNGARRAY.size() == 0) {
    const std::string d = settings::has_sysconst() ? util::trim(settings::sysconst().DEFAULTSSR) : std::string();
    choose_series(d.empty() ? std::string("A") : d);
  }
  return true;
}

void RepostTask::choose_series(const std::string& code) {
  MSRARRAY.add(Usual(rt::Array{Usual(code)}));
  MSRRNGARRAY.add(Usual(rt::Array{Usual(code), Usual(true), Usual("01")}));
}

void RepostTask::begin_document_window(const Usual& kind, std::string_view fallback, int to_col) {
  LDIRECTFLAG = false;
  MSR = kind_letter(kind, fallback);
  IDATE = default_first_date();
  LDATE = company_end_date();
  begin_window(2, to_col);
  if (several_series()) add_series_button();
}

void RepostTask::begin_year_window(const Usual& owner) {
  if (owner.is_object())
    if (auto* w = dynamic_cast<gui::Window*>(owner.as_object().get())) set_owner(rt::Ref<gui::Window>(w));
  LDIRECTFLAG = false;
  IDATE = financial_year_start();
  LDATE = financial_year_end();
}

std::string RepostTask::range_text() const { return "from " + IDATE.dtoc() + " to " + LDATE.dtoc(); }

bool RepostTask::close_document_run(RepairLog& log, const DocumentRunResult& result, std::string& why) {
  log.close(class_info().name().name(), nullptr, IDATE.dtos() + "-" + LDATE.dtos());
  if (!result) {
    why = result.stopped;
    return false;
  }
  tell("Information", log.completed_text(result.skipped, result.quitted));
  return true;
}

void RepostTask::take_direct_range(const Usual& from, const Usual& to, const Usual& series) {
  IDATE = from.is_date() ? from.as_date() : rt::Date();
  LDATE = to.is_date() ? to.as_date() : rt::Date();
  LDIRECTFLAG = true;
  if (series.is_string() && !util::trim(series.str()).empty()) choose_series(util::trim(series.str()));
}

bool RepostTask::UPDATEPARAM() {
  rt::Ref<rt::Object> keep(this);
  last_refusal_.clear();
  if (OPARAMWIN) {
    const Usual from = OPARAMWIN->GETPARAMVALUE(Symbol("IDATE"));
    const Usual to = OPARAMWIN->GETPARAMVALUE(Symbol("LDATE"));
    IDATE = from.is_date() ? from.as_date() : Date();
    LDATE = to.is_date() ? to.as_date() : Date();
    if (uses_series() && !several_series()) PBSERIES(Usual(rt::Ref<rt::Object>(OPARAMWIN.get())));
  }
  const RunLimits limits = RunLimits::current();
  const std::size_t chosen = uses_series() ? chosen_series().size() : 1;
  std::string why = refusal_text(check_run(IDATE, LDATE, chosen, limits), limits);
  if (why.empty()) why = extra_refusal();
  if (!why.empty()) {
    last_refusal_ = why;
    if (LDIRECTFLAG) {
      RepairLog log(run_name());
      log.refused(IDATE.dtoc() + " - " + LDATE.dtoc(), why);
    } else if (gui::has_host()) {
      util::error_box(why);
    }
    return false;
  }
  std::string stopped;
  const bool ran = run(stopped);
  clear_status();
  if (!ran) {
    last_refusal_ = stopped;
    if (!LDIRECTFLAG && gui::has_host() && !stopped.empty()) util::error_box(stopped);
    return false;
  }
  return true;
}

void RepostTask::begin_window(int from_col, int to_col, int to_row) {
  OPARAMWIN = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*OPARAMWIN, owner_);
  const Usual edit(Symbol("TBSINGLELINEEDIT")), dates(Symbol("TBDATESLE"));
  const Usual spec(rt::Ref<rt::Object>(rt::make_ref<data::DATEFS>()));
  OPARAMWIN->ADDPARAM(1L, long(from_col), "Date From ", 10L, Symbol("IDATE"), 10L, Usual(IDATE), spec, edit, {}, {},
                      {}, dates);
  OPARAMWIN->ADDPARAM(long(to_row), long(to_col), "UpTo      ", 5L, Symbol("LDATE"), 10L, Usual(LDATE),
                      Usual(rt::Ref<rt::Object>(rt::make_ref<data::DATEFS>())), edit, {}, {}, {}, dates);
}

void RepostTask::add_series_button() {
  OPARAMWIN->ADDPARAM(2L, 2L, "&Series...", 11L, Symbol("PBSERIES"), 0L, {}, {}, Symbol("TBPUSHBUTTON"), {}, {}, {},
                      {}, Usual(", Series"));
}

void RepostTask::add_fixed_text(std::string_view name, std::string_view text, int row, int col, int width) {
  OPARAMWIN->ADDPARAM(long(row), long(col), std::string(text), long(width), Symbol(std::string(name)), 0L, {}, {},
                      Symbol("TBFIXEDTEXT"));
}

bool RepostTask::show_window(std::string_view caption) {
  rt::Ref<rt::Object> keep(this);
  OPARAMWIN->DRAWPARAM(Usual(std::string(caption)), Usual(rt::Array{Usual(0L), Usual(0L)}), Usual(keep), Usual(true));
  if (OPARAMWIN->destroyed()) return false;
  const bool ok = OPARAMWIN->SHOW(Usual());
  // The window no longer calls the task back; the task keeps its values.
  OPARAMWIN->OCALLBACKOBJECT = nullptr;
  return ok;
}

void RepostTask::set_row_text(std::string_view name, std::string_view text) {
  if (!OPARAMWIN || OPARAMWIN->destroyed()) return;
  if (gui::Control* c = OPARAMWIN->GETCONTROL(Symbol(std::string(name)))) c->set_caption(text);
}

void RepostTask::clear_status() {
  if (gui::has_host()) gui::host().status_text("");
}

rt::ClassInfo&& with_task_members(rt::ClassInfo&& c) {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> RepostTask& { return static_cast<RepostTask&>(o); };
  return std::move(c)
      .method("PBSERIES", [self](rt::Object& o, Args a) { return Usual(self(o).PBSERIES(rt::arg(a, 0))); })
      .method("UPDATEPARAM", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEPARAM()); })
      .ivar(
          "MSR", [](rt::Object& o) { return Usual(static_cast<RepostTask&>(o).MSR); },
          [self](rt::Object& o, const Usual& v) { self(o).MSR = v.is_string() ? v.str() : std::string(); })
      .ivar(
          "IDATE", [](rt::Object& o) { return Usual(static_cast<RepostTask&>(o).IDATE); },
          [self](rt::Object& o, const Usual& v) { self(o).IDATE = v.is_date() ? v.as_date() : Date(); })
      .ivar(
          "LDATE", [](rt::Object& o) { return Usual(static_cast<RepostTask&>(o).LDATE); },
          [self](rt::Object& o, const Usual& v) { self(o).LDATE = v.is_date() ? v.as_date() : Date(); })
      .ivar(
          "LDIRECTFLAG", [](rt::Object& o) { return Usual(static_cast<RepostTask&>(o).LDIRECTFLAG); },
          [self](rt::Object& o, const Usual& v) { self(o).LDIRECTFLAG = v.is_logic() && v.as_logic(); })
      .ivar(
          "MSRRNGARRAY", [](rt::Object& o) { return Usual(static_cast<RepostTask&>(o).MSRRNGARRAY); },
          [self](rt::Object& o, const Usual& v) { self(o).MSRRNGARRAY = v.is_array() ? v.as_array() : rt::Array{}; })
      .ivar(
          "MSRARRAY", [](rt::Object& o) { return Usual(static_cast<RepostTask&>(o).MSRARRAY); },
          [self](rt::Object& o, const Usual& v) { self(o).MSRARRAY = v.is_array() ? v.as_array() : rt::Array{}; });
}

Usual launch_task(gui::Window* owner, std::string_view cls, bool direct, std::vector<Usual> show_args,
                  std::vector<Usual> direct_args, std::string_view caption) {
  rt::Ref<rt::Object> task = rt::create_object(Symbol(std::string(cls)));
  if (!task) {
    if (gui::has_host())
      util::info_box("Not Available", "\"" + std::string(caption) + "\" is not available in this version.");
    return Usual(false);
  }
  if (auto* t = dynamic_cast<RepostTask*>(task.get())) t->set_owner(rt::Ref<gui::Window>(owner));
  if (direct) return task->send(Symbol("PBOK"), direct_args);
  return task->send(Symbol("SHOW"), show_args);
}

}  // namespace quim::maintenance::reposting
