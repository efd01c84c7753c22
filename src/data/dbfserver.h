// Table servers: one class per data table.
//
// `DBFSERVER` is the base of every table class. A table class declares its
// fields (`FIELDDESC`) and its index tags (`INDEXLIST`) and perhaps sets
// `CDBFNAME` in `PREINIT`; the base derives the file name and folder, opens
// the file in the right share mode, binds each declared field spec to its
// field, opens the compound index, selects the starting order and stands on
// the first record. `PDBFSERVER` is the base of the tables kept once per
// principal company: their file names carry the current principal's
// one-character prefix ("2PRODUCT.DBF", "2PRODUCT.CDX").
//
//   class ATEST final : public DBFSERVER {
//    public:
//     static const rt::ClassInfo& klass();   // table_class<ATEST>("ATEST")
//     const rt::ClassInfo& class_info() const override { return klass(); }
//     rt::Array FIELDDESC() const override { return {rt::Array{rt::Symbol("ENTRYNO"), "ENTRYNO",
//                                                     rt::make_ref<NUMERIC6>(), "Entry No"}}; }
//     rt::Array INDEXLIST() const override { ... }
//   };
//   auto t = open_table<ATEST>();            // INIT with every argument left out
//
// A server is a run-time object: stored text reaches its operations by name
// ("GL:FIELDGET('GLDATE')", "oTbr:CUSTOMER:EOF"), and it is the
// `util::TableServer` the utility library's table functions work on.
//
// Promises:
//  - Expected failures are answers, not exceptions: an open refused because
//    another station holds the file leaves the server closed (USED false,
//    STATUS says why); a record lock that cannot be had gives false after
//    the waiting text and the logged box; a value that does not fit its field
//    is reported ("Invalid Value in <field> Field") and not written; an order
//    the table lacks is reported and gives false. Damaged files, bad
//    arguments and condition texts that do not compile raise the run time's
//    error.
//  - A write to a record of a shared table first takes the record's lock;
//    when the lock cannot be had nothing is written.
//  - Writes go to the current record's buffer; COMMIT, COMMITANDUNLOCK, a
//    move or CLOSE write it to the file with every index tag.
//  - While a RefusalWatch is open (an entry form saving its record), a
//    refused value is kept for the writer instead of shown, a text that
//    would be cut counts as refused, and the record is not committed.
#pragma once

#include <cstdint>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/fieldspec.h"
#include "platform/dbf/table.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "util/tablestate.h"

namespace quim::data {

class DBFSERVER;

// What the table servers need from the layers above them. The window layer
// and the start-up fill these in; each says what happens while it is unset.
struct ServerServices {
  // The current principal company's code, asked when no company constants
  // object is installed. Unset: "1" (plain file names).
  std::function<std::string()> principal;
  // The main window's status bar. Unset: the text is dropped.
  std::function<void(std::string_view)> status_text;
  // The wait between two attempts at a lock, for the time asked (a second
  // between record locks); the window layer keeps its windows painted
  // meanwhile. Unset: the time is slept.
  std::function<void(std::chrono::milliseconds)> lock_pause;
  // Appends a line to the program's error log (the logging error box).
  // Unset: nothing is logged.
  std::function<void(std::string_view)> error_log;
  // The open-time check of a table (create missing files, check the
  // structure) asked for by open mode 2. Unset: nothing is checked.
  std::function<void(DBFSERVER&)> open_check;
  // The run-wide exclusive setting: servers open exclusively by default
  // while it is on. The start-up turns it off.
  bool exclusive = false;
  // The run-wide default driver name.
  std::string default_driver = "DBFCDX";
};

ServerServices& server_services();
// Waits `wait` between two attempts at a lock: through the installed lock
// pause, else by sleeping.
void pause_for_lock(std::chrono::milliseconds wait);

// The nine arguments of INIT; nil means "not given".
struct InitArgs {
  rt::Usual file;       // file name, with or without folder and extension
  rt::Usual shared;     // logical
  rt::Usual read_only;  // logical
  rt::Usual driver;     // driver name or list
  rt::Usual order;      // tag name or order number to select after opening
  rt::Usual principal;  // principal code; applies to a table kept per principal (or one already prefixed)
  rt::Usual preinit;    // handed to PREINIT
  rt::Usual open_mode;  // true (default) open, false do not, 2 check then open
  rt::Usual folder;     // folder when the file names none
};

// One field as the server knows it after opening.
struct BoundField {
  rt::Symbol symbol;        // the declared symbol (the field's alias)
  std::string dbf_name;     // the name in the file
  int pos = 0;              // one-based position in the file; 0 when missing
  rt::Ref<FIELDSPEC> spec;  // the declared spec; empty for undeclared fields
  std::string remark;       // element 4 of the declaration, or empty
  bool has_remark = false;
};

// A field write refused while its server was watched (see RefusalWatch).
struct FieldRefusal {
  rt::Symbol field;    // the field's declared symbol
  std::string name;    // the table's name for it: the declared remark, else the symbol
  std::string reason;  // why, as a sentence: "The field holds at most 40 characters."
};

// A full description of an order (tag, key, FOR condition, descending,
// temporary), as CREATEORDER takes it.
using OrderSpec = dbf::Table::OrderSpec;

// Ends the appends held for their commit on this thread's tables (see the
// driver): the program calls it before it waits for the user.
void settle_held_appends();

class DBFSERVER : public util::TableServer {
 public:
  DBFSERVER();
  ~DBFSERVER() override;
  DBFSERVER(const DBFSERVER&) = delete;
  DBFSERVER& operator=(const DBFSERVER&) = delete;

  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // ---- what a table class declares ------------------------------------------
  // Rows {symbol, DBF name, field spec, remark (optional)} in file order.
  virtual rt::Array FIELDDESC() const { return rt::Array(); }
  // Entries {index file, "", {tags}}; a tag is {name, duplicates allowed,
  // flag, key text, FOR text (optional), key block (optional)}.
  virtual rt::Array INDEXLIST() const { return rt::Array(); }
  // Runs before the file is opened; table classes set CDBFNAME here.
  virtual void PREINIT(const rt::Usual& arg);
  // Hooks of the structure check and table creation; true in the base.
  virtual bool PRECHANGE(const rt::Usual& old_structure);
  virtual bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress);
  virtual bool POSTCHANGENEWDBF(const rt::Usual& progress);

