#include "company/company.h"

#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "util/paths.h"
#include "util/scramble.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::company {

using data::DBFSERVER;
using rt::Array;
using rt::make_ref;
using rt::Symbol;
using rt::Usual;

namespace {

// The application identity through the global constants object; empty
// while either is missing.
rt::Ref<rt::Object> app_identity() {
  if (!settings::has_globalconst()) return {};
  rt::Object& g = settings::globalconst();
  if (!g.has_access(Symbol("APPID"))) return {};
  Usual id = g.get(Symbol("APPID"));
  return id.is_object() ? id.as_object() : rt::Ref<rt::Object>();
}

bool is_sep(char c) { return c == '\\' || c == '/'; }

template <class Spec>
Usual row(const char* name) {
  return Usual(Array{Symbol(name), name, Usual(rt::Ref<rt::Object>(make_ref<Spec>()))});
}

Usual date_row(const char* name) {
  return Usual(Array{Symbol(name), name, Usual(rt::Ref<rt::Object>(make_ref<data::DATEFS>()))});
}

}  // namespace

bool filter_company() {
  rt::Ref<rt::Object> id = app_identity();
  if (!id || !id->has_access(Symbol("FILTERCOMPANY"))) return true;
  Usual v = id->get(Symbol("FILTERCOMPANY"));
  return !v.is_logic() || v.as_logic();
}

std::string program_folder() {
  rt::Ref<rt::Object> id = app_identity();
  if (id && id->has_access(Symbol("EXECUTABLEDIR"))) {
    Usual v = id->get(Symbol("EXECUTABLEDIR"));
    if (v.is_string() && !util::trim(v.as_string()).empty()) return v.str();
  }
  return util::program_dir();
}

void install_company_services() {
  util::services().open_company_table = [] {
    return rt::Ref<util::TableServer>(data::open_table<COMPANY>());
  };
  util::services().program_folder = [] { return program_folder(); };
}

// ============================================================ the table

const rt::ClassInfo& COMPANY::klass() {
  static const rt::ClassInfo c =
      data::table_class<COMPANY>("COMPANY").method("SETFILTER", [](rt::Object& o, std::span<const Usual> a) {
        auto& s = static_cast<COMPANY&>(o);
        return Usual(s.SETFILTER(a.size() > 0 ? a[0] : Usual(), a.size() > 1 ? a[1] : Usual()));
      });
  return c;
}

Array COMPANY::FIELDDESC() const {
  using namespace data;
  return Array{row<CHARACTER5>("COISNO"),       row<CHARACTER40>("CONAME"),     row<CHARACTER10>("CODIR"),
               row<CHARACTER80>("COADDRESS"),   row<CHARACTER136>("COADDRESS1"), row<CHARACTER136>("COADDRESS2"),
               row<CHARACTER20>("COSTATION"),   row<CHARACTER20>("COPHONE1"),   row<CHARACTER20>("COPHONE2"),
               row<CHARACTER20>("CORESPHONE"),  row<CHARACTER20>("COMOBILE"),   row<CHARACTER20>("COSTATE"),
               row<CHARACTER20>("COCOUNTRY"),   row<CHARACTER10>("COPIN"),      row<CHARACTER20>("COTELEX"),
               row<CHARACTER20>("COFAX"),       row<CHARACTER50>("COEMAIL"),    row<CHARACTER20>("COSIGNAUTH"),
               date_row("COSTARTDT"),           date_row("COENDDT"),            row<CHARACTER8>("COPASSWORD"),
               row<CHARACTER8>("COSUPERPWD"),   row<CHARACTER20>("CORSTNO"),    date_row("CORSTDATE"),
               row<CHARACTER20>("COCSTNO"),     date_row("COCSTDATE"),          row<CHARACTER20>("COLICNO"),
               row<CHARACTER20>("COLICNO2"),    date_row("COLICDATE"),          row<CHARACTER10>("COPANNO"),
               row<CHARACTER10>("COTDSACNO"),   row<CHARACTER30>("COSTREGNO"),  row<CHARACTER50>("COFOODLIC")};
}

