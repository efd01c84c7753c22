#include "settings/dialogs/oldconst.h"

#include <cmath>
#include <cstdio>

#include "data/fieldspecs.h"
#include "platform/gui/host.h"
#include "platform/runtime/memvar.h"
#include "settings/constants.h"
#include "ui/dialogs/msgbox.h"
#include "ui/dialogs/paramwindow.h"
#include "util/memfile.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using util::rtrim;
using util::trim;
std::string fit(std::string_view s, std::size_t n) {
  std::string r(s.substr(0, std::min(s.size(), n)));
  r.resize(n, ' ');
  return r;
}

std::string number_text(const Usual& v) {
  if (v.is_long()) return std::to_string(v.as_long());
  if (!v.is_float()) return {};
  char buf[64];
  const double d = v.as_double();
  if (v.decimals() > 0)
    std::snprintf(buf, sizeof buf, "%.*f", v.decimals(), d);
  else if (d == std::floor(d))
    std::snprintf(buf, sizeof buf, "%.0f", d);
  else
    std::snprintf(buf, sizeof buf, "%g", d);
  return trim(buf);
}

enum class Kind { Logic, Number, Text, Date, Code };
using Label = std::function<std::string(const Usual& v, bool dos)>;

struct Row {
  int var = 0;
  const char* caption = "";
  const char* setting = "";
  Kind kind = Kind::Logic;
  Usual missing;             // nil: no replacement
  bool missing_also_text = false;
  std::size_t pad = 0;       // text padded (or cut) to this width before comparing
  bool trimmed = false;      // shown without surrounding blanks
  Label label;               // codes: the text shown
  bool below_one_is_one = false;
};

Row base(int var, const char* caption, const char* setting, Kind kind, Usual missing) {
  Row r;
  r.var = var, r.caption = caption, r.setting = setting, r.kind = kind, r.missing = std::move(missing);
  return r;
}

std::string code_text(const Usual& v) {
  if (v.is_string()) return rtrim(v.as_string());
  if (v.is_number()) return number_text(v);
  return {};
}

bool code_equal(const Usual& a, const Usual& b) {
  if (a.is_number() && b.is_number()) return a.as_double() == b.as_double();
  return code_text(a) == code_text(b);
}

std::string value_text(const Row& r, const Usual& v, bool dos) {
  switch (r.kind) {
    case Kind::Logic:
      return v.is_logic() ? (v.as_logic() ? "T" : "F") : std::string();
    case Kind::Number:
      return r.label ? r.label(v, dos) : number_text(v);
    case Kind::Text:
      if (!v.is_string()) return {};
      return r.trimmed ? trim(v.as_string()) : v.str();
    case Kind::Date:
      return v.is_date() ? v.as_date().dtoc() : std::string();
    case Kind::Code:
      return r.label ? r.label(v, dos) : code_text(v);
  }
  return {};
}

bool equal(const Row& r, const Usual& now, const Usual& old) {
  switch (r.kind) {
    case Kind::Logic:
      return old.is_logic() && now.is_logic() && old.as_logic() == now.as_logic();
    case Kind::Number:
      return old.is_number() && now.is_number() && old.as_double() == now.as_double();
    case Kind::Text:
      if (!old.is_string() || !now.is_string()) return false;
      if (r.pad) return old.as_string() == now.as_string();
      return rtrim(old.as_string()) == rtrim(now.as_string());
    case Kind::Date:
      return old.is_date() && now.is_date() && old.as_date() == now.as_date();
    case Kind::Code:
      return code_equal(now, old);
  }
  return false;
}

Label labels(std::vector<std::pair<Usual, std::string>> table, std::string other) {
  return [table, other](const Usual& v, bool) {
    for (const auto& [k, t] : table)
      if (code_equal(v, k)) return t;
    return other;
  };
}

Label rate_labels(const settings::SYSCONSTCLASS& s) {
  const std::string sale = trim(s.SALEPRMPT), trade = trim(s.TRADEPRMPT);
  return labels({{Usual("S"), sale}, {Usual("T"), trade}, {Usual("M"), "M.R.P."}, {Usual("B"), "Billing Rate"}},
                "Inst. Rate");
}

