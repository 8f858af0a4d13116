// The CategoryTable (DATEN/REZEPTE.KAT): a bare sequence of 11-byte records,
// one category name each, padded with spaces, kept in byte order. The pure
// functions work on the file's bytes; the dialogs are in category_menu.h.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tellario {

inline constexpr std::size_t kCategoryRecordBytes = 11;
inline constexpr int kCategoryCapacity = 200;

// The number of whole records in the file bytes.
int CategoryCount(std::string_view table);
// The whole records (11 bytes each); a trailing fragment is no record.
std::vector<std::string> CategoryRecords(std::string_view table);
// The record of a name: trimmed on both sides, cut and padded to 11 bytes.
std::string CategoryRecord(std::string_view name);
// The typed text with its first character upper-cased (a-z, ä ö ü).
std::string CapitaliseFirst(std::string_view typed);
// The table bytes with the records in ascending byte order.
std::string SortedCategoryTable(std::string_view table);
// The table with record n (from 1) replaced by the name's record, or the
// record appended when n is 0 or beyond the last record (unsorted).
std::string CategoryTableWith(std::string_view table, int n, std::string_view name);
// The table without every record whose trimmed text equals the name; order kept.
std::string CategoryTableWithout(std::string_view table, std::string_view name);
// A pick-list file: one CR LF line per record, the 11 bytes between
// `leading` and `trailing` spaces.
std::string CategoryListFile(std::string_view table, std::size_t leading, std::size_t trailing);

// Stores the name as record n of DATEN/REZEPTE.KAT (CategoryTableWith) and
// writes the sorted table in one replacement: a crash never leaves it unsorted.
void StoreCategory(int n, std::string_view name);

}  // namespace tellario
