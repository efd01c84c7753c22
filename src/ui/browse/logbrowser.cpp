#include "ui/browse/logbrowser.h"

#include <algorithm>
#include <cstdio>

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/browse/docwindow.h"
#include "ui/dialogs/choicewin.h"
#include "ui/dialogs/msgbox.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

// The entry-window class of the browser: a name that no class answers, so
// the browse table opens no entry form of its own.
const Symbol kNoForm("TRNLOGBROWSER_NOFORM");

std::string text_of(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_symbol()) return v.as_symbol().name();
  if (v.is_number()) return util::trim(rt::str_number(v, -1, 0));
  return {};
}

std::string pad_right(std::string s, std::size_t width) {
  s.resize(std::max(s.size(), width), ' ');
  return s;
}

std::string pad_left(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}


bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

using settings::global_value;


Usual col(const std::string& caption, const char* field, long width, long alignment, bool editable = false) {
  Array c{Usual(caption), Usual(Symbol(field)), Usual(width), Usual(alignment)};
  if (editable) {
    for (int i = 0; i < 4; ++i) c.add(Usual());
    c.add(Usual(true));
  }
  return Usual(c);
}

TRNLOGBROWSER& browser_of(rt::Object& o) { return static_cast<TRNLOGBROWSER&>(o); }

}  // namespace

// ============================================================ the logged types

std::string log_principal_prefix() {
  if (!settings::has_sysconst() || !settings::sysconst().MULTIPCOMP) return {};
  const std::string code = util::trim(data::current_principal());
  if (code.empty() || code[0] == '1') return {};
  return code.substr(0, 1);
}

Array VXLOGFILEDESCARR() {
  const std::string p = log_principal_prefix();
  Array out;
  auto add = [&](const std::string& caption, const char* table, bool prefixed, const char* codes) {
    out.add(Usual(Array{Usual(caption), Usual(table), Usual(prefixed ? p : std::string()), Usual(codes)}));
  };
  if (settings::has_sysconst()) {
    const auto& s = settings::sysconst();
    if (!blank(s.WSALEPRMPT)) add(s.WSALEPRMPT, "CMHDR", true, "C");
    if (!blank(s.DISTPRMPT)) add(s.DISTPRMPT, "SIHDR", true, "S");
    if (!blank(s.PKINVNAME)) add(util::trim(s.PKINVNAME), "SI2HDR", true, "A");
    if (!blank(s.TOINVNAME)) add(util::trim(s.TOINVNAME), "TOHDR", true, "O");
  }
  add("Packing Slip/Challan", "PKHDR", true, "K");
  add("Cr/Dr Note/Repl Note", "CRDRHDR", true, "o/m");
  add("Purchase Invoice", "PIHDR", true, "P");
  add("Purchase Challan", "CHLNHDR", true, "p");
  add("Transfer In", "TIHDR", true, "I");
  add("Purchase Return", "CR2HDR", true, "t");
  add("Adjustment Entries", "ADJHDR", true, "H/U/B/L/D");
  add("Order Form/Scheme Circular", "FRFMHDR", true, "FO/FF");
  add("Receipt Entry", "RCHDR", false, "Rc");
  add("Product Master", "PRODUCT", true, "PD");
  add("Customer Master", "CUSTOMER", false, "CU");
  add("TaxType Master", "TAXTYPE", true, "TX");
  add("Voucher Entry", "VHEADER", false, "V");
  return out;
}

bool VIEWLOG(const Array& descriptions, const Usual&) {
  Ref<Window> shell = main_window_owner();
  if (!(is_true(global_value("SUPERUSER")) && is_true(global_value("USERSUPER")))) {
    TBINFOBOX::make(shell, Usual("Information"), Usual("No Log to View"))->SHOWMODAL();
    return false;
  }
  Array rows;
  for (std::size_t i = 1; i <= descriptions.size(); ++i) {
    const Usual& d = descriptions[i];
    rows.add(Usual(Array{Usual(d.is_array() && d.as_array().size() >= 1 ? text_of(d.as_array()[1]) : std::string())}));
  }
  auto choice = make_ref<CHOICEWINDOW>();
  Window::construct(*choice, shell);
  long chosen = 0;
  if (choice->USEARRAY(Usual(rows), Usual("Select Transcation to ViewLog"), Usual(Array{Usual(0L), Usual(0L)})))
    chosen = choice->SHOW(Usual());
  if (chosen > 0 && static_cast<std::size_t>(chosen) <= descriptions.size()) {
    auto b = make_ref<TRNLOGBROWSER>();
    TBTABLE::construct(*b, shell, Usual(), {}, descriptions[static_cast<std::size_t>(chosen)]);
    b->SHOW();
  }
  return true;
}

