#include "ui/windows/setup.h"

#include "platform/runtime/object.h"
#include "ui/browse/logbrowser.h"
#include "ui/browse/nodeviewer.h"
#include "ui/browse/table.h"
#include "ui/controls/calendar.h"
#include "ui/controls/edits.h"
#include "ui/controls/listpicker.h"
#include "ui/controls/lookupedit.h"
#include "ui/controls/pickedits.h"
#include "ui/controls/richedit.h"
#include "ui/controls/smallcontrols.h"
#include "ui/controls/valuetypeedit.h"
#include "ui/dialogs/choicewin.h"
#include "ui/dialogs/inputbox.h"
#include "ui/dialogs/msgbox.h"
#include "ui/dialogs/multiprogress.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/dialogs/passworddlg.h"
#include "ui/dialogs/progresswin.h"
#include "ui/dialogs/selectwin.h"
#include "ui/dialogs/splash.h"
#include "ui/dialogs/twolist.h"
#include "ui/dialogs/waitwin.h"
#include "ui/forms/form.h"
#include "ui/windows/control_services.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/fieldrules.h"
#include "ui/windows/mainmenu.h"
#include "ui/windows/navigation.h"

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
  register_table_classes();
  register_calendar_classes();
  register_lookup_classes();
  register_node_viewer_classes();
  register_log_browser_classes();
  register_control_services();
  install_control_rules();
  install_field_rules();
  install_password_dialog();
}

}  // namespace quim::ui
