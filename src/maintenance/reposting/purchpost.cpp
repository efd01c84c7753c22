#include "maintenance/reposting/purchpost.h"

#include <cmath>

#include "accounting/ledgerpost.h"
#include "accounting/postingtools.h"
#include "accounting/purchaseline.h"
#include "accounting/purchasepost.h"
#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrules.h"
#include "data/opened_table.h"
#include "inventory/taxengine.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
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

constexpr const char* kEditable = "RePosting Not Available, Purchase Voucher Is Editable";

bool editable_vouchers() { return settings::has_sysconst() && settings::sysconst().EDTPIVOUCHER; }

double at_least_one(double v) { return v > 1 ? v : 1; }

class PurchaseRun : DocumentRun<PurchaseRepostResult> {
 public:
  PurchaseRun(const PurchaseRepostRequest& r, RepairLog& log, RunProgress* progress)
      : DocumentRun(log, progress), r_(r), posting_(accounting::PurchasePosting::current()) {
    posting_.edit = nullptr;
  }

  PurchaseRepostResult go() {
    accounting::PostingSession session;
    if (!session.failure().empty()) return stop(session.failure());
    const bool invoices = r_.kind == "P";
    DocumentTables t(invoices ? "PIHDR" : "TIHDR", invoices ? "PI_DT" : "TI_DT");
    if (!t.failure.empty()) return stop(t.failure);
    data::OpenedTable<data::inventory::PURMAS> methods(open_in("PM_NM", data::Access::ReadOnly, true));
    data::OpenedTable<data::DBFSERVER> suppliers(data::create_table(Symbol("SUPPLIER"), data::unopened()),
                                                 open_in("SU_CD", data::Access::ReadOnly, true));
    data::OpenedTable<data::inventory::CR2DTL> notes(open_in("CD2_SINO", data::Access::ReadOnly, true));
    t_ = &t;
    methods_ = methods ? methods.get() : nullptr;
    suppliers_ = suppliers ? suppliers.get() : nullptr;
    notes_ = notes ? notes.get() : nullptr;

    data::DBFSERVER& h = *t_->header;
    for (const std::string& series : r_.series) {
      if (out_.quitted) break;
      inventory::PITAXSYSTEM tax(*t_->taxtype);
      tax_ = &tax;
      for (h.SEEK(Usual(r_.from.dtos()), Usual(true)); !h.EOF_() && !(r_.to < date_at(h, "PIDATE")); h.SKIP(1)) {
        if (h.DELETED() || padded(text_at(h, "PISERIES"), 1) != padded(series, 1)) continue;
        if (quit() || !guarded(series)) break;
      }
      tax_ = nullptr;
      if (!out_.stopped.empty()) return out_;
    }
    out_.ok = true;
    return out_;
  }

 private:
  bool guarded(const std::string& series) {
    const long number = static_cast<long>(number_at(*t_->header, "PISEQNO"));
    return DocumentRun::guarded(document_key(r_.kind, series, number), [&] { document(series, number); });
  }

