#include "accounting/billlinks.h"

#include <cmath>
#include <map>
#include <set>

#include "accounting/accountrows.h"
#include "accounting/postingtools.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/glpart.h"
#include "data/accounting/grledger.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/symbol.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting {

using data::DBFSERVER;
using data::accounting::ACCOUNT;
using data::accounting::GRLEDGER;
using data::accounting::line_key;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using data::inventory::write_row;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

data::OpenAs optional_in(const char* order) { return open_in(order, data::Access::Shared, true); }
rt::Ref<DBFSERVER> declared(const char* name) { return data::create_table(Symbol(name), data::unopened()); }

Posted fail(std::string why) { return Posted::failed(std::move(why)); }

std::string shown(std::string_view series, std::string_view number) {
  return util::trim(series) + "-" + std::string(number);
}

std::string linking_key(DBFSERVER& l) {
  return line_key(text_at(l, "LINKGLSR"), text_at(l, "LINKGLVN"), text_at(l, "LINKGLIS"));
}
std::string linked_key(DBFSERVER& l) {
  return line_key(text_at(l, "LINKEDGLSR"), text_at(l, "LINKEDGLVN"), text_at(l, "LINKEDGLIS"));
}

struct LinkRow {
  std::int64_t recno;
  LinkPiece piece;
  std::string other;  // the key of the line at the other end
};

// The link rows under `key` in the link table's current order.
std::vector<LinkRow> rows_under(DBFSERVER& links, const std::string& key, bool made_by) {
  std::vector<LinkRow> out;
  links.SEEK(Usual(key));
  while (!links.EOF_() && (made_by ? linking_key(links) : linked_key(links)) == key) {
    LinkPiece p{padded(text_at(links, "LINKEDGLSR"), 3), padded(text_at(links, "LINKEDGLVN"), 6),
                padded(text_at(links, "LINKEDGLIS"), 2), number_at(links, "LINKAMOUNT")};
    out.push_back({links.RECNO(), p, made_by ? linked_key(links) : linking_key(links)});
    links.SKIP(1);
  }
  return out;
}

std::vector<LinkPiece> pieces_of(DBFSERVER& links, const std::string& key) {
  data::accounting::OrderKept keep(links);
  links.SETORDER(Usual("LINK_SR"));
  std::vector<LinkPiece> out;
  for (const LinkRow& r : rows_under(links, key, true)) out.push_back(r.piece);
  return out;
}

// Writes the copy of one settling line from its pieces (promise 2).
Posted write_copy(DBFSERVER& copy, const std::string& key, const std::vector<LinkPiece>& pieces) {
  std::size_t left_out = 0;
  const std::string text = pack_links(pieces, kLinkCopyWidth, &left_out);
  const std::string what = "Keeping the link copy of line " + key;
  bool ok = true;
  if (copy.SEEK(Usual(key))) {
    if (text.empty()) {
      ok = copy.RECLOCK() && copy.DELETE_() && copy.COMMITANDUNLOCK();
    } else {
      ok = write_row(copy, [&] { copy.FIELDPUT(Usual("GLLINKDATA"), Usual(text)); }, what);
    }
  } else if (!text.empty()) {
    ok = data::accounting::append_row(copy, what + ": the row could not be added", [&] {
      copy.FIELDPUT(Usual("GLVHSR"), Usual(key.substr(0, 3)));
      copy.FIELDPUT(Usual("GLVHNO"), Usual(key.substr(3, 6)));
      copy.FIELDPUT(Usual("GLISNO"), Usual(key.substr(9, 2)));
      copy.FIELDPUT(Usual("GLLINKDATA"), Usual(text));
    }, what);
  }
  if (!ok) return fail("The link copy of voucher " + shown(key.substr(0, 3), key.substr(3, 6)) + " could not be written.");
  if (left_out > 0) {
    std::string why = "The link copy of voucher " + shown(key.substr(0, 3), key.substr(3, 6)) + " holds " +
                      std::to_string(pieces.size() - left_out) + " of its " + std::to_string(pieces.size()) +
                      " links; the others cannot be restored from it.";
    data::inventory::log_line(why);
    return fail(why);
  }
  return {};
}