bool VIEWLOGVX() {
  return VIEWLOG(VXLOGFILEDESCARR(),
                 settings::has_sysconst() ? Usual(settings::sysconst().TRNLOGSERIES) : Usual());
}

// ============================================================ the browser

const rt::ClassInfo& TRNLOGBROWSER::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("TRNLOGBROWSER", &TBTABLE::klass())
          .factory([] { return Ref<rt::Object>(make_ref<TRNLOGBROWSER>()); })
          .method("GETBROWSERCOL",
                  [](rt::Object& o, Args a) {
                    return Usual(browser_of(o).GETBROWSERCOL(!a.empty() && a[0].is_array() ? a[0].as_array()
                                                                                            : Array()));
                  })
          .method("TBSELECT", [](rt::Object& o, Args) { return Usual(browser_of(o).TBSELECT()); })
          .method("TRNLOGSELECT",
                  [](rt::Object& o, Args a) {
                    return Usual(browser_of(o).TRNLOGSELECT(a.size() > 0 ? a[0] : Usual(),
                                                            a.size() > 1 ? a[1] : Usual()));
                  })
          .method("TBREMOVE", [](rt::Object& o, Args) { return Usual(browser_of(o).TBREMOVE()); })
          .method("UPDATEVERIFIED", [](rt::Object& o, Args) { return Usual(browser_of(o).UPDATEVERIFIED()); })
          .ivar("CPROMPT", [](rt::Object& o) { return Usual(browser_of(o).CPROMPT); },
                [](rt::Object& o, const Usual& v) { browser_of(o).CPROMPT = text_of(v); })
          .ivar("CTRNID", [](rt::Object& o) { return Usual(browser_of(o).CTRNID); },
                [](rt::Object& o, const Usual& v) { browser_of(o).CTRNID = text_of(v); })
          .ivar("MSEQNO", [](rt::Object& o) { return Usual(browser_of(o).MSEQNO); },
                [](rt::Object& o, const Usual& v) { browser_of(o).MSEQNO = text_of(v); })
          .ivar("LSENDTRNLOGSELECT", [](rt::Object& o) { return Usual(browser_of(o).LSENDTRNLOGSELECT); },
                [](rt::Object& o, const Usual& v) { browser_of(o).LSENDTRNLOGSELECT = is_true(v); });
  return c;
}

Array TRNLOGBROWSER::GETBROWSERCOL(const Array& layout) const {
  Array out;
  if (MSEQNO.empty()) out.add(col("LOG NO", "TLSEQNO", 20, 2));
  out.add(col("LOG BY", "TLURCODE", 8, 1));
  out.add(col("LOG DATE", "TLDATE", 11, 3));
  out.add(col("LOG TIME", "TLTIME", 8, 3));
  for (std::size_t n = 1; n <= std::min<std::size_t>(layout.size(), 50); ++n) {
    if (!layout[n].is_array()) continue;
    const Array& row = layout[n].as_array();
    if (row.size() < 5) continue;
    const std::string type = text_of(row[2]);
    const long alignment = type == "C" ? 1 : type == "N" ? 2 : 3;
    char field[16];
    std::snprintf(field, sizeof field, "LOGFIELD%02zu", n);
    out.add(col(text_of(row[5]), field, (row[3].is_number() ? row[3].as_long() : 0) + 3, alignment));
  }
  out.add(col("TOTAL ITEM", "TLTOTITEM", 12, 2));
  out.add(col("TOTAL QTY", "TLTOTQTY", 12, 2));
  out.add(col("CHECKAMT", "TLCHKAMT", 12, 2));
  out.add(col("Verified", "TLVERIFIED", 10, 3, true));
  out.add(col("FLAG", "TLFLAG", 6, 3));
  return out;
}

