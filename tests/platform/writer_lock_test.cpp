// The writer lock between real processes: held, refused, freed by a kill.
#include "platform/writer_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/testkit.h"

namespace tellario {
namespace {

using testing::TempProgramDir;

// A child process that takes the lock, says so through a pipe and waits to be killed.
pid_t StartHolder(const std::string& dataDir) {
  int ready[2];
  // A failed pipe or fork gives -1, which the caller must check before it kills anything.
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    const auto lock = TryLockWriter(dataDir);
    const char answer = lock ? 'y' : 'n';
    if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
    // The child never leaves this loop, so its lock object lives until SIGKILL ends the process,
    // and no destructor runs.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char answer = 0;
  // Waits until the child has tried the lock, so the parent's own attempt cannot come first. A
  // child that dies early gives end of file here and fails the check below.
  const bool read = ::read(ready[0], &answer, 1) == 1;
  ::close(ready[0]);
  EXPECT_TRUE(read && answer == 'y') << "the first process gets the lock";
  return pid;
}

// Waiting for the child makes sure that the process is gone, and its lock with it, before the next
// attempt.
void Kill(pid_t pid) {
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

TEST(WriterLockTest, ASecondProcessIsRefusedUntilTheHolderIsKilled) {
  TempProgramDir dir;
  const pid_t holder = StartHolder(dir.Path() + "/DATEN");
  // The test must stop here, as kill with -1 would signal every process it may reach.
  ASSERT_GT(holder, 0);
  EXPECT_FALSE(TryLockWriter(dir.Path() + "/DATEN/"));
  Kill(holder);
  EXPECT_TRUE(TryLockWriter(dir.Path() + "/DATEN/")) << "a killed holder never blocks";
  EXPECT_TRUE(dir.Exists("DATEN/TELLARIO.LCK")) << "the lock file stays";
}

TEST(WriterLockTest, HeldUntilTheLockGoesAndMovesWithItsObject) {
  TempProgramDir dir;
  auto first = TryLockWriter("DATEN/");
  ASSERT_TRUE(first);
  EXPECT_FALSE(TryLockWriter("DATEN")) << "a second open of the file is refused as well";
  WriterLock moved = std::move(*first);
  // Destroys the moved-from object, which must not release the lock it gave away.
  first.reset();
  EXPECT_FALSE(TryLockWriter("DATEN")) << "the moved lock is still held";
  { WriterLock gone = std::move(moved); }
  EXPECT_TRUE(TryLockWriter("DATEN"));
}

TEST(WriterLockTest, ADirectoryThatCannotHoldTheFileGrantsTheLock) {
  TempProgramDir dir;
  std::filesystem::remove_all(dir.Path() + "/DATEN");
  EXPECT_TRUE(TryLockWriter("DATEN")) << "no one can write there either";
}

}  // namespace
}  // namespace tellario