// Locks the line of `key` (which re-reads it). Empty: locked; "missing": no such line.
std::string lock_line(GRLEDGER& g, const std::string& key) {
  if (!g.SEEK(Usual(key))) return "missing";
  if (!g.RECLOCK()) return "in use";
  // The lock re-read the row: still the line asked for?
  if (g.DELETED() || line_key(text_at(g, "GLVTSERIES"), text_at(g, "GLVHNO"), text_at(g, "GLISNO")) != key) {
    g.UNLOCK(g.RECNO());
    return "missing";
  }
  return {};
}

// Moves one of a line's link totals.
Posted move_total(GRLEDGER& g, const std::string& key, const char* field, double by) {
  const std::string why = lock_line(g, key);
  if (why == "missing") return {};  // the line is gone; nothing keeps its total
  if (!why.empty()) return fail("The ledger line " + shown(key.substr(0, 3), key.substr(3, 6)) + " is in use at another station.");
  const double total = money::round(number_at(g, field) + by, 2);
  if (!write_row(g, [&] { g.FIELDPUT(Usual(field), Usual(total)); }, "Moving the link total of line " + key, false))
    return fail("The link total of voucher " + shown(key.substr(0, 3), key.substr(3, 6)) + " could not be written.");
  return {};
}

Posted delete_link_row(DBFSERVER& links, std::int64_t recno) {
  links.GOTO(recno);
  if (links.EOF_() || links.DELETED()) return {};
  if (!links.RECLOCK()) return fail("A bill link is in use at another station.");
  links.DELETE_();
  if (!links.COMMITANDUNLOCK()) return fail("A bill link could not be removed.");
  return {};
}

// Removes one bill link with the totals of both its lines. The link row
// and both lines are locked (and so re-read) first: all three change, or
// none does. A line that is gone keeps no total.
Posted unlink(GRLEDGER& g, DBFSERVER& links, const LinkRow& r, const std::string& own, const char* other_field,
              const char* own_field) {
  links.GOTO(r.recno);
  if (links.EOF_() || links.DELETED()) return {};
  const std::string shown_own = shown(own.substr(0, 3), own.substr(3, 6));
  if (!links.RECLOCK()) return fail("A bill link of voucher " + shown_own + " is in use at another station.");
  std::vector<std::int64_t> held;
  auto release = [&] {
    for (std::int64_t rec : held) g.UNLOCK(rec);
    links.UNLOCK(r.recno);
  };
  for (const std::string& k : {r.other, own}) {
    const std::string why = lock_line(g, k);
    if (why == "in use") {
      release();
      return fail("The ledger line " + shown(k.substr(0, 3), k.substr(3, 6)) + " is in use at another station.");
    }
    if (why.empty()) held.push_back(g.RECNO());
  }
  const double amount = number_at(links, "LINKAMOUNT");  // as the lock re-read it
  const bool made_by_own = r.other == linked_key(links);
  if (Posted p = move_total(g, r.other, other_field, made_by_own ? amount : -amount); !p) {
    release();
    return p;
  }
  if (Posted p = move_total(g, own, own_field, made_by_own ? -amount : amount); !p) {
    release();
    return p;
  }
  links.DELETE_();
  if (!links.COMMITANDUNLOCK()) return fail("A bill link of voucher " + shown_own + " could not be removed.");
  return {};
}

}  // namespace

// ---- the packed copy ----------------------------------------------------------------

std::string link_piece(const LinkPiece& p) {
  return padded(p.series, 3) + padded(p.number, 6) + padded(p.line, 2) +
         util::trim(util::TRANS(Usual(p.amount), "9999999999.99")) + "\\";
}

std::string pack_links(const std::vector<LinkPiece>& links, std::size_t width, std::size_t* left_out) {
  std::string text;
  std::size_t out = 0;
  for (const LinkPiece& p : links) {
    const std::string piece = link_piece(p);
    if (out == 0 && text.size() + piece.size() <= width)
      text += piece;
    else
      ++out;
  }
  if (left_out) *left_out = out;
  // Only the right end is trimmed: an adjustment's blank series may open the text.
  return util::rtrim(text);
}

