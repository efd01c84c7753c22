#include "accounting/receivables/intnotecalc.h"

#include <cmath>
#include <optional>
#include <set>

#include "accounting/lookups.h"
#include "accounting/masters/lookupfields.h"
#include "accounting/postingtools.h"
#include "accounting/receivables/intnotelist.h"
#include "accounting/receivables/intnoterules.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "settings/globalvalues.h"
#include "ui/browse/table.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/windows/dlgtemplate.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/savedparams.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::receivables {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using gui::ControlTemplate;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const std::string kSecondLine{'\x80', '\x81'};

std::set<std::string> series_codes(std::string_view chosen) {
  std::set<std::string> out;
  std::size_t start = 0;
  while (start <= chosen.size()) {
    const std::size_t slash = chosen.find('/', start);
    const std::string code = util::trim(chosen.substr(start, slash == std::string_view::npos ? chosen.npos : slash - start));
    if (!code.empty()) out.insert(code);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return out;
}

// GETRECDAMT: what the bill had received before the date, money received
// counting positive.
double received_before(data::DBFSERVER& links, data::DBFSERVER& ledger, const std::string& bill, Date date) {
  double total = 0;
  auto dated_before = [&](const std::string& key) {
    if (!ledger.SEEK(Usual(key))) return false;
    const Date d = date_at(ledger, "GLDATE");
    return !d.empty() && d < date;
  };
  links.SETORDER(Usual("LINKD_SR"));
  for (bool found = links.SEEK(Usual(bill)); found && !links.EOF_(); links.SKIP()) {
    if (text_at(links, "LINKEDGLSR") + text_at(links, "LINKEDGLVN") + text_at(links, "LINKEDGLIS") != bill) break;
    if (dated_before(text_at(links, "LINKGLSR") + text_at(links, "LINKGLVN") + text_at(links, "LINKGLIS")))
      total -= number_at(links, "LINKAMOUNT");
  }
  links.SETORDER(Usual("LINK_SR"));
  for (bool found = links.SEEK(Usual(bill)); found && !links.EOF_(); links.SKIP()) {
    if (text_at(links, "LINKGLSR") + text_at(links, "LINKGLVN") + text_at(links, "LINKGLIS") != bill) break;
    if (dated_before(text_at(links, "LINKEDGLSR") + text_at(links, "LINKEDGLVN") + text_at(links, "LINKEDGLIS")))
      total += number_at(links, "LINKAMOUNT");
  }
  return total;
}

data::OpenedTable<data::DBFSERVER> open_plain(const char* table, const char* order, data::Access access) {
  return data::OpenedTable<data::DBFSERVER>(data::create_table(Symbol(table), data::unopened()),
                                            open_in(order, access));
}

}  // namespace

std::string interest_run_refusal(const InterestRun& run) {
  if (series_codes(run.series).empty()) return "Series Empty";
  if (!run.from.empty() && !run.upto.empty() && run.from > run.upto) return "Invalid Date Range";
  if (run.from.empty() || run.upto.empty()) return "Invalid Date Range";
  return {};
}

