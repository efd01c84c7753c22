// The grid control: columns, formats, keys, the context menu, the rows read
// from the server and the scroll bar's scale.
#include "ui/grid/grid.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

#include "data/dbfserver.h"
#include "platform/runtime/error.h"
#include "platform/runtime/record.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/grid/arrayserver.h"
#include "ui/windows/datawindow.h"
#include "platform/gui/host.h"
#include "platform/office/workbook.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

GridServices& grid_services() {
  static GridServices s;
  return s;
}

Symbol field_mode_symbol(FieldMode m) {
  switch (m) {
    case FieldMode::Field:
      return Symbol("FIELD");
    case FieldMode::Access:
      return Symbol("ACCESS");
    case FieldMode::AccessAssign:
      return Symbol("ACCESSASSIGN");
    case FieldMode::Expression:
      return Symbol("EXPRESSION");
  }
  return Symbol("FIELD");
}

namespace {

using rt::arg;

using util::trim;

// A field of the global constants object; nil when there is none.
struct FieldInfo {
  std::string type;
  long length = 0;
  long decimals = 0;
};

// The structure entry of a server field; none when the server has no such
// field.
std::optional<FieldInfo> server_field(util::TableServer* s, Symbol f) {
  if (!s || f.empty()) return std::nullopt;
  if (auto* d = dynamic_cast<data::DBFSERVER*>(s)) {
    if (!d->USED()) return std::nullopt;
    int pos = d->FIELDPOS(Usual(f));
    if (pos <= 0) return std::nullopt;
    Array st = d->DBSTRUCT();
    if (static_cast<std::size_t>(pos) > st.size()) return std::nullopt;
    Array e = st[static_cast<std::size_t>(pos)].as_array();
    return FieldInfo{e[2].str(), static_cast<long>(e[3].as_long()), static_cast<long>(e[4].as_long())};
  }
  if (auto* a = dynamic_cast<BARRAYSERVER*>(s)) {
    int pos = a->FIELDPOS(Usual(f));
    if (pos <= 0) return std::nullopt;
    const auto& c = a->structure()[static_cast<std::size_t>(pos - 1)];
    return FieldInfo{c.type, c.length, c.decimals};
  }
  return std::nullopt;
}

// The server's field descriptions: {symbol, name, field spec} rows.
std::vector<std::pair<Symbol, Ref<data::FIELDSPEC>>> field_descs(util::TableServer* s) {
  std::vector<std::pair<Symbol, Ref<data::FIELDSPEC>>> out;
  data::DBFSERVER* d = dynamic_cast<data::DBFSERVER*>(s);
  if (auto* t = dynamic_cast<TBARRAYSERVER*>(s)) d = t->ATTECHEDSERVER().get();
  if (!d) return out;
  Array fd = d->FIELDDESC();
  for (std::size_t i = 1; i <= fd.size(); ++i) {
    if (!fd[i].is_array()) continue;
    Array row = fd[i].as_array();
    if (row.size() < 3 || !row[1].is_symbol()) continue;
    Ref<data::FIELDSPEC> fs;
    if (row[3].is_object()) fs = rt::ref_cast<data::FIELDSPEC>(row[3].as_object());
    out.emplace_back(row[1].as_symbol(), fs);
  }
  return out;
}

std::string text_of_value(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_nil()) return {};
  return v.to_text();
}

}  // namespace

// ---- TBDATACOLUMN -------------------------------------------------------------

TBDATACOLUMN::TBDATACOLUMN(Ref<util::TableServer> server, Symbol field)
    : server_(std::move(server)), field_(field), caption_(field.name()) {
  if (server_ && !server_field(server_.get(), field_)) {
    if (server_->has_access(field_))
      mode_ = server_->has_assign(field_) ? FieldMode::AccessAssign : FieldMode::Access;
  }
}

TBDATACOLUMN::TBDATACOLUMN(Ref<util::TableServer> server, Usual block, std::array<Usual, 4> extra)
    : server_(std::move(server)), block_(std::move(block)), mode_(FieldMode::Expression), extra_(std::move(extra)) {}

const rt::ClassInfo& TBDATACOLUMN::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBDATACOLUMN")
          .ivar("EDITABLEBYF2", [](rt::Object& o) { return Usual(static_cast<TBDATACOLUMN&>(o).EDITABLEBYF2); },
                [](rt::Object& o, const Usual& v) {
                  static_cast<TBDATACOLUMN&>(o).EDITABLEBYF2 = v.is_logic() && v.as_logic();
                })
          .access("NAMESYM", [](rt::Object& o) { return Usual(static_cast<TBDATACOLUMN&>(o).NAMESYM()); })
          .access("CAPTION", [](rt::Object& o) { return Usual(static_cast<TBDATACOLUMN&>(o).CAPTION()); })
          .access("WIDTH", [](rt::Object& o) { return Usual(static_cast<long>(static_cast<TBDATACOLUMN&>(o).WIDTH())); })
          .access("VALUE", [](rt::Object& o) { return static_cast<TBDATACOLUMN&>(o).VALUE(); })
          .access("VALTYPE", [](rt::Object& o) { return Usual(static_cast<TBDATACOLUMN&>(o).VALTYPE()); })
          .access("FIELDSPEC",
                  [](rt::Object& o) {
                    auto& c = static_cast<TBDATACOLUMN&>(o);
                    return c.FIELDSPEC() ? Usual(Ref<rt::Object>(c.FIELDSPEC())) : Usual();
                  })
          .access("FIELDSPECEXPLICIT",
                  [](rt::Object& o) {
                    auto fs = static_cast<TBDATACOLUMN&>(o).FIELDSPECEXPLICIT();
                    return fs ? Usual(Ref<rt::Object>(fs)) : Usual();
                  })
          .access("TBLENGTH", [](rt::Object& o) { return Usual(static_cast<TBDATACOLUMN&>(o).TBLENGTH()); })
          .access("CAPTIONASTEXT", [](rt::Object& o) { return Usual(static_cast<TBDATACOLUMN&>(o).CAPTIONASTEXT()); })
          .access("HYPERLABELFIELD",
                  [](rt::Object& o) {
                    auto& h = static_cast<TBDATACOLUMN&>(o).HYPERLABELFIELD();
                    return h ? Usual(Ref<rt::Object>(h)) : Usual();
                  })
          .access("TBSYMFIELDMODE", [](rt::Object& o) { return Usual(static_cast<TBDATACOLUMN&>(o).TBSYMFIELDMODE()); });
  return c;
}

Symbol TBDATACOLUMN::NAMESYM() const {
  if (mode_ != FieldMode::Expression && !field_.empty()) return field_;
  if (hyperlabel_ && !hyperlabel_->name().empty()) return hyperlabel_->name();
  return field_;
}

Usual TBDATACOLUMN::VALUE() const {
  if (!server_) return {};
  switch (mode_) {
    case FieldMode::Field:
      return server_->FIELDGET(field_);
    case FieldMode::Access:
    case FieldMode::AccessAssign:
      return server_->get(field_);
    case FieldMode::Expression: {
      rt::RecordScope scope(server_->record_source());
      if (block_.is_block()) return block_.eval({Usual(Ref<rt::Object>(server_))});
      return block_;
    }
  }
  return {};
}

