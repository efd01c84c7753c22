#include "transfer/orx/exportwin.h"

#include "data/fieldspecs.h"
#include "transfer/session.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::transfer {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

// The parameter window calls back an object of its own, which answers only
// the OK check; the window's life-cycle methods stay out of its way.
class ExportCallbacks : public rt::Object {
 public:
  explicit ExportCallbacks(ORXEXPORTFILES* w) : window_(w) {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("ORXEXPORTFILESCALLBACKS")
                                       .method("UPDATEPARAM", [](rt::Object& o, std::span<const Usual>) {
                                         ORXEXPORTFILES* w = static_cast<ExportCallbacks&>(o).window_;
                                         return Usual(w ? w->UPDATEPARAM() : true);
                                       });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void forget() { window_ = nullptr; }

 private:
  ORXEXPORTFILES* window_;
};

Usual spec(rt::Ref<rt::Object> s) { return Usual(std::move(s)); }

// A date field spec of the program when it has one of that name, else the
// plain date.
Usual date_spec(const char* name) {
  if (const rt::ClassInfo* c = rt::find_class(Symbol(name)))
    if (rt::Ref<rt::Object> o = c->create()) return Usual(o);
  return spec(rt::make_ref<data::DATEFS>());
}

rt::Date first_of_month(rt::Date d) { return d.empty() ? d : rt::Date::from_ymd(d.year(), d.month(), 1); }


}  // namespace

rt::Date proposed_sales_month(rt::Date working) { return working - 28; }

Period proposed_purchase_period(rt::Date working) {
  int m = working.month(), y = working.year();
  Period p;
  p.upto = rt::Date::from_ymd(y, m, 25);
  if (--m == 0) m = 12, --y;
  p.from = rt::Date::from_ymd(y, m, 26);
  return p;
}

ORXEXPORTFILES::ORXEXPORTFILES() = default;

ORXEXPORTFILES::~ORXEXPORTFILES() {
  if (auto* cb = dynamic_cast<ExportCallbacks*>(callbacks_.get())) cb->forget();
}

ORXEXPORTFILES& ORXEXPORTFILES::SHOW(bool sale, std::string_view package) {
  rt::Ref<ORXEXPORTFILES> keep(this);
  if (GETCONTROL(Symbol("MDATEFROM"))) {
    ui::PARAMETERDATAWINDOW::SHOW();
    return *this;
  }
  LSALEFLAG = sale;
  MSTKCODE = transfer_state().CURSTKCODE;
  MPACKAGE = std::string(package);
  const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
  const Usual check(Symbol("TBCHECKBOX"));
  std::string title;
  if (sale) {
    DATEFROM = proposed_sales_month(working_date());
    ADDPARAM(1L, 2L, "Enter Month/Year for Data Transfer", 24L, Symbol("MDATEFROM"), 8L, DATEFROM,
             month_spec(), Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Symbol("TBEXPIRYSLE"));
    ADDPARAM(2L, 2L, "Transfer Free Scheme Detail", 18L, Symbol("TRANSFRQTY"), 1L, TRANSFRQTY, logic, check);
    ADDPARAM(3L, 2L, "Transfer Discount Detail", 16L, Symbol("TRANSDISC"), 1L, TRANSDISC, logic, check);
    ADDPARAM(4L, 2L, "Transfer Customer Address", 18L, Symbol("TRANSADDR"), 1L, TRANSADDR, logic, check);
    ADDPARAM(5L, 2L, "Transfer Customer Telephone No.", 22L, Symbol("TRANSTEL"), 1L, TRANSTEL, logic, check, 1L);
    ADDPARAM(5.5, 1L, " ", 1L, Symbol("EMPTYLINE"), 1L, {}, {}, Symbol("TBFIXEDTEXT"));
    title = "Export Sales Data To ORX Files";
  } else {
    const Period p = proposed_purchase_period(working_date());
    DATEFROM = p.from;
    DATEUPTO = p.upto;
    ADDPARAM(1.7, 2L, "From:", 5L, Symbol("MDATEFROM"), 9L, DATEFROM, date_spec("VALIDREPORTDATE"), Symbol("TBSINGLELINEEDIT"),
             "Date Range", {}, 1L, Symbol("TBDATESLE"));
    ADDPARAM(1.7, 18L, "UpTo:", 5L, Symbol("MDATEUPTO"), 9L, DATEUPTO, date_spec("VALIDREPORTDATE"), Symbol("TBSINGLELINEEDIT"),
             "Date Range", {}, 2L, Symbol("TBDATESLE"));
    ADDPARAM(0.9, 1L, "Enter Date Range", 16L, Symbol("MDATERANGE"), 17L, {}, {}, Symbol("TBGROUPBOX"), {}, 1.1, 3L);
    ADDPARAM(2.8, 1L, " ", 1L, Symbol("EMPTYLINE"), 1L, {}, {}, Symbol("TBFIXEDTEXT"));
    title = "Export Purchase Data To ORX Files";
  }
  callbacks_ = rt::make_ref<ExportCallbacks>(this);
  DRAWPARAM(Usual(title), {}, Usual(callbacks_));
  show_month(GETCONTROL(Symbol("MDATEFROM")), DATEFROM);
  ui::PARAMETERDATAWINDOW::SHOW();
  if (!destroyed()) SHOWINCENTER();
  return *this;
}

