#include "accounting/pdc/pdcrepost.h"

#include <set>

#include "accounting/billlinks.h"
#include "accounting/datatransfer/linkrepost.h"
#include "accounting/pdc/pdcconvert.h"
#include "accounting/postingtools.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/glpart.h"
#include "data/accounting/grledger.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::pdc {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

bool is_cheque_series(std::string_view series) {
  const std::string s = util::trim(series);
  return s == "Rp" || s == "Ip";
}

std::string six(long n) { return util::pad_left(std::to_string(n), 6, '0'); }

bool logic_at(data::DBFSERVER& s, const char* f) {
  const Usual v = s.FIELDGET(Usual(f));
  return v.is_logic() && v.as_logic();
}

}  // namespace

RepostResult repost_cheques(rt::Date from, rt::Date to, const std::function<void(const std::string&)>& progress) {
  RepostResult out;
  auto say = [&](const std::string& t) {
    if (progress) progress(t);
  };
  say("Please Wait ...");
  {
    data::OpenedTable<data::DBFSERVER> headers(data::create_table(Symbol("PDCHDR"), data::unopened()),
                                               open_in("PDC_DT", data::Access::Shared, true));
    data::OpenedTable<data::DBFSERVER> details(data::create_table(Symbol("PDCDTL"), data::unopened()),
                                               open_in("PD2_NO", data::Access::Shared, true));
    data::OpenedTable<data::accounting::LINK> links(open_in("LINK_SR", data::Access::Shared, true));
    data::OpenedTable<data::accounting::GRLEDGER> ledger(open_in("GL_SR", data::Access::Shared, true));
    data::OpenedTable<data::accounting::VHEADER> vouchers(open_in("VH_SR", data::Access::Shared, true));
    for (const auto* t : {&headers, &details})
      if (!*t && !t->missing()) out.problems.push_back("A cheque table could not be opened: " + t->failure());
    if (!links && !links.missing()) out.problems.push_back("The bill links (LINK) could not be opened: " + links.failure());
    if (!vouchers && !vouchers.missing())
      out.problems.push_back("The voucher headers (VHEADER) could not be opened: " + vouchers.failure());
    const bool usable = headers && (links || links.missing()) && (vouchers || vouchers.missing());
    if (usable) {
      // Step 1: the cheques of the range.
      data::DBFSERVER& h = *headers;
      h.SETORDER(Usual("PDC_DT"));
      std::vector<std::int64_t> range;
      for (h.SEEK(Usual(from.empty() ? std::string() : from.dtos()), Usual(true)); !h.EOF_(); h.SKIP(1)) {
        const rt::Date d = date_at(h, "PDCDATE");
        if (!to.empty() && d > to) break;
        range.push_back(h.RECNO());
      }
      for (std::int64_t r : range) {
        h.GOTO(r);
        const std::string series = padded(text_at(h, "PDCSR"), 3);
        const long entry = static_cast<long>(number_at(h, "PDCSEQNO"));
        const std::string voucher = padded(text_at(h, "PDCGLVTSR"), 3) + padded(text_at(h, "PDCGLVHNO"), 6);
        const bool marked = logic_at(h, "PDCPRESENT") || !util::trim(voucher).empty() ||
                            !util::trim(text_at(h, "PDCGLISNO")).empty();
        const bool voucher_there = vouchers && !util::trim(voucher).empty() && vouchers->SEEK(Usual(voucher));
        if (marked && !voucher_there) {
          if (h.RECLOCK()) {
            h.FIELDPUT(Usual("PDCPRESENT"), Usual(false));
            for (const char* f : {"PDCGLVHNO", "PDCGLVTSR", "PDCGLISNO"}) h.FIELDPUT(Usual(f), Usual(""));
            h.COMMITANDUNLOCK();
            ++out.made_pending;
          } else {
            out.problems.push_back("Cheque entry " + std::to_string(entry) +
                                   " is in use at another station and stays converted.");
          }
        }
        if (logic_at(h, "PDCPRESENT") || !details || !links) continue;
        // Step 2: a pending cheque's lost links.
        const int f = series_factor(series);
        say("Posting PDC No. " + six(entry));
        const std::string key = cheque_key(series, entry);
        data::DBFSERVER& d = *details;
        for (d.SEEK(Usual(key), Usual(true)); !d.EOF_(); d.SKIP(1)) {
          if (padded(text_at(d, "PD2SR"), 3) + six(static_cast<long>(number_at(d, "PD2SEQNO"))) != key) break;
          const std::string serial = padded(text_at(d, "PD2ISNO"), 2);
          if (links->SEEK(Usual(key + serial))) continue;
          const double settles =
              round2(number_at(d, "PD2AMTRECD") + number_at(d, "PD2REBATE") - number_at(d, "PD2INTR"));
          const std::string bill_sr = padded(text_at(d, "PD2BILLSR"), 3), bill_no = padded(text_at(d, "PD2GLVHNO"), 6),
                            bill_line = padded(text_at(d, "PD2GLISNO"), 2);
          std::string reference;
          if (ledger && ledger->SEEK(Usual(bill_sr + bill_no + bill_line)))
            reference = util::trim(text_at(*ledger, "GLREFVNO"));
          const std::string remark =
              (util::trim(series) == "Rp" ? "Sales Invoice No :" : "Purchase Invoice") + reference;
          const bool ok = data::accounting::append_row(
              *links, "LINK: a link of cheque " + key + " could not be appended",
              [&] {
                links->FIELDPUT(Usual("LINKGLSR"), Usual(series));
                links->FIELDPUT(Usual("LINKGLVN"), Usual(six(entry)));
                links->FIELDPUT(Usual("LINKGLIS"), Usual(serial));
                links->FIELDPUT(Usual("LINKEDGLSR"), Usual(bill_sr));
                links->FIELDPUT(Usual("LINKEDGLVN"), Usual(bill_no));
                links->FIELDPUT(Usual("LINKEDGLIS"), Usual(bill_line));
                links->FIELDPUT(Usual("LINKAMOUNT"), Usual(round2(-f * settles)));
                links->FIELDPUT(Usual("LINKREMARK"), Usual(remark.substr(0, 40)));
              },
              "Writing a link of cheque " + key);
          if (ok) {
            links->COMMITANDUNLOCK();
            ++out.links_written;
          } else {
            out.problems.push_back("A link of cheque entry " + std::to_string(entry) + " could not be written.");
          }
        }
      }

      // Step 3: links keyed by a cheque that is gone, has no such bill row or
      // has been converted.
      if (links) {
        h.SETORDER(Usual("PDC_NO"));
        std::vector<std::int64_t> stale;
        std::set<std::string> gone_cheques;
        for (links->GOTOP(); !links->EOF_(); links->SKIP(1)) {
          const std::string s = padded(text_at(*links, "LINKGLSR"), 3);
          if (!is_cheque_series(s)) continue;
          const std::string n = padded(text_at(*links, "LINKGLVN"), 6), l = padded(text_at(*links, "LINKGLIS"), 2);
          bool drop = false;
          if (!h.SEEK(Usual(s + n))) {
            drop = true;
            gone_cheques.insert(s + n);
          } else if (!details || !details->SEEK(Usual(s + n + l))) {
            drop = true;
          } else if (!util::trim(text_at(h, "PDCGLVTSR")).empty() && !util::trim(text_at(h, "PDCGLVHNO")).empty() &&
                     !util::trim(text_at(h, "PDCGLISNO")).empty()) {
            drop = true;
          }
          if (drop) stale.push_back(links->RECNO());
        }
        for (std::int64_t r : stale) {
          links->GOTO(r);
          if (links->RECLOCK() && links->DELETE_() && links->COMMITANDUNLOCK())
            ++out.links_removed;
          else
            out.problems.push_back("A stale cheque link is in use at another station and was kept.");
        }
        if (details) {
          for (const std::string& k : gone_cheques) {
            std::vector<std::int64_t> rows;
            for (details->SEEK(Usual(k), Usual(true)); !details->EOF_(); details->SKIP(1)) {
              if (padded(text_at(*details, "PD2SR"), 3) + six(static_cast<long>(number_at(*details, "PD2SEQNO"))) != k)
                break;
              rows.push_back(details->RECNO());
            }
            for (std::int64_t r : rows) {
              details->GOTO(r);
              if (!(details->RECLOCK() && details->DELETE_() && details->COMMITANDUNLOCK()))
                out.problems.push_back("A bill row of a removed cheque is in use at another station and was kept.");
            }
          }
        }
      }
    }
  }
  // Step 4: the totals counted again, always.
  say("Counting the bill links again ...");
  for (std::string& p : datatransfer::repost_links().problems) out.problems.push_back(std::move(p));
  return out;
}