std::vector<LinkPiece> unpack_links(std::string_view text) {
  std::vector<LinkPiece> out;
  std::size_t at = 0;
  while (at < text.size() && !util::trim(text.substr(at)).empty()) {
    const std::size_t end = text.find('\\', at);
    if (end == std::string_view::npos) break;  // a piece without its end is not whole
    const std::string_view piece = text.substr(at, end - at);
    // The linked series is blank for an adjustment: the columns are read
    // from the piece as it stands, its length measured trimmed.
    if (util::trim(piece).size() > 10 && piece.size() > 11) {
      out.push_back({padded(piece.substr(0, 3), 3), padded(piece.substr(3, 6), 6), padded(piece.substr(9, 2), 2),
                     util::read_number(util::trim(piece.substr(11)))});
    }
    at = end + 1;
  }
  return out;
}

// ---- the ledger side ----------------------------------------------------------------

Posted take_off_lines(LedgerBooks& b, std::string_view series, std::string_view number,
                      const std::vector<std::string>& lines, const std::vector<double>& amounts) {
  GRLEDGER& g = b.ledger;
  const std::string vn = voucher_number(number);
  for (std::size_t i = 0; i < lines.size() && i < amounts.size(); ++i) {
    const std::string key = line_key(series, vn, lines[i]);
    const std::string locked = lock_line(g, key);
    if (locked == "missing") continue;
    if (!locked.empty()) return fail("The ledger line of voucher " + shown(series, vn) + " is in use at another station.");
    const std::string account = padded(text_at(g, "GLACISNO"), 7);
    const double stored = number_at(g, "GLAMOUNT");
    const double left = money::round(stored - amounts[i], 2);
    AccountRows rows(b.accounts);
    if (std::string why = rows.hold(account, false); !why.empty()) {
      g.UNLOCK(g.RECNO());
      return fail(why);
    }
    if (money::is_zero(left)) {
      g.DELETEPART(false);
      g.DELETE_();
      if (!g.COMMITANDUNLOCK()) return fail("A ledger line of voucher " + shown(series, vn) + " could not be removed.");
      if (std::string why = rows.move(account, -stored); !why.empty()) return fail(why);
    } else {
      if (!write_row(g, [&] { g.FIELDPUT(Usual("GLAMOUNT"), Usual(left)); }, "Taking a link off line " + key, false))
        return fail("A ledger line of voucher " + shown(series, vn) + " could not be written.");
      if (std::string why = rows.move(account, money::round(left - stored, 2)); !why.empty()) return fail(why);
    }
  }
  return {};
}

Posted remove_links(LedgerBooks& b, std::string_view series, std::string_view number, std::string_view line) {
  data::OpenedTable<DBFSERVER> links(declared("LINK"), optional_in("LINK_SR"));
  if (links.missing()) return {};
  if (!links) return fail("The bill links could not be opened. " + links.failure());
  data::OpenedTable<DBFSERVER> copy(declared("GLLINK"), optional_in("GL_LKNO"));
  GRLEDGER& g = b.ledger;
  util::PreservedServer keep(g);
  g.SETORDER(Usual("GL_SR"));
  const std::string vn = voucher_number(number);
  const std::string key = line_key(series, vn, line);

  // Links the line made: adjustments are given back, bills get their amount back.
  for (const LinkRow& r : rows_under(*links, key, true)) {
    if (util::trim(r.piece.series).empty()) {
      if (Posted p = take_off_lines(b, series, vn, {std::string(line), r.piece.line}, {-r.piece.amount, r.piece.amount});
          !p)
        return p;
      if (Posted p = delete_link_row(*links, r.recno); !p) return p;
    } else if (Posted p = unlink(g, *links, r, key, "GLLINKED", "GLLINK"); !p) {
      return p;
    }
  }
  if (copy)
    if (Posted p = write_copy(*copy, key, {}); !p) return p;

  // Links made to the line: the settling lines' totals and copies follow.
  links->SETORDER(Usual("LINKD_SR"));
  std::set<std::string> touched;
  for (const LinkRow& r : rows_under(*links, key, false)) {
    if (Posted p = unlink(g, *links, r, key, "GLLINK", "GLLINKED"); !p) return p;
    touched.insert(r.other);
  }
  Posted result;
  if (copy)
    for (const std::string& other : touched)
      if (Posted p = write_copy(*copy, other, pieces_of(*links, other)); !p && result) result = p;
  return result;
}

