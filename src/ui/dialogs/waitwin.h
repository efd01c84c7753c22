// The wait window of runs without measurable progress: the heading
// "Please Wait...", three message lines the caller sets, and Quit. With an
// attached object, Quit tells the object (its WAITQUIT) and hides itself;
// without one, Quit closes the window. CONTINUE is false once Quit was
// pressed.
#pragma once

#include <string>

#include "ui/windows/datawindow.h"

namespace quim::ui {

class WAITWINDOW : public TBDATAWINDOW {
 public:
  WAITWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  // The object told about Quit; nil leaves none. Given before the window is
  // shown (the fourth creation argument).
  void attach(const rt::Usual& object);
  void SHOW() override;
  void WAITQUIT();
  std::string MESSAGE1() const { return line("MESSAGE1"); }
  std::string MESSAGE2() const { return line("MESSAGE2"); }
  std::string MESSAGE3() const { return line("MESSAGE3"); }
  void MESSAGE1(std::string_view t) { set_line("MESSAGE1", t); }
  void MESSAGE2(std::string_view t) { set_line("MESSAGE2", t); }
  void MESSAGE3(std::string_view t) { set_line("MESSAGE3", t); }
  void CAPTIONOFBUTTON(std::string_view t);

  bool CONTINUE = true;
  rt::Ref<rt::Object> OATTECHEDCLASS;

 protected:
  void on_button_click(Control& c) override;

 private:
  std::string line(const char* name) const;
  void set_line(const char* name, std::string_view t);
};

void register_wait_classes();

}  // namespace quim::ui
