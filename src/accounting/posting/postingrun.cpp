#include "accounting/posting/postingrun.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "accounting/ledgerpost.h"
#include "accounting/posting/dayvoucher.h"
#include "accounting/postingtools.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/registers.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/invhdr.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/stock.h"
#include "data/opened_table.h"
#include "data/periodlock.h"
#include "inventory/nearexpiry.h"
#include "inventory/taxengine.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/dates.h"
#include "util/formats.h"
#include "util/savedparams.h"
#include "util/strings.h"

namespace quim::accounting {

using data::accounting::date_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

// The company's run lock: an open-file-description lock on a file in the
// company folder, so that a second run here or at another station finds
// it taken. It goes with the run, however the run ends.
class RunLock {
 public:
  RunLock() {
    const std::string folder = rt::settings().default_dir;
    const std::string path = (folder.empty() ? std::string("./") : folder) + "CMPOST.LCK";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
      why_ = "The posting lock " + path + " could not be opened: " + std::string(std::strerror(errno)) + ".";
      return;
    }
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
      why_ = errno == EAGAIN || errno == EACCES ? "The invoice posting of this company is running already."
                                                : "The posting lock " + path + " could not be taken.";
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~RunLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  const std::string& refusal() const { return why_; }

 private:
  int fd_ = -1;
  std::string why_;
};

void status(const std::string& text) {
  if (util::StatusWindow* w = util::shell_status()) w->status_message(text, 4);
}

// The open tables of one run, closed however it ends.
struct RunTables {
  data::OpenedTable<data::inventory::CMHDR> memos{open_in("CM_DT", data::Access::Shared)};
  data::OpenedTable<data::DBFSERVER> counter{data::create_table(Symbol("CASHDTL"), data::unopened()),
                                             open_in("CI_DT", data::Access::ReadOnly, true)};
  data::OpenedTable<data::DBFSERVER> marks{data::create_table(Symbol("POSTDUE"), data::unopened()),
                                           open_in("PP_SR", data::Access::Shared, true)};
  data::OpenedTable<data::inventory::STOCK> stock{open_in("ST_NO", data::Access::Shared)};
  data::OpenedTable<data::inventory::TAXTYPE> taxtype{open_in("TX_NO", data::Access::ReadOnly)};
  data::OpenedTable<data::DBFSERVER> customers{data::create_table(Symbol("CUSTOMER"), data::unopened()),
                                               open_in("CU_CD", data::Access::ReadOnly)};
  data::OpenedTable<data::DBFSERVER> batches{data::create_table(Symbol("BATCH"), data::unopened()),
                                             open_in("BH_PB", data::Access::ReadOnly)};
  data::OpenedTable<data::inventory::CRDRDTL> notes{open_in("CD_SINO", data::Access::ReadOnly, true)};
  data::OpenedTable<data::DBFSERVER> double_invoices{data::closed_table};

  // Why a table the run needs is not open; empty when all are.
  std::string failure() const {
    auto why = [](const char* name, const std::string& f) {
      return std::string("The table ") + name + " could not be opened." + (f.empty() ? "" : " " + f);
    };
    if (!memos) return why("CMHDR", memos.failure());
    if (!stock) return why("STOCK", stock.failure());
    if (!taxtype) return why("TAXTYPE", taxtype.failure());
    if (!customers) return why("CUSTOMER", customers.failure());
    if (!batches) return why("BATCH", batches.failure());
    if (!counter && !counter.missing()) return why("CASHDTL", counter.failure());
    if (!marks && !marks.missing()) return why("POSTDUE", marks.failure());
    if (!notes && !notes.missing()) return why("CRDRDTL", notes.failure());
    return {};
  }
};

std::vector<SalespersonAccount> salesperson_accounts() {
  std::vector<SalespersonAccount> out;
  data::OpenedTable<data::DBFSERVER> sp(data::create_table(Symbol("SPMAS"), data::unopened()),
                                        open_in(nullptr, data::Access::ReadOnly, true));
  if (!sp) return out;
  for (sp->GOTOP(); !sp->EOF_(); sp->SKIP(1)) {
    if (sp->DELETED()) continue;
    const std::string account = text_at(*sp, "SPACISNO");
    if (util::trim(account).empty()) continue;
    out.push_back(
        {text_at(*sp, "SPCODE"), account, static_cast<int>(data::accounting::number_at(*sp, "SPCREDITDY"))});
  }
  return out;
}

void mark(RunTables& t, Date day, const char* state) {
  if (t.marks) data::accounting::update_posting_status(*t.marks, day, state);
}

// Keeps the later of the stored date and the last date posted, once the
// run is over, however it ends.
class PostingDate {
 public:
  ~PostingDate() {
    if (latest_.empty()) return;
    const Date stored = stored_posting_date();
    if (!stored.empty() && !(stored < latest_)) return;
    const Usual v(latest_);
    util::SAVEPARAMSREP(kPostingDateFile, std::span<const Usual>(&v, 1));
  }
  void posted(Date d) {
    if (latest_ < d) latest_ = d;
  }

