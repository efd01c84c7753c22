#include "maintenance/reposting/salesrange.h"

#include "accounting/posting/postingrun.h"
#include "accounting/posting/postingwindow.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "accounting/postingtools.h"
#include "inventory/picklists.h"
#include "inventory/seriespick.h"
#include "maintenance/reposting/frame.h"
#include "platform/gui/host.h"
#include "platform/runtime/symbol.h"
#include "settings/globalvalues.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/dialogs/progresswin.h"
#include "ui/dialogs/selectwin.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::maintenance::reposting {

using data::accounting::date_at;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

Usual date_spec() {
  if (const rt::ClassInfo* c = rt::find_class(Symbol("VALIDREPORTDATE")))
    if (rt::Ref<rt::Object> o = c->create()) return Usual(o);
  return Usual(rt::Ref<rt::Object>(rt::make_ref<data::DATEFS>()));
}

Date date_of(const Usual& v) { return v.is_date() ? v.as_date() : Date(); }

}  // namespace

rt::Array POSTINGRANGEWINDOW::SHOW(Date& from, Date& upto, const Usual& position, std::string_view caption,
                                   bool no_owner, rt::Ref<gui::Window> owner) {
  rt::Ref<rt::Object> keep(this);
  ADATERANGE = rt::Array{};
  const Usual origin = position.is_nil() ? Usual(rt::Array{Usual(0L), Usual(428L)}) : position;
  const std::string title = caption.empty() ? std::string("Enter Date Range") : std::string(caption);
  DATEFROM = from.empty() ? settings::global_date("IDATE", financial_year_start()) : from;
  DATEUPTO = upto.empty() ? settings::global_date("LDATE", default_first_date()) : upto;
  OPARAMWIN = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*OPARAMWIN, no_owner ? rt::Ref<gui::Window>() : owner);
  const Usual edit(Symbol("TBSINGLELINEEDIT")), dates(Symbol("TBDATESLE"));
  OPARAMWIN->ADDPARAM(1L, 2L, "From :", 6L, Symbol("MDATEFROM"), 10L, Usual(DATEFROM), date_spec(), edit, {}, {}, {},
                      dates, Usual("Date Range"));
  OPARAMWIN->ADDPARAM(1L, 20L, "UpTo :", 6L, Symbol("MDATEUPTO"), 10L, Usual(DATEUPTO), date_spec(), edit, {}, {}, {},
                      dates, Usual("Date Range"));
  if (several_series())
    OPARAMWIN->ADDPARAM(2L, 2L, "&Series...", 11L, Symbol("PBSERIES"), 0L, {}, {}, Symbol("TBPUSHBUTTON"), {}, {}, {},
                        {}, Usual(", Series"));
  OPARAMWIN->DRAWPARAM(Usual(title), origin, Usual(keep), Usual(true), {}, {}, Usual(true));
  if (OPARAMWIN->destroyed()) return rt::Array{};
  const bool ok = OPARAMWIN->SHOW(Usual());
  OPARAMWIN->OCALLBACKOBJECT = nullptr;
  if (!ok) return rt::Array{};
  from = DATEFROM;
  upto = DATEUPTO;
  return ADATERANGE;
}

bool POSTINGRANGEWINDOW::PBSERIES(const Usual& window) {
  MSRARRAY = rt::Array{};
  MSRRNGARRAY = rt::Array{};
  inventory::PickWindow w = inventory::titled_window(several_series(), "Series List");
  if (window.is_object())
    if (auto* win = dynamic_cast<gui::Window*>(window.as_object().get())) w.owner = rt::Ref<gui::Window>(win);
  if (!w.owner && OPARAMWIN) w.owner = rt::Ref<gui::Window>(OPARAMWIN.get());
  inventory::GETSERIESLIST(MSRARRAY, MSRRNGARRAY, false, w, "C");
  if (!several_series() && MSRRNGARRAY.size() == 0)
    for (const std::string& s : accounting::posting_series()) {
      MSRARRAY.add(Usual(rt::Array{Usual(s)}));
      MSRRNGARRAY.add(Usual(rt::Array{Usual(s), Usual(true), Usual("01")}));
    }
  return true;
}