  void document(const std::string& series, long number) {
    data::DBFSERVER& h = *t_->header;
    const std::int64_t recno = h.RECNO();
    const std::string name = document_key(r_.kind, series, number);
    const std::string text = std::string("Posting ") + (r_.kind == "P" ? "Purchase Invoice" : "Transfer in Document") +
                             " No. " + padded(series, 1) + str6(number);
    show_progress(r_.progress_text, text);
    progress(text);

    DocumentLock lock;
    data::inventory::STOCK& st = *t_->stock;
    const std::vector<std::int64_t> lines = hold_document(lock, h, recno, st, r_.kind, series, number);
    if (!lock.held()) {
      skip(name, lock.refusal());
      return;
    }

    inventory::PITAXSYSTEM& tax = *tax_;
    tax.INITWITHZERO();
    rt::Ref<data::inventory::PMINFO> method =
        methods_ ? methods_->GETPMINFO(text_at(h, "PIPMNAME")) : rt::make_ref<data::inventory::PMINFO>();
    if (!method) method = rt::make_ref<data::inventory::PMINFO>();
    const Date date = date_at(h, "PIDATE");
    std::vector<std::int64_t> restamp;
    for (std::int64_t line : lines) {
      st.GOTO(line);
      if (line_takes_date(st, date)) restamp.push_back(line);
      const double box = at_least_one(number_at(st, "STBOXSIZE"));
      accounting::PurchaseLine l;
      l.tax_code = util::trim(text_at(st, "STTXSEQNO"));
      l.quantity = number_at(st, "STQTYIN");
      l.free = number_at(st, "STFREEQTY");
      l.rate = number_at(st, "STRATE") / box;
      l.excise = number_at(st, "STEXTDON") / (method->MTDFLAG == "A" ? 1 : box);
      l.trade_disc = number_at(st, "STDISCOUNT");
      l.trade_type = data::inventory::GETDISCTYPE(st);
      l.scheme_disc = data::inventory::GETSCHDISC(st);
      l.scheme_type = data::inventory::GETSDISCTYPE(st);
      l.lot_disc = data::inventory::GETLOTDISC(st);
      l.tpr = number_at(st, "STDISCTPR") / box;
      l.product = text_at(st, "STPDCODE");
      l.batch_no = text_at(st, "STBHNO");
      l.sign = 1;
      inventory::PurchaseLineAmounts amounts;
      tax.PCALCAMTTX(l.tax_code, amounts, [&](inventory::PurchaseLineAmounts& a) {
        return accounting::PCALCAMT(*t_->taxtype, t_->batches.get(), l, method.get(), a);
      });
    }
    h.GOTO(recno);

    accounting::PurchaseDocument doc;
    doc.kind = r_.kind;
    doc.series = padded(series, 1);
    doc.number = number;
    doc.date = date;
    doc.bill_date = date_at(h, "PIINVDATE");
    doc.due = date_at(h, "PIDUEDATE");
    // The supplier's ledger account; a supplier that names none posts to
    // its own code, as the invoice posting does.
    const std::string code = text_at(h, "PISPCD");
    if (suppliers_ && suppliers_->SEEK(Usual(padded(code, 7)))) doc.supplier = text_at(*suppliers_, "SUACISNO");
    if (util::trim(doc.supplier).empty()) doc.supplier = code;
    doc.cash = data::inventory::logic_of(h.FIELDGET(Usual("PICASH")));
    doc.posting = r_.kind == "P" || data::inventory::logic_of(h.FIELDGET(Usual("PIPOSTING")));
    doc.bill_number = text_at(h, "PIINVNO");
    doc.net = number_at(h, "PINETAMT");
    doc.tax = number_at(h, "PITAXAMT");
    doc.discount = number_at(h, "PIDISCOUNT");
    doc.freight = number_at(h, "PIFREIGHT");
    doc.other = number_at(h, "PIOTHADJ");
    if (r_.kind != "I")
      doc.notes = adjusted_notes(notes_, tax, *t_->taxtype, *t_->batches, doc.kind, doc.number, doc.series, *method, 6);
    h.GOTO(recno);

    const bool to_post = doc.net != 0 && doc.posting;
    if (to_post) {
      // The voucher must balance before it replaces the old one.
      accounting::PostingArray rows;
      rows.append(doc.cash ? posting_.CASH : doc.supplier, doc.net);
      accounting::PICODEARRAY(*t_->taxtype, util::trim(posting_.PCOMP) + doc.kind + doc.series, number, rows, tax, doc,
                              *method, true, posting_.EDTPIVOUCHER);
      if (const std::string why = imbalance_refusal(rows.amounts); !why.empty()) {
        skip(name, why);
        return;
      }
    }
    if (accounting::Posted p = accounting::PIACPOST(*t_->taxtype, tax, doc, *method, posting_, false, false); !p) {
      skip(name, p.reason);
      return;
    }
    const bool written = restamp_lines(st, restamp, date);
    lock.release();
    h.GOTO(recno);
    if (!written) {
      skip(name, "its voucher was posted but a stock line's date could not be written");
      return;
    }
    if (to_post) {
      ++out_.reposted;
      log_.changed(name);
    } else {
      ++out_.removed;
      log_.changed(name, "voucher removed (nothing to post)");
    }
  }