// ---- public functions ---------------------------------------------------------------

Posted LINKLEDPOST(std::string_view series, std::string_view number, Date date, const std::vector<std::string>& accounts,
                   const std::vector<double>& amounts, std::string_view narration, std::string_view reference,
                   const std::vector<std::string>& lines) {
  data::OpenedTable<ACCOUNT> a(open_in("AC_SR"));
  if (!a) return fail("The account table could not be opened. " + a.failure());
  data::OpenedTable<GRLEDGER> g(open_in("GL_SR"));
  if (!g) return fail("The ledger could not be opened. " + g.failure());
  const std::string vn = voucher_number(number);
  if (vn.empty()) return fail("The voucher number \"" + std::string(number) + "\" is longer than six characters.");
  for (std::size_t i = 0; i < accounts.size() && i < amounts.size() && i < lines.size(); ++i) {
    const std::string key = line_key(series, vn, lines[i]);
    const std::string account = padded(accounts[i], 7);
    const std::string locked = lock_line(*g, key);
    const bool found = locked.empty();
    if (locked == "in use") return fail("A ledger line of voucher " + shown(series, vn) + " is in use at another station.");
    const std::string old_account = found ? padded(text_at(*g, "GLACISNO"), 7) : std::string();
    const double old_amount = found ? number_at(*g, "GLAMOUNT") : 0.0;
    AccountRows rows(*a);
    if (found && old_account != account)
      if (std::string why = rows.hold(old_account, false); !why.empty()) {
        g->UNLOCK(g->RECNO());
        return fail(why);
      }
    if (std::string why = rows.hold(account, true); !why.empty()) {
      if (found) g->UNLOCK(g->RECNO());
      return fail(why + " The adjustment of voucher " + shown(series, vn) + " is not posted.");
    }
    if (!found && !g->APPEND()) return fail("A line of voucher " + shown(series, vn) + " could not be added.");
    const double amount = money::round(old_amount + amounts[i], 2);
    const bool ok = write_row(
        *g,
        [&] {
          if (!found) {
            g->FIELDPUT(Usual("GLVTSERIES"), Usual(key.substr(0, 3)));
            g->FIELDPUT(Usual("GLVHNO"), Usual(vn));
            g->FIELDPUT(Usual("GLISNO"), Usual(key.substr(9, 2)));
          }
          g->FIELDPUT(Usual("GLDATE"), Usual(date));
          g->FIELDPUT(Usual("GLACISNO"), Usual(account));
          g->FIELDPUT(Usual("GLAMOUNT"), Usual(amount));
          g->FIELDPUT(Usual("GLREFVNO"), Usual(std::string(reference)));
        },
        "Posting an adjustment to line " + key, false);
    if (!ok) return fail("A line of voucher " + shown(series, vn) + " could not be written.");
    std::string why;
    if (found && old_account == account) {
      why = rows.move(account, money::round(amount - old_amount, 2));
    } else {
      if (found) why = rows.move(old_account, -old_amount);
      if (why.empty()) why = rows.move(account, amount);
    }
    if (!why.empty()) return fail(why);
    if (util::trim(g->GLNARRATION()).empty() && !util::trim(narration).empty()) g->set_narration(narration);
  }
  return {};
}

Posted LINKLEDDEL(std::string_view series, std::string_view number, const std::vector<std::string>& lines,
                  const std::vector<double>& amounts) {
  data::OpenedTable<ACCOUNT> a(open_in("AC_SR"));
  if (!a) return fail("The account table could not be opened. " + a.failure());
  data::OpenedTable<GRLEDGER> g(open_in("GL_SR"));
  if (!g) return fail("The ledger could not be opened. " + g.failure());
  LedgerBooks b{*g, *a};
  return take_off_lines(b, series, number, lines, amounts);
}

