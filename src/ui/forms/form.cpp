// The entry form's construction, display sequence and life cycle.
#include "ui/forms/form.h"

#include <algorithm>

#include "data/nodetable.h"
#include "platform/gui/host.h"
#include "settings/constants.h"
#include "ui/browse/table.h"
#include "ui/windows/menus.h"
#include "ui/windows/sizing.h"
#include "ui/windows/window_guards.h"
#include "util/messages.h"
#include "util/server_guards.h"

namespace quim::ui {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

// Live entry forms, for the test of a second form of one class.
std::vector<TBFORM*>& live_forms() {
  static std::vector<TBFORM*> v;
  return v;
}

// The height of a window caption, taken off a form that sits over its grid.
constexpr int kCaptionHeight = 19;

TBFORM& self(rt::Object& o) { return static_cast<TBFORM&>(o); }

using rt::arg;

bool logic_arg(std::span<const Usual> a, std::size_t i, bool otherwise) {
  const Usual v = arg(a, i);
  return v.is_logic() ? v.as_logic() : otherwise;
}

Control* control_of(const Usual& v) {
  if (!v.is_object()) return nullptr;
  return dynamic_cast<Control*>(v.as_object().get());
}

Usual object_usual(rt::Object* o) { return o ? Usual(Ref<rt::Object>(o)) : Usual(); }

bool is_empty_value(const Usual& v) {
  if (v.is_nil()) return true;
  if (v.is_string()) return v.as_string().find_first_not_of(' ') == std::string::npos;
  if (v.is_object()) return !v.as_object();
  return false;
}

// The owner of the fourth construction argument: a control's window, a
// window's owner, or what an object answers to OWNER.
rt::Object* owner_of(const Usual& extra) {
  if (!extra.is_object() || !extra.as_object()) return nullptr;
  rt::Object* o = extra.as_object().get();
  if (auto* c = dynamic_cast<Control*>(o)) return c->owner();
  if (auto* w = dynamic_cast<Window*>(o)) return w->owner().get();
  if (o->has_access(Symbol("OWNER"))) {
    Usual v = o->get(Symbol("OWNER"));
    if (v.is_object()) return v.as_object().get();
  }
  return nullptr;
}

// Restores the arrow pointer however the display ends.
class PointerGuard {
 public:
  explicit PointerGuard(TBFORM& f) : f_(f) { f_.CHANGEPOINTER(true); }
  ~PointerGuard() { f_.CHANGEPOINTER(false); }
  PointerGuard(const PointerGuard&) = delete;
  PointerGuard& operator=(const PointerGuard&) = delete;

 private:
  TBFORM& f_;
};

}  // namespace

TBFORM::TBFORM() { live_forms().push_back(this); }

TBFORM::~TBFORM() { std::erase(live_forms(), this); }

// ============================================================ construction

void TBFORM::construct(TBFORM& form, Ref<Window> owner, const Usual& id, Ref<data::DBFSERVER> server,
                       const Usual& extra) {
  Ref<TBFORM> keep(&form);
  form.PREINIT(owner, id, server, extra);
  form.INIT();
  form.USE(server ? server : form.open_own_server());
  form.POSTINIT(owner, id, server, extra);
}

Ref<TBFORM> TBFORM::create(Symbol class_name, Ref<Window> owner, const Usual& id, Ref<data::DBFSERVER> server,
                           const Usual& extra) {
  Ref<TBFORM> f = rt::ref_cast<TBFORM>(rt::create_object(class_name));
  if (f) construct(*f, std::move(owner), id, std::move(server), extra);
  return f;
}

Usual TBFORM::PREINIT(Ref<Window> owner, const Usual&, const Ref<data::DBFSERVER>&, const Usual& extra) {
  take_lock_settings();
  CREATELOGENTRY = false;
  UPDATEISMASTER(extra);
  TBDATAWINDOW::PREINIT(std::move(owner));
  return Usual();
}

