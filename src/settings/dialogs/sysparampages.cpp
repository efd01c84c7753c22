// The six system-parameter pages: their bindings and their own rules.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/inventory/stock/locstock.h"
#include "settings/constants.h"
#include "settings/dialogs/settingsdlg.h"
#include "settings/dialogs/sysparampage.h"
#include "settings/sysparams.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/msgbox.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::ui {

using gui::Control;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
namespace tpl = gui::tpl;
using K = ParamShown;

namespace {

constexpr unsigned kHidden = tpl::Hidden | tpl::Disabled;

bool ticked(const Usual& v) { return v.is_logic() && v.as_logic(); }
long number_of(const Usual& v) {
  if (v.is_number()) return static_cast<long>(v.as_long());
  return std::atol(util::trim(rt::text_or_empty(v)).c_str());
}

bool company_file(const std::string& name) { return util::find_file(util::in_default_dir(name)).has_value(); }

std::string principal_prefix() {
  return settings::sysconst().MULTIPCOMP ? util::trim(settings::vxconst().PCOMP) : std::string();
}

// The code of a list's chosen entry ("" when none).
std::string chosen_code(Control* c) {
  auto* box = dynamic_cast<TBCOMBOBOX*>(c);
  if (!box) return {};
  const int i = box->selection();
  if (i < 0 || i >= static_cast<int>(box->items().size())) return {};
  const Usual v = box->items()[static_cast<std::size_t>(i)].value;
  return v.is_number() ? std::to_string(v.as_long()) : rt::text_or_empty(v);
}

template <class Page>
Page& as(rt::Object& o) {
  return static_cast<Page&>(o);
}

template <class Page>
const rt::ClassInfo& page_class(const char* name) {
  static const rt::ClassInfo c =
      rt::ClassInfo(name, &gui::Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<Page>()); })
          .method("SCSAVETAB", [](rt::Object& o, std::span<const Usual>) { return Usual(as<Page>(o).SCSAVETAB()); });
  return c;
}

// ============================================================ System

// Laid out in two columns: the switches, the credit/debit note rates and
// the tax types on the left; the remark and widths, the lists and the
// over-due rule on the right.
constexpr ParamBinding kSystem[] = {
    {"#SYSTEM", "GBSYSTEMCONTROLS", "System Controls", K::Group, 12},
    {"MULTIPCOMP", "MMULTIPCOMP", "Use Multiple Principal Option", K::Check},
    {"MEDICAL", "MMEDICAL", "Use MSR  Price In Reports", K::Check},
    {"STOCKBYBATCH", "MSTOCKBYBATCH", "Use Batch No.", K::Check, 0, nullptr, 0, nullptr, true},
    {"USEEXPIRY", "MUSEEXPIRY", "Use Expiry", K::Check, 0, nullptr, 0, nullptr, true},
    {"AUTOBATCHSEL", "MAUTOBATCHSEL", "Auto Batch Selection", K::Check},
    {"SALESINBOX", "MSALESINBOX", "Use Box Size", K::Check},
    {"PURCHINBOX", "MPURCHINBOX", "Use Box Size In Purchase", K::Check},
    {"USENEGATIVEACTQTY", "MUSENEGATIVEACTQTY", "Consider batches having negative charged qty", K::Check},
    {"BOTHSTKCTRL", "MBOTHSTKCTRL", "Control Charged && Free Qty Separately", K::Flag},
    {"MULTIGODOWN", "MMULTIGODOWN", "Use Multi Godown Selection", K::Check},
    {"MULTISERIES", "MMULTISERIES", "Use Multi Series", K::Check},
    {"DEFLOCATION", "MLOCATIONLIST", "Default Location", K::Code},
    {"#CRDRRATE", "GBCRDRRATE", "Rate In Cr/Dr Note", K::Group, 2},
    {"BRKGRT", "MBRKGRT", "For Breakage", K::Code},
    {"EXPIRYRT", "MEXPIRYRT", "For Expiry", K::Code},
    {"#TAXTYPES", "GBTAXTYPES", "System Controls", K::Group, 2},
    {"VATINVTXSEQNO", "VATINVTXSEQNO", "Tax Type For VAT/COMPOSITION INVOICE", K::Text, 0, nullptr, tpl::ReadOnly, nullptr,
     false, "PBTAXSERIES"},
    {"#MRPTAXTYPES", "FTMRPTAXTYPES", "Tax Type For INVOICE FOR TAX ON MRP( Rest of above TaxTypes )", K::Note},
    {"MENUITEMS", "MMENUITEMS", "Display", K::Code, 0,
     "W=WholeSale Menu|D=Distribution Menu|B=WholeSale & Distribution Menu"},
    {"#WIDTHS", "GBWIDTHS", "", K::Group, 12},
    {"INVREMPROMPT", "MINVREMPROMPT", "Remark Field Name", K::Text, 15},
    {"INVREMWIDTH", "MINVREMWIDTH", "Remark Field Width", K::Whole, 2},
    {"INVREMSELECT", "MINVREMSELECT", "With List      ", K::Check, 0, nullptr, 0, nullptr, true},
    {"PDBOXWIDTH", "MPDBOXWIDTH", "Box Width", K::Whole, 1, nullptr, 0, nullptr, true},
    {"CARGOWIDTH", "MCARGOWIDTH", "Width (Lot Rt Scheme)", K::Whole, 2},
    {"CMNOWIDTH", "MCMNOWIDTH", "Invoice No Width", K::Whole, 1, nullptr, tpl::Disabled},
    {"STRATEWIDTH", "MSTRATEWIDTH", "Rate Width", K::Whole, 2, nullptr, 0, nullptr, false, nullptr,
     "(8 or 10 Default is 8)"},
    {"STQTYWIDTH", "MSTQTYWIDTH", "Qty. Width", K::Whole, 1, nullptr, 0, nullptr, false, nullptr,
     "(5 or 6 Default is 5)"},
    {"DISCWIDTH", "MDISCWIDTH", "Decimal in less By %", K::Whole, 1},
    {"EXPLIMIT", "MEXPLIMIT", "Days For Near Expiry", K::Whole, 3},
    {"PRODUCTNAMEWIDTH", "MPRODUCTNAMEWIDTH", "Product Name Width", K::Whole, 2},
    {"#BHNOWIDTH", "MBHNOWIDTH", "Batch No Width", K::Whole, 2, nullptr, kHidden, nullptr, false, nullptr,
     "(>=10 and <=20)"},
    {"STOCKCTRL", "MSTOCKCTRL", "Stock Control", K::Code, 0,
     "1=Product & Batch Level|2=Product Level|3=No Control|4=No Control With Stock"},
    {"DISCBASIS", "MDISCBASIS", "Discount On", K::Code},
    {"DISCTYPE", "MDISCTYPE", " In", K::Code, 0, "P=(%)|R=Rs.|W=Wt", 0, nullptr, true},
    {"DISCLESSEX", "MDISCLESSEX", "Less Ex.Duty", K::Check, 0, nullptr, 0, nullptr, true},
    {"STOCKBASIS", "MSTOCKBASIS", "Stock Basis", K::NumCode, 0, "1=Expiry Date + Batch No|2=Stock Date (FIFO)"},
    {"ONLYTPDISC", "MONLYTPDISC", "Posting of Disc.", K::NumCode, 0, "1=Only Taxpaid Sale|2=Taxpaid & Taxable Sale"},
    {"REPORTSTYLE", "MREPORTSTYLE", "Report Style", K::NumCode, 0, "1=Product Wise|3=Group Wise"},
    {"#OVERDUE", "GBOVERDUE", "", K::Group, 3},
    {"OVERDUEWARN", "MOVERDUEWARN", "Over Due Billing", K::NumCode, 0,
     "0=Without Warning|1=With Warning|2=Lock For All Users|3=Lock For Operators"},
    {"OVERDUEAMT", "MOVERDUEAMT", "Min Over Due Amt.", K::Number, 6},
    {"OVERDUEDAYS", "MOVERDUEDAYS", "Min Over Due Days", K::Whole, 3},
};

