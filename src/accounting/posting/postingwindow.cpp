#include "accounting/posting/postingwindow.h"

#include "data/fieldspecs.h"
#include "inventory/seriespick.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "ui/dialogs/inputbox.h"
#include "ui/dialogs/progresswin.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting {

using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

// The parameter window calls back an object of its own: OK and the series
// button.
class PostingCallbacks : public rt::Object {
 public:
  explicit PostingCallbacks(CMPOSTWSALE* w) : window_(w) {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("CMPOSTWSALECALLBACKS")
                                       .method("UPDATEPARAM",
                                               [](rt::Object& o, std::span<const Usual>) {
                                                 CMPOSTWSALE* w = static_cast<PostingCallbacks&>(o).window_;
                                                 return Usual(w ? w->UPDATEPARAM() : true);
                                               })
                                       .method("PBSERIES", [](rt::Object& o, std::span<const Usual>) {
                                         if (CMPOSTWSALE* w = static_cast<PostingCallbacks&>(o).window_)
                                           w->PBSERIES();
                                         return Usual(true);
                                       });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void forget() { window_ = nullptr; }

 private:
  CMPOSTWSALE* window_;
};

Usual date_spec() {
  if (const rt::ClassInfo* c = rt::find_class(Symbol("VALIDREPORTDATE")))
    if (rt::Ref<rt::Object> o = c->create()) return Usual(o);
  return Usual(rt::Ref<rt::Object>(rt::make_ref<data::DATEFS>()));
}

Date date_of(const Usual& v) { return v.is_date() ? v.as_date() : Date(); }

bool bill_wise() { return settings::has_sysconst() && settings::sysconst().WPOSTMETHOD == "B"; }
bool several_series() { return settings::has_sysconst() && settings::sysconst().MULTISERIES; }

std::vector<std::string> letters_of(const rt::Array& returns) {
  std::vector<std::string> out;
  for (const Usual& r : returns.items()) {
    if (!r.is_array() || r.as_array().size() < 2) continue;
    const rt::Array row = r.as_array();
    if (row[2].is_logic() && !row[2].as_logic()) continue;
    const std::string letter = util::trim(row[1].is_string() ? row[1].str() : std::string());
    if (!letter.empty()) out.push_back(letter);
  }
  return out;
}

}  // namespace

std::vector<std::string> posting_series() {
  rt::Array display, returns;
  inventory::GETSERIESLIST(display, returns, false, inventory::PickWindow{}, "");
  std::vector<std::string> out = letters_of(returns);
  if (out.empty()) {
    const std::string fallback = settings::has_sysconst() ? util::trim(settings::sysconst().DEFAULTSSR) : "A";
    out.push_back(fallback.empty() ? "A" : fallback);
  }
  return out;
}

CMPOSTWSALE::CMPOSTWSALE() = default;
CMPOSTWSALE::CMPOSTWSALE(bool repost) : repost_(repost) {}

CMPOSTWSALE::~CMPOSTWSALE() {
  if (auto* cb = dynamic_cast<PostingCallbacks*>(callbacks_.get())) cb->forget();
}

std::pair<Date, Date> CMPOSTWSALE::offered_range() {
  const util::WorkingDates& wd = util::working_dates();
  const Date today = wd.CURRENTDATE;
  const Date stored = stored_posting_date();
  Date first = (stored.empty() ? today : stored) + 1;
  if (!wd.LOCKDATE.empty() && first < wd.LOCKDATE + 1) first = wd.LOCKDATE + 1;
  const Date last = first < today ? today : first;
  return {first, last};
}

void CMPOSTWSALE::SHOW() {
  rt::Ref<CMPOSTWSALE> keep(this);
  if (GETCONTROL(Symbol("MDATEFROM"))) {
    ui::PARAMETERDATAWINDOW::SHOW();
    return;
  }
  if (bill_wise()) {
    // Bill-wise posting is the sales reposting window's, which this version does not have.
    util::info_box("Sales Reposting", "This option is not available in this version.");
    DESTROY();
    return;
  }
  const auto [first, last] = offered_range();
  const Usual edit(Symbol("TBSINGLELINEEDIT")), dates(Symbol("TBDATESLE"));
  ADDPARAM(1.7, 2L, "From :", 6L, Symbol("MDATEFROM"), 9L, Usual(first), date_spec(), edit, {}, {}, 1L,
           dates);
  ADDPARAM(1.7, 19L, "UpTo :", 6L, Symbol("MDATEUPTO"), 9L, Usual(last), date_spec(), edit, {}, {}, 2L,
           dates);
  ADDPARAM(0.9, 1L, "Enter Date Range", 16L, Symbol("MDATERANGE"), 17L, {}, {}, Symbol("TBGROUPBOX"), {}, 1.1,
           3L);
  if (several_series())
    ADDPARAM(3.0, 2L, "&Series...", 10L, Symbol("PBSERIES"), 0L, {}, {}, Symbol("TBPUSHBUTTON"), {}, 0L);
  else
    ADDPARAM(2.8, 1L, " ", 1L, Symbol("EMPTYLINE"), 1L, {}, {}, Symbol("TBFIXEDTEXT"));
  callbacks_ = rt::make_ref<PostingCallbacks>(this);
  DRAWPARAM(Usual("Invoice Posting"), {}, Usual(callbacks_));
  ui::PARAMETERDATAWINDOW::SHOW();
  if (!destroyed()) SHOWINCENTER();
}