std::string TBDATACOLUMN::VALTYPE() const {
  if (fieldspec_) return fieldspec_->VALTYPE();
  if (mode_ == FieldMode::Field)
    if (auto f = server_field(server_.get(), field_)) return f->type;
  Usual v = VALUE();
  if (v.is_nil()) return "U";
  return std::string(1, v.letter());
}

long TBDATACOLUMN::LENGTH() const {
  if (fieldspec_) return fieldspec_->LENGTH();
  if (mode_ == FieldMode::Field)
    if (auto f = server_field(server_.get(), field_)) return f->length;
  return static_cast<long>(text_of_value(VALUE()).size());
}

long TBDATACOLUMN::DECIMALS() const {
  if (fieldspec_) return fieldspec_->DECIMALS();
  if (mode_ == FieldMode::Field)
    if (auto f = server_field(server_.get(), field_)) return f->decimals;
  Usual v = VALUE();
  return v.is_number() ? v.decimals() : 0;
}

long TBDATACOLUMN::TBLENGTH() const {
  const bool computed = mode_ == FieldMode::Expression ||
                        ((mode_ == FieldMode::Access || mode_ == FieldMode::AccessAssign) && server_ && !fieldspec_);
  if (computed && VALTYPE() == "C") return static_cast<long>(text_of_value(VALUE()).size());
  return LENGTH();
}

Ref<data::FIELDSPEC> TBDATACOLUMN::FIELDSPECEXPLICIT() const {
  if (fieldspec_) return fieldspec_;
  std::string type = VALTYPE();
  if (type.empty() || type == "U") return {};
  std::string cap = caption_;
  return rt::make_ref<data::FIELDSPEC>(data::make_label(Symbol(cap.empty() ? "COLUMN" : cap), cap), type,
                                       TBLENGTH(), DECIMALS());
}

std::string TBDATACOLUMN::CAPTIONASTEXT() const {
  std::string out;
  for (std::size_t i = 0; i < caption_.size(); ++i) {
    if (caption_[i] == '\r' && i + 1 < caption_.size() && caption_[i + 1] == '\n') {
      out += ' ';
      ++i;
    } else {
      out += caption_[i];
    }
  }
  return out;
}

// ---- the context menu --------------------------------------------------------------

BROWSERCAPTIONMENU::BROWSERCAPTIONMENU(TBBROWSER* grid) : grid_(grid) {
  auto sub = rt::make_ref<gui::Menu>();
  sub->append(kFilter, Symbol("TBBROWSERFILTER"), "Filter");
  sub->append(kOrder, Symbol("TBBROWSERORDER"), "Order");
  sub->append(kFind, Symbol("TBBROWSERSEARCH"), "Find");
  sub->append(kSetColumns, Symbol("TBBROWSERSETCOLUMNS"), "Set Columns");
  sub->append(kSetColumnsDefault, Symbol("TBBROWSERSETCOLUMNSDEFAULT"), "Set Columns (Default)");
  append_submenu(sub, "Browser", kBrowser, Symbol("_BROWSER"));
}

const rt::ClassInfo& BROWSERCAPTIONMENU::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("BROWSERCAPTIONMENU", &gui::Menu::klass());
  return c;
}

bool BROWSERCAPTIONMENU::deliver(Symbol name, int id) {
  if (grid_ && grid_->has_method(name)) {
    Ref<rt::Object> keep(grid_);
    grid_->send(name);
    return true;
  }
  return gui::Menu::deliver(name, id);
}

const rt::ClassInfo& SEARCHCOLUMN::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("SEARCHCOLUMN")
          .ivar("SYMCOLUMN", [](rt::Object& o) { return Usual(static_cast<SEARCHCOLUMN&>(o).SYMCOLUMN); },
                [](rt::Object& o, const Usual& v) {
                  static_cast<SEARCHCOLUMN&>(o).SYMCOLUMN = v.is_symbol() ? v.as_symbol() : Symbol(text_of_value(v));
                })
          .ivar("UVALUE", [](rt::Object& o) { return static_cast<SEARCHCOLUMN&>(o).UVALUE; },
                [](rt::Object& o, const Usual& v) { static_cast<SEARCHCOLUMN&>(o).UVALUE = v; })
          .ivar("LEXACT", [](rt::Object& o) { return Usual(static_cast<SEARCHCOLUMN&>(o).LEXACT); },
                [](rt::Object& o, const Usual& v) { static_cast<SEARCHCOLUMN&>(o).LEXACT = v.is_logic() && v.as_logic(); })
          .ivar("OPTSYMCOLUMN", [](rt::Object& o) { return Usual(static_cast<SEARCHCOLUMN&>(o).OPTSYMCOLUMN); },
                [](rt::Object& o, const Usual& v) {
                  static_cast<SEARCHCOLUMN&>(o).OPTSYMCOLUMN =
                      v.is_symbol() ? v.as_symbol() : Symbol(text_of_value(v));
                })
          .ivar("OPTUVALUE", [](rt::Object& o) { return static_cast<SEARCHCOLUMN&>(o).OPTUVALUE; },
                [](rt::Object& o, const Usual& v) { static_cast<SEARCHCOLUMN&>(o).OPTUVALUE = v; });
  return c;
}

// ---- the rows: a cursor over the server --------------------------------------------

// Reads the server as the grid asks: by skipping from a remembered record.
// It also keeps an estimate of the current row's place among all rows, for
// the scroll bar only: exact after moves from the top or bottom, otherwise
// taken from recently seen records or the record number.
class TBBROWSER::ServerRows : public gui::RowSource {
 public:
  explicit ServerRows(TBBROWSER& g) : g_(g) {}
  util::TableServer& s() { return *g_.server_; }

  bool go_top() override {
    s().GOTOP();
    place(0);
    return !s().EOF_();
  }
  bool go_bottom() override {
    s().GOBOTTOM();
    place(std::max<long>(0, count() - 1));
    return !s().EOF_();
  }
  long skip(long n) override {
    long moved = 0;
    if (s().EOF_()) return 0;
    if (n > 0) {
      while (moved < n) {
        s().SKIP(1);
        if (s().EOF_()) {
          s().SKIP(-1);
          break;
        }
        ++moved;
      }
    } else {
      while (moved > n) {
        s().SKIP(-1);
        if (s().BOF()) break;
        --moved;
      }
    }
    if (known_) place(ordinal_ + moved);
    return moved;
  }
  Usual position() override { return Usual(static_cast<long long>(s().RECNO())); }
  bool go_to(const Usual& pos) override {
    if (!pos.is_number()) return false;
    s().GOTO(pos.as_long());
    return note_place();
  }
  bool go_to_shown(const Usual& pos) override {
    if (!pos.is_number()) return false;
    s().GOTO(pos.as_long());
    if (s().EOF_()) return false;
    // The record may be hidden by now (deleted, filtered out, out of the
    // scope): a step back and forth settles on it when it is still shown,
    // else on the first shown record after it, else on the last one.
    s().SKIP(-1);
    if (s().BOF())
      s().GOTOP();
    else
      s().SKIP(1);
    if (s().EOF_()) s().GOBOTTOM();
    return note_place();
  }
  // After a jump: whether the server stands on a record, and its place
  // when the rows read so far know it.
  bool note_place() {
    if (s().EOF_()) return false;
    auto it = seen_.find(s().RECNO());
    if (it != seen_.end()) {
      ordinal_ = it->second;
      known_ = true;
    } else {
      known_ = false;
    }
    return true;
  }
  Usual cell(const gui::GridColumn& column) override {
    TBDATACOLUMN* c = g_.column_of(column);
    return c ? c->VALUE() : Usual();
  }

