#include "maintenance/reposting/crdrrepost.h"

#include <cmath>

#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "util/strings.h"

namespace quim::maintenance::reposting {

using accounting::open_in;
using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

struct KindTables {
  const char* header;
  const char* header_order;
  const char* lines;
  const char* lines_order;
  const char* party;
  const char* party_order;
  const char* party_account;
};

KindTables tables_of(std::string_view kind) {
  if (kind == "o" || kind == "m")
    return {"CRDRHDR", "CH_DT", "CRDRDTL", "CD_NO", "CUSTOMER", "CU_CD", "CUACISNO"};
  if (kind == "t") return {"CR2HDR", "CH2_DT", "CR2DTL", "CD2_NO", "SUPPLIER", "SU_CD", "SUACISNO"};
  return {"CRDRHDR", "CH_DT", "CRDRDTL", "CD_NO", "CUSTOMER", "CU_CD", "CUACISNO"};
}

class NoteRun : DocumentRun<CrdrRepostResult> {
 public:
  NoteRun(const CrdrRepostRequest& r, RepairLog& log, RunProgress* progress)
      : DocumentRun(log, progress), r_(r), s_(NoteVoucherSettings::current()) {}

  CrdrRepostResult go() {
    accounting::PostingSession session;
    if (!session.failure().empty()) return stop(session.failure());
    const KindTables k = tables_of(r_.kind);
    data::OpenedTable<data::DBFSERVER> header(data::create_table(Symbol(k.header), data::unopened()),
                                              open_in(k.header_order));
    if (!header) return stop(std::string("The table ") + k.header + " could not be opened. " + header.failure());
    data::OpenedTable<data::DBFSERVER> lines(data::create_table(Symbol(k.lines), data::unopened()),
                                             open_in(k.lines_order, data::Access::ReadOnly));
    auto* note_lines = dynamic_cast<data::inventory::CRDRDTLSERVER*>(lines.get());
    if (!lines || !note_lines)
      return stop(std::string("The table ") + k.lines + " could not be opened. " + lines.failure());
    data::OpenedTable<data::inventory::TAXTYPE> taxtype(open_in("TX_NO", data::Access::ReadOnly));
    if (!taxtype) return stop("The table TAXTYPE could not be opened. " + taxtype.failure());
    data::OpenedTable<data::DBFSERVER> batches(data::create_table(Symbol("BATCH"), data::unopened()),
                                               open_in("BH_PB", data::Access::ReadOnly));
    if (!batches) return stop("The table BATCH could not be opened. " + batches.failure());
    data::OpenedTable<data::DBFSERVER> parties(data::create_table(Symbol(k.party), data::unopened()),
                                               open_in(k.party_order, data::Access::ReadOnly, true));
    data::OpenedTable<data::inventory::PURMAS> methods(open_in("PM_NM", data::Access::ReadOnly, true));

    data::DBFSERVER& h = *header;
    for (const std::string& series : r_.series) {
      if (out_.quitted) break;
      for (h.SEEK(Usual(r_.from.dtos()), Usual(true)); !h.EOF_() && !(r_.to < date_at(h, "CHDATE")); h.SKIP(1)) {
        if (h.DELETED() || text_at(h, "CHSERIES") != r_.kind || padded(text_at(h, "CHSSR"), 1) != padded(series, 1))
          continue;
        if (quit()) break;
        const std::int64_t recno = h.RECNO();
        const std::string name = document_key(r_.kind, series, static_cast<long>(number_at(h, "CHSEQNO")));
        if (!guarded(name, [&] {
              note(h, *note_lines, *taxtype, *batches, parties ? parties.get() : nullptr, k.party_account,
                   methods ? methods.get() : nullptr, series);
            }))
          return out_;
        h.GOTO(recno);
      }
    }
    out_.ok = true;
    return out_;
  }

 private:
  void note(data::DBFSERVER& h, data::inventory::CRDRDTLSERVER& lines, data::inventory::TAXTYPE& taxtype,
            data::DBFSERVER& batches, data::DBFSERVER* parties, const char* party_field,
            data::inventory::PURMAS* methods, const std::string& series) {
    const std::int64_t recno = h.RECNO();
    const long n = static_cast<long>(number_at(h, "CHSEQNO"));
    const std::string name = document_key(r_.kind, series, n);
    const std::string voucher_series = note_voucher_series(s_.PCOMP, r_.kind, padded(series, 1));

    if (!data::inventory::logic_of(h.FIELDGET(Usual("CHPOSTING")))) {
      show_progress(r_.progress_text, "Deleting From Ledger");
      if (accounting::Posted p = accounting::LEDGERDEL(voucher_series, zero_filled(n)); !p) {
        skip(name, p.reason);
      } else {
        ++out_.removed;
        log_.changed(name, "voucher removed (not marked for posting)");
      }
      return;
    }

    show_progress(r_.progress_text, "Posting  No. " + padded(series, 1) + str6(n));
    // The header is held while its voucher and its net amount change.
    DocumentLock lock;
    if (!lock.hold(h, recno)) {
      skip(name, lock.refusal());
      return;
    }
    h.GOTO(recno);

    const std::string code = text_at(h, "CHSTOCKIST");
    std::string party;
    if (parties && parties->SEEK(Usual(padded(code, 7)))) party = text_at(*parties, party_field);
    if (util::trim(party).empty()) party = code;

    rt::Ref<data::inventory::PMINFO> method =
        methods ? methods->GETPMINFO(text_at(h, "CHPMNAME")) : rt::make_ref<data::inventory::PMINFO>();
    if (!method) method = rt::make_ref<data::inventory::PMINFO>();
    h.GOTO(recno);

    NoteHead head;
    head.kind = note_kind_number(r_.kind);
    head.letter = r_.kind;
    head.series = padded(series, 1);
    head.number = n;
    head.date = date_at(h, "CHDATE");
    head.party = party;
    head.stored_net = number_at(h, "CHNETAMT");
    head.reference = text_at(h, "CHREFNO");
    head.reference_date = date_at(h, "CHREFDATE");
    head.difference_account = method->MDIFFAC;

    const NotePosting posting = CRDRDPUT(lines, taxtype, batches, *method, head, s_);
    h.GOTO(recno);
    if (!posting.posted) {
      skip(name, posting.posted.reason);
      return;
    }
    std::string detail = "net " + amount_text(posting.net);
    if (r_.kind == "o" || r_.kind == "m") {
      const double stored = number_at(h, "CHNETAMT");
      if (std::fabs(stored - posting.net) > s_.EPSILON) {
        if (!write_held(h, [&] { h.FIELDPUT(Usual("CHNETAMT"), Usual(posting.net)); })) {
          lock.release();
          skip(name, "its voucher was posted but the net amount " + amount_text(posting.net) +
                         " could not be written (it stays " + amount_text(stored) + ")");
          return;
        }
        ++out_.corrected;
        detail += " (was " + amount_text(stored) + ")";
      }
    }
    lock.release();
    ++out_.reposted;
    log_.changed(name, detail);
  }