bool TBFORM::POSTINIT(Ref<Window>, const Usual&, const Ref<data::DBFSERVER>&, const Usual& extra) {
  TBDATAWINDOW::POSTINIT();
  // The platform's own key navigation stays off: the form handles its keys.
  OOKMENU = rt::make_ref<ui::TBOK>();
  ODELMENU = rt::make_ref<ui::TBDEL>();
  UPDATEISMASTER(extra);
  // The form positions its server itself; it is not a client of the
  // server's notifications (our servers keep no client list).
  const Dimension sz = size();
  if (send_if(Symbol("CHANGETBHEIGHTTOZERO"), {}, Usual(false)).as_logic()) {
    // The form sits over its grid window: no frame, no caption, no system
    // menu, no minimise and maximise boxes, no toolbar row.
    ENABLESYSTEMMENU(false);
    ENABLEBORDER(0);
    ENABLEMAXBOX(false);
    TBTBHEIGHT = 0;
    set_geometry(origin(), Dimension{sz.width, std::max(sz.height - kCaptionHeight - 4, 0)});
  } else {
    set_geometry(origin(), Dimension{sz.width, sz.height + 25});
  }
  data::GLOBALTABLE* g = data::global_table();
  if (g && g->USED())
    MACHINEID = g->GENMACHINEID(Usual(MACHINEIDCLASSNAME()));
  else
    MACHINEID = data::machine_id();
  return true;
}

bool TBFORM::USE(Ref<data::DBFSERVER> server) {
  server_ = std::move(server);
  if (server_) TBDATAWINDOW::USE(Ref<rt::Object>(server_));
  return true;
}

Usual TBFORM::MENU(const Usual&) {
  Usual main_menu;
  if (auto& f = framework_services().main_window) {
    rt::Object* m = f();
    if (m && m->has_access(Symbol("MENU"))) main_menu = m->get(Symbol("MENU"));
  }
  return TBDATAWINDOW::MENU(main_menu);
}

bool TBFORM::UPDATEISMASTER(const Usual& extra) {
  if (!extra.is_object() || !extra.as_object()) {
    FIRSTDATECONTROL();
    ISMASTER = false;
    TBMASTERBROWSER = nullptr;
  } else if (auto* master = dynamic_cast<TBDATAWINDOW*>(owner_of(extra))) {
    ISMASTER = true;
    TBMASTERWINDOW = Ref<TBFORM>(dynamic_cast<TBFORM*>(master));
    TBMASTERBROWSER = TBMASTERWINDOW ? TBMASTERWINDOW->TBMASTERBROWSER : nullptr;
    LALLOWALL = true;
  } else {
    FIRSTDATECONTROL();
    ISMASTER = false;
    TBMASTERBROWSER = extra.as_object();
    // A browse table serving a lookup field closes the form after one save.
    if (!is_empty_value(get_if(TBMASTERBROWSER, Symbol("FOREIGNSLE")))) CONTINUE = false;
  }
  if (send_if(Symbol("CHANGETBHEIGHTTOZERO"), {}, Usual(false)).as_logic()) TBTBHEIGHT = 0;
  return true;
}

// ============================================================ display

void TBFORM::SHOW() {
  if (destroyed()) return;
  set_enabled(true);
  if (!ASDIALOG()) TBDATAWINDOW::SHOW();
  if (ISMASTER || truth(get_if(TBMASTERBROWSER, Symbol("DBLIBSTYLE"))))
    place_from_window_pos();
  else
    SHOWINCENTER();
  if (ASDIALOG()) TBDATAWINDOW::SHOW();
}

