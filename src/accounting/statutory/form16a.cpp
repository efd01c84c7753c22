#include "accounting/statutory/form16a.h"

#include <algorithm>
#include <tuple>

#include "accounting/lookups.h"
#include "accounting/postingtools.h"
#include "data/accounting/addresses.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "inventory/lookupfields.h"
#include "report/fmtdoc/statements.h"
#include "report/services.h"
#include "settings/globalvalues.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramwindow.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"
#include "util/words.h"

namespace quim::accounting::statutory {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

const Symbol kSchedule("MSCNAME");

std::string trim(std::string_view s) { return util::trim(s); }

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

// Caption lines padded to four, the blank ones empty.
Usual captions(std::initializer_list<const char*> lines) {
  Array a;
  for (const char* l : lines) a.add(Usual(l));
  while (a.size() < 4) a.add(Usual(""));
  return Usual(a);
}

report::TBREPORTCOL::Options options(long alignment, bool totals) {
  report::TBREPORTCOL::Options o;
  o.alignment = alignment;
  o.font = Usual(Symbol("FONTSMALL"));
  o.draw_bar = Usual(true);
  if (totals) o.totals = Usual(true);
  return o;
}

long printer_columns() {
  const Usual v = data::global_setting(Symbol("PRINTERCOL"));
  return v.is_number() ? v.as_long() : 80;
}

Date fy_date(const char* name, Date fallback) { return settings::global_date(name, fallback); }

Usual column_value(const rt::Ref<report::TBREPORTCOL>& c) { return c ? Usual(rt::Ref<rt::Object>(c)) : Usual(); }

CertificateEntry entry_of(data::DBFSERVER& s) {
  CertificateEntry e;
  e.date = date_at(s, "TDSDATE");
  e.paid = number_at(s, "WDAMOUNT");
  e.tds = number_at(s, "TDSAMT");
  e.higher = number_at(s, "TDSSCAMT");
  e.cess = number_at(s, "TDSEDUCESS");
  e.cheque = trim(text_at(s, "CHEQUENO"));
  e.bsr = trim(text_at(s, "BSRCODE"));
  e.challan = trim(text_at(s, "TRNCHLNNO"));
  e.deposited = date_at(s, "DEPOSITDT");
  return e;
}

// The certificate header's values, empty when there is none.
struct Header {
  long number = 0;
  std::string first, second, third, fourth, nature, place, name, designation;
  Date issued;
};

Header header_of(data::DBFSERVER& s) {
  Header h;
  h.number = static_cast<long>(number_at(s, "TFRMSEQNO"));
  h.first = trim(text_at(s, "FRTACKOW"));
  h.second = trim(text_at(s, "SECACKOW"));
  h.third = trim(text_at(s, "TRDACKOW"));
  h.fourth = trim(text_at(s, "FTHACKOW"));
  h.nature = trim(text_at(s, "NATURE"));
  h.place = trim(text_at(s, "TFRPLACE"));
  h.name = trim(text_at(s, "TFRNAME"));
  h.designation = trim(text_at(s, "TFRDESIG"));
  h.issued = date_at(s, "TFRISDATE");
  return h;
}

std::string date_text(Date d) { return d.dtoc(); }

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

const char* const kScope[] = {
    "For interest on securities; dividends; interest other than 'interest on securities'; winnings from lottery or "
    "crosswordpuzzle ;winnings ",
    "from horse race; payments to contractors and sub-contractors; insurance commission; payments to nonresident "
    "sportsmen/sports",
    "associations;payments in respect of deposits under National Saving Scheme; payments on account of repurchase of "
    "units by Mutual",
    "Fund or Unit Trust of India; commission, remuneration or prize on sale of lottery tickets; commission or "
    "brokerage;rent; fees for",
    "professional or technical services; royalty and any sum under section 28(va);income in repect of units; payment "
    "of compensation on",
    "acquisition of certain immovable property; other sums under section 195; income in respect of units of "
    "non-residents referred to",
    "in section 196A; income from units referred to in section 196B; income from foreign currency bonds or shares of "
    "an Indain",
    "company referred to in section 196C; income of Foreign Institutional Investors from securitis reffered to in "
    "section 196D",
};

}  // namespace

// ============================================================ the rules