Posted DELLINKS(std::string_view series, std::string_view number, std::string_view line, GRLEDGER* ledger) {
  data::OpenedTable<ACCOUNT> a(open_in("AC_SR"));
  if (!a) return fail("The account table could not be opened. " + a.failure());
  if (ledger) {
    LedgerBooks b{*ledger, *a};
    return remove_links(b, series, number, line);
  }
  data::OpenedTable<GRLEDGER> g(open_in("GL_SR"));
  if (!g) return fail("The ledger could not be opened. " + g.failure());
  LedgerBooks b{*g, *a};
  return remove_links(b, series, number, line);
}

std::string GETLINKSTR(std::string_view series, std::string_view number, std::string_view line) {
  data::OpenedTable<DBFSERVER> links(declared("LINK"), optional_in("LINK_SR"));
  if (!links) return {};
  std::string text;
  for (const LinkPiece& p : pieces_of(*links, line_key(series, voucher_number(number), line))) text += link_piece(p);
  return util::rtrim(text);
}

Posted GLLINKUPD(bool all, std::string_view series, std::string_view number, std::string_view line) {
  data::OpenedTable<DBFSERVER> copy(declared("GLLINK"), optional_in("GL_LKNO"));
  if (!copy) return fail("The link copies (GLLINK.DBF) could not be opened. " + copy.failure());
  data::OpenedTable<DBFSERVER> links(declared("LINK"), optional_in("LINK_SR"));
  if (links.missing()) return {};
  if (!links) return fail("The bill links could not be opened. " + links.failure());
  if (!all) {
    const std::string key = line_key(series, voucher_number(number), line);
    return write_copy(*copy, key, pieces_of(*links, key));
  }
  copy->GOTOP();
  if (!copy->EOF_()) return {};  // filled already: never doubled
  std::map<std::string, std::vector<LinkPiece>> by_line;
  for (links->GOTOP(); !links->EOF_(); links->SKIP(1))
    by_line[linking_key(*links)].push_back({padded(text_at(*links, "LINKEDGLSR"), 3),
                                            padded(text_at(*links, "LINKEDGLVN"), 6),
                                            padded(text_at(*links, "LINKEDGLIS"), 2), number_at(*links, "LINKAMOUNT")});
  Posted result;
  for (const auto& [key, pieces] : by_line)
    if (Posted p = write_copy(*copy, key, pieces); !p && result) result = p;
  return result;
}

std::vector<LinkPiece> GETGLLINKVHR(std::string_view series, std::string_view number, std::string_view line) {
  data::OpenedTable<DBFSERVER> copy(declared("GLLINK"), optional_in("GL_LKNO"));
  if (!copy) return {};
  if (!copy->SEEK(Usual(line_key(series, voucher_number(number), line)))) return {};
  return unpack_links(text_at(*copy, "GLLINKDATA"));
}

Restored restore_links_from_copies() {
  Restored r;
  data::OpenedTable<DBFSERVER> copy(declared("GLLINK"), optional_in("GL_LKNO"));
  if (copy.missing()) return r;
  if (!copy) return {0, "The link copies (GLLINK.DBF) could not be opened. " + copy.failure()};
  data::OpenedTable<DBFSERVER> links(declared("LINK"), open_in("LINK_SR"));
  if (!links) return {0, "The bill links could not be opened. " + links.failure()};
  auto status = [](std::string_view t) {
    if (auto& s = data::server_services().status_text) s(t);
  };
  for (copy->GOTOP(); !copy->EOF_(); copy->SKIP(1)) {
    const std::string series = padded(text_at(*copy, "GLVHSR"), 3);
    const std::string number = padded(text_at(*copy, "GLVHNO"), 6);
    const std::string line = padded(text_at(*copy, "GLISNO"), 2);
    status("Updating link of " + series + "-" + number);
    const std::vector<LinkPiece> pieces = unpack_links(text_at(*copy, "GLLINKDATA"));
    if (pieces.empty() || links->SEEK(Usual(series + number + line))) continue;  // still linked: left alone
    for (const LinkPiece& p : pieces) {
      const bool ok = data::accounting::append_row(*links, "Restoring a link of " + series + number + ": no row added", [&] {
        links->FIELDPUT(Usual("LINKGLSR"), Usual(series));
        links->FIELDPUT(Usual("LINKGLVN"), Usual(number));
        links->FIELDPUT(Usual("LINKGLIS"), Usual(line));
        links->FIELDPUT(Usual("LINKEDGLSR"), Usual(p.series));
        links->FIELDPUT(Usual("LINKEDGLVN"), Usual(p.number));
        links->FIELDPUT(Usual("LINKEDGLIS"), Usual(p.line));
        links->FIELDPUT(Usual("LINKAMOUNT"), Usual(p.amount));
      }, "Restoring a link of " + series + number);
      if (!ok) {
        status("");
        r.reason = "A link of voucher " + shown(series, number) + " could not be restored.";
        return r;
      }
    }
    ++r.lines;
  }
  status("");
  return r;
}

