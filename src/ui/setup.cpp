#include "ui/setup.h"

#include "platform/runtime/object.h"
#include "ui/calendar.h"
#include "ui/choicewin.h"
#include "ui/control_services.h"
#include "ui/datawindow.h"
#include "ui/edits.h"
#include "ui/fieldrules.h"
#include "ui/form.h"
#include "ui/inputbox.h"
#include "ui/listpicker.h"
#include "ui/logbrowser.h"
#include "ui/lookupedit.h"
#include "ui/mainmenu.h"
#include "ui/msgbox.h"
#include "ui/multiprogress.h"
#include "ui/navigation.h"
#include "ui/nodeviewer.h"
#include "ui/paramwindow.h"
#include "ui/passworddlg.h"
#include "ui/pickedits.h"
#include "ui/progresswin.h"
#include "ui/richedit.h"
#include "ui/selectwin.h"
#include "ui/settingsdlg.h"
#include "ui/smallcontrols.h"
#include "ui/splash.h"
#include "ui/table.h"
#include "ui/twolist.h"
#include "ui/valuetypeedit.h"
#include "ui/waitwin.h"

namespace quim::ui {

void register_ui() {
  register_framework_classes();
  rt::register_class(TBFORM::klass());
  rt::register_class(TBMAINMENU::klass());
  register_edit_classes();
  register_picker_classes();
  register_small_control_classes();
  register_value_type_classes();
  register_rich_edit_classes();
  register_param_window_classes();
  register_selection_classes();
  register_choice_classes();
  register_two_list_classes();
  register_progress_classes();
  register_wait_classes();
  register_password_classes();
  register_message_box_classes();
  register_input_box_classes();
  register_multi_progress_classes();
  register_list_picker_classes();
  register_splash_classes();
  register_settings_dialog_classes();
  register_table_classes();
  register_calendar_classes();
  register_lookup_classes();
  register_node_viewer_classes();
  register_log_browser_classes();
  register_control_services();
  install_control_rules();
  install_field_rules();
  install_password_dialog();
  install_settings_dialog();
}

}  // namespace quim::ui
