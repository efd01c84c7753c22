#include "maintenance/reposting/salespost.h"

#include <cmath>

#include "accounting/ledgerpost.h"
#include "accounting/postingtools.h"
#include "accounting/salespost.h"
#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/invhdr.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/stock.h"
#include "data/opened_table.h"
#include "inventory/taxengine.h"
#include "platform/gui/host.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::maintenance::reposting {

using accounting::open_in;
using accounting::round2;
using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

struct KindTables {
  const char* table;
  const char* by_date;
  const char* by_number;
};

KindTables tables_of(std::string_view kind) {
  if (kind == "S") return {"SIHDR", "SI_DT", "SI_NO"};
  if (kind == "A") return {"SI2HDR", "S2_DT", "S2_NO"};
  if (kind == "C") return {"CMHDR", "CM_DT", "CM_NO"};
  return {"TOHDR", "TO_DT", "TO_NO"};
}

// The party's ledger account: the customer's account, else its code.
std::string party_account(data::DBFSERVER* customers, const std::string& code) {
  if (customers && customers->SEEK(Usual(padded(code, 7)))) {
    const std::string a = text_at(*customers, "CUACISNO");
    if (!util::trim(a).empty()) return a;
  }
  return code;
}

class SalesRun : DocumentRun<SalesRepostResult> {
 public:
  SalesRun(const SalesRepostRequest& r, RepairLog& log, RunProgress* progress)
      : DocumentRun(log, progress), r_(r), s_(accounting::SalesPostingSettings::current()) {}

  SalesRepostResult go() {
    accounting::PostingSession session;
    if (!session.failure().empty()) return stop(session.failure());
    const KindTables k = tables_of(r_.kind);
    DocumentTables t(k.table, r_.number == 0 ? k.by_date : k.by_number);
    if (!t.failure.empty()) return stop(t.failure);
    data::OpenedTable<data::DBFSERVER> customers(data::create_table(Symbol("CUSTOMER"), data::unopened()),
                                                 open_in("CU_CD", data::Access::ReadOnly, true));
    data::OpenedTable<data::inventory::CRDRDTL> notes(open_in("CD_SINO", data::Access::ReadOnly, true));
    t_ = &t;
    customers_ = customers ? customers.get() : nullptr;
    notes_ = notes ? notes.get() : nullptr;
    method_ = rt::make_ref<data::inventory::PMINFO>();

    inventory::SITAXSYSTEM tax(*t_->taxtype);
    tax_ = &tax;
    data::DBFSERVER& h = *t_->header;
    for (const std::string& series : r_.series) {
      if (out_.quitted) break;
      if (r_.number == 0) {
        for (h.SEEK(Usual(r_.from.dtos()), Usual(true)); !h.EOF_() && !(r_.to < date_at(h, "SIDATE")); h.SKIP(1)) {
          if (h.DELETED() || padded(text_at(h, "SISERIES"), 1) != padded(series, 1)) continue;
          if (quit() || !guarded(series, true)) break;
        }
      } else if (h.SEEK(Usual(padded(series, 1) + zero_filled(r_.number)))) {
        if (!quit()) guarded(series, false);
      }
      if (!out_.stopped.empty()) return out_;
    }
    out_.ok = true;
    return out_;
  }

 private:
  bool guarded(const std::string& series, bool range) {
    const long number = static_cast<long>(number_at(*t_->header, "SINO"));
    return DocumentRun::guarded(document_key(r_.kind, series, number), [&] { document(series, range); });
  }