  // Rows in all: exact for an array server, the record count of a table
  // (records outside its filter included).
  long count() {
    if (auto* a = dynamic_cast<BARRAYSERVER*>(g_.server_.get())) return static_cast<long>(a->RECCOUNT());
    if (auto* d = dynamic_cast<data::DBFSERVER*>(g_.server_.get())) return static_cast<long>(d->LASTREC());
    return 0;
  }
  // The estimated place (0-based) of the server's current record.
  long ordinal() {
    if (known_) return ordinal_;
    long n = count();
    long last = n;
    if (auto* d = dynamic_cast<data::DBFSERVER*>(g_.server_.get())) last = static_cast<long>(d->LASTREC());
    if (last <= 0) return 0;
    return std::clamp<long>(static_cast<long>((s().RECNO() - 1) * static_cast<double>(n) / last), 0, std::max(0L, n - 1));
  }
  void forget() {
    seen_.clear();
    known_ = false;
  }

 private:
  void place(long ordinal) {
    ordinal_ = ordinal;
    known_ = true;
    if (seen_.size() > 512) seen_.clear();
    seen_[s().RECNO()] = ordinal;
  }
  TBBROWSER& g_;
  std::map<std::int64_t, long> seen_;
  long ordinal_ = 0;
  bool known_ = false;
};

// ---- TBBROWSER ------------------------------------------------------------------------

TBBROWSER::TBBROWSER(std::string_view name) : gui::Grid(name) {}

TBBROWSER::~TBBROWSER() {
  if (menu_) menu_->grid_ = nullptr;
  set_source(nullptr);
}

namespace {
TBBROWSER& grid(rt::Object& o) { return static_cast<TBBROWSER&>(o); }
}  // namespace

const rt::ClassInfo& TBBROWSER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBBROWSER", &gui::Grid::klass())
          .ivar("TBORDERINDEXORDER", [](rt::Object& o) { return Usual(grid(o).TBORDERINDEXORDER); },
                [](rt::Object& o, const Usual& v) { grid(o).TBORDERINDEXORDER = text_of_value(v); })
          .ivar("TBFILTERFILTERCOND", [](rt::Object& o) { return Usual(grid(o).TBFILTERFILTERCOND); },
                [](rt::Object& o, const Usual& v) { grid(o).TBFILTERFILTERCOND = text_of_value(v); })
          .ivar("NFCOLS", [](rt::Object& o) { return Usual(static_cast<long>(grid(o).NFCOLS)); },
                [](rt::Object& o, const Usual& v) { grid(o).NFCOLS = static_cast<std::uint32_t>(v.as_long()); })
          .access("SERVER",
                  [](rt::Object& o) { return grid(o).SERVER() ? Usual(Ref<rt::Object>(grid(o).SERVER())) : Usual(); })
          .access("COLUMNCOUNT", [](rt::Object& o) { return Usual(static_cast<long>(grid(o).COLUMNCOUNT())); })
          .access("COLUMNOPENCOUNT", [](rt::Object& o) { return Usual(static_cast<long>(grid(o).COLUMNOPENCOUNT())); })
          .access("TBITOPRECNO", [](rt::Object& o) { return Usual(static_cast<long long>(grid(o).TBITOPRECNO())); })
          .access("TBIBOTTOMRECNO",
                  [](rt::Object& o) { return Usual(static_cast<long long>(grid(o).TBIBOTTOMRECNO())); })
          .access("TBIEOFRECNO", [](rt::Object& o) { return Usual(static_cast<long long>(grid(o).TBIEOFRECNO())); })
          .access("CSECTIONNAME", [](rt::Object& o) { return Usual(grid(o).CSECTIONNAME()); })
          .access("ISCOLUMNPOSSAVED", [](rt::Object& o) { return Usual(grid(o).ISCOLUMNPOSSAVED()); })
          .method("FIELDSPECOFTHECOLUMN",
                  [](rt::Object& o, std::span<const Usual> a) {
                    Usual n = arg(a, 0);
                    auto fs = grid(o).FIELDSPECOFTHECOLUMN(n.is_number() ? static_cast<std::size_t>(n.as_long()) : 0);
                    return fs ? Usual(Ref<rt::Object>(fs)) : Usual();
                  })
          .method("SEEKCOLVALUE",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(grid(o).SEEKCOLVALUE(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5)));
                  })
          .method("SEEKCOLVALUEOLD",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(grid(o).SEEKCOLVALUEOLD(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4)));
                  })
          .method("FOLLOWSERVER", [](rt::Object& o, std::span<const Usual>) { return Usual(grid(o).FOLLOWSERVER()); })
          .method("SETCOLUMNWIDTHTOFIT",
                  [](rt::Object& o, std::span<const Usual> a) {
                    Usual f = arg(a, 0);
                    grid(o).SETCOLUMNWIDTHTOFIT(!f.is_logic() || f.as_logic());
                    return Usual();
                  })
          .method("TBBROWSERFILTER", [](rt::Object& o, std::span<const Usual>) { return Usual(grid(o).TBBROWSERFILTER()); })
          .method("TBBROWSERORDER", [](rt::Object& o, std::span<const Usual>) { return Usual(grid(o).TBBROWSERORDER()); })
          .method("TBBROWSERSEARCH", [](rt::Object& o, std::span<const Usual>) { return Usual(grid(o).TBBROWSERSEARCH()); })
          .method("TBBROWSERSETCOLUMNS",
                  [](rt::Object& o, std::span<const Usual>) { return Usual(grid(o).TBBROWSERSETCOLUMNS()); })
          .method("TBBROWSERSETCOLUMNSDEFAULT",
                  [](rt::Object& o, std::span<const Usual>) { return Usual(grid(o).TBBROWSERSETCOLUMNSDEFAULT()); })
          .method("TBFILTER", [](rt::Object& o, std::span<const Usual>) { return Usual(grid(o).TBFILTER()); })
          .method("TBORDER", [](rt::Object& o, std::span<const Usual>) { return Usual(grid(o).TBORDER()); })
          .method("TBSEARCH", [](rt::Object& o, std::span<const Usual>) { return grid(o).TBSEARCH(); })
          .method("COLUMNPOSWIDTHSAVE",
                  [](rt::Object& o, std::span<const Usual> a) {
                    Usual c = arg(a, 0), f = arg(a, 1);
                    return Usual(grid(o).COLUMNPOSWIDTHSAVE(c.is_logic() && c.as_logic(),
                                                            f.is_number() ? static_cast<int>(f.as_long()) : 0));
                  })
          .method("BBEXPORTXL",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(grid(o).BBEXPORTXL(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3)));
                  })
          .method("TBBROWSERPRINT",
                  [](rt::Object& o, std::span<const Usual> a) {
                    grid(o).TBBROWSERPRINT(arg(a, 0), arg(a, 1));
                    return Usual();
                  })
          // For renderers that know only the window model: the six colours
          // of a shown cell (row, open column; 1-based) in CellColours order,
          // or nil when no colour condition gives any.
          .method("CELLCOLOURS", [](rt::Object& o, std::span<const Usual> a) {
            const Usual r = arg(a, 0), c = arg(a, 1);
            if (!r.is_number() || !c.is_number() || r.as_long() < 1 || c.as_long() < 1) return Usual();
            const CellColours colours =
                grid(o).cell_colours(static_cast<std::size_t>(r.as_long()), static_cast<std::size_t>(c.as_long()));
            if (!colours.any()) return Usual();
            rt::Array out;
            for (const Usual& v : colours.colour) out.add(v);
            return Usual(out);
          });
  return c;
}

