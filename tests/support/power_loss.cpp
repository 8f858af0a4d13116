/*
 * Simulates power cuts on a directory tree in memory, then runs start-up on the resulting disks
 * and compares each with the old and new state. Resolve turns the journal into Steps that name
 * file data by index and notes from which cut each is durable. DisksAfterPowerCuts replays them
 * through Apply in partial combinations and collects the distinct images.
 * ExpectOldOrNewAfterAnyPowerCut drives this around the real root, which ReadDisk and WriteDisk
 * load and store. Indices agree between the live view and the replays because both start from
 * ModelOf on the same image.
 */
#include "tests/support/power_loss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

namespace tellario::testing {

namespace fs = std::filesystem;

DiskImage ReadDisk(const std::string& root) {
  DiskImage image;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(e.path(), root).string();
    if (e.is_directory()) {
      // Indexing alone makes the entry, with empty bytes, so that an empty directory shows in the
      // image too.
      image[name + "/"];
    } else if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      image[name].assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  return image;
}

void WriteDisk(const std::string& root, const DiskImage& image) {
  for (const fs::directory_entry& e : fs::directory_iterator(root)) fs::remove_all(e.path());
  for (const auto& [name, bytes] : image) {  // in order: a directory before what it holds
    const fs::path p = fs::path(root) / name;
    if (name.ends_with('/')) {
      // Makes one level only, and the stream below makes no directory at all, so an image must
      // name each parent. ImageOf ensures this by leaving out what is not Reachable.
      fs::create_directory(p);
    } else {
      std::ofstream out(p, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
  }
}

namespace {

// The file system as the model keeps it: names of files and directories,
// and the data of every file (also of one no name leads to any more).
struct Model {
  std::map<std::string, std::size_t> Files;  // path -> its data
  std::set<std::string> Directories;
  // Slots are added but not removed, so an index held by Files or a Step stays valid after a
  // rename or delete.
  std::vector<std::string> Data;
  std::vector<bool> External;  // made by another program (the archiver): seen first at its sync
};

// An operation of the journal, resolved against the program's view of the disk at its time.
struct Step {
  FileOperation::Kind What;
  std::string Path, NewPath;
  // Index into Model::Data, fixed in Resolve, so a step finds its file whatever name that has in a
  // partial replay. Directory operations do not use it.
  std::size_t Data = 0;
  // The position of a write, but the new size for a truncate.
  long long Offset = 0;
  std::string Bytes;
  std::size_t DurableFrom = SIZE_MAX;  // the journal position from which it survives a cut
};

// What a disk writes whole.
constexpr long long kSector = 512;

// Empty for a name directly in root. Relative gives the same empty string for root itself, so a
// sync of root matches such names in Resolve.
std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsBelow(const std::string& path, const std::string& dir) {
  // The slash keeps "ab/c" from counting as below "a"; a directory is not below itself.
  return path.size() > dir.size() && path.starts_with(dir) && path[dir.size()] == '/';
}

// The path relative to root, "." and ".." taken out; false for one outside root.
bool Relative(const std::string& root, const std::string& path, std::string& out) {
  std::string rest = path;
  // A path without a leading slash is taken as relative to root already. For absolute ones root
  // must not end in a slash, or IsBelow finds nothing under it.
  if (path.starts_with('/')) {
    if (path != root && !IsBelow(path, root)) return false;
    rest = path.substr(root.size());
  }
  std::vector<std::string> parts;
  for (std::size_t at = 0; at <= rest.size();) {
    std::size_t end = rest.find('/', at);
    if (end == std::string::npos) end = rest.size();
    const std::string part = rest.substr(at, end - at);
    if (part == "..") {
      // More ".." than names before it leads out of root: "a/../../b" fails, while "a/../b" gives
      // "b".
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  out.clear();
  for (const std::string& part : parts) out += (out.empty() ? "" : "/") + part;
  return true;
}

// Numbers the data in the order of the image's names, so the same image gives the same indices
// each time. The replays depend on this to use Steps resolved against another Model.
Model ModelOf(const DiskImage& image) {
  Model m;
  for (const auto& [name, bytes] : image) {
    if (name.ends_with('/')) {
      m.Directories.insert(name.substr(0, name.size() - 1));
    } else {
      m.Files[name] = m.Data.size();
      m.Data.push_back(bytes);
      m.External.push_back(false);
    }
  }
  return m;
}

void Apply(Model& m, const Step& s) {
  // A replay may apply a synced write while the creation of its file is still pending, so the slot
  // may not exist yet. Growing here gives the write a place, and the file gets its name if the
  // creation is applied later.
  if (s.Data >= m.Data.size()) {
    m.Data.resize(s.Data + 1);
    m.External.resize(s.Data + 1);
  }
  std::string& data = m.Data[s.Data];
  switch (s.What) {
    case FileOperation::kCreate: m.Files[s.Path] = s.Data; break;
    case FileOperation::kWrite:
    case FileOperation::kAppend:
      // A write past the end fills the gap with zeros: 3 bytes at 6 on 4 bytes of data give 9,
      // with bytes 4 and 5 zero.
      if (data.size() < static_cast<std::size_t>(s.Offset) + s.Bytes.size())
        data.resize(static_cast<std::size_t>(s.Offset) + s.Bytes.size(), '\0');
      data.replace(static_cast<std::size_t>(s.Offset), s.Bytes.size(), s.Bytes);
      break;
    case FileOperation::kTruncate: data.resize(static_cast<std::size_t>(s.Offset), '\0'); break;
    case FileOperation::kRename:
      // The old name goes only if it still leads to this data, as durable steps are applied ahead
      // of older pending ones. Say d/x is renamed to e/x, a new d/x is created and only d is
      // synced: the creation comes first, and the rename must not take the new d/x away.
      if (const auto it = m.Files.find(s.Path); it != m.Files.end() && it->second == s.Data) m.Files.erase(it);
      m.Files[s.NewPath] = s.Data;
      break;
    case FileOperation::kDelete:
      if (const auto it = m.Files.find(s.Path); it != m.Files.end() && it->second == s.Data) m.Files.erase(it);
      break;
    case FileOperation::kMakeDirectory: m.Directories.insert(s.Path); break;
    case FileOperation::kRemoveTree:
      std::erase_if(m.Files, [&s](const auto& f) { return IsBelow(f.first, s.Path); });
      std::erase_if(m.Directories, [&s](const std::string& d) { return d == s.Path || IsBelow(d, s.Path); });
      break;
    case FileOperation::kSyncFile:
    case FileOperation::kSyncDirectory: break;
  }
}

// A file whose directories are all there: else no name leads to it after the cut.
bool Reachable(const Model& m, const std::string& path) {
  // A synced entry in d is still lost when the creation of d itself was not synced in its parent.
  // Root is not in Directories; the empty path ends the walk.
  for (std::string dir = ParentOf(path); !dir.empty(); dir = ParentOf(dir))
    if (!m.Directories.contains(dir)) return false;
  return true;
}

DiskImage ImageOf(const Model& m) {
  DiskImage image;
  for (const std::string& dir : m.Directories)
    if (Reachable(m, dir)) image[dir + "/"];
  for (const auto& [path, data] : m.Files)
    if (Reachable(m, path)) image[path] = m.Data[data];
  return image;
}

std::string Describe(const Step& s) {
  // Indexed by the value of FileOperation::Kind, so the order must follow that enumeration.
  static const char* const kNames[] = {"create",         "write",  "append", "truncate",       "sync",
                                       "sync directory", "rename", "delete", "make directory", "remove tree"};
  std::string text = std::string(kNames[s.What]) + " " + s.Path;
  if (s.What == FileOperation::kRename) text += " -> " + s.NewPath;
  if (s.What == FileOperation::kWrite) text += " " + std::to_string(s.Bytes.size()) + " at " + std::to_string(s.Offset);
  if (s.What == FileOperation::kTruncate) text += " to " + std::to_string(s.Offset);
  return text;
}

// The names whose entries differ.
std::string Differences(const DiskImage& a, const DiskImage& b) {
  std::set<std::string> names;
  for (const DiskImage* image : {&a, &b})
    for (const auto& entry : *image) names.insert(entry.first);
  std::string text;
  for (const std::string& name : names)
    if (!a.contains(name) || !b.contains(name) || a.at(name) != b.at(name)) text += name + " ";
  return text;
}

// Tells which sync makes a step durable: that of the directory for true, of the file for false. It
// is false for the syncs too, so callers pass over those first.
bool ChangesNames(FileOperation::Kind what) {
  return what == FileOperation::kCreate || what == FileOperation::kRename || what == FileOperation::kDelete ||
         what == FileOperation::kMakeDirectory || what == FileOperation::kRemoveTree;
}

// Resolves the journal against the program's own view of the disk (every
// operation done), noting what it misses.
std::vector<Step> Resolve(const std::string& root, const std::vector<FileOperation>& journal, Model& live,
                          std::vector<std::string>& gaps) {
  std::vector<Step> steps;
  // Applied to live at once, since the next operation is resolved against the names and sizes this
  // one leaves.
  const auto add = [&](Step s) {
    Apply(live, s);
    steps.push_back(std::move(s));
  };
  for (const FileOperation& op : journal) {
    Step s{op.What, {}, {}, 0, op.Offset, op.Bytes};
    // A rename is kept only when both its ends are in root.
    if (!Relative(root, op.Path, s.Path) ||
        (op.What == FileOperation::kRename && !Relative(root, op.NewPath, s.NewPath)))
      continue;
    const auto file = live.Files.find(s.Path);
    const bool known = file != live.Files.end();
    if (known) s.Data = file->second;
    switch (op.What) {
      case FileOperation::kCreate:
        // Creating a file that exists changes no name, and its data keeps its index; the operation
        // gives no step.
        if (known) continue;
        s.Data = live.Data.size();
        break;
      case FileOperation::kSyncDirectory:
      case FileOperation::kMakeDirectory:
      case FileOperation::kRemoveTree: break;
      case FileOperation::kSyncFile:
      case FileOperation::kRename:
        if (!known) {
          // Written by another program: made and written whole just before.
          add({FileOperation::kCreate, s.Path, {}, live.Data.size(), 0, {}});
          s.Data = live.Files[s.Path];
          live.External[s.Data] = true;
        }
        // For a sync or rename, op.Bytes is compared with the whole data of the file. A difference
        // is a gap for a file the journal made, but new content for an external one.
        if (live.Data[s.Data] != op.Bytes && !live.External[s.Data]) {
          gaps.push_back("other bytes than the journal wrote: " + s.Path);
        } else if (live.Data[s.Data] != op.Bytes) {
          // Cut to nothing first, or a shorter new content would keep the tail of the old. Both
          // steps precede the sync, which therefore makes them durable.
          add({FileOperation::kTruncate, s.Path, {}, s.Data, 0, {}});
          add({FileOperation::kWrite, s.Path, {}, s.Data, 0, op.Bytes});
        }
        s.Bytes.clear();
        break;
      case FileOperation::kDelete:
        if (!known) continue;  // made by another program and never used: nothing to model
        break;
      default:
        if (!known) {
          gaps.push_back("changed but never made in the journal: " + s.Path);
          continue;
        }
        // An append becomes a write at the current end, 100 for a file of 100 bytes. Apply needs
        // that offset, and the tearing in DisksAfterPowerCuts looks for kWrite alone.
        if (op.What == FileOperation::kAppend) {
          s.What = FileOperation::kWrite;
          s.Offset = static_cast<long long>(live.Data[s.Data].size());
        }
    }
    add(std::move(s));
  }
  // When each step becomes durable: data at the next sync of its file, a name at the next sync of its directory.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Step& s = steps[i];
    if (s.What == FileOperation::kSyncFile || s.What == FileOperation::kSyncDirectory) continue;
    std::set<std::string> dirs;
    if (ChangesNames(s.What)) {
      dirs.insert(ParentOf(s.Path));
      if (s.What == FileOperation::kRename) dirs.insert(ParentOf(s.NewPath));
    }
    // Stops at the first sync that suffices. For create, write, sync file, sync directory, the
    // write gets 3 and the creation 4, so a cut after 3 steps may leave the whole file or no name
    // for it.
    for (std::size_t j = i + 1; j < steps.size() && s.DurableFrom == SIZE_MAX; ++j) {
      const Step& t = steps[j];
      // Matched by data, not path, so a sync under the new name after a rename still counts.
      if (!ChangesNames(s.What) && t.What == FileOperation::kSyncFile && t.Data == s.Data) s.DurableFrom = j + 1;
      // A rename between two directories waits until both are synced, in either order.
      if (ChangesNames(s.What) && t.What == FileOperation::kSyncDirectory) dirs.erase(t.Path);
      if (ChangesNames(s.What) && dirs.empty()) s.DurableFrom = j + 1;
    }
  }
  return steps;
}

}  // namespace

PowerCutDisks DisksAfterPowerCuts(const std::string& root, const DiskImage& before,
                                  const std::vector<FileOperation>& journal) {
  PowerCutDisks out;
  Model live = ModelOf(before);
  const std::vector<Step> steps = Resolve(root, journal, live, out.Gaps);
  out.Finished = ImageOf(live);
  for (const Step& s : steps) out.Steps.push_back(Describe(s));
  std::set<DiskImage> seen;
  // Starts at 0, the untouched disk, and includes the cut after the last step, where unsynced work
  // may still be lost.
  for (std::size_t cut = 0; cut <= steps.size(); ++cut) {
    Model m = ModelOf(before);
    std::vector<const Step*> pending;
    for (std::size_t i = 0; i < cut; ++i) {
      if (steps[i].What == FileOperation::kSyncFile || steps[i].What == FileOperation::kSyncDirectory) continue;
      if (steps[i].DurableFrom <= cut)
        Apply(m, steps[i]);
      else
        pending.push_back(&steps[i]);
    }
    std::vector<const Step*> names;
    for (const Step* s : pending)
      if (ChangesNames(s->What)) names.push_back(s);
    // Any first part of what is pending, or of its name changes alone: a
    // file system may write a directory ahead of the data of its files.
    const auto keep = [&](const Model& reached, std::size_t n, bool namesOnly) {
      // The first cut that gives an image is the one reported for it; later equal ones are
      // dropped.
      DiskImage image = ImageOf(reached);
      if (seen.insert(image).second) out.Disks.push_back({cut, n, namesOnly, std::move(image)});
    };
    // The second order shows names without their data: with a new file written and renamed over
    // "db" unsynced, both name changes alone leave "db" empty.
    for (const auto* order : {&pending, &names}) {
      Model reached = m;
      for (std::size_t n = 0;; ++n) {
        keep(reached, n, order == &names);
        if (n == order->size()) break;
        const Step& next = *(*order)[n];
        if (next.What == FileOperation::kWrite && next.Bytes.size() > 1) {
          // The write torn: its first half on the disk, or its first sector
          // alone when it crosses into the next one.
          const long long sectorEnd = (next.Offset / kSector + 1) * kSector - next.Offset;
          for (const long long part : {static_cast<long long>(next.Bytes.size() / 2), sectorEnd}) {
            // 100 bytes at 500 tear after 50 and after 12, where the sector ends at 512. At offset
            // 0 the sector end lies past the write, so only the half remains.
            if (part <= 0 || part >= static_cast<long long>(next.Bytes.size())) continue;
            Step torn = next;
            torn.Bytes.resize(static_cast<std::size_t>(part));
            Model reachedTorn = reached;
            Apply(reachedTorn, torn);
            // The torn write is not counted in n. It comes from pending alone, as names holds no
            // writes, hence false.
            keep(reachedTorn, n, false);
          }
        }
        Apply(reached, next);
      }
    }
  }
  return out;
}

namespace {

// What a disk holds once recovered: the database and the names of its files.
std::string Recovered(const std::string& root, const DiskImage& image, const std::function<std::string()>& contents,
                      const std::function<void()>& recover) {
  WriteDisk(root, image);
  recover();
  std::string names;
  // Names are listed before contents runs, so files it might make do not count.
  for (const auto& entry : ReadDisk(root)) names += entry.first + " ";
  return contents() + "\nFiles: " + names;
}

}  // namespace

std::size_t ExpectOldOrNewAfterAnyPowerCut(const std::string& root, const std::function<void()>& operation,
                                           const std::function<std::string()>& contents,
                                           const std::function<void()>& recover) {
  const DiskImage before = ReadDisk(root);
  testhook::StartFileJournal();
  operation();
  const std::vector<FileOperation> journal = testhook::TakeFileJournal();
  const DiskImage after = ReadDisk(root);
  const PowerCutDisks cuts = DisksAfterPowerCuts(root, before, journal);
  EXPECT_EQ(cuts.Gaps, std::vector<std::string>{});
  // If the replay misses the real result, the cut disks rest on a wrong model and prove little.
  EXPECT_EQ(Differences(cuts.Finished, after), "") << "the journal replayed does not give the disk the operation left";
  // Both references pass through recover as well, so that files start-up makes or removes do not
  // count as differences.
  const std::string old = Recovered(root, before, contents, recover);
  const std::string now = Recovered(root, after, contents, recover);
  int failures = 0;
  for (const PowerCutDisk& disk : cuts.Disks) {
    const std::string state = Recovered(root, disk.Image, contents, recover);
    // Only a state that matches neither raises the count. The first three are reported; the
    // remaining disks are still recovered.
    if (state == old || state == now || ++failures > 3) continue;
    std::string done;
    for (std::size_t i = 0; i < disk.CutAfter; ++i) done += "\n  " + std::to_string(i + 1) + ": " + cuts.Steps[i];
    ADD_FAILURE() << "a power cut after " << disk.CutAfter << " of " << cuts.Steps.size() << " operations, with "
                  << disk.Unsynced << (disk.NamesOnly ? " name changes" : "") << " not synced on the disk, leaves:\n"
                  << state << "\nnot the old:\n"
                  << old << "\nnor the new:\n"
                  << now << "\noperations done:" << done;
  }
  WriteDisk(root, after);
  return cuts.Disks.size();
}

}  // namespace tellario::testing
