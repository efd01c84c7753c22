#include "accounting/bank/chequereturn.h"

#include <cmath>
#include <set>

#include "accounting/accounts/masterfields.h"
#include "accounting/billlinks.h"
#include "accounting/ledgerpost.h"
#include "accounting/pdc/pdcconvert.h"
#include "accounting/postingtools.h"
#include "accounting/vouchers/numbering.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramcontrol.h"
#include "ui/dialogs/selectwin.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/savedparams.h"
#include "util/strings.h"

namespace quim::accounting::bank {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr char kDishonored[] = "Cheque Dishonored";
constexpr char kParamFile[] = "CHQRET.REP";


std::string text(const Usual& v) { return v.is_string() ? v.str() : std::string(); }

// The receipts reversed already: the references of the reversing headers.
std::set<std::string> reversed_receipts() {
  std::set<std::string> out;
  data::OpenedTable<data::accounting::VHEADER> h(open_in("VH_SR", data::Access::Shared, true));
  if (!h) return out;
  for (h->GOTOP(); !h->EOF_(); h->SKIP(1)) {
    const std::string ref = padded(text_at(*h, "VHREFVNO"), 9);
    if (util::trim(ref).empty()) continue;
    if (util::trim(h->VHNARRATION()) == kDishonored) out.insert(ref);
  }
  return out;
}

}  // namespace

bool receipt_reversed(std::string_view series, std::string_view number) {
  return reversed_receipts().count(padded(series, 3) + padded(number, 6)) != 0;
}

std::vector<ReturnCandidate> returnable_receipts(std::string_view bank, std::string_view party, rt::Date from,
                                                 rt::Date to) {
  std::vector<ReturnCandidate> out;
  data::OpenedTable<data::accounting::GRLEDGER> by_account(open_in("GL_AC"));
  data::OpenedTable<data::accounting::GRLEDGER> by_key(open_in("GL_SR"));
  if (!by_account || !by_key) return out;
  const std::set<std::string> reversed = reversed_receipts();
  const std::string code = padded(party, 7), bank_code = padded(bank, 7);
  for (by_account->SEEK(Usual(code + (from.empty() ? std::string() : from.dtos())), Usual(true)); !by_account->EOF_();
       by_account->SKIP(1)) {
    if (padded(text_at(*by_account, "GLACISNO"), 7) != code) break;
    const rt::Date d = date_at(*by_account, "GLDATE");
    if (!to.empty() && d > to) break;
    if (!(number_at(*by_account, "GLAMOUNT") > 0)) continue;
    const std::string voucher = padded(text_at(*by_account, "GLVTSERIES"), 3) + padded(text_at(*by_account, "GLVHNO"), 6);
    if (reversed.count(voucher)) continue;
    bool banked = false;
    for (by_key->SEEK(Usual(voucher), Usual(true)); !by_key->EOF_(); by_key->SKIP(1)) {
      if (padded(text_at(*by_key, "GLVTSERIES"), 3) + padded(text_at(*by_key, "GLVHNO"), 6) != voucher) break;
      if (padded(text_at(*by_key, "GLACISNO"), 7) == bank_code && number_at(*by_key, "GLAMOUNT") < 0) {
        banked = true;
        break;
      }
    }
    if (!banked) continue;
    ReturnCandidate c;
    c.series = voucher.substr(0, 3);
    c.number = voucher.substr(3);
    c.line = padded(text_at(*by_account, "GLISNO"), 2);
    c.account = code;
    c.date = d;
    c.reference = text_at(*by_account, "GLREFVNO");
    c.narration = util::rtrim(by_account->GLNARRATION());
    c.amount = number_at(*by_account, "GLAMOUNT");
    out.push_back(std::move(c));
  }
  return out;
}

