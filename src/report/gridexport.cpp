#include "report/gridexport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "data/plaintable.h"
#include "platform/runtime/error.h"
#include "report/column.h"
#include "report/gridwindow.h"
#include "report/report.h"
#include "report/tbarray.h"
#include "ui/grid/grid.h"

namespace quim::report {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr std::size_t kRowDataWidth = 254;

const Usual& element(const rt::Array& a, std::size_t one_based) {
  static const Usual nil;
  return one_based >= 1 && one_based <= a.size() ? a[one_based] : nil;
}

std::string type_letter_of(const Usual& v) {
  if (v.is_string()) return "C";
  if (v.is_number()) return "N";
  if (v.is_date()) return "D";
  if (v.is_logic()) return "L";
  return {};
}

// The shown flag of report column `i` (2 and up) in the window's state list.
bool shown_flag(const GRIDWINDOW& w, long i) {
  const Usual& entry = element(w.ACOLUMNSTATE, static_cast<std::size_t>(i - 1));
  if (!entry.is_array()) return false;
  const Usual& flag = element(entry.as_array(), 2);
  return flag.is_logic() && flag.as_logic();
}

TBREPORTCOL* column_named(TBWINREPORT& r, Symbol name) {
  for (long i = 1; i <= r.column_count(); ++i)
    if (r.column(i).SYMNAME == name) return &r.column(i);
  return nullptr;
}

long report_position(TBWINREPORT& r, const TBREPORTCOL& c) {
  for (long i = 1; i <= r.column_count(); ++i)
    if (&r.column(i) == &c) return i;
  return 0;
}

// A file name beside `path` that nothing else uses.
std::string temporary_beside(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path p(path);
  for (int n = 0;; ++n) {
    fs::path t = p.parent_path() / ("~" + p.stem().string() + (n ? std::to_string(n) : std::string()) + ".TMP");
    std::error_code ec;
    if (!fs::exists(t, ec)) return t.string();
  }
}

// Removes a half-written file when the export does not finish.
class TemporaryFile {
 public:
  void made(std::string path) { path_ = std::move(path); }
  void keep() { path_.clear(); }
  ~TemporaryFile() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }

 private:
  std::string path_;
};

}  // namespace

std::vector<Symbol> grid_display_order(const ui::TBBROWSER& grid) {
  std::vector<Symbol> order{Symbol("SPECIALROW")};
  auto add = [&order](Symbol s) {
    if (std::find(order.begin(), order.end(), s) == order.end()) order.push_back(s);
  };
  for (const ui::TBDATACOLUMN* c : grid.COLUMNOPENLIST()) add(c->NAMESYM());
  for (const auto& c : grid.all_columns()) add(c->NAMESYM());
  return order;
}

std::vector<std::string> dbf_field_names(const std::vector<std::string>& symbols,
                                         const std::vector<std::string>& reserved) {
  std::set<std::string> taken(reserved.begin(), reserved.end());
  std::vector<std::string> names;
  for (const std::string& s : symbols) {
    std::string base = rt::upper_ascii(s.substr(0, std::min<std::size_t>(s.size(), 10)));
    std::string name = base;
    for (int n = 1; taken.count(name); ++n) {
      const std::string tail = std::to_string(n);
      name = base.substr(0, std::min(base.size(), 10 - tail.size())) + tail;
    }
    taken.insert(name);
    names.push_back(name);
  }
  return names;
}

bool value_fits_field(const Usual& value, std::string_view type, long width, long decimals) {
  if (value.is_nil() || type.empty()) return false;
  const char t = type[0] == 'F' ? 'N' : type[0];
  if (type_letter_of(value) != std::string(1, t)) return false;
  switch (t) {
    case 'C': {
      std::string s = value.str();
      while (!s.empty() && s.back() == ' ') s.pop_back();
      return static_cast<long>(s.size()) <= width;
    }
    case 'N': {
      const double v = value.as_double();
      if (!std::isfinite(v)) return false;
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(std::max(0L, decimals)), v);
      return static_cast<long>(std::string(buf).size()) <= width;
    }
    default:
      return true;
  }
}

std::string value_text(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_number()) return rt::str_number(v);
  if (v.is_logic()) return v.as_logic() ? ".T." : ".F.";
  if (v.is_date()) return v.as_date().dtoc();
  if (v.is_symbol()) return v.as_symbol().name();
  return {};
}

void sort_report_columns(TBWINREPORT& r, bool by_working) {
  std::vector<Usual> items;
  for (long i = 1; i <= r.COLUMNLIST->COUNT(); ++i) items.push_back(r.COLUMNLIST->GET(i));
  auto key = [by_working](const Usual& u) {
    auto* c = u.is_object() ? dynamic_cast<TBREPORTCOL*>(u.as_object().get()) : nullptr;
    return c ? (by_working ? c->PPRINTORDER : c->NPRINTORDER) : 0L;
  };
  std::stable_sort(items.begin(), items.end(), [&](const Usual& a, const Usual& b) { return key(a) < key(b); });
  for (std::size_t i = 0; i < items.size(); ++i) r.COLUMNLIST->PUT(static_cast<long>(i) + 1, items[i]);
}

