// Table state, company list and access functions.
//
// Free functions that open a table server in a known state and put it back
// afterwards (OPENIT / CLOSEIT), fill a list control with the companies of
// the company list, read one company's folder and year, ask for a password,
// tell whether a menu item is locked for the current user, create the main
// menu of the active data source, and build the access code of the day.
//
// This header also holds `TableServer`, the few table-server operations the
// utility library needs (here, in seqno.h, formats.h and savedparams.h). The
// table servers of the data layer implement it; until they exist, tests use
// an in-memory fake. `Services` is the seam to layers above this library
// (the shell window, the global constants, the password dialog): they fill
// it at start, and each function says what it does while a service is unset.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/runtime/record.h"
#include "platform/runtime/usual.h"

namespace quim::util {

// The operations of a data server used by the utility library, under the
// data-server API's own names: SUSPENDNOTIFICATION / RESETNOTIFICATION,
// INDEXORD / SETORDER (by tag name or number, 0 record order), RECNO, GOTO,
// GOTOP, GOBOTTOM, SKIP, SEEK, EOF_, BOF, FIELDGET and CLOSE as their xBase
// namesakes; filter_text / set_filter the filter as text (DBFILTER /
// SETFILTER, "" clears). Navigation follows xBase: SKIP(-1) from the
// end-of-file position lands on the last record, SKIP(-1) from the first
// record sets BOF and stays there, a failed SEEK lands at end of file unless
// soft. Servers are reference counted run-time objects: hold them in a Ref
// (make_ref), never on the stack.
class TableServer : public rt::Object {
 public:
  virtual bool SUSPENDNOTIFICATION() = 0;
  virtual bool RESETNOTIFICATION() = 0;

  virtual std::string filter_text() const = 0;
  virtual void set_filter(std::string_view text) = 0;

  virtual int INDEXORD() const = 0;
  virtual bool SETORDER(const rt::Usual& order, const rt::Usual& file = {}) = 0;

  virtual std::int64_t RECNO() const = 0;
  virtual bool GOTO(std::int64_t recno) = 0;
  virtual bool GOTOP() = 0;
  virtual bool GOBOTTOM() = 0;
  virtual bool SKIP(std::int64_t n = 1) = 0;
  virtual bool SEEK(const rt::Usual& key, const rt::Usual& soft = {}, bool last = false) = 0;
  virtual bool EOF_() const = 0;
  virtual bool BOF() const = 0;

  virtual rt::Usual FIELDGET(const rt::Usual& field) = 0;
  // Writing operations; each takes and releases the record lock it needs and
  // returns false (having reported) when it could not. write_field is not
  // FIELDPUT: it locks the record, writes the one field and commits it.
  virtual bool write_field(rt::Symbol field, const rt::Usual& value) = 0;
  virtual bool append() = 0;
  virtual bool delete_record() = 0;

  virtual bool CLOSE() = 0;

