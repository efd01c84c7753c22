// The commands that end a display of the entry form (OK, Cancel, Close,
// Delete), the validation of a whole entry, the record operations derived
// forms extend, the detail-line commands and the transaction-log entry.
#include <algorithm>
#include <optional>
#include <string>

#include "data/fieldvalue.h"
#include "ui/forms/form.h"
#include "ui/windows/window_guards.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const std::string kBlankId(10, ' ');

bool blank(const Usual& v) {
  if (v.is_nil()) return true;
  if (v.is_string()) return v.as_string().find_first_not_of(' ') == std::string::npos;
  return false;
}

// Two order keys are the same value.
bool same_key(const Usual& a, const Usual& b) {
  if (a.is_nil() || b.is_nil()) return a.is_nil() && b.is_nil();
  if (a.is_string() && b.is_string()) return a.as_string() == b.as_string();
  if (a.is_number() && b.is_number()) return a.as_double() == b.as_double();
  if (a.is_date() && b.is_date()) return a.as_date() == b.as_date();
  if (a.is_logic() && b.is_logic()) return a.as_logic() == b.as_logic();
  return false;
}

// An entry with lines, written, that has none left: OK offers to delete it.
bool offers_delete_on_ok(const TBFORM& f) {
  return f.ISDETAIL && !f.LISDETAILOPTIONAL && f.NDETAILCOUNT <= 0 && !f.APPENDRECORD;
}

}  // namespace

// ============================================================ buttons

// The OK and Cancel buttons go through the keyboard code's enable and
// disable operations when the class has them, else straight to the toolbar.
void TBFORM::set_button(std::string_view which, bool on) {
  const Symbol method(std::string(on ? "ENABLE" : "DISABLE") + std::string(which) + "BUTTON");
  if (has_method(method)) {
    send(method);
    return;
  }
  const Symbol button("TB" + std::string(which));
  if (on)
    TBTOOLBARENABLE(button);
  else
    TBTOOLBARDISABLE(button);
}

// ============================================================ OK

bool TBFORM::write_entry(data::DBFSERVER* s) {
  if (!s || !s->USED()) {
    TBUPDATE(true);
    return true;
  }
  // An error anywhere below (a damaged index, a key that fails) leaves the
  // file with the record as it was and the record unlocked.
  RecordWrite writing(*s);
  const bool appended = APPENDRECORD;
  const std::int64_t current_before = NCURRENTREC;
  if (APPENDRECORD) {
    if (!SERVERAPPEND()) {
      error("The entry was not saved: a new record could not be added. Please try again.");
      return false;
    }
    // The record exists now: a retry must not append a second one.
    APPENDRECORD = false;
    NCURRENTREC = s->RECNO();
    writing.appended(NCURRENTREC, [this, current_before] {
      APPENDRECORD = true;
      NCURRENTREC = current_before;
      go_to_blank_record();
    });
  }
  if (!LAPPENDMODE) s->GOTO(NCURRENTREC);
  // RECLOCK reports a lock it cannot get.
  if (!s->RECLOCK()) return false;
  if (!store_entry(true, appended)) {
    // A new record that was deleted again is not the one to come back to.
    if (appended) NCURRENTREC = current_before;
    return false;
  }
  // Forms whose TBUPDATE leaves the commit to the base still get it here;
  // the saved entry is on the disk before the form says so.
  s->save_durably();
  UPDATELOG(Usual(kBlankId));
  return true;
}

