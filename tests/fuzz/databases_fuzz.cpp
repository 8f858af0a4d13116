// The DatabaseList parser on an arbitrary DB-IDX.DAT.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "store/databases.h"

using namespace tellario;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InstallConsole();
  const std::string dir = fuzz::ScratchDir() + "/";
  fuzz::WriteBytes(dir + "DB-IDX.DAT", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::vector<std::string> lines = ReadDatabaseList(dir);
  for (const std::string& line : lines) {
    const std::string name = DatabaseNameOf(line);
    const std::string information = DatabaseInformationOf(line);
    (void)IsValidDatabaseName(name);  // run for its crashes only
    DatabaseListLine(information, name);
  }
  DatabaseChoiceList(lines);
  DatabaseActionList(lines);
  if (!WriteDatabaseList(dir, lines)) std::abort();
  if (ReadDatabaseList(dir) != lines) std::abort();
  return 0;
}
