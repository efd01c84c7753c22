#include "app/filedialogs.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/gui/host.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "ui/dialogs/msgbox.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::app {

using rt::Usual;

namespace {

using Args = std::span<const Usual>;
using rt::arg;

bool empty_value(const Usual& v) {
  if (v.is_nil()) return true;
  if (v.is_string()) return util::trim(v.str()).empty();
  if (v.is_array()) return v.as_array().size() == 0;
  return false;
}

std::vector<std::string> texts(const Usual& v) {
  std::vector<std::string> out;
  if (v.is_string()) out.push_back(v.str());
  if (v.is_array())
    for (std::size_t i = 0; i < v.as_array().size(); ++i) {
      const Usual& e = v.as_array().at0(i);
      out.push_back(e.is_string() ? e.str() : std::string());
    }
  return out;
}

// The plain file that `name` names, letter case aside, spelled as it is on
// disk; nothing when there is none.
std::optional<std::string> existing_file(const std::string& name) {
  std::optional<std::string> found = os::find_path_ci(name);
  std::error_code ec;
  if (!found || !std::filesystem::is_regular_file(*found, ec)) return std::nullopt;
  return found;
}

// The dialog asked of the host: caption, folder and one filter per pattern,
// described by its description or, lacking one, by the pattern itself.
gui::FileDialogRequest request_for(const Usual& caption, const Usual& folder, const std::vector<std::string>& patterns,
                                   const std::vector<std::string>& names) {
  gui::FileDialogRequest r;
  r.title = caption.is_string() ? caption.str() : std::string();
  r.folder = folder.is_string() && !util::trim(folder.str()).empty() ? os::native_path(folder.str())
                                                                    : rt::settings().default_dir;
  for (std::size_t i = 0; i < patterns.size(); ++i)
    r.filters.push_back(gui::FileFilter{i < names.size() ? names[i] : patterns[i], patterns[i]});
  return r;
}

}  // namespace

std::string filter_extension(std::string_view pattern) {
  const std::string p = util::trim(pattern);
  if (p == "*.*" || p.size() < 4) return {};
  return p.substr(p.size() - 4);
}

std::string with_filter_extension(std::string_view name, std::string_view pattern) {
  const std::string ext = filter_extension(pattern);
  std::string n(name);
  if (ext.empty()) return n;
  if (n.size() >= ext.size() && rt::upper_ascii(n.substr(n.size() - ext.size())) == rt::upper_ascii(ext)) return n;
  return n + ext;
}

std::size_t opening_filter(bool save, std::size_t count) { return save && count >= 2 ? 1 : 0; }

std::string pattern_at(const std::vector<std::string>& patterns, std::size_t index) {
  return index < patterns.size() ? patterns[index] : std::string();
}

OpenVerdict check_open_name(std::string_view chosen, std::string_view pattern) {
  if (util::trim(chosen).empty()) return {OpenName::Cancelled, {}};
  std::string name = with_filter_extension(chosen, pattern);
  if (std::optional<std::string> found = existing_file(name)) return {OpenName::Ready, std::move(*found)};
  return {OpenName::Missing, std::move(name)};
}

SaveVerdict check_save_name(std::string_view chosen, std::string_view pattern) {
  if (util::trim(chosen).empty()) return {SaveName::Cancelled, {}};
  std::string name(chosen);
  if (name.find_first_of("*?") != std::string::npos) return {SaveName::Wildcard, std::move(name)};
  // Only the file's own part counts: a dot in a folder's name does not
  // make a bare name complete.
  const std::string own = std::filesystem::path(os::native_path(name)).filename().string();
  if (own.find('.') == std::string::npos) name = with_filter_extension(name, pattern);
  // A file of the name in other letters is the same file to this system:
  // it is the one replaced, under its own name.
  if (std::optional<std::string> found = existing_file(name)) return {SaveName::Exists, std::move(*found)};
  return {SaveName::Ready, std::move(name)};
}

SaveVerdict answer_overwrite(SaveVerdict v, bool yes) {
  if (v.reason == SaveName::Exists) v.reason = yes ? SaveName::Ready : SaveName::Refused;
  return v;
}

std::string FILEOPENDIALOG::SHOW(const Usual&, const Usual& caption, const Usual& folder, const Usual& patterns,
                                 const Usual& descriptions) {
  const Usual title = empty_value(caption) ? Usual("Open File") : caption;
  const std::vector<std::string> pats = empty_value(patterns) ? std::vector<std::string>{"*.Prn"} : texts(patterns);
  const std::vector<std::string> names =
      empty_value(descriptions) ? std::vector<std::string>{"Output File"} : texts(descriptions);
  gui::FileDialogRequest r = request_for(title, folder, pats, names);
  r.filter = opening_filter(false, pats.size());
  r.must_exist = false;  // a bare name is completed before it is looked for
  if (!gui::has_host()) return {};
  const std::optional<gui::FileChoice> chosen = gui::host().file_open_dialog(owner_.get(), r);
  if (!chosen) return {};
  const OpenVerdict v = check_open_name(chosen->path, pattern_at(pats, chosen->filter));
  switch (v.reason) {
    case OpenName::Ready:
      return v.name;
    case OpenName::Missing:
      util::info_box("Open Error", "File " + v.name + " does not exist");
      return {};
    case OpenName::Cancelled:
      return {};
  }
  return {};
}

std::string FILESAVEDIALOG::SHOW(const Usual&, const Usual& caption, const Usual& folder, const Usual& patterns,
                                 const Usual& descriptions) {
  const Usual title = caption.is_nil() ? Usual("Save As") : caption;
  const std::vector<std::string> pats = patterns.is_nil() ? std::vector<std::string>{pattern_} : texts(patterns);
  const std::vector<std::string> names =
      descriptions.is_nil() ? std::vector<std::string>{"Output File"} : texts(descriptions);
  gui::FileDialogRequest r = request_for(title, folder, pats, names);
  r.filter = opening_filter(true, pats.size());
  r.confirm_overwrite = false;  // asked here, once, of the completed name
  if (!gui::has_host()) return {};
  const std::optional<gui::FileChoice> chosen = gui::host().file_save_dialog(owner_.get(), r);
  if (!chosen) return {};
  SaveVerdict v = check_save_name(chosen->path, pattern_at(pats, chosen->filter));
  if (v.reason == SaveName::Exists) {
    const bool yes = ui::TBYESNOBOX::make(ui::main_window_owner(), Usual("File already exist!"),
                                          Usual("Overwrite ?"), /*escape_answers_yes=*/true)
                         ->SHOWMODAL();
    v = answer_overwrite(std::move(v), yes);
  }
  return v.reason == SaveName::Ready ? v.name : std::string();
}

const rt::ClassInfo& FILEOPENDIALOG::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("FILEOPENDIALOG")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<FILEOPENDIALOG>()); })
          .method("SHOW", [](rt::Object& o, Args a) {
            return Usual(static_cast<FILEOPENDIALOG&>(o).SHOW(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4)));
          });
  return c;
}

const rt::ClassInfo& FILESAVEDIALOG::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("FILESAVEDIALOG")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<FILESAVEDIALOG>()); })
          .method("SHOW", [](rt::Object& o, Args a) {
            return Usual(static_cast<FILESAVEDIALOG&>(o).SHOW(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4)));
          });
  return c;
}

void register_file_dialog_classes() {
  rt::register_class(FILEOPENDIALOG::klass());
  rt::register_class(FILESAVEDIALOG::klass());
}

}  // namespace quim::app
