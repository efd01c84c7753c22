#include "report/fmtdoc/createdefault.h"

#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "report/fmtdoc/fmtconvert.h"
#include "report/formats/format.h"
#include "util/formats.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/server_guards.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::report::fmtdoc {

using rt::Symbol;
using rt::Usual;

namespace {

TextFormatImporter& importer() {
  static TextFormatImporter fn;
  return fn;
}

void status(std::string_view text) {
  if (util::StatusWindow* s = util::shell_status()) s->status_message(text, 1);
}

using util::trim;

std::string padl_id(long id) {
  std::string s = std::to_string(id);
  if (s.size() < 3) s.insert(0, 3 - s.size(), '0');
  return s;
}

}  // namespace

bool ISDBFFILE(std::string_view file) { return util::ISDBFFILE(file); }

TextFormatImporter set_text_format_importer(TextFormatImporter fn) {
  TextFormatImporter old = std::move(importer());
  importer() = std::move(fn);
  return old;
}

std::string legacy_format_file(std::string_view description) {
  const std::string d = trim(description);
  return d.empty() ? std::string() : util::DEFAULTDIR(d);
}

DefaultFormat CREATEDEFAULTFMTVX(long format_id, std::string_view type, std::string_view description,
                                 const Usual& create_data) {
  rt::Ref<util::TableServer> server;
  std::string why;
  try {
    server = util::open_table_class(Symbol("FORMAT"));
  } catch (const rt::RuntimeError& e) {
    why = "\r\n" + e.info().summary();
  }
  auto* table = dynamic_cast<formats::FORMAT*>(server.get());
  if (table == nullptr) {
    util::error_box("The print-format table could not be opened; format " + padl_id(format_id) +
                    " is left as it is." + why);
    return DefaultFormat::NotCreated;
  }
  util::CloseOnExit closing(server);
  table->SETORDER(Usual("FMT_MST"));
  if (table->ISFORMATEXIST(format_id)) return DefaultFormat::Existing;

  const std::string legacy = legacy_format_file(description);
  if (!legacy.empty() && os::exists_ci(os::native_path(legacy))) {
    if (ISDBFFILE(legacy)) return DefaultFormat::TableFileLeft;
    if (util::yes_no_box("Import Format", "Do You want to Import Format\r\n from existing Text File")) {
      if (importer()) {
        status("Import Format");
        const bool done = importer()(type, format_id, legacy, true);
        status("");
        return done ? DefaultFormat::Imported : DefaultFormat::NotCreated;
      }
      // Without the text import the format gets its default lines.
    }
  }
  status("Creating Format");
  table->SEEK(Usual(padl_id(format_id)));
  const bool created = table->CREATEFMT(create_data);
  status("");
  return created ? DefaultFormat::Created : DefaultFormat::NotCreated;
}

namespace {
Usual fn_createdefaultfmtvx(std::span<Usual> a) {
  const Usual& id = rt::arg(a, 0);
  CREATEDEFAULTFMTVX(id.is_number() ? static_cast<long>(id.as_long()) : 0, rt::text_or_empty(rt::arg(a, 1)),
                     rt::text_or_empty(rt::arg(a, 2)), rt::arg(a, 3));
  return Usual(true);
}
}  // namespace

void register_createdefault_functions() {
  // The offered import reads the text file into the format's blocks.
  if (!importer())
    importer() = [](std::string_view type, long format_id, const std::string& file, bool ask) {
      return import_text_format(type, format_id, file, ask, "W").outcome == TextImport::Stored;
    };
  // It writes the format table: program text only.
  rt::register_function("CREATEDEFAULTFMTVX", 3, 4, fn_createdefaultfmtvx, rt::Trust::Program);
}

}  // namespace quim::report::fmtdoc