TBBROWSER& TBBROWSER::INIT(Window& owner, gui::Point origin, gui::Dimension size) {
  if (owner.control(name()) != this) {
    if (auto* dw = dynamic_cast<TBDATAWINDOW*>(&owner))
      dw->add_control(Ref<Control>(this));
    else
      owner.add_control(Ref<Control>(this));
  }
  if (size.width > 0 || size.height > 0) set_geometry(origin, size);
  set_empty_text("(There Are No Records To View)");
  LALLOWCOLUMNAUTOADJUST = true;
  NCOLTOADJUST = 0;
  PREVRECNO = 0;
  VIEWLOGICAS = Symbol("CHECKBOX");
  AUTOCLOSE = Symbol("ONLYWHENLASTCLIENT");
  VERTICALSCROLLBARMODE = Symbol("ALWAYS");
  LFIREKEYCHAR = owner.has_method(Symbol("KEYCHAR"));
  if (settings::has_globalconst()) CURRENTFOREGROUND = settings::global_value("HLGHTTEXT");
  INACTIVESELECTEDBACKGROUND = settings::global_value("CURCTRLBKGND");
  CURRENTMODE = 49;
  SETDEFAULTCONTEXTMENU();
  return *this;
}

bool TBBROWSER::owner_is_form() const {
  Window* w = owner();
  return w && w->is_instance_of(Symbol("TBFORM"));
}

bool TBBROWSER::is_form_detail() const {
  if (!owner_is_form()) return false;
  try {
    Usual d = owner()->get(Symbol("TBDETAILBROWSER"));
    if (!d.is_object()) return false;
    auto* g = dynamic_cast<gui::Control*>(d.as_object().get());
    return g && g->name() == name();
  } catch (const std::exception&) {
    return false;
  }
}

bool TBBROWSER::SETDEFAULTCONTEXTMENU() {
  if (menu_) menu_->grid_ = nullptr;
  menu_ = rt::make_ref<BROWSERCAPTIONMENU>(this);
  if (owner_is_form()) {
    menu_->disable_item(BROWSERCAPTIONMENU::kFilter);
    menu_->disable_item(BROWSERCAPTIONMENU::kOrder);
  }
  set_context_menu(menu_);
  return true;
}

TBDATACOLUMN* TBBROWSER::column_of(const gui::GridColumn& gc) const {
  if (!gc.tag.is_object()) return nullptr;
  return dynamic_cast<TBDATACOLUMN*>(gc.tag.as_object().get());
}

std::size_t TBBROWSER::grid_index(const TBDATACOLUMN& c) const {
  const auto& cols = columns();
  for (std::size_t i = 0; i < cols.size(); ++i)
    if (column_of(cols[i]) == &c) return i;
  return cols.size();
}

// A column's alignment code (1 left, 2 right, any other number centred; 0,
// never set, left) as the window model draws it (0 left, 1 right, 2 centre).
static int model_alignment(int code) { return code <= 1 ? 0 : code == 2 ? 1 : 2; }

// A column whose alignment was never set stands as its values do: numbers
// right, so that their places line up; everything else left.
static int model_alignment(const TBDATACOLUMN& c) {
  if (c.ALIGNMENT() == 0 && c.FIELDSPEC() && (c.FIELDSPEC()->VALTYPE() == "N" || c.FIELDSPEC()->VALTYPE() == "F"))
    return 1;
  return model_alignment(c.ALIGNMENT());
}

void TBBROWSER::sync(const TBDATACOLUMN& c) {
  std::size_t i = grid_index(c);
  if (i >= columns().size()) return;
  gui::GridColumn& gc = column(i);
  gc.caption = c.CAPTION();
  gc.width = c.WIDTH();
  gc.alignment = model_alignment(c);
  gc.field = c.NAMESYM();
  rows_changed();
}

void TBBROWSER::add_to_grid(Ref<TBDATACOLUMN> c) {
  all_.push_back(c);
  gui::GridColumn gc;
  gc.caption = c->CAPTION();
  gc.field = c->NAMESYM();
  gc.width = c->WIDTH();
  gc.alignment = model_alignment(*c);
  gc.visible = false;
  gc.tag = Usual(Ref<rt::Object>(c));
  add_column(std::move(gc));
}

std::size_t TBBROWSER::COLUMNOPENCOUNT() const { return open_columns().size(); }

TBDATACOLUMN* TBBROWSER::GETCOLUMN(Symbol name) const {
  for (auto& c : all_)
    if (c->NAMESYM() == name) return c.get();
  return nullptr;
}

TBDATACOLUMN* TBBROWSER::GETOPENCOLUMN(std::size_t n) const {
  auto open = open_columns();
  if (n < 1 || n > open.size()) return nullptr;
  return column_of(*open[n - 1]);
}

TBDATACOLUMN* TBBROWSER::GETOPENCOLUMN(Symbol name) const {
  for (const gui::GridColumn* gc : open_columns())
    if (TBDATACOLUMN* c = column_of(*gc); c && c->NAMESYM() == name) return c;
  return nullptr;
}

std::size_t TBBROWSER::open_position(const TBDATACOLUMN& c) const {
  auto open = open_columns();
  for (std::size_t i = 0; i < open.size(); ++i)
    if (column_of(*open[i]) == &c) return i + 1;
  return 0;
}

std::vector<TBDATACOLUMN*> TBBROWSER::COLUMNOPENLIST() const {
  std::vector<TBDATACOLUMN*> out;
  for (const gui::GridColumn* gc : open_columns()) out.push_back(column_of(*gc));
  return out;
}

bool TBBROWSER::OPENCOLUMN(TBDATACOLUMN& c, std::size_t position) {
  std::size_t from = grid_index(c);
  if (from >= columns().size()) return false;
  if (open_position(c) != 0 && position == 0) return true;
  column(from).visible = false;
  auto open = open_columns();
  std::size_t to = columns().size() - 1;
  if (position >= 1 && position <= open.size()) {
    // Before the column now at that place among the open ones.
    const gui::GridColumn* before = open[position - 1];
    for (std::size_t i = 0; i < columns().size(); ++i)
      if (&columns()[i] == before) to = i > from ? i - 1 : i;
  }
  gui::Grid::move_column(from, to);
  column(to).visible = true;
  refresh();
  return true;
}

bool TBBROWSER::CLOSECOLUMN(std::size_t position) {
  TBDATACOLUMN* c = GETOPENCOLUMN(position);
  if (!c) return false;
  column(grid_index(*c)).visible = false;
  refresh();
  return true;
}

TBDATACOLUMN* TBBROWSER::current_data_column() const { return GETOPENCOLUMN(static_cast<std::size_t>(current_column())); }

