// The browse table's record commands and the hand-off to its entry form:
// add, modify, remove and view open the form on the current record and hide
// (or, in spreadsheet style, disable) the list; the form hands back through
// TBDISPLAY. Also the pick of a lookup list, printing, the index order and
// closing.
#include <stdexcept>

#include "platform/gui/shell_window.h"
#include "ui/browse/table.h"
#include "ui/browse/table_internal.h"
#include "ui/forms/form.h"
#include "ui/windows/sizing.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;
using namespace table_detail;

namespace {

bool empty_value(const Usual& v) {
  if (v.is_nil()) return true;
  if (v.is_string()) return rtrim(std::string(v.as_string())).empty();
  return false;
}

}  // namespace

// ============================================================ record commands

bool TBTABLE::TBADD() {
  if (reports_only()) return true;  // nothing opens, so the filter stays
  Ref<TBTABLE> keep(this);
  save_filter();
  try {
    TBWINDOWDISPLAY(true, false);
  } catch (...) {
    restore_filter();
    throw;
  }
  return true;
}

bool TBTABLE::TBMODIFY() {
  if (reports_only() || ISEOF()) return true;
  TBWINDOWDISPLAY(false, false);
  return true;
}

bool TBTABLE::TBREMOVE() {
  if (reports_only() || ISEOF()) return true;
  TBWINDOWDISPLAY(false, true);
  return true;
}

bool TBTABLE::TBVIEW() {
  if (reports_only() || ISEOF()) return true;
  TBWINDOWDISPLAY(false, false, Usual(), true);
  return true;
}

bool TBTABLE::save_filter() {
  util::TableServer* s = server();
  // A filter already set aside (an add form still open) is kept as it is.
  if (!s || !empty_value(PFILTER)) return false;
  if (auto* d = as_dbf(s)) {
    if (!d->USED()) return false;
    PFILTER = d->FILTERUSUAL();
    if (empty_value(PFILTER)) {
      PFILTER = Usual();
      return false;
    }
    d->CLEARFILTER();
  } else {
    const std::string f = s->filter_text();
    if (rtrim(f).empty()) return false;
    PFILTER = Usual(f);
    s->set_filter("");
  }
  return true;
}

void TBTABLE::restore_filter() {
  if (empty_value(PFILTER)) return;
  const Usual filter = PFILTER;
  PFILTER = Usual("");
  util::TableServer* s = server();
  if (!s) return;
  auto* d = as_dbf(s);
  if (d && !d->USED()) return;
  const std::int64_t record = s->RECNO();
  if (d)
    d->SETFILTER(filter);
  else
    s->set_filter(text_of(filter));
  s->GOTO(record);
  if (ODCBROWSER) ODCBROWSER->FOLLOWSERVER();
}

// ============================================================ the entry form

bool TBTABLE::form_visible() const {
  auto* w = dynamic_cast<Window*>(TBWINDOW.get());
  return w && !w->destroyed() && w->visible();
}

