/*
 * Clears up what a killed run left behind, before other work begins.
 */
#include "base/work_files.h"

#include <string>

#include "base/file_change.h"
#include "base/fileutil.h"

namespace tellario {

void RecoverInterruptedWork(std::string_view programDir) {
  using namespace work_file;
  const std::string program = std::string(programDir) + "/";
  const std::string data = program + "DATEN/";
  // This must come before the deletions, which would otherwise remove the finished new files that
  // it still has to put in place.
  RollForwardFileChange(data);
  for (const std::string_view name : kInProgramDirectory) DeleteFile(program + std::string(name));
  for (const std::string_view name : kInDataDirectory) DeleteFile(data + std::string(name));
  RemoveTree(data + std::string(kRestoreDirectory));
  for (const std::string& dir : {program, data, program + "AUSGABE/"}) DeleteWorkFiles(dir);
}

}  // namespace tellario