class SYSCONSTSYSTEMTAB final : public SYSPARAMPAGE {
 public:
  const rt::ClassInfo& class_info() const override { return page_class<SYSCONSTSYSTEMTAB>("SYSCONSTSYSTEMTAB"); }
  std::span<const ParamBinding> bindings() const override { return kSystem; }
  rt::Array build_rows() const override { return settings::SYSTEMTABARRAY(); }
  const gui::DialogTemplate& page_template() const override {
    static const gui::DialogTemplate t = layout_page("SysConstSystemTab", kSystem, {}, 192, 12);
    return t;
  }

  // The location list is a list of texts "A/01-Current Billing".
  void prepare() override {
    const std::string stock = principal_prefix() + "STOCK.DBF";
    if (company_file(stock)) {
      enable("MSALESINBOX", false);
      enable("MMULTIPCOMP", false);
    }
    if (util::trim(settings::vxconst().PCOMP) != "1") enable("MMULTIPCOMP", false);
    const settings::SYSCONSTCLASS& s = settings::sysconst();
    const std::string trade = util::trim(s.TRADEPRMPT), sale = util::trim(s.SALEPRMPT);
    fill("MDISCBASIS", {{"T", trade}, {"B", "Billing Rate "}, {"P", "Bill Rt-P.Tax"}, {"M", "M.R.P."}});
    const std::vector<std::pair<std::string, std::string>> rates = {
        {"S", sale}, {"T", trade}, {"M", "M.R.P."}, {"B", "Billing Rate"}, {"I", "Inst. Rate"}};
    fill("MBRKGRT", rates);
    fill("MEXPIRYRT", rates);
  }

  std::string shown_text(const ParamBinding& b, const std::string& text) const override {
    if (std::string_view(b.row) == "DISCTYPE") return text == "R" || text == "W" ? text : "P";
    return text;
  }

  void after_fill() override {
    // The location list: a combo box in place of the text binding.
    const std::string ssr = loaded_text("DEFAULTSSR").value_or("A");
    const std::string loc = loaded_text("DEFLOCATION").value_or("01");
    std::vector<std::string> entries;
    std::string current;
    if (auto& update = settings_dialog_services().update_series_location) update();
    if (company_file("Series.dbf")) {
      entries = FILLSERIESLOCATION();
      current = ssr.substr(0, 1) + "/" + loc + "-" + util::trim(GETLOCNAME(loc));
      if (ticked(read("MMULTIGODOWN"))) enable("MMULTIGODOWN", false);
    } else {
      entries = {"A/01-Current Billing"};
      current = entries.front();
    }
    std::sort(entries.begin(), entries.end());
    if (auto* box = dynamic_cast<TBCOMBOBOX*>(control(Symbol("MLOCATIONLIST")))) {
      std::vector<std::pair<std::string, Usual>> items;
      for (const std::string& e : entries) items.emplace_back(e, Usual(e));
      box->fill(items);
      box->VALUE(Usual(current));
    } else {
      write("MLOCATIONLIST", Usual(current));
    }
    location_loaded_ = current;
    enable("MCMNOWIDTH", false);
    enable("MMULTISERIES", ticked(read("MMULTIGODOWN")));
    enable("MONLYTPDISC", !util::trim(settings::sysconst().DISC_AC).empty());
    const bool warn = number_of(read("MOVERDUEWARN")) != 0;
    enable("MOVERDUEAMT", warn);
    enable("MOVERDUEDAYS", warn);
    enable("MPDBOXWIDTH", ticked(read("MSALESINBOX")));
    enable("PBTAXSERIES", company_file(principal_prefix() + "TAXTYPE.DBF"));
    enable("MPURCHINBOX", !ticked(read("MSALESINBOX")) && !ticked(read("MPURCHINBOX")));
    was_multigodown_ = settings::sysconst().MULTIGODOWN;
  }

  Usual saved_value(const ParamBinding& b) override {
    const std::string_view row = b.row;
    if (row == "DEFLOCATION") return {};  // written with the series in before_store
    Usual v = SYSPARAMPAGE::saved_value(b);
    if (row == "DISCTYPE") return Usual(rt::text_or_empty(v) == "R" || rt::text_or_empty(v) == "W" ? rt::text_or_empty(v) : std::string("%"));
    if (row == "PDBOXWIDTH") return Usual(static_cast<long long>(number_of(v) == 4 ? 4 : 3));
    if (row == "STRATEWIDTH") return Usual(static_cast<long long>(number_of(v) == 10 ? 10 : 8));
    if (row == "STQTYWIDTH") return Usual(static_cast<long long>(number_of(v) == 6 ? 6 : 5));
    return v;
  }