  // ---- construction and opening ---------------------------------------------
  virtual DBFSERVER& INIT(const InitArgs& args = {});
  // Opens the file when it is not open; true in every case (USED tells).
  // Tables that make or convert their file first override it; INIT opens
  // through it.
  virtual bool OPEN(const rt::Usual& order = {}, const rt::Usual& shared = {}, const rt::Usual& read_only = {});
  bool APPLYFIELDS();
  bool APPLYINDEXES();
  // Closes the file when open; true when it was not open.
  bool CLOSE() override;
  // A second, independent server of the same class on the same file.
  rt::Ref<DBFSERVER> OPENNEW(const rt::Usual& order = {}, const rt::Usual& shared = {},
                             const rt::Usual& read_only = {});

  // ---- names ------------------------------------------------------------------
  const std::string& DBFPATH() const { return CDBFFOLDER; }
  std::string CNAMEWITHOUTEXT() const;
  std::string INDEXFILENAME() const;
  const std::string& PCOMP() const { return CDBFPCOMP; }
  void PCOMP(const rt::Usual& value);
  rt::Usual PCOMPFILE(const rt::Usual& file) const;
  // PCOMPFILE of a text.
  std::string prefixed(std::string_view file) const;
  // The full name of the table file (folder, prefix, name).
  std::string full_name() const;
  std::string driver_name() const;
  rt::Ref<HyperLabel> HYPERLABEL() const { return label_; }

  // ---- state of the work area --------------------------------------------------
  bool USED() const { return table_.used(); }
  bool READONLY() const;
  bool SHARED() const;
  const rt::ErrorInfo& STATUS() const { return table_.status(); }
  int WORKAREANO() const { return workarea_; }
  rt::Array RELATIONCHILDREN() const;
  rt::Array DBSTRUCT() const;

