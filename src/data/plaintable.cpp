#include "data/plaintable.h"

#include <memory>

#include "platform/dbf/dbf_file.h"
#include "platform/dbf/table.h"

namespace quim::data {

std::string create_plain_table(std::string_view path, const rt::Array& structure) {
  return dbf::Table::create(path, structure);
}

void append_record_images(const std::string& path, const std::vector<std::string>& records) {
  auto file = dbf::DbfFile::open(path, dbf::OpenOptions{false, false});
  for (const std::string& r : records) file->append(r);
  file->flush_appends();
}

void append_record_values(const std::string& path, const std::function<bool(std::vector<rt::Usual>&)>& next) {
  auto file = dbf::DbfFile::open(path, dbf::OpenOptions{false, false});
  const std::string blank = file->blank_record();
  std::vector<rt::Usual> values;
  std::string record;
  for (;;) {
    values.clear();
    if (!next(values)) break;
    record = blank;
    for (std::size_t i = 0; i < values.size(); ++i)
      if (!values[i].is_nil()) file->put_field(record, i, values[i]);
    file->append(record);
  }
  file->flush_appends();
}

bool create_plain_orders(const std::string& path, const std::vector<PlainOrder>& orders) {
  dbf::Table t;
  if (!t.open(path, dbf::TableOpen{false, false, false})) return false;
  for (const PlainOrder& o : orders) {
    dbf::Table::OrderSpec spec;
    spec.tag = o.tag;
    spec.key = o.key;
    t.create_order(spec);
  }
  t.close();
  return true;
}

std::string plain_table_problem(const std::string& path, const rt::Array& structure) {
  dbf::OpenOptions options;
  options.shared = true;
  options.read_only = true;
  const std::unique_ptr<dbf::DbfFile> file = dbf::DbfFile::open(path, options);
  for (std::size_t i = 1; i <= structure.size(); ++i) {
    const rt::Array row = structure[i].as_array();
    const std::string name = row[1].str();
    const int at = file->field_index(name);
    if (at < 0) return "it has no field " + name;
    const dbf::FieldDesc& f = file->fields()[static_cast<std::size_t>(at)];
    const char want = row[2].str().empty() ? 'C' : row[2].str()[0];
    const char have = static_cast<char>(f.type);
    const bool numeric = (want == 'N' || want == 'F') && (have == 'N' || have == 'F');
    if (want != have && !numeric) return "its field " + name + " is of type " + std::string(1, have) + ", not " + want;
  }
  // Every record is there to be read.
  for (std::uint32_t r = 1; r <= file->record_count(); ++r) (void)file->record(r);
  return {};
}

}  // namespace quim::data
