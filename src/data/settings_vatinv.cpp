#include "data/settings_vatinv.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <deque>
#include <vector>

#include "data/fieldvalue.h"
#include "data/notices.h"
#include "data/opened_table.h"
#include "platform/os/files.h"
#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"
#include "settings/constants.h"
#include "util/dates.h"
#include "util/strings.h"

namespace quim::data {

using rt::Symbol;
using rt::Usual;

namespace {

constexpr const char* kDiffCaption = "Taxtype for VAT/Composition Invoice Diff. than System Parameter";

std::string upper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

Usual get(DBFSERVER& s, const char* field) { return s.FIELDGET(Usual(Symbol(field))); }
std::string text(DBFSERVER& s, const char* field) {
  Usual v = get(s, field);
  return v.is_string() ? util::trim(v.as_string()) : std::string();
}
std::int64_t number(DBFSERVER& s, const char* field) {
  Usual v = get(s, field);
  return v.is_number() ? static_cast<std::int64_t>(std::llround(v.as_double())) : 0;
}
double amount(DBFSERVER& s, const char* field) {
  Usual v = get(s, field);
  return v.is_number() ? v.as_double() : 0.0;
}

// Writes a field and tells whether the value went in as given (a number too
// wide for its field is refused by FIELDPUT, which says so).
bool put(DBFSERVER& s, const char* field, const Usual& value) {
  for (const BoundField& f : s.fields()) {
    if (f.symbol == Symbol(field) && f.spec && !fit_value(*f.spec, value).written) {
      s.FIELDPUT(Usual(Symbol(field)), value);  // reports the refusal
      return false;
    }
  }
  s.FIELDPUT(Usual(Symbol(field)), value);
  return true;
}

void log_line(std::string_view line) {
  if (auto& log = server_services().error_log) log(line);
}

// The last row of a series in a number order (VIH_VNO or VIH_MNO).
struct LastRow {
  bool found = false;
  std::int64_t recno = 0;
  std::int64_t no = 0;
  double amt = 0;
};

LastRow last_of_series(DBFSERVER& vinvhdr, const char* order, std::string_view series, const char* no_field,
                       const char* amt_field) {
  LastRow r;
  vinvhdr.SETORDER(Usual(order));
  vinvhdr.set_scope(Usual(std::string(series)));
  vinvhdr.GOBOTTOM();
  if (!vinvhdr.EOF_()) {
    r.found = true;
    r.recno = vinvhdr.RECNO();
    r.no = number(vinvhdr, no_field);
    r.amt = amount(vinvhdr, amt_field);
  }
  vinvhdr.set_scope(Usual());
  return r;
}

// The number a document part gets: the last number of the series taken over
// when its row has no amount left, else the next one. Runs under the file lock.
std::int64_t take_number(DBFSERVER& vinvhdr, const char* order, std::string_view series, const char* no_field,
                         const char* amt_field) {
  LastRow last = last_of_series(vinvhdr, order, series, no_field, amt_field);
  if (last.found && last.amt == 0 && last.no != 0) {
    vinvhdr.GOTO(last.recno);
    if (put(vinvhdr, no_field, Usual(0)) && vinvhdr.COMMIT()) return last.no;
    // The old row still holds the number: it is not taken over.
  }
  return (last.found ? last.no : 0) + 1;
}

// The file lock of the invoice-number table, tried like a record lock: a few
// attempts with the lock pause between them.
bool lock_numbers(DBFSERVER& vinvhdr) {
  for (int i = 0; i < 6; ++i) {
    if (vinvhdr.FLOCK()) return true;
    if (i == 5) break;
    pause_for_lock(std::chrono::seconds(1));
  }
  return false;
}

void report_unsaved(std::string_view doc, bool ask) {
  std::string msg = "VAT and MRP Invoice Nos. of Invoice No. " + std::string(doc) + " could not be saved";
  log_line(msg);
  if (ask) notice_error(msg);
}

}  // namespace

VatInvoiceServices& vat_invoice_services() {
  static VatInvoiceServices s;
  return s;
}

bool in_vat_list(std::string_view list, std::string_view tax_type) {
  std::string code = "/" + util::trim(tax_type) + "/";
  return list.find(code) != std::string_view::npos;
}

std::string number6(std::int64_t n) {
  std::string s = std::to_string(n);
  return s.size() >= 6 ? s : std::string(6 - s.size(), '0') + s;
}

bool UPDVIHTBL(DBFSERVER& taxtype, DBFSERVER& batch, DBFSERVER& crdrhdr, DBFSERVER& crdrdtl, DBFSERVER& stock,
               VatInvoiceCalculator* calc, DBFSERVER& vinvhdr, std::string_view kind, std::int64_t no,
               double doc_amount, bool posted, bool remove, bool ask, std::string_view series) {
  const std::string k = util::trim(kind).substr(0, 1);
  const std::string ser = series.empty() ? std::string(" ") : std::string(series.substr(0, 1));
  const std::string code = current_principal().substr(0, 1);
  const std::string doc = code + k + ser + number6(no);
  std::string list = settings::has_sysconst() ? settings::sysconst().VATINVTXSEQNO : std::string();

  const int saved_order = vinvhdr.INDEXORD();
  auto restore = [&] { vinvhdr.SETORDER(Usual(saved_order)); };

  // The document's row.
  vinvhdr.SETORDER(Usual("VIH_NO"));
  bool found = vinvhdr.SEEK(Usual(code + k + ser + number6(no)), Usual(false)) &&
               text(vinvhdr, "VIHVTSR") == util::trim(code + k) && number(vinvhdr, "VIHVHNO") == no &&
               text(vinvhdr, "VIHVTSSR") == util::trim(ser);
  std::int64_t recno = found ? vinvhdr.RECNO() : 0;
  std::int64_t vat_no = found ? number(vinvhdr, "VIHVATNO") : 0;
  std::int64_t mrp_no = found ? number(vinvhdr, "VIHMRPNO") : 0;

  // Removal: the row goes when it holds the last number of both series,
  // else it keeps its numbers with no amounts (no gap in either series).
  if (remove || !posted) {
    bool ok = true;
    if (found) {
      ok = lock_numbers(vinvhdr);
      if (ok) {
        bool last_vat = last_of_series(vinvhdr, "VIH_VNO", ser, "VIHVATNO", "VIHVATAMT").no == vat_no;
        bool last_mrp = last_of_series(vinvhdr, "VIH_MNO", ser, "VIHMRPNO", "VIHMRPAMT").no == mrp_no;
        vinvhdr.SETORDER(Usual("VIH_NO"));
        vinvhdr.GOTO(recno);
        if (last_vat && last_mrp)
          ok = vinvhdr.DELETE_();
        else
          ok = put(vinvhdr, "VIHVATAMT", Usual(0)) && put(vinvhdr, "VIHMRPAMT", Usual(0));
        ok = vinvhdr.COMMIT() && ok;
        vinvhdr.UNLOCK();
      }
      if (!ok) report_unsaved(doc, ask);
    }
    restore();
    return ok;
  }

  // A row computed with another list of VAT tax types.
  if (found) {
    std::string own = util::trim(text(vinvhdr, "VIHTXSEQNO"));
    if (upper(own) != upper(util::trim(list)) && ask && !ask_yes_no(kDiffCaption, "Update It ?"))
      list = own;
  }

  // Amounts.
  std::unique_ptr<VatInvoiceCalculator> made;
  if (!calc && vat_invoice_services().make_calculator) {
    made = vat_invoice_services().make_calculator(taxtype);
    calc = made.get();
  }
  if (calc) calc->INITWITHZERO();
  bool vat_lines = false, mrp_lines = false;
  const std::string key = k + ser + number6(no);
  if (stock.SEEK(Usual(key), Usual(false))) {
    for (; !stock.EOF_() && text(stock, "STSR") == k && number(stock, "STSEQNO") == no &&
           text(stock, "STSERIES") == util::trim(ser);
         stock.SKIP()) {
      std::string tx = text(stock, "STTXSEQNO");
      if (in_vat_list(list, tx)) {
        if (calc) calc->add_stock_line(taxtype, batch, tx, stock);
        vat_lines = true;
      } else {
        mrp_lines = true;
      }
    }
  }
  if (crdrdtl.SEEK(Usual(key), Usual(false))) {
    for (; !crdrdtl.EOF_() && text(crdrdtl, "CDSICMSR") == k && number(crdrdtl, "CDSICMNO") == no &&
           text(crdrdtl, "CDSICMSERI") == util::trim(ser);
         crdrdtl.SKIP()) {
      std::string type = text(crdrdtl, "CDTYPE");
      if (type == "C" || type == "D") continue;
      if (in_vat_list(list, text(crdrdtl, "CDTXSEQNO"))) {
        if (calc) calc->add_note_line(crdrdtl, crdrhdr, taxtype, batch);
        vat_lines = true;
      } else {
        mrp_lines = true;
      }
    }
  }
  double vat_amt = 0, mrp_amt = 0;
  if (vat_lines && mrp_lines) {
    if (!calc) {
      // Without the tax calculator the document cannot be split.
      log_line("No tax calculator to split Invoice No. " + doc);
      report_unsaved(doc, ask);
      restore();
      return false;
    }
    std::array<double, 9> t = calc->totals();
    vat_amt = rt::round_half_away(t[1] + t[4] + t[5] + t[6], 2);
    mrp_amt = doc_amount - vat_amt;
  } else if (vat_lines) {
    vat_amt = doc_amount;
  } else if (mrp_lines) {
    mrp_amt = doc_amount;
  }

  // Numbers are taken, and the row that takes them written, under the file
  // lock: no other station can read the same last number meanwhile.
  const bool need_vat = vat_no == 0 && vat_lines;
  const bool need_mrp = mrp_no == 0 && mrp_lines;
  bool file_locked = false;
  if (need_vat || need_mrp) {
    if (!lock_numbers(vinvhdr)) {
      report_unsaved(doc, ask);
      restore();
      return false;
    }
    file_locked = true;
    // The row may have been given numbers by another station meanwhile.
    if (found) {
      vinvhdr.GOTO(recno);
      vat_no = number(vinvhdr, "VIHVATNO");
      mrp_no = number(vinvhdr, "VIHMRPNO");
    }
    if (vat_no == 0 && vat_lines) vat_no = take_number(vinvhdr, "VIH_VNO", ser, "VIHVATNO", "VIHVATAMT");
    if (mrp_no == 0 && mrp_lines) mrp_no = take_number(vinvhdr, "VIH_MNO", ser, "VIHMRPNO", "VIHMRPAMT");
  }

  // Writing.
  vinvhdr.SETORDER(Usual("VIH_NO"));
  bool ok = true;
  if (!found) {
    ok = vinvhdr.APPEND();
  } else {
    vinvhdr.GOTO(recno);
    ok = file_locked || vinvhdr.RECLOCK();
  }
  if (ok) {
    ok = put(vinvhdr, "VIHVTSR", Usual(code + k)) && put(vinvhdr, "VIHVTSSR", Usual(ser)) &&
         put(vinvhdr, "VIHVHNO", Usual(no)) && put(vinvhdr, "VIHVATNO", Usual(vat_no)) &&
         put(vinvhdr, "VIHVATAMT", Usual::number(vat_amt, 10, 2)) && put(vinvhdr, "VIHMRPNO", Usual(mrp_no)) &&
         put(vinvhdr, "VIHMRPAMT", Usual::number(mrp_amt, 10, 2)) && put(vinvhdr, "VIHTXSEQNO", Usual(list));
    // A new row that could not be written whole does not stay behind.
    if (!ok && !found) vinvhdr.DELETE_();
    ok = vinvhdr.COMMIT() && ok;
  }
  vinvhdr.UNLOCK();
  restore();
  if (!ok) {
    report_unsaved(doc, ask);
    return false;
  }

  if (ask) {
    if (const auto refused = negative_amount_refusal(doc, vat_amt, mrp_amt)) {
      notice_info("Information", *refused);
      return false;
    }
  }
  return true;
}

std::optional<std::string> negative_amount_refusal(std::string_view doc, double vat_amount, double mrp_amount) {
  if (vat_amount >= 0 && mrp_amount >= 0) return std::nullopt;
  std::string msg = "Negative ";
  msg += vat_amount < 0 ? "Vat Invoice Amount" : "Mrp Invoice Amount";
  msg += "\r\n";
  msg += vat_amount < 0 && mrp_amount < 0 ? "& Mrp Invoice Amount" : "";
  msg += "\r\nIn Invoice No." + std::string(doc) + " Not Allowed";
  return msg;
}

bool UPDALLVIHTBL(VatRunResult* result) {
  struct Wanted {
    const char* name;
    const char* order;
  };
  const Wanted wanted[] = {{"TAXTYPE", "TX_NO"}, {"VINVHDR", "VIH_NO"}, {"CMHDR", "CM_DT"},   {"SIHDR", "SI_DT"},
                           {"SI2HDR", "S2_DT"},  {"TOHDR", "TO_DT"},   {"BATCH", "BH_PB"},   {"CRDRHDR", "CH_NO"},
                           {"CRDRDTL", "CD_SINO"}, {"STOCK", "ST_NO"}};
  std::deque<OpenedTable<DBFSERVER>> t;  // every table closed on every way out
  for (const Wanted& w : wanted) {
    InitArgs a;
    a.order = Usual(w.order);
    // A missing file is an answer here, not a run-time error.
    OpenedTable<DBFSERVER>& o =
        t.emplace_back(create_table(Symbol(w.name), unopened(a)), OpenAs{.order = Usual(w.order), .optional = true});
    if (!o || !o->SETORDER(Usual(w.order))) {
      notice_error(std::string("The table ") + w.name + " could not be opened.\r\nNo invoice was numbered.");
      return false;
    }
  }
  DBFSERVER& taxtype = *t[0];
  DBFSERVER& vinvhdr = *t[1];
  DBFSERVER& batch = *t[6];
  DBFSERVER& crdrhdr = *t[7];
  DBFSERVER& crdrdtl = *t[8];
  DBFSERVER& stock = *t[9];
  for (int i : {0, 1, 6, 7, 8, 9}) t[static_cast<std::size_t>(i)]->SUSPENDNOTIFICATION();
  std::unique_ptr<VatInvoiceCalculator> calc;
  if (auto& make = vat_invoice_services().make_calculator) calc = make(taxtype);

  const util::WorkingDates& wd = util::working_dates();
  const rt::Date start = wd.STARTFY - 365;
  const rt::Date end = wd.ENDFY + 365;
  struct Head {
    const char* kind;
    DBFSERVER* s;
  };
  Head heads[] = {{"C", t[2].get()}, {"S", t[3].get()}, {"A", t[4].get()}, {"O", t[5].get()}};
  for (Head& h : heads) h.s->SEEK(Usual(start.dtos()), Usual(true));

  auto& status = server_services().status_text;
  auto& progress = vat_invoice_services().progress;
  VatRunResult run;
  rt::Date done;  // the last date handled
  for (;;) {
    rt::Date current = end + 1;
    for (Head& h : heads) {
      // A record out of date order is passed over, so the run always moves on.
      while (!h.s->EOF_() && !done.empty() && get(*h.s, "SIDATE").as_date() <= done) h.s->SKIP();
      if (!h.s->EOF_()) current = std::min(current, get(*h.s, "SIDATE").as_date());
    }
    if (current > end) break;
    for (Head& h : heads) {
      h.s->SEEK(Usual(current.dtos()), Usual(true));
      for (; !h.s->EOF_() && get(*h.s, "SIDATE").as_date() == current; h.s->SKIP()) {
        std::int64_t no = number(*h.s, "SINO");
        std::string series = get(*h.s, "SISERIES").is_string() ? get(*h.s, "SISERIES").str() : " ";
        double amt = amount(*h.s, "SINETAMT") + amount(*h.s, "SIOTHADJ");
        bool posted = std::string_view(h.kind) != "O" || get(*h.s, "SIPOSTING").as_logic();
        bool ok = UPDVIHTBL(taxtype, batch, crdrhdr, crdrdtl, stock, calc.get(), vinvhdr, h.kind, no, amt, posted,
                            false, false, series);
        ++run.documents;
        // Without the ask flag negative amounts are stored silently: false
        // means the row could not be written.
        if (!ok) ++run.failed;
        std::string caption = std::string("Generating Data For Invoice No ") + h.kind + number6(no);
        if (progress) progress(caption);
        if (status) status(caption);
      }
    }
    done = current;
  }
  t.clear();
  if (progress) progress("");
  if (status) status("");
  if (run.failed > 0)
    notice_warning("Warning", std::to_string(run.failed) +
                                  " Invoice(s) could not be numbered; see the error log for their numbers.");
  if (result) *result = run;
  return true;
}

}  // namespace quim::data