  void before_store() override {
    settings::SYSCONSTCLASS& s = settings::sysconst();
    rt::Object& g = settings::globalconst();
    if (g.has_access(Symbol("BHNOWIDTH"))) s.BHNOWIDTH = static_cast<std::int32_t>(number_of(g.get(Symbol("BHNOWIDTH"))));
    if (g.has_access(Symbol("STOCKBASIS"))) g.set(Symbol("STOCKBASIS"), Usual(static_cast<long long>(s.STOCKBASIS)));
    // The location text chosen; a text that names no entry keeps the stored pair.
    const std::string text = chosen_location();
    if (text.size() >= 4) {
      s.DEFAULTSSR = text.substr(0, 1);
      s.DEFLOCATION = text.substr(2, 2);
    }
  }

  void after_store() override {
    const settings::SYSCONSTCLASS& s = settings::sysconst();
    if (s.MULTIGODOWN && !was_multigodown_ && company_file("CUSTOMER.DBF")) {
      report_location_stock(data::inventory::UPDBHLOCATION(s.DEFLOCATION));
      report_location_stock(data::inventory::STKLOCBALVALID());
    }
    was_multigodown_ = s.MULTIGODOWN;
  }

  void on_click(const std::string& name) override {
    if (name == "PBTAXSERIES") {
      // The tax types marked for sale; the field names those billed on VAT
      // and composition invoices.
      std::vector<std::pair<std::string, std::string>> items;
      for_each_record(principal_prefix() + "TAXTYPE", [&items](const FieldReader& f) {
        if (util::trim(rt::text_or_empty(f("TXFLAG"))) == "S") {
          const std::string code = util::trim(rt::text_or_empty(f("TXSEQNO")));
          items.emplace_back(code, code);
        }
      });
      const std::string text = pick_codes(*this, "Tax Type", items, rt::text_or_empty(read("VATINVTXSEQNO")));
      write("VATINVTXSEQNO", Usual(text == "/" ? std::string() : text));
      return;
    }
    if (name == "MSTOCKBYBATCH") {
      const bool on = ticked(read("MSTOCKBYBATCH"));
      if (Control* batch = sibling("SYSCONSTDEFAULTTAB", "MDEFAULTBATCH")) batch->set_enabled(!on);
      if (!on) write("MSTOCKCTRL", Usual("2"));
      enable("MSTOCKCTRL", on);
      stock_control_changed();
    } else if (name == "MSALESINBOX") {
      const bool box = ticked(read("MSALESINBOX")), purch = ticked(read("MPURCHINBOX"));
      if (!box && !purch) {
        enable("MPURCHINBOX", true);
      } else if (box) {
        enable("MPDBOXWIDTH", true);
        write("MPURCHINBOX", Usual(true));
        enable("MPURCHINBOX", false);
      } else {
        enable("MPDBOXWIDTH", false);
        enable("MPURCHINBOX", true);
        write("MPURCHINBOX", Usual(false));
      }
    } else if (name == "MMULTIGODOWN") {
      const bool on = ticked(read("MMULTIGODOWN"));
      write("MMULTISERIES", Usual(on));
      enable("MMULTISERIES", on);
    }
  }

  void on_select(const std::string& name) override {
    if (name == "MOVERDUEWARN") {
      const bool warn = chosen_code(control(Symbol("MOVERDUEWARN"))) != "0";
      enable("MOVERDUEAMT", warn);
      enable("MOVERDUEDAYS", warn);
    } else if (name == "MSTOCKCTRL") {
      stock_control_changed();
    }
  }

  void on_leave(const std::string& name) override {
    struct Snap {
      const char* control;
      long above, high, low;
    };
    static constexpr Snap kSnaps[] = {{"MSTRATEWIDTH", 8, 10, 8}, {"MSTQTYWIDTH", 5, 6, 5}, {"MPDBOXWIDTH", 3, 4, 3}};
    for (const Snap& s : kSnaps)
      if (name == s.control) {
        const long n = number_of(read(s.control));
        write(s.control, Usual(static_cast<long long>(n > s.above ? s.high : s.low)));
      }
  }

 private:
  void fill(const char* name, const std::vector<std::pair<std::string, std::string>>& items) {
    auto* box = dynamic_cast<TBCOMBOBOX*>(control(Symbol(name)));
    if (!box) return;
    std::vector<std::pair<std::string, Usual>> rows;
    for (const auto& [code, text] : items) rows.emplace_back(text, Usual(code));
    box->fill(rows);
  }
  void stock_control_changed() {
    Control* allow = sibling("SYSCONSTOTHERSTAB", "MSTFALLOW");
    if (!allow) return;
    const bool product_level = chosen_code(control(Symbol("MSTOCKCTRL"))) == "2";
    if (!product_level) allow->set_value(Usual(false));
    allow->set_enabled(product_level);
  }
  std::string chosen_location() {
    auto* box = dynamic_cast<TBCOMBOBOX*>(control(Symbol("MLOCATIONLIST")));
    if (!box) return location_loaded_;
    const int i = box->selection();
    if (i >= 0 && i < static_cast<int>(box->items().size()))
      return rt::text_or_empty(box->items()[static_cast<std::size_t>(i)].value);
    return location_loaded_;
  }
  void report_location_stock(const data::inventory::LocationStockResult& r) {
    if (!r.ok()) TBERRORBOX::make(main_window_owner(), Usual(r.message()))->SHOWMODAL();
  }
  std::string location_loaded_;
  bool was_multigodown_ = false;
};

// ============================================================ Standard Values