  // ---- orders -------------------------------------------------------------------
  bool SETINDEX(const rt::Usual& file);
  bool CREATEINDEX(const rt::Usual& file, const rt::Usual& key, const rt::Usual& block = {},
                   const rt::Usual& unique = {});
  bool CREATEORDER(const rt::Usual& tag, const rt::Usual& file, const rt::Usual& key,
                   const rt::Usual& block = {}, const rt::Usual& unique = {});
  // An order from a full description: a descending order, or a temporary
  // one of this station that goes when the table closes.
  bool CREATEORDER(const OrderSpec& spec);
  bool DELETEORDER(const rt::Usual& tag, const rt::Usual& file = {});
  // Selects an order (tag name or number, 0 record order). An order the
  // table lacks is reported in an error box and gives false. A table class
  // may translate the names it is given (another side's tag names).
  bool SETORDER(const rt::Usual& order, const rt::Usual& file = {}) override;
  int INDEXORD() const override { return table_.index_ord(); }
  std::string INDEXKEY() const { return table_.order_key(); }
  rt::Usual ORDERKEYVAL() { return table_.order_key_val(); }
  rt::Usual ORDERINFO(int kind, const rt::Usual& order = {});
  // The table's orders by number: {tag name, key expression}; none while
  // the table is closed.
  std::vector<std::pair<std::string, std::string>> order_list() const;
  bool REINDEX();
  // kind 0 top, 1 bottom; a nil value clears that scope. Returns the old one.
  rt::Usual ORDERSCOPE(int kind, const rt::Usual& value = {});
  // Both scopes on one key; nil clears both.
  void set_scope(const rt::Usual& value);
  // A top or bottom scope limits the current order.
  bool scoped() const;

  // ---- movement -------------------------------------------------------------------
  bool GOTOP() override;
  bool GOBOTTOM() override;
  bool GOTO(std::int64_t recno) override;
  bool SKIP(std::int64_t n = 1) override;
  bool SEEK(const rt::Usual& key, const rt::Usual& soft = {}, bool last = false) override;
  bool EOF_() const override { return table_.eof(); }
  bool BOF() const override { return table_.bof(); }
  bool FOUND() const { return table_.found(); }
  bool DELETED() const { return table_.used() && table_.deleted(); }
  std::int64_t RECNO() const override { return table_.recno(); }
  std::int64_t LASTREC() const { return table_.used() ? table_.lastrec() : 0; }
  bool REFRESH();

  // ---- fields -----------------------------------------------------------------------
  // A field by DBF name, declared symbol or position; 0 when there is none.
  int FIELDPOS(const rt::Usual& field) const;
  std::string FIELDNAME(int pos) const;
  int FCOUNT() const { return table_.used() ? table_.field_count() : 0; }
  rt::Usual FIELDGET(const rt::Usual& field) override;
  // A field read by name through the server ("oBatch:BHMRP" in stored
  // text) when the class has no access of that name.
  rt::Usual no_ivar_get(rt::Symbol name) override;
  // Validated write: see the file comment. Returns the value written, or
  // the refused (rounded) value.
  rt::Usual FIELDPUT(const rt::Usual& field, const rt::Usual& value);
  rt::Usual FIELDPUTCONDITIONAL(const rt::Usual& field, const rt::Usual& value, bool overwrite);
  rt::Usual FIELDINFO(int kind, int pos, const rt::Usual& value = {});
  const std::vector<BoundField>& fields() const { return fields_; }

  // ---- records ---------------------------------------------------------------------
  bool APPEND();
  // The current record; with a FOR, WHILE or scope every record they pick,
  // each under its lock.
  bool DELETE_(const rt::Usual& for_ = {}, const rt::Usual& while_ = {}, const rt::Usual& scope = {});
  bool RECALL(const rt::Usual& for_ = {}, const rt::Usual& while_ = {}, const rt::Usual& scope = {});
  bool COMMIT();
  bool UNLOCK(std::int64_t recno = 0);
  bool FLOCK();
  bool RLOCK(std::int64_t recno = 0);
  bool PACK();
  bool ZAP();
  // Locks the current record, retrying `tries` times a second apart.
  bool RECLOCK(const rt::Usual& tries = {});
  bool COMMITANDUNLOCK();
  // COMMITANDUNLOCK for a form's save: the table, its memo and its index are
  // synced once before the lock goes, so a saved entry survives a power cut.
  // Runs of many records use COMMITANDUNLOCK and sync once at their end.
  bool save_durably();
  // The refusal kept by the innermost RefusalWatch; null when there is none.
  const FieldRefusal* kept_refusal() const { return refusal_ ? &*refusal_ : nullptr; }
  // Attempts made by the last RECLOCK (for the waiting-lock tests).
  int last_lock_attempts() const { return lock_attempts_; }

  // ---- filters, relations ----------------------------------------------------------------
  bool SETFILTER(const rt::Usual& block_or_text, const rt::Usual& text = {});
  bool CLEARFILTER();
  const rt::Usual& FILTERUSUAL() const { return UDBFFILTER; }
  std::string FILTER() const { return table_.filter_text(); }
  // The child follows this server by a seek on the key (a field symbol or
  // name, an expression text or a code block).
  bool SETRELATION(const rt::Ref<DBFSERVER>& child, const rt::Usual& key);
  // The child shows only the records whose key equals the key's value here.
  bool SETSELECTIVERELATION(const rt::Ref<DBFSERVER>& child, const rt::Usual& key);
  bool CLEARRELATION();