InterestOutcome collect_interest_rows(const InterestRun& run) {
  InterestOutcome out;
  if (out.reason = interest_run_refusal(run); !out.reason.empty()) return out;
  const std::set<std::string> codes = series_codes(run.series);

  data::OpenedTable<data::accounting::GRLEDGER> walk(open_in("GL_DV", data::Access::ReadOnly));
  data::OpenedTable<data::DBFSERVER> lines = open_plain("GRLEDGER", "GL_SR", data::Access::ReadOnly);
  data::OpenedTable<data::DBFSERVER> links = open_plain("LINK", "LINK_SR", data::Access::ReadOnly);
  data::OpenedTable<data::DBFSERVER> paid = open_plain("LINK", "LINK_SR", data::Access::ReadOnly);
  data::OpenedTable<data::DBFSERVER> rows = open_plain("INTCRDR", "RCPTNO", data::Access::Shared);
  for (auto* t : {static_cast<data::DBFSERVER*>(walk.get()), lines.get(), links.get(), paid.get(), rows.get()})
    if (!t || !t->USED()) {
      out.reason = "The ledger, link or interest table could not be opened.";
      return out;
    }

  for (bool more = walk->SEEK(Usual(run.from.dtos()), Usual(true)) || !walk->EOF_(); more && !walk->EOF_();
       more = walk->SKIP()) {
    data::accounting::GRLEDGER& r = *walk;
    const Date receipt_date = date_at(r, "GLDATE");
    if (receipt_date > run.upto) break;
    const std::string series = text_at(r, "GLVTSERIES");
    if (!codes.count(util::trim(series))) continue;
    // Of each receipt only its second line is followed.
    if (text_at(r, "GLISNO") != kSecondLine) continue;
    const std::string voucher = text_at(r, "GLVHNO");
    const std::string receipt_key = series + voucher + text_at(r, "GLISNO");
    const std::string receipt_no = padded(series, 3) + padded(voucher, 6);
    const std::string customer = text_at(r, "GLACISNO");
    std::optional<std::string> narration;

    for (bool found = links->SEEK(Usual(receipt_key)); found && !links->EOF_(); links->SKIP()) {
      if (text_at(*links, "LINKGLSR") + text_at(*links, "LINKGLVN") + text_at(*links, "LINKGLIS") != receipt_key)
        break;
      // Each link starts from nothing: one without its bill line is skipped.
      const std::string bill_key =
          text_at(*links, "LINKEDGLSR") + text_at(*links, "LINKEDGLVN") + text_at(*links, "LINKEDGLIS");
      if (util::trim(text_at(*links, "LINKEDGLSR")).empty() || !lines->SEEK(Usual(bill_key))) continue;
      const Date bill_date = date_at(*lines, "GLDATE");
      Date due_date = date_at(*lines, "GLDUEDATE");
      if (due_date.empty()) due_date = bill_date;
      const std::string bill_no = padded(text_at(*lines, "GLVTSERIES"), 3) + padded(text_at(*lines, "GLVHNO"), 6);
      const double bill_amount = std::fabs(number_at(*lines, "GLAMOUNT"));
      if (!(bill_amount > run.threshold)) continue;
      const double received = std::fabs(number_at(*links, "LINKAMOUNT"));

      if (!narration) narration = r.GLNARRATION();
      ChequeReference cheque;
      if (util::rtrim(series) == "Rc") {
        cheque = cheque_from_narration(*narration);
      } else {
        cheque.number = text_at(r, "GLREFVNO");
        cheque.date = date_at(r, "GLDUEDATE");
      }

      rows->SETORDER(Usual("RCPTNO"));
      if (rows->SEEK(Usual(receipt_no + bill_no + bill_date.dtos()))) continue;

      // The payment date and what was still due on the bill.
      double still_due = 0;
      long late = 0;
      Date counted_from;
      rows->SETORDER(Usual("INVNO"));
      const std::string bill_row = padded(customer, 7) + bill_no + bill_date.dtos();
      if (!rows->SEEK(Usual(bill_row), Usual(), true)) {
        counted_from = cheque.date.empty() ? receipt_date : cheque.date;
        late = static_cast<long>(counted_from - due_date);
        if (late > 0) still_due = bill_amount - received_before(*paid, *lines, bill_key, receipt_date);
      } else {
        still_due = number_at(*rows, "DUEAMT") - number_at(*rows, "RECDAMT");
        Date earlier = date_at(*rows, "CHQDT");
        if (earlier.empty()) earlier = date_at(*rows, "RCPTDT");
        late = static_cast<long>(receipt_date - earlier);
        due_date = earlier;
        counted_from = receipt_date;
      }
      if (!(late > 0 && counted_from - bill_date > 1)) continue;

      // The entry number is drawn and the row appended under the file lock.
      if (!rows->FLOCK()) {
        out.reason = "Interest table is in use by another user";
        return out;
      }
      util::PreservedServer keep(*rows);
      rows->SETORDER(Usual("ENTRYNO"));
      long entry = 1;
      if (rows->GOBOTTOM() && !rows->EOF_()) entry = static_cast<long>(number_at(*rows, "ENTRYNO")) + 1;
      const bool appended = rows->APPEND();
      if (appended) {
        auto put = [&](const char* f, const Usual& v) { rows->FIELDPUT(Usual(f), v); };
        put("ENTRYNO", Usual(static_cast<double>(entry)));
        put("RCPTNO", Usual(receipt_no));
        put("RCPTDT", Usual(receipt_date));
        put("ACISNO", Usual(customer));
        put("INVNO", Usual(bill_no));
        put("INVDT", Usual(bill_date));
        put("DUEDT", Usual(due_date));
        put("NETAMT", Usual(bill_amount));
        put("RECDAMT", Usual(received));
        put("DUEAMT", Usual(round2(still_due)));
        put("CHQNO", Usual(cheque.number));
        put("CHQDT", Usual(cheque.date));
        put("LTPDAYS", Usual(static_cast<double>(late)));
        put("INTRATE", Usual(run.rate));
        put("INTAMT", Usual(CALCINTAMT(still_due, late, run.rate)));
        put("CREATE", Usual(false));
        put("CRDRNO", Usual(std::string(kUndecided)));
      }
      rows->COMMITANDUNLOCK();
      if (!appended) {
        out.reason = "A row could not be added to the interest table.";
        return out;
      }
      ++out.added;
    }
  }
  return out;
}

