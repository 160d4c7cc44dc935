#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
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

Status writeFileAtomic(const std::filesystem::path& path, std::string_view bytes, const WrittenFileCheck& check) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  auto failure = [&](const char* what, int err) {
    return errorStatus(ErrorKind::writeFailed, "Écriture impossible de " + path.string() +
                                                   " (" + what + " : " + std::strerror(err) + ")");
  };
  if (fd < 0) return failure("création", errno);

  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      ::unlink(pattern.c_str());
      return failure("écriture", err);
    }
    done += static_cast<std::size_t>(n);
  }
  // mkstemp gives 0600: keep the rights of the file we replace, or the
  // usual rights of a new file.
  struct stat old {};
  ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int err = errno;
    ::unlink(pattern.c_str());
    return failure("écriture", err);
  }
  if (check) {
    if (Status checked = check(pattern); !checked) {
      ::unlink(pattern.c_str());
      return checked;
    }
  }
  if (std::rename(pattern.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(pattern.c_str());
    return failure("remplacement", err);
  }
  return okStatus();
}

}  // namespace numidor
