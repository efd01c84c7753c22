#include "accounting/datatransfer/infotext.h"

#include <array>

#include "platform/gui/dialog_template.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "ui/controls/richedit.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::datatransfer {

using rt::Symbol;
using rt::Usual;

namespace {

struct Kind {
  const char* klass;
  const char* resource;
  const char* caption;
  const char* file;
  const char* text_name;    // the text control's number in the resource
  const char* button_name;  // the button's
  bool fixed_font;
};

constexpr std::array<Kind, 3> kKinds = {{
    {"DEALERNETWORK", "DealerNetWork", "Dealer NetWork", "Dealer.txt", "100", "101", true},
    {"DATABACKUPINFO", "DataBackUpInfo", "Data BackUp Information", "DataBImp.txt", "101", "100", false},
    {"SUPPORTPOLICY", "SupportPolicy", "Support Policy", "SupPol.txt", "100", "101", false},
}};

const Kind& kind_of(std::string_view k) {
  for (const Kind& x : kKinds)
    if (k == x.klass) return x;
  return kKinds[0];
}

const gui::Font& table_font() {
  static const gui::Font f{"Lucida Console", 8};
  return f;
}

const gui::DialogTemplate& template_of(const Kind& k) {
  using gui::ControlTemplate;
  namespace tpl = gui::tpl;
  const gui::Font* bold = &ui::bold_dialog_font();
  // The dealer table is 128 characters wide: its window is the wider one.
  static const ControlTemplate wide[] = {
      {"RICHEDIT20", "MTEXT", "", {6, 6, 468, 224}, tpl::NoTabStop, 0, -1, &table_font()},
      {"TBPUSHBUTTON", "PBOK", "E&xit", {212, 236, 56, 14}, 0, 0, -1, bold},
  };
  static const ControlTemplate plain[] = {
      {"RICHEDIT20", "MTEXT", "", {6, 6, 328, 204}, tpl::NoTabStop},
      {"TBPUSHBUTTON", "PBOK", "E&xit", {142, 216, 56, 14}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate dealer{"DealerNetWork", 480, 256, ui::dialog_font(), "Dealer NetWork", wide};
  static const gui::DialogTemplate backup{"DataBackUpInfo", 340, 236, ui::dialog_font(), "Data BackUp Information", plain};
  static const gui::DialogTemplate support{"SupportPolicy", 340, 236, ui::dialog_font(), "Support Policy", plain};
  if (std::string_view(k.klass) == "DEALERNETWORK") return dealer;
  if (std::string_view(k.klass) == "DATABACKUPINFO") return backup;
  return support;
}

rt::Ref<gui::Control> special_control(const gui::ControlTemplate& t) {
  if (t.klass == "RICHEDIT20") return rt::make_ref<ui::RICHEDIT20>(t.name);
  return {};
}

std::string paragraphs(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\r\n\r\n";
  return out;
}

std::string join_folder(const std::string& folder, const char* file) {
  if (folder.empty()) return file;
  return folder + (folder.back() == '/' ? "" : "/") + file;
}

std::string text_for(const Kind& k) {
  const std::string_view c = k.klass;
  if (c == "DEALERNETWORK") return dealer_text();
  if (c == "DATABACKUPINFO") return backup_text();
  return support_text();
}

}  // namespace

std::string info_text_folder() {
  std::string folder = os::user_config_dir();
  if (!folder.empty()) {
    // The settings folder and its parents, made when missing.
    std::string made;
    for (std::size_t at = 1; at <= folder.size(); ++at)
      if (at == folder.size() || folder[at] == '/') os::make_directory(folder.substr(0, at));
    if (os::is_directory(folder)) return folder;
  }
  return os::native_path(rt::settings().default_dir);
}

std::string dealer_text() {
  const std::string rule = "+" + std::string(126, '-') + "+";
  auto row = [](std::string_view a, std::string_view b, std::string_view c, std::string_view d) {
    auto cell = [](std::string_view s, std::size_t w) {
      std::string t(s.substr(0, w));
      t.resize(w, ' ');
      return t;
    };
    return "| " + cell(a, 4) + " | " + cell(b, 16) + " | " + cell(c, 36) + " | " + cell(d, 59) + " |";
  };
  std::string t;
  for (const std::string& l :
       {rule, row("", "", "DEALER NETWORK", ""), rule, row("S.No", "Area", "Firm / Contact Person", "Phone / Mobile / E-Mail"),
        rule, row("1", "Head Office", "Software support desk", "Ask your supplier for the support numbers of your area"),
        row("", "", "", "and the e-mail address of the support desk."),
        rule, row("2", "Your area", "Your authorised dealer", "The dealer who installed the program keeps your licence"),
        row("", "", "", "details and arranges visits."),
        rule})
    t += l + "\r\n";
  return t;
}

std::string backup_text() {
  return paragraphs({
      "IMPORTANCE OF DATA BACKUP",
      "Your accounts and stock records exist only in the data folder of each company. A failed disk, a virus or a "
      "mistaken deletion can lose a year's work in a moment: only a recent backup brings it back.",
      "Keep backup copies away from the computer that holds the data: on removable media or another machine, and one "
      "set outside the office.",
      "Back up every working day after the day's entries, and before every year-end closing, repair or import.",
      "Keep at least three sets in rotation, so that a backup taken after the data was damaged is never the only one.",
      "COMMON CAUSES OF DATA CORRUPTION",
      "1. Abnormal termination: switching the computer off, or a power cut, while the program is writing.",
      "2. Faulty network components: cables, switches and network cards that lose or damage data in transit.",
      "3. Network settings: caching of shared files on the workstations, and sleep or power saving on the server.",
      "4. Others: disks with bad sectors, viruses, and programs other than this one writing to the data files.",
  });
}

std::string support_text() {
  return paragraphs({
      "SUPPORT POLICY",
      "Support is given through the authorised dealer who installed the program; the dealer answers questions on its "
      "use and arranges visits when a problem cannot be solved on the telephone.",
      "Visits are made by the dealers at the times agreed with them; visits outside the support agreement are charged.",
      "Changes to the products that users ask for are considered for later versions; they are not made for one "
      "installation alone.",
      "Data entry and the correctness of the entries remain the user's work; support covers the program, not the "
      "entering of data.",
      "New versions of the products are offered to users under support; a version is supported until its successor "
      "has been released for a year.",
  });
}

std::string write_text_file(const std::string& path, std::string_view text) {
  os::AtomicFile f;
  if (int e = f.open(path)) return "Failed to write " + path + ": " + os::error_text(e);
  if (int e = f.write(text)) {
    f.discard();
    return "Failed to write " + path + ": " + os::error_text(e);
  }
  if (int e = f.commit()) return "Failed to write " + path + ": " + os::error_text(e);
  return {};
}

// ---------------------------------------------------------------- the windows

INFOTEXTWINDOW::INFOTEXTWINDOW(std::string_view kind) : TBDIALOGWINDOW(true), kind_(kind) {}

void INFOTEXTWINDOW::INIT() {
  TBDIALOGWINDOW::INIT();
  const Kind& k = kind_of(kind_);
  ui::build_template(*this, template_of(k), special_control);
  ODCMTEXT = rt::Ref<gui::Control>(control(Symbol("MTEXT")));
  OCCPBOK = rt::Ref<gui::Control>(control(Symbol("PBOK")));
  if (ODCMTEXT) ODCMTEXT->set_editable(false);
  set_caption(k.caption);
}

void INFOTEXTWINDOW::POSTINIT() {
  const Kind& k = kind_of(kind_);
  const std::string text = text_for(k);
  // The text is written afresh at every opening, then shown from the file.
  file_ = join_folder(info_text_folder(), k.file);
  std::string shown = text;
  if (std::string why = write_text_file(file_, text); !why.empty()) {
    util::error_box(why);
  } else if (std::optional<std::string> read = os::read_file(file_)) {
    shown = *read;
  }
  if (ODCMTEXT) ODCMTEXT->set_value(Usual(shown));
  TBDIALOGWINDOW::POSTINIT();
}

void INFOTEXTWINDOW::PBOK() { DESTROY(); }

void INFOTEXTWINDOW::on_button_click(gui::Control& c) {
  if (&c == OCCPBOK.get()) {
    PBOK();
    return;
  }
  TBDIALOGWINDOW::on_button_click(c);
}

namespace {
template <class T>
rt::ClassInfo info_class(const char* name, bool (T::*writer)(const std::string&)) {
  return rt::ClassInfo(name, &ui::TBDIALOGWINDOW::klass())
      .factory([] { return rt::Ref<rt::Object>(rt::make_ref<T>()); })
      .method("PBOK",
              [](rt::Object& o, std::span<const Usual>) {
                static_cast<T&>(o).PBOK();
                return Usual(true);
              })
      .method(std::string("CREATE") + (std::string_view(name) == "DEALERNETWORK"    ? "DEALERNETWORK"
                                       : std::string_view(name) == "DATABACKUPINFO" ? "DATABACKUP"
                                                                                     : "SUPPOL"),
              [writer](rt::Object& o, std::span<const Usual> a) {
                const Usual f = rt::arg(a, 0);
                return Usual((static_cast<T&>(o).*writer)(f.is_string() ? f.str() : info_text_folder()));
              });
}
}  // namespace

bool DEALERNETWORK::CREATEDEALERNETWORK(const std::string& folder) {
  return write_text_file(join_folder(os::native_path(folder), "Dealer.txt"), dealer_text()).empty();
}
bool DATABACKUPINFO::CREATEDATABACKUP(const std::string& folder) {
  return write_text_file(join_folder(os::native_path(folder), "DataBImp.txt"), backup_text()).empty();
}
bool SUPPORTPOLICY::CREATESUPPOL(const std::string& folder) {
  return write_text_file(join_folder(os::native_path(folder), "SupPol.txt"), support_text()).empty();
}

const rt::ClassInfo& DEALERNETWORK::klass() {
  static const rt::ClassInfo c = info_class<DEALERNETWORK>("DEALERNETWORK", &DEALERNETWORK::CREATEDEALERNETWORK);
  return c;
}
const rt::ClassInfo& DATABACKUPINFO::klass() {
  static const rt::ClassInfo c = info_class<DATABACKUPINFO>("DATABACKUPINFO", &DATABACKUPINFO::CREATEDATABACKUP);
  return c;
}
const rt::ClassInfo& SUPPORTPOLICY::klass() {
  static const rt::ClassInfo c = info_class<SUPPORTPOLICY>("SUPPORTPOLICY", &SUPPORTPOLICY::CREATESUPPOL);
  return c;
}

void show_info_text(gui::Window& shell, const char* class_name) {
  rt::Ref<gui::Window> w = gui::Window::create(Symbol(class_name), rt::Ref<gui::Window>(&shell));
  if (w && !w->destroyed()) w->SHOW();
}

void register_info_text_classes() {
  rt::register_class(DEALERNETWORK::klass());
  rt::register_class(DATABACKUPINFO::klass());
  rt::register_class(SUPPORTPOLICY::klass());
}

}  // namespace quim::accounting::datatransfer