constexpr ParamBinding kDefault[] = {
    {"DEFAULTBATCH", "MDEFAULTBATCH", "Default Batch ", K::Text, 10, nullptr, tpl::UpperCase | tpl::Disabled},
    {"STD_TXTYPE", "MSTD_TXTYPE", "Default TaxType", K::Code},
    {"STD_SP", "MSTD_SP", "Sales Man", K::Code, 0, nullptr, 0, "SPMAS,SPNAME,SPCODE"},
    {"PDCODEWIDTH", "MPDCODEWIDTH", "Product Code Width", K::Whole, 2, nullptr, 0, nullptr, true},
    {"TAXPERIOD", "TAXPERIOD", "Tax Period (Months)", K::Whole, 2, nullptr, 0, nullptr, true},
    {"BOXLOOSEFLAG", "MBOXLOOSEFLAG", "Detail Entry In", K::Code, 0, "B=Box|L=Loose"},
    {"SUPSCISNO", "MSUPSCISNO", "Supplier Schedule", K::NumCode, 0, nullptr, 0, "SCHEDULE,SCNAME,SCISNO"},
    {"SCH_CUST", "MSCH_CUST", "Customer Schedule", K::NumCode, 0, nullptr, 0, "SCHEDULE,SCNAME,SCISNO"},
    {"#CDTAXOPT1", "SRCDTAXOPT", "Within Tax Period", K::Code, 0, nullptr, 0, nullptr, true},
    {"#CDTAXOPT4", "NRCDTAXOPT", "After Tax Period", K::Code, 0, nullptr, 0, nullptr, true},
    {"#CDTAXOPT2", "EXCDTAXOPT", "Expiry", K::Code, 0, nullptr, 0, nullptr, true},
    {"#CDTAXOPT3", "BRCDTAXOPT", "Breakage", K::Code, 0, nullptr, 0, nullptr, true},
    {"PKPYTOPT", "PKPYTOPT", "Pack.Slip Def. Payment", K::Code, 0, "R=Always Credit|C=Always Cash|D=Based On Cr.Days"},
    {"STD_MSG", "MSTD_MSG", "Invoice Message", K::Text, 80},
    {"HISTORYDT", "HISTORYDT", "History Date", K::Date, 10, nullptr, kHidden},
    {"HISTNODAYS", "HISTNODAYS", "History Days", K::Whole, 3, nullptr, kHidden},
    {"EDTCDBYDD", "EDTCDBYDD", "Allow Cash Disc. By Adv. Cheque/DD", K::Check},
    {"PKTOINV", "MPKTOINV", "Ask for Convert Packing Slip to Invoice", K::Check},
    {"PKDUELOCKED", "MPKCRLIMIT", "Consider Packing Slip Amount in Credit Limit", K::Check},
    {"CHECKPKTOSALE", "MCHECKPKTOSALE", "Check Previous Subject to Sales in Packing Slip", K::Check},
    {"INVEDIT", "MINVEDIT", "Changes In Todays Invoice", K::Check},
    {"AUTORCPOST", "AUTORCPOST", "Automatic Receipt Posting", K::Check},
    {"EDTPIVOUCHER", "EDTPIVOUCHER", "Posting Voucher in Pur. Invoice", K::Check},
    {"RECALLRATES", "RECALLRATES", "Recall Rates", K::Check, 0, nullptr, 0, nullptr, true},
    {"CASHCOUNTER", "CASHCOUNTER", "Show Cash Counter", K::Check, 0, nullptr, 0, nullptr, true},
    {"HISTPURCH", "HISTPURCH", "History Lock Except A/c and Recpt", K::Check},
    {"LYHISTORY", "LYHISTORY", "Update History For Last Years", K::Check},
    {"HISTLOCKSALE", "HISTLOCKSALE", "History Lock For Sale", K::Check},
    {"UPDTXINBATCH", "UPDTXINBATCH", "Update Tax Type in Batch Master", K::Check},
    {"CUDLBILLLOCK", "MCUDLBILLLOCK", "Lock Sale By Customer DL Date", K::Check},
    {"LOCKSPRINT", "MLOCKPRINTEDINVOICE", "Lock Printed Sales Invoice", K::Check},
    {"LOCKINVDATE", "MLOCKINVDATE", "Lock Inv No and Date", K::Check},
    {"SHOWDISCRCPT", "SHOWDISCINRCPT", "Receipt: Show Discount Column", K::Check},
    {"RCPTCUSPWISE", "MRCPTCUSPWISE", "Receipt: Select Customer by Sales Person", K::Check},
    {"ASKUPDSCHEME", "MASKUPDSCHEME", "Update Scheme For Sales", K::Check},
    {"TRNLAST3PDTL", "MTRNLAST3PDTL", "Disp,Last 3 Purchase", K::Check, 0, nullptr, 0, nullptr, true},
    {"ANYSUP", "MANYSUP", "Any Supplier", K::Check, 0, nullptr, 0, nullptr, true},
    {"TRNLAST3SDTL", "MTRNLAST3SDTL", "Display Last 3 Sale", K::Check, 0, nullptr, 0, nullptr, true},
    {"ANYCUST", "MANYCUST", "Any Customer", K::Check, 0, nullptr, 0, nullptr, true},
    {"SHOWNPRICE", "MDISPNETSALERATE", "Display Net Sales Rate in Sales", K::Check},
    {"SHORTKEYONVIEW", "MSHORTKEYONVIEW", "Allow Shortcut Keys on View", K::Check},
    {"EDTBHINSALE", "MEDTBHINSALE", "Change Sales Batch For Operaters", K::Check},
    {"SCHNOTISSUE", "MSCHNOTISSUE", "Message Master Scheme Not Issue", K::Check},
    {"MSGBLNKSCH", "MMSGBLNKSCH", "Batch Scheme Greater than  in Sales", K::Check},
    {"MSGSCHDIFF", "MMSGSCHDIFF", "Batch Scheme Not Equal  in Sales", K::Check},
};

// The return lists: one character each of the tax option, in this order.
struct ReturnList {
  const char* control;
  std::size_t at;
};
constexpr ReturnList kReturnLists[] = {{"SRCDTAXOPT", 0}, {"EXCDTAXOPT", 1}, {"BRCDTAXOPT", 2}, {"NRCDTAXOPT", 3}};

