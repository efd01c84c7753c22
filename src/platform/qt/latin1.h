// The program's texts are Latin-1 bytes; Qt's are QStrings. One pair of
// conversions for every Qt view.
#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace quim::qt {

inline QString to_q(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string from_q(const QString& s) { return s.toLatin1().toStdString(); }

}  // namespace quim::qt