Array COMPANY::INDEXLIST() const {
  auto tag = [](const char* name, const char* key_text, const char* key) {
    return Usual(Array{name, true, true, key_text, "", data::key_block(key)});
  };
  return Array{Usual(Array{"COMPANY.CDX", "",
                           Usual(Array{tag("CO_NM", "UPPER(CONAME)", "UPPER(CONAME)"),
                                       tag("CO_SR", "COISNO       ", "COISNO")})})};
}

void COMPANY::PREINIT(const Usual& arg) {
  CDBFNAME = "COMPANY.DBF";
  UDBFDRIVER = Usual("DBFCDX");
  if (!folder_given_) {
    std::string dir = program_folder();
    if (!dir.empty() && !is_sep(dir.back())) dir += '\\';
    CDBFFOLDER = dir;
  }
  DBFSERVER::PREINIT(arg);
}

DBFSERVER& COMPANY::INIT(const data::InitArgs& args) {
  const bool named_folder = args.file.is_string() && args.file.as_string().find_first_of("\\/") != std::string_view::npos;
  const bool folder_arg = args.folder.is_string() && !util::trim(args.folder.as_string()).empty();
  folder_given_ = named_folder || folder_arg;
  DBFSERVER::INIT(args);
  if (USED() && filter_company()) SETFILTER(Usual(), Usual(std::string(kHiddenCompanyFilter)));
  return *this;
}

bool COMPANY::SETFILTER(const Usual& block_or_text, const Usual& text) {
  const bool first_text = block_or_text.is_string() && !block_or_text.as_string().empty();
  const bool first_empty = block_or_text.is_nil() || (block_or_text.is_string() && block_or_text.as_string().empty());
  const bool second_text = text.is_string() && !text.as_string().empty();
  const bool second_empty = text.is_nil() || (text.is_string() && text.as_string().empty());
  if (USED() && !util::trim(FILTER()).empty() && filter_company()) {
    auto joined = [](std::string_view f) {
      return Usual("(" + std::string(f) + ") .and.  " + std::string(kHiddenCompanyFilter));
    };
    if (first_text && second_empty) return DBFSERVER::SETFILTER(joined(block_or_text.as_string()), text);
    if (second_text && first_empty) return DBFSERVER::SETFILTER(block_or_text, joined(text.as_string()));
  }
  return DBFSERVER::SETFILTER(block_or_text, text);
}

void COMPANY::set_filter(std::string_view text) {
  if (util::trim(text).empty())
    CLEARFILTER();
  else
    SETFILTER(Usual(text));
}

// ============================================================ passwords

bool constant_time_equal(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() > b.size() ? a.size() : b.size();
  unsigned diff = a.size() == b.size() ? 0u : 1u;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned>(x ^ y);
  }
  return diff == 0;
}

void wipe(std::string& secret) {
  volatile char* p = secret.data();
  for (std::size_t i = 0; i < secret.size(); ++i) p[i] = 0;
  secret.clear();
}

namespace {

std::string normalised(std::string_view text) {
  std::string s = rt::upper_ascii(util::trim(text));
  if (s.size() > 8) s.resize(8);
  s.resize(8, ' ');
  return s;
}

}  // namespace

std::string stored_password(std::string_view typed) {
  std::string plain = normalised(typed);
  std::string stored = util::ENCRYPT(plain);
  wipe(plain);
  return stored;
}

std::string plain_password(std::string_view stored) {
  std::string plain = util::ENCRYPT(stored);
  plain.resize(8, ' ');
  return plain;
}

bool password_blank(std::string_view stored) {
  std::string plain = plain_password(stored);
  const bool blank = util::trim(plain).empty();
  wipe(plain);
  return blank;
}

bool password_matches(std::string_view stored, std::string_view typed) {
  std::string raw = plain_password(stored);
  std::string plain = normalised(raw);
  wipe(raw);
  std::string given = normalised(typed);
  // A typed text longer than the field can never be the password.
  const bool too_long = util::trim(typed).size() > 8;
  const bool same = constant_time_equal(plain, given);
  wipe(plain);
  wipe(given);
  return same && !too_long;
}

}  // namespace quim::company