std::vector<Row> rows(const settings::SYSCONSTCLASS& s) {
  const Usual none;
  auto L = [&](int n, const char* c, const char* set, Usual miss = Usual(), bool also = false) {
    Row r = base(n, c, set, Kind::Logic, miss);
    r.missing_also_text = also;
    return r;
  };
  auto N = [&](int n, const char* c, const char* set, Usual miss = Usual(), bool also = false) {
    Row r = base(n, c, set, Kind::Number, miss);
    r.missing_also_text = also;
    return r;
  };
  auto T = [&](int n, const char* c, const char* set, bool trimmed, std::size_t pad = 0, Usual miss = Usual()) {
    Row r = base(n, c, set, Kind::Text, miss);
    r.trimmed = trimmed;
    r.pad = pad;
    return r;
  };
  auto C = [&](int n, const char* c, const char* set, Label l, Usual miss = Usual(), bool below1 = false) {
    Row r = base(n, c, set, Kind::Code, miss);
    r.label = std::move(l);
    r.below_one_is_one = below1;
    return r;
  };
  std::vector<Row> v = {
      L(1, "Use Multiple Principal Option", "MULTIPCOMP"),
      L(2, "Use MSR  Price In Reports", "MEDICAL"),
      L(3, "Use Batch No.", "STOCKBYBATCH"),
      T(4, "Default Batch Name", "DEFAULTBATCH", true),
      L(5, "Use Expiry", "USEEXPIRY"),
      T(6, "Remark Field Name", "INVREMPROMPT", true, 15, Usual("Batch to Print ")),
      T(7, "Prompt For Batch No.", "BTNAME", true),
      T(8, "Prompt For S.T. No.", "RSTPRMPT", true, 8),
      T(9, "Prompt For Inst. Price", "OTHPRICE", true),
      T(10, "Prompt For Lic.No.", "DRUGLICNO", true),
      L(11, "Edit Price ", "EDTPRICE"),
      L(12, "Edit TaxType", "EDTTAXTYPE"),
      L(13, "Edit Cash Received", "EDTCASHRECD"),
      L(14, "Round Invoice Amount", "ROUNDIT"),
      T(15, "Discount A/c", "DISC_AC", false, 7),
      T(16, "Round Off A/c", "ROUND_AC", false, 7),
      T(17, "Other Adj.A/c", "OTH_AC", false, 7),
      T(18, "Freight A/c", "FREIGHT_AC", false, 7),
      L(19, "Use Box Size", "SALESINBOX", Usual(false), true),
      T(21, "Default TaxType", "STD_TXTYPE", false),
      N(22, "Customer Schedule", "SCH_CUST"),
      C(23, "Stock Basis", "STOCKBASIS", labels({{Usual(1), "Expiry Date + Batch No."}}, "Stock Date(FIFO)"), none,
        true),
      C(24, "Posting of Disc. Level", "ONLYTPDISC", labels({{Usual(1), "Only TaxPaid Sale "}}, "TaxPaid & Taxable Sale"),
        none, true),
      N(25, "Remark Field Width", "INVREMWIDTH", Usual(0), true),
      L(26, "Edit Discount", "EDTDISCOUNT"),
      C(27, "Report Style", "REPORTSTYLE", labels({{Usual(1), "Product Wise"}}, "Group Wise")),
      C(28, "Invoice Discount Basis", "DISCBASIS",
        labels({{Usual("T"), trim(s.TRADEPRMPT)}, {Usual("B"), "Bill Rate"}}, "Bill Rate-Purchase Tax"), Usual("B")),
      L(29, "Edit Batch No.", "EDTBATCH", Usual(false)),
      L(30, "Edit Free Qty", "EDTFREEQTY", Usual(true)),
      L(31, "Edit Repl. Qty", "EDTREPLQTY", Usual(false)),
      T(32, "Prompt For MSR Rate", "MSRRT", true, 0, Usual("NET  ")),
      T(33, "Octroi A/c", "OCT_AC", false, 7, Usual("OCTROI ")),
      N(34, "Product Code Width", "PDCODEWIDTH", Usual(12)),
      T(35, "Sales Man", "STD_SP", false, 0, Usual("     ")),
      N(36, "Supplier Schedule", "SUPSCISNO", Usual(0)),
      N(37, "Decimal in less By %", "DISCWIDTH", Usual(0), true),
      L(38, "Changes In Today Invoices", "INVEDIT", Usual(false), true),
      T(39, "Rebate A/c", "REBATEAC", false, 7, Usual("REBATE ")),
      T(40, "Interest A/c", "INTRAC", false, 7, Usual("INTREST")),
      C(41, "Display Menu Items", "MENUITEMS",
        labels({{Usual("W"), "WholeSale Only"}, {Usual("D"), "Distribution Only"}}, "Both"), Usual("B")),
      base(42, "Round Inv.Amt.Date", "ROUNDDT", Kind::Date, Usual(rt::Date())),
      T(43, "Third Invoice Name", "PKINVNAME", false, 0, Usual(std::string(15, ' '))),
      C(44, "Stock Control Level", "STOCKCTRL",
        labels({{Usual("1"), "Product & Batch Level"}, {Usual("2"), "Product Level"}}, "No Control"), Usual("1")),
      C(45, "Rate in Cr/Dr Note for Breakage", "BRKGRT", rate_labels(s), Usual("S")),
      N(46, "Days For Near Expiry", "EXPLIMIT", Usual(93)),
      T(47, "Disc. In % or Rs.", "DISCTYPE", false, 0, Usual("%")),
      L(48, "Edit Discount Type", "EDTDISCTYPE", Usual(false)),
      N(49, "Extra Field Width", "CARGOWIDTH", Usual(0)),
      L(51, "Consider batches having negative charged qty", "USENEGATIVEACTQTY", Usual(false)),
      C(52, "Over Due Billing Warning Level", "OVERDUEWARN",
        [](const Usual& v, bool dos) -> std::string {
          const long k = v.is_number() ? static_cast<long>(v.as_long()) : -1;
          if (k == 0) return "Without Warning";
          if (k == 1) return "With Warning";
          if (k == 2) return "Lock For All Users";
          return dos ? "Lock for Operator" : "Lock For Operator";
        },
        Usual(0)),
      N(53, "Invoice No.Width", "CMNOWIDTH", Usual(5)),
      T(54, "LastYear Data Dir", "LASTYEARCOIS", false, 0, Usual("     ")),
      C(55, "Rate in Cr/Dr Note for Expiry", "EXPIRYRT", rate_labels(s), Usual("M")),
      N(56, "Control Charged and Free Qty. Separately", "BOTHSTKCTRL", Usual(0)),
      L(57, "Negative Qty Billing", "STFALLOW", Usual(false)),
      L(58, "Use Discount Master in Credit Note", "MDRTINCRNOTE", Usual(true)),
      N(59, "Over Due Amount", "OVERDUEAMT", Usual(100)),
      T(60, "Adjust Diff. amt of Repl. Note", "REPLADJSR", false, 0, Usual("CSAO")),
      L(61, "Remark Field With List", "INVREMSELECT", Usual(false)),
      T(62, "Bill Series in Due/Outstanding Reports", "DUESERIES", false, 0, Usual("C")),
      L(63, "Edit Lot Discount ", "EDTLOTDISC", Usual(false)),
      L(64, "Post CASH Bills in Sales Man's A/c", "POSTINSPAC", Usual(false)),
      N(65, "Rate Width", "STRATEWIDTH", Usual(8)),
      N(66, "Box  Width", "PDBOXWIDTH", Usual(3)),
      N(67, "Adjust % of Diff amt of Repl. Note", "REPLADJPR", Usual(90)),
      L(68, "Edit Scheme Discount", "EDTSCHDISC"),
      L(69, "Auto Batch Selection", "AUTOBATCHSEL"),
      T(70, "Transaction Log Series", "TRNLOGSERIES", false),
  };
  for (Row& r : v)
    if (r.var == 56) r.label = [](const Usual& x, bool) { return std::string(x.is_number() && x.as_double() == 1 ? "T" : "F"); };
  return v;
}