bool TBBROWSER::USEWITHFS(Ref<util::TableServer> server, const Usual& fields, const Usual&, const Usual& captions,
                          const Usual& columns_list) {
  set_source(nullptr);
  rows_source_.reset();
  clear_columns();
  all_.clear();
  server_ = std::move(server);
  if (!server_) return true;
  const std::int64_t start_rec = server_->RECNO();
  const bool start_eof = server_->EOF_();
  auto descs = field_descs(server_.get());
  auto spec_of = [&](Symbol s) -> Ref<data::FIELDSPEC> {
    for (auto& d : descs)
      if (d.first == s) return d.second;
    return {};
  };
  auto default_width = [&](TBDATACOLUMN& c) {
    long chars = std::max<long>(c.LENGTH(), static_cast<long>(c.CAPTIONASTEXT().size()));
    const double lw = grid_services().letter_width ? grid_services().letter_width() : 7.0;
    c.WIDTH(static_cast<int>(lw * static_cast<double>(std::clamp<long>(chars, 1, 80))));
  };

  if (columns_list.is_array()) {
    Array list = columns_list.as_array();
    std::size_t pos = 0;
    for (std::size_t i = 1; i <= list.size(); ++i) {
      if (!list[i].is_array()) continue;
      Array d = list[i].as_array().copy();
      d.resize(9);
      Ref<TBDATACOLUMN> c;
      if (d[2].is_symbol()) {
        Symbol s = d[2].as_symbol();
        c = rt::make_ref<TBDATACOLUMN>(server_, s);
        if (auto fs = spec_of(s)) {
          c->FIELDSPEC(fs);
          if (fs->hyperlabel()) c->HYPERLABEL(fs->hyperlabel());
          FORMATCOLUMN(*c, Usual(Ref<rt::Object>(fs)));
        }
        if (!c->HYPERLABELFIELD()) c->HYPERLABEL(data::make_label(s, s.name()));
      } else if (d[2].is_block()) {
        c = rt::make_ref<TBDATACOLUMN>(server_, d[2], std::array<Usual, 4>{d[5], d[6], d[7], d[8]});
        std::string cap = d[1].is_string() ? d[1].str() : std::string();
        if (d[1].is_object())
          if (auto* hl = dynamic_cast<data::HyperLabel*>(d[1].as_object().get())) cap = hl->caption();
        c->CAPTION(cap);
        if (!c->HYPERLABELFIELD()) c->HYPERLABEL(data::make_label(Symbol(cap), cap));
      } else {
        continue;  // only fields, accesses and code blocks make columns
      }
      if (!c->FIELDSPEC()) c->FIELDSPEC(c->FIELDSPECEXPLICIT());
      c->EDITABLEBYF2 = d[9].is_logic() && d[9].as_logic();
      default_width(*c);
      FORMATCOLUMN(*c, d[1], d[3], d[4]);
      add_to_grid(c);
      OPENCOLUMN(*c, ++pos);
    }
  } else {
    std::vector<Symbol> names;
    if (fields.is_array() && !fields.as_array().empty()) {
      Array f = fields.as_array();
      for (std::size_t i = 1; i <= f.size(); ++i)
        names.push_back(f[i].is_symbol() ? f[i].as_symbol() : Symbol(text_of_value(f[i])));
    } else if (auto* d = dynamic_cast<data::DBFSERVER*>(server_.get())) {
      for (int i = 1; i <= d->FCOUNT(); ++i) names.emplace_back(d->FIELDNAME(i));
    } else if (auto* a = dynamic_cast<BARRAYSERVER*>(server_.get())) {
      for (auto& col : a->structure()) names.push_back(col.name);
    }
    Array caps = captions.is_array() ? captions.as_array() : Array();
    for (std::size_t j = 0; j < names.size(); ++j) {
      auto c = rt::make_ref<TBDATACOLUMN>(server_, names[j]);
      if (auto fs = spec_of(names[j])) {
        c->FIELDSPEC(fs);
        if (fs->hyperlabel()) c->HYPERLABEL(fs->hyperlabel());
        FORMATCOLUMN(*c, Usual(Ref<rt::Object>(fs)));
      }
      if (j + 1 <= caps.size() && !caps[j + 1].is_nil()) FORMATCOLUMN(*c, caps[j + 1]);
      default_width(*c);
      add_to_grid(c);
      OPENCOLUMN(*c, 0);
    }
  }

  rows_source_ = std::make_unique<ServerRows>(*this);
  set_source(rows_source_.get());
  if (!owner_is_form()) {
    int frozen = 0;
    COLUMNPOSWIDTHRESTORE(&frozen);
    NFCOLS = static_cast<std::uint32_t>(std::max(0, frozen));
  }
  if (!start_eof) {
    server_->GOTO(start_rec);
    FOLLOWSERVER();
  }
  built_ = true;
  return true;
}

bool TBBROWSER::ADDVIRTUALCOLUMN(const Usual& expression, const Usual& caption, const Usual& position,
                                 const Usual& width, const Usual& alignment, std::array<Usual, 4> extra) {
  auto c = rt::make_ref<TBDATACOLUMN>(server_, expression, std::move(extra));
  FORMATCOLUMN(*c, caption, width, alignment);
  if (!c->HYPERLABELFIELD()) c->HYPERLABEL(data::make_label(Symbol(c->CAPTION()), c->CAPTION()));
  add_to_grid(c);
  return OPENCOLUMN(*c, position.is_number() ? static_cast<std::size_t>(std::max<std::int64_t>(0, position.as_long())) : 0);
}

bool TBBROWSER::FORMATCOLUMN(TBDATACOLUMN& column, const Usual& caption, const Usual& width, const Usual& alignment) {
  if (caption.is_string()) {
    column.CAPTION(caption.str());
  } else if (caption.is_object()) {
    rt::Object* o = caption.as_object().get();
    if (auto* hl = dynamic_cast<data::HyperLabel*>(o))
      column.CAPTION(hl->caption());
    else if (auto* fs = dynamic_cast<data::FIELDSPEC*>(o))
      column.CAPTION(fs->caption());
  }
  if (width.is_number()) {
    if (grid_services().status_message) grid_services().status_message(column.CAPTION(), 4);
    double chars = width.as_double();
    if (column.CAPTION().find("\r\n") == std::string::npos)
      chars = std::max(chars, static_cast<double>(trim(column.CAPTION()).size()));
    const double lw = grid_services().letter_width ? grid_services().letter_width() : 7.0;
    long px = static_cast<long>(lw * chars);
    Usual scale = settings::global_value("LSETRESOLUTION");
    if (scale.is_logic() && scale.as_logic()) {
      Usual sw = settings::global_value("SCREENWIDTH");
      if (sw.is_number()) px = static_cast<long>(static_cast<double>(px) / 800.0 * sw.as_double());
    }
    column.WIDTH(static_cast<int>(px));
  }
  if (alignment.is_number()) column.ALIGNMENT(static_cast<int>(alignment.as_long()));
  sync(column);
  return true;
}