ReturnResult reverse_receipts(const ReturnRequest& r) {
  ReturnResult out;
  data::GLOBALTABLE* node = data::global_table();
  if (!node || !node->USED()) {
    out.stopped = "The number table (GLOBAL) is not open: no voucher number can be reserved.";
    return out;
  }
  data::OpenedTable<data::accounting::GRLEDGER> ledger(open_in("GL_SR"));
  data::OpenedTable<data::accounting::LINK> links(open_in("LINK_SR", data::Access::Shared, true));
  data::OpenedTable<data::accounting::VHEADER> headers(open_in("VH_SR"));
  if (!ledger || !headers || (!links && !links.missing())) {
    out.stopped = "The ledger, its links or the voucher headers could not be opened.";
    return out;
  }
  std::set<std::string> reversed = reversed_receipts();
  const std::string series = vouchers::series_key(r.voucher_series);
  for (const ReturnCandidate& c : r.chosen) {
    const std::string key = padded(c.series, 3) + padded(c.number, 6);
    const std::string shown = util::rtrim(c.series) + "-" + c.number;
    if (reversed.count(key)) continue;  // once per receipt
    struct Line {
      std::string line, account, narration;
      double amount;
    };
    struct LinkOf {
      std::string line, linked;
      double amount;
    };
    std::vector<Line> lines;
    std::vector<LinkOf> offsets;
    for (ledger->SEEK(Usual(key), Usual(true)); !ledger->EOF_(); ledger->SKIP(1)) {
      if (padded(text_at(*ledger, "GLVTSERIES"), 3) + padded(text_at(*ledger, "GLVHNO"), 6) != key) break;
      lines.push_back({padded(text_at(*ledger, "GLISNO"), 2), padded(text_at(*ledger, "GLACISNO"), 7), {},
                       number_at(*ledger, "GLAMOUNT")});
    }
    if (lines.empty()) {
      out.skipped.push_back(shown + ": the receipt is no longer in the ledger");
      continue;
    }
    // The bills the receipt settled, locked before anything moves.
    pdc::HeldRecords bills(*ledger);
    bool held = true;
    if (links)
      for (const Line& l : lines)
        for (links->SEEK(Usual(key + l.line)); !links->EOF_(); links->SKIP(1)) {
          if (padded(text_at(*links, "LINKGLSR"), 3) + padded(text_at(*links, "LINKGLVN"), 6) +
                  padded(text_at(*links, "LINKGLIS"), 2) != key + l.line)
            break;
          const std::string linked = padded(text_at(*links, "LINKEDGLSR"), 3) + padded(text_at(*links, "LINKEDGLVN"), 6) +
                                     padded(text_at(*links, "LINKEDGLIS"), 2);
          if (util::trim(linked.substr(0, 3)).empty()) continue;  // an adjustment moves no bill
          offsets.push_back({l.line, linked, number_at(*links, "LINKAMOUNT")});
          if (ledger->SEEK(Usual(linked)) && !bills.take(ledger->RECNO())) held = false;
        }
    if (!held) {
      out.skipped.push_back(shown + ": a bill it settled is in use at another station");
      continue;
    }
    long number = vouchers::next_voucher_number(*headers, series).number;
    if (std::string why = vouchers::reserve_number(*node, *headers, r.holder, series, number); !why.empty()) {
      out.stopped = "No voucher number could be reserved: " + why;
      break;
    }
    const std::string vno = vouchers::number_text(number);
    if (pdc::voucher_in_ledger(*ledger, series, vno)) {
      vouchers::release_number(*node, r.holder, true, series, number, false);
      out.stopped = pdc::voucher_in_ledger_refusal(series, vno);
      break;
    }
    bool spent = false;
    Voucher v;
    v.series = series;
    v.number = vno;
    v.date = r.date;
    v.narration = kDishonored;
    std::vector<std::string> narrations, numbers;
    double total = 0;
    for (const Line& l : lines) {
      v.accounts.push_back(l.account);
      v.amounts.push_back(round2(-l.amount));
      narrations.push_back(std::string(kDishonored) + " " + c.narration);
      numbers.push_back(l.line);
      if (l.amount > 0) total += l.amount;
    }
    v.line_narrations = narrations;
    v.line_numbers = numbers;
    if (Posted p = LEDGERPOST(v); !p) {
      vouchers::release_number(*node, r.holder, true, series, number, false);
      out.skipped.push_back(shown + ": " + p.reason);
      continue;
    }
    headers->UPDATERECORD(true, series, vno, r.date, key, rt::Date(), round2(total), padded(r.master_account, 7),
                          std::nullopt);
    // Each bill link offset by an opposite one from the reversing line.
    std::set<std::string> linked_lines;
    for (const LinkOf& o : offsets) {
      if (ledger->SEEK(Usual(series + vno + o.line)) && ledger->RECLOCK()) {
        ledger->FIELDPUT(Usual("GLLINK"), Usual(round2(number_at(*ledger, "GLLINK") - o.amount)));
        ledger->COMMITANDUNLOCK();
      }
      if (ledger->SEEK(Usual(o.linked))) {
        ledger->FIELDPUT(Usual("GLLINKED"), Usual(round2(number_at(*ledger, "GLLINKED") + o.amount)));
        ledger->COMMIT();
      }
      links->UPDATERECORD(true, series, vno, o.line, o.linked.substr(0, 3), o.linked.substr(3, 6), o.linked.substr(9, 2),
                          round2(-o.amount));
      linked_lines.insert(o.line);
    }
    for (const std::string& l : linked_lines) GLLINKUPD(false, series, vno, l);
    spent = true;
    vouchers::release_number(*node, r.holder, true, series, number, spent);
    reversed.insert(key);
    out.vouchers.push_back(util::rtrim(series) + "-" + vno);
  }
  return out;
}

