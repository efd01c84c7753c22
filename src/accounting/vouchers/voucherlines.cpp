#include "accounting/vouchers/voucherlines.h"

#include <cmath>
#include <vector>

#include "accounting/billlinks.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "util/messages.h"
#include "util/seqno.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::vouchers {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

data::OpenAs in_order(const char* order) {
  data::OpenAs how;
  how.order = Usual(order);
  how.optional = true;
  how.quiet = true;
  return how;
}

// A table of the company by class name, optional: a missing file is an
// empty table.
data::OpenedTable<data::DBFSERVER> open_named(const char* name, const char* order) {
  return data::OpenedTable<data::DBFSERVER>(data::create_table(Symbol(name), data::unopened()), in_order(order));
}

std::string key_of(data::DBFSERVER& s, const char* a, const char* b, const char* c) {
  return padded(text_at(s, a), 3) + padded(text_at(s, b), 6) + padded(text_at(s, c), 2);
}

}  // namespace

bool CHKVNADJ(std::string_view, std::string_view, std::string_view) { return true; }

Posted UPDATELINKS(std::string_view series, std::string_view number, std::string_view line,
                   std::string_view new_series, std::string_view new_number) {
  auto links = open_named("LINK", "LINK_SR");
  if (!links) {
    if (links.missing()) return {};
    return Posted::failed("The bill links (LINK) could not be opened. " + links.failure());
  }
  util::NotificationPause quiet(links.get());
  const std::string key = padded(series, 3) + padded(number, 6) + padded(line, 2);
  // The rows are taken by record number first: moving a key moves the row
  // in the order being walked.
  std::vector<std::int64_t> rows;
  for (links->SEEK(Usual(key)); !links->EOF_(); links->SKIP(1)) {
    if (key_of(*links, "LINKGLSR", "LINKGLVN", "LINKGLIS") != key) break;
    rows.push_back(links->RECNO());
  }
  if (rows.empty()) return {};
  for (std::int64_t r : rows) {
    if (!links->RLOCK(r)) {
      links->UNLOCK();
      return Posted::failed("A bill link of " + util::trim(series) + " " + std::string(number) +
                            " is in use by another user (LINK record " + std::to_string(r) +
                            "). Its links were not moved.");
    }
  }
  std::string serial = util::NEXTISNO("  ");
  for (std::int64_t r : rows) {
    links->GOTO(r);
    links->FIELDPUT(Usual("LINKGLSR"), Usual(padded(new_series, 3)));
    links->FIELDPUT(Usual("LINKGLVN"), Usual(padded(new_number, 6)));
    links->FIELDPUT(Usual("LINKGLIS"), Usual(serial));
    links->COMMIT();
    serial = util::NEXTISNO(serial);
  }
  links->UNLOCK();
  return {};
}

std::string ACCOUNTPNAME(std::string_view code, std::string* station) {
  data::OpenAs how;
  how.order = Usual("AC_SR");
  how.optional = true;
  how.quiet = true;
  data::OpenedTable<data::accounting::ACCOUNT> a(how);
  if (station) *station = std::string(20, ' ');
  if (!a || !a->SEEK(Usual(padded(code, 7)))) return std::string(80, ' ');
  if (station) *station = text_at(*a, "ACSTATION");
  return text_at(*a, "ACPNAME");
}

bool LINKADJWINDOWDISPLAY(gui::Window* owner, std::string_view series, std::string_view number,
                          std::string_view line, int direct, std::string_view enter_caption,
                          std::string_view display_caption, bool allow_account, bool show_cancel) {
  const Symbol cls("LINKADJWINDOW");
  if (!rt::class_exists(cls)) {
    util::info_box("Bill Adjustment", "This option is not available in this version.");
    return false;
  }
  rt::Ref<gui::Window> w = gui::Window::create(cls, rt::Ref<gui::Window>(owner));
  if (!w || w->destroyed()) return false;
  auto caption_of = [&w](const char* button, std::string_view text) {
    if (text.empty()) return;
    if (gui::Control* b = w->control(Symbol(button))) b->set_caption(std::string(text));
  };
  caption_of("OCCENTERADJUSTMENT", enter_caption);
  caption_of("OCCDISPLAYADJUSTMENT", display_caption);
  const Usual r = w->send(Symbol("SHOW"), {Usual(), Usual(padded(series, 3)), Usual(voucher_number(number)),
                                           Usual(std::string(line)), Usual(static_cast<std::int64_t>(direct)),
                                           Usual(allow_account), Usual(show_cancel)});
  return r.is_logic() && r.as_logic();
}