bool TBBROWSER::FORMATVIEW(int view, const Usual& column, const Usual& foreground, const Usual& background,
                           const Usual& alignment, const Usual& font, const Usual& grid_line) {
  const TBDATACOLUMN* c = nullptr;
  if (view != 4 && !column.is_nil()) {
    if (column.is_symbol())
      c = GETCOLUMN(column.as_symbol());
    else if (column.is_number())
      c = column.as_long() >= 1 && static_cast<std::size_t>(column.as_long()) <= all_.size()
              ? all_[static_cast<std::size_t>(column.as_long() - 1)].get()
              : nullptr;
    else if (column.is_object())
      c = dynamic_cast<TBDATACOLUMN*>(column.as_object().get());
  }
  auto key = std::make_pair(c, view);
  ViewStyle cur;
  if (auto it = styles_.find(key); it != styles_.end())
    cur = it->second;
  else
    cur.grid_line = view == 2 ? 1 : view == 4 ? 0 : 4;
  ViewStyle next = cur;
  if (!foreground.is_nil()) next.foreground = foreground;
  if (!background.is_nil()) next.background = background;
  if (!alignment.is_nil()) next.alignment = alignment;
  if (!font.is_nil()) next.font = font;
  if (grid_line.is_number()) next.grid_line = static_cast<int>(grid_line.as_long());
  styles_[key] = next;
  rows_changed();
  return true;
}

const ViewStyle* TBBROWSER::view_style(int view, const TBDATACOLUMN* column) const {
  auto it = styles_.find(std::make_pair(column, view));
  return it == styles_.end() ? nullptr : &it->second;
}

Ref<data::FIELDSPEC> TBBROWSER::FIELDSPECOFTHECOLUMN(std::size_t n) const {
  if (COLUMNOPENCOUNT() == 0) return {};
  TBDATACOLUMN* c = n == 0 ? current_data_column() : GETOPENCOLUMN(n);
  if (!c) return {};
  if (c->FIELDSPEC()) return c->FIELDSPEC();
  const std::string type = c->VALTYPE();
  std::string cap = c->CAPTIONASTEXT();
  long len = c->LENGTH();
  if ((c->mode() == FieldMode::Expression || c->mode() == FieldMode::Access) && type == "C")
    len = std::min<long>(255, static_cast<long>(text_of_value(c->VALUE()).size()));
  return rt::make_ref<data::FIELDSPEC>(data::make_label(Symbol(cap.empty() ? "COLUMN" : cap), cap), type, len,
                                       c->DECIMALS());
}

// ---- keys ---------------------------------------------------------------------------

namespace {
// The grid whose key its owner is being offered. A data window hands a key
// back to its focused control, which is this grid: that key is the grid's
// own to handle, not to offer again (it went round for ever).
TBBROWSER* g_offering = nullptr;
}  // namespace

Usual TBBROWSER::offer_owner(const char* method, int key, unsigned modifiers) {
  if (g_offering == this) return {};
  Window* w = owner();
  Symbol m(method);
  if (!w || !w->has_method(m)) return {};
  Ref<Window> keep(w);
  struct Offering {
    TBBROWSER* before;
    explicit Offering(TBBROWSER* grid) : before(g_offering) { g_offering = grid; }
    ~Offering() { g_offering = before; }
  } offering(this);
  return w->send(m, {Usual(key), Usual(static_cast<long>(modifiers))});
}

Usual TBBROWSER::KEYDOWN(int key, unsigned modifiers) {
  Usual r = offer_owner("KEYDOWN", key, modifiers);
  if (r.is_number() && r.as_double() == 0) {
    event_return_ = Usual(0);
    return Usual(0);
  }
  gui::Event e(gui::EventKind::KeyDown, this, key, modifiers);
  return Usual(gui::Grid::handle_key(e));
}

Usual TBBROWSER::KEYUP(int key, unsigned modifiers) {
  Usual r = offer_owner("KEYUP", key, modifiers);
  if (r.is_number() && r.as_double() == 0) {
    event_return_ = Usual(0);
    return Usual(0);
  }
  return Usual(false);
}

Usual TBBROWSER::KEYCHAR(int ch, unsigned modifiers) {
  if (LFIREKEYCHAR) offer_owner("KEYCHAR", ch, modifiers);
  return Usual(false);
}

bool TBBROWSER::handle_key(const gui::Event& e) {
  Usual r = KEYDOWN(e.key, e.modifiers);
  if (r.is_number()) return true;  // the owner consumed it
  return r.is_logic() && r.as_logic();
}

// ---- widths and the current cell --------------------------------------------------------

long TBBROWSER::TOTALCOLUMNWIDTH(TBDATACOLUMN** widest) const {
  long sum = 0;
  TBDATACOLUMN* best = nullptr;
  for (TBDATACOLUMN* c : COLUMNOPENLIST()) {
    sum += c->WIDTH();
    if (!best || c->WIDTH() > best->WIDTH()) best = c;
  }
  if (widest) *widest = best;
  return sum;
}

int TBBROWSER::data_area_width() const { return std::max(0, size().width - 16); }

void TBBROWSER::SETCOLUMNWIDTHTOFIT(bool last) {
  if (COLUMNOPENCOUNT() == 0) return;
  TBDATACOLUMN* widest = nullptr;
  const long total = TOTALCOLUMNWIDTH(&widest);
  const long used = static_cast<long>(static_cast<double>(total) + static_cast<double>(COLUMNOPENCOUNT()) * 0.3);
  TBDATACOLUMN* c = (last || !widest) ? GETOPENCOLUMN(COLUMNOPENCOUNT()) : widest;
  const long available = data_area_width();
  if (used < available) {
    c->WIDTH(static_cast<int>(c->WIDTH() + (available - used)));
    sync(*c);
  }
  refresh();
}

bool TBBROWSER::SETCURRENTCOLUMNWITHFOCUS(int col) { return set_current_column(col); }

bool TBBROWSER::SETCURRENTROWWITHFOCUS(int row) { return set_current_row(row); }

bool TBBROWSER::ISVERTICALSCROLLBARNEEDED() {
  const long n = rows_source_ ? rows_source_->count() : 0;
  long scaled = n;
  scroll_scale_ = 1;
  if (n > 65535) {
    scroll_scale_ = (n - 1) / 65535 + ((n - 1) % 65535 != 0 ? 1 : 0);
    scaled = n / scroll_scale_;
  }
  const long visible = std::max<long>(0, (size().height - caption_height()) / row_height() / scroll_scale_);
  return visible < scaled;
}

gui::Grid::ScrollBar TBBROWSER::scroll_bar() {
  ScrollBar b;
  if (!rows_source_ || !server_) return b;
  ISVERTICALSCROLLBARNEEDED();
  const long n = rows_source_->count();
  b.scale = scroll_scale_;
  b.range = n / scroll_scale_;
  if (rows().empty()) return b;
  // Only a question: the server goes back to its record and nothing is
  // reported, so a renderer asking while it redraws is not asked to redraw.
  const std::int64_t here = server_->RECNO();
  following_ = false;
  if (rows_source_->go_to(top_position())) b.position = rows_source_->ordinal() / scroll_scale_;
  following_ = true;
  if (server_->RECNO() != here) server_->GOTO(here);
  return b;
}

bool TBBROWSER::scroll_to(long position) {
  if (!rows_source_ || !server_ || rows().empty()) return false;
  ISVERTICALSCROLLBARNEEDED();
  const long n = rows_source_->count();
  const long target = std::clamp<long>(position * scroll_scale_, 0, std::max(0L, n - 1));
  following_ = false;
  // Skip from the nearest known place: the top, the bottom or the rows shown.
  rows_source_->go_to(top_position());
  long here = rows_source_->ordinal();
  if (target < here / 2) {
    rows_source_->go_top();
    here = 0;
  } else if (target > here + (n - here) / 2) {
    rows_source_->go_bottom();
    here = n - 1;
  }
  rows_source_->skip(target - here);
  Usual pos = rows_source_->position();
  following_ = true;
  return go_to(pos);
}

