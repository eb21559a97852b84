/*
 * Checks a lock that a process holds until it dies, with a forked child as the rival: the lock is
 * refused while the child lives and can be taken once the child has been killed and waited for.
 */
#include "engine/device/file_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_folder.h"

namespace engine::device {
namespace {

// Another process that takes the lock, tells through a pipe that it holds it,
// and then waits to be killed.
pid_t holderOf(const std::filesystem::path& file) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    char held = holdForLife(file) == FileLock::Held ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    // The child must not return from here, or it would run on through the tests as a second copy.
    for (;;) ::pause();
  }
  char held = 'n';
  (void)!::read(ready[0], &held, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  return held == 'y' ? child : -1;
}

TEST(FileLock, AnotherProcessHoldsItUntilItIsKilled) {
  const std::filesystem::path file = kelpra_test::freshTempFolder("lock") / "kelpra.lock";
  const pid_t holder = holderOf(file);
  ASSERT_GT(holder, 0);
  EXPECT_EQ(holdForLife(file), FileLock::HeldElsewhere);

  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(holdForLife(file), FileLock::Held);
  // A process that already holds the lock gets Held again, even through another spelling of the
  // path.
  EXPECT_EQ(holdForLife(file.parent_path() / "." / "kelpra.lock"), FileLock::Held);  // taken again here
}

TEST(FileLock, AFileThatCannotBeMadeHoldsNothing) {
  const std::filesystem::path folder = kelpra_test::freshTempFolder("lock");
  EXPECT_EQ(holdForLife(folder / "missing" / "kelpra.lock"), FileLock::Unavailable);
}

}  // namespace
}  // namespace engine::device