void TBTABLE::TBWINDOWDISPLAY(bool append, bool del, const Usual&, bool view) {
  Ref<TBTABLE> keep(this);
  util::TableServer* s = server();
  if (ODCBROWSER && !ODCBROWSER->TBORDERINDEXORDER.empty()) {
    if (s) s->SETORDER(Usual(ODCBROWSER->TBORDERINDEXORDER));
    ODCBROWSER->TBORDERINDEXORDER.clear();
  }
  if (FOREIGNSLE && FOREIGNSLE->owner()) FOREIGNSLE->owner()->set_enabled(false);
  if (DBLIBSTYLE)
    set_enabled(false);
  else
    HIDE();

  // A form destroyed on its own is built anew.
  if (auto* gone = dynamic_cast<Window*>(TBWINDOW.get()); gone && gone->destroyed()) TBWINDOW = nullptr;
  bool created = false;
  if (!TBWINDOW && !TBWINDOWSYM.empty()) {
    Ref<rt::Object> made = rt::create_object(TBWINDOWSYM);
    Ref<util::TableServer> form_server = TBWINDOWSERVER();
    const Usual me(Ref<rt::Object>(this));
    if (auto* f = dynamic_cast<TBFORM*>(made.get())) {
      TBFORM::construct(*f, owner(), Usual(), Ref<data::DBFSERVER>(as_dbf(form_server.get())), me);
      TBWINDOW = made;
    } else if (made && made->has_method(Symbol("INIT"))) {
      made->send(Symbol("INIT"), {owner() ? Usual(Ref<rt::Object>(owner().get())) : Usual(), Usual(),
                                  form_server ? Usual(Ref<rt::Object>(form_server.get())) : Usual(), me});
      TBWINDOW = made;
    }
    created = static_cast<bool>(TBWINDOW);
  }
  if (!TBWINDOW) {
    TBDISPLAY();
    return;
  }
  const std::int64_t recno = s ? s->RECNO() : 0;
  if (auto* f = dynamic_cast<TBFORM*>(TBWINDOW.get()))
    f->TBDISPLAY(append, del, recno, view);
  else if (TBWINDOW->has_method(Symbol("TBDISPLAY")))
    TBWINDOW->send(Symbol("TBDISPLAY"), {Usual(append), Usual(del), Usual(static_cast<long long>(recno)), Usual(view)});
  if (created && resolution_on() && LSETRESOLUTION) {
    if (auto* f = dynamic_cast<TBDATAWINDOW*>(TBWINDOW.get()); f && !f->destroyed()) {
      MYWINDOWSIZE(f);
      f->SHOWINCENTER();
    }
  }
}

Ref<util::TableServer> TBTABLE::TBWINDOWSERVER() {
  util::TableServer* s = server();
  auto* d = as_dbf(s);
  if (d && d->USED() && d->READONLY()) {
    if (!OTBWINDOWSERVER) {
      Ref<data::DBFSERVER> copy = d->OPENNEW(Usual(static_cast<long>(d->INDEXORD())), Usual(), Usual(false));
      if (copy) OTBWINDOWSERVER = Ref<util::TableServer>(copy.get());
    }
    return OTBWINDOWSERVER;
  }
  return Ref<util::TableServer>(s);
}

void TBTABLE::TBDISPLAY() {
  Ref<TBTABLE> keep(this);
  if (destroyed()) return;
  util::TableServer* s = server();
  if (FOREIGNSLE && TBWINDOW) {
    auto* d = as_dbf(s);
    auto* fd = dynamic_cast<TBFORM*>(TBWINDOW.get());
    data::DBFSERVER* form_server = fd ? fd->SERVER() : nullptr;
    if (d && d->USED() && d->READONLY() && form_server && form_server->USED() && !form_server->EOF_())
      d->GOTO(form_server->RECNO());
    const Usual key = ORDERKEYVAL();
    if (auto* tc = dynamic_cast<TEXTCONTROL*>(FOREIGNSLE.get()))
      tc->VALUE(key);
    else
      FOREIGNSLE->set_value(key);
  }
  if (ODCBROWSER) ODCBROWSER->FOLLOWSERVER();
  if (DBLIBSTYLE) {
    ENABLE();
    // The list never left the screen, so nothing shows it again: it takes
    // the keyboard back from its closed form itself.
    if (auto* shell = dynamic_cast<gui::ShellWindow*>(owner().get()))
      shell->activate_child(*this);
    else
      activate();
  } else {
    SHOW(0);
  }
  restore_filter();
  if (ODCBROWSER && !destroyed() && ODCBROWSER->visible()) set_focus(ODCBROWSER.get());

  // A list opened to show one detail row closes once its view is done.
  auto* form = dynamic_cast<TBFORM*>(TBWINDOW.get());
  if (ODTLSEARCHCOLUMN && form && form->LVIEWMODE) {
    gui::WeakWindow list = weak();
    form->post([list] {
      if (auto* t = dynamic_cast<TBTABLE*>(list.lock())) t->TBEXIT();
    });
  }
}

// ============================================================ pick and exit

bool TBTABLE::TBSELECT() {
  Ref<TBTABLE> keep(this);
  if (!SELECTBYENTER_) return true;
  if (FOREIGNSLE) {
    if (ODCBROWSER) set_focus(ODCBROWSER.get());
    LPICKED = true;
    field_send(FOREIGNSLE, "CELLDOUBLECLICK", {});
    util::TableServer* s = server();
    if (s && !s->EOF_()) SEARCHVALUE(rtrim(text_of(ORDERKEYVAL())));
  }
  TBEXIT();
  return true;
}