bool TBFORM::TBOK() {
  Ref<TBFORM> keep(this);
  // OK and Cancel are off while the entry is saved and back on however the
  // save ends, unless it closed the form.
  ButtonsOff buttons(*this, {"OK", "CANCEL"});
  // Leaving the current field runs its validation; a field that the press
  // of OK has just refused keeps the focus and is not checked again.
  if (ok_must_leave_field()) set_focus(nullptr);

  const bool accepted = LLOCKDATEOK && TBVALID(true, CDEFMSGSTRING()) && LASTCONTROLOK();
  // A refused entry is not saved: OK answers false so that its caller does
  // not go on as if it had been. Only a written entry left without lines
  // is offered for deletion, and OK then answers whether it went.
  if (!accepted) return offers_delete_on_ok(*this) && TBDELONOK();
  if (ISMASTER && TBMASTERWINDOW && TBMASTERWINDOW->APPENDRECORD && !TBMASTERWINDOW->TBAPPEND()) return false;

  data::DBFSERVER* s = server_.get();
  const bool open = s && s->USED();
  {
    util::NotificationPause pause(open ? s : nullptr);
    EditChangePause quiet(*this);
    // Nothing was written: the form stays open with the user's values, and
    // the entry is not reported as saved.
    if (!write_entry(s)) return false;
    send_if(Symbol("F2EDIT"), {Usual(false)});
    TBFORMUNLOAD(true);
  }
  if (open) NCURRENTREC = s->RECNO();

  if (ISMASTER && TBMASTERWINDOW) {
    TBFORM& m = *TBMASTERWINDOW;
    if (m.server_ && m.server_->USED()) m.server_->SKIP(0);
    if (open) s->SKIP(0);
    m.TBSHOW();
    if (LAPPENDMODE) m.NDETAILCOUNT += 1;
  }
  if (open) s->GOTO(NCURRENTREC);
  if (ISMASTER && TBMASTERWINDOW) TBMASTERWINDOW->set_button("CANCEL", false);

  if (LAPPENDMODE && CONTINUE) {
    if (ISDETAIL) {
      set_button("CANCEL", true);
      NDETAILCOUNT = 0;
    }
    APPENDRECORD = true;
    APPENDDETAIL = true;
    go_to_blank_record();
    LASTCONTROLOK(false);
    STOPEDITCHANGE();
    if (ISMASTER || truth(get_if(TBMASTERBROWSER, Symbol("DBLIBSTYLE")))) place_from_window_pos();
    TBINIT();
    SETSCOPE(true);
    TBFORMAT();
    FIRSTDATEINIT();
    STARTEDITCHANGE();
    LASTCONTROLOK(true);
    if (TBFORMLOAD()) {
      SETSCOPE(true);
      TBSETFOCUS();
      CHECKGLOBALNOCTRL();
      if (!ISMASTER && TBMASTERBROWSER && TBMASTERBROWSER->has_method(Symbol("SETFOCUSTOPREVIEWWINDOW")))
        TBMASTERBROWSER->send(Symbol("SETFOCUSTOPREVIEWWINDOW"));
    } else {
      TBCANCEL();
    }
  } else {
    Ref<rt::Object> browser = TBMASTERBROWSER;
    const bool detail_window = ISMASTER;
    TBCANCEL();
    if (!detail_window && browser && browser->has_method(Symbol("SETFOCUSTOPREVIEWWINDOW")))
      browser->send(Symbol("SETFOCUSTOPREVIEWWINDOW"));
  }
  return true;
}

bool TBFORM::TBDELONOK() {
  if (!offers_delete_on_ok(*this)) return true;
  const bool yes = LAPPENDMODE ? yes_no("No Records,Quit?", caption(), true)
                               : yes_no("Delete this Entry", "No detail records!");
  if (!yes) {
    TBSETFOCUS();
    return false;
  }
  Ref<TBFORM> keep(this);
  if (ISMASTER && TBMASTERWINDOW)
    TBMASTERWINDOW->TBREMOVE();
  else if (TBMASTERBROWSER && TBMASTERBROWSER->has_method(Symbol("TBREMOVE")))
    TBMASTERBROWSER->send(Symbol("TBREMOVE"));
  if (lock_date_used() && !FIRSTDATEDELCHECK()) {
    TBCANCEL();
    return false;
  }
  TBDEL();
  return true;
}

// ============================================================ Cancel and Close

bool TBFORM::TBCANCEL() { return end_display(false); }

bool TBFORM::TBCLOSE() { return end_display(true); }

void TBFORM::discard_and_unlock() {
  if (!server_ || !server_->USED()) return;
  // Whatever the buffer holds is thrown away before anything can move the
  // server (a move would write it); then only this cursor's locks go.
  server_->REFRESH();
  server_->UNLOCK();
}