std::string repost_summary(const RepostResult& r) {
  std::string t = "Completed";
  for (const std::string& p : r.problems) t += "\r\n" + p;
  return t;
}

// ---- the window -----------------------------------------------------------------

bool PDCREPOST::SHOW(const rt::Ref<gui::Window>& owner) {
  rt::Ref<PDCREPOST> keep(this);
  IDATE = util::working_dates().STARTFY;
  LDATE = util::working_dates().ENDFY;
  OPARAMWIN = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*OPARAMWIN, owner);
  const Usual date_spec(rt::Ref<rt::Object>(rt::make_ref<data::DATEFS>()));
  OPARAMWIN->ADDPARAM(1, 1, "Date From ", 10, Symbol("IDATE"), 10, Usual(IDATE), date_spec);
  OPARAMWIN->ADDPARAM(1, 23, "UpTo      ", 5, Symbol("LDATE"), 10, Usual(LDATE), date_spec);
  OPARAMWIN->ADDPARAM(2, 2, "          ", 30, Symbol("REPOST"), 30, {}, {}, Symbol("TBFIXEDTEXT"));
  OPARAMWIN->DRAWPARAM(Usual("Repost PDC "), Usual(rt::Array{Usual(0L), Usual(0L)}),
                       Usual(rt::Ref<rt::Object>(this)), Usual(true));
  if (OPARAMWIN->destroyed()) return false;
  OPARAMWIN->SHOW(Usual());
  return true;
}

