#include "app/filedialogs.h"

#include <filesystem>
#include <system_error>

#include "platform/gui/host.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::app {

using rt::Array;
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

std::string upper(std::string s) { return rt::upper_ascii(s); }

bool file_exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(os::native_path(name), ec);
}

struct Request {
  gui::FileDialogRequest request;
  std::string pattern;  // of the filter selected
};

Request request_for(const Usual& caption, const Usual& folder, const std::vector<std::string>& patterns,
                    const std::vector<std::string>& names, std::size_t selected) {
  Request r;
  r.request.title = caption.is_string() ? caption.str() : std::string();
  r.request.folder = folder.is_string() && !util::trim(folder.str()).empty() ? os::native_path(folder.str())
                                                                            : rt::settings().default_dir;
  for (std::size_t i = 0; i < patterns.size(); ++i)
    r.request.filters.push_back(gui::FileFilter{i < names.size() ? names[i] : patterns[i], patterns[i]});
  if (!patterns.empty()) r.pattern = patterns[std::min(selected, patterns.size() - 1)];
  return r;
}

}  // namespace

std::string with_filter_extension(std::string_view name, std::string_view pattern) {
  const std::string p = util::trim(pattern);
  if (p == "*.*" || pattern.size() < 4) return std::string(name);
  const std::string ext(pattern.substr(pattern.size() - 4));
  const std::string n(name);
  if (n.size() >= ext.size() && upper(n.substr(n.size() - ext.size())) == upper(ext)) return n;
  return n + ext;
}

std::string FILEOPENDIALOG::SHOW(const Usual&, const Usual& caption, const Usual& folder, const Usual& patterns,
                                 const Usual& descriptions) {
  const Usual title = empty_value(caption) ? Usual("Open File") : caption;
  const std::vector<std::string> pats = empty_value(patterns) ? std::vector<std::string>{"*.Prn"} : texts(patterns);
  const std::vector<std::string> names =
      empty_value(descriptions) ? std::vector<std::string>{"Output File"} : texts(descriptions);
  const Request r = request_for(title, folder, pats, names, 0);
  if (!gui::has_host()) return {};
  const std::optional<std::string> chosen = gui::host().file_open_dialog(owner_.get(), r.request);
  if (!chosen || util::trim(*chosen).empty()) return {};
  const std::string name = with_filter_extension(*chosen, r.pattern);
  if (!file_exists(name)) {
    util::info_box("Open Error", "File " + name + " does not exist");
    return {};
  }
  return name;
}

std::string FILESAVEDIALOG::SHOW(const Usual&, const Usual& caption, const Usual& folder, const Usual& patterns,
                                 const Usual& descriptions) {
  const Usual title = caption.is_nil() ? Usual("Save As") : caption;
  const std::vector<std::string> pats = patterns.is_nil() ? std::vector<std::string>{pattern_} : texts(patterns);
  const std::vector<std::string> names =
      descriptions.is_nil() ? std::vector<std::string>{"Output File"} : texts(descriptions);
  const Request r = request_for(title, folder, pats, names, 1);
  if (!gui::has_host()) return {};
  const std::optional<std::string> chosen = gui::host().file_save_dialog(owner_.get(), r.request);
  if (!chosen || util::trim(*chosen).empty()) return {};
  std::string name = *chosen;
  if (name.find_first_of("*?") != std::string::npos) return {};
  const std::string base = std::filesystem::path(name).filename().string();
  if (base.find('.') == std::string::npos) name = with_filter_extension(name, r.pattern);
  if (file_exists(name) && !util::yes_no_box("File already exist!", "Overwrite ?")) return {};
  return name;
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