 private:
  Date latest_;
};

}  // namespace

Date stored_posting_date() {
  Usual v;
  if (!util::RESTPARAMSREP(kPostingDateFile, std::span<Usual>(&v, 1))) return {};
  return v.is_date() ? v.as_date() : Date();
}

std::string range_refusal(Date from, Date to, bool repost, bool entered) {
  if (from.empty() || to.empty()) return "Empty Date Not Allowed.";
  const data::PeriodLock p = data::current_period_lock();
  if (p.lock_used() && !(p.lock < from)) return "Invalid Date.  Date <= Data Lock Date.";
  const bool history = entered && settings::has_vxconst() && settings::vxconst().HISTORY;
  if (history && !repost) {
    if (to < from) return "Last Date Should Be Greater Than First Date";
    if (!inventory::HISTLOCK(from, false)) {
      const Date locked = settings::has_sysconst() ? settings::sysconst().HISTORYDT : Date();
      return "Data Is Locked Till " + locked.dtoc();
    }
  }
  return {};
}

std::vector<Date> pending_posting_dates() {
  std::vector<Date> out;
  data::OpenedTable<data::DBFSERVER> marks(data::create_table(Symbol("POSTDUE"), data::unopened()),
                                           open_in("PP_SR", data::Access::ReadOnly, true));
  if (!marks) return out;
  marks->SEEK(Usual("P"), Usual(true));
  for (; !marks->EOF_() && text_at(*marks, "PPSR") == "P"; marks->SKIP(1))
    if (!marks->DELETED()) out.push_back(date_at(*marks, "PPDATE"));
  return out;
}