ColumnOrderGuard::ColumnOrderGuard(GRIDWINDOW& w) : report_(*w.report()) {
  const std::vector<Symbol> order = grid_display_order(*w.grid());
  for (std::size_t p = 2; p <= order.size(); ++p) {
    TBREPORTCOL* c = column_named(report_, order[p - 1]);
    if (!c) continue;
    c->PPRINTORDER = static_cast<long>(p);
    c->LPRINTABLE = shown_flag(w, report_position(report_, *c));
  }
  sort_report_columns(report_, true);
}

ColumnOrderGuard::~ColumnOrderGuard() {
  for (long i = 1; i <= report_.column_count(); ++i) {
    TBREPORTCOL& c = report_.column(i);
    if (c.SYMNAME != Symbol("SPECIALROW")) c.PPRINTORDER = c.NPRINTORDER;
  }
  sort_report_columns(report_, false);
}

DbfExportOutcome export_grid_to_dbf(GRIDWINDOW& w, const std::string& path) {
  DbfExportOutcome out;
  TBWINREPORT* r = w.report();
  if (!r || !w.grid()) {
    out.error = "The grid has no report behind it.";
    return out;
  }
  ColumnOrderGuard order(w);
  // The column fields, in the grid's order (the list is sorted so now).
  struct Field {
    const TBREPORTCOL* column;
    std::string type;
    long width;
    long decimals;
  };
  std::vector<Field> fields;
  std::vector<std::string> symbols;
  std::set<Symbol> seen;
  for (long i = 2; i <= r->column_count(); ++i) {
    const TBREPORTCOL& c = r->column(i);
    if (!c.LPRINTABLE || c.SYMNAME == Symbol("SPECIALROW") || !seen.insert(c.SYMNAME).second) continue;
    const std::string type = c.OFIELDSPEC ? c.OFIELDSPEC->VALTYPE() : std::string("C");
    fields.push_back({&c, type.empty() ? std::string("C") : type, c.OFIELDSPEC ? c.OFIELDSPEC->LENGTH() : 10,
                      c.OFIELDSPEC ? c.OFIELDSPEC->DECIMALS() : 0});
    symbols.push_back(c.SYMNAME.name());
  }
  const std::vector<std::string> names = dbf_field_names(symbols);
  rt::Array structure;
  for (std::size_t i = 0; i < fields.size(); ++i)
    structure.add(Usual(rt::Array{Usual(names[i]), Usual(fields[i].type), Usual(fields[i].width),
                                  Usual(fields[i].decimals)}));
  structure.add(Usual(rt::Array{Usual("SpecialRow"), Usual("C"), Usual(10L), Usual(0L)}));
  structure.add(Usual(rt::Array{Usual("RowData"), Usual("C"), Usual(static_cast<long>(kRowDataWidth)), Usual(0L)}));

  const rt::Array rows = r->GRIDDATALIST->LIST();
  const rt::Array props = r->GRIDPROPERTYLIST->LIST();
  const std::string all_fitted(fields.size(), ',');
  TemporaryFile temp;
  try {
    const std::string made = data::create_plain_table(temporary_beside(path), structure);
    temp.made(made);
    std::size_t next = 1;
    data::append_record_values(made, [&](std::vector<Usual>& values) {
      for (; next <= rows.size(); ++next) {
        const Usual& row = rows[next];
        const rt::Array cells = row.is_array() ? row.as_array() : rt::Array();
        const Usual& code_value = element(cells, 1);
        const std::string code = code_value.is_string() ? code_value.str() : std::string();
        if (!code.empty() && (code[0] == 'R' || code[0] == 'C')) continue;
        const Usual& prop_row = element(props, next);
        const rt::Array typed = prop_row.is_array() ? prop_row.as_array() : rt::Array();
        std::string row_data;
        for (const Field& f : fields) {
          const std::size_t at = static_cast<std::size_t>(f.column->NPRINTORDER) + 1;
          Usual v = element(typed, at);
          if (v.is_nil()) v = element(cells, at);
          if (value_fits_field(v, f.type, f.width, f.decimals)) {
            values.push_back(v);
          } else {
            values.push_back(Usual());
            row_data += value_text(v);
          }
          row_data += ",";
        }
        values.push_back(Usual(code));
        if (row_data != all_fitted) {
          if (row_data.size() > kRowDataWidth) {
            ++out.cut_rows;
            row_data.resize(kRowDataWidth);
          }
          values.push_back(Usual(row_data));
        } else {
          values.push_back(Usual());
        }
        ++out.records;
        ++next;
        return true;
      }
      return false;
    });
    std::error_code ec;
    std::filesystem::rename(made, path, ec);
    if (ec) {
      out.error = "The export could not replace " + path + ": " + ec.message();
      return out;
    }
    temp.keep();
  } catch (const rt::RuntimeError& e) {
    out.error = e.what();
    return out;
  } catch (const std::exception& e) {
    out.error = e.what();
    return out;
  }
  out.written = true;
  return out;
}

}  // namespace quim::report