bool UPDATEGLLINK() {
  Restored r = restore_links_from_copies();
  if (!r.reason.empty()) {
    util::error_box(r.reason);
    return false;
  }
  util::info_box("Information", "Link Updated");
  return true;
}

// ---- by name ------------------------------------------------------------------------

namespace {

using data::inventory::logic_of;
using data::inventory::number_of;
using data::inventory::text_of;

std::string number_text(const Usual& v) { return v.is_number() ? std::to_string(v.as_long()) : text_of(v); }

Usual fn_linkledpost(std::span<Usual> a) {
  return reported(LINKLEDPOST(text_of(rt::arg(a, 0)), number_text(rt::arg(a, 1)), data::accounting::date_of(rt::arg(a, 2)),
                              texts_of(rt::arg(a, 3)), numbers_of(rt::arg(a, 4)), text_of(rt::arg(a, 5)),
                              text_of(rt::arg(a, 6)), texts_of(rt::arg(a, 7))));
}
Usual fn_linkleddel(std::span<Usual> a) {
  return reported(LINKLEDDEL(text_of(rt::arg(a, 0)), number_text(rt::arg(a, 1)), texts_of(rt::arg(a, 2)),
                             numbers_of(rt::arg(a, 3))));
}
Usual fn_dellinks(std::span<Usual> a) {
  const Usual& t = rt::arg(a, 3);
  GRLEDGER* g = t.is_object() ? dynamic_cast<GRLEDGER*>(t.as_object().get()) : nullptr;
  return reported(DELLINKS(text_of(rt::arg(a, 0)), number_text(rt::arg(a, 1)), text_of(rt::arg(a, 2)), g));
}
Usual fn_getlinkstr(std::span<Usual> a) {
  return Usual(GETLINKSTR(text_of(rt::arg(a, 0)), number_text(rt::arg(a, 1)), text_of(rt::arg(a, 2))));
}
Usual fn_gllinkupd(std::span<Usual> a) {
  return reported(GLLINKUPD(logic_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)), number_text(rt::arg(a, 2)),
                            text_of(rt::arg(a, 3))));
}
Usual fn_getgllinkvhr(std::span<Usual> a) {
  const bool one = rt::arg(a, 0).is_string() && rt::arg(a, 1).is_string() && rt::arg(a, 2).is_string();
  if (!one) return Usual(UPDATEGLLINK());
  rt::Array out = a.size() > 3 && a[3].is_array() ? a[3].as_array() : rt::Array();
  for (const LinkPiece& p : GETGLLINKVHR(text_of(a[0]), text_of(a[1]), text_of(a[2])))
    out.add(Usual(rt::Array{Usual(padded(text_of(a[0]), 3)), Usual(voucher_number(text_of(a[1]))),
                            Usual(padded(text_of(a[2]), 2)), Usual(p.series), Usual(p.number), Usual(p.line),
                            Usual(p.amount)}));
  if (a.size() > 3) a[3] = Usual(out);
  return Usual(out);
}

}  // namespace

void register_link_functions() {
  rt::register_function("LINKLEDPOST", 8, 8, fn_linkledpost);
  rt::register_function("LINKLEDDEL", 4, 5, fn_linkleddel);
  rt::register_function("DELLINKS", 3, 4, fn_dellinks);
  rt::register_function("GETLINKSTR", 3, 3, fn_getlinkstr);
  rt::register_function("GLLINKUPD", 0, 4, fn_gllinkupd);
  rt::register_function("GETGLLINKVHR", 0, 4, fn_getgllinkvhr);
}

}  // namespace quim::accounting
