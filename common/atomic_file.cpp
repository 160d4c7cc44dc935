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

#include "common/exchange.h"
#include "common/game.h"
#include "common/names.h"

namespace numidor {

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

bool startsWithIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && sameNameIgnoringCase(text.substr(0, start.size()), start);
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// The file a path names once its links are followed: a link's target, itself
// possibly not there yet; nothing for a loop of links.
std::optional<std::filesystem::path> followLinks(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec))) return at;
    const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec) return at;
    at = next.is_absolute() ? next : folderOf(at) / next;
  }
  return std::nullopt;
}

// Holds the folder's commit lock while alive.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) {
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string tempFileName(std::string_view name, std::string_view suffix) {
  return "." + std::string(name) + std::string(tempNameMarker) + std::string(suffix);
}

std::optional<std::string> tempFileTarget(std::string_view name) {
  const std::size_t fixed = 1 + tempNameMarker.size() + 6;
  if (name.size() <= fixed || name.front() != '.') return std::nullopt;
  const std::string_view suffix = name.substr(name.size() - 6);
  const std::string_view marker = name.substr(name.size() - 6 - tempNameMarker.size(), tempNameMarker.size());
  if (marker != tempNameMarker || !std::all_of(suffix.begin(), suffix.end(), isLetterOrDigit)) return std::nullopt;
  return std::string(name.substr(1, name.size() - fixed));
}

bool ownFileName(std::string_view name, bool inListFolder) {
  if (inListFolder) {
    static constexpr const char* lists[] = {bestListPrefix, lateListPrefix, gapListPrefix};
    return std::any_of(std::begin(lists), std::end(lists), [&](const char* prefix) {
      return name.size() > std::strlen(prefix) && startsWithIgnoringCase(name, prefix);
    });
  }
  static constexpr const char* written[] = {lotoFileName,  superlotoFileName, euroFileName,
                                            baseFileName,  forecastSettingsFileName, varpassName,
                                            listepassName, intervalleName,    presenceFileName};
  return std::any_of(std::begin(written), std::end(written),
                     [&](const char* own) { return sameNameIgnoringCase(name, own); });
}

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

std::optional<ReadContent> readContent(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(st)) return ReadContent{};
  // A FIFO or a device would hang the reading.
  if (!std::filesystem::is_regular_file(st)) return std::nullopt;
  std::optional<std::string> bytes = readWholeFile(path);
  if (!bytes) return std::nullopt;
  return ReadContent{true, std::move(*bytes)};
}

Status createTempFile(const std::filesystem::path& target, TempFile& temp) {
  temp = TempFile{};
  const std::optional<std::filesystem::path> followed = followLinks(target);
  if (!followed) return writeFailure(target, "création", ELOOP);
  temp.target = *followed;
  const std::filesystem::path folder = folderOf(temp.target);
  const std::string name = temp.target.filename().string();
  int err = EEXIST;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    const std::string path = (folder / tempFileName(name, randomSuffix())).string();
    const bool watched = watchPath(path);
    // The rights a plain create gives; syncTempFile gives those of a file replaced.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // Held until the rename, so a cleanup at another program's start
      // does not take it for a leftover.
      ::flock(fd, LOCK_EX);
      temp.path = path;
      temp.fd = fd;
      temp.watched = watched;
      return okStatus();
    }
    err = errno;
    if (watched) unwatchPath();
  }
  return writeFailure(temp.target, "création", err);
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

Status commitTempFile(TempFile& temp, const ReadContent* expected) {
  const std::string name = temp.target.filename().string();
  const FolderLock lock(folderOf(temp.target));
  // The owner's write right, not access(): root may write anything.
  struct stat old {};
  if (::stat(temp.target.c_str(), &old) == 0 && (old.st_mode & S_IWUSR) == 0) {
    discardTempFile(temp);
    return errorStatus(ErrorKind::readOnly, "Le fichier " + name + " est en lecture seule : il n'est pas remplacé.");
  }
  if (expected != nullptr && readContent(temp.target) != *expected) {
    discardTempFile(temp);
    return errorStatus(ErrorKind::changed,
                       "Le fichier " + name + " a changé depuis sa lecture : il n'est pas remplacé.");
  }
  if (::rename(temp.path.c_str(), temp.target.c_str()) != 0) {
    const int err = errno;
    discardTempFile(temp);
    return writeFailure(temp.target, "remplacement", err);
  }
  if (temp.watched) unwatchPath();
  // The new name reaches the disk with the folder.
  if (lock.fd() >= 0) ::fsync(lock.fd());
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

Status writeFileAtomic(const std::filesystem::path& path, std::string_view bytes, const WrittenFileCheck& check,
                       const ReadContent* expected) {
  TempFile temp;
  if (Status s = createTempFile(path, temp); !s) return s;
  Status s = writeTempFile(temp, bytes);
  if (s) s = syncTempFile(temp);
  if (s && check) s = check(temp.path);
  if (s) return commitTempFile(temp, expected);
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

namespace {

int removeStaleIn(const std::filesystem::path& folder, bool listFolder) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    const std::optional<std::string> target = tempFileTarget(path.filename().string());
    std::error_code typeError;
    if (!target || !ownFileName(*target, listFolder) ||
        it->symlink_status(typeError).type() != std::filesystem::file_type::regular) {
      continue;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // A writer still at work holds its lock; one that has just renamed its
    // file has left the name to nothing, or to another file.
    struct stat locked {}, named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        locked.st_dev == named.st_dev && locked.st_ino == named.st_ino && ::unlink(path.c_str()) == 0) {
      ++removed;
    }
    ::close(fd);
  }
  return removed;
}

}  // namespace

int removeStaleTempFiles(const std::filesystem::path& programFolder) {
  return removeStaleIn(programFolder, false) + removeStaleIn(resolveName(programFolder, listFolderName), true);
}

}  // namespace numidor
