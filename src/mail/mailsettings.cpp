#include "mail/mailsettings.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "settings/secret.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::mail {

namespace {

std::unique_ptr<RegistrySection> open_section() {
  if (!services().registry) return {};
  return services().registry(kSection);
}

std::string file_error(const std::string& path, int code) {
  return path + ": " + std::strerror(code);
}

}  // namespace

MailServices& services() {
  static MailServices s;
  return s;
}

std::string user_prefix() {
  const auto& code = util::services().user_code;
  return code ? rt::upper_ascii(util::trim(code())) : std::string();
}

SmtpSettings read_smtp_settings(std::string* password_error) {
  SmtpSettings s;
  auto reg = open_section();
  if (!reg) return s;
  const std::string p = user_prefix();
  s.address = reg->query_string(p + "Email_Address");
  s.server = reg->query_string(p + "Email_SmtpServer");
  s.fullname = reg->query_string(p + "Email_Fullname");
  std::string why;
  if (auto pw = settings::open_secret(reg->query_string(p + "Email_SmtpPassword"), &why)) {
    s.password = std::move(*pw);
  } else if (password_error) {
    *password_error = why;
  }
  s.username = reg->query_string(p + "Email_SmtpUserName");
  s.authentication = reg->query_int(p + "Email_SmtpAuthentication") == 1;
  return s;
}

std::vector<std::string> store_smtp_settings(const SmtpSettings& s) {
  std::vector<std::string> failed;
  auto reg = open_section();
  if (!reg) return {"The settings store is not available"};
  const std::string p = user_prefix();
  auto put = [&](const char* name, const std::string& text) {
    if (!reg->set_string(p + name, util::rtrim(text))) failed.push_back(std::string("The value ") + name + " could not be stored");
  };
  put("Email_Address", s.address);
  put("Email_SmtpServer", s.server);
  put("Email_Fullname", s.fullname);
  std::string why;
  if (auto sealed = settings::seal_secret(util::rtrim(s.password), &why)) {
    put("Email_SmtpPassword", *sealed);
  } else {
    failed.push_back("The password was not stored: " + why);
  }
  put("Email_SmtpUserName", s.username);
  if (!reg->set_int(p + "Email_SmtpAuthentication", s.authentication ? 1 : 0))
    failed.push_back("The value Email_SmtpAuthentication could not be stored");
  return failed;
}

std::string installation_value(std::string_view name) {
  auto reg = open_section();
  return reg ? util::trim(reg->query_string(name)) : std::string();
}

const std::vector<std::string>& provider_keywords() {
  static const std::vector<std::string> k = {"GMAIL", "YAHOO", "REDIFF", "HOTMAIL", "INDIATIMES"};
  return k;
}

std::string provider_host(std::string_view user_name) {
  const std::string name = rt::upper_ascii(util::trim(user_name));
  for (const std::string& k : provider_keywords())
    if (name.find(k) != std::string::npos) return installation_value("Email_ProviderHost_" + k);
  return {};
}

std::string email_sys_text(const SmtpSettings& s) {
  return util::rtrim(s.username) + "\r\n" + util::rtrim(s.password) + "\r\n" + util::rtrim(s.server) + "\r\n";
}

std::string syspath_text(std::string_view default_folder) {
  // The folder without its closing separator, when it has one.
  std::string folder(default_folder);
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder + "\r\n600000";
}

std::string service_file_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

std::optional<std::vector<std::string>> read_service_file(std::string_view name, std::string* error) {
  const std::string path = os::native_path(util::in_default_dir(name));
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (int rc = os::write_file_atomic(path, "", 0600); rc != 0) {
      if (error) *error = file_error(path, rc);
      return std::nullopt;
    }
  }
  std::optional<std::string> text = os::read_file(path);
  if (!text) {
    if (error) *error = path + ": the file cannot be read";
    return std::nullopt;
  }
  std::vector<std::string> lines;
  std::string_view rest(*text);
  for (std::size_t at = rest.find("\r\n"); at != std::string_view::npos; at = rest.find("\r\n")) {
    lines.emplace_back(rest.substr(0, at));
    rest.remove_prefix(at + 2);
  }
  return lines;
}

std::vector<std::string> write_service_file(std::string_view name, const std::vector<std::string>& lines) {
  const std::string path = os::native_path(util::in_default_dir(name));
  // The passwords are in clear for the sending service: the file is its
  // owner's alone, also when an older one was readable by others.
  if (int rc = os::write_file_atomic(path, service_file_text(lines), 0600); rc != 0) return {file_error(path, rc)};
  return {};
}

std::vector<std::string> write_syspath() {
  const std::string windir = os::native_path(util::GETWINDIR());
  const std::string syspath = windir + (windir.empty() || windir.back() == '/' ? "" : "/") + "syspath.txt";
  std::error_code ec;
  if (!windir.empty()) std::filesystem::create_directories(windir, ec);
  if (int rc = os::write_file_atomic(syspath, syspath_text(rt::settings().default_dir)); rc != 0)
    return {file_error(syspath, rc)};
  return {};
}

std::vector<std::string> write_service_files(const SmtpSettings& s) {
  std::vector<std::string> failed =
      write_service_file("email.sys", {util::rtrim(s.username), util::rtrim(s.password), util::rtrim(s.server)});
  for (std::string& f : write_syspath()) failed.push_back(std::move(f));
  return failed;
}

}  // namespace quim::mail