std::vector<CertificateEntry> entries_of_party(data::DBFSERVER& entries, std::string_view party, Date from,
                                               Date upto) {
  std::vector<CertificateEntry> out;
  if (!entries.USED()) return out;
  util::PreservedServer keep(entries);
  entries.SETORDER(Usual("TDS_AC"));
  const std::string code = padded(party, 7);
  for (entries.SEEK(Usual(code + from.dtos()), Usual(true));
       !entries.EOF_() && padded(text_at(entries, "ACISNO"), 7) == code && !(date_at(entries, "TDSDATE") > upto);
       entries.SKIP(1))
    out.push_back(entry_of(entries));
  return out;
}

std::vector<CertificateEntry> entries_of_certificate(data::DBFSERVER& entries, long certificate) {
  std::vector<CertificateEntry> out;
  if (!entries.USED() || certificate <= 0) return out;
  util::PreservedServer keep(entries);
  entries.SETORDER(Usual("TDS_FR"));
  for (entries.SEEK(Usual(util::pad_left(std::to_string(certificate), 6, '0')), Usual(false));
       !entries.EOF_() && static_cast<long>(number_at(entries, "TFRMSEQNO")) == certificate; entries.SKIP(1))
    out.push_back(entry_of(entries));
  return out;
}

std::string certificate_period(const std::vector<CertificateEntry>& rows) {
  if (rows.empty()) return {};
  Date last = rows.front().date;
  for (const CertificateEntry& e : rows)
    if (e.date > last) last = e.date;
  return date_text(rows.front().date) + " To " + date_text(last);
}

// ============================================================ the window

void FORMTDS16A::open_accounts() {
  if (accounts_ && accounts_->USED()) return;
  accounts_ = rt::ref_cast<data::accounting::ACCOUNT>(data::create_table(Symbol("ACCOUNT"), data::unopened()));
  if (!accounts_) return;
  bool missing = false;
  std::string why;
  data::open_as(*accounts_, open_in("AC_SR", data::Access::ReadOnly, true), &missing, &why);
}

bool FORMTDS16A::EXPOSE(const Usual& direct, const Usual& account, const Usual& entry, const Usual&, const Usual&,
                        const Usual&) {
  rt::Ref<FORMTDS16A> keep(this);
  PAGEWIDTH = 79;
  LDIRECT = direct.is_logic() && direct.as_logic();
  if (!LDIRECT) return report::TBWINREPORT::EXPOSE(Usual("FORM TDS-16A"), Usual(Array{Usual(0L), Usual(0L)}));
  open_accounts();
  const std::string code = padded(rt::text_or_empty(account), 7);
  std::string shown = trim(code);
  double opening = 0;
  if (accounts_ && accounts_->USED()) {
    util::PreservedServer kept(*accounts_);
    if (accounts_->SEEK(Usual(code), Usual(false))) {
      shown = trim(padded(text_at(*accounts_, "ACPNAME"), 30));
      if (const std::string st = trim(text_at(*accounts_, "ACSTATION")); !st.empty()) shown += "," + st;
      opening = number_at(*accounts_, "ACOPBAL");
    }
  }
  ACARRAY = Array{Usual(Array{Usual(shown)})};
  ACFLGARRAY = Array{Usual(Array{Usual(code), Usual(true), Usual(opening)})};
  MSEQNO = static_cast<long>(rt::number_or_zero(entry));
  DATEFROM = fy_date("STARTFY", util::working_dates().STARTFY);
  DATEUPTO = fy_date("ENDFY", util::working_dates().ENDFY);
  DOSBASED = rt::is_true(data::global_setting(Symbol("LUSEDOTMATRIX")));
  LADDGRID = false;
  DIRECTRUN();
  // The report is not used again: its unshown parameter window goes, and
  // with it the report's hold on it.
  ui::ParamWindowBase* const params = PARAMWINDOW();
  const rt::Ref<gui::Window> w(param_window_as_window());
  if (w && !w->destroyed()) w->DESTROY();
  DESTROY(params);
  return true;
}