  // ---- field arrays and searches -------------------------------------------------------------
  rt::Array FIELDDESCSTRUCT() const;
  rt::Array FIELDDESCSTRUCTWITHREMARK() const;
  rt::Array FIELDCOPYARRAY() const;
  rt::Array FIELDCOPYARRAYWITHREMARK() const;
  bool COPYTOFIELDARRAY(rt::Array& pairs);
  bool COPYFROMFIELDARRAY(const rt::Array& pairs);
  bool TBLOCATE(const rt::Usual& for_ = {}, const rt::Usual& while_ = {}, const rt::Usual& scope = {});
  bool LOCATE(const rt::Usual& for_ = {}, const rt::Usual& while_ = {}, const rt::Usual& scope = {});
  bool CONTINUE();
  std::int64_t COUNT(const rt::Usual& for_ = {}, const rt::Usual& while_ = {}, const rt::Usual& scope = {});
  // One sum per value (field name, symbol, text or block).
  rt::Array SUM(const rt::Usual& values, const rt::Usual& for_ = {}, const rt::Usual& while_ = {},
                const rt::Usual& scope = {});
  // Runs the block (given the server) on every record in the scope.
  bool EVAL(const rt::Usual& block, const rt::Usual& for_ = {}, const rt::Usual& while_ = {},
            const rt::Usual& scope = {});
  // Writes each value (or, for a field symbol among the values, that field's
  // value on the row) into the field at the same position of `fields`, on
  // every record in the scope; each record is locked for its write.
  bool REPLACE(const rt::Usual& values, const rt::Usual& fields, const rt::Usual& for_ = {},
               const rt::Usual& while_ = {}, const rt::Usual& scope = {});
  // An empty table of this structure, replacing a file of that name.
  bool COPYSTRUCTURE(const rt::Usual& file, const rt::Usual& fields = {});
  // The visible records in the scope into a new table; no file is left
  // behind when it fails.
  bool COPYDB(const rt::Usual& file, const rt::Usual& fields = {}, const rt::Usual& for_ = {},
              const rt::Usual& while_ = {}, const rt::Usual& scope = {});
  // Appends the records of another table file, fields matched by name.
  bool APPENDDB(const rt::Usual& file, const rt::Usual& fields = {}, const rt::Usual& for_ = {},
                const rt::Usual& while_ = {}, const rt::Usual& scope = {});

  // ---- notifications --------------------------------------------------------------------
  bool SUSPENDNOTIFICATION() override;
  bool RESETNOTIFICATION() override;
  int suspended() const { return suspended_; }

  // ---- util::TableServer ---------------------------------------------------------------------
  std::string filter_text() const override { return FILTER(); }
  void set_filter(std::string_view text) override;
  bool write_field(rt::Symbol field, const rt::Usual& value) override;
  bool append() override;
  bool delete_record() override;
  std::vector<rt::Ref<util::TableServer>> related_children() override;
  rt::RecordSource* record_source() override { return table_.used() ? &table_ : nullptr; }

 protected:
  // Instance variables (see the data model of a table server).
  std::string CDBFFOLDER;
  std::string CDBFNAME;
  rt::Usual UDBFDRIVER = rt::Usual("");
  bool LDBFREADONLY = false;
  std::optional<bool> UDBFSHARED;
  std::string CDBFPCOMP;
  // The table is kept once per principal company: a principal named to
  // INIT gives its files, whichever principal is current.
  bool per_principal_ = false;
  rt::Usual UDBFORDER = rt::Usual(1);
  rt::Usual UDBFFILTER;
  bool LDBFCHECK = false;

  // The class name as the default file name.
  std::string class_text() const;
  // Makes the server one of a table kept per principal company, its prefix
  // the current principal's until INIT names another.
  void take_current_principal();