// ---- the server and the grid ---------------------------------------------------------

void TBBROWSER::rows_changed() {
  gui::Grid::rows_changed();
  if (!following_ || !server_ || !source()) return;
  Usual pos = current_position();
  if (pos.is_number() && server_->RECNO() != pos.as_long()) server_->GOTO(pos.as_long());
}

bool TBBROWSER::FOLLOWSERVER() {
  if (!server_ || !source()) return false;
  const std::int64_t rec = server_->RECNO();
  if (server_->EOF_()) {
    // A new value typed into a lookup list stands on no record: the rows
    // stay, none of them current. Reading the rows moves the server; it
    // goes back past its end, where it was.
    refresh();
    clear_current_row();
    server_->GOTO(rec);
    return false;
  }
  const auto& shown = rows();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].position.is_number() && shown[i].position.as_long() == rec) {
      following_ = false;
      refresh();
      following_ = true;
      // refresh() may have topped the page up: look again.
      for (std::size_t j = 0; j < rows().size(); ++j)
        if (rows()[j].position.as_long() == rec) return set_current_row(static_cast<int>(j + 1));
    }
  }
  return go_to(Usual(static_cast<long long>(rec)));
}

std::int64_t TBBROWSER::TBITOPRECNO() const {
  Usual p = top_position();
  return p.is_number() ? p.as_long() : 0;
}

std::int64_t TBBROWSER::TBIBOTTOMRECNO() const {
  Usual p = bottom_position();
  return p.is_number() ? p.as_long() : 0;
}

std::int64_t TBBROWSER::TBIEOFRECNO() const {
  if (auto* d = dynamic_cast<data::DBFSERVER*>(server_.get())) return d->LASTREC() + 1;
  if (auto* a = dynamic_cast<BARRAYSERVER*>(server_.get())) return a->LASTREC() + 1;
  return 0;
}

// ---- the user moving and resizing columns ----------------------------------------------

bool TBBROWSER::move_column(std::size_t from, std::size_t to) {
  if (owner_is_form()) return false;
  if (!gui::Grid::move_column(from, to)) return false;
  save_after_user_change();
  return true;
}

bool TBBROWSER::resize_column(std::size_t pos, int width) {
  if (owner_is_form()) return false;
  if (!gui::Grid::resize_column(pos, width)) return false;
  if (TBDATACOLUMN* c = column_of(columns()[pos])) c->WIDTH(columns()[pos].width);
  save_after_user_change();
  return true;
}

void TBBROWSER::save_after_user_change() { COLUMNPOSWIDTHSAVE(false, static_cast<int>(NFCOLS)); }

// ---- editing a cell in place ------------------------------------------------------

namespace {

std::string_view trim_blanks(std::string_view t) {
  const std::size_t b = t.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return t.substr(b, t.find_last_not_of(' ') - b + 1);
}

// The reason a field spec gave for refusing a value.
std::string spec_message(const data::FIELDSPEC& spec) {
  const Usual& st = spec.STATUS();
  if (st.is_object())
    if (auto h = rt::ref_cast<data::HyperLabel>(st.as_object()))
      return h->description().empty() ? h->caption() : h->description();
  return "Invalid value";
}

}  // namespace