bool TBFORM::end_display(bool closing) {
  Ref<TBFORM> keep(this);
  if (ISDETAIL && TBDETAILWINDOW && TBDETAILWINDOW->visible()) return closing;
  discard_and_unlock();
  Ref<TBFORM> master = ISMASTER ? TBMASTERWINDOW : Ref<TBFORM>();
  if (master) master->APPENDDETAIL = false;
  HIDE();
  CONTINUE = false;

  if (master) {
    if (master->TBDETAILBROWSER && master->TBDETAILBROWSER->has_method(Symbol("REFRESH")))
      master->TBDETAILBROWSER->send(Symbol("REFRESH"));
    if (server_ && server_->USED()) {
      if (!LDELETEMODE)
        server_->GOTO(NCURRENTREC);
      else if (server_->DELETED() && master->server_ && master->server_->USED())
        master->server_->SKIP(0);
    }
    master->SHOW();
    if (master->NDETAILCOUNT > 0) {
      if (Control* grid = master->TBDETAILBROWSER.get(); grid && grid->owner() == master.get()) {
        master->NEXTCONTROL(grid);
        master->set_focus(grid);
      }
      master->TBSHOW();
      if (LAPPENDMODE) master->send_if(Symbol("TABONDTLCANCEL"));
    } else if (LDELETEMODE) {
      master->ENABLE();
    } else {
      master->send_if(Symbol("KEYESCPRESSED"));
    }
  } else {
    if (server_ && server_->USED() && server_->EOF_()) server_->GOTO(NCURRENTREC);
    if (TBMASTERBROWSER && TBMASTERBROWSER->has_method(Symbol("TBDISPLAY")))
      TBMASTERBROWSER->send(Symbol("TBDISPLAY"));
  }

  MAKEREADONLY(false);
  send_if(Symbol("F2EDIT"), {Usual(false)});
  TBFORMUNLOAD(false);

  Ref<rt::Object> browser = TBMASTERBROWSER;
  const bool has_exit = browser && browser->has_method(Symbol("TBEXIT"));
  if (closing) {
    if (!ISMASTER && has_exit) browser->send(Symbol("TBEXIT"));
  } else if (!ISMASTER && !(ISDETAIL && !LAPPENDMODE) && has_exit && ISSECONDFORM()) {
    browser->send(Symbol("TBEXIT"));
  }
  return true;
}

// ============================================================ Delete

void TBFORM::TBDEL() {
  Ref<TBFORM> keep(this);
  TBTOOLBARDISABLE(Symbol("TBDEL"));
  if (lock_date_used() && !FIRSTDATEDELCHECK()) {
    info("Security Check Failed, Can't Delete");
    TBCANCEL();
    return;
  }
  if (TBTBHEIGHT == 0 && !ISDETAIL && !yes_no("Delete this Entry", caption())) {
    TBCANCEL();
    return;
  }
  data::DBFSERVER* s = server_.get();
  if (!s || !s->USED() || s->EOF_()) {
    TBCANCEL();
    return;
  }

  // Do the detail lines belong to this entry alone? A neighbour with the
  // same order key shares them.
  bool own_lines = false;
  if (ISDETAIL) {
    const std::int64_t rec = s->RECNO();
    const Usual key = s->ORDERKEYVAL();
    bool shared = false;
    s->SKIP(-1);
    if (!s->BOF() && s->RECNO() != rec) shared = same_key(s->ORDERKEYVAL(), key);
    s->GOTO(rec);
    if (!shared) {
      s->SKIP(1);
      if (!s->EOF_()) shared = same_key(s->ORDERKEYVAL(), key);
      s->GOTO(rec);
    }
    own_lines = !shared;
  }

  // The entry is locked before anything is deleted; RECLOCK reports a lock
  // it cannot get.
  if (!s->RECLOCK()) {
    TBCANCEL();
    return;
  }

  if (own_lines) {
    if (!TBDETAILWINDOW && !TBDETAILWINDOWSYM.empty() && TBDETAILBROWSER)
      TBDETAILWINDOW = create(TBDETAILWINDOWSYM, owner(), Usual(), Ref<data::DBFSERVER>(detail_server()),
                              Usual(Ref<rt::Object>(TBDETAILBROWSER)));
    if (data::DBFSERVER* d = detail_server(); d && d->USED()) {
      // Every line is locked before the first goes, so the entry loses all
      // its lines or none.
      std::size_t busy = 0;
      {
        const std::int64_t at = d->RECNO();
        util::NotificationPause quiet(d);
        for (d->GOTOP(); !d->EOF_(); d->SKIP())
          if (!d->RLOCK(d->RECNO())) ++busy;
        d->GOTO(at);
      }
      if (busy > 0) {
        d->UNLOCK();
        error(std::to_string(busy) + (busy == 1 ? " detail line is" : " detail lines are") +
              " in use by another user. Nothing was deleted.");
        TBCANCEL();
        return;
      }
    }
    if (TBDETAILWINDOW) {
      TBDETAILWINDOW->TBDELETEALL(false);
      if (const std::size_t left = TBDETAILWINDOW->lines_not_deleted(); left > 0) {
        error(std::to_string(left) + (left == 1 ? " detail line" : " detail lines") +
              " could not be deleted. The entry was kept.");
        TBCANCEL();
        return;
      }
    }
  }

  // The state before deletion is logged once the deletion can go ahead.
  UPDATELOG(Usual(kBlankId));
  TBDELETE(true);
  s->save_durably();
  if (ISMASTER && TBMASTERWINDOW) {
    TBMASTERWINDOW->set_button("CANCEL", false);
    TBMASTERWINDOW->NDETAILCOUNT = std::max(0L, TBMASTERWINDOW->NDETAILCOUNT - 1);
  }
  TBCANCEL();
}