 private:
  const BoundField* bound(const rt::Usual& field, int* pos) const;
  int require_field(const rt::Usual& field, const char* operation) const;
  void require_open(const char* operation) const;
  void after_move();
  dbf::TableScope make_scope(const rt::Usual& for_, const rt::Usual& while_, const rt::Usual& scope) const;
  rt::Usual self_value();
  bool lock_for_write();
  // What a failed write was doing, for the error's context.
  std::string writing_text() const;
  // COMMITANDUNLOCK; `durable`: the files are synced before the lock goes.
  bool commit_and_unlock(bool durable);
  // Runs f on every record of the scope, each locked for the change.
  bool change_each(const rt::Usual& for_, const rt::Usual& while_, const rt::Usual& scope,
                   const std::function<void()>& f);
  void report_invalid_order(const rt::Usual& order, const rt::Usual& file);
  std::string resolve_file(const rt::Usual& file) const;
  friend class RefusalWatch;
  friend dbf::Table& work_area(DBFSERVER& s);

  dbf::Table table_;
  std::vector<BoundField> fields_;
  rt::Ref<HyperLabel> label_;
  int workarea_ = 0;
  int suspended_ = 0;
  int lock_attempts_ = 0;
  bool watched_ = false;
  std::optional<FieldRefusal> refusal_;
  struct Child {
    rt::Ref<DBFSERVER> server;
    rt::Usual key;
    bool selective = false;
  };
  std::vector<Child> children_;
};

// Watches a server while one entry is written into its current record, so
// that the entry is stored whole or not at all. Meanwhile FIELDPUT shows no
// box: it keeps the first value it refuses, and counts a text longer than
// its field (trailing blanks aside) as refused instead of cutting it; once
// a refusal is kept, COMMIT and COMMITANDUNLOCK write nothing and answer
// false. The writer then throws the record buffer away and shows the one
// message. A watch opened inside another sees only its own refusals; the
// outer one's come back when it ends.
class RefusalWatch {
 public:
  explicit RefusalWatch(DBFSERVER& server);
  ~RefusalWatch();
  RefusalWatch(const RefusalWatch&) = delete;
  RefusalWatch& operator=(const RefusalWatch&) = delete;
  const std::optional<FieldRefusal>& refusal() const { return server_.refusal_; }

 private:
  DBFSERVER& server_;
  bool outer_watched_;
  std::optional<FieldRefusal> outer_refusal_;
};

// The work area underneath a server. Only for the data layer's own readers
// that work on the driver's table (the settings store's parameter rows) and
// for checks of the driver's state in tests; everything else uses the
// server's operations.
dbf::Table& work_area(DBFSERVER& s);

// Tables kept once per principal company.
class PDBFSERVER : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // Takes the current principal as the prefix, then runs DBFSERVER's INIT
  // (which takes a principal it is given instead).
  DBFSERVER& INIT(const InitArgs& args = {}) override;
};

// The current principal company's code: PCOMP of the company constants
// object when one is installed, else server_services().principal, else "1".
std::string current_principal();

// ---- table classes ---------------------------------------------------------------

using ServerMaker = std::function<rt::Ref<DBFSERVER>()>;

// Remembers how to make a server of a class before INIT runs (OPENNEW and
// create_table use it).
void register_table_maker(rt::Symbol class_name, ServerMaker make);

// A table class's ClassInfo: creation by name runs INIT with every argument
// left out (the table opens shared with its index). Pass the result to
// rt::register_class when the class must be creatable by name before first use.
template <class T>
rt::ClassInfo table_class(std::string_view name, const rt::ClassInfo& super = DBFSERVER::klass()) {
  register_table_maker(rt::Symbol(name), [] { return rt::Ref<DBFSERVER>(rt::make_ref<T>()); });
  return rt::ClassInfo(name, &super).factory([] {
    rt::Ref<T> s = rt::make_ref<T>();
    s->INIT();
    return rt::Ref<rt::Object>(s);
  });
}

// A server of a table class made with INIT's arguments; empty when no table
// class of that name is known.
rt::Ref<DBFSERVER> create_table(rt::Symbol class_name, const InitArgs& args = {});

template <class T>
rt::Ref<T> open_table(const InitArgs& args = {}) {
  rt::Ref<T> s = rt::make_ref<T>();
  s->INIT(args);
  return s;
}

// A server of a table class opened read-only in the order, for a report
// that only reads it: change notification to attached views is suspended.
template <class T>
rt::Ref<T> open_for_reading(const char* order) {
  InitArgs args;
  args.read_only = rt::Usual(true);
  args.order = rt::Usual(order);
  rt::Ref<T> s = open_table<T>(args);
  if (s && s->USED()) s->SUSPENDNOTIFICATION();
  return s;
}

// Registers DBSERVER, DBFSERVER and PDBFSERVER for creation by name.
void register_server_classes();

}  // namespace quim::data