bool TRNLOGBROWSER::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<util::TableServer>& server,
                             const Usual& extra, ListOptions options) {
  const Usual list_options(Array{Usual(false), Usual(true)});
  if (!extra.is_array() || extra.as_array().size() <= 3) {
    options.add = options.modify = options.remove = options.print = false;
    TBTABLE::POSTINIT(std::move(owner), id, server, list_options, options);
    return false;
  }
  const Array& desc = extra.as_array();
  LF2EDITENABLED = true;
  CPROMPT = text_of(desc[1]);
  MSEQNO.clear();
  if (desc.size() >= 5) {
    const std::string number = text_of(desc[5]);
    if (!number.empty()) MSEQNO = pad_left(number, 20);
  }
  CTRNID = pad_right(text_of(desc[3]) + text_of(desc[2]), 10).substr(0, 10);

  data::InitArgs a;
  if (READONLY) a.read_only = Usual(true);
  log_ = data::open_table<data::TRNLOG>(a);

  // The snapshot layout comes from the header table's declaration; its file
  // is not opened.
  data::InitArgs closed;
  closed.open_mode = Usual(false);
  Ref<data::DBFSERVER> header = data::create_table(Symbol(util::trim(text_of(desc[2]))), closed);
  if (header) {
    log_->LOGFIELDDESCSTRU(data::LOGFIELDDESCSTRU(*header));
    header->CLOSE();
  } else {
    util::error_box("Log Browser: " + util::trim(text_of(desc[2])) + " is not a table class");
  }

  TBWINDOWSYM = kNoForm;
  std::string caption = "LOG INFORMATION OF " + rt::upper_ascii(util::trim(CPROMPT));
  if (!MSEQNO.empty()) caption += " NO. " + util::trim(MSEQNO);
  set_caption(caption);

  // A log that could not be opened (held exclusively elsewhere) is not
  // bound: the list stays empty.
  Ref<util::TableServer> shown;
  if (log_->USED()) {
    shown = Ref<util::TableServer>(log_.get());
    ODCBROWSER->USEWITHFS(shown, {}, {}, {}, Usual(GETBROWSERCOL(log_->LOGFIELDDESCSTRU())));
    const Usual key(CTRNID + MSEQNO);
    log_->ORDERSCOPE(0, key);
    log_->ORDERSCOPE(1, key);
    // The grid read its first page when it was bound, before the scope: it
    // reads it again from the first entry in scope.
    ODCBROWSER->go_top();
  }

  if (!MSEQNO.empty()) options.height = 250;
  options.add = false;
  options.modify = false;
  options.remove = true;
  options.print = true;
  const bool ok = TBTABLE::POSTINIT(std::move(owner), id, shown, list_options, options);
  LSENDTRNLOGSELECT = has_method(Symbol("TRNLOGSELECT"));
  return ok;
}

bool TRNLOGBROWSER::TBSELECT() {
  if (!LSENDTRNLOGSELECT || !MSEQNO.empty() || !log_ || !log_->USED() || log_->EOF_()) return true;
  return TRNLOGSELECT(log_->FIELDGET(Usual(Symbol("TLTRNID"))), log_->FIELDGET(Usual(Symbol("TLSEQNO"))));
}

LoggedDocument logged_document(std::string_view trn_id_text, std::string_view doc_no_text, std::string_view prefix) {
  const std::string id = rt::upper_ascii(util::trim(trn_id_text));
  const std::string doc = util::trim(doc_no_text);
  const std::string p(prefix);
  const std::string last6 = util::trim(doc.size() > 6 ? doc.substr(doc.size() - 6) : doc);
  const Usual number(static_cast<long>(util::RVAL(last6)));
  struct Row {
    const char* table;
    bool prefixed;
    const char* code;
  };
  static const Row plain[] = {
      {"CMHDR", true, "C"}, {"SIHDR", true, "S"},  {"SI2HDR", true, "A"},   {"TOHDR", true, "O"},
      {"PKHDR", true, "K"}, {"PIHDR", true, "P"},  {"TIHDR", true, "I"},    {"CHLNHDR", true, "p"},
      {"RCHDR", false, "Rc"},
  };
  for (const Row& r : plain)
    if (id == (r.prefixed ? p : std::string()) + r.table) return {r.code, number};
  if (id == p + "CRDRHDR" || id == p + "CR2HDR" || id == p + "ADJHDR") return {doc.substr(0, 1), number};
  if (id == p + "FRFMHDR") return {doc.substr(0, 2), number};
  if (id == p + "PRODUCT") return {"PD", Usual(doc.substr(0, 12))};
  if (id == "CUSTOMER") return {"CU", Usual(doc.substr(0, 7))};
  if (id == p + "TAXTYPE") return {"TX", Usual(doc.substr(0, 5))};
  return {};
}

