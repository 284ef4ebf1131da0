// SPDX-License-Identifier: MIT
// The readers of data files take regular files only: a FIFO, a device, a socket or a folder
// is refused at once, by every reader (whole files, RIFF files, BMP files), and never waited
// on. A regular file reached through a symbolic link is read as any other.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/bmp.h"
#include "platform/regular_file.h"
#include "platform/riff.h"
#include "platform/whole_file.h"
#include "tests/platform_memory/bmp_writer.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// Watches a call that must not wait on a FIFO: should the call still be running after a
// generous while, it lets the reader go by opening the FIFO for writing and closing it
// again (the reader then sees an empty file), and says so. A reader that waits thus fails
// its test instead of hanging it.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::string fifo) : fifo_(std::move(fifo)) {}

  template <typename Call>
  void Run(Call call) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_ = false;
    std::thread watcher([this] {
      std::unique_lock<std::mutex> watching(mutex_);
      if (finished_.wait_for(watching, std::chrono::seconds(10), [this] { return done_; }))
        return;
      waited_ = true;
      watching.unlock();
      // The waiting reader counts as one, so a writer that does not wait can open.
      for (int fd = -1; fd < 0; std::this_thread::sleep_for(std::chrono::milliseconds(10)))
        if ((fd = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK)) >= 0) close(fd);
    });
    lock.unlock();
    call();
    lock.lock();
    done_ = true;
    lock.unlock();
    finished_.notify_all();
    watcher.join();
  }
  bool waited() const { return waited_; }

 private:
  std::string fifo_;
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  bool waited_ = false;
};

// A socket bound to a path: a file of its own kind, which cannot even be opened.
class BoundSocket {
 public:
  explicit BoundSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bound_ = fd_ >= 0 && path.size() < sizeof address.sun_path &&
             bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~BoundSocket() {
    if (fd_ >= 0) close(fd_);
  }
  bool bound() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};

class FileKinds : public testing::Test {
 protected:
  void SetUp() override {
    bmptest::Bmp bmp;  // one white pixel
    bmp.pixels = {0xFF, 0xFF, 0xFF, 0};
    const std::vector<uint8_t> bytes = bmp.Build();
    regular_ = scratch_.Write("regular.bmp", bytes);
    ASSERT_EQ(mkfifo(scratch_.File("fifo").c_str(), 0600), 0) << std::strerror(errno);
    fs::create_symlink(regular_, scratch_.File("link-to-regular"));
    fs::create_symlink(scratch_.File("fifo"), scratch_.File("link-to-fifo"));
    fs::create_directory(scratch_.File("folder"));
  }

  const testsupport::ScratchDir scratch_;
  std::string regular_;
};

TEST_F(FileKinds, OnlyRegularFilesAreReadAndNothingIsWaitedOn) {
  const BoundSocket socket(scratch_.File("socket"));
  ASSERT_TRUE(socket.bound());
  struct Case {
    std::string path;
    int error;  // 0: read
  };
  const Case cases[] = {
      {regular_, 0},
      {scratch_.File("link-to-regular"), 0},
      {scratch_.File("fifo"), platform::NotRegularFile},
      {scratch_.File("link-to-fifo"), platform::NotRegularFile},
      {"/dev/null", platform::NotRegularFile},
      {"/dev/zero", platform::NotRegularFile},
      {scratch_.File("folder"), EISDIR},
      {scratch_.File("socket"), ENXIO},  // a socket cannot be opened at all
      {scratch_.File("missing"), ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const bool read = c.error == 0;
    FifoWatchdog watchdog(scratch_.File("fifo"));
    std::string bytes = "left over";
    int error = 12345;
    watchdog.Run([&] {
      EXPECT_EQ(platform::ReadWholeFile(c.path.c_str(), 1 << 20, bytes, error), read);
    });
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(bytes.empty(), !read);

    uint64_t size = 7;
    int fd = -1;
    watchdog.Run([&] { fd = platform::OpenRegularFile(c.path.c_str(), size, error); });
    EXPECT_EQ(fd >= 0, read);
    EXPECT_EQ(error, c.error);
    if (fd >= 0) {
      EXPECT_EQ(size, bytes.size());
      EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "reads block as usual once open";
      EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
      close(fd);
    }

    platform::riff::Reader riff;
    watchdog.Run([&] { EXPECT_EQ(riff.Open(c.path.c_str()), read); });
    EXPECT_EQ(riff.Remaining(), read ? bytes.size() : 0u);

    platform::Image image;
    watchdog.Run([&] { EXPECT_EQ(platform::LoadBmpFile(c.path.c_str(), 0, image), read); });
    EXPECT_EQ(image.pixels.size(), read ? 1u : 0u);
    EXPECT_FALSE(watchdog.waited()) << "a reader waited for the FIFO to be written";
  }
}

// The size limit holds for what arrives as well as for what the file says it holds.
TEST_F(FileKinds, AFileLargerThanTheLimitIsRefusedWithoutReadingIt) {
  std::string bytes;
  int error = 0;
  const std::string big = scratch_.File("big");
  ASSERT_EQ(truncate(scratch_.Write("big", std::string("x")).c_str(), 3 << 20), 0);
  EXPECT_FALSE(platform::ReadWholeFile(big.c_str(), 2 << 20, bytes, error));
  EXPECT_EQ(error, EFBIG);
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(platform::ReadWholeFile(big.c_str(), 3 << 20, bytes, error));
  EXPECT_EQ(bytes.size(), size_t{3} << 20);
  // A file that says it is empty and holds more (as those of /proc do) is held to the
  // limit by what is read.
  EXPECT_FALSE(platform::ReadWholeFile("/proc/self/maps", 16, bytes, error));
  EXPECT_EQ(error, EFBIG);
  EXPECT_TRUE(platform::ReadWholeFile("/proc/self/maps", 1 << 24, bytes, error));
  EXPECT_NE(bytes.find("/"), std::string::npos);
}

}  // namespace