Posted CHQINFOUPD(std::string_view cheque, const ChequeIssue* issue) {
  if (util::trim(cheque).empty()) return {};
  auto chq = open_named("CHQISSUE", "CH_NO");
  if (!chq) {
    if (chq.missing()) return {};
    return Posted::failed("The cheque register (CHQISSUE) could not be opened. " + chq.failure());
  }
  if (!chq->SEEK(Usual(padded(cheque, 10)))) return {};
  if (!chq->RECLOCK()) return Posted::failed("Cheque " + util::trim(cheque) + " is in use by another user.");
  if (issue) {
    chq->FIELDPUT(Usual("CHQFORPDC"), Usual(true));
    chq->FIELDPUT(Usual("CHQDATE"), Usual(issue->date));
    chq->FIELDPUT(Usual("CHQAMOUNT"), Usual(std::fabs(issue->amount)));
    chq->FIELDPUT(Usual("CHQPACISNO"), Usual(padded(issue->account, 7)));
    std::string station;
    const std::string print_name = ACCOUNTPNAME(issue->account, &station);
    std::string name;
    {
      data::OpenAs how;
      how.order = Usual("AC_SR");
      how.optional = true;
      how.quiet = true;
      data::OpenedTable<data::accounting::ACCOUNT> a(how);
      if (a && a->SEEK(Usual(padded(issue->account, 7)))) name = text_at(*a, "ACNAME");
    }
    chq->FIELDPUT(Usual("CHQPAYEE"), Usual(name));
    chq->FIELDPUT(Usual("CHQVHSR"), Usual(padded(issue->series, 3)));
    chq->FIELDPUT(Usual("CHQVHNO"), Usual(voucher_number(issue->number)));
    chq->FIELDPUT(Usual("CHQREMARK"), Usual(print_name));
  } else {
    chq->FIELDPUT(Usual("CHQFORPDC"), Usual(false));
    chq->FIELDPUT(Usual("CHQDATE"), Usual(rt::Date()));
    chq->FIELDPUT(Usual("CHQAMOUNT"), Usual(0.0));
    chq->FIELDPUT(Usual("CHQPACISNO"), Usual(std::string(7, ' ')));
    chq->FIELDPUT(Usual("CHQPAYEE"), Usual(std::string()));
    chq->FIELDPUT(Usual("CHQVHSR"), Usual(std::string("  ")));
    chq->FIELDPUT(Usual("CHQVHNO"), Usual(std::string()));
    chq->FIELDPUT(Usual("CHQREMARK"), Usual(std::string()));
  }
  chq->COMMITANDUNLOCK();
  return {};
}

Posted remove_line_effects(data::accounting::GRLEDGER& ledger, data::accounting::ACCOUNT& accounts,
                           bool cheque_mode, std::string* cash_notice) {
  const std::string series = padded(text_at(ledger, "GLVTSERIES"), 3);
  const std::string number = padded(text_at(ledger, "GLVHNO"), 6);
  const std::string line = padded(text_at(ledger, "GLISNO"), 2);
  const std::string account = text_at(ledger, "GLACISNO");
  const double amount = number_at(ledger, "GLAMOUNT");
  const std::string reference = text_at(ledger, "GLREFVNO");
  if (!CHKVNADJ(series, number, line)) return Posted::failed("The line's adjustments keep it.");

  // The cheque entry the line was posted from is held first: a line whose
  // cheque entry cannot be had stays as it is.
  auto pdc = open_named("PDCHDR", "PDC_SR");
  if (!pdc && !pdc.missing())
    return Posted::failed("The post-dated cheques (PDCHDR) could not be opened. " + pdc.failure());
  const bool from_cheque = pdc && pdc->SEEK(Usual(series + number + line));
  if (from_cheque && !pdc->RECLOCK())
    return Posted::failed("The post-dated cheque of line " + util::trim(series) + " " + number +
                          " is in use by another user. The line was not removed.");

  if (!accounts.post_to_balance(account, -amount, true, cash_notice)) {
    if (from_cheque) pdc->UNLOCK();
    return Posted::failed("The balance of account " + util::trim(account) +
                          " could not be changed (in use by another user, or no such account). The line was not "
                          "removed.");
  }
  if (from_cheque) {
    const std::string cheque_series = text_at(*pdc, "PDCSR");
    const long seq = static_cast<long>(number_at(*pdc, "PDCSEQNO"));
    pdc->FIELDPUT(Usual("PDCPRESENT"), Usual(false));
    pdc->FIELDPUT(Usual("PDCGLVTSR"), Usual(std::string()));
    pdc->FIELDPUT(Usual("PDCGLVHNO"), Usual(std::string()));
    pdc->FIELDPUT(Usual("PDCGLISNO"), Usual(std::string()));
    pdc->COMMITANDUNLOCK();
    if (Posted p = UPDATELINKS(series, number, line, cheque_series, voucher_number(std::to_string(seq))); !p)
      util::error_box(p.reason);
  } else if (Posted p = DELLINKS(series, number, line, &ledger); !p) {
    util::error_box(p.reason);
  }
  ledger.DELETEPART(false);
  if (cheque_mode) {
    if (Posted p = CHQINFOUPD(reference, nullptr); !p) util::error_box(p.reason);
  }
  return {};
}

}  // namespace quim::accounting::vouchers