class SYSCONSTDEFAULTTAB final : public SYSPARAMPAGE {
 public:
  const rt::ClassInfo& class_info() const override { return page_class<SYSCONSTDEFAULTTAB>("SYSCONSTDEFAULTTAB"); }
  std::span<const ParamBinding> bindings() const override { return kDefault; }
  rt::Array build_rows() const override { return settings::DEFAULTTABARRAY(); }
  const gui::DialogTemplate& page_template() const override {
    static const gui::DialogTemplate t = layout_page("SysConstDefaultTab", kDefault);
    return t;
  }

  void prepare() override {
    const std::string prefix = principal_prefix();
    if (auto* box = dynamic_cast<TBCOMBOBOX*>(control(Symbol("MSTD_TXTYPE")))) {
      std::vector<std::pair<std::string, Usual>> items;
      if (company_file(prefix + "TAXTYPE.DBF")) {
        items.emplace_back(std::string(), Usual(std::string()));
        for (const std::string& code : sale_tax_types(prefix)) items.emplace_back(code, Usual(code));
        box->fill(items);
      } else {
        box->set_enabled(false);
      }
    }
    for (const char* name : {"MSTD_SP"})
      if (Control* c = control(Symbol(name)); c && c->items().empty()) c->set_enabled(false);
    for (const char* name : {"MSUPSCISNO", "MSCH_CUST"})
      if (Control* c = control(Symbol(name)); c && c->items().empty()) c->set_enabled(false);
    for (const ReturnList& r : kReturnLists)
      if (auto* box = dynamic_cast<TBCOMBOBOX*>(control(Symbol(r.control)))) {
        box->fill({{"T-Refund Tax & Adjust    ", Usual("T")},
                   {"R-Refund Tax & Not Adjust", Usual("R")},
                   {"N-Do not refund tax      ", Usual("N")}});
        box->SETDROPPEDWIDTH(25);
      }
    if (!settings::sysconst().SALESINBOX && company_file(prefix + "STOCK.DBF")) enable("MBOXLOOSEFLAG", false);
  }

  std::string shown_text(const ParamBinding& b, const std::string& text) const override {
    if (std::string_view(b.row) == "BOXLOOSEFLAG" && !settings::sysconst().SALESINBOX) return "L";
    return text;
  }

  void after_fill() override {
    cdtaxopt_ = loaded_text("CDTAXOPT").value_or(settings::sysconst().CDTAXOPT);
    for (const ReturnList& r : kReturnLists) {
      const std::string one = r.at < cdtaxopt_.size() ? cdtaxopt_.substr(r.at, 1) : std::string();
      write(r.control, Usual(one == "T" || one == "R" || one == "N" ? one : std::string()));
    }
  }

  void before_store() override {
    // A list without a choice keeps its character of the stored option.
    std::string opt = cdtaxopt_;
    if (opt.size() < 4) opt.resize(4, ' ');
    for (const ReturnList& r : kReturnLists) {
      const std::string code = chosen_code(control(Symbol(r.control)));
      if (!code.empty()) opt[r.at] = code[0];
    }
    while (!opt.empty() && opt.back() == ' ') opt.pop_back();
    settings::sysconst().CDTAXOPT = opt;
  }

  void on_click(const std::string& name) override {
    if (name == "UPDTXINBATCH" && ticked(read("UPDTXINBATCH")))
      TBINFOBOX::make(main_window_owner(), Usual("Warning"), Usual("Use this, with Caution .\r\nIt may create problem"))
          ->SHOWMODAL();
  }

 private:
  static std::vector<std::string> sale_tax_types(const std::string& prefix);
  std::string cdtaxopt_;
};

// ============================================================ Posting A/c

constexpr ParamBinding kPosting[] = {
    {"#POSTING", "GBPOSTING", "Define Posting A/c ", K::Group, 7},
    {"DISC_AC", "MDISC_AC", "Discount:", K::Account, 7},
    {"CDISC_AC", "MCASHDISCAC", "Cash Disc.:", K::Account, 7},
    {"ROUND_AC", "MROUND_AC", "Round Off:", K::Account, 7},
    {"OTH_AC", "MOTH_AC", "Other Adj.:", K::Account, 7},
    {"FREIGHT_AC", "MFREIGHT_AC", "Freight:", K::Account, 7},
    {"OCT_AC", "MOCT_AC", "Octroi:", K::Account, 7},
    {"TXDIFAC", "MTXDIFAC", "Tax Diff.", K::Account, 7},
};

class SYSCONSTPOSTINGTAB final : public SYSPARAMPAGE {
 public:
  const rt::ClassInfo& class_info() const override { return page_class<SYSCONSTPOSTINGTAB>("SYSCONSTPOSTINGTAB"); }
  std::span<const ParamBinding> bindings() const override { return kPosting; }
  rt::Array build_rows() const override { return settings::POSTINGTABARRAY(); }
  const gui::DialogTemplate& page_template() const override {
    static const gui::DialogTemplate t = layout_page("SysConstPostingTab", kPosting);
    return t;
  }

  // A code left: an account that exists shows its name; an unknown code is
  // refused with a message and cleared.
  void on_leave(const std::string& name) override {
    for (const ParamBinding& b : kPosting) {
      if (name != b.control) continue;
      auto* list = dynamic_cast<TBCOMBOBOX*>(control(Symbol(name + "NAME")));
      if (!list || !list->enabled()) return;
      const std::string code = util::trim(rt::text_or_empty(read(b.control)));
      if (code.empty()) {
        list->VALUE(Usual(std::string()));
        return;
      }
      for (const gui::ListItem& item : list->items())
        if (util::trim(rt::text_or_empty(item.value)) == code) {
          list->VALUE(item.value);
          return;
        }
      TBERRORBOX::make(Ref<gui::Window>(this), Usual("Account Code Doesn't Exist"))->SHOWMODAL();
      write(b.control, Usual(std::string()));
      list->VALUE(Usual(std::string()));
      return;
    }
  }

  void on_select(const std::string& name) override {
    if (name != "MDISC_ACNAME") return;
    const bool empty = util::trim(rt::text_or_empty(read("MDISC_AC"))).empty();
    if (Control* c = sibling("SYSCONSTSYSTEMTAB", "MONLYTPDISC")) c->set_enabled(!empty);
  }