std::string return_summary(const ReturnResult& r) {
  std::string t = "Voucher No(s)\r\n";
  for (const std::string& v : r.vouchers) t += v + "\r\n";
  if (!r.skipped.empty()) {
    t += "\r\nNot reversed:\r\n";
    for (const std::string& s : r.skipped) t += s + "\r\n";
  }
  if (!r.stopped.empty()) t += "\r\nThe run stopped: " + r.stopped + "\r\n";
  return t;
}

// ---- the window --------------------------------------------------------------------

namespace {

class ReturnCallbacks : public rt::Object {
 public:
  explicit ReturnCallbacks(CHEQUERETURN* w) : w_(w) {}
  static const rt::ClassInfo& klass() {
    using Args = std::span<const Usual>;
    static const rt::ClassInfo c =
        rt::ClassInfo("CHEQUERETURNCALLBACKS")
            .method("UPDATEPARAM",
                    [](rt::Object& o, Args) {
                      CHEQUERETURN* w = static_cast<ReturnCallbacks&>(o).w_;
                      return Usual(w ? w->UPDATEPARAM() : true);
                    })
            .method("VOUCHERLIST",
                    [](rt::Object& o, Args) {
                      if (CHEQUERETURN* w = static_cast<ReturnCallbacks&>(o).w_) w->VOUCHERLIST();
                      return Usual(true);
                    })
            .method("TBSLEVALID_BANKNAME",
                    [](rt::Object& o, Args) {
                      if (CHEQUERETURN* w = static_cast<ReturnCallbacks&>(o).w_) w->choice_void();
                      return Usual(true);
                    })
            .method("TBSLEVALID_ACNAME",
                    [](rt::Object& o, Args) {
                      if (CHEQUERETURN* w = static_cast<ReturnCallbacks&>(o).w_) w->choice_void();
                      return Usual(true);
                    })
            .method("TBSLEVALID_VTSERIES", [](rt::Object& o, Args) {
              CHEQUERETURN* w = static_cast<ReturnCallbacks&>(o).w_;
              return Usual(w ? w->VALIDVTSERIES(true) : true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void forget() { w_ = nullptr; }

 private:
  CHEQUERETURN* w_;
};

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

}  // namespace

CHEQUERETURN::CHEQUERETURN() = default;
CHEQUERETURN::~CHEQUERETURN() {
  if (auto* cb = dynamic_cast<ReturnCallbacks*>(callbacks_.get())) cb->forget();
}

std::string CHEQUERETURN::field_text(const char* name) const {
  auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol(name)));
  return f ? util::rtrim(text(f->VALUE())) : text(GETPARAMVALUE(Symbol(name)));
}

std::string CHEQUERETURN::field_code(const char* name) const {
  auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol(name)));
  if (!f || util::trim(text(f->VALUE())).empty()) return std::string(7, ' ');
  return padded(text(f->RETURNVALUE()), 7);
}