  const PurchaseRepostRequest& r_;
  accounting::PurchasePosting posting_;
  DocumentTables* t_ = nullptr;
  data::inventory::PURMAS* methods_ = nullptr;
  data::DBFSERVER* suppliers_ = nullptr;
  data::inventory::CR2DTL* notes_ = nullptr;
  inventory::PITAXSYSTEM* tax_ = nullptr;
};

std::string kind_name(const std::string& kind) { return kind == "P" ? "Purchase Invoice" : "Transfer In"; }

}  // namespace

PurchaseRepostResult repost_purchases(const PurchaseRepostRequest& r, RepairLog& log, RunProgress* progress) {
  return PurchaseRun(r, log, progress).go();
}

// ---------------------------------------------------------------- the task

PURCHPOST::PURCHPOST() { MSR = "P"; }

bool PURCHPOST::SHOW(const Usual& kind) {
  rt::Ref<rt::Object> keep(this);
  begin_document_window(kind, "P", 25);
  add_fixed_text("REPOST", " ");
  return show_window("Repost " + kind_name(MSR));
}

bool PURCHPOST::PBOK(const Usual& kind, const Usual& from, const Usual& to, const Usual& edit_flag,
                     const Usual& series) {
  MSR = kind_letter(kind, "P");
  LEDITVOUCHER = !edit_flag.is_logic() || edit_flag.as_logic();
  take_direct_range(from, to, series);
  return UPDATEPARAM();
}

std::string PURCHPOST::extra_refusal() {
  // Reposting would overwrite vouchers the user edited by hand.
  if (editable_vouchers() && LEDITVOUCHER) return kEditable;
  return {};
}

bool PURCHPOST::run(std::string& why) {
  if (editable_vouchers() && !LEDITVOUCHER && gui::has_host() &&
      !util::yes_no_box("Warning", "This Will be Change Your Purchase Amount .Do You Want to Continue ?"))
    return true;
  PurchaseRepostRequest r;
  r.kind = MSR;
  r.from = IDATE;
  r.to = LDATE;
  r.series = chosen_series();
  if (OPARAMWIN) r.progress_text = [this](const std::string& t) { set_row_text("REPOST", t); };
  RepairLog log(run_name());
  log.note(range_text());
  RunProgress progress(!LDIRECTFLAG, owner(), "Repost " + kind_name(MSR));
  result_ = repost_purchases(r, log, &progress);
  progress.close();
  set_row_text("REPOST", " ");
  return close_document_run(log, result_, why);
}

const rt::ClassInfo& PURCHPOST::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> PURCHPOST& { return static_cast<PURCHPOST&>(o); };
  static const rt::ClassInfo c =
      with_task_members(rt::ClassInfo("PURCHPOST")
                            .factory([] { return rt::Ref<rt::Object>(rt::make_ref<PURCHPOST>()); })
                            .method("SHOW", [self](rt::Object& o, Args a) { return Usual(self(o).SHOW(rt::arg(a, 0))); })
                            .method("PBOK",
                                    [self](rt::Object& o, Args a) {
                                      return Usual(self(o).PBOK(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2),
                                                                rt::arg(a, 3), rt::arg(a, 4)));
                                    }))
          .ivar(
              "LEDITVOUCHER", [](rt::Object& o) { return Usual(static_cast<PURCHPOST&>(o).LEDITVOUCHER); },
              [self](rt::Object& o, const Usual& v) { self(o).LEDITVOUCHER = !v.is_logic() || v.as_logic(); });
  return c;
}

Usual PURCHASEPOST(gui::Window* owner, std::span<const Usual> a) {
  const Usual kind = rt::arg(a, 0);
  const bool direct = !rt::arg(a, 1).is_logic() || rt::arg(a, 1).as_logic();
  const Usual from = rt::arg(a, 2).is_date() ? rt::arg(a, 2) : Usual(default_first_date());
  const Usual to = rt::arg(a, 3).is_date() ? rt::arg(a, 3) : Usual(company_end_date());
  const Usual edit = rt::arg(a, 4).is_logic() ? rt::arg(a, 4) : Usual(true);
  launch_task(owner, "PURCHPOST", direct, {kind}, {kind, from, to, edit, rt::arg(a, 5)}, "Purchase Reposting");
  return Usual();
}

void register_purchase_reposting() { rt::register_class(PURCHPOST::klass()); }

}  // namespace quim::maintenance::reposting
