/*
 * Scoped helpers for tests that change state of the whole process and put it back in their
 * destructors: the file size limit with its signal handler, the current directory and the
 * installed console. The console fixture works in two directions, feeding queued keys to the code
 * under test and reading the screen cells back as text. Tests speak UTF-8 while the cells hold
 * CP437 bytes, so screen text is converted on the way out.
 */
#include "tests/support/testkit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "ui/session.h"
#include "ui/windows.h"

namespace tellario::testing {

namespace fs = std::filesystem;

// The signal is ignored before the limit drops. Its default action would end the process, whereas
// an ignored SIGXFSZ lets the write fail with an error.
FileSizeLimit::FileSizeLimit(unsigned long bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  old_ = limit.rlim_cur;
  // Only the soft limit is lowered. The hard limit keeps its value, so the destructor may raise
  // the soft one again without privileges.
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = old_;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // The old handler returns last, once the old limit is in force again.
  std::signal(SIGXFSZ, oldHandler_);
}

TempProgramDir::TempProgramDir() {
  previous_ = fs::current_path().string();
  std::string tmpl = (fs::temp_directory_path() / "tellario-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer and
  // tmpl holds the real name afterwards.
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  fs::create_directory(fs::path(path_) / "DATEN");
  fs::create_directory(fs::path(path_) / "AUSGABE");
  fs::current_path(path_);
}

TempProgramDir::~TempProgramDir() {
  std::error_code ec;
  // The process leaves the directory before it is removed. The error_code overloads report
  // failures without throwing out of the destructor.
  fs::current_path(previous_, ec);
  fs::remove_all(path_, ec);
}

void TempProgramDir::Write(std::string_view name, std::string_view bytes) const {
  const fs::path p = fs::path(path_) / std::string(name);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempProgramDir::Read(std::string_view name) const {
  std::ifstream in(fs::path(path_) / std::string(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool TempProgramDir::Exists(std::string_view name) const { return fs::exists(fs::path(path_) / std::string(name)); }

void TempProgramDir::CopyShipped(std::string_view name) const {
  const fs::path target = fs::path(path_) / std::string(name);
  fs::create_directories(target.parent_path());
  fs::copy_file(fs::path(TELLARIO_PROGRAM_DIR) / std::string(name), target, fs::copy_options::overwrite_existing);
}

ConsoleTest::ConsoleTest() {
  SetConsole(&console_);
  ResetSession();
  ClearHotkeyBar();
}

// The pointer is withdrawn here because console_ is destroyed right after this body.
ConsoleTest::~ConsoleTest() { SetConsole(nullptr); }

void ConsoleTest::Keys(std::initializer_list<std::string_view> names) {
  for (const auto n : names) console_.PushKey(KeyByName(n));
}

void ConsoleTest::Type(std::string_view utf8) {
  KeyStream stream;
  while (!utf8.empty()) {
    KeyDecode d = DecodeKey(utf8, false, stream);
    // The whole text is already at hand, so a partial result is decoded again with the flag set
    // instead of waiting for more bytes.
    if (d.Status == DecodeStatus::kPartial) d = DecodeKey(utf8, true, stream);
    if (d.Status == DecodeStatus::kComplete) console_.PushKey(d.Key);
    utf8.remove_prefix(d.Length);
  }
}

std::string ConsoleTest::Row(int row, int from, int to) const {
  std::string bytes;
  for (int c = from; c <= to; ++c) bytes.push_back(static_cast<char>(CharAt(c, row)));
  return Cp437ToUtf8(bytes);
}

std::string ConsoleTest::Row(int row) const { return Row(row, 1, kScreenColumns); }

std::string ConsoleTest::RowAtLastKey(int row, int from, int to) const {
  const std::uint8_t* cells = console_.ShownAtLastKey();
  std::string bytes;
  // A cell is two bytes, character then attribute, and rows and columns count from 1. With 80
  // columns, row 5 column 3 lies at (4 * 80 + 2) * 2 = 644.
  for (int c = from; c <= to; ++c) bytes.push_back(static_cast<char>(cells[((row - 1) * kScreenColumns + c - 1) * 2]));
  return Cp437ToUtf8(bytes);
}

std::string ConsoleTest::RowAtLastKey(int row) const { return RowAtLastKey(row, 1, kScreenColumns); }

std::string ConsoleTest::ScreenText() const {
  std::string s;
  for (int r = 1; r <= kScreenRows; ++r) s += Row(r) + (r < kScreenRows ? "\n" : "");
  return s;
}

bool ConsoleTest::ScreenContains(std::string_view utf8) const {
  // Rows are searched one by one, so text that wraps into the next row is not found.
  for (int r = 1; r <= kScreenRows; ++r)
    if (Row(r).find(utf8) != std::string::npos) return true;
  return false;
}

bool ConsoleTest::ShownAtLastKey(std::string_view utf8) const {
  for (int r = 1; r <= kScreenRows; ++r)
    if (RowAtLastKey(r).find(utf8) != std::string::npos) return true;
  return false;
}

int ConsoleTest::TextColourAt(int column, int row) const { return AttrAt(column, row) & 0x0F; }
// Bit 7 is the blink bit and is masked off: 0x94 gives background 1 here and text colour 4 above.
int ConsoleTest::BackgroundAt(int column, int row) const { return (AttrAt(column, row) >> 4) & 0x07; }

std::string Cp(std::string_view utf8) { return Utf8ToCp437(utf8); }

}  // namespace tellario::testing

namespace tellario {
// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the namespace
// of IngredientSlot.
void PrintTo(const IngredientSlot& slot, std::ostream* out) {
  *out << "{\"" << Cp437ToUtf8(slot.Amount) << "\" \"" << Cp437ToUtf8(slot.Unit) << "\" \"" << Cp437ToUtf8(slot.Name)
       << "\" " << slot.Column << "}";
}
}  // namespace tellario
