// The parameter table "VXPARAM.DBF" as the settings code uses it.
//
// One row per principal company and parameter: FNAME (12, the constants file
// of the principal when the row was added; informational), PPCODE (1, the
// principal code), PNAME (50, the parameter name, upper case) and PVALUE
// (255, the value's text, scrambled). The order "PP_FP" in "VXPARAM.CDX" has
// the key PPCODE+PNAME.
//
// The table class implements ParamTable over the real table; the settings
// code below needs nothing else of it. Keys are compared whole here: several
// parameter names begin other names ("ROUNDDT", "ROUNDDTCR"), and a seek that
// matched only the beginning of a key would take one parameter's row for
// another's.
#pragma once

#include <string>
#include <string_view>

namespace quim::settings {

inline constexpr std::size_t kCodeWidth = 1;     // PPCODE
inline constexpr std::size_t kNameWidth = 50;    // PNAME
inline constexpr std::size_t kValueWidth = 255;  // PVALUE
inline constexpr std::size_t kFileWidth = 12;    // FNAME

inline constexpr const char* kParamTableFile = "VXPARAM.DBF";
inline constexpr const char* kParamIndexFile = "VXPARAM.CDX";
inline constexpr const char* kParamOrder = "PP_FP";
inline constexpr const char* kParamKey = "PPCODE+PNAME";

struct ParamRecord {
  std::string FNAME;
  std::string PPCODE;
  std::string PNAME;
  std::string PVALUE;
};

class ParamTable {
 public:
  virtual ~ParamTable() = default;
  // Seeks in the order "PP_FP" with soft seek off: positions on the first
  // record whose key begins with `key` and returns true, else false.
  virtual bool seek(std::string_view key) = 0;
  // The current record, fields as stored (blank-padded).
  virtual ParamRecord current() const = 0;
  // Replaces PVALUE of the current record; false when the record could not
  // be written (the table class has told the user why).
  virtual bool replace_value(std::string_view pvalue) = 0;
  // Appends a record; false when it could not be added.
  virtual bool append(const ParamRecord& record) = 0;
};

// The whole key of a parameter: the code cut or padded to one character,
// then the name in upper case cut or padded to 50.
std::string param_key(std::string_view code, std::string_view name);
// True when the record's PPCODE+PNAME is exactly that key.
bool key_matches(const ParamRecord& record, std::string_view whole_key);
// Seeks the whole key of code and name; true only when a record with exactly
// that key was found (the table is then positioned on the first such record).
bool seek_param(ParamTable& table, std::string_view code, std::string_view name);
// Seeks any row of a principal (a partial key on purpose).
bool seek_principal(ParamTable& table, std::string_view code);

}  // namespace quim::settings
