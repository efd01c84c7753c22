#include "accounting/interchange/tallywindow.h"

#include "accounting/lookups.h"
#include "data/fieldspecs.h"
#include "ui/controls/pickedits.h"
#include "ui/dialogs/paramcontrol.h"
#include "util/dates.h"
#include "util/formats.h"
#include "util/messages.h"
#include "util/savedparams.h"
#include "util/strings.h"

namespace quim::accounting::interchange {

using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kFrom("DATEFROM"), kUpto("DATEUPTO"), kMasters("LEXPMASTER"), kVouchers("LEXPVOUCHER"),
    kSeries("MSERIES"), kPath("PATH");

// The parameter window calls back an object of its own: OK, the series
// button and the clicks; the window's life-cycle methods stay out of its way.
class TallyCallbacks : public rt::Object {
 public:
  explicit TallyCallbacks(TALLYEXPORTWINDOW* w) : window_(w) {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("TALLYEXPORTWINDOWCALLBACKS")
            .method("UPDATEPARAM",
                    [](rt::Object& o, std::span<const Usual>) {
                      TALLYEXPORTWINDOW* w = static_cast<TallyCallbacks&>(o).window_;
                      return Usual(w ? w->UPDATEPARAM() : true);
                    })
            .method("PBSERIES",
                    [](rt::Object& o, std::span<const Usual>) {
                      if (TALLYEXPORTWINDOW* w = static_cast<TallyCallbacks&>(o).window_) w->PBSERIES();
                      return Usual(true);
                    })
            .method("BUTTONCLICK", [](rt::Object& o, std::span<const Usual>) {
              if (TALLYEXPORTWINDOW* w = static_cast<TallyCallbacks&>(o).window_) w->BUTTONCLICK();
              return Usual(true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void forget() { window_ = nullptr; }

 private:
  TALLYEXPORTWINDOW* window_;
};

Usual spec(rt::Ref<rt::Object> s) { return Usual(std::move(s)); }

// Plain dates: the run takes the range as it is typed, empty or backwards.
Usual date_spec() { return spec(rt::make_ref<data::DATEFS>()); }

rt::Date date_of(const Usual& v) { return v.is_date() ? v.as_date() : rt::Date(); }
bool ticked(const Usual& v) { return v.is_logic() && v.as_logic(); }
std::string text_of(const Usual& v) { return v.is_string() ? v.str() : std::string(); }

void register_param_controls() {
  if (!ui::param_control_maker(Symbol("TBFOLDERDIALOGSLE")))
    ui::register_param_control(Symbol("TBFOLDERDIALOGSLE"), [](Symbol name) {
      return rt::Ref<gui::Control>(rt::make_ref<ui::TBFOLDERDIALOGSLE>(name.name()));
    });
}

}  // namespace

std::vector<TallySeries> tally_series_of(const rt::Array& items) {
  std::vector<TallySeries> out;
  for (const Usual& r : items.items()) {
    if (!r.is_array()) continue;
    const rt::Array& row = r.as_array();
    if (row.size() < 2) continue;
    TallySeries s;
    s.code = text_of(row[1]);
    s.chosen = ticked(row[2]);
    if (row.size() >= 4) s.name = text_of(row[4]);
    out.push_back(std::move(s));
  }
  return out;
}

TALLYEXPORTWINDOW::TALLYEXPORTWINDOW() { register_param_controls(); }

TALLYEXPORTWINDOW::~TALLYEXPORTWINDOW() {
  if (auto* cb = dynamic_cast<TallyCallbacks*>(callbacks_.get())) cb->forget();
}

void TALLYEXPORTWINDOW::SHOW() {
  rt::Ref<TALLYEXPORTWINDOW> keep(this);
  if (GETCONTROL(kFrom)) {
    ui::PARAMETERDATAWINDOW::SHOW();
    return;
  }
  DATEFROM = DATEUPTO = util::working_dates().CURRENTDATE;
  PARAMFILENAME = "TallyExport.REP";
  Usual saved;
  if (util::RESTPARAMSUSER(PARAMFILENAME, std::span<Usual>(&saved, 1)) && saved.is_string()) PATH = saved.str();
  const Usual edit(Symbol("TBSINGLELINEEDIT")), check(Symbol("TBCHECKBOX"));
  const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
  ADDPARAM(1L, 2L, "From:", 5L, kFrom, 9L, Usual(DATEFROM), date_spec(), edit, {}, {}, {}, Symbol("TBDATESLE"),
           "Date Range");
  ADDPARAM(1L, 20L, "UpTo:", 5L, kUpto, 9L, Usual(DATEUPTO), date_spec(), edit, {}, {}, {}, Symbol("TBDATESLE"),
           "Date Range");
  ADDPARAM(2L, 2L, "Export Masters", 12L, kMasters, 1L, Usual(LEXPMASTER), logic, check, {}, {}, {}, {},
           "Report Parameters, Export Masters");
  ADDPARAM(2L, 20L, "Export Vouchers", 12L, kVouchers, 1L, Usual(LEXPVOUCHER), logic, check, {}, {}, {}, {},
           "Report Parameters, Export Vouchers");
  ADDPARAM(3L, 2L, "Select Series...", 15L, Symbol("PBSERIES"), 12L, {}, {}, Symbol("TBPUSHBUTTON"), {}, {}, {}, {},
           "Report Parameters, Series");
  ADDPARAM(3L, 18L, "", 1L, kSeries, 25L, Usual(MSERIES), spec(rt::make_ref<data::CHARACTERFS>(30)), edit, {}, {},
           {}, {}, "Report Parameters, Series");
  ADDPARAM(4L, 2L, "Specify Path", 15L, kPath, 30L, Usual(PATH), spec(rt::make_ref<data::CHARACTERFS>(80)), edit, {},
           {}, {}, Symbol("TBFOLDERDIALOGSLE"));
  callbacks_ = rt::make_ref<TallyCallbacks>(this);
  DRAWPARAM(Usual("Import Format"), Usual(rt::Array{Usual(0L), Usual(0L)}), Usual(callbacks_), {}, {}, {},
            Usual(true));
  if (gui::Control* c = GETCONTROL(kSeries)) c->set_enabled(false);
  BUTTONCLICK();
  ui::PARAMETERDATAWINDOW::SHOW();
}

void TALLYEXPORTWINDOW::BUTTONCLICK() {
  const bool on = ticked(GETPARAMVALUE(kVouchers));
  for (Symbol s : {kFrom, kUpto})
    if (gui::Control* c = GETCONTROL(s)) c->set_enabled(on);
}

void TALLYEXPORTWINDOW::PBSERIES() {
  rt::Ref<TALLYEXPORTWINDOW> keep(this);
  std::string selected = text_of(GETPARAMVALUE(kSeries));
  rt::Array items;
  if (GETVTSERIES(selected, items, SeriesList{}, pick_window_beside(this, "SELECT SERIES"))) {
    MVTSERIES = selected;
    MSERIES = selected;
    if (gui::Control* c = GETCONTROL(kSeries)) c->set_value(Usual(selected));
    MVTSRRNGARRAY = items;
  }
}

void TALLYEXPORTWINDOW::take_values() {
  DATEFROM = date_of(GETPARAMVALUE(kFrom));
  DATEUPTO = date_of(GETPARAMVALUE(kUpto));
  PATH = text_of(GETPARAMVALUE(kPath));
  MSERIES = text_of(GETPARAMVALUE(kSeries));
  LEXPMASTER = ticked(GETPARAMVALUE(kMasters));
  LEXPVOUCHER = ticked(GETPARAMVALUE(kVouchers));
}

TallyExportRequest TALLYEXPORTWINDOW::request() const {
  TallyExportRequest r;
  r.path = PATH;
  r.masters = LEXPMASTER;
  r.vouchers = LEXPVOUCHER;
  r.series = tally_series_of(MVTSRRNGARRAY);
  r.settings = program_tally_settings();
  r.settings.from = DATEFROM;
  r.settings.upto = DATEUPTO;
  r.settings.status = [](const std::string& text) {
    if (util::StatusWindow* s = util::shell_status()) s->status_message(text, 4);
  };
  return r;
}

bool TALLYEXPORTWINDOW::EXPSCHEDULE() {
  TallyExportRequest r = request();
  r.masters = true;
  r.vouchers = false;
  last_ = run_tally_export(r);
  return last_.ok();
}

bool TALLYEXPORTWINDOW::UPDATEPARAM() {
  rt::Ref<TALLYEXPORTWINDOW> keep(this);
  take_values();
  const TallyExportRequest r = request();
  if (const std::string why = tally_export_problem(r); !why.empty()) {
    util::error_box(why);
    return false;
  }
  last_ = run_tally_export(r);
  const Usual saved[] = {Usual(PATH), Usual(LEXPMASTER), Usual(LEXPVOUCHER)};
  util::SAVEPARAMSUSER(PARAMFILENAME, saved);
  const std::string summary = tally_export_summary(last_);
  if (!last_.ok()) {
    util::error_box(summary);
    return false;
  }
  util::info_box("Information", "Completed");
  if (!summary.empty()) util::warning_box("Information", summary);
  return true;
}

void TALLYEXPORTWINDOW::DESTROY() {
  rt::Ref<TALLYEXPORTWINDOW> keep(this);
  ui::PARAMETERDATAWINDOW::DESTROY();
  if (auto* cb = dynamic_cast<TallyCallbacks*>(callbacks_.get())) cb->forget();
}

const rt::ClassInfo& TALLYEXPORTWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> TALLYEXPORTWINDOW& { return static_cast<TALLYEXPORTWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("TALLYEXPORTWINDOW", &ui::PARAMETERDATAWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TALLYEXPORTWINDOW>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args) {
                    self(o).SHOW();
                    return Usual(true);
                  })
          .method("EXPSCHEDULE", [self](rt::Object& o, Args) { return Usual(self(o).EXPSCHEDULE()); })
          .method("PUSHOKBUTTON", [self](rt::Object& o, Args) { return Usual(self(o).PUSHOKBUTTON()); });
  return c;
}

void register_tally_export_window() { rt::register_class(TALLYEXPORTWINDOW::klass()); }

}  // namespace quim::accounting::interchange
