#include "maintenance/reposting/delposting.h"

#include "accounting/ledgerpost.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/gui/window.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::maintenance::reposting {

using accounting::open_in;
using data::accounting::date_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

std::string wholesale_voucher_series(std::string_view pcomp, std::string_view series) {
  return util::trim(pcomp) + "C" + util::trim(series);
}

bool CHECKPAYSTATUS(std::string_view voucher_series, std::string_view voucher_number) {
  data::OpenedTable<data::DBFSERVER> links(data::create_table(Symbol("LINK"), data::unopened()),
                                           open_in("LINKD_SR", data::Access::ReadOnly, true));
  if (!links) return true;
  const std::string key = padded(voucher_series, 3) + padded(voucher_number, 6);
  for (links->SEEK(Usual(key), Usual(true));
       !links->EOF_() &&
       padded(text_at(*links, "LINKEDGLSR"), 3) + padded(text_at(*links, "LINKEDGLVN"), 6) == key;
       links->SKIP(1)) {
    if (links->DELETED()) continue;
    const std::string by = padded(text_at(*links, "LINKGLSR"), 3).substr(0, 2);
    if (by == "Rc" || by == "DP" || by == "RC") return false;
  }
  return true;
}

bool UPDATEPOSTTBL(Date date) {
  data::OpenedTable<data::DBFSERVER> marks(data::create_table(Symbol("POSTDUE"), data::unopened()),
                                           open_in("PP_SR"));
  if (!marks) return false;
  return marks->send(Symbol("UPDATESTATUS"), {Usual(date), Usual("P")}).is_logic();
}

PostingDeletionResult delete_wholesale_postings(Date from, Date to, const std::vector<std::string>& series,
                                                RepairLog& log, RunProgress* progress) {
  PostingDeletionResult out;
  const std::string pcomp = settings::has_vxconst() ? settings::vxconst().PCOMP : std::string("1");
  data::OpenedTable<data::DBFSERVER> ledger(data::create_table(Symbol("GRLEDGER"), data::unopened()),
                                            open_in("GL_DT", data::Access::ReadOnly));
  if (!ledger) {
    out.stopped = "The table GRLEDGER could not be opened. " + ledger.failure();
    log.refused("", out.stopped);
    return out;
  }
  data::DBFSERVER& gl = *ledger;
  long done = 0;
  for (const std::string& s : series) {
    const std::string vs = wholesale_voucher_series(pcomp, s);
    // The vouchers of the range first, each once; then removed one by one.
    std::vector<std::pair<std::string, Date>> vouchers;
    for (gl.SEEK(Usual(padded(vs, 3) + from.dtos()), Usual(true));
         !gl.EOF_() && padded(text_at(gl, "GLVTSERIES"), 3) == padded(vs, 3) && !(to < date_at(gl, "GLDATE"));
         gl.SKIP(1)) {
      if (gl.DELETED()) continue;
      const std::string number = text_at(gl, "GLVHNO");
      if (vouchers.empty() || vouchers.back().first != number) vouchers.emplace_back(number, date_at(gl, "GLDATE"));
    }
    for (const auto& [number, date] : vouchers) {
      if (progress && progress->quit_requested()) {
        out.quitted = true;
        log.note("stopped by the user");
        break;
      }
      const std::string name = padded(vs, 3) + "-" + util::trim(number);
      if (progress) progress->document(name, ++done);
      if (!CHECKPAYSTATUS(vs, number)) {
        ++out.kept;
        log.skipped(name, "settled by a receipt; its posting stays");
        continue;
      }
      try {
        if (accounting::Posted p = accounting::LEDGERDEL(vs, number); !p) {
          ++out.kept;
          log.skipped(name, p.reason);
          continue;
        }
      } catch (const rt::RuntimeError& e) {
        log.skipped(name, std::string("stopped by an error: ") + e.what());
        out.stopped = "The deletion stopped at " + name + ": " + e.what();
        return out;
      }
      ++out.removed;
      if (UPDATEPOSTTBL(date)) ++out.dates;
      log.changed(name, "posting removed; " + date.dtoc() + " marked pending");
    }
    if (out.quitted) break;
  }
  out.ok = true;
  return out;
}

// ---------------------------------------------------------------- the task

bool DELPOSTING::SHOW(const Usual& owner) {
  rt::Ref<rt::Object> keep(this);
  if (owner.is_object())
    if (auto* w = dynamic_cast<gui::Window*>(owner.as_object().get())) set_owner(rt::Ref<gui::Window>(w));
  OOWNER = this->owner();
  LDIRECTFLAG = false;
  IDATE = financial_year_start();
  LDATE = company_end_date();
  begin_window(2, 24);
  add_series_button();
  const std::string prompt = settings::has_sysconst() ? settings::sysconst().WSALEPRMPT : std::string("Wholesale");
  return show_window("Delete " + prompt + " Posting");
}

bool DELPOSTING::run(std::string& why) {
  show_status("Delete Wholesale Posting . Please Wait...");
  RepairLog log(run_name());
  log.note("from " + IDATE.dtoc() + " to " + LDATE.dtoc());
  RunProgress progress(!LDIRECTFLAG, owner(), "Delete Wholesale Posting");
  result_ = delete_wholesale_postings(IDATE, LDATE, chosen_series(), log, &progress);
  progress.close();
  show_status("");
  log.close(class_info().name().name(), nullptr, IDATE.dtos() + "-" + LDATE.dtos());
  if (!result_) {
    why = result_.stopped;
    return false;
  }
  std::string text = "Completed\r\n" + std::to_string(result_.removed) + " posting(s) removed, " +
                     std::to_string(result_.kept) + " kept" + (result_.quitted ? " (stopped by the user)" : "");
  if (result_.kept > 0) text += "\r\nSee " + log.path();
  tell("Information", text);
  if (result_.removed > 0) tell("A L E R T", "Please Run POSTING INVOICES IN A/C \r\nFrom SALES Menu");
  return true;
}

const rt::ClassInfo& DELPOSTING::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> DELPOSTING& { return static_cast<DELPOSTING&>(o); };
  static const rt::ClassInfo c = with_task_members(
      rt::ClassInfo("DELPOSTING")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<DELPOSTING>()); })
          .method("SHOW", [self](rt::Object& o, Args a) { return Usual(self(o).SHOW(rt::arg(a, 0))); })
          .method("CHECKPAYSTATUS",
                  [](rt::Object&, Args a) {
                    return Usual(CHECKPAYSTATUS(rt::arg(a, 0).is_string() ? rt::arg(a, 0).str() : std::string(),
                                                rt::arg(a, 1).is_string() ? rt::arg(a, 1).str() : std::string()));
                  })
          .method("UPDATEPOSTTBL", [](rt::Object&, Args a) {
            return Usual(UPDATEPOSTTBL(rt::arg(a, 0).is_date() ? rt::arg(a, 0).as_date() : Date()));
          }));
  return c;
}

void register_posting_deletion() { rt::register_class(DELPOSTING::klass()); }

}  // namespace quim::maintenance::reposting