bool TRNLOGBROWSER::TRNLOGSELECT(const Usual& trn_id, const Usual& doc_no) {
  const LoggedDocument d = logged_document(text_of(trn_id), text_of(doc_no), log_principal_prefix());
  if (!d.code.empty()) OPENVXBROWSER(owner(), d.code, d.key, Ref<Window>(this));
  return true;
}

bool TRNLOGBROWSER::TBREMOVE() {
  Ref<TRNLOGBROWSER> keep(this);
  auto w = make_ref<TRNLOGREMOVEWINDOW>();
  Window::construct(*w, Ref<Window>(this));
  w->SHOW(*this);
  return true;
}

bool TRNLOGBROWSER::UPDATEVERIFIED() {
  Ref<TRNLOGBROWSER> keep(this);
  if (!TBYESNOBOX::make(Ref<Window>(this), Usual("Verify Log"),
                        Usual("Have you verified this entry ?\r\nMark this entry to removed from log ?"))
           ->SHOWMODAL())
    return true;
  if (!log_ || !log_->USED() || log_->EOF_() || log_->READONLY()) return true;
  // Written under the entry's lock; an entry another station holds stays as
  // it is (the lock has said why).
  if (!log_->RECLOCK()) return true;
  log_->FIELDPUT(Usual(Symbol("TLVERIFIED")), Usual(true));
  log_->COMMITANDUNLOCK();
  if (ODCBROWSER) ODCBROWSER->refresh();
  return true;
}

// ============================================================ the removal window

namespace {

TRNLOGREMOVEWINDOW& remover_of(rt::Object& o) { return static_cast<TRNLOGREMOVEWINDOW&>(o); }

const Symbol kVerified("LVARIFIED");
const Symbol kAllOfType("LALLRECCURSR");
const Symbol kAll("LALLRECALLSR");

constexpr const char* kLogNotOpened = "Transaction Log could not be opened; nothing was removed";

}  // namespace

const rt::ClassInfo& TRNLOGREMOVEWINDOW::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("TRNLOGREMOVEWINDOW", &PARAMETERWINDOW::klass())
          .factory([] { return Ref<rt::Object>(make_ref<TRNLOGREMOVEWINDOW>()); })
          .method("SHOW",
                  [](rt::Object& o, Args a) {
                    auto* b = !a.empty() && a[0].is_object() ? dynamic_cast<TRNLOGBROWSER*>(a[0].as_object().get())
                                                             : nullptr;
                    if (b) return Usual(remover_of(o).SHOW(*b));
                    if (a.empty()) {
                      remover_of(o).SHOW();
                      return Usual(true);
                    }
                    return Usual(remover_of(o).SHOW(a[0]));
                  })
          .method("UPDATEPARAM", [](rt::Object& o, Args) { return Usual(remover_of(o).UPDATEPARAM()); })
          .ivar("OTRNLOGBROWSER", [](rt::Object& o) {
            auto& b = remover_of(o).OTRNLOGBROWSER;
            return b ? Usual(Ref<rt::Object>(b.get())) : Usual();
          }, [](rt::Object& o, const Usual& v) {
            remover_of(o).OTRNLOGBROWSER =
                v.is_object() ? rt::ref_cast<TRNLOGBROWSER>(v.as_object()) : Ref<TRNLOGBROWSER>();
          });
  return c;
}