  const CrdrRepostRequest& r_;
  const NoteVoucherSettings s_;
};

}  // namespace

std::string note_kind_caption(std::string_view kind) {
  if (kind == "o") return "Cr/Dr Note";
  if (kind == "m") return "Replacement Note";
  return "Return";
}

int note_kind_number(std::string_view kind) {
  if (kind == "o") return 1;
  if (kind == "m") return 3;
  return 4;
}

NotePosting CRDRDPUT(data::inventory::CRDRDTLSERVER& lines, data::inventory::TAXTYPE& taxtypes,
                     data::DBFSERVER& batches, const data::inventory::PMINFO& method, const NoteHead& head,
                     const NoteVoucherSettings& s) {
  NotePosting out;
  out.voucher = CRDRCODEARRAY(lines, taxtypes, batches, method, head, true, s);
  out.net = out.voucher.net;
  const std::string document = head.letter + head.series + zero_filled(head.number);
  if (out.voucher.unbalanced(s.EPSILON)) {
    out.posted = accounting::Posted::failed(document + " keeps its voucher: its entries do not balance (" +
                                            amount_text(out.voucher.imbalance()) + " left over).");
    return out;
  }
  accounting::Voucher v;
  v.series = note_voucher_series(s.PCOMP, head.letter, head.series);
  v.number = zero_filled(head.number);
  v.date = head.date;
  v.accounts = out.voucher.accounts;
  v.amounts = out.voucher.amounts;
  v.line_narrations = out.voucher.narrations;
  out.posted = accounting::post_document(std::move(v), document);
  return out;
}

CrdrRepostResult repost_notes(const CrdrRepostRequest& r, RepairLog& log, RunProgress* progress) {
  return NoteRun(r, log, progress).go();
}

// ---------------------------------------------------------------- the task

CRDRREPOSTING::CRDRREPOSTING() { MSR = "o"; }

bool CRDRREPOSTING::SHOW(std::span<const Usual> a) {
  rt::Ref<rt::Object> keep(this);
  Usual kind = rt::arg(a, 0);
  if (kind.is_object()) {
    if (auto* w = dynamic_cast<gui::Window*>(kind.as_object().get())) set_owner(rt::Ref<gui::Window>(w));
    kind = rt::arg(a, 1);
  }
  begin_document_window(kind, "o", 24);
  add_fixed_text("REPOST", "", 3, 2, 30);
  return show_window("Repost " + note_kind_caption(MSR));
}

bool CRDRREPOSTING::PBOK(const Usual& kind, const Usual& from, const Usual& to, const Usual& series) {
  MSR = kind_letter(kind, "o");
  take_direct_range(from, to, series);
  return UPDATEPARAM();
}

bool CRDRREPOSTING::run(std::string& why) {
  // Returns to supplier are not reposted while purchase vouchers are
  // edited by hand; the command says so, a run reached otherwise just ends.
  if (MSR == "t" && settings::has_sysconst() && settings::sysconst().EDTPIVOUCHER) {
    why.clear();
    return false;
  }
  CrdrRepostRequest r;
  r.kind = MSR;
  r.from = IDATE;
  r.to = LDATE;
  r.series = chosen_series();
  r.direct = LDIRECTFLAG;
  if (OPARAMWIN && !LDIRECTFLAG) r.progress_text = [this](const std::string& t) { set_row_text("REPOST", t); };
  RepairLog log(run_name());
  log.note(range_text());
  RunProgress progress(false, owner(), {});
  result_ = repost_notes(r, log, &progress);
  set_row_text("REPOST", "");
  return close_document_run(log, result_, why);
}

const rt::ClassInfo& CRDRREPOSTING::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> CRDRREPOSTING& { return static_cast<CRDRREPOSTING&>(o); };
  static const rt::ClassInfo c = with_task_members(
      rt::ClassInfo("CRDRREPOSTING")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<CRDRREPOSTING>()); })
          .method("SHOW", [self](rt::Object& o, Args a) { return Usual(self(o).SHOW(a)); })
          .method("PBOK", [self](rt::Object& o, Args a) {
            return Usual(self(o).PBOK(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3)));
          }));
  return c;
}

void register_note_reposting() { rt::register_class(CRDRREPOSTING::klass()); }

}  // namespace quim::maintenance::reposting