// ============================================================ the window

namespace {

const gui::DialogTemplate& window_template() {
  namespace tpl = gui::tpl;
  static const ControlTemplate controls[] = {
      {"TBGROUPBOX", "ODCGROUPBOX1", "Receipt Date", {5, 2, 176, 29}},
      {"TBFIXEDTEXT", "ODCDATEFROM", "From", {7, 12, 21, 13}},
      {"TBDATESLE", "MDATEFROM", "", {32, 11, 48, 13}, 0, 10, -1, nullptr, {}, {}, nullptr, "Date Range"},
      {"TBFIXEDTEXT", "ODCDATEUPTO", "UpTo", {84, 11, 24, 13}},
      {"TBDATESLE", "MDATEUPTO", "", {114, 11, 48, 13}, 0, 10, -1, nullptr, {}, {}, nullptr, "Date Range"},
      {"TBFIXEDTEXT", "ODCFIXEDTEXT1", "Collect Debit Note For", {4, 37, 74, 12}},
      {"TBPUSHBUTTON", "PBSERIES", "&Series", {96, 35, 86, 13}},
      {"TBFIXEDTEXT", "ODCFIXEDTEXT2", "Select Debit Note Voucher", {4, 52, 89, 13}},
      {"TBSINGLELINEEDIT", "MVHVTSERIES", "", {96, 51, 29, 13}, tpl::Disabled | tpl::UpperCase, 3, -1, nullptr, {},
       {}, nullptr, "Voucher Type (Voucher Entry)"},
      {"EVNTYPENAMESLE", "MVHVTNAME", "", {129, 51, 153, 13}, tpl::UpperCase, 20, -1, nullptr, {}, {}, nullptr,
       "Voucher Type (Voucher Entry)"},
      {"TBFIXEDTEXT", "ODCFIXEDTEXT3", "Consider Due Amount  >", {3, 70, 89, 12}},
      {"TBSINGLELINEEDIT", "CONDUEAMT", "", {96, 68, 52, 13}, 0, 13},
      {"TBFIXEDTEXT", "ODCFIXEDTEXT4", "Interest Rate (Annually)", {151, 68, 77, 13}},
      {"TBSINGLELINEEDIT", "MINTRATE", "", {229, 67, 53, 12}, 0, 5},
      {"TBPUSHBUTTON", "PBOK", "&Ok", {222, 82, 60, 14}},
  };
  static const gui::DialogTemplate t{"IntCrDrWin", 285, 99, ui::dialog_font(), "Interest Debit Note", controls};
  return t;
}

const char* caption_of(std::string_view name) {
  if (name == "MDATEFROM") return "From";
  if (name == "MDATEUPTO") return "UpTo";
  if (name == "MVHVTSERIES" || name == "MVHVTNAME") return "Debit Note Voucher";
  if (name == "CONDUEAMT") return "Consider Due Amount";
  if (name == "MINTRATE") return "Interest Rate (Annually)";
  return "";
}

Ref<gui::Control> make_control(const ControlTemplate& t) {
  if (t.klass == "TBFIXEDTEXT" || t.klass == "TBGROUPBOX" || t.klass == "TBPUSHBUTTON") return {};
  Ref<gui::Control> c;
  if (t.klass == "EVNTYPENAMESLE") c = masters::make_lookup_field(t.klass, t.name);
  if (!c) {
    ControlTemplate plain = t;
    if (t.klass != "TBDATESLE") plain.klass = "TBSINGLELINEEDIT";
    c = ui::make_template_control(plain);
  }
  auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get());
  if (e && t.name == "CONDUEAMT") e->FIELDSPEC(rt::make_ref<data::NUMERIC13_2>());
  if (e && t.name == "MINTRATE") e->FIELDSPEC(rt::make_ref<data::NUMERIC5_2>());
  if (e && t.name == "MVHVTSERIES") e->FIELDSPEC(rt::make_ref<data::CHARACTERFS>(3));
  if (e && (t.styles & gui::tpl::UpperCase)) e->set_upper_case(true);
  if (c) c->set_caption(caption_of(t.name));
  return c;
}