bool TRNLOGREMOVEWINDOW::SHOW(TRNLOGBROWSER& browser) {
  Ref<TRNLOGREMOVEWINDOW> keep(this);
  OTRNLOGBROWSER = Ref<TRNLOGBROWSER>(&browser);
  const std::string rows[] = {"Remove All Varified Records ", "Remove All Records of " + browser.CPROMPT,
                              "Remove All Transaction Records"};
  const Symbol fields[] = {kVerified, kAllOfType, kAll};
  for (int i = 0; i < 3; ++i)
    ADDPARAM(Usual(static_cast<long>(i + 1)), Usual(2L), Usual(rows[i]), Usual(static_cast<long>(rows[i].size())),
             Usual(fields[i]), Usual(3L), Usual(false), Usual(), Usual(Symbol("TBCHECKBOX")));
  // The window is its own call-back: OK runs UPDATEPARAM before it closes.
  if (!DRAWPARAM(Usual("Remove Transaction Log"), Usual(Array{Usual(0L), Usual(0L)}), Usual(Ref<rt::Object>(this)))) {
    DESTROY();
    return false;
  }
  const bool ok = PARAMETERWINDOW::SHOW(Usual());
  if (!destroyed()) DESTROY();
  return ok;
}

bool TRNLOGREMOVEWINDOW::UPDATEPARAM() {
  Ref<TRNLOGREMOVEWINDOW> keep(this);
  const bool verified = is_true(GETPARAMVALUE(kVerified));
  const bool all_of_type = is_true(GETPARAMVALUE(kAllOfType));
  const bool all = is_true(GETPARAMVALUE(kAll));
  Ref<TRNLOGBROWSER> browser = OTRNLOGBROWSER;
  if (!(verified || all_of_type || all) || !browser) return true;

  if (all) {
    browser->TBEXIT();
    data::InitArgs exclusive;
    exclusive.shared = Usual(false);
    Ref<data::TRNLOG> log = data::open_table<data::TRNLOG>(exclusive);
    if (log->USED()) {
      util::CloseOnExit closing(log);
      util::NotificationPause quiet(log.get());
      log->ZAP();
      return true;
    }
    // Another station has the log open: every entry is marked deleted
    // instead, each under its lock.
    log = data::open_table<data::TRNLOG>();
    if (!log->USED()) {
      util::error_box(kLogNotOpened);
      return true;
    }
    util::CloseOnExit closing(log);
    util::NotificationPause quiet(log.get());
    log->SETORDER(Usual(0));
    for (log->GOTOP(); !log->EOF_(); log->SKIP()) log->DELETE_();
    return true;
  }

  // The removals act on the whole document type, also when the browser
  // shows one document.
  data::OpenedTable<data::TRNLOG> log;
  if (!log) {
    util::error_box(kLogNotOpened);
    return true;
  }
  {
    util::NotificationPause quiet(log.get());
    log->SETORDER(Usual(1));
    const std::string id = browser->CTRNID;
    const Symbol tid("TLTRNID"), tver("TLVERIFIED");
    for (log->SEEK(Usual(id), Usual(true)); !log->EOF_() && log->FIELDGET(Usual(tid)).str() == id; log->SKIP()) {
      if (all_of_type || is_true(log->FIELDGET(Usual(tver)))) log->DELETE_();
    }
    log->REFRESH();
  }
  if (const auto& shown = browser->log(); shown && shown->USED()) {
    shown->REFRESH();
    shown->GOTOP();
  }
  // The grid reads its page again from the first entry left: a refresh
  // from the rows it showed would stand on entries just removed.
  if (browser->ODCBROWSER) browser->ODCBROWSER->go_top();
  return true;
}

void TRNLOGREMOVEWINDOW::DESTROY() {
  if (destroyed()) return;
  Ref<TRNLOGREMOVEWINDOW> keep(this);
  PARAMETERWINDOW::DESTROY();
  // The window is its own call-back and refers to its browser: both links
  // go with it, so neither outlives the other.
  OCALLBACKOBJECT = nullptr;
  OTRNLOGBROWSER = nullptr;
}

void register_log_browser_classes() {
  rt::register_class(TRNLOGBROWSER::klass());
  rt::register_class(TRNLOGREMOVEWINDOW::klass());
}

}  // namespace quim::ui