  void before_store() override {
    // The accounting page's copies reach the company's constants with these.
    rt::Object& g = settings::globalconst();
    rt::Object& s = settings::sysconst();
    for (const char* f : {"REBATEAC", "INTRAC", "LASTYEARCOIS", "SECLASTYEARCOIS", "THILASTYEARCOIS", "FOULASTYEARCOIS",
                          "FIVLASTYEARCOIS", "SLASTYEARCO", "SSECLASTYEARCO", "STHILASTYEARCO", "SFOULASTYEARCO",
                          "SFIVLASTYEARCO"})
      if (g.has_access(Symbol(f)) && s.has_access(Symbol(f))) s.set(Symbol(f), g.get(Symbol(f)));
  }
};

// ============================================================ Edit Control

constexpr ParamBinding kEdit[] = {
    {"#EDITINVOICE", "GBEDITINVOICE", "Edit Following In Invoice", K::Group, 19},
    {"EDTPRICE", "MEDTPRICE", "Price ", K::Check, 0, nullptr, 0, nullptr, true},
    {"EDTBATCH", "MEDTBATCH", "Batch No", K::Check, 0, nullptr, 0, nullptr, true},
    {"EDTSCHDISC", "MEDTSCHDISC", "Scheme Discount(Sale)", K::Check},
    {"EDTSCHDISCP", "MEDTSCHDISCP", "Scheme Discount(Purchase)", K::Check},
    {"EDTBILLINGRATE", "MEDTBILLINGRATE", "Billing Rate", K::Check},
    {"EDTFREEQTY", "MEDTFREEQTY", "Free Qty", K::Check},
    {"EDTEXDUTY", "MEDTEXDUTY", "Excise Duty In Pur.Invoice", K::Check},
    {"EDTTAXTYPE", "MEDTTAXTYPE", "Tax Type", K::Check},
    {"EDTREPLQTY", "MEDTREPLQTY", "Repl. Qty", K::Check},
    {"EDTCDISC", "EDTCDISC", "Cash Discount", K::Check},
    {"EDTCASHRECD", "MEDTCASHRECD", "Cash Received", K::Check},
    {"EDTDISCTYPE", "MEDTDISCTYPE", "Discount Type", K::Check},
    {"EDTCDISCON", "EDTCDISCON", "Amount For Cash Discount", K::Check},
    {"EDTDISCOUNT", "MEDTDISCOUNT", "Discount", K::Check},
    {"EDTLOTDISC", "MEDTLOTDISC", "Lot Discount(Sale)", K::Check},
    {"EDTLOTDISCP", "MEDTLOTDISCP", "Lot Discount(Purchase)", K::Check},
    {"EDTDDINFO", "EDTDDINFO", "Advance Cheque/DD Info", K::Check},
    {"EDTHDRDISC", "MEDTHDRDISC", "Header Discount In Invoice", K::Check},
    {"EDTPDOPSTK", "MEDTPDOPSTK", "Product Opening Stock", K::Check},
    {"#EDITCRDR", "GBEDITCRDR", "Edit Following In Cr Dr Note", K::Group, 3},
    {"EDTCDPRICE", "MEDTCDPRICE", "Price ", K::Check},
    {"ROUNDITCR", "MROUNDITCR", "Round Amount", K::Check, 0, nullptr, kHidden},
    {"ROUNDDTCR", "MROUNDDTCR", "Rounding From ", K::Date, 10, nullptr, kHidden},
    {"ROUNDIT", "MROUNDIT", "Round Invoice Amount", K::Check},
    {"ROUNDDT", "MROUNDDT", "Rounding From ", K::Date, 10},
    {"SHOWHOLDMSG", "MSHOWHOLDMSG", "Message for Hold Quantity", K::Check},
    {"FIRSTLOTNO", "MFIRSTLOTNO", "First Bar Code :", K::Whole, 15},
    {"PR3DECIMAL", "MPR3DECIMAL", "Purchase Rate Decimal Width", K::Whole, 2},
    {"SHOWDISCPD", "MSHOWDISCPD", "Show Discontinue Product", K::Check, 0, nullptr, kHidden},
    {"SHOWDISCCU", "MSHOWDISCCU", "Show Discoutinue Customer", K::Check, 0, nullptr, kHidden},
    {"SHOWDISCSU", "MSHOWDISCSU", "Show Discountinue Supplier", K::Check, 0, nullptr, kHidden},
};

class SYSCONSTEDITCONTROLTAB final : public SYSPARAMPAGE {
 public:
  const rt::ClassInfo& class_info() const override {
    return page_class<SYSCONSTEDITCONTROLTAB>("SYSCONSTEDITCONTROLTAB");
  }
  std::span<const ParamBinding> bindings() const override { return kEdit; }
  rt::Array build_rows() const override { return settings::EDITTABARRAY(); }
  const gui::DialogTemplate& page_template() const override {
    static const gui::DialogTemplate t = layout_page("SysConstEditControlTab", kEdit, {}, 0, 12);
    return t;
  }
  Usual saved_value(const ParamBinding& b) override {
    Usual v = SYSPARAMPAGE::saved_value(b);
    if (std::string_view(b.row) == "FIRSTLOTNO") {
      const Usual typed = read(b.control);
      return Usual::number(typed.is_number() ? std::trunc(typed.as_double()) : 0.0, 15, 0);
    }
    return v;
  }
  void on_leave(const std::string& name) override {
    if (name != "MPR3DECIMAL") return;
    const long n = number_of(read("MPR3DECIMAL"));
    write("MPR3DECIMAL", Usual(static_cast<long long>(std::clamp(n, 2L, 3L))));
  }
};

// ============================================================ Prompt