void CMPOSTWSALE::PBSERIES() {
  rt::Ref<CMPOSTWSALE> keep(this);
  rt::Array display, returns;
  inventory::PickWindow w = inventory::titled_window(true, "Series LIST");
  w.owner = rt::Ref<gui::Window>(this);
  if (inventory::GETSERIESLIST(display, returns, false, w, "")) {
    series_display_ = display;
    series_returns_ = returns;
    series_picked_ = true;
  }
}

std::vector<std::string> CMPOSTWSALE::chosen_series() {
  if (series_picked_) return letters_of(series_returns_);
  return posting_series();
}

bool CMPOSTWSALE::UPDATEPARAM() {
  rt::Ref<CMPOSTWSALE> keep(this);
  const Date from = date_of(GETPARAMVALUE(Symbol("MDATEFROM")));
  const Date upto = date_of(GETPARAMVALUE(Symbol("MDATEUPTO")));
  if (std::string why = range_refusal(from, upto, repost_); !why.empty()) {
    util::error_box(why);
    return false;
  }
  PostingRunRequest r;
  r.repost = repost_;
  // The dates still pending outside the range, when the user wants them too.
  const Date lock = util::working_dates().LOCKDATE;
  std::vector<PostingRange> pending;
  for (const Date d : pending_posting_dates())
    if ((d < from || upto < d) && (lock.empty() || lock < d)) pending.push_back({d, d, true});
  if (!pending.empty() && !util::yes_no_box("Invoice Posting",
                                            "Posting of other dates are pending..\r\n"
                                            "Do You Want To Post Pending Dates Also ?"))
    for (PostingRange& p : pending) p.selected = false;
  r.ranges = pending;
  r.ranges.push_back({from, upto, true});
  r.series = chosen_series();
  if (r.series.empty()) {
    util::error_box("No series is chosen.");
    return false;
  }

  // The progress window over this one, closed however the run ends.
  auto progress = rt::make_ref<ui::SCROLLBARPROCESS>();
  gui::Window::construct(*progress, rt::Ref<gui::Window>(this));
  progress->SHOW(Usual(), Usual());
  struct Close {
    rt::Ref<ui::SCROLLBARPROCESS> w;
    ~Close() {
      if (w && !w->destroyed()) w->DESTROY();
    }
  } close{progress};
  r.progress = [progress](const std::string& caption) {
    if (!progress->destroyed()) progress->CAPTION(caption);
  };
  rt::Ref<gui::Window> self(this);
  r.ask = [self](const std::string& title, const std::vector<std::pair<std::string, std::string>>& choices,
                 const std::string& fallback) {
    rt::Array items;
    for (const auto& [text, letter] : choices) items.add(Usual(rt::Array{Usual(text), Usual(letter)}));
    auto box = ui::INPUTBOXCOMBO::make(self);
    rt::Ref<data::FIELDSPEC> spec = rt::make_ref<data::CHARACTER1>();
    const Usual answer =
        box->SHOWMODAL(title, spec, Usual(fallback), items, false, {200, 22}, "Wants To : ", {80, 18});
    return box->OKPRESSED && answer.is_string() ? util::trim(answer.str()) : std::string();
  };
  last_ = CMPOST(r);
  close.w->DESTROY();
  if (!last_) {
    // The missing cash-discount account has had its box already.
    if (last_.stopped.find("Cash Discount in SYSTEM PARAMETER") == std::string::npos)
      util::error_box(last_.stopped);
    return false;
  }
  util::info_box("Posting In A/c", posting_run_summary(last_));
  return true;
}

void CMPOSTWSALE::DESTROY() {
  rt::Ref<CMPOSTWSALE> keep(this);
  ui::PARAMETERDATAWINDOW::DESTROY();
  if (auto* cb = dynamic_cast<PostingCallbacks*>(callbacks_.get())) cb->forget();
}

const rt::ClassInfo& CMPOSTWSALE::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> CMPOSTWSALE& { return static_cast<CMPOSTWSALE&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("CMPOSTWSALE", &ui::PARAMETERDATAWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<CMPOSTWSALE>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args) {
                    self(o).SHOW();
                    return Usual(true);
                  })
          .method("UPDATEPARAM", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEPARAM()); })
          .method("PUSHOKBUTTON", [self](rt::Object& o, Args) { return Usual(self(o).PUSHOKBUTTON()); });
  return c;
}

const rt::ClassInfo& WHREPOST::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("WHREPOST", &CMPOSTWSALE::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<WHREPOST>());
  });
  return c;
}

void register_posting_windows() {
  rt::register_class(CMPOSTWSALE::klass());
  rt::register_class(WHREPOST::klass());
}

}  // namespace quim::accounting
