// The title and category index listings of the current RecipeBase: an
// alphabetical list with head and foot lines, written to a text file and
// shown in the viewer (F9 prints it there).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tellario {

enum class IndexKind { kTitle = 1, kCategory = 2 };

using IndexFrameLines = std::array<std::string, 3>;  // head or foot lines, uncentred

// ---- model ----

// What a listing sorts and prints a record by: its 60-byte title and the
// first 60 bytes of its categories, the title first for titles and the
// categories first for categories. Records of the same key make the same
// line, so the order of the keys is the listing's.
inline constexpr std::size_t kListingKeySize = 120;
struct ListingKeys {
  std::unique_ptr<char[]> Keys;      // kListingKeySize bytes for every record, in index order
  std::vector<std::uint32_t> Order;  // the records listed (from 0), in the listing's order
};
// The keys of the records of an index file (only the marked ones when
// asked), read and sorted on every core; false when the file could not be read.
[[nodiscard]] bool ReadListingKeys(std::string_view indexPath, IndexKind kind, bool onlyMarked, ListingKeys& keys);
// A head or foot line with blanks in front so that its middle falls on
// column 40; a line too long for that is centred within the 67 columns it may take.
std::string CentreIndexLine(std::string_view line);
// The listing's bytes (CR LF lines), made on every core in pieces to be
// written one after the other: head lines, the groups of the body, foot lines.
std::vector<std::string> IndexListingPieces(const ListingKeys& keys, IndexKind kind, const IndexFrameLines& header,
                                            const IndexFrameLines& footer);
enum class ListingWritten { kDone, kNoIndex, kNoneMarked, kWriteFailed };
// Writes the listing of the index file's records (only the marked ones when
// asked) into a new target file, replacing it in one step only when complete.
ListingWritten WriteIndexListing(std::string_view indexPath, const std::string& target, IndexKind kind, bool onlyMarked,
                                 const IndexFrameLines& header, const IndexFrameLines& footer);

// ---- dialogs ----

// Writes the listing of the current RecipeBase into listingFile and shows it;
// TEMP.$$$ is deleted afterwards. onlyMarked is the check box's text.
void BuildIndexListing(std::string_view listingFile, IndexKind kind, std::string_view onlyMarked);
// Main menu entry point (404): asks for the kind, the options and the head and foot lines.
void ShowIndexDialog();

}  // namespace tellario
