#include "transfer/telva/telvawin.h"

#include <filesystem>
#include <system_error>

#include "data/fieldspecs.h"
#include "data/inventory/masters/group.h"
#include "inventory/grouplist.h"
#include "transfer/session.h"
#include "transfer/sourcetable.h"
#include "transfer/telva/zorintext.h"
#include "util/messages.h"
#include "util/savedparams.h"
#include "util/strings.h"

namespace quim::transfer {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

// The parameter window calls back an object of its own: the OK check and
// the group button; the window's life-cycle methods stay out of its way.
class TelvaCallbacks : public rt::Object {
 public:
  explicit TelvaCallbacks(TELVAEXPORTTXTSALES* w) : window_(w) {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("TELVAEXPORTTXTSALESCALLBACKS")
            .method("UPDATEPARAM",
                    [](rt::Object& o, std::span<const Usual>) {
                      TELVAEXPORTTXTSALES* w = static_cast<TelvaCallbacks&>(o).window_;
                      return Usual(w ? w->UPDATEPARAM() : true);
                    })
            .method("PBGROUPLIST", [](rt::Object& o, std::span<const Usual>) {
              TELVAEXPORTTXTSALES* w = static_cast<TelvaCallbacks&>(o).window_;
              return Usual(w ? w->PBGROUPLIST() : true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void forget() { window_ = nullptr; }

 private:
  TELVAEXPORTTXTSALES* window_;
};

Usual date_spec() {
  if (const rt::ClassInfo* c = rt::find_class(Symbol("VALIDREPORTDATE")))
    if (rt::Ref<rt::Object> o = c->create()) return Usual(o);
  return Usual(rt::Ref<rt::Object>(rt::make_ref<data::DATEFS>()));
}


rt::Date date_of(const Usual& v) { return v.is_date() ? v.as_date() : rt::Date(); }

}  // namespace

std::string telva_entry_problem(const std::string& path, const TextPeriod& period, bool rural,
                                const std::string& groups) {
  if (util::trim(path).empty()) return "Enter Path";
  if (period.from.empty()) return "Enter Date From for Data Transfer ";
  if (period.upto.empty()) return "Enter Date Upto for Data Transfer";
  if (period.from > period.upto) return period_problem(period);
  if (!rural && groups.empty()) return "Select Groups for Data Transfer";
  return {};
}

std::string telva_group_list(const Array& rows) {
  std::string list = "/";
  for (std::size_t i = 1; i <= rows.size(); ++i) {
    const Usual& row = rows[i];
    if (!row.is_array()) continue;
    const Array& r = row.as_array();
    if (r.size() >= 2 && is_true(r[2]) && r[1].is_string()) list += r[1].str() + "/";
  }
  return list;
}

TELVAEXPORTTXTSALES::TELVAEXPORTTXTSALES() = default;

TELVAEXPORTTXTSALES::~TELVAEXPORTTXTSALES() {
  if (auto* cb = dynamic_cast<TelvaCallbacks*>(callbacks_.get())) cb->forget();
}

TELVAEXPORTTXTSALES& TELVAEXPORTTXTSALES::SHOW(bool rural, std::string_view package) {
  rt::Ref<TELVAEXPORTTXTSALES> keep(this);
  if (GETCONTROL(Symbol("ZZDATEFROM"))) {
    ui::PARAMETERDATAWINDOW::SHOW();
    return *this;
  }
  LRURAL = rural;
  MPACKAGE = std::string(package);
  if (!LRURAL && (MPACKAGE == kVxPackage || MPACKAGE == kZorinPackage)) {
    Usual saved;
    util::RESTPARAMSUSER(kTelvaGroupsKey, std::span<Usual>(&saved, 1));
    if (saved.is_string()) MGLIST = saved.str();
  }
  ADDPARAM(1.7, 1L, "From:", 5L, Symbol("ZZDATEFROM"), 9L, Usual(DATEFROM), date_spec(), Symbol("TBSINGLELINEEDIT"),
           {}, {}, 1L, Symbol("TBDATESLE"), "Date Range");
  ADDPARAM(1.7, 17L, "UpTo:", 5L, Symbol("ZZDATEUPTO"), 9L, Usual(DATEUPTO), date_spec(), Symbol("TBSINGLELINEEDIT"),
           {}, {}, 2L, Symbol("TBDATESLE"), "Date Range");
  ADDPARAM(0.7, 0L, "Enter Date Range", 16L, Symbol("ZZDATERANGE"), 17L, {}, {}, Symbol("TBGROUPBOX"), {}, 1.1, 3L);
  if (!LRURAL) ADDPARAM(3L, 2L, "Group List...", 15L, Symbol("PBGROUPLIST"), {}, {}, {}, Symbol("TBPUSHBUTTON"));
  ADDPARAM(5L, 2L, "Specify Path", 15L, Symbol("PATH"), 30L, Usual(PATH),
           Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTER40>())), Symbol("TBSINGLELINEEDIT"), {}, {}, {},
           Symbol("TBFOLDERDIALOGSLE"));
  if (LRURAL)
    ADDPARAM(6L, 2L, "Exporting Invoices, Item wise Detail", 30L, Symbol("MCAPTION"), 0L, {}, {},
             Symbol("TBFIXEDTEXT"), {}, {}, {}, {}, "Report PARAMETERS, Casption");
  STKCODE = transfer_state().CURSTKCODE;
  callbacks_ = rt::make_ref<TelvaCallbacks>(this);
  DRAWPARAM(Usual(LRURAL ? "Export Data to TELVA Rural Files" : "Export Data to TELVA Files"), {}, Usual(callbacks_));
  ui::PARAMETERDATAWINDOW::SHOW();
  // Over the middle of the main window, as the other transfer windows.
  if (!destroyed()) SHOWINCENTER();
  return *this;
}

bool TELVAEXPORTTXTSALES::PBGROUPLIST(bool show, bool select_all) {
  rt::Ref<TELVAEXPORTTXTSALES> keep(this);
  // The rows are worked on as a copy: leaving the pick list loses none of
  // the ticks kept before.
  Array rows = MGRNGARRAY;
  bool confirmed = false;
  try {
    FaultsThrow faults;
    SourceTable groups;
    groups.open<data::inventory::GROUP>(transfer_folder(), "GP_CD", true);
    inventory::GroupPick pick;
    pick.kind = inventory::GroupKind::Product;
    pick.select_all = select_all;
    pick.chosen = MGLIST;
    pick.window = inventory::titled_window(show, "Group List");
    pick.window.rows = 10;
    // Beside this window: x its width, y 0.
    pick.window.origin = Usual(Array{Usual(static_cast<long>(size().width)), Usual(0L)});
    pick.window.owner = rt::Ref<gui::Window>(this);
    confirmed = inventory::GETMGLIST(*groups.server(), MGARRAY, rows, pick);
  } catch (const std::exception& e) {
    util::error_box(e.what());
    return true;
  }
  if (confirmed) {
    MGRNGARRAY = rows;
    MGLIST = telva_group_list(MGRNGARRAY);
    // Kept for the next opening where the company has a user-parameter
    // table; without one the choice holds for this window only.
    const Usual value(MGLIST);
    util::SAVEPARAMSUSER(kTelvaGroupsKey, std::span<const Usual>(&value, 1));
  }
  return true;
}

bool TELVAEXPORTTXTSALES::UPDATEPARAM() {
  rt::Ref<TELVAEXPORTTXTSALES> keep(this);
  DATEFROM = date_of(GETPARAMVALUE(Symbol("ZZDATEFROM")));
  DATEUPTO = date_of(GETPARAMVALUE(Symbol("ZZDATEUPTO")));
  const Usual path = GETPARAMVALUE(Symbol("PATH"));
  PATH = path.is_string() ? path.str() : std::string();
  if (const std::string problem = telva_entry_problem(PATH, {DATEFROM, DATEUPTO}, LRURAL, MGLIST); !problem.empty()) {
    util::error_box(problem);
    return false;
  }
  // A folder that is not there is an entry to put right: the window stays
  // with what was typed, so the folder can be made and OK pressed again.
  const std::string folder = destination_folder(PATH);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    util::error_box("The folder " + folder + " does not exist.");
    return false;
  }
  // The export runs while the window stays on screen; whatever it answers,
  // the window closes after it, unless the user chose not to write a period
  // without documents: the entries stay for another period.
  declined_ = false;
  const bool done = LRURAL ? EXPORTRURALSALES() : EXPORTSALES();
  if (declined_) return false;
  if (!last_error_.empty())
    util::error_box(last_error_);
  else if (done)
    util::info_box("Information", "Completed");
  return true;
}

TextExportRequest TELVAEXPORTTXTSALES::request() const {
  TextExportRequest r;
  r.data_folder = transfer_folder();
  r.path = PATH;
  r.stockist_code = STKCODE;
  r.period = {DATEFROM, DATEUPTO};
  r.groups = MGLIST;
  r.confirm_no_documents = [](const std::string& question) { return util::yes_no_box("Export", question); };
  return r;
}

bool TELVAEXPORTTXTSALES::EXPORTSALES() {
  if (MPACKAGE != kVxPackage) return EXPORTSALESZORIN();
  const TextExportResult r = export_plain_text(request());
  last_error_ = r.ok ? std::string() : (r.error.empty() ? "The export failed." : r.error);
  last_archive_ = r.archive;
  return r.ok;
}

bool TELVAEXPORTTXTSALES::EXPORTRURALSALES() {
  if (MPACKAGE != kVxPackage) return EXPORTRURALSALESZORIN();
  const RuralExportResult r = export_rural_text(request());
  declined_ = r.declined;
  last_error_ = r.ok || r.declined ? std::string() : (r.error.empty() ? "The export failed." : r.error);
  last_archive_ = r.archive;
  return r.ok;
}

bool TELVAEXPORTTXTSALES::EXPORTSALESZORIN() {
  const TextExportResult r = export_plain_text_zorin(request());
  last_error_ = r.ok ? std::string() : (r.error.empty() ? "The export failed." : r.error);
  last_archive_ = r.archive;
  return r.ok;
}

bool TELVAEXPORTTXTSALES::EXPORTRURALSALESZORIN() {
  const RuralExportResult r = export_rural_text_zorin(request());
  declined_ = r.declined;
  last_error_ = r.ok || r.declined ? std::string() : (r.error.empty() ? "The export failed." : r.error);
  last_archive_ = r.archive;
  return r.ok;
}

void TELVAEXPORTTXTSALES::DESTROY() {
  rt::Ref<TELVAEXPORTTXTSALES> keep(this);
  ui::PARAMETERDATAWINDOW::DESTROY();
  if (auto* cb = dynamic_cast<TelvaCallbacks*>(callbacks_.get())) cb->forget();
}

const rt::ClassInfo& TELVAEXPORTTXTSALES::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> TELVAEXPORTTXTSALES& { return static_cast<TELVAEXPORTTXTSALES&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("TELVAEXPORTTXTSALES", &ui::PARAMETERDATAWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TELVAEXPORTTXTSALES>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    if (a.empty()) {
                      self(o).ui::PARAMETERDATAWINDOW::SHOW();
                    } else {
                      self(o).SHOW(is_true(a[0]),
                                   a.size() > 1 && a[1].is_string() ? a[1].str() : std::string(kVxPackage));
                    }
                    return Usual(rt::Ref<rt::Object>(&o));
                  })
          .method("PBGROUPLIST",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBGROUPLIST(a.empty() || !a[0].is_logic() || a[0].as_logic(),
                                                     a.size() > 1 && is_true(a[1])));
                  })
          .method("PUSHOKBUTTON", [self](rt::Object& o, Args) { return Usual(self(o).PUSHOKBUTTON()); });
  return c;
}

void register_telva_window() { rt::register_class(TELVAEXPORTTXTSALES::klass()); }

}  // namespace quim::transfer
