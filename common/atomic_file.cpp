#include "common/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace numidor {

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(bytes).str();
}

namespace {

// The temporary file being written, for the signal handlers. Its path is put
// in while the slot is being filled and the slot armed before the file is
// created; a handler takes an armed slot and removes the file. The path only
// changes while no handler may read it, so a handler never sees half a path.
// One slot: a program writes one file at a time; a write that finds the slot
// held (another thread's) goes on unwatched, and the next start removes what
// a kill leaves of it.
enum SlotState : int { slotFree, slotFilling, slotArmed, slotTaken };
std::atomic<int> slotState{slotFree};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free slot");
char slotPath[PATH_MAX];  // a longer path could not be opened anyway

bool watchPath(const std::string& path) {
  if (path.size() >= sizeof slotPath) return false;
  int expected = slotFree;
  if (!slotState.compare_exchange_strong(expected, slotFilling)) return false;
  std::memcpy(slotPath, path.c_str(), path.size() + 1);
  slotState.store(slotArmed);
  return true;
}

void unwatchPath() {
  int expected = slotArmed;
  slotState.compare_exchange_strong(expected, slotFree);
}

extern "C" void removeTempAndEnd(int signalNumber) {
  int expected = slotArmed;
  if (slotState.compare_exchange_strong(expected, slotTaken)) ::unlink(slotPath);
  // The default action ends the program once this handler returns.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(signalNumber, &byDefault, nullptr);
  ::raise(signalNumber);
}

Status writeFailure(const std::filesystem::path& target, const char* what, int err) {
  return errorStatus(ErrorKind::writeFailed,
                     "Écriture impossible de " + target.string() + " (" + what + " : " + std::strerror(err) + ")");
}

std::string randomSuffix() {
  static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::string suffix(6, 'A');
  for (char& c : suffix) c = letters[device() % (sizeof letters - 1)];
  return suffix;
}

bool isLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// "." + a name + separator + six letters or digits.
bool isTempName(const std::string& name, char separator) {
  return name.size() >= 9 && name.front() == '.' && name[name.size() - 7] == separator &&
         std::all_of(name.end() - 6, name.end(), isLetterOrDigit);
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

}  // namespace

Status createTempFile(const std::filesystem::path& target, char separator, TempFile& temp) {
  temp = TempFile{};
  temp.target = target;
  const std::string stem = (folderOf(target) / ("." + target.filename().string() + separator)).string();
  int err = EEXIST;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    const std::string name = stem + randomSuffix();
    const bool watched = watchPath(name);
    // The rights a plain create gives; syncTempFile gives those of a file replaced.
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // Held until the rename, so a cleanup at another program's start
      // does not take it for a leftover.
      ::flock(fd, LOCK_EX);
      temp.path = name;
      temp.fd = fd;
      temp.watched = watched;
      return okStatus();
    }
    err = errno;
    if (watched) unwatchPath();
  }
  return writeFailure(target, "création", err);
}

Status writeTempFile(TempFile& temp, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(temp.fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return writeFailure(temp.target, "écriture", errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return okStatus();
}

Status syncTempFile(TempFile& temp) {
  struct stat old {};
  const bool replacing = ::stat(temp.target.c_str(), &old) == 0;
  if ((replacing && ::fchmod(temp.fd, old.st_mode & 07777) != 0) || ::fsync(temp.fd) != 0) {
    return writeFailure(temp.target, "écriture", errno);
  }
  return okStatus();
}

Status commitTempFile(TempFile& temp) {
  if (::rename(temp.path.c_str(), temp.target.c_str()) != 0) {
    const int err = errno;
    discardTempFile(temp);
    return writeFailure(temp.target, "remplacement", err);
  }
  if (temp.watched) unwatchPath();
  // The new name reaches the disk with the folder.
  const int folder = ::open(folderOf(temp.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  ::close(temp.fd);
  temp = TempFile{};
  return okStatus();
}

void discardTempFile(TempFile& temp) {
  if (!temp.path.empty()) ::unlink(temp.path.c_str());
  if (temp.watched) unwatchPath();
  if (temp.fd >= 0) ::close(temp.fd);
  temp = TempFile{};
}

Status writeFileAtomic(const std::filesystem::path& path, std::string_view bytes, const WrittenFileCheck& check) {
  TempFile temp;
  if (Status s = createTempFile(path, saveTempSeparator, temp); !s) return s;
  Status s = writeTempFile(temp, bytes);
  if (s) s = syncTempFile(temp);
  if (s && check) s = check(temp.path);
  if (s) return commitTempFile(temp);
  discardTempFile(temp);
  return s;
}

void removeTempFileOnSignals() {
  for (const int signalNumber : {SIGTERM, SIGINT}) {
    struct sigaction current {};
    if (::sigaction(signalNumber, nullptr, &current) != 0) continue;
    // Ignored (a background job's SIGINT) or handled by someone else: left so.
    const bool byDefault = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
    if (!byDefault) continue;
    struct sigaction handler {};
    handler.sa_handler = removeTempAndEnd;
    sigemptyset(&handler.sa_mask);
    sigaddset(&handler.sa_mask, SIGTERM);
    sigaddset(&handler.sa_mask, SIGINT);
    ::sigaction(signalNumber, &handler, nullptr);
  }
}

int removeStaleTempFiles(const std::filesystem::path& folder, char separator) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    std::error_code typeError;
    if (!isTempName(path.filename().string(), separator) ||
        it->symlink_status(typeError).type() != std::filesystem::file_type::regular) {
      continue;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // A writer still at work holds its lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0) ++removed;
    ::close(fd);
  }
  return removed;
}

}  // namespace numidor