// An old value with the row's replacements applied.
Usual old_value(const Row& r, const std::optional<Usual>& raw) {
  Usual v = raw ? *raw : Usual();
  bool missing = !raw || v.is_nil();
  if (!missing && r.missing_also_text && v.is_string()) missing = true;
  if (r.var == 6 && v.is_string() && v.as_string().size() == 6) missing = true;
  if (r.var == 54 && v.is_string() && trim(v.as_string()).empty()) missing = true;
  if (missing && !r.missing.is_nil()) v = r.missing;
  if (r.var == 52 && v.is_logic()) v = Usual(v.as_logic() ? 1 : 0);
  if (r.below_one_is_one && v.is_number() && v.as_double() < 1) v = Usual(1);
  if (r.kind == Kind::Text && r.pad && v.is_string()) v = Usual(fit(v.as_string(), r.pad));
  if (r.var == 43 && v.is_string()) v = Usual(rtrim(v.as_string()) + " Invoice");
  return v;
}

}  // namespace

std::vector<ConstantDifference> old_constant_differences(const settings::SYSCONSTCLASS& now, const OldConstant& old) {
  std::vector<ConstantDifference> out;
  auto& s = const_cast<settings::SYSCONSTCLASS&>(now);  // read through the named accesses
  for (const Row& r : rows(now)) {
    const Usual cur = s.get(Symbol(r.setting));
    const Usual was = old_value(r, old(r.var));
    if (equal(r, cur, was)) continue;
    out.push_back({r.caption, value_text(r, cur, false), value_text(r, was, true)});
  }
  return out;
}