  // Servers related to this one as children (selective relations).
  virtual std::vector<rt::Ref<TableServer>> related_children() { return {}; }
  // The record that stored expressions evaluated on this server read; null
  // when the server offers none.
  virtual rt::RecordSource* record_source() { return nullptr; }
};

// The server held by a run-time value, or null.
TableServer* as_table_server(const rt::Usual& v);

// A list control filled with rows of (shown text, value).
class ListControl {
 public:
  virtual ~ListControl() = default;
  virtual void fill_rows(const std::vector<std::pair<std::string, rt::Usual>>& rows) = 0;
};

// Services that layers above this library provide.
struct Services {
  // Opens a table server of a table class (a class derived from DBSERVER).
  // Unset: the class is created by name through the run time's classes.
  std::function<rt::Ref<TableServer>(rt::Symbol class_name)> open_table;
  // Opens the company list of the program folder. Unset: open_table(COMPANY).
  std::function<rt::Ref<TableServer>()> open_company_table;
  // The program folder (the application identity's EXECUTABLEDIR).
  std::function<std::string()> program_folder;
  // The current user's code (CUSERCODE of the global constants).
  std::function<std::string()> user_code;
  // The locked menu ids of a user (the shell's GETURMENUTABLE and the
  // table's GETMENUID): an array of entries whose first element is an id.
  std::function<rt::Array(std::string_view user)> locked_menu_ids;
  // The main-menu class of the application identity (SYMMAINMENU).
  std::function<rt::Symbol()> main_menu_class;
  // The password dialog (PASSWORDDIALOG), shown modally over the owner: 1
  // when the entry matched the first password, 2 the second, 0 when the user
  // quit.
  std::function<int(std::string_view first, std::string_view second, const rt::Usual& owner,
                    std::string_view caption)>
      password_dialog;
  // Opens the user-parameter table "URFILE.DBF" in the order UR_CN (the
  // shell's GETURFILETABLE).
  std::function<rt::Ref<TableServer>()> open_user_param_table;
};

Services& services();

// Opens a table class as a server: services().open_table when set, else the
// class of that name when it is DBSERVER or derives from it. Null otherwise.
rt::Ref<TableServer> open_table_class(rt::Symbol class_name);

// A file name completed with the default folder when it names no folder.
std::string in_default_dir(std::string_view name);
// The existing file at that path, its name matched without regard to letter
// case when no file has the exact name; nothing when there is none.
std::optional<std::string> find_file(std::string_view path);

// OPENIT: server_or_class is an open TableServer or the symbol of a table
// class. state receives {created, order, recno, filter}. Nil order, filter
// or record are "not given". Returns null (after "Server Not Defined") when
// the symbol names no table class.
rt::Ref<TableServer> OPENIT(const rt::Usual& server_or_class, const rt::Usual& order,
                            const rt::Usual& filter, const rt::Usual& record, rt::Usual& state);
// CLOSEIT: puts back the state of a caller's server, or closes it.
bool CLOSEIT(TableServer& server, const rt::Usual& state = rt::Usual());

// FILLUSINGCOMPANY: value_block (server -> value) defaults to COISNO,
// select_block (server -> logical) to every company.
bool FILLUSINGCOMPANY(ListControl& control, const rt::Usual& value_block = rt::Usual(),
                      bool blank_row = false, const rt::Usual& select_block = rt::Usual());
// The shown text of one company row: CONAME, a blank, the two years.
std::string company_row_text(const rt::Usual& name, const rt::Usual& start, const rt::Usual& end);

// SETCOMPANY: folder, start and end receive CODIR, COSTARTDT and COENDDT of
// the company (blank values when it is not in the list).
bool SETCOMPANY(const rt::Usual& company_no, rt::Usual& folder, rt::Usual& start, rt::Usual& end);

// GETPWD: the password the entry matched, or 8 blanks.
std::string GETPWD(std::string_view first, std::string_view second = "        ",
                   const rt::Usual& owner = rt::Usual(), std::string_view caption = "");

// CHECKMENUFORLOCK: the menu id padded to 5 digits is in the user's list.
bool CHECKMENUFORLOCK(std::int64_t menu_item);
// The padded id ("00042").
std::string menu_lock_id(std::int64_t menu_item);

// GETMAINMENU: a new object of the identity's main-menu class (null when none).
rt::Ref<rt::Object> GETMAINMENU();

// DATELOCKPASSWORD: one capital letter and four digits, fixed for a day:
// the keyed hash (HMAC-SHA256) of DTOS(day) under the installation's
// maintenance key (quim::os::maintenance_key, made on first need), so the
// code cannot be worked out from the date. When the key can be neither read
// nor made, an error box says why and the code is keyed with a random key
// of this run only, which no one can know: the utilities stay locked.
std::string DATELOCKPASSWORD();
std::string DATELOCKPASSWORD(rt::Date day);
// The code of a day under a given key (raw bytes).
std::string date_lock_code(std::string_view key, rt::Date day);

void register_tablestate_functions();

}  // namespace quim::util