void CHEQUERETURN::SHOW() {
  rt::Ref<CHEQUERETURN> keep(this);
  if (GETCONTROL(Symbol("ZZDATEFROM"))) {
    ui::PARAMETERDATAWINDOW::SHOW();
    return;
  }
  DATEFROM = util::working_dates().SDATE;
  DATEUPTO = util::working_dates().CURRENTDATE;
  {
    Usual saved[3];
    if (util::RESTPARAMSREP(kParamFile, saved)) {
      if (saved[0].is_string()) BANKAC = padded(saved[0].str(), 7);
      if (saved[1].is_string()) VTSERIES = padded(saved[1].str(), 3);
      if (saved[2].is_date()) DATEFROM = saved[2].as_date();
    }
  }
  if (DATEUPTO < DATEFROM) DATEFROM = DATEUPTO;
  const Usual edit(Symbol("TBSINGLELINEEDIT")), dates(Symbol("TBDATESLE")), accounts(Symbol("EACCOUNTNAMESLE"));
  const Usual date_spec = spec(rt::make_ref<data::DATEFS>()), name_spec = spec(rt::make_ref<data::CHARACTER40>());
  ADDPARAM(1.1, 2, "Voucher Date Range", 16, Symbol("ZZDATERANGE"), 30, {}, {}, Symbol("TBGROUPBOX"), {}, 1.1);
  ADDPARAM(1.7, 3, "From:", 5, Symbol("ZZDATEFROM"), 9, Usual(DATEFROM), date_spec, edit, {}, {}, {}, dates,
           Usual("Date Range"));
  ADDPARAM(1.7, 19, "UpTo:", 5, Symbol("ZZDATEUPTO"), 9, Usual(DATEUPTO), date_spec, edit, {}, {}, {}, dates,
           Usual("Date Range"));
  ADDPARAM(3, 2, "Bank Account", 15, Symbol("BANKNAME"), 20, Usual(BANKNAME), name_spec, edit, {}, {}, {}, accounts);
  ADDPARAM(4, 2, "Party Account  ", 15, Symbol("ACNAME"), 20, Usual(ACNAME), name_spec, edit, {}, {}, {}, accounts);
  ADDPARAM(5, 2, "Create Voucher", 15, Symbol("VTSERIES"), 6, Usual(VTSERIES), spec(rt::make_ref<data::CHARACTERFS>(20)),
           edit, {}, {}, {}, Usual(Symbol("EVNTYPECODESLE")));
  ADDPARAM(5, 25, "-", 1, Symbol("VHNO"), 7, Usual(0L), spec(rt::make_ref<data::NUMERIC6>()), edit);
  ADDPARAM(6, 2, "Select Voucher", 15, Symbol("VOUCHERLIST"), 0, {}, {}, Symbol("TBPUSHBUTTON"));
  callbacks_ = rt::make_ref<ReturnCallbacks>(this);
  DRAWPARAM(Usual("Cheque Return"), Usual(Array{Usual(0L), Usual(0L)}), Usual(callbacks_), Usual(true));
  if (destroyed()) return;
  for (const char* f : {"BANKNAME", "ACNAME", "VTSERIES"})
    if (auto* l = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol(f)))) l->CREATETABLE();
  if (auto* b = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol("BANKNAME"))); b && !util::trim(BANKAC).empty())
    b->RETURNVALUE(Usual(BANKAC));
  if (gui::Control* n = GETCONTROL(Symbol("VHNO"))) n->set_enabled(false);
  MACHINEID = pdc::run_holder(data::machine_id());
  ui::PARAMETERDATAWINDOW::SHOW();
}

bool CHEQUERETURN::VOUCHERLIST() {
  rt::Ref<CHEQUERETURN> keep(this);
  BANKNAME = field_text("BANKNAME");
  BANKAC = field_code("BANKNAME");
  ACNAME = field_text("ACNAME");
  ACISNO = field_code("ACNAME");
  const Usual from = GETPARAMVALUE(Symbol("ZZDATEFROM")), to = GETPARAMVALUE(Symbol("ZZDATEUPTO"));
  DATEFROM = from.is_date() ? from.as_date() : rt::Date();
  DATEUPTO = to.is_date() ? to.as_date() : rt::Date();
  choice_void();
  candidates_ = returnable_receipts(BANKAC, ACISNO, DATEFROM, DATEUPTO);
  for (const ReturnCandidate& c : candidates_) {
    VHARRAY.add(Usual(Array{Usual(util::rtrim(c.series) + "-" + c.number), Usual(c.date), Usual(c.reference),
                            Usual(c.narration)}));
    VHRNGARRAY.add(Usual(Array{Usual(c.series), Usual(false), Usual(c.number), Usual(c.account), Usual(c.amount),
                               Usual(c.line), Usual(c.narration)}));
  }
  const Array fields{Usual(Array{"GLVHNO", "C", 9L, 0L}), Usual(Array{"GLDATE", "D", 8L, 0L}),
                     Usual(Array{"GLREFVNO", "C", 10L, 0L}), Usual(Array{"GLPART", "C", 255L, 0L})};
  const Array columns{Usual(Array{"V.No.", Usual(Symbol("GLVHNO")), 10L}), Usual(Array{"Date", Usual(Symbol("GLDATE")), 11L}),
                      Usual(Array{"Ref.V.No", Usual(Symbol("GLREFVNO")), 10L}),
                      Usual(Array{"Narration", Usual(Symbol("GLPART")), 80L})};
  auto list = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*list, rt::Ref<gui::Window>(this));
  list->SHOW(Usual(), Usual(VHARRAY), Usual(VHRNGARRAY), Usual("Voucher List"),
             Usual(Array{Usual(static_cast<long>(size().width)), Usual(0L)}), {}, Usual(60L), Usual(fields),
             Usual(columns));
  return true;
}