std::string old_constants_file() {
  const std::string prefix = settings::sysconst().MULTIPCOMP ? settings::vxconst().PCOMP : std::string();
  return util::DEFAULTDIR(prefix + "VXCONST.DBF");
}

Ref<gui::Window> make_difference_window(Ref<gui::Window> owner, const std::vector<ConstantDifference>& diffs) {
  auto w = rt::make_ref<PARAMETERDATAWINDOW>();
  gui::Window::construct(*w, owner);
  w->LINEHEIGHT = 15;
  const Usual text_kind(Symbol("TBFIXEDTEXT"));
  auto add = [&](long row, long col, long chars, const std::string& name, const std::string& text) {
    w->ADDPARAM(Usual(row), Usual(col), Usual(text.empty() ? std::string(" ") : text), Usual(chars), Usual(Symbol(name)),
                Usual(0L), Usual(), Usual(), text_kind);
  };
  add(1, 2, 40, "HEADING1", "Difference Prompt");
  add(1, 42, 18, "HEADING2", "In Windows");
  add(1, 62, 15, "HEADING3", "In Dos");
  for (std::size_t k = 0; k < diffs.size(); ++k) {
    const long row = static_cast<long>(k) + 2;
    const std::string base = "Diff" + std::to_string(k + 1);
    add(row, 2, 40, base + "1", fit(diffs[k].caption, 40));
    add(row, 42, 18, base + "2", fit(diffs[k].windows, 18));
    add(row, 62, 15, base + "3", fit(diffs[k].dos, 15));
  }
  // The window's own Exit: a button named after the window's DESTROY.
  w->ADDPARAM(Usual(static_cast<long>(diffs.size()) + 2), Usual(32L), Usual("E&xit"), Usual(7L), Usual(Symbol("DESTROY")),
              Usual(0L), Usual(true), Usual(Ref<rt::Object>(rt::make_ref<data::LOGICALFS>())),
              Usual(Symbol("TBPUSHBUTTON")));
  const gui::Point at = owner ? owner->origin() : gui::Point{};
  w->DRAWPARAM(Usual("Comparision With Dos System Parameters"), Usual(rt::Array{Usual(long{at.x}), Usual(long{at.y})}),
               Usual(), Usual(false));
  w->set_geometry(w->origin(), {w->size().width, std::min(w->size().height + 10, 500)});
  // Headings bold and underlined; the differences in a fixed-pitch face so
  // their padded columns line up.
  const gui::Font heading{"MS SANS SERIF", 8, true, false, true};
  const gui::Font row{"Courier New", 8};
  for (const char* name : {"HEADING1", "HEADING2", "HEADING3"})
    if (gui::Control* c = w->control(Symbol(name))) c->set_font(heading);
  for (std::size_t k = 0; k < diffs.size(); ++k)
    for (const char* col : {"1", "2", "3"})
      if (gui::Control* c = w->control(Symbol("Diff" + std::to_string(k + 1) + col))) c->set_font(row);
  return Ref<gui::Window>(w.get());
}

bool compare_old_constants(gui::Window& dialog) {
  const std::optional<std::string> file = util::find_file(old_constants_file());
  if (!file) return false;
  std::vector<ConstantDifference> diffs;
  {
    rt::memvar::PrivateFrame frame;  // the old values never reach variables elsewhere
    for (int n = 1; n <= 83; ++n) rt::memvar::declare_private(Symbol("MCONST" + std::to_string(n)));
    util::_MEMRESTORE(*file, true);
    diffs = old_constant_differences(settings::sysconst(), [](int n) -> std::optional<Usual> {
      std::optional<Usual> v = rt::memvar::find(Symbol("MCONST" + std::to_string(n)));
      if (v && v->is_nil()) return std::nullopt;
      return v;
    });
  }
  if (diffs.empty()) {
    TBINFOBOX::make(main_window_owner(), Usual("Comparision(System Constants)"),
                    Usual("No Differences Exist between DOS and WINDOWS"))
        ->SHOWMODAL();
    return true;
  }
  Ref<gui::Window> w = make_difference_window(Ref<gui::Window>(&dialog), diffs);
  w->SHOW();
  return true;
}

}  // namespace quim::ui