bool TBTABLE::CELLDOUBLECLICK() { return TBSELECT(); }

bool TBTABLE::CELLSELECT() {
  if (!ODCBROWSER || !server()) return true;
  const auto rec = static_cast<std::int32_t>(server()->RECNO());
  if (rec != ODCBROWSER->PREVRECNO) {
    TBSHOW();
    ODCBROWSER->PREVRECNO = rec;
  }
  return true;
}

void TBTABLE::on_cell_event(const gui::Event& e) {
  Ref<TBTABLE> keep(this);
  TBDATAWINDOW::on_cell_event(e);
  if (!ODCBROWSER || e.control != ODCBROWSER.get()) return;
  CELLSELECT();
  if (e.kind == gui::EventKind::CellDoubleClick) CELLDOUBLECLICK();
}

bool TBTABLE::close_form() {
  if (!TBWINDOW) return true;
  if (form_visible()) return false;
  if (auto* f = dynamic_cast<TBFORM*>(TBWINDOW.get()); f && f->ISDETAIL) {
    if (f->TBDETAILWINDOW && f->TBDETAILVISIBLE()) return false;
    f->TBDETAILDESTROY();
    if (AUTOCLOSESERVER_ && f->TBDETAILBROWSER && f->TBDETAILBROWSER->has_access(Symbol("SERVER"))) {
      const Usual ds = f->TBDETAILBROWSER->get(Symbol("SERVER"));
      if (auto* d = ds.is_object() ? dynamic_cast<data::DBFSERVER*>(ds.as_object().get()) : nullptr; d && d->USED())
        d->CLOSE();
    }
  }
  auto* d = as_dbf(server());
  if (d && d->USED() && d->READONLY() && OTBWINDOWSERVER) {
    OTBWINDOWSERVER->CLOSE();
    OTBWINDOWSERVER = nullptr;
  }
  Ref<rt::Object> form = TBWINDOW;
  TBWINDOW = nullptr;
  if (auto* w = dynamic_cast<Window*>(form.get()); w && !w->destroyed())
    w->DESTROY();
  else if (form && form->has_method(Symbol("DESTROY")))
    form->send(Symbol("DESTROY"));
  return true;
}

bool TBTABLE::TBEXIT() {
  Ref<TBTABLE> keep(this);
  if (!close_form()) return false;
  DESTROY();
  return true;
}

Usual TBTABLE::TBORDER() {
  if (FOREIGNSLE || !ODCBROWSER) return Usual(false);
  return Usual(ODCBROWSER->TBORDER());
}

bool TBTABLE::TBPRINT() {
  if (!ODCBROWSER || !ODCBROWSER->has_method(Symbol("TBBROWSERPRINT"))) return false;
  const Usual r = ODCBROWSER->send(Symbol("TBBROWSERPRINT"),
                                   {owner() ? Usual(Ref<rt::Object>(owner().get())) : Usual(), Usual(caption())});
  return truth(r);
}

bool TBTABLE::TBPRINTDEFAULT() { return TBPRINT(); }

bool TBTABLE::TBVIEWLOG() {
  if (!LVIEWLOGENABLED || !has_method(Symbol("VIEWLOGDESC"))) return true;
  const Usual desc = send(Symbol("VIEWLOGDESC"));
  if (!desc.is_array() || desc.as_array().size() <= 4) return true;
  Ref<rt::Object> log = rt::create_object(Symbol("TRNLOGBROWSER"));
  if (!log) return true;
  Usual shell;
  if (framework_services().main_window)
    if (rt::Object* m = framework_services().main_window()) shell = Usual(Ref<rt::Object>(m));
  if (log->has_method(Symbol("INIT"))) log->send(Symbol("INIT"), {shell, Usual(), Usual(), desc});
  if (log->has_method(Symbol("SHOW"))) log->send(Symbol("SHOW"));
  return true;
}

}  // namespace quim::ui
