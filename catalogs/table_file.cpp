#include "catalogs/table_file.h"

#include <cerrno>
#include <cstring>

#include "base/fileutil.h"
#include "platform/console.h"

namespace tellario {

std::string ReadTableFile(std::string_view path) {
  std::string bytes;
  if (FileExists(path) && !ReadWholeFile(path, bytes)) FailOnFileError(path, errno);
  return bytes;
}

void WriteTableFile(std::string_view path, std::string_view bytes) {
  CountFileStep();
  if (!ReplaceFile(path, bytes)) FailOnFileError(path, errno);
}

}  // namespace tellario