void TBFORM::TBDELETE(bool move) {
  data::DBFSERVER* s = server_.get();
  if (!s || !s->USED()) return;
  if (s->RECLOCK()) {
    s->DELETE_();
    s->COMMITANDUNLOCK();
  }
  if (move) {
    s->SKIP(1);
    if (s->EOF_()) s->SKIP(-1);
  }
}

void TBFORM::TBDELETEALL(bool move) {
  lines_not_deleted_ = 0;
  data::DBFSERVER* s = server_.get();
  if (!s || !s->USED()) return;
  util::NotificationPause quiet(s);
  for (s->GOTOP(); !s->EOF_();) {
    const std::int64_t rec = s->RECNO();
    TBDELETE(move);
    // Back to the record just handled, whether or not TBDELETE moved on, so
    // that no record is passed over and a refused one is counted.
    s->GOTO(rec);
    if (!s->DELETED()) ++lines_not_deleted_;
    s->SKIP(1);
  }
}

// ============================================================ writing

bool TBFORM::SERVERAPPEND() { return server_ && server_->USED() && server_->APPEND(); }

void TBFORM::TBUPDATE(bool commit) {
  if (commit && server_ && server_->USED()) server_->COMMITANDUNLOCK();
}

Control* TBFORM::control_for_field(Symbol field) const {
  if (Control* c = control(field)) return c;
  return control(Symbol("M" + field.name()));
}

bool TBFORM::store_entry(bool commit, bool appended) {
  data::DBFSERVER& s = *server_;
  std::optional<data::FieldRefusal> refused;
  {
    data::RefusalWatch watch(s);
    TBUPDATE(commit);
    refused = watch.refusal();
  }
  if (!refused) return true;

  // Nothing of the entry stays: a changed record keeps what the file holds,
  // a new one is deleted again and the next OK appends afresh.
  s.REFRESH();
  if (appended) {
    s.DELETE_();
    APPENDRECORD = true;
  }
  s.COMMITANDUNLOCK();
  if (appended) go_to_blank_record();

  Control* at = control_for_field(refused->field);
  std::string name = at ? util::trim(at->caption()) : refused->name;
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  if (name.empty()) name = refused->name;
  error(data::invalid_value_text(name) + "\r\n" + refused->reason + " The entry was not saved.");
  if (at && at->enabled() && !destroyed()) {
    // The field takes the focus as it is; leaving the field that had it
    // checks nothing on the way.
    EditChangePause quiet(*this);
    set_focus(at);
  }
  return false;
}

bool TBFORM::TBAPPEND() {
  Ref<TBFORM> keep(this);
  if (!TBVALID(false, "")) return false;
  if (ISMASTER && TBMASTERWINDOW && TBMASTERWINDOW->APPENDRECORD && !TBMASTERWINDOW->TBAPPEND()) return false;
  data::DBFSERVER* s = server_.get();
  if (!s || !s->USED()) return false;
  {
    util::NotificationPause quiet(s);
    if (!SERVERAPPEND()) {
      error("The entry was not saved: a new record could not be added. Please try again.");
      return false;
    }
    if (!store_entry(false, true)) return false;
    SETSCOPE(true);
    APPENDRECORD = false;
  }
  NCURRENTREC = s->RECNO();
  if (ISMASTER && TBMASTERWINDOW && TBMASTERWINDOW->server_ && TBMASTERWINDOW->server_->USED())
    TBMASTERWINDOW->server_->SKIP(0);
  s->GOTO(NCURRENTREC);
  if (ISDETAIL && TBDETAILWINDOW) TBDETAILWINDOW->ENABLE();
  return true;
}

