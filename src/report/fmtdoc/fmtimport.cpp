#include "report/fmtdoc/fmtimport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "data/dbfcheck.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/os/files.h"
#include "platform/runtime/symbol.h"
#include "report/fmtdoc/fmtconvert.h"
#include "report/formats/format.h"
#include "ui/controls/lookupedit.h"
#include "util/formats.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::report::fmtdoc {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr const char* kTitle = "Import Format";
constexpr const char* kImporting = "Importing Files...........";

std::string text_of(const Usual& v) { return v.is_string() ? v.str() : std::string(); }
long number_of(const Usual& v) { return static_cast<long>(rt::number_or_zero(v)); }

void status(std::string_view text) {
  if (util::StatusWindow* s = util::shell_status()) s->status_message(text, 1);
}

// A key part as the exchange file's order writes it: PadL(n,3,'0').
std::string padl3(long n) {
  std::string s = std::to_string(n);
  while (s.size() < 3) s.insert(s.begin(), '0');
  return s;
}

struct ExchangeRow {
  std::string key;
  std::string type, block, text;
  long id = 0, line = 0;
};

Usual spec_of(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

}  // namespace

// ---------------------------------------------------------------- the exchange table

Array exchange_format_lines(std::string_view file, std::string* type, long* source_id, std::string* failure) {
  Array blocks;
  auto fail = [&](std::string why) {
    if (failure) *failure = std::move(why);
    return Array();
  };
  auto source = rt::make_ref<data::DBFSERVER>();
  data::InitArgs a;
  a.file = Usual(os::resolve_path_ci(os::native_path(util::trim(file))));
  a.open_mode = Usual(false);
  try {
    source->INIT(a);
  } catch (const rt::RuntimeError& e) {
    return fail(std::string("Can not open file ") + util::trim(file) + "\r\n" + e.what());
  }
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> ex(source, how);
  if (!ex) return fail("Can not open file " + util::trim(file) + "\r\n" + ex.failure());
  // The structure must be the format table's.
  {
    formats::FORMAT declared;
    if (data::ISSTRUCTURECHANGED(declared, Usual(ex->DBSTRUCT()))) return fail("Invalid Import File");
  }
  std::vector<ExchangeRow> rows;
  for (ex->GOTOP(); !ex->EOF_(); ex->SKIP()) {
    if (ex->DELETED()) continue;
    ExchangeRow r;
    r.type = util::trim(text_of(ex->FIELDGET(Usual("FMTSR"))));
    r.id = number_of(ex->FIELDGET(Usual("FMTID")));
    r.block = util::rtrim(text_of(ex->FIELDGET(Usual("FMTBLOCK"))));
    r.line = number_of(ex->FIELDGET(Usual("FMTLINENO")));
    r.text = text_of(ex->FIELDGET(Usual("FMTLINE")));
    std::string padded_block = rt::upper_ascii(r.block);
    padded_block.resize(40, ' ');
    r.key = padl3(r.id) + padded_block + padl3(r.line);
    rows.push_back(std::move(r));
  }
  if (rows.empty()) return fail("Invalid Import File\r\nThe file holds no format lines.");
  // Rows of equal key keep their record order: the pieces of one line.
  std::stable_sort(rows.begin(), rows.end(), [](const ExchangeRow& x, const ExchangeRow& y) { return x.key < y.key; });
  const long id = rows.front().id;
  if (type) *type = rows.front().type;
  if (source_id) *source_id = id;
  std::string current_block;
  Array lines;
  long current_line = -2;
  std::string text;
  auto end_line = [&] {
    if (current_line >= 0) lines.add(Usual(Array{Usual(current_line), Usual(util::rtrim(text))}));
    current_line = -2;
    text.clear();
  };
  auto end_block = [&] {
    end_line();
    if (!current_block.empty()) blocks.add(Usual(Array{Usual(current_block), Usual(lines)}));
    current_block.clear();
    lines = Array();
  };
  for (const ExchangeRow& r : rows) {
    if (r.id != id || r.line == -1) continue;
    if (rt::upper_ascii(r.block) != rt::upper_ascii(current_block)) {
      end_block();
      current_block = r.block;
    }
    if (r.line != current_line) {
      end_line();
      current_line = r.line;
    }
    text += r.text;
  }
  end_block();
  if (blocks.empty()) return fail("Invalid Import File\r\nThe file holds no format lines.");
  return blocks;
}