double number_in(const Usual& v) {
  if (v.is_number()) return v.as_double();
  if (v.is_string()) return std::atof(util::trim(v.str()).c_str());
  return 0;
}

rt::Ref<gui::Window> shell_window() {
  if (auto& m = ui::framework_services().main_window)
    if (rt::Object* o = m()) return rt::Ref<gui::Window>(dynamic_cast<gui::Window*>(o));
  return {};
}

}  // namespace

Usual INTCRDRWIN::value(const char* name) const { return ui::control_value(*this, name); }
void INTCRDRWIN::value(const char* name, const Usual& v) { ui::set_control_value(*this, name, v); }

void INTCRDRWIN::INIT() {
  ui::build_template(*this, window_template(), make_control);
  set_caption("Interest Debit Note");
}

void INTCRDRWIN::POSTINIT() {
  const Usual names[] = {Usual(Symbol("MVTSERIES")), Usual(Symbol("MVTTYPE")), Usual(Symbol("MCONDUEAMT")),
                         Usual(Symbol("MINTRATE"))};
  util::RESTPARAMSOFCLASSUSER(*this, "INTCRDR.REP", names);
  const util::WorkingDates& d = util::working_dates();
  const Date today = d.CURRENTDATE.empty() ? Date::today() : d.CURRENTDATE;
  value("MDATEFROM", Usual(d.STARTFY.empty() ? today : d.STARTFY));
  value("MDATEUPTO", Usual(today));
  double rate = MINTRATE;
  if (rate == 0) rate = number_in(settings::global_value("INTRATE"));
  value("MINTRATE", Usual(rate));
  value("CONDUEAMT", Usual(MCONDUEAMT != 0 ? MCONDUEAMT : 100.0));
  const std::string type = padded(MVTTYPE, 3);
  value("MVHVTSERIES", Usual(type));
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MVHVTNAME")))) {
    f->CREATETABLE({}, {}, true);
    f->TBFILTER(Usual("Empty(VTWBLOCK)"));
    f->RETURNVALUE(Usual(type));
  }
  ui::TBDATAWINDOW::POSTINIT();
}

void INTCRDRWIN::SHOW() {
  SHOWINCENTER();
  ui::TBDATAWINDOW::SHOW();
}

void INTCRDRWIN::DESTROY() {
  Ref<INTCRDRWIN> keep(this);
  ui::TBDATAWINDOW::DESTROY();
}