bool CHEQUERETURN::VALIDVTSERIES(bool message) {
  const std::string series = padded(text(GETPARAMVALUE(Symbol("VTSERIES"))), 3);
  vouchers::VoucherType t;
  data::OpenAs how = open_in("VT_SR", data::Access::Shared, true);
  how.access = data::Access::ReadOnly;
  data::OpenedTable<data::DBFSERVER> types(data::create_table(Symbol("VNTYPE"), data::unopened()), how);
  if (types && !util::trim(series).empty() && types->SEEK(Usual(series))) t = vouchers::voucher_type_of(*types);
  VTMAC = t.account;
  BANKNAME = field_text("BANKNAME");
  BANKAC = field_code("BANKNAME");
  const std::string why = pdc::voucher_type_refusal(t, BANKAC, BANKNAME, true, true);
  if (!why.empty() && message) util::error_box(why);
  return why.empty();
}

bool CHEQUERETURN::refuse(const std::string& t, const char* focus) {
  util::error_box(t);
  if (!destroyed())
    if (gui::Control* c = GETCONTROL(Symbol(focus))) set_focus(c);
  return false;
}

bool CHEQUERETURN::UPDATEPARAM() {
  rt::Ref<CHEQUERETURN> keep(this);
  VTSERIES = padded(text(GETPARAMVALUE(Symbol("VTSERIES"))), 3);
  ACNAME = field_text("ACNAME");
  ACISNO = field_code("ACNAME");
  const Usual from = GETPARAMVALUE(Symbol("ZZDATEFROM")), to = GETPARAMVALUE(Symbol("ZZDATEUPTO"));
  DATEFROM = from.is_date() ? from.as_date() : rt::Date();
  DATEUPTO = to.is_date() ? to.as_date() : rt::Date();
  // The type's check loads its master account; a refused type stops here.
  const bool type_ok = VALIDVTSERIES(false);
  if (util::trim(BANKNAME).empty()) return refuse("Select Bank Account", "BANKNAME");
  if (util::trim(ACNAME).empty()) return refuse("Select Party Account", "ACNAME");
  if (util::trim(VTSERIES).empty()) return refuse("Select Voucher Type", "VTSERIES");
  if (!type_ok) {
    VALIDVTSERIES(true);
    return false;
  }
  ReturnRequest r;
  for (std::size_t i = 1; i <= VHRNGARRAY.size() && i <= candidates_.size(); ++i) {
    const Array row = VHRNGARRAY[i].as_array();
    if (row[2].is_logic() && row[2].as_logic()) r.chosen.push_back(candidates_[i - 1]);
  }
  if (r.chosen.empty()) return refuse("Select Voucher", "VOUCHERLIST");
  const Usual saved[] = {Usual(BANKAC), Usual(VTSERIES), Usual(DATEFROM)};
  util::SAVEPARAMSREP(kParamFile, saved);
  r.voucher_series = VTSERIES;
  r.date = util::working_dates().CURRENTDATE;
  r.master_account = VTMAC;
  r.holder = MACHINEID.empty() ? pdc::run_holder(data::machine_id()) : MACHINEID;
  last_ = reverse_receipts(r);
  util::info_box(kDishonored, return_summary(last_));
  return true;
}

void CHEQUERETURN::DESTROY() {
  rt::Ref<CHEQUERETURN> keep(this);
  ui::PARAMETERDATAWINDOW::DESTROY();
  if (auto* cb = dynamic_cast<ReturnCallbacks*>(callbacks_.get())) cb->forget();
}

const rt::ClassInfo& CHEQUERETURN::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("CHEQUERETURN", &ui::PARAMETERDATAWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<CHEQUERETURN>()); })
          .method("SHOW",
                  [](rt::Object& o, Args) {
                    static_cast<CHEQUERETURN&>(o).SHOW();
                    return Usual(true);
                  })
          .method("PUSHOKBUTTON", [](rt::Object& o, Args) { return Usual(static_cast<CHEQUERETURN&>(o).PUSHOKBUTTON()); });
  return c;
}

bool open_cheque_return(gui::Window& shell) {
  auto w = rt::make_ref<CHEQUERETURN>();
  gui::Window::construct(*w, rt::Ref<gui::Window>(&shell));
  if (!w->destroyed()) w->SHOW();
  return true;
}

void register_cheque_return_classes() { rt::register_class(CHEQUERETURN::klass()); }

}  // namespace quim::accounting::bank