// ============================================================ validation

bool TBFORM::TBVALID(bool detail_check, std::string_view) {
  status_ = nullptr;
  if (!FIRSTDATEVALIDATION(Usual(), OFIRSTDATECONTROL(), Usual(), true)) return false;
  if (!CHECKGLOBALNOCTRL()) return false;
  bool valid = true;
  for (const auto& c : ALLCONTROLS()) {
    if (!c->status().empty()) {
      valid = false;
      status_ = data::make_label(c->name(), c->caption(), c->status());
      break;
    }
  }
  if (valid && detail_check && ISDETAIL && !LISDETAILOPTIONAL && NDETAILCOUNT == 0) {
    info("No Detail Record Exist");
    return false;
  }
  EditChangePause quiet(*this);
  std::string text;
  if (valid) {
    text = TBVALIDATERECORD(detail_check);
    if (!text.empty()) {
      valid = false;
      status_ = data::make_label(class_name(), caption(), text);
    }
  }
  if (!valid && text != "INVALID_NOMESSAGE") error(status_ ? status_->description() : std::string());
  return valid;
}

bool TBFORM::TBVALIDCHECK() {
  EditChangePause quiet(*this);
  set_focus(nullptr);
  bool valid = FIRSTDATEVALIDATION(Usual(), OFIRSTDATECONTROL(), Usual(), true);
  if (valid) {
    const auto all = ALLCONTROLS();
    valid = std::none_of(all.begin(), all.end(), [](const Ref<Control>& c) { return !c->status().empty(); });
  }
  if (valid && ISDETAIL && !LISDETAILOPTIONAL && NDETAILCOUNT == 0) valid = false;
  if (valid) valid = TBVALIDATERECORD(false).empty();
  return valid;
}

// ============================================================ detail-line commands

Usual TBFORM::TBADD() {
  if (!LLOCKDATEOK) {
    info("Security Check failed,Can't Add");
    return Usual(false);
  }
  set_focus(nullptr);
  if (!LASTCONTROLOK()) return Usual(false);
  if (NDETAILCOUNT == 0 && !TBVALID(false, CDEFMSGSTRING())) return Usual(false);
  return send_if(Symbol("TBDETAILDISPLAY"), {Usual(true), Usual(false), Usual(), Usual(false)});
}

Usual TBFORM::TBMODIFY() {
  if (NDETAILCOUNT == 0) {
    info("No Detail Record Exist to modify");
    return Usual(false);
  }
  if (!LLOCKDATEOK) {
    info("Security Check failed, Can't Modify");
    return Usual(false);
  }
  set_focus(nullptr);
  if (!LASTCONTROLOK()) return Usual(false);
  if (!TBVALID(false, CDEFMSGSTRING())) return Usual(false);
  return send_if(Symbol("TBDETAILDISPLAY"), {Usual(false), Usual(false), Usual(), Usual(false)});
}

Usual TBFORM::TBREMOVE() {
  if (NDETAILCOUNT == 0) {
    info("No Detail Record Exist to remove");
    return Usual(false);
  }
  if (!LLOCKDATEOK) {
    info("Security Check failed,Can't Remove");
    return Usual(false);
  }
  set_focus(nullptr);
  if (!TBVALID(false, CDEFMSGSTRING())) return Usual(false);
  return send_if(Symbol("TBDETAILDISPLAY"), {Usual(false), Usual(true), Usual(), Usual(false)});
}

// ============================================================ log

bool TBFORM::UPDATELOG(const Usual& trn_id, const Usual& seq_no, const Usual& items, const Usual& quantity,
                       const Usual& amount) {
  if (!CREATELOGENTRY || LVIEWMODE || blank(trn_id) || !server_ || !server_->USED()) return true;
  if (!OTRNLOG) OTRNLOG = data::open_table<data::TRNLOG>();
  if (!OTRNLOG->USED()) return true;
  const std::string id = trn_id.is_string() ? trn_id.str() : std::string();
  OTRNLOG->UPDATELOG(*server_, Usual(server_->PCOMP() + id), seq_no, items, quantity, amount,
                     Usual(LAPPENDMODE ? "A" : LDELETEMODE ? "R" : "M"));
  return true;
}

}  // namespace quim::ui
