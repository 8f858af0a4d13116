// Power cuts during an operation, after the model of file-system crash
// tests: a file's data is on the disk once the file was synced, a creation,
// rename or delete once its directory was; of what was not synced yet, any
// first part in the program's order may have reached the disk as well (its
// last write perhaps torn in half or after its first 512-byte sector), or
// any first part of its name changes alone (directories written ahead of the
// data of their files).
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/file_journal.h"

namespace tellario::testing {

// A directory tree: relative path -> bytes; directories end in "/".
using DiskImage = std::map<std::string, std::string>;

DiskImage ReadDisk(const std::string& root);
// Makes root hold exactly the image.
void WriteDisk(const std::string& root, const DiskImage& image);

// One disk a power cut may leave: what was durable at the cut, then the
// first Unsynced operations of those not yet durable (of the name changes
// among them only, with NamesOnly).
struct PowerCutDisk {
  std::size_t CutAfter = 0;  // operations of the journal done before the cut
  std::size_t Unsynced = 0;
  bool NamesOnly = false;
  DiskImage Image;
};

struct PowerCutDisks {
  std::vector<PowerCutDisk> Disks;  // every one distinct
  DiskImage Finished;               // the journal replayed whole
  std::vector<std::string> Steps;   // what CutAfter counts, as text
  std::vector<std::string> Gaps;    // changes the journal did not show (a helper that does not record)
};

// Every distinct disk a cut after any operation of the journal (run on the
// disk before) can leave. Paths outside root are not modelled.
PowerCutDisks DisksAfterPowerCuts(const std::string& root, const DiskImage& before,
                                  const std::vector<FileOperation>& journal);

// Runs the operation once in root with the file journal on; then, for each
// disk a power cut during it can leave, runs recover (start-up) on that disk
// and expects what contents reads from it, and the names of its files, to be
// those of the recovered disk before the operation or after it. Leaves the
// disk as the operation did. Returns the number of disks checked.
std::size_t ExpectOldOrNewAfterAnyPowerCut(const std::string& root, const std::function<void()>& operation,
                                           const std::function<std::string()>& contents,
                                           const std::function<void()>& recover);

}  // namespace tellario::testing