bool ORXEXPORTFILES::UPDATEPARAM() {
  rt::Ref<ORXEXPORTFILES> keep(this);
  if (LSALEFLAG) {
    const rt::Date month = checked_month(*this, GETCONTROL(Symbol("MDATEFROM")), "Enter Transfer Date");
    if (month.empty()) return false;
    DATEFROM = month;
    TRANSADDR = is_true(GETPARAMVALUE(Symbol("TRANSADDR")));
    TRANSDISC = is_true(GETPARAMVALUE(Symbol("TRANSDISC")));
    TRANSFRQTY = is_true(GETPARAMVALUE(Symbol("TRANSFRQTY")));
    TRANSTEL = is_true(GETPARAMVALUE(Symbol("TRANSTEL")));
    last_ = MPACKAGE == kVxPackage ? EXPORTSALES() : EXPORTSALESZORIN();
  } else {
    const Usual from = GETPARAMVALUE(Symbol("MDATEFROM"));
    const Usual upto = GETPARAMVALUE(Symbol("MDATEUPTO"));
    if (!from.is_date() || from.as_date().empty() || !upto.is_date() || upto.as_date().empty()) {
      util::error_box("Empty Date");
      return false;
    }
    DATEFROM = first_of_month(from.as_date());
    DATEUPTO = upto.as_date();
    last_ = EXPORTPURCHASE();
  }
  if (!last_.ok) {
    // Declined for want of documents: the entry stays for another month.
    if (last_.declined) return false;
    if (!last_.stopped) util::error_box(last_.error.empty() ? "The export failed." : last_.error);
    return true;
  }
  if (!last_.warnings.empty()) {
    util::warning_box("Warning", misfit_message(last_.warnings));
  }
  return true;
}

ExportResult ORXEXPORTFILES::EXPORTSALES() { return run(ExportKind::Sales, Source::Vx); }
ExportResult ORXEXPORTFILES::EXPORTSALESZORIN() { return run(ExportKind::Sales, Source::Zorin); }
ExportResult ORXEXPORTFILES::EXPORTPURCHASE() {
  return run(ExportKind::Purchase, MPACKAGE == kZorinPackage ? Source::Zorin : Source::Vx);
}

ExportResult ORXEXPORTFILES::run(ExportKind kind, Source source) {
  ExportRequest r;
  r.kind = kind;
  r.source = source;
  r.data_folder = transfer_folder();
  r.stockist_code = util::trim(MSTKCODE);
  if (kind == ExportKind::Sales) {
    r.month = DATEFROM.month();
    r.year = DATEFROM.year();
    DATEUPTO = month_end(r.month, r.year);
    r.from = DATEFROM;
    r.upto = DATEUPTO;
    r.options = SalesOptions{TRANSFRQTY, TRANSDISC, TRANSADDR, TRANSTEL};
  } else {
    r.from = DATEFROM;
    r.upto = DATEUPTO;
  }
  if (transfer_services().company_state) r.company_state = transfer_services().company_state();
  r.confirm_no_documents = [](const std::string& question) { return util::yes_no_box("Export", question); };
  if (const std::string problem = stockist_code_problem(r.stockist_code); !problem.empty()) {
    ExportResult bad;
    bad.error = problem;
    return bad;
  }
  return run_export(r);
}

void ORXEXPORTFILES::DESTROY() {
  rt::Ref<ORXEXPORTFILES> keep(this);
  ui::PARAMETERDATAWINDOW::DESTROY();
  if (auto* cb = dynamic_cast<ExportCallbacks*>(callbacks_.get())) cb->forget();
}

const rt::ClassInfo& ORXEXPORTFILES::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> ORXEXPORTFILES& { return static_cast<ORXEXPORTFILES&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("ORXEXPORTFILES", &ui::PARAMETERDATAWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<ORXEXPORTFILES>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    if (a.empty()) {
                      self(o).ui::PARAMETERDATAWINDOW::SHOW();
                      return Usual(rt::Ref<rt::Object>(&o));
                    }
                    self(o).SHOW(is_true(a[0]), a.size() > 1 && a[1].is_string() ? a[1].str() : std::string(kVxPackage));
                    return Usual(rt::Ref<rt::Object>(&o));
                  })
          .method("PUSHOKBUTTON", [self](rt::Object& o, Args) { return Usual(self(o).PUSHOKBUTTON()); });
  return c;
}

void register_export_window() { rt::register_class(ORXEXPORTFILES::klass()); }

}  // namespace quim::transfer
