#include "catalogs/category_table.h"

#include <algorithm>

#include "base/config.h"
#include "base/textutil.h"
#include "catalogs/table_file.h"

namespace tellario {

int CategoryCount(std::string_view table) { return static_cast<int>(table.size() / kCategoryRecordBytes); }

std::vector<std::string> CategoryRecords(std::string_view table) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at + kCategoryRecordBytes <= table.size(); at += kCategoryRecordBytes)
    records.emplace_back(table.substr(at, kCategoryRecordBytes));
  return records;
}

std::string CategoryRecord(std::string_view name) { return PadRight(Trim(name), kCategoryRecordBytes); }

std::string CapitaliseFirst(std::string_view typed) {
  std::string text(typed);
  if (!text.empty()) text[0] = static_cast<char>(UpCaseGerman(static_cast<unsigned char>(text[0])));
  return text;
}

namespace {

std::string Joined(const std::vector<std::string>& records) {
  std::string bytes;
  for (const auto& r : records) bytes += r;
  return bytes;
}

}  // namespace

std::string SortedCategoryTable(std::string_view table) {
  auto records = CategoryRecords(table);
  // std::string compares its bytes as unsigned char: the plain byte order.
  std::sort(records.begin(), records.end());
  return Joined(records);
}

std::string CategoryTableWith(std::string_view table, int n, std::string_view name) {
  auto records = CategoryRecords(table);
  if (n >= 1 && n <= static_cast<int>(records.size()))
    records[static_cast<std::size_t>(n - 1)] = CategoryRecord(name);
  else
    records.push_back(CategoryRecord(name));
  return Joined(records);
}

std::string CategoryTableWithout(std::string_view table, std::string_view name) {
  std::string bytes;
  for (const auto& r : CategoryRecords(table))
    if (Trim(r) != name) bytes += r;
  return bytes;
}

std::string CategoryListFile(std::string_view table, std::size_t leading, std::size_t trailing) {
  std::string list;
  for (const auto& r : CategoryRecords(table))
    list += std::string(leading, ' ') + r + std::string(trailing, ' ') + "\r\n";
  return list;
}

void StoreCategory(int n, std::string_view name) {
  const std::string& path = Paths().CategoryFile;
  WriteTableFile(path, SortedCategoryTable(CategoryTableWith(ReadTableFile(path), n, name)));
}

}  // namespace tellario