std::string TBBROWSER::cell_text_of_value(const data::FIELDSPEC& spec, const Usual& value) {
  const std::string& t = spec.VALTYPE();
  if (value.is_nil()) return {};
  if (value.is_number()) {
    std::string s = rt::str_number(value.as_double(), -1, static_cast<int>(std::max(0L, spec.DECIMALS())));
    return std::string(trim_blanks(s));
  }
  if (value.is_date()) return value.as_date().empty() ? std::string() : value.as_date().dtoc();
  if (value.is_logic()) return value.as_logic() ? "T" : "F";
  if (value.is_string()) {
    std::string s = value.str();
    if (t != "M")
      while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  return value.to_text();
}

std::optional<Usual> TBBROWSER::value_of_cell_text(data::FIELDSPEC& spec, std::string_view text,
                                                   std::string* message) {
  auto refuse = [&](std::string why) -> std::optional<Usual> {
    if (message) *message = std::move(why);
    return std::nullopt;
  };
  const std::string& t = spec.VALTYPE();
  const std::string_view bare = trim_blanks(text);
  Usual value;
  if (t == "N" || t == "F") {
    const std::string s(bare);
    double d = 0;
    if (!s.empty()) {
      char* end = nullptr;
      d = std::strtod(s.c_str(), &end);
      // Only a plain number, wholly: no hexadecimal, exponent or infinity.
      const bool plain = s.find_first_not_of("+-.0123456789") == std::string::npos;
      if (!plain || end != s.c_str() + s.size() || !std::isfinite(d)) {
        spec.PERFORMVALIDATIONS(Usual(s));  // says a number is required
        return refuse(spec_message(spec));
      }
    }
    const long dec = std::max(0L, spec.DECIMALS());
    if (dec > 0)
      value = Usual::number(d, static_cast<int>(spec.width()), static_cast<int>(dec));
    else if (d == std::floor(d) && std::fabs(d) < 9.0e15)
      value = Usual(static_cast<std::int64_t>(d));
    else
      value = Usual(d);
  } else if (t == "D") {
    rt::Date date;
    if (!bare.empty()) {
      date = rt::Date::ctod(bare);
      if (date.empty()) return refuse("Invalid date");
    }
    value = Usual(date);
  } else if (t == "L") {
    if (bare.size() > 1) return refuse("Type T or F");
    const char c = bare.empty() ? 'F' : static_cast<char>(std::toupper(static_cast<unsigned char>(bare[0])));
    if (c == 'T' || c == 'Y')
      value = Usual(true);
    else if (c == 'F' || c == 'N')
      value = Usual(false);
    else
      return refuse("Type T or F");
  } else {
    // A text is stored as typed; one longer than the field would lose its end.
    if (t != "M" && spec.width() > 0 && static_cast<long>(text.size()) > spec.width())
      return refuse("The text is longer than the field (" + std::to_string(spec.width()) + " characters)");
    value = Usual(std::string(text));
  }
  if (!spec.PERFORMVALIDATIONS(value)) return refuse(spec_message(spec));
  return value;
}

bool TBBROWSER::begin_cell_edit(int column) {
  TBDATACOLUMN* c = GETOPENCOLUMN(static_cast<std::size_t>(column));
  if (!c || current_row() < 1) return false;
  Ref<data::FIELDSPEC> spec = c->FIELDSPEC() ? c->FIELDSPEC() : c->FIELDSPECEXPLICIT();
  if (!spec) return false;
  CellEditor e;
  e.row = current_row();
  e.column = column;
  e.text = cell_text_of_value(*spec, c->VALUE());
  const std::string& t = spec->VALTYPE();
  e.type = t.empty() ? 'C' : (t == "F" ? 'N' : (t == "M" ? 'C' : t[0]));
  e.decimals = static_cast<int>(std::max(0L, spec->DECIMALS()));
  if (e.type == 'D')
    e.length = static_cast<int>(rt::Date::from_ymd(2000, 12, 31).dtoc().size());
  else if (e.type == 'L')
    e.length = 1;
  else if (t != "M")
    e.length = static_cast<int>(std::max(0L, spec->width()));
  e.picture = spec->PICTURE();
  e.alignment = model_alignment(*c);
  e.choices = c->value_list();
  return open_cell_editor(std::move(e));
}

bool TBBROWSER::finish_cell_edit(std::string_view text, bool accept) {
  if (!cell_editor().active) return false;
  Ref<TBBROWSER> keep(this);
  if (!accept) {
    if (cell_edit_end) cell_edit_end(Usual(), false);
    close_cell_editor();
    return false;
  }
  TBDATACOLUMN* c = GETOPENCOLUMN(static_cast<std::size_t>(cell_editor().column));
  Ref<data::FIELDSPEC> spec = c ? (c->FIELDSPEC() ? c->FIELDSPEC() : c->FIELDSPECEXPLICIT()) : Ref<data::FIELDSPEC>();
  if (!spec || !cell_edit_end) {
    close_cell_editor();
    return false;
  }
  if (const std::vector<std::string>& list = c->value_list(); !list.empty()) {
    const std::string typed = util::rtrim(text);
    if (std::none_of(list.begin(), list.end(), [&](const std::string& t) { return util::rtrim(t) == typed; })) {
      refuse_cell_text("Choose one of the list's entries");
      return false;
    }
  }
  std::string why;
  const std::optional<Usual> value = value_of_cell_text(*spec, text, &why);
  if (!value) {
    refuse_cell_text(why);
    return false;
  }
  if (cell_edit_end(*value, true)) return true;
  // Not stored (the record locked elsewhere, say, which has been reported):
  // the editor stays open with what was typed.
  refuse_cell_text("The value could not be saved");
  return false;
}

// ---- workbook export ------------------------------------------------------------------

namespace {

// The wait pointer over a window for the length of a scope.
class BusyPointer {
 public:
  explicit BusyPointer(Window* w) : w_(w) {
    if (w_ && gui::has_host()) gui::host().wait_pointer(w_, true);
  }
  ~BusyPointer() {
    if (w_ && gui::has_host()) gui::host().wait_pointer(w_, false);
  }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  Window* w_;
};

// A caption or footer as a sheet cell: nil none, a text as typed, an object
// the value of the first entry of its value list, another value as itself.
office::Cell cell_of_label(const Usual& v);

// A column's value on the current row as a sheet cell; nil and empty
// values (blank text, zero, false, the empty date) leave the cell empty.
office::Cell cell_of_value(const Usual& v, const TBDATACOLUMN& column) {
  if (v.is_nil() || v.empty()) return office::Cell::empty();
  if (v.is_string()) return office::cell_of_text(util::rtrim(v.str()));
  if (v.is_number()) {
    office::Cell c = office::Cell::number(v.as_double());
    if (column.VALTYPE() == "N") c.decimals = static_cast<int>(column.DECIMALS());
    return c;
  }
  if (v.is_date()) {
    const rt::Date d = v.as_date();
    return office::Cell::date(d.year(), d.month(), d.day());
  }
  if (v.is_logic()) return office::Cell::boolean(v.as_logic());
  return cell_of_label(v);
}

office::Cell cell_of_label(const Usual& v) {
  if (v.is_nil()) return office::Cell::empty();
  if (v.is_string()) return office::cell_of_text(v.str());
  if (v.is_object() && v.as_object()->has_access(Symbol("VALUELIST"))) {
    const Usual list = v.as_object()->get(Symbol("VALUELIST"));
    if (list.is_array() && !list.as_array().empty()) {
      const Usual first = list.as_array()[1];
      if (first.is_object() && first.as_object()->has_access(Symbol("VALUE")))
        return cell_of_label(first.as_object()->get(Symbol("VALUE")));
      return cell_of_label(first);
    }
    return office::Cell::empty();
  }
  if (v.is_number()) return office::Cell::number(v.as_double());
  return office::cell_of_text(text_of_value(v));
}

bool answers_true(const Usual& v) { return v.is_logic() && v.as_logic(); }

}  // namespace

bool TBBROWSER::BBEXPORTXL(const rt::Usual& file, const rt::Usual& row_rule, const rt::Usual& row_text,
                           const rt::Usual& heading) {
  Ref<TBBROWSER> keep(this);
  const std::string name = file.is_string() && !util::trim(file.str()).empty() ? util::trim(file.str())
                                                                                : std::string("TEST1.xls");
  const std::string path = util::data_path(util::DEFAULTDIR(name, std::nullopt, "xls"));
  const bool with_heading = heading.is_logic() && heading.as_logic();
  const Usual owner_arg = owner() ? Usual(Ref<rt::Object>(owner())) : Usual();
  const Usual server_arg = server_ ? Usual(Ref<rt::Object>(server_)) : Usual();

  office::Workbook book(path);
  if (!book.ok()) {
    util::error_box(book.error());
    return false;
  }
  std::vector<TBDATACOLUMN*> columns = COLUMNOPENLIST();
  std::uint32_t row = 0;
  {
    BusyPointer busy(owner());
    // The grid neither repaints nor follows the server while it walks.
    util::NotificationPause quiet(server_.get());
    std::vector<office::Cell> cells;
    auto put = [&](std::uint32_t r) {
      if (!book.write_row(r, cells)) throw std::runtime_error(book.error());
    };
    try {
      if (with_heading) {
        cells.clear();
        for (TBDATACOLUMN* c : columns) cells.push_back(office::cell_of_text(c->CAPTIONASTEXT()));
        put(0);
        row = 1;
      }
      if (server_ && server_->GOTOP()) {
        while (!server_->EOF_()) {
          ++row;
          cells.clear();
          if (!row_rule.is_block() || answers_true(row_rule.eval({server_arg, owner_arg}))) {
            for (TBDATACOLUMN* c : columns) cells.push_back(cell_of_value(c->VALUE(), *c));
          } else {
            const Usual text = row_text.is_block() ? row_text.eval({server_arg, owner_arg}) : Usual(true);
            cells.push_back(office::cell_of_text(text_of_value(text)));
          }
          put(row - 1);
          // A server that cannot move past its last row ends the walk.
          const std::int64_t at = server_->RECNO();
          server_->SKIP(1);
          if (!server_->EOF_() && server_->RECNO() == at) break;
        }
      }
      row += 2;
      cells.clear();
      for (TBDATACOLUMN* c : columns) cells.push_back(cell_of_label(c->FOOTER));
      put(row - 1);
    } catch (const std::runtime_error& e) {
      if (server_) server_->GOTOP();
      quiet.end();
      FOLLOWSERVER();
      util::error_box(e.what());
      return false;
    }
    if (server_) server_->GOTOP();
  }
  FOLLOWSERVER();
  if (!book.finish()) {
    util::error_box(book.error());
    return false;
  }
  if (gui::has_host() && !gui::host().open_document(path) && grid_services().status_message)
    grid_services().status_message("Saved as " + path + "; no spreadsheet program could show it", 0);
  return true;
}

void TBBROWSER::TBBROWSERPRINT(const rt::Usual& owner_window, const rt::Usual& caption) {
  Ref<TBBROWSER> keep(this);
  if (!grid_services().browser_print) {
    util::info_box("Print", "This list can not be printed in this version.");
    return;
  }
  grid_services().browser_print(*this, owner_window, caption);
}

}  // namespace quim::ui