bool PDCREPOST::UPDATEPARAM(ui::ParamWindowBase* window) {
  rt::Ref<PDCREPOST> keep(this);
  ui::ParamWindowBase* w = window ? window : OPARAMWIN.get();
  if (!w) return true;
  const Usual from = w->GETPARAMVALUE(Symbol("IDATE")), to = w->GETPARAMVALUE(Symbol("LDATE"));
  IDATE = from.is_date() ? from.as_date() : rt::Date();
  LDATE = to.is_date() ? to.as_date() : rt::Date();
  gui::Control* line = w->GETCONTROL(Symbol("REPOST"));
  last = repost_cheques(IDATE, LDATE, [line](const std::string& t) {
    if (line) line->set_caption(t);
  });
  util::info_box("Information", repost_summary(last));
  return true;
}

const rt::ClassInfo& PDCREPOST::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("PDCREPOST")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<PDCREPOST>()); })
          .method("SHOW",
                  [](rt::Object& o, Args a) {
                    rt::Ref<gui::Window> owner;
                    if (!a.empty() && a[0].is_object()) owner = rt::ref_cast<gui::Window>(a[0].as_object());
                    return Usual(static_cast<PDCREPOST&>(o).SHOW(owner));
                  })
          .method("DESTROY",
                  [](rt::Object& o, Args) {
                    static_cast<PDCREPOST&>(o).OPARAMWIN = {};  // the window goes; so does the hold on it
                    return Usual(true);
                  })
          .method("UPDATEPARAM", [](rt::Object& o, Args a) {
            ui::ParamWindowBase* w = nullptr;
            if (!a.empty() && a[0].is_object()) w = dynamic_cast<ui::ParamWindowBase*>(a[0].as_object().get());
            return Usual(static_cast<PDCREPOST&>(o).UPDATEPARAM(w));
          });
  return c;
}

bool run_pdc_repost(gui::Window& shell) {
  auto r = rt::make_ref<PDCREPOST>();
  r->SHOW(rt::Ref<gui::Window>(&shell));
  return true;
}

}  // namespace quim::accounting::pdc