void INTCRDRWIN::take_voucher_type() {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MVHVTNAME"))))
    value("MVHVTSERIES", Usual(padded(rt::text_or_empty(f->RETURNVALUE()), 3)));
}

void INTCRDRWIN::on_focus_lost(gui::Control& c) {
  ui::TBDATAWINDOW::on_focus_lost(c);
  if (c.name() == Symbol("MVHVTNAME")) take_voucher_type();
}

void INTCRDRWIN::on_key_up(const gui::Event& e) {
  ui::TBDATAWINDOW::on_key_up(e);
  if (e.key == 27 && (e.modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt)) == 0 && !destroyed()) DESTROY();
}

bool INTCRDRWIN::PBSERIES() {
  Ref<INTCRDRWIN> keep(this);
  std::string chosen = MVTSERIES;
  rt::Array rows;
  PickWindow where;
  where.origin = Usual(rt::Array{Usual(0L), Usual(0L)});
  where.owner = Ref<gui::Window>(this);
  if (GETVTSERIES(chosen, rows, SeriesList{}, where)) {
    MVTSERIES = chosen;
    MVTSRRNGARRAY = rows;
  }
  return true;
}

bool INTCRDRWIN::PBOK() {
  Ref<INTCRDRWIN> keep(this);
  take_voucher_type();
  InterestRun run;
  run.from = rt::date_or_empty(value("MDATEFROM"));
  run.upto = rt::date_or_empty(value("MDATEUPTO"));
  run.series = MVTSERIES;
  run.threshold = number_in(value("CONDUEAMT"));
  run.rate = number_in(value("MINTRATE"));
  if (std::string why = interest_run_refusal(run); !why.empty()) {
    util::error_box(why);
    if (gui::Control* c = control(Symbol(why == "Series Empty" ? "PBSERIES" : "MDATEFROM"))) set_focus(c);
    return false;
  }
  const InterestOutcome done = collect_interest_rows(run);
  if (!done.reason.empty()) {
    util::error_box(done.reason);
    return false;
  }
  MVTTYPE = rt::text_or_empty(value("MVHVTSERIES"));
  MCONDUEAMT = run.threshold;
  MINTRATE = run.rate;
  const Usual saved[] = {Usual(MVTSERIES), Usual(MVTTYPE), Usual(MCONDUEAMT), Usual(MINTRATE)};
  util::SAVEPARAMSUSER("INTCRDR.REP", saved);
  const std::string series = MVTTYPE;
  DESTROY();
  opened_list_ = Ref<rt::Object>(open_interest_list(shell_window(), series).get());
  return true;
}

// ============================================================ class

const rt::ClassInfo& INTCRDRWIN::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> INTCRDRWIN& { return static_cast<INTCRDRWIN&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("INTCRDRWIN", &ui::TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<INTCRDRWIN>()); })
          .access("GLOBALSR", [self](rt::Object& o) { return Usual(self(o).GLOBALSR()); })
          .ivar("MVTSERIES", [self](rt::Object& o) { return Usual(self(o).MVTSERIES); },
                [self](rt::Object& o, const Usual& v) { self(o).MVTSERIES = rt::text_or_empty(v); })
          .ivar("MVTTYPE", [self](rt::Object& o) { return Usual(self(o).MVTTYPE); },
                [self](rt::Object& o, const Usual& v) { self(o).MVTTYPE = rt::text_or_empty(v); })
          .ivar("MCONDUEAMT", [self](rt::Object& o) { return Usual(self(o).MCONDUEAMT); },
                [self](rt::Object& o, const Usual& v) { self(o).MCONDUEAMT = rt::number_or_zero(v); })
          .ivar("MINTRATE", [self](rt::Object& o) { return Usual(self(o).MINTRATE); },
                [self](rt::Object& o, const Usual& v) { self(o).MINTRATE = rt::number_or_zero(v); })
          .method("PBSERIES", [self](rt::Object& o, Args) { return Usual(self(o).PBSERIES()); })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); });
  return c;
}

void register_interest_run_class() { rt::register_class(INTCRDRWIN::klass()); }

}  // namespace quim::accounting::receivables