  void document(const std::string& series, bool range) {
    data::DBFSERVER& h = *t_->header;
    const std::int64_t recno = h.RECNO();
    const long number = static_cast<long>(number_at(h, "SINO"));
    const std::string name = document_key(r_.kind, series, number);
    const std::string voucher_series = util::trim(s_.PCOMP) + r_.kind + padded(series, 1);

    if (r_.kind == "O" && !data::inventory::logic_of(h.FIELDGET(Usual("SIPOSTING")))) {
      show_status("Deleting From Ledger");
      progress(range ? "Deleting From Ledger " : "Deleting From Ledger");
      if (range) accounting::LEDGERDEL(voucher_series, accounting::voucher_number(date_at(h, "SIDATE").dtos().substr(2)));
      if (accounting::Posted p = accounting::LEDGERDEL(voucher_series, std::to_string(number)); !p) {
        skip(name, p.reason);
      } else {
        ++out_.removed;
        log_.changed(name, "voucher removed (not marked for posting)");
      }
      h.GOTO(recno);
      return;
    }

    const std::string caption = "Posting  Invoice No. " + padded(series, 1) + str6(number);
    show_status(caption + (range ? "  Please Wait...." : "  Please wait..."));
    progress(caption + "  Please Wait....");

    // The document's records, all held before anything changes.
    DocumentLock lock;
    data::inventory::STOCK& st = *t_->stock;
    const std::vector<std::int64_t> lines = hold_document(lock, h, recno, st, r_.kind, series, number);
    if (!lock.held()) {
      skip(name, lock.refusal());
      lock.release();
      h.GOTO(recno);
      return;
    }

    // The document worked out again from its lines, as read under the locks.
    inventory::SITAXSYSTEM& tax = *tax_;
    tax.INITWITHZERO();
    long best_item = 0;
    double best_rate = 0;
    auto* inv_header = dynamic_cast<data::inventory::INVHDRSERVER*>(&h);
    const double hd = inv_header ? inv_header->SIHDRDISC() : number_at(h, "SIHDRDISC");
    const Date date = date_at(h, "SIDATE");
    std::vector<std::int64_t> restamp;
    for (std::int64_t line : lines) {
      st.GOTO(line);
      const long item = static_cast<long>(
          data::inventory::number_of(st.CALCITVALUE(tax, t_->taxtype.get(), t_->batches.get(), 1)));
      if (line_takes_date(st, date)) restamp.push_back(line);
      if (item > 0 && tax.current_item()) {
        const auto* it = static_cast<const inventory::SITAXSYSITEM*>(tax.current_item());
        if (it->DISCTVAL > 0 && it->TAXRT > best_rate) {
          best_item = item;
          best_rate = it->TAXRT;
        }
      }
    }
    h.GOTO(recno);
    accounting::SalesInvoice inv;
    inv.kind = r_.kind;
    inv.series = padded(series, 1);
    inv.number = number;
    inv.date = date;
    inv.due = date_at(h, "SIDUEDATE");
    inv.party = party_account(customers_, text_at(h, "SISTOCKIST"));
    inv.cash_credit = inv_header ? inv_header->SICASHCR() : text_at(h, "SICASHCR");
    inv.cash = inv_header ? inv_header->SICASHAMT() : number_at(h, "SICASHAMT");
    inv.freight = number_at(h, "SIFREIGHT");
    inv.octroi = number_at(h, "SIOCTROI");
    inv.other = number_at(h, "SIOTHADJ");
    inv.cash_discount = inv_header ? inv_header->SICASHDISCAMT() : number_at(h, "SICASHDISCAMT");
    if (r_.kind != "O")
      inv.notes = adjusted_notes(notes_, tax, *t_->taxtype, *t_->batches, r_.kind, number, inv.series, *method_, 2);
    h.GOTO(recno);
    if (s_.PACKINGOCTROI && best_item > 0) {
      tax.CURITEMNO(best_item);
      if (tax.CURITEM()) tax.CURITEM()->PACKING = inv.octroi;
    }
    const inventory::SalesInvoiceTotals t = tax.SCALCTAXANDHDDISC(hd);
    double net = round2(t.net + t.tax + t.sc + t.adsc - inv.cash_discount - inv.freight +
                        (s_.PACKINGOCTROI ? inv.octroi : -inv.octroi));
    double round_off = 0;
    if (s_.ROUNDIT && !(date < s_.ROUNDDT)) {
      round_off = round2(money::round(net + inv.other, 0) - round2(net + inv.other));
      net = round2(net + round_off);
    }
    inv.net = net;
    inv.round_off = round_off;
    inv.discount = round2(t.gross - t.net);
    const std::string sp = text_at(h, "SISPCODE");
    inv.cash_account = settings::has_sysconst() && settings::sysconst().POSTINSPAC && !util::trim(sp).empty()
                           ? GETSPACCODE(sp)
                           : s_.CASH;

    // The voucher first: a voucher that cannot be posted leaves the
    // document as it is.
    const accounting::PostingArray rows = accounting::sales_posting_array(*t_->taxtype, tax, inv, s_);
    if (rows.size() > 1) {
      if (const std::string why = imbalance_refusal(rows.amounts); !why.empty()) {
        skip(name, why);
        return;
      }
    }
    if (range)
      accounting::LEDGERDEL(voucher_series, accounting::voucher_number(date.dtos().substr(2)));
    if (accounting::Posted p = accounting::SIACPOST(*t_->taxtype, tax, inv, s_); !p) {
      skip(name, p.reason);
      h.GOTO(recno);
      return;
    }

    // The lines take the document's date, the header its net amount.
    bool written = restamp_lines(st, restamp, date);
    h.GOTO(recno);
    const double stored = number_at(h, "SINETAMT");
    if (money::significant(stored - net))
      written = write_held(h, [&] { h.FIELDPUT(Usual("SINETAMT"), Usual(net)); }) && written;
    lock.release();
    h.GOTO(recno);
    if (!written) {
      skip(name, "its voucher was posted but the document could not be written in full");
      return;
    }
    ++out_.reposted;
    log_.changed(name, "net " + amount_text(net));
  }