PostingRunResult CMPOST(const PostingRunRequest& request) {
  PostingRunResult out;
  RunLock lock;
  if (!lock.refusal().empty()) {
    out.stopped = lock.refusal();
    return out;
  }
  for (std::size_t i = 0; i < request.ranges.size(); ++i) {
    const PostingRange& r = request.ranges[i];
    if (!r.selected) continue;
    // The history checks are the entered range's, the last one.
    const bool entered = i + 1 == request.ranges.size();
    if (std::string why = range_refusal(r.from, r.to, request.repost, entered); !why.empty()) {
      out.stopped = why;
      return out;
    }
  }

  const MemoPostingSettings settings = MemoPostingSettings::current();
  // One opening of the account table and the ledger for every voucher of the run.
  PostingSession session;
  if (!session.failure().empty()) {
    out.stopped = session.failure();
    return out;
  }
  RunTables t;
  if (std::string why = t.failure(); !why.empty()) {
    out.stopped = why;
    return out;
  }
  if (settings.sales.DBLINVOPT)
    t.double_invoices.open(data::create_table(Symbol("VINVHDR"), data::unopened()),
                           open_in("VIH_NO", data::Access::ReadOnly, true));
  inventory::SITAXSYSTEM tax(*t.taxtype);
  PostingDate kept;
  data::DBFSERVER* counter = t.counter ? &*t.counter : nullptr;
  DayPosting run{*t.memos,
                 counter,
                 *t.stock,
                 *t.taxtype,
                 *t.customers,
                 *t.batches,
                 *session_accounts(),
                 t.double_invoices ? t.double_invoices.get() : nullptr,
                 tax,
                 settings};
  if (t.notes) run.note_lines = &*t.notes;
  run.method = rt::make_ref<data::inventory::PMINFO>();
  if (settings.POSTINSPAC) run.salespersons = salesperson_accounts();
  run.prefix = memo_bill_prefix(settings.sales.PCOMP);
  run.repost = request.repost;
  run.ask = request.ask;
  auto show = [&](const std::string& text) {
    if (request.show && request.progress) request.progress(text);
    status(text);
  };
  run.progress = show;

  for (const std::string& series_text : request.series) {
    const std::string series = padded(series_text, 1);
    const std::string voucher_series = day_voucher_series(settings, series);
    for (const PostingRange& r : request.ranges) {
      if (!r.selected) continue;
      run.single_day = r.from == r.to;
      for (Date day = r.from; !(r.to < day); day = day + 1) {
        const std::string number = day_voucher_number(day);
        // The first memo of the series on the day that is not registered at the counter.
        bool any = false;
        t.memos->SEEK(Usual(day.dtos() + series), Usual(true));
        const std::int64_t first = t.memos->RECNO();
        for (; !t.memos->EOF_() && date_at(*t.memos, "CMDATE") == day &&
               padded(text_at(*t.memos, "CMSERIES"), 1) == series;
             t.memos->SKIP(1)) {
          const long no = static_cast<long>(data::accounting::number_at(*t.memos, "CMNO"));
          if (!(settings.CASHCOUNTER && at_counter(counter, no))) {
            any = true;
            break;
          }
        }
        if (!any) {
          show("Deleting Posting Date " + day.dtoc());
          if (Posted p = LEDGERDEL(voucher_series, number); !p) {
            out.refused.push_back(day.dtoc() + " series " + series + ": " + p.reason);
            mark(t, day, "P");
            continue;
          }
          mark(t, day, "F");
          ++out.cleared;
          continue;
        }
        t.memos->GOTO(first);
        DayVoucher v = build_day_voucher(run, series, day);
        if (!v.stop.empty()) {
          out.stopped = v.stop;
          status("");
          return out;
        }
        if (!v.faults.empty()) {
          std::string why;
          for (const std::string& f : v.faults) why += (why.empty() ? "" : " ") + f;
          out.refused.push_back(day.dtoc() + " series " + series + ": " + why);
          mark(t, day, "P");
          continue;
        }
        Posted p;
        if (v.lines.accounts.empty()) {
          p = LEDGERDEL(voucher_series, number);
        } else {
          Voucher voucher;
          voucher.series = voucher_series;
          voucher.number = number;
          voucher.date = day;
          voucher.accounts = v.lines.accounts;
          voucher.amounts = v.lines.amounts;
          // What rounding leaves over goes to the first line, the cash line.
          double sum = 0;
          for (double a : voucher.amounts) sum += a;
          if (!voucher.amounts.empty()) voucher.amounts[0] = round2(voucher.amounts[0] - round2(sum));
          voucher.narration = v.narration;
          voucher.line_narrations = v.lines.narrations;
          voucher.references = v.lines.references;
          voucher.dues = v.lines.dues;
          voucher.line_numbers = v.lines.keys;
          p = LEDGERPOST(voucher);
        }
        if (!p) {
          out.refused.push_back(day.dtoc() + " series " + series + ": " + p.reason);
          mark(t, day, "P");
          continue;
        }
        mark(t, day, "F");
        kept.posted(day);
        ++out.vouchers;
      }
    }
  }
  status("");
  out.ok = true;
  return out;
}

std::string posting_run_summary(const PostingRunResult& r) {
  if (r.refused.empty()) return "Completed !";
  std::string text = "Completed !\r\nThese dates do not balance and stay pending:";
  for (const std::string& line : r.refused) text += "\r\n" + line;
  return text;
}

}  // namespace quim::accounting