bool POSTINGRANGEWINDOW::UPDATEPARAM() {
  rt::Ref<rt::Object> keep(this);
  refusal_.clear();
  if (OPARAMWIN) {
    DATEFROM = IDATE = date_of(OPARAMWIN->GETPARAMVALUE(Symbol("MDATEFROM")));
    DATEUPTO = LDATE = date_of(OPARAMWIN->GETPARAMVALUE(Symbol("MDATEUPTO")));
  }
  if (!several_series()) PBSERIES(OPARAMWIN ? Usual(rt::Ref<rt::Object>(OPARAMWIN.get())) : Usual());
  const RunLimits limits = RunLimits::current();
  refusal_ = refusal_text(check_run(IDATE, LDATE, selected_series(MSRRNGARRAY).size(), limits), limits);
  if (!refusal_.empty()) {
    if (gui::has_host()) util::error_box(refusal_);
    return false;
  }
  ADATERANGE = rt::Array{};
  rt::Array display;
  {
    data::OpenedTable<data::DBFSERVER> marks(data::create_table(Symbol("POSTDUE"), data::unopened()),
                                             accounting::open_in("PP_SR", data::Access::ReadOnly, true));
    if (marks)
      for (marks->SEEK(Usual("P"), Usual(true)); !marks->EOF_() && text_at(*marks, "PPSR") == "P"; marks->SKIP(1)) {
        if (marks->DELETED()) continue;
        const Date d = date_at(*marks, "PPDATE");
        // A pending date on or before the lock date cannot be posted.
        if (!limits.lock.empty() && !(limits.lock < d)) continue;
        if (d < IDATE || LDATE < d) {
          display.add(Usual(rt::Array{Usual("       " + d.dtoc() + "        ")}));
          ADATERANGE.add(Usual(rt::Array{Usual(d), Usual(false), Usual(d), Usual(MSRRNGARRAY)}));
        }
      }
  }
  const Usual main_row(rt::Array{Usual(IDATE), Usual(true), Usual(LDATE), Usual(MSRRNGARRAY)});
  if (display.size() > 0 && gui::has_host()) {
    rt::Ref<gui::Window> owner(OPARAMWIN.get());
    if (util::yes_no_box("Posting of other dates are pending..", "Do You Want To Post Pending Dates Also ?")) {
      auto pick = rt::make_ref<ui::SELECTIONWINDOW>();
      gui::Window::construct(*pick, owner);
      const long width = OPARAMWIN ? long(OPARAMWIN->size().width) : 0L;
      if (pick->SHOW(Usual(), Usual(display), Usual(ADATERANGE), Usual("Pending Posting Dates"),
                     Usual(rt::Array{Usual(width), Usual(0L)}))) {
        ADATERANGE.add(main_row);
        return true;
      }
    }
  }
  ADATERANGE = rt::Array{main_row};
  return true;
}

const rt::ClassInfo& POSTINGRANGEWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> POSTINGRANGEWINDOW& { return static_cast<POSTINGRANGEWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("POSTINGRANGEWINDOW")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<POSTINGRANGEWINDOW>()); })
          .method("PBSERIES", [self](rt::Object& o, Args a) { return Usual(self(o).PBSERIES(rt::arg(a, 0))); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    Date from = date_of(rt::arg(a, 0)), to = date_of(rt::arg(a, 1));
                    const Usual caption = rt::arg(a, 3);
                    return Usual(self(o).SHOW(from, to, rt::arg(a, 2), caption.is_string() ? caption.str() : "",
                                              rt::arg(a, 4).is_logic() && rt::arg(a, 4).as_logic()));
                  })
          .method("UPDATEPARAM", [self](rt::Object& o, Args) {
            POSTINGRANGEWINDOW& w = self(o);
            const bool ok = w.UPDATEPARAM();
            return ok ? Usual(true) : Usual(false);
          });
  return c;
}

// ---------------------------------------------------------------- the main window's CMPOST

bool CMPOST(gui::Window* shell, std::span<const Usual> a) {
  Date from = date_of(rt::arg(a, 0)), to = date_of(rt::arg(a, 1));
  const bool repost = rt::arg(a, 3).is_logic() && rt::arg(a, 3).as_logic();
  accounting::PostingRunRequest r;
  r.repost = repost;
  if (from.empty() || to.empty()) {
    const auto offered = accounting::CMPOSTWSALE::offered_range();
    if (from.empty()) from = offered.first;
    if (to.empty()) to = offered.second;
    auto w = rt::make_ref<POSTINGRANGEWINDOW>();
    const rt::Array ranges = w->SHOW(from, to, Usual(rt::Array{Usual(0L), Usual(0L)}), "Invoice Posting", false,
                                     rt::Ref<gui::Window>(shell));
    if (ranges.size() == 0) return true;
    for (const Usual& row : ranges.items()) {
      if (!row.is_array() || row.as_array().size() < 3) continue;
      const rt::Array x = row.as_array();
      r.ranges.push_back({date_of(x[1]), date_of(x[3]), x[2].is_logic() && x[2].as_logic()});
    }
    // The series of the first row serve every row.
    const rt::Array first = ranges[1].as_array();
    r.series = first.size() >= 4 && first[4].is_array() ? selected_series(first[4].as_array()) : std::vector<std::string>{};
  } else {
    if (std::string why = accounting::range_refusal(from, to, repost); !why.empty()) {
      if (gui::has_host()) util::error_box(why);
      return false;
    }
    r.ranges.push_back({from, to, true});
    r.series = accounting::posting_series();
  }
  rt::Ref<ui::SCROLLBARPROCESS> progress;
  if (gui::has_host()) {
    progress = rt::make_ref<ui::SCROLLBARPROCESS>();
    gui::Window::construct(*progress, rt::Ref<gui::Window>(shell));
    progress->SHOW(Usual(), Usual());
    r.progress = [progress](const std::string& caption) {
      if (!progress->destroyed()) progress->CAPTION(caption);
    };
  }
  struct Close {
    rt::Ref<ui::SCROLLBARPROCESS> w;
    ~Close() {
      if (w && !w->destroyed()) w->DESTROY();
    }
  } close{progress};
  const accounting::PostingRunResult done = accounting::CMPOST(r);
  if (progress && !progress->destroyed()) progress->DESTROY();
  if (!done) {
    if (gui::has_host() && done.stopped.find("Cash Discount in SYSTEM PARAMETER") == std::string::npos)
      util::error_box(done.stopped);
    return false;
  }
  if (gui::has_host()) util::info_box("Posting In A/c", accounting::posting_run_summary(done));
  return true;
}

void register_posting_range_window() { rt::register_class(POSTINGRANGEWINDOW::klass()); }

}  // namespace quim::maintenance::reposting