TableImportResult import_table_format(std::string_view file, std::string_view type, long format_id) {
  TableImportResult r;
  std::string failure, source_type;
  const Array blocks = exchange_format_lines(file, &source_type, &r.source_id, &failure);
  if (blocks.empty()) {
    r.outcome = failure.rfind("Invalid Import File", 0) == 0 ? TableImport::Invalid : TableImport::Unreadable;
    r.message = failure;
    util::error_box(r.message);
    return r;
  }
  if (std::string bad = untrusted_statement(blocks); !bad.empty()) {
    r.outcome = TableImport::Refused;
    r.message = "Not Imported " + util::trim(file) + "\r\n" + bad;
    util::error_box(r.message);
    return r;
  }
  bool exists = false;
  {
    data::OpenedTable<formats::FORMAT> local(
        rt::ref_cast<formats::FORMAT>(data::create_table(Symbol("FORMAT"), data::unopened())), {});
    if (local) exists = local->ISFORMATEXIST(format_id);
  }
  if (exists && !util::yes_no_box(kTitle, "Format allready exist\r\nDo you want to overwrite it")) {
    r.outcome = TableImport::Declined;
    return r;
  }
  status(kImporting);
  if (!formats::UPDATEFORMAT(type, format_id, blocks, false)) {
    r.outcome = TableImport::Declined;
    return r;
  }
  r.outcome = TableImport::Stored;
  return r;
}

bool find_format_by_description(std::string_view description, std::string* type, long* format_id) {
  const std::string want = rt::upper_ascii(util::trim(description));
  if (want.empty()) return false;
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.optional = true;
  how.quiet = true;
  data::OpenedTable<formats::FORMAT> t(
      rt::ref_cast<formats::FORMAT>(data::create_table(Symbol("FORMAT"), data::unopened())), how);
  if (!t) return false;
  for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
    if (number_of(t->FIELDGET(Usual("FMTLINENO"))) != -1) continue;
    if (rt::upper_ascii(util::trim(text_of(t->FIELDGET(Usual("FMTBLOCK"))))) != want) continue;
    if (type) *type = util::trim(text_of(t->FIELDGET(Usual("FMTSR"))));
    if (format_id) *format_id = number_of(t->FIELDGET(Usual("FMTID")));
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- the window

namespace {

class ImportCallbacks : public rt::Object {
 public:
  explicit ImportCallbacks(IMPORTFORMAT* w) : w_(w) {}
  static const rt::ClassInfo& klass() {
    using Args = std::span<const Usual>;
    static const rt::ClassInfo c =
        rt::ClassInfo("IMPORTFORMATCALLBACKS")
            .method("UPDATEPARAM",
                    [](rt::Object& o, Args) {
                      IMPORTFORMAT* w = static_cast<ImportCallbacks&>(o).w_;
                      return Usual(w ? w->IMPORTNOW() : true);
                    })
            .method("TBSLEVALID_MFMTDESC", [](rt::Object& o, Args a) {
              IMPORTFORMAT* w = static_cast<ImportCallbacks&>(o).w_;
              return Usual(w ? w->TBSLEVALID_MFMTDESC(rt::arg(a, 1)) : true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void forget() { w_ = nullptr; }

 private:
  IMPORTFORMAT* w_;
};

}  // namespace

IMPORTFORMAT::IMPORTFORMAT() = default;
IMPORTFORMAT::~IMPORTFORMAT() {
  if (auto* cb = dynamic_cast<ImportCallbacks*>(callbacks_.get())) cb->forget();
}

std::string IMPORTFORMAT::field_text(const char* name) const {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol(name)))) return util::rtrim(text_of(f->VALUE()));
  return util::rtrim(text_of(GETPARAMVALUE(Symbol(name))));
}

void IMPORTFORMAT::SHOW() {
  Ref<IMPORTFORMAT> keep(this);
  if (GETCONTROL(Symbol("MFILENAME"))) {
    ui::PARAMETERDATAWINDOW::SHOW();
    return;
  }
  const Usual edit(Symbol("TBSINGLELINEEDIT")), radio(Symbol("TBRADIOBUTTON"));
  const Usual logic = spec_of(rt::make_ref<data::LOGICALFS>());
  ADDPARAM(1, 2, "Import From", 12, Symbol("MFILENAME"), 35, Usual(MFILENAME), spec_of(rt::make_ref<data::CHARACTER80>()),
           edit, {}, {}, {}, Usual(Symbol("TBFILEOPENDIALOGSLE")));
  // The format list's look-up field; a plain field names the format by its
  // description where the list is not part of the program.
  const bool lookup = rt::find_class(Symbol(lookup_class_)) != nullptr;
  ADDPARAM(2, 2, "Import As", 12, Symbol("MFMTDESC"), 35, Usual(MFMTDESC), spec_of(rt::make_ref<data::CHARACTER40>()),
           edit, {}, {}, {}, lookup ? Usual(Symbol(lookup_class_)) : Usual());
  ADDPARAM(4, 2, "DOS", 7, Symbol("MDOSFORMAT"), 1, Usual(false), logic, radio);
  ADDPARAM(4, 11, "Windows", 10, Symbol("MWINFORMAT"), 1, Usual(true), logic, radio);
  ADDPARAM(3, 1, "Import From", 5, Symbol("MFORMATTYPE"), 20, Usual(MFORMATTYPE),
           spec_of(rt::make_ref<data::CHARACTER1>()), Symbol("TBRADIOBUTTONGROUP"), Usual(Array{"D", "W"}), Usual(1L));
  callbacks_ = rt::make_ref<ImportCallbacks>(this);
  DRAWPARAM(Usual(kTitle), Usual(Array{Usual(0L), Usual(0L)}), Usual(callbacks_), Usual(true), {}, {}, Usual(true));
  if (destroyed()) return;
  if (auto* l = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(Symbol("MFMTDESC")))) l->CREATETABLE();
  STARTEDITCHANGE();
  LASTCONTROLOK(true);
  ui::PARAMETERDATAWINDOW::SHOW();
}

bool IMPORTFORMAT::TBSLEVALID_MFMTDESC(const Usual& field) {
  rt::Ref<rt::Object> server;
  if (field.is_object())
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(field.as_object().get())) server = f->TBSERVER;
  if (auto* s = dynamic_cast<formats::FORMAT*>(server.get()); s && s->USED() && !s->EOF_()) {
    MFMTSR = util::trim(text_of(s->FIELDGET(Usual("FMTSR"))));
    MFMTID = number_of(s->FIELDGET(Usual("FMTID")));
    MFMTDESC = util::rtrim(text_of(s->FIELDGET(Usual("FMTBLOCK"))));
    BLOCKSARRAY = s->GETFMTBLOCKS();
  }
  return true;
}