void TBFORM::TBDISPLAY(bool append, bool del, std::int64_t recno, bool view) {
  Ref<TBFORM> keep(this);
  PointerGuard pointer(*this);
  LAPPENDMODE = append;
  APPENDDETAIL = true;
  LDELETEMODE = del;
  LVIEWMODE = view;
  CONTINUE = append && (ISMASTER || is_empty_value(get_if(TBMASTERBROWSER, Symbol("FOREIGNSLE"))));
  NCURRENTREC = recno;
  LLOCKDATEOK = !del && !view;
  LASTCONTROLOK(false);
  STOPEDITCHANGE();

  if (append) {
    go_to_blank_record();
    APPENDRECORD = true;
    TBINIT();
  } else {
    if (server_ && server_->USED()) server_->GOTO(NCURRENTREC);
    APPENDRECORD = false;
    TBREAD();
  }
  if (ISDETAIL && TBDETAILBROWSER && TBDETAILBROWSER->has_method(Symbol("SETINFO")))
    TBDETAILBROWSER->send(Symbol("SETINFO"), {Usual("No Detail. Click <Add> for New Entry"), Usual(3)});
  send_if(Symbol("ADDTOOLBAR"));
  SETSCOPE(true);

  if (del) {
    set_context_menu(ODELMENU);
    set_detail_menu(nullptr);
  } else if (view) {
    set_context_menu(nullptr);
    set_detail_menu(nullptr);
  } else {
    set_context_menu(OOKMENU);
    if (ISDETAIL && TBDETAILBROWSER) {
      send_if(Symbol("ENABLECANCELBUTTON"));
      set_detail_menu(rt::make_ref<ui::TBDETAIL>());
    }
  }

  if (ISDETAIL) {
    data::DBFSERVER* d = detail_server();
    NDETAILCOUNT = 0;
    if (!append && d && d->USED()) NDETAILCOUNT = static_cast<long>(d->COUNT());
    if (d && d->USED()) d->GOBOTTOM();
    if (TBDETAILBROWSER && TBDETAILBROWSER->has_method(Symbol("REFRESH"))) TBDETAILBROWSER->send(Symbol("REFRESH"));
  }

  TBFORMAT();
  FIRSTDATEINIT();
  LASTCONTROLOK(true);
  if (!del && !view) STARTEDITCHANGE();
  MAKEREADONLY(true);
  if (LSETRESOLUTION) SETCONTROLSIZE(this);

  if (!TBFORMLOAD()) {
    SHOW();
    TBCANCEL();
    return;
  }
  if (!append && !del && !view) UPDATELOG(Usual(std::string(10, ' ')));
  if (append) SETSCOPE(true);
  TBSETFOCUS();
  SHOW();
  CHECKGLOBALNOCTRL();

  if (Control* last = LASTFOCUS(); last && last->is_instance_of(Symbol("TBTABLESLE")) &&
                                    last->has_assign(Symbol("PERFORMVALIDATION")))
    last->set(Symbol("PERFORMVALIDATION"), Usual(true));

  if (!view && lock_date_used()) {
    std::string refusal;
    if (del && !FIRSTDATEDELCHECK()) {
      refusal = "Security Check Failed,Can't Delete";
    } else if (!OFIRSTDATECONTROL()) {
      LLOCKDATEOK = LALLOWALL;
      if (!LLOCKDATEOK) refusal = "Security Check Failed,Can't Edit";
    }
    if (!refusal.empty()) {
      STOPEDITCHANGE();
      info(refusal);
      TBCANCEL();
      return;
    }
  }

  if (del)
    TBTOOLBARSETFOCUS(Symbol("TBDEL"));
  else if (view)
    TBTOOLBARSETFOCUS(Symbol("TBCANCEL"));

  if (!append && ISDETAIL && !ISMASTER && TBDETAILBROWSER) {
    const Usual column = get_if(TBMASTERBROWSER, Symbol("ODTLSEARCHCOLUMN"));
    if (!is_empty_value(column)) {
      STOPEDITCHANGE();
      if (TBDETAILBROWSER->has_method(Symbol("SEEKCOLVALUE"))) TBDETAILBROWSER->send(Symbol("SEEKCOLVALUE"), {column});
      set_focus(TBDETAILBROWSER.get());
      if (!del && !view) STARTEDITCHANGE();
    }
  }
}

bool TBFORM::MAKEREADONLY(bool flag) {
  if (!LVIEWMODE) return true;
  if (flag && AVIEWLOCKCONTROLS.empty()) {
    for (auto& c : ALLCONTROLS()) {
      // ALLCONTROLS hands copies of radio groups; act on the window's own.
      Control* own = control(c->name());
      if (!own || !own->visible() || !own->enabled()) continue;
      AVIEWLOCKCONTROLS.push_back(Ref<Control>(own));
      own->set_enabled(false);
    }
  } else {
    for (auto& c : AVIEWLOCKCONTROLS) c->set_enabled(true);
    AVIEWLOCKCONTROLS.clear();
  }
  return true;
}

bool TBFORM::ISSECONDFORM() const {
  if (ISMASTER || !owner()) return false;
  for (TBFORM* f : live_forms())
    if (f != this && !f->destroyed() && f->owner() == owner() && f->class_name() == class_name()) return true;
  return false;
}

bool TBFORM::QUERYCLOSE() {
  Ref<TBFORM> keep(this);
  EditChangePause quiet(*this);
  TBDATAWINDOW::QUERYCLOSE();
  send_if(Symbol("KEYESCPRESSED"));
  return false;
}

