/*
 * Runs the settings functions against tables of inputs, a real setting file and the real process
 * environment. In the tables a marker, nullptr or 0, stands for a refusal or for the defaults. The
 * file test rewrites one file in its own folder, and its first step needs that file to be absent.
 */
#include "drawfetch/fetch_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace drawfetch {
namespace {

TEST(DrawfetchSettings, ServerAddressLine) {
  struct Case {
    const char* line;
    const char* address;  // nullptr: refused
  };
  const Case cases[] = {
      {"www.numidor.fr", "http://www.numidor.fr"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
      {"HTTP://Draws.Example:81", "http://Draws.Example:81"},
      {" \thost.example \r\n", "http://host.example"},
      {"[::1]:8080", "http://[::1]:8080"},
      {"https://host.example", nullptr},
      {"ftp://host.example", nullptr},
      {"http://host.example/telechargement", nullptr},
      {"user@host.example", nullptr},
      {"host.example?x=1", nullptr},
      {"host example", nullptr},
      {"http://", nullptr},
      {":8080", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> address = parseServerAddress(c.line);
    if (c.address == nullptr) {
      EXPECT_FALSE(address.has_value()) << '"' << c.line << '"' << " gave " << address.value_or("");
    } else {
      // value_or turns a refusal into a text that matches no expected address, so the case fails
      // with a message instead of reading an empty optional.
      EXPECT_EQ(address.value_or("(refused)"), c.address) << '"' << c.line << '"';
    }
  }
}

TEST(DrawfetchSettings, SettingFileOverridesTheDefault) {
  const std::filesystem::path folder = std::filesystem::path(NUMIDOR_TEST_OUTPUT) / "drawfetch-settings";
  // Clears what an interrupted run may have left, or the case without a file would find one.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto writeSetting = [&](const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next read. Opening it truncates, so each call replaces the earlier contents.
    std::ofstream(folder / serverSettingFile, std::ios::binary) << bytes;
  };

  EXPECT_EQ(readServerAddress(folder), std::string(defaultServer));  // no file
  writeSetting("");
  EXPECT_EQ(readServerAddress(folder), std::string(defaultServer));
  writeSetting("  \r\nhttp://ignored.example\r\n");
  EXPECT_EQ(readServerAddress(folder), std::string(defaultServer));
  // Covers two removals at once: the mark in front, and the \r that getline leaves at the end of
  // the line.
  writeSetting("\xEF\xBB\xBFhttp://127.0.0.1:8123\r\nsecond line is not read\r\n");
  EXPECT_EQ(readServerAddress(folder), "http://127.0.0.1:8123");
  writeSetting("https://127.0.0.1:8123\n");
  EXPECT_FALSE(readServerAddress(folder).has_value());
  std::filesystem::remove_all(folder);
}

TEST(DrawfetchSettings, FileAddress) {
  EXPECT_EQ(drawFileUrl("http://127.0.0.1:8123", "tirageslotosuperloto2.csv"),
            "http://127.0.0.1:8123/telechargement/tirageslotosuperloto2.csv");
  EXPECT_EQ(drawFileNames[0], "tiragesloto.csv");
  EXPECT_EQ(drawFileNames[1], "tirageslotosuperloto2.csv");
  EXPECT_EQ(drawFileNames[2], "tirageseuro.csv");
}

// The variable belongs to the whole process, so it is removed at the end to keep later tests on
// the defaults.
TEST(DrawfetchSettings, TimeLimitsFromTheEnvironment) {
  const FetchLimits defaults;
  struct Case {
    const char* value;  // nullptr: unset
    long seconds;       // 0: the defaults
  };
  // 3600 is the last value accepted and 3601 the first refused above it; "2s" shows that a number
  // followed by text is not read as 2.
  const Case cases[] = {{nullptr, 0}, {"2", 2}, {"3600", 3600}, {"0", 0}, {"-1", 0},
                        {"3601", 0}, {"2s", 0}, {"", 0}};
  for (const Case& c : cases) {
    if (c.value == nullptr) {
      ::unsetenv(timeLimitVariable);
    } else {
      ::setenv(timeLimitVariable, c.value, 1);
    }
    const FetchLimits limits = limitsFromEnvironment();
    const std::string label = c.value == nullptr ? "(unset)" : c.value;
    if (c.seconds == 0) {
      EXPECT_EQ(limits.connectSeconds, defaults.connectSeconds) << label;
      EXPECT_EQ(limits.stallSeconds, defaults.stallSeconds) << label;
      EXPECT_EQ(limits.totalSeconds, defaults.totalSeconds) << label;
    } else {
      EXPECT_EQ(limits.connectSeconds, c.seconds) << label;
      EXPECT_EQ(limits.stallSeconds, c.seconds) << label;
      EXPECT_EQ(limits.totalSeconds, 2 * c.seconds) << label;
    }
  }
  ::unsetenv(timeLimitVariable);
}

}  // namespace
}  // namespace drawfetch
