#include "transfer/orx/pricewin.h"

#include "transfer/session.h"

#include "data/fieldspecs.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "ui/dialogs/progresswin.h"
#include "util/messages.h"

namespace quim::transfer {

using rt::Symbol;
using rt::Usual;

namespace {

// The parameter window calls back an object of its own, which answers only
// the OK check.
class PriceCallbacks : public rt::Object {
 public:
  explicit PriceCallbacks(ORXMRPPTREXPORT* w) : window_(w) {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("ORXMRPPTREXPORTCALLBACKS")
                                       .method("UPDATEPARAM", [](rt::Object& o, std::span<const Usual>) {
                                         ORXMRPPTREXPORT* w = static_cast<PriceCallbacks&>(o).window_;
                                         return Usual(w ? w->UPDATEPARAM() : true);
                                       });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void forget() { window_ = nullptr; }

 private:
  ORXMRPPTREXPORT* window_;
};

// The date field spec of report periods when the program has it, else the
// plain date.
Usual date_spec() {
  if (const rt::ClassInfo* c = rt::find_class(Symbol("VALIDREPORTDATE")))
    if (rt::Ref<rt::Object> o = c->create()) return Usual(o);
  return Usual(rt::Ref<rt::Object>(rt::make_ref<data::DATEFS>()));
}

rt::Date date_of(const Usual& v) { return v.is_date() ? v.as_date() : rt::Date(); }

}  // namespace

ORXMRPPTREXPORT::ORXMRPPTREXPORT() = default;

ORXMRPPTREXPORT::~ORXMRPPTREXPORT() {
  if (auto* cb = dynamic_cast<PriceCallbacks*>(callbacks_.get())) cb->forget();
}

ORXMRPPTREXPORT& ORXMRPPTREXPORT::SHOW(std::string_view stockist_code, std::string_view package) {
  rt::Ref<ORXMRPPTREXPORT> keep(this);
  if (GETCONTROL(Symbol("MDATEFROM"))) {
    ui::PARAMETERDATAWINDOW::SHOW();
    return *this;
  }
  MSTKCODE = std::string(stockist_code);
  LPACKAGE = std::string(package);
  const PricePeriod p = price_period_default(working_date());
  DATEFROM = p.from;
  DATEUPTO = p.upto;
  const Usual edit(Symbol("TBSINGLELINEEDIT")), dates(Symbol("TBDATESLE"));
  ADDPARAM(1.7, 2L, "From:", 5L, Symbol("MDATEFROM"), 9L, DATEFROM, date_spec(), edit, {}, {}, 1L, dates,
           "Date Range");
  ADDPARAM(1.7, 18L, "UpTo:", 5L, Symbol("MDATEUPTO"), 9L, DATEUPTO, date_spec(), edit, {}, {}, 2L, dates,
           "Date Range");
  ADDPARAM(0.9, 1L, "Enter Date Range", 16L, Symbol("MDATERANGE"), 17L, {}, {}, Symbol("TBGROUPBOX"), {}, 1.1, 3L);
  ADDPARAM(2.8, 1L, " ", 1L, Symbol("EMPTYLINE"), 1L, {}, {}, Symbol("TBFIXEDTEXT"));
  callbacks_ = rt::make_ref<PriceCallbacks>(this);
  DRAWPARAM(Usual("Export MRP/PTR Data To ORX Files"), {}, Usual(callbacks_));
  ui::PARAMETERDATAWINDOW::SHOW();
  if (!destroyed()) SHOWINCENTER();
  return *this;
}

bool ORXMRPPTREXPORT::UPDATEPARAM() {
  rt::Ref<ORXMRPPTREXPORT> keep(this);
  const rt::Date from = date_of(GETPARAMVALUE(Symbol("MDATEFROM")));
  const rt::Date upto = date_of(GETPARAMVALUE(Symbol("MDATEUPTO")));
  if (from.empty() || upto.empty()) {
    util::error_box("Empty Date");
    return false;
  }
  DATEFROM = rt::Date::from_ymd(from.year(), from.month(), 1);
  DATEUPTO = upto;
  last_ = LPACKAGE == kVxPackage ? EXPORTPURCHASE() : EXPORTPURCHASEZORIN();
  if (!last_.ok) {
    // Declined for want of documents: the entry stays for another period.
    if (last_.declined) return false;
    if (!last_.stopped) util::error_box(last_.error.empty() ? "The export failed." : last_.error);
    return true;
  }
  if (!last_.warnings.empty()) {
    util::warning_box("Warning", misfit_message(last_.warnings));
  }
  return true;
}

ExportResult ORXMRPPTREXPORT::EXPORTPURCHASE() { return run(Source::Vx); }
ExportResult ORXMRPPTREXPORT::EXPORTPURCHASEZORIN() { return run(Source::Zorin); }

ExportResult ORXMRPPTREXPORT::run(Source source) {
  ExportRequest r;
  r.kind = ExportKind::Prices;
  r.source = source;
  const std::string& folder = rt::settings().default_dir;
  r.data_folder = folder.empty() ? std::string(".") : os::native_path(folder);
  r.stockist_code = MSTKCODE;
  while (!r.stockist_code.empty() && r.stockist_code.back() == ' ') r.stockist_code.pop_back();
  r.from = DATEFROM;
  r.upto = DATEUPTO;
  r.confirm_no_documents = [](const std::string& question) { return util::yes_no_box("Export", question); };
  // The progress window over the owner, closed however the run ends; its
  // Quit stops the run with the month's older file kept.
  auto progress = rt::make_ref<ui::SCROLLBARPROCESS>();
  gui::Window::construct(*progress, owner());
  progress->SHOW(Usual(), Usual(), {}, {}, {}, {}, Usual(true));
  struct Close {
    rt::Ref<ui::SCROLLBARPROCESS> w;
    ~Close() {
      if (w && !w->destroyed()) w->DESTROY();
    }
  } close{progress};
  r.progress = [progress](const ExportProgress& p) {
    if (progress->destroyed()) return false;
    progress->CAPTION(p.title);
    progress->UPDATEVALUE(Usual(static_cast<long>(p.step)), Usual(static_cast<long>(p.total)), Usual(p.text));
    return progress->ISOK;
  };
  return run_export(r);
}

void ORXMRPPTREXPORT::DESTROY() {
  rt::Ref<ORXMRPPTREXPORT> keep(this);
  ui::PARAMETERDATAWINDOW::DESTROY();
  if (auto* cb = dynamic_cast<PriceCallbacks*>(callbacks_.get())) cb->forget();
}

const rt::ClassInfo& ORXMRPPTREXPORT::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> ORXMRPPTREXPORT& { return static_cast<ORXMRPPTREXPORT&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("ORXMRPPTREXPORT", &ui::PARAMETERDATAWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<ORXMRPPTREXPORT>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    if (a.empty()) {
                      self(o).ui::PARAMETERDATAWINDOW::SHOW();
                    } else {
                      self(o).SHOW(a[0].is_string() ? a[0].str() : std::string(),
                                   a.size() > 1 && a[1].is_string() ? a[1].str() : std::string(kVxPackage));
                    }
                    return Usual(true);
                  })
          .method("PUSHOKBUTTON", [self](rt::Object& o, Args) { return Usual(self(o).PUSHOKBUTTON()); })
          .method("EXPORTPURCHASE", [self](rt::Object& o, Args) { return Usual(self(o).EXPORTPURCHASE().ok); })
          .method("EXPORTPURCHASEZORIN",
                  [self](rt::Object& o, Args) { return Usual(self(o).EXPORTPURCHASEZORIN().ok); });
  return c;
}

void register_price_window() { rt::register_class(ORXMRPPTREXPORT::klass()); }

}  // namespace quim::transfer