bool IMPORTFORMAT::IMPORTNOW() {
  Ref<IMPORTFORMAT> keep(this);
  MFILENAME = util::trim(text_of(GETPARAMVALUE(Symbol("MFILENAME"))));
  const std::string description = field_text("MFMTDESC");
  const Usual kind = GETPARAMVALUE(Symbol("MFORMATTYPE"));
  MFORMATTYPE = kind.is_string() && util::trim(kind.str()) == "D" ? "D" : "W";
  if (MFILENAME.empty()) {
    util::error_box("Please Specify Import Path");
    return false;
  }
  if (util::trim(description).empty()) {
    util::error_box("Please Specify Format Description");
    return false;
  }
  if (!os::exists_ci(os::native_path(MFILENAME))) {
    util::error_box("File not Exist");
    return false;
  }
  // A description typed rather than picked is found by its text.
  if (MFMTID == 0 || rt::upper_ascii(util::trim(MFMTDESC)) != rt::upper_ascii(util::trim(description))) {
    MFMTID = 0;
    if (!find_format_by_description(description, &MFMTSR, &MFMTID)) {
      util::error_box("Format " + util::trim(description) + " not Found");
      return false;
    }
    MFMTDESC = description;
  }
  bool stored = false;
  if (util::ISDBFFILE(MFILENAME)) {
    stored = import_table_format(MFILENAME, MFMTSR, MFMTID).outcome == TableImport::Stored;
  } else {
    status(kImporting);
    const TextImport done = import_text_format(MFMTSR, MFMTID, MFILENAME, true, MFORMATTYPE).outcome;
    stored = done == TextImport::Stored;
    if (done == TextImport::OnlyComments)
      util::error_box("Not Imported " + MFILENAME + "\r\nThe file holds only comment lines.");
  }
  status("");
  // Nothing stored (each way has said why): the window stays open with
  // what the user entered.
  if (!stored) return false;
  util::info_box("Information", "Completed");
  return true;
}

void IMPORTFORMAT::DESTROY() {
  Ref<IMPORTFORMAT> keep(this);
  ui::PARAMETERDATAWINDOW::DESTROY();
  if (auto* cb = dynamic_cast<ImportCallbacks*>(callbacks_.get())) cb->forget();
}

const rt::ClassInfo& IMPORTFORMAT::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> IMPORTFORMAT& { return static_cast<IMPORTFORMAT&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("IMPORTFORMAT", &ui::PARAMETERDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<IMPORTFORMAT>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args) {
                    self(o).SHOW();
                    return Usual(true);
                  })
          .method("PUSHOKBUTTON", [self](rt::Object& o, Args) { return Usual(self(o).PUSHOKBUTTON()); })
          .access("MFMTID", [self](rt::Object& o) { return Usual(self(o).MFMTID); })
          .access("MFMTSR", [self](rt::Object& o) { return Usual(self(o).MFMTSR); });
  return c;
}

void register_format_import() { rt::register_class(IMPORTFORMAT::klass()); }

}  // namespace quim::report::fmtdoc
