#include "transfer/telva/telvaview.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "data/fieldspecs.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "transfer/telva/textfiles.h"
#include "ui/controls/pickedits.h"
#include "ui/dialogs/paramcontrol.h"
#include "ui/dialogs/textpreview.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/scramble.h"
#include "util/strings.h"

namespace quim::transfer {

namespace fs = std::filesystem;
using rt::Symbol;
using rt::Usual;

std::string unscramble_transfer_text(const std::string& bytes) {
  // A line end scrambled on its own stays the plain CR LF (white space
  // only comes back from the scrambler unchanged).
  const std::string separator = "\r\n";
  std::string out;
  std::size_t at = 0;
  for (std::size_t end; (end = bytes.find(separator, at)) != std::string::npos; at = end + separator.size())
    out += util::ENCRYPT(std::string_view(bytes).substr(at, end - at), kTextKey) + "\r\n";
  out += util::ENCRYPT(std::string_view(bytes).substr(at), kTextKey);
  return out;
}

std::string telva_view_file() {
  // The run-time folder is this user's alone; the settings folder serves
  // where the system has none.
  std::string base;
  if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r) base = std::string(r) + "/quim";
  if (base.empty()) base = os::user_config_dir();
  if (base.empty()) return {};
  return (fs::path(base) / "telva-view.txt").string();
}

std::string write_plain_copy(const std::string& path, const std::string& out) {
  const std::string name = util::trim(path);
  if (name.empty()) return "Enter the file to view.";
  std::error_code ec;
  if (!fs::is_regular_file(name, ec)) return "The file " + name + " does not exist.";
  const std::optional<std::string> bytes = os::read_file(name);
  if (!bytes) return "Cannot read the file " + name + ".";
  if (out.empty()) return "There is no folder of this user to write the plain copy to.";
  const fs::path target(out);
  fs::create_directories(target.parent_path(), ec);
  if (ec) return "Cannot make the folder " + target.parent_path().string() + ": " + ec.message() + ".";
  fs::permissions(target.parent_path(), fs::perms::owner_all, fs::perm_options::replace, ec);
  if (const int err = os::write_file_atomic(out, unscramble_transfer_text(*bytes)); err != 0)
    return "Cannot write the file " + out + ": " + std::generic_category().message(err) + ".";
  return {};
}

namespace {

// The parameter window calls back an object of its own for OK.
class ViewCallbacks : public rt::Object {
 public:
  explicit ViewCallbacks(VIEWTELVARURALFILES* w) : window_(w) {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("VIEWTELVARURALFILESCALLBACKS").method("UPDATEPARAM", [](rt::Object& o, std::span<const Usual>) {
          VIEWTELVARURALFILES* w = static_cast<ViewCallbacks&>(o).window_;
          return Usual(w ? w->UPDATEPARAM() : true);
        });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void forget() { window_ = nullptr; }

 private:
  VIEWTELVARURALFILES* window_;
};

}  // namespace

VIEWTELVARURALFILES::VIEWTELVARURALFILES() = default;

VIEWTELVARURALFILES::~VIEWTELVARURALFILES() {
  if (auto* cb = dynamic_cast<ViewCallbacks*>(callbacks_.get())) cb->forget();
}

void VIEWTELVARURALFILES::SHOW() {
  rt::Ref<VIEWTELVARURALFILES> keep(this);
  if (GETCONTROL(Symbol("PATH"))) {
    ui::PARAMETERDATAWINDOW::SHOW();
    return;
  }
  ADDPARAM(1L, 2L, "Specify Path", 15L, Symbol("PATH"), 30L, Usual(PATH),
           Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTER80>())), Symbol("TBSINGLELINEEDIT"), {}, {}, {},
           Symbol("TBFILEOPENDIALOGSLE"));
  callbacks_ = rt::make_ref<ViewCallbacks>(this);
  DRAWPARAM(Usual("View Data For TELVA Rural Files"), {}, Usual(callbacks_));
  ui::PARAMETERDATAWINDOW::SHOW();
  // Over the middle of the main window, as the other transfer windows.
  if (!destroyed()) SHOWINCENTER();
}

bool VIEWTELVARURALFILES::UPDATEPARAM() {
  rt::Ref<VIEWTELVARURALFILES> keep(this);
  const Usual value = GETPARAMVALUE(Symbol("PATH"));
  PATH = value.is_string() ? value.str() : std::string();
  STATUSMESSAGE(Usual("Decrypting Data Please Wait..... "), Usual(4L));
  const std::string out = telva_view_file();
  const std::string problem = write_plain_copy(PATH, out);
  STATUSMESSAGE(Usual(""), Usual(4L));
  if (!problem.empty()) {
    util::error_box(problem);
    return false;
  }
  last_copy_ = out;
  // The outside text viewer when this system has one; else the program's
  // own preview shows the text.
  std::vector<std::string> viewer = os::outside_commands().text_viewer;
  bool started = false;
  if (!viewer.empty()) {
    viewer.push_back(out);
    started = os::start_program(viewer) == 0;
  }
  if (!started) {
    const std::string name = std::filesystem::path(util::trim(PATH)).filename().string();
    rt::Ref<ui::TEXTPREVIEW> preview = ui::TEXTPREVIEW::open(rt::Ref<gui::Window>(owner()), out,
                                                             name.empty() ? "View Data For TELVA Rural Files" : name);
    // The files' fields stand in fixed columns: a fixed-pitch face and
    // unbroken lines keep them under their headings.
    if (preview && !preview->destroyed()) {
      if (gui::Control* text = preview->control(Symbol("MTEXT"))) {
        text->set_word_wrap(false);
        text->set_font(gui::Font{"Courier New", 9});
      }
      preview->SHOWINCENTER();
    }
  }
  return true;
}

void VIEWTELVARURALFILES::DESTROY() {
  rt::Ref<VIEWTELVARURALFILES> keep(this);
  ui::PARAMETERDATAWINDOW::DESTROY();
  if (auto* cb = dynamic_cast<ViewCallbacks*>(callbacks_.get())) cb->forget();
}

const rt::ClassInfo& VIEWTELVARURALFILES::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("VIEWTELVARURALFILES", &ui::PARAMETERDATAWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<VIEWTELVARURALFILES>()); });
  return c;
}

void register_telva_viewer() {
  rt::register_class(VIEWTELVARURALFILES::klass());
  // The path row's edit with its file picker.
  if (!ui::param_control_maker(Symbol("TBFILEOPENDIALOGSLE")))
    ui::register_param_control(Symbol("TBFILEOPENDIALOGSLE"), [](Symbol name) {
      return rt::Ref<gui::Control>(rt::make_ref<ui::TBFILEOPENDIALOGSLE>(name.name()));
    });
}

}  // namespace quim::transfer