constexpr ParamBinding kPrompt[] = {
    {"WSALEPRMPT", "MWSALEPRMPT", "Wholesale Inv.", K::Text, 20},
    {"DISTPRMPT", "MDISTPRMPT", "Distribution Inv.", K::Text, 20},
    {"PKINVNAME", "MPKINVNAME", "Pack. Slip Inv.", K::Text, 15},
    {"TOINVNAME", "MTOINVNAME", "Transfer Out", K::Text, 20},
    {"PURPRMPT", "PURPRMPT", "Purchase Inv.", K::Text, 25},
    {"TRNINPRMPT", "TRNINPRMPT", "Transfer Inv", K::Text, 25},
    {"MSRPRMPT", "MMSRPRMPT", "MSR", K::Text, 20},
    {"RMPRMPT", "MRMPRMPT", "RM", K::Text, 20},
    {"DMPRMPT", "MDMPRMPT", "DM", K::Text, 20},
    {"ZMPRMPT", "MZMPRMPT", "ZM", K::Text, 20},
    {"BTNAME", "MBTNAME", "Batch No", K::Text, 9},
    {"RSTPRMPT", "MRSTPRMPT", "S.T. No.", K::Text, 8},
    {"DRUGLICNO", "MDRUGLICNO", "Lic.No.", K::Text, 13},
    {"TAXPRMPT", "MTAXPRMPT", "S.T. Rate/Amt", K::Text, 8},
    {"MSRRT", "MMSRRT", "MSR Rate", K::Text, 5},
    {"OTHPRICE", "MOTHPRICE", "Inst. Price", K::Text, 8},
    {"SALEPRMPT", "SALEPRMPT", "Sales Price", K::Text, 20},
    {"TRADEPRMPT", "TRADEPRMPT", "Trade Price", K::Text, 20},
    {"SALESINVSR", "MSALESINVSR", "Initial Sales Series", K::Text, 1, nullptr, kHidden},
    {"PURCHINVSR", "MPURCHINVSR", "Initial Purchase Series", K::Text, 1, nullptr, kHidden},
    {"WILDBHNO", "MWILDBHNO", "Wild Batch No", K::Text, 20, nullptr, kHidden},
};

class SYSCONSTPROMPTTAB final : public SYSPARAMPAGE {
 public:
  const rt::ClassInfo& class_info() const override { return page_class<SYSCONSTPROMPTTAB>("SYSCONSTPROMPTTAB"); }
  std::span<const ParamBinding> bindings() const override { return kPrompt; }
  rt::Array build_rows() const override { return settings::PROMPTTABARRAY(); }
  const gui::DialogTemplate& page_template() const override {
    static const gui::DialogTemplate t = layout_page("SYSCONSTPROMPTTAB", kPrompt);
    return t;
  }
  Usual saved_value(const ParamBinding& b) override {
    const std::string text = rt::text_or_empty(read(b.control));
    if (!util::trim(text).empty()) return Usual(text);
    static const std::pair<const char*, const char*> kBlank[] = {
        {"WSALEPRMPT", "Wholesale Invoice"}, {"DISTPRMPT", "Distribution Invoice"}, {"PKINVNAME", " Invoice"},
        {"MSRPRMPT", "MSR"}, {"RMPRMPT", "RM"}, {"DMPRMPT", "DM"}, {"ZMPRMPT", "ZM"}};
    for (const auto& [row, blank] : kBlank)
      if (std::string_view(b.row) == row) return Usual(std::string(blank));
    return Usual(text);
  }
};

// ============================================================ Others

constexpr ParamBinding kOthers[] = {
    {"STFALLOW", "MSTFALLOW", "Negative Qty Billing", K::Check},
    {"POSTINSPAC", "MPOSTINSPAC", "Post CASH Bills in Sales Man's A/c", K::Check},
    {"MDRTINCRNOTE", "MMDRTINCRNOTE", "Use Discount Master in Credit Note", K::Check},
    {"SINVPDFOCUS", "MITEMBYCODE", "Product Selection By Product Code", K::Check},
    {"LINKPO", "MLINKPO", "Link Purchase Order with Purchase", K::Check, 0, nullptr, kHidden},
    {"HIDEREPARAM", "MHIDEREPARAM", "Hide Report Parameters", K::Check},
    {"HIDEMENUWINDOW", "MHIDEMENUWINDOW", "Hide Menu Window", K::Check},
    {"SPCUFLAG", "SPCUFLAG", "Customer List By Sales Man", K::Check},
    {"WSCASH", "MCMASCASH", "Use Wholesale Invoice as Cash Invoice", K::Check},
    {"DIFFTAXMSG", "MDIFFTAXMSG", "Show Message in Sales For Diff. Tax Type", K::Check},
    {"SPOUTSTANDING", "MSPOUTSTANDING", "Show Last Year Unpaid Bills in 'Payment Status of Bills'  ", K::Check},
    {"POSTTFROUT", "MPOSTTRANSFEROUT", "Posting in Transfer Out Without LR Information", K::Check},
    {"SINVTYPE", "MSINVTYPE", "LR/Order Info: Distribution Invoice", K::Check},
    {"TOINVTYPE", "MTOINVTYPE", "LR/Order Info: Transfer Out", K::Check},
    {"PKINVTYPE", "MPKINVTYPE", "LR/Order Info: Packing Slip Invoice", K::Check},
    {"WPOSTMETHOD", "WPOSTMETHOD", "WholeSale Posting Method", K::Code, 0, "B=Bill Wise|D=Date Wise"},
    {"EXPDATEFORMAT", "MEXPDATEFORMAT", "Expiry Date Format:", K::Code, 0, "MM/YYYY=MM/YYYY|DD/MM/YYYY=DD/MM/YYYY"},
    {"DUESERIES", "MDUESERIES", "Bill Series in Due Reports", K::Code},
    {"LOCKEXMONTH", "LOCKEXMONTH", "Lock Expiry Batch Entry (Days)", K::Whole, 3},
    {"REPLADJPR", "MREPLADJPR", "Replacement Adjust%", K::Number, 7},
    {"#REPLADJSR C", "MCREPLADJSR", "Replacement Adjust in Wholesale", K::Check},
    {"#REPLADJSR S", "MSREPLADJSR", "Replacement Adjust in Dist. Inv.", K::Check},
    {"#REPLADJSR A", "MAREPLADJSR", "Replacement Adjust in Packing Inv.", K::Check},
    {"#REPLADJSR O", "MOREPLADJSR", "Replacement Adjust in Transfer out", K::Check},
    {"#REPLADJSR P", "MPREPLADJSR", "Replacement Adjust in Purchase", K::Check},
    {"#REPLADJSR L", "MLREPLADJSR", "Replacement Adjust in Account", K::Check},
    {"TRNLOGSERIES", "MTRNLOGSERIES", "Log Series", K::Text, 60, nullptr, tpl::ReadOnly, nullptr, false, "PBSERIES"},
};

