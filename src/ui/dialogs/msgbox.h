// The program's message boxes: one modal dialog, DLGTEXTBOX, that shows an
// icon, a text of one or more lines and one or two buttons, sizes itself to
// its text and answers a logical; thin subclasses fix the caption, buttons
// and icon for each use. QUESTIONBOX asks through the host's standard box.
//
//   if (TBYESNOBOX::make(owner, "Delete", "Delete this Entry")->SHOWMODAL()) ...
//
// The box is built from its dialog template; the layout at show time works
// in the pixels of the model (origin at the lower-left corner, y upward) on
// the sizes the template gave, with the text measured in its own font as
// the host measures it.
//
// install_message_boxes() routes the utility library's boxes (util/messages.h)
// through these classes; the program calls it once its window host is up.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/window.h"
#include "ui/windows/dialogwindow.h"
#include "util/messages.h"

namespace quim::ui {

// A fixed icon control showing a program icon resource.
class FixedIcon : public Control {
 public:
  FixedIcon(std::string_view name, int resource);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  int resource() const { return resource_; }
  void set_resource(int r);

 private:
  int resource_;
};

// The icon resources of the boxes: 10000 plus the units digit of the kind.
inline constexpr int kIconQuestion = 10001;
inline constexpr int kIconWarning = 10003;  // 10004 shows the same triangle
inline constexpr int kIconInformation = 10005;
inline constexpr int kIconError = 10006;

class DLGTEXTBOX : public TBDIALOGWINDOW {
 public:
  DLGTEXTBOX();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // INIT (owner, caption, text, kind) with the rules of the arguments:
  // caption a string or a hyperlabel (a label with no text gives both the
  // caption and, from its description, the text); text a string or a
  // hyperlabel's description; kind a number of the table, TRUE 1, FALSE 2,
  // anything else 1.
  static rt::Ref<DLGTEXTBOX> make(rt::Ref<Window> owner, const rt::Usual& caption, const rt::Usual& text,
                                  const rt::Usual& kind = rt::Usual());

  void INIT() override;
  // Lays the box out, places it, shows it modally; the answer.
  bool SHOWMODAL();
  // The first button: TRUE and close. The second: FALSE and close.
  void PBYES();
  void PBNO();
  int KEYUP(int key, unsigned modifiers) override;
  virtual void CHANGESIZE();
  bool SHOWINCENTER();
  std::string MESSAGE() const;
  void MESSAGE(std::string_view text);

  int BOXTYPE = 1;
  bool RTNVAL = false;
  Control* CTEXT = nullptr;
  Control* PBYES_ = nullptr;  // the buttons are named PBYES and PBNO
  Control* PBNO_ = nullptr;
  FixedIcon* ICON = nullptr;

 protected:
  // Applies the INIT arguments (before the controls exist).
  void take_arguments(const rt::Usual& caption, const rt::Usual& text, const rt::Usual& kind);
  // Builds and initialises a box of class T.
  template <class T>
  static rt::Ref<T> build(rt::Ref<Window> owner, const rt::Usual& caption, const rt::Usual& text,
                          const rt::Usual& kind) {
    rt::Ref<T> b = rt::make_ref<T>();
    b->take_arguments(caption, text, kind);
    Window::construct(*b, std::move(owner));
    return b;
  }

 private:
  std::string text_;
  std::string caption_arg_;
};

class TBERRORBOX : public DLGTEXTBOX {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<TBERRORBOX> make(rt::Ref<Window> owner, const rt::Usual& text);
};

class TBINFOBOX : public DLGTEXTBOX {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // A fourth argument is accepted by callers and ignored.
  static rt::Ref<TBINFOBOX> make(rt::Ref<Window> owner, const rt::Usual& caption, const rt::Usual& text);
};

class TBWARNINGBOX : public DLGTEXTBOX {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<TBWARNINGBOX> make(rt::Ref<Window> owner, const rt::Usual& caption, const rt::Usual& text);
};

class TBYESNOBOX : public DLGTEXTBOX {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<TBYESNOBOX> make(rt::Ref<Window> owner, const rt::Usual& caption, const rt::Usual& text,
                                  bool escape_answers_yes = false, std::string_view yes = "&Yes",
                                  std::string_view no = "&No");
  // The base layout, then the two captions.
  void CHANGESIZE() override;
  std::string YESCAPTION = "&Yes";
  std::string NOCAPTION = "&No";
};

class TBOKCANCELBOX : public DLGTEXTBOX {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<TBOKCANCELBOX> make(rt::Ref<Window> owner, const rt::Usual& caption, const rt::Usual& text,
                                     bool escape_answers_ok = false);
};

class TBRETRYCANCELBOX : public DLGTEXTBOX {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<TBRETRYCANCELBOX> make(rt::Ref<Window> owner, const rt::Usual& caption, const rt::Usual& text,
                                        bool escape_answers_retry = false);
};

// An error box that first appends its text to the error log "QUIMERR.LOG"
// of the default folder, when error logging is on and the log exists.
class TBLOGERRORBOX : public DLGTEXTBOX {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<TBLOGERRORBOX> make(rt::Ref<Window> owner, const rt::Usual& text);
};
// The log line: text, blank, date in the run's format, blank, hh:mm:ss, CR LF.
// False when logging is off or the log is missing or cannot be written.
bool append_error_log_line(std::string_view text);

// An information box that its timer closes.
class TBMESSAGEBOX : public TBINFOBOX {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<TBMESSAGEBOX> make(rt::Ref<Window> owner, const rt::Usual& caption, const rt::Usual& text);
  void TIMER();
};

// A question through the host's standard message box.
class QUESTIONBOX : public rt::Object {
 public:
  QUESTIONBOX(rt::Ref<Window> owner, std::string caption, std::string text, bool yes_no = true,
              bool ok_cancel = false);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  int style() const { return style_; }
  // TRUE for Yes, OK or Retry.
  bool SHOW();

 private:
  rt::Ref<Window> owner_;
  std::string caption_;
  std::string text_;
  int style_;
};

// The owner boxes of the utility library take: the shell window when it is
// a window, else none.
rt::Ref<Window> main_window_owner();

// Routes the utility library's boxes through the classes above, owned by the
// shell window. Returns the handler it replaces.
util::BoxHandler install_message_boxes();

// Registers the box classes for creation by name.
void register_message_box_classes();

}  // namespace quim::ui