  const SalesRepostRequest& r_;
  const accounting::SalesPostingSettings s_;
  DocumentTables* t_ = nullptr;
  data::DBFSERVER* customers_ = nullptr;
  data::inventory::CRDRDTL* notes_ = nullptr;
  rt::Ref<data::inventory::PMINFO> method_;
  inventory::SITAXSYSTEM* tax_ = nullptr;
};

std::string prompt(const std::string& text) { return util::trim(text); }

}  // namespace

SalesRepostResult repost_sales(const SalesRepostRequest& r, RepairLog& log, RunProgress* progress) {
  return SalesRun(r, log, progress).go();
}

std::string sales_document_name(std::string_view kind) {
  const bool sys = settings::has_sysconst();
  if (kind == "S") return sys ? prompt(settings::sysconst().DISTPRMPT) : "Distribution";
  if (kind == "A") return sys ? prompt(settings::sysconst().PKINVNAME) : "";
  if (kind == "C") return sys ? prompt(settings::sysconst().WSALEPRMPT) : "Wholesale";
  const std::string to = sys ? settings::sysconst().TOINVNAME : std::string();
  return util::trim(to).empty() ? "Transfer Out" : to;
}

std::string GETSPACCODE(std::string_view code) {
  data::OpenedTable<data::DBFSERVER> people(data::create_table(Symbol("SPMAS"), data::unopened()),
                                            open_in("SP_CD", data::Access::ReadOnly, true));
  std::string account;
  if (people && people->SEEK(Usual(std::string(code)))) account = util::trim(text_at(*people, "SPACISNO"));
  return account.empty() ? std::string("CASH") : account;
}

// ---------------------------------------------------------------- the task

SALESPOST::SALESPOST() { MSR = "S"; }

bool SALESPOST::SHOW(const Usual& kind) {
  rt::Ref<rt::Object> keep(this);
  begin_document_window(kind, "S", 24);
  if (settings::has_sysconst() && settings::sysconst().WPOSTMETHOD == "B")
    add_fixed_text("REPOST", "Bill Wise Posting is Already Activated.Repost Invoice?");
  return show_window("Repost " + sales_document_name(MSR));
}

bool SALESPOST::PBOK(const Usual& kind, const Usual& from, const Usual& to, const Usual& number, const Usual& series) {
  MSR = kind_letter(kind, "S");
  take_direct_range(from, to, series);
  MINVICENO = number.is_number() ? number.as_long() : 0;
  return UPDATEPARAM();
}

bool SALESPOST::run(std::string& why) {
  SalesRepostRequest r;
  r.kind = MSR;
  r.from = IDATE;
  r.to = LDATE;
  r.number = MINVICENO;
  r.series = chosen_series();
  r.direct = LDIRECTFLAG;
  r.owner = owner();
  RepairLog log(run_name());
  log.note(range_text() + (MINVICENO ? " document " + std::to_string(MINVICENO) : ""));
  RunProgress progress(!LDIRECTFLAG, owner(), "Repost " + sales_document_name(MSR));
  result_ = repost_sales(r, log, &progress);
  progress.close();
  // The sales history follows a direct range run.
  if (result_ && MINVICENO == 0 && LDIRECTFLAG && settings::has_vxconst() && settings::vxconst().HISTORY && owner() &&
      owner()->has_method(Symbol("SHOWHISTORYWIN"))) {
    const Date end = LDATE - (settings::has_sysconst() ? settings::sysconst().HISTNODAYS : 3);
    owner()->send(Symbol("SHOWHISTORYWIN"), {Usual(true), Usual(financial_year_start()), Usual(end)});
  }
  return close_document_run(log, result_, why);
}

const rt::ClassInfo& SALESPOST::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> SALESPOST& { return static_cast<SALESPOST&>(o); };
  static const rt::ClassInfo c =
      with_task_members(rt::ClassInfo("SALESPOST")
                            .factory([] { return rt::Ref<rt::Object>(rt::make_ref<SALESPOST>()); })
                            // SHOW (kind), or SHOW (owner, kind) as the launchers send it.
                            .method("SHOW",
                                    [self](rt::Object& o, Args a) {
                                      const bool owner_first = rt::arg(a, 0).is_object();
                                      return Usual(self(o).SHOW(rt::arg(a, owner_first ? 1 : 0)));
                                    })
                            .method("PBOK",
                                    [self](rt::Object& o, Args a) {
                                      return Usual(self(o).PBOK(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2),
                                                                rt::arg(a, 3), rt::arg(a, 4)));
                                    }))
          .ivar(
              "MINVICENO", [](rt::Object& o) { return Usual(static_cast<SALESPOST&>(o).MINVICENO); },
              [self](rt::Object& o, const Usual& v) { self(o).MINVICENO = v.is_number() ? v.as_long() : 0; });
  return c;
}

void register_sales_reposting() { rt::register_class(SALESPOST::klass()); }

}  // namespace quim::maintenance::reposting