constexpr const char* kReplLetters = "CSAOPL";

bool is_lr_row(std::string_view row) { return row == "SINVTYPE" || row == "TOINVTYPE" || row == "PKINVTYPE"; }

class SYSCONSTOTHERSTAB final : public SYSPARAMPAGE {
 public:
  const rt::ClassInfo& class_info() const override { return page_class<SYSCONSTOTHERSTAB>("SYSCONSTOTHERSTAB"); }
  std::span<const ParamBinding> bindings() const override { return kOthers; }
  rt::Array build_rows() const override { return settings::OTHERSTABARRAY(); }
  const gui::DialogTemplate& page_template() const override {
    static const gui::DialogTemplate t = layout_page("SysConstOthersTab", kOthers, {}, 232);
    return t;
  }

  void prepare() override {
    if (Control* ctrl = sibling("SYSCONSTSYSTEMTAB", "MSTOCKCTRL")) {
      const bool product_level = chosen_code(ctrl) == "2";
      if (!product_level) write("MSTFALLOW", Usual(false));
      enable("MSTFALLOW", product_level);
    }
    if (auto* box = dynamic_cast<TBCOMBOBOX*>(control(Symbol("MDUESERIES")))) {
      if (settings::sysconst().MULTIPCOMP)
        box->fill({{"Current Bills", Usual("C")}, {"All Bills", Usual("B")}, {"All Series", Usual("A")}});
      else
        box->fill({{"Bill Series", Usual("C")}, {"All Series", Usual("A")}});
    }
    enable("WPOSTMETHOD", !link_to_cash_series());
  }

  std::string shown_text(const ParamBinding& b, const std::string& text) const override {
    const std::string_view row = b.row;
    if (row == "SINVPDFOCUS") return text == "C" ? "T" : "F";
    if (is_lr_row(row)) return text == "D" ? "T" : "F";
    return text;
  }

  void after_fill() override {
    const std::string letters = loaded_text("REPLADJSR").value_or(settings::sysconst().REPLADJSR);
    for (const ParamBinding& b : kOthers) {
      const std::string_view row = b.row;
      if (row.substr(0, 10) != "#REPLADJSR") continue;
      write(b.control, Usual(letters.find(row.back()) != std::string::npos));
    }
  }

  Usual saved_value(const ParamBinding& b) override {
    Usual v = SYSPARAMPAGE::saved_value(b);
    if (is_lr_row(b.row)) return Usual(std::string(ticked(v) ? "D" : "W"));
    return v;
  }

  void before_store() override {
    std::string letters;
    for (const char* l = kReplLetters; *l; ++l) {
      const std::string control = std::string("M") + *l + "REPLADJSR";
      if (ticked(read(control.c_str()))) letters += *l;
    }
    settings::sysconst().REPLADJSR = letters;
  }

  void on_click(const std::string& name) override {
    if (name != "PBSERIES") return;
    // The series the shell lists for the transaction log: description,
    // table, principal, code text.
    std::vector<std::pair<std::string, std::string>> items;
    if (rt::Object* shell = framework_services().main_window ? framework_services().main_window() : nullptr;
        shell && shell->has_access(Symbol("VXLOGFILEDESCARR"))) {
      const Usual all = shell->get(Symbol("VXLOGFILEDESCARR"));
      if (all.is_array())
        for (const Usual& e : all.as_array().items()) {
          if (!e.is_array() || e.as_array().size() < 4) continue;
          const rt::Array row = e.as_array();
          items.emplace_back(rt::text_or_empty(row[4]), rt::text_or_empty(row[1]));
        }
    }
    write("MTRNLOGSERIES", Usual(pick_codes(*this, "LOG SERIES", items, rt::text_or_empty(read("MTRNLOGSERIES")))));
  }

  void on_select(const std::string& name) override {
    if (name != "WPOSTMETHOD") return;
    const std::string code = chosen_code(control(Symbol("WPOSTMETHOD")));
    if (!code.empty() && code != settings::sysconst().WPOSTMETHOD)
      TBINFOBOX::make(main_window_owner(), Usual("Information"),
                      Usual("If you change Invoice Posting ,Posting in A/c option \r\nwill take quiet some time first "
                            "time"))
          ->SHOWMODAL();
  }

 private:
  static bool link_to_cash_series();
};

std::vector<std::string> SYSCONSTDEFAULTTAB::sale_tax_types(const std::string& prefix) {
  std::vector<std::string> codes;
  for_each_record(prefix + "TAXTYPE", [&codes](const FieldReader& f) {
    if (util::trim(rt::text_or_empty(f("TXFLAG"))) == "S") codes.push_back(util::trim(rt::text_or_empty(f("TXSEQNO"))));
  });
  return codes;
}

bool SYSCONSTOTHERSTAB::link_to_cash_series() {
  const std::string wanted = util::trim(settings::vxconst().PCOMP) + "CA";
  bool found = false;
  for_each_record("LINK", [&](const FieldReader& f) {
    if (!found && rt::text_or_empty(f("LINKEDGLSR")) == wanted) found = true;
  });
  return found;
}

}  // namespace

void register_sysparam_page_classes() {
  rt::register_class(page_class<SYSCONSTSYSTEMTAB>("SYSCONSTSYSTEMTAB"));
  rt::register_class(page_class<SYSCONSTDEFAULTTAB>("SYSCONSTDEFAULTTAB"));
  rt::register_class(page_class<SYSCONSTPOSTINGTAB>("SYSCONSTPOSTINGTAB"));
  rt::register_class(page_class<SYSCONSTEDITCONTROLTAB>("SYSCONSTEDITCONTROLTAB"));
  rt::register_class(page_class<SYSCONSTPROMPTTAB>("SYSCONSTPROMPTTAB"));
  rt::register_class(page_class<SYSCONSTOTHERSTAB>("SYSCONSTOTHERSTAB"));
  rt::register_class(DEFREPCONST::klass());
}

}  // namespace quim::ui
