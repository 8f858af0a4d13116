// Shared helpers of the fuzz harnesses: a private scratch directory and a
// scripted console, so that a file failure ends in an exception, not abort().
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "interchange/import_parser.h"
#include "platform/scripted_console.h"

namespace tellario::fuzz {

// A directory of this process below TMPDIR (created once, made current).
inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/tellario-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    if (::chdir(pattern.c_str()) != 0) std::abort();
    return pattern;
  }();
  return dir;
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

// Queues keys by their names on the scripted console.
inline void PushKeys(ScriptedConsole& console, std::initializer_list<std::string_view> names) {
  for (const auto n : names) console.PushKey(KeyByName(n));
}

inline void InstallConsole() {
  static ScriptedConsole console;
  SetConsole(&console);
}

// True when the text holds no control byte (the store's separators are some).
inline bool CleanText(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// True when a parsed recipe fits the record as an importer must deliver it:
// every field within its width, no control byte, at most five categories,
// no empty line at either end of the preparation.
inline bool FitsRecord(const Recipe& r) {
  if (r.Title.size() > 60 || !CleanText(r.Title) || r.Categories.size() > 5) return false;
  std::size_t categories = 0;
  for (const std::string& c : r.Categories) {
    if (c.empty() || c.size() > 20 || !CleanText(c)) return false;
    categories += c.size() + 1;
  }
  if (categories > 85 || r.Portions.size() > 4 || r.PortionKind.size() > 11) return false;
  if (!CleanText(r.Portions) || !CleanText(r.PortionKind)) return false;
  for (const IngredientSlot& s : r.Ingredients) {
    if (s.Column != 1 && s.Column != 2) return false;
    if (s.Amount.size() > 7 || s.Unit.size() > 2 || !CleanText(s.Amount) || !CleanText(s.Unit)) return false;
    if (!CleanText(s.IsHeading() ? std::string_view(s.Name).substr(1) : std::string_view(s.Name))) return false;
  }
  for (const std::string& line : r.Preparation)
    if (line.size() > kPreparationWidth || !CleanText(line)) return false;
  return r.Preparation.empty() || (!r.Preparation.front().empty() && !r.Preparation.back().empty());
}

// Splits the input at 0xFF 0x00 0xFF marks into up to `count` parts.
template <std::size_t count>
inline void SplitParts(std::string_view data, std::string_view (&parts)[count]) {
  constexpr std::string_view kMark("\xff\x00\xff", 3);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = i + 1 < count ? data.find(kMark) : std::string_view::npos;
    parts[i] = data.substr(0, at);
    data = at == std::string_view::npos ? std::string_view() : data.substr(at + kMark.size());
  }
}

}  // namespace tellario::fuzz