bool TBFORM::ABNORMALDESTROY() { return TBCANCEL(); }

// The list a form hands back to when it is destroyed in the middle of a
// display; none while the list itself, or the window holding both, closes.
static Ref<TBTABLE> list_to_hand_back(TBFORM& form) {
  auto* list = dynamic_cast<TBTABLE*>(form.TBMASTERBROWSER.get());
  if (form.ISMASTER || !form.visible() || !list || list->destroyed() || list->closing_down()) return {};
  if (list->TBWINDOW.get() != &form) return {};
  if (gui::Window* holder = list->owner().get(); holder && holder->closing()) return {};
  return Ref<TBTABLE>(list);
}

void TBFORM::DESTROY() {
  if (destroyed()) return;
  Ref<TBFORM> keep(this);
  Ref<TBTABLE> list = list_to_hand_back(*this);
  if (list) {
    discard_and_unlock();
    if (server_ && server_->USED() && server_->EOF_()) server_->GOTO(NCURRENTREC);
    TBFORMUNLOAD(false);
  }
  data::GLOBALTABLE* g = data::global_table();
  if (g && g->USED() && !MACHINEID.empty()) g->DELMACHINEID(Usual(MACHINEIDCLASSNAME()), Usual(MACHINEID));
  if (OTRNLOG) {
    if (OTRNLOG->USED()) OTRNLOG->CLOSE();
    OTRNLOG = nullptr;
  }
  // A detail window does not outlive its master.
  if (TBDETAILWINDOW && !TBDETAILWINDOW->destroyed()) TBDETAILWINDOW->DESTROY();
  set_context_menu(nullptr);
  TBDATAWINDOW::DESTROY();
  // Break the references between master, detail, menus and browse table.
  TBDETAILWINDOW = nullptr;
  TBMASTERWINDOW = nullptr;
  TBMASTERBROWSER = nullptr;
  TBDETAILBROWSER = nullptr;
  OOKMENU = nullptr;
  ODELMENU = nullptr;
  OGLOBALNOCTRL = nullptr;
  AF2EDITABLECONTROLS.clear();
  AVIEWLOCKCONTROLS.clear();
  if (list) {
    // The next command of the list builds a new form.
    list->TBWINDOW = nullptr;
    list->TBDISPLAY();
  }
}

// ============================================================ helpers

data::DBFSERVER* TBFORM::detail_server() const {
  if (!TBDETAILBROWSER || !TBDETAILBROWSER->has_access(Symbol("SERVER"))) return nullptr;
  Usual v = TBDETAILBROWSER->get(Symbol("SERVER"));
  if (!v.is_object()) return nullptr;
  return dynamic_cast<data::DBFSERVER*>(v.as_object().get());
}

Usual TBFORM::send_if(Symbol name, std::initializer_list<Usual> args, const Usual& otherwise) {
  if (!has_method(name)) return otherwise;
  return send(name, args);
}

Usual TBFORM::get_if(const Ref<rt::Object>& o, Symbol name) {
  if (!o || !o->has_access(name)) return Usual();
  return o->get(name);
}

void TBFORM::info(std::string_view text) {
  if (gui::has_host())
    gui::host().message_box(this, text, caption(), gui::mb::OK | gui::mb::ICONINFORMATION);
  else
    util::info_box(caption(), text);
}

bool TBFORM::yes_no(std::string_view text, std::string_view title, bool esc_is_yes) {
  if (gui::has_host()) {
    const int a = gui::host().message_box(this, text, title, gui::mb::YESNO | gui::mb::ICONQUESTION);
    return a == gui::id::YES || (esc_is_yes && a == gui::id::CANCEL);
  }
  return util::yes_no_box(title, text);
}

void TBFORM::error(std::string_view text) {
  if (gui::has_host())
    gui::host().message_box(this, text, "Error", gui::mb::OK | gui::mb::ICONSTOP);
  else
    util::error_box(text);
}

bool TBFORM::place_from_window_pos() {
  // TBWINDOWPOS answers {x, y}, or nil when the form keeps its place.
  const Usual p = send_if(Symbol("TBWINDOWPOS"));
  if (!p.is_array()) return false;
  const rt::Array a = p.as_array();
  if (a.size() < 2 || !a[1].is_number() || !a[2].is_number()) return false;
  set_geometry(Point{static_cast<int>(a[1].as_long()), static_cast<int>(a[2].as_long())}, size());
  return true;
}