bool FORMTDS16A::DRAWWINDOW(const Usual& row, const Usual& col) {
  DOSBASED = rt::is_true(data::global_setting(Symbol("LUSEDOTMATRIX")));
  LADDGRID = false;
  if (LDIRECT) return true;
  LGETDATERANGE = true;
  inventory::offer_schedule_name_field();
  ADDPARAM(1, 2, "Schedule", 8, kSchedule, 30, Usual(MSCNAME), spec(rt::make_ref<data::CHARACTER40>()),
           Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Usual(Symbol("ESCHEDULENAMESLE")),
           Usual("Report Parameters, Schedule Name"));
  ADDPARAM(2, 2, "&Account List...", 13, Symbol("PBACLIST"), 13, {}, {}, Symbol("TBPUSHBUTTON"), {}, {}, {}, {},
           Usual("Report Parameters, Customer List"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool FORMTDS16A::POSTINIT(ui::ParamWindowBase* window) {
  if (!LDIRECT) {
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) {
      f->CREATETABLE({}, {}, true);
      f->VALUE(Usual(std::string(40, ' ')));
    }
    open_accounts();
  }
  return report::TBWINREPORT::POSTINIT(window);
}

bool FORMTDS16A::PBACLIST() {
  rt::Ref<FORMTDS16A> keep(this);
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) {
    const Usual shown = f->VALUE(), n = f->RETURNVALUE();
    MSCNAME = rt::text_or_empty(shown);
    MSCISNO = !util::is_blank(MSCNAME) && n.is_number() ? static_cast<long>(n.as_double()) : 0;
  }
  gui::Window* owner = param_window_as_window();
  Array display, items;
  AccountList how;
  how.schedule = MSCISNO;
  how.general_ledger = false;
  how.initial_tick = false;
  PickWindow where;
  where.caption = "ACCOUNT LIST";
  where.origin = Usual(Array{Usual(static_cast<long>(owner ? owner->size().width : 0)), Usual(0L)});
  where.owner = rt::Ref<gui::Window>(owner);
  if (LOADACARRAY(display, items, how, true, where)) {
    ACARRAY = display;
    ACFLGARRAY = items;
  }
  return true;
}

Usual FORMTDS16A::UPDATEPARAM(ui::ParamWindowBase* window) {
  bool any = false;
  for (const Usual& r : ACFLGARRAY.items()) any = any || (r.is_array() && rt::is_true(r.as_array()[2]));
  if (!any) {
    util::error_box("Please Select Account From Account List");
    return Usual(false);
  }
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool FORMTDS16A::DESTROY(ui::ParamWindowBase* window) {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) f->DESTROY();
  if (accounts_ && accounts_->USED()) accounts_->CLOSE();
  accounts_ = {};
  return report::TBWINREPORT::DESTROY(window);
}

// ============================================================ columns

bool FORMTDS16A::DEFINECOLUMNS() {
  if (!DOSBASED) COLCOMPRESS(true);
  if (printer_columns() > 80) PAGEWIDTH = 85;
  auto text = [](long w) { return rt::make_ref<data::CHARACTERFS>(w); };
  NAME1COL = ADDCOLUMN(Symbol("NAME1COL"), captions({"Name and address of the person deducting tax"}), text(44),
                       options(1, false));
  ACKCOL = ADDCOLUMN(Symbol("ACKCOL"),
                     captions({"Acknowledgement Nos. of All Quarterly", "Statements of TDS under sub-section(3) of",
                               "section 200 as provided by TIN Facilitation", "Center of NSDL Web-site"}),
                     text(44), options(1, false));
  NAME2COL = ADDCOLUMN(Symbol("NAME2COL"),
                       captions({"Name and address of the person to whom", "payment made or in whose account",
                                 "it is credited"}),
                       text(44), options(1, false));
  return true;
}

bool FORMTDS16A::DEFINECOLUMNSPYMTDTL() {
  COLCOMPRESS(true);
  if (printer_columns() > 80) PAGEWIDTH = 85;
  auto amount = [](long w) { return rt::make_ref<data::NUMERICFS>(w, 2); };
  auto text = [](long w) { return rt::make_ref<data::CHARACTERFS>(w); };
  AMTCOL = ADDCOLUMN(Symbol("AMTCOL"), captions({"Amount Paid/", "Credited(Rs.)"}), amount(14), options(2, true));
  DOPCOL = ADDCOLUMN(Symbol("DOPCOL"), captions({"Date", "/Date of", "Payment/", "Credit"}), text(10),
                     options(1, false));
  TDSCOL = ADDCOLUMN(Symbol("TDSCOL"), captions({"TDS", "(Rs.)"}), amount(14), options(2, true));
  SCCOL = ADDCOLUMN(Symbol("SCCOL"), captions({"Surcharge", "(Rs.)"}), amount(14), options(2, true));
  EDUCOL = ADDCOLUMN(Symbol("EDUCOL"), captions({"Education", "Cess", "(Rs.)"}), amount(14), options(2, true));
  TOTTAXCOL = ADDCOLUMN(Symbol("TOTTAXCOL"), captions({"Total Tax", "Deposited", "(Rs.)"}), amount(14),
                        options(2, true));
  CHEQUECOL = ADDCOLUMN(Symbol("CHEQUECOL"), captions({"Cheque/DD No", "if any"}), text(13), options(1, false));
  BSRCOL = ADDCOLUMN(Symbol("BSRCOL"), captions({"BSR Code of", "Bank branch"}), text(12), options(1, false));
  DODCOL = ADDCOLUMN(Symbol("DODCOL"), captions({"Date on", "which tax", "deposited"}), text(10), options(1, false));
  CHLNNOCOL = ADDCOLUMN(Symbol("CHLNNOCOL"), captions({"Transfer", "Voucher/", "Challan", "Id. No."}), text(10),
                        options(1, false));
  RESETCAPTIONS();
  return true;
}

bool FORMTDS16A::DETAILLINE(const std::string& left, const std::string& middle, const std::string& right) {
  NAME1COL->VALUE(Usual(left));
  ACKCOL->VALUE(Usual(middle));
  NAME2COL->VALUE(Usual(right));
  return QOUTCOLS(Symbol("DATA"));
}

bool FORMTDS16A::DETAILLINEPYMTDTL(double paid, const std::string& date, double tds, double higher, double cess,
                                   double total, const std::string& cheque, const std::string& bsr,
                                   const std::string& deposited, const std::string& challan) {
  AMTCOL->VALUE(Usual(paid));
  DOPCOL->VALUE(Usual(date));
  TDSCOL->VALUE(Usual(tds));
  SCCOL->VALUE(Usual(0.0));
  EDUCOL->VALUE(Usual(round2(higher + cess)));
  TOTTAXCOL->VALUE(Usual(round2(total)));
  CHEQUECOL->VALUE(Usual(cheque));
  BSRCOL->VALUE(Usual(bsr));
  DODCOL->VALUE(Usual(deposited));
  CHLNNOCOL->VALUE(Usual(challan));
  return QOUTCOLS(Symbol("DATA"));
}

// ============================================================ the run

bool FORMTDS16A::START() {
  rt::Ref<FORMTDS16A> keep(this);
  totals_.clear();
  if (printer_columns() > 80) PAGEWIDTH = std::max(PAGEWIDTH, 85L);
  REPONAME.clear();
  // The certificate keeps the engine's own paging.
  UPDATEFORFORMAT(true);
  data::OpenedTable<data::DBFSERVER> headers(data::create_table(Symbol("TFRMHDR"), data::unopened()),
                                             open_in(LDIRECT ? "TFR_NO" : "TFR_AC", data::Access::ReadOnly, true));
  data::OpenedTable<data::DBFSERVER> entries(data::create_table(Symbol("TDSDTL"), data::unopened()),
                                             open_in(LDIRECT ? "TDS_FR" : "TDS_AC", data::Access::ReadOnly, true));
  data::OpenedTable<data::accounting::ACADDRES> addresses(open_in("ACADD_SR", data::Access::ReadOnly, true));
  open_accounts();
  // A table that is there but cannot be read prints nothing rather than
  // certificates without their entries.
  for (const auto& [ok, what, why] : {std::tuple{headers.used() || headers.missing(), "certificate", headers.failure()},
                                      std::tuple{entries.used() || entries.missing(), "TDS entry", entries.failure()},
                                      std::tuple{addresses.used() || addresses.missing(), "address",
                                                 addresses.failure()}}) {
    if (ok) continue;
    util::error_box(std::string("Form 16A: the ") + what + " table could not be opened." +
                    (why.empty() ? std::string() : "\r\n" + why));
    PRINTOFF(true, {}, false);
    return true;
  }

  std::vector<std::string> parties;
  for (const Usual& r : ACFLGARRAY.items())
    if (r.is_array() && r.as_array().size() >= 2 && rt::is_true(r.as_array()[2]))
      parties.push_back(padded(rt::text_or_empty(r.as_array()[1]), 7));

  const auto co = [this](const char* f) { return trim(company_value(f)); };
  for (std::size_t i = 0; i < parties.size() && CONTINUED; ++i) {
    const std::string& code = parties[i];
    double total = 0;
    if (i > 0) {
      CLEARCOLUMNLIST();
      DEFINECOLUMNS();
      RESETCAPTIONS();
    }
    HEADLINE = Array();

    Header h;
    if (headers) {
      if (LDIRECT) {
        if (MSEQNO > 0 && headers->SEEK(Usual(util::pad_left(std::to_string(MSEQNO), 6, '0')), Usual(false)))
          h = header_of(*headers);
      } else if (headers->SEEK(Usual(code), Usual(false))) {
        h = header_of(*headers);
      }
    }
    std::string ac_name, addr1, addr2, station, pin, pan;
    if (accounts_ && accounts_->USED()) {
      util::PreservedServer kept(*accounts_);
      accounts_->SETORDER(Usual("AC_SR"));
      if (accounts_->SEEK(Usual(code), Usual(false))) ac_name = trim(text_at(*accounts_, "ACNAME"));
    }
    if (addresses && addresses->SEEK(Usual(code), Usual(false))) {
      addr1 = trim(text_at(*addresses, "ACADDRESS1"));
      addr2 = trim(text_at(*addresses, "ACADDRESS2"));
      station = trim(text_at(*addresses, "ACSTATION"));
      pin = trim(text_at(*addresses, "ACPINCODE"));
      pan = trim(text_at(*addresses, "ACPAN"));
    }
    std::vector<CertificateEntry> rows;
    if (entries)
      rows = LDIRECT ? entries_of_certificate(*entries, MSEQNO) : entries_of_party(*entries, code, DATEFROM, DATEUPTO);

    // Title lines.
    const double w = static_cast<double>(PAGEWIDTH);
    ROUT();
    RROUT("FORM NO. 16A" + std::string(10, ' ') + "Certificate No. " + (h.number > 0 ? std::to_string(h.number) : ""),
          w / 2, _CENTER, Print::Expanded);
    ROUT();
    RROUT("[See rule 31(1)(b)]", w * 1.7, _CENTER, Print::Compress);
    ROUT();
    ROUT("Certificate of deduction of tax at source under section 203 of the Income-tax Act, 1961", w * 1.2, _CENTER,
         Print::Compress);
    for (const char* line : kScope) ROUT(line, w * 1.7, _LEFT, Print::Compress);

    // Deductor and deductee.
    PRINTHEADLINE();
    const std::string period =
        LDIRECT ? certificate_period(rows) : date_text(DATEFROM) + " To " + date_text(DATEUPTO);
    DETAILLINE(co("NAME"), padc("Quarter", 21) + padc("Acknowledgement No.", 21), ac_name);
    DETAILLINE(co("ADDRESS1"), "", addr1);
    DETAILLINE(co("ADDRESS2"), padc("First Quarter", 20) + padc(h.first, 20), addr2);
    DETAILLINE(co("STATION"), padc("Second Quarter", 19) + padc(h.second, 20), station);
    DETAILLINE(co("STATE"), padc("Third Quarter", 20) + padc(h.third, 20), pin);
    DETAILLINE(co("PIN"), padc("Fourth Quarter", 19) + padc(h.fourth, 20), "");
    DETAILLINE("", "", "");
    QOUTCOLHZLINE();
    DETAILLINE("TAX DEDUCTION A/C NO.", "NATURE OF PAYMENT", "PAN NO. OF THE PAYEE");
    DETAILLINE("OF THE DEDUCTOR", "", "");
    DETAILLINE(co("TDSACNO"), h.nature, pan);
    QOUTCOLHZLINE();
    DETAILLINE("PAN NO. OF THE DEDUCTOR", "", "For the Period");
    DETAILLINE(co("PANNO"), "", period);
    QOUTCOLHZLINE({}, Usual(Symbol("NONE")));
    CLEARCOLUMNLIST();
    ROUT();

    // Payments.
    const auto heading = [this](const char* text) {
      return Usual(Array{Usual(padc(text, static_cast<std::size_t>(PAGEWIDTH))), Usual(PAGEWIDTH), Usual(3L),
                         Usual(Symbol("FONTMEDIUM"))});
    };
    HEADLINE = Array{heading("Details of payment, tax deduction and deposited of tax into Central"),
                     heading("Government Account")};
    DEFINECOLUMNSPYMTDTL();
    PRINTHEADLINE();
    for (const CertificateEntry& e : rows) {
      total += e.total();
      DETAILLINEPYMTDTL(e.paid, date_text(e.date), e.tds, e.higher, e.cess, e.total(), e.cheque, e.bsr,
                        date_text(e.deposited), e.challan);
    }
    total = round2(total);
    PRINTTOTALS(1);
    QOUTCOLHZLINE({}, Usual(Symbol("NONE")));
    CLEARCOLUMNLIST();
    HEADLINE = Array();
    totals_.push_back(total);

    // Certification and signature.
    const double wide = static_cast<double>(PAGEWIDTH) * 1.7;
    ROUT("Certified that a sum of Rs.(in words) [" + upper(util::AMTW(total)) + " ONLY]", wide, _LEFT,
         Print::Compress);
    ROUT("has been deducted at source and paid to the credit of the Central Government", wide, _LEFT,
         Print::Compress);
    ROUT("as per details given above", wide, _LEFT, Print::Compress);
    ROUT();
    ROUT();
    RROUT("", 30);
    RROUT("Signature of person responsible for the deuction of Tax", 60, _LEFT, Print::Compress);
    ROUT();
    RROUT("Place:" + h.place, 30);
    RROUT("Full Name   :" + h.name, 60, _LEFT, Print::Compress);
    ROUT();
    RROUT("Date:" + date_text(h.issued), 30);
    RROUT("Designation :" + h.designation, 60, _LEFT, Print::Compress);
    ROUT();
    if (i + 1 < parties.size()) SKIPPAGE();
  }
  headers.close();
  entries.close();
  addresses.close();
  PRINTOFF(true, {}, false);
  return true;
}

// ============================================================ class

// ============================================================ lines

std::string padc(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  const std::size_t left = (width - text.size()) / 2;
  std::string out(left, ' ');
  out += text;
  out.resize(width, ' ');
  return out;
}

namespace {
Usual print_attribute(const FORMTDS16A& r, FORMTDS16A::Print p) {
  switch (p) {
    case FORMTDS16A::Print::Compress: return Usual(Symbol("_COMPRESS"));
    case FORMTDS16A::Print::Expanded:
      // Double-strike expanded: the heading's own codes.
      return Usual(Array{Usual(r.FONT.DS_EXP), Usual(r.FONT.DS_EXP_OFF), Usual(Symbol("FONTLARGE"))});
    case FORMTDS16A::Print::Normal: break;
  }
  return Usual(Symbol("_NORMAL"));
}
}  // namespace

bool FORMTDS16A::ROUT() { return report::fmtdoc::ROUT(*this); }

bool FORMTDS16A::ROUT(std::string_view text, double width, Alignment a, Print p) {
  const Usual args[] = {Usual(std::string(text)), Usual(std::max(0.0, width)), Usual(static_cast<long>(a)),
                        print_attribute(*this, p)};
  return report::fmtdoc::ROUT(*this, args);
}

bool FORMTDS16A::RROUT(std::string_view text, double width, Alignment a, Print p) {
  return report::fmtdoc::RROUT(*this, Usual(std::string(text)), Usual(std::max(0.0, width)),
                               Usual(static_cast<long>(a)), print_attribute(*this, p));
}

std::string FORMTDS16A::company_value(std::string_view field) const {
  const auto& read = report::report_services().company_value;
  std::string v = read ? read(field) : std::string();
  if (v.empty() && field == "NAME") v = COMPANY;
  return v;
}

const rt::ClassInfo& FORMTDS16A::klass() {
  auto self = [](rt::Object& o) -> FORMTDS16A& { return static_cast<FORMTDS16A&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("FORMTDS16A", &report::fmtdoc::TBWINFMTREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<FORMTDS16A>()); })
          .method("PBACLIST", [self](rt::Object& o, Args) { return Usual(self(o).PBACLIST()); })
          .method("DEFINECOLUMNSPYMTDTL", [self](rt::Object& o, Args) { return Usual(self(o).DEFINECOLUMNSPYMTDTL()); })
          .access("LDIRECT", [self](rt::Object& o) { return Usual(self(o).LDIRECT); })
          .access("MSEQNO", [self](rt::Object& o) { return Usual(self(o).MSEQNO); })
          .access("MSCISNO", [self](rt::Object& o) { return Usual(self(o).MSCISNO); })
          .access("MSCNAME", [self](rt::Object& o) { return Usual(self(o).MSCNAME); })
          .access("ACARRAY", [self](rt::Object& o) { return Usual(self(o).ACARRAY); })
          .access("ACFLGARRAY", [self](rt::Object& o) { return Usual(self(o).ACFLGARRAY); })
          .access("NAME1COL", [self](rt::Object& o) { return column_value(self(o).NAME1COL); })
          .access("AMTCOL", [self](rt::Object& o) { return column_value(self(o).AMTCOL); });
  return c;
}

void register_form16a_class() { rt::register_class(FORMTDS16A::klass()); }

}  // namespace quim::accounting::statutory