void TBFORM::set_detail_menu(Ref<gui::Menu> menu) {
  if (TBDETAILBROWSER) TBDETAILBROWSER->set_context_menu(std::move(menu));
}

void TBFORM::go_to_blank_record() {
  if (!server_ || !server_->USED()) return;
  // A detail window's server is the master's grid server: keep the grid
  // from being refreshed halfway.
  util::NotificationPause quiet(ISMASTER ? server_.get() : nullptr);
  server_->GOTO(server_->LASTREC() + 1);
}

// ============================================================ class table

const rt::ClassInfo& TBFORM::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c = key_methods(detail_methods(
      rt::ClassInfo("TBFORM", &TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBFORM>()); })
          .method("TBDISPLAY",
                  [](rt::Object& o, Args a) {
                    const Usual r = arg(a, 2);
                    self(o).TBDISPLAY(logic_arg(a, 0, false), logic_arg(a, 1, false), r.is_number() ? r.as_long() : 0,
                                      logic_arg(a, 3, false));
                    return Usual();
                  })
          .method("SHOW", [](rt::Object& o, Args) { self(o).SHOW(); return Usual(true); })
          .method("QUERYCLOSE", [](rt::Object& o, Args) { return Usual(self(o).QUERYCLOSE()); })
          .method("ABNORMALDESTROY", [](rt::Object& o, Args) { return Usual(self(o).ABNORMALDESTROY()); })
          .method("DESTROY", [](rt::Object& o, Args) { self(o).DESTROY(); return Usual(); })
          .method("MAKEREADONLY", [](rt::Object& o, Args a) { return Usual(self(o).MAKEREADONLY(logic_arg(a, 0, true))); })
          .method("ISSECONDFORM", [](rt::Object& o, Args) { return Usual(self(o).ISSECONDFORM()); })
          .method("UPDATEISMASTER", [](rt::Object& o, Args a) { return Usual(self(o).UPDATEISMASTER(arg(a, 0))); })
          .method("TBINIT", [](rt::Object& o, Args) { self(o).TBINIT(); return Usual(); })
          .method("TBREAD", [](rt::Object& o, Args) { self(o).TBREAD(); return Usual(); })
          .method("TBFORMAT", [](rt::Object& o, Args) { self(o).TBFORMAT(); return Usual(); })
          .method("TBSHOW", [](rt::Object& o, Args) { self(o).TBSHOW(); return Usual(); })
          .method("TBFORMLOAD", [](rt::Object& o, Args) { return Usual(self(o).TBFORMLOAD()); })
          .method("TBFORMUNLOAD", [](rt::Object& o, Args a) { return Usual(self(o).TBFORMUNLOAD(logic_arg(a, 0, false))); })
          .method("TBVALIDATERECORD",
                  [](rt::Object& o, Args a) { return Usual(self(o).TBVALIDATERECORD(logic_arg(a, 0, false))); })
          .method("SETSCOPE", [](rt::Object& o, Args a) { return Usual(self(o).SETSCOPE(logic_arg(a, 0, true))); })
          .method("TBSETFOCUS", [](rt::Object& o, Args) { return Usual(self(o).TBSETFOCUS()); })
          .method("TBOK", [](rt::Object& o, Args) { return Usual(self(o).TBOK()); })
          .method("TBCANCEL", [](rt::Object& o, Args) { return Usual(self(o).TBCANCEL()); })
          .method("TBCLOSE", [](rt::Object& o, Args) { return Usual(self(o).TBCLOSE()); })
          .method("TBDEL", [](rt::Object& o, Args) { self(o).TBDEL(); return Usual(); })
          .method("TBDELONOK", [](rt::Object& o, Args) { return Usual(self(o).TBDELONOK()); })
          .method("TBVALID",
                  [](rt::Object& o, Args a) {
                    const Usual m = arg(a, 1);
                    return Usual(self(o).TBVALID(logic_arg(a, 0, false), m.is_string() ? m.as_string() : ""));
                  })
          .method("TBVALIDCHECK", [](rt::Object& o, Args) { return Usual(self(o).TBVALIDCHECK()); })
          .method("TBAPPEND", [](rt::Object& o, Args) { return Usual(self(o).TBAPPEND()); })
          .method("SERVERAPPEND", [](rt::Object& o, Args) { return Usual(self(o).SERVERAPPEND()); })
          .method("TBUPDATE", [](rt::Object& o, Args a) { self(o).TBUPDATE(logic_arg(a, 0, true)); return Usual(); })
          .method("TBDELETE", [](rt::Object& o, Args a) { self(o).TBDELETE(logic_arg(a, 0, true)); return Usual(); })
          .method("TBDELETEALL", [](rt::Object& o, Args a) { self(o).TBDELETEALL(logic_arg(a, 0, true)); return Usual(); })
          .method("TBADD", [](rt::Object& o, Args) { return self(o).TBADD(); })
          .method("TBMODIFY", [](rt::Object& o, Args) { return self(o).TBMODIFY(); })
          .method("TBREMOVE", [](rt::Object& o, Args) { return self(o).TBREMOVE(); })
          .method("UPDATELOG",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).UPDATELOG(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4)));
                  })
          .method("FIRSTDATECONTROL",
                  [](rt::Object& o, Args a) { return Usual(self(o).FIRSTDATECONTROL(control_of(arg(a, 0)))); })
          .method("FIRSTDATEINIT", [](rt::Object& o, Args) { return Usual(self(o).FIRSTDATEINIT()); })
          .method("FIRSTDATEVALIDATION",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).FIRSTDATEVALIDATION(arg(a, 0), control_of(arg(a, 1)), arg(a, 2),
                                                             logic_arg(a, 3, true)));
                  })
          .method("FIRSTDATEDELCHECK", [](rt::Object& o, Args) { return Usual(self(o).FIRSTDATEDELCHECK()); })
          .method("CHECKGLOBALNOCTRL", [](rt::Object& o, Args) { return Usual(self(o).CHECKGLOBALNOCTRL()); })
          .method("GLOBALUNIQUECHECK",
                  [](rt::Object& o, Args a) {
                    return Usual(self(o).GLOBALUNIQUECHECK(arg(a, 0), control_of(arg(a, 1)), logic_arg(a, 2, false),
                                                           arg(a, 3)));
                  })
          .access("ISAPPENDMODE", [](rt::Object& o) { return Usual(self(o).ISAPPENDMODE()); })
          .access("ISDELETEMODE", [](rt::Object& o) { return Usual(self(o).ISDELETEMODE()); })
          .access("ISVIEWMODE", [](rt::Object& o) { return Usual(self(o).ISVIEWMODE()); })
          .ivar("ISDETAILOPTIONAL", [](rt::Object& o) { return Usual(self(o).ISDETAILOPTIONAL()); },
                [](rt::Object& o, const Usual& v) { self(o).ISDETAILOPTIONAL(truth(v)); })
          .access("CDEFMSGSTRING", [](rt::Object&) { return Usual(TBFORM::CDEFMSGSTRING()); })
          .access("MACHINEIDCLASSNAME", [](rt::Object& o) { return Usual(self(o).MACHINEIDCLASSNAME()); })
          .ivar("GLOBALNOCTRL", [](rt::Object& o) { return object_usual(self(o).GLOBALNOCTRL()); },
                [](rt::Object& o, const Usual& v) { self(o).GLOBALNOCTRL(control_of(v)); })
          .access("SERVER", [](rt::Object& o) { return object_usual(self(o).SERVER()); })
          .ivar("NCURRENTREC", [](rt::Object& o) { return Usual(static_cast<long>(self(o).NCURRENTREC)); },
                [](rt::Object& o, const Usual& v) { self(o).NCURRENTREC = v.is_number() ? v.as_long() : 0; })
          .ivar("TBMASTERBROWSER", [](rt::Object& o) { return object_usual(self(o).TBMASTERBROWSER.get()); },
                [](rt::Object& o, const Usual& v) {
                  self(o).TBMASTERBROWSER = v.is_object() ? v.as_object() : Ref<rt::Object>();
                })
          .ivar("TBMASTERWINDOW", [](rt::Object& o) { return object_usual(self(o).TBMASTERWINDOW.get()); },
                [](rt::Object& o, const Usual& v) {
                  self(o).TBMASTERWINDOW = v.is_object() ? rt::ref_cast<TBFORM>(v.as_object()) : Ref<TBFORM>();
                })
          .ivar("TBDETAILWINDOW", [](rt::Object& o) { return object_usual(self(o).TBDETAILWINDOW.get()); },
                [](rt::Object& o, const Usual& v) {
                  self(o).TBDETAILWINDOW = v.is_object() ? rt::ref_cast<TBFORM>(v.as_object()) : Ref<TBFORM>();
                })
          .ivar("TBDETAILWINDOWSYM", [](rt::Object& o) { return Usual(self(o).TBDETAILWINDOWSYM); },
                [](rt::Object& o, const Usual& v) {
                  self(o).TBDETAILWINDOWSYM = v.is_symbol() ? v.as_symbol() : v.is_string() ? Symbol(v.as_string()) : Symbol();
                })
          .ivar("TBDETAILBROWSER", [](rt::Object& o) { return object_usual(self(o).TBDETAILBROWSER.get()); },
                [](rt::Object& o, const Usual& v) { self(o).TBDETAILBROWSER = Ref<Control>(control_of(v)); })
          .ivar("LAPPENDMODE", [](rt::Object& o) { return Usual(self(o).LAPPENDMODE); },
                [](rt::Object& o, const Usual& v) { self(o).LAPPENDMODE = truth(v); })
          .ivar("LDELETEMODE", [](rt::Object& o) { return Usual(self(o).LDELETEMODE); },
                [](rt::Object& o, const Usual& v) { self(o).LDELETEMODE = truth(v); })
          .ivar("LVIEWMODE", [](rt::Object& o) { return Usual(self(o).LVIEWMODE); },
                [](rt::Object& o, const Usual& v) { self(o).LVIEWMODE = truth(v); })
          .ivar("CONTINUE", [](rt::Object& o) { return Usual(self(o).CONTINUE); },
                [](rt::Object& o, const Usual& v) { self(o).CONTINUE = truth(v); })
          .ivar("APPENDRECORD", [](rt::Object& o) { return Usual(self(o).APPENDRECORD); },
                [](rt::Object& o, const Usual& v) { self(o).APPENDRECORD = truth(v); })
          .ivar("ISDETAIL", [](rt::Object& o) { return Usual(self(o).ISDETAIL); },
                [](rt::Object& o, const Usual& v) { self(o).ISDETAIL = truth(v); })
          .ivar("LISDETAILOPTIONAL", [](rt::Object& o) { return Usual(self(o).LISDETAILOPTIONAL); },
                [](rt::Object& o, const Usual& v) { self(o).LISDETAILOPTIONAL = truth(v); })
          .ivar("ISMASTER", [](rt::Object& o) { return Usual(self(o).ISMASTER); },
                [](rt::Object& o, const Usual& v) { self(o).ISMASTER = truth(v); })
          .ivar("NDETAILCOUNT", [](rt::Object& o) { return Usual(self(o).NDETAILCOUNT); },
                [](rt::Object& o, const Usual& v) { self(o).NDETAILCOUNT = v.is_number() ? v.as_long() : 0; })
          .ivar("LESCPRESSED", [](rt::Object& o) { return Usual(self(o).LESCPRESSED); },
                [](rt::Object& o, const Usual& v) { self(o).LESCPRESSED = truth(v); })
          .ivar("APPENDDETAIL", [](rt::Object& o) { return Usual(self(o).APPENDDETAIL); },
                [](rt::Object& o, const Usual& v) { self(o).APPENDDETAIL = truth(v); })
          .ivar("CREATELOGENTRY", [](rt::Object& o) { return Usual(self(o).CREATELOGENTRY); },
                [](rt::Object& o, const Usual& v) { self(o).CREATELOGENTRY = truth(v); })
          .ivar("OTRNLOG", [](rt::Object& o) { return object_usual(self(o).OTRNLOG.get()); },
                [](rt::Object& o, const Usual& v) {
                  self(o).OTRNLOG = v.is_object() ? rt::ref_cast<data::TRNLOG>(v.as_object()) : Ref<data::TRNLOG>();
                })
          .ivar("MACHINEID", [](rt::Object& o) { return Usual(self(o).MACHINEID); },
                [](rt::Object& o, const Usual& v) { self(o).MACHINEID = v.is_string() ? v.as_string() : std::string(); })
          .ivar("LSETRESOLUTION", [](rt::Object& o) { return Usual(self(o).LSETRESOLUTION); },
                [](rt::Object& o, const Usual& v) { self(o).LSETRESOLUTION = truth(v); })));
  return c;
}

}  // namespace quim::ui
