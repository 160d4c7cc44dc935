/*
 * Checks the forecast settings at three levels: the interval rule and the extras label as plain
 * functions, the settings file byte for byte in a test folder, and the whole menu section with its
 * dialog. The section tests build the same dialog beforehand to learn where its objects lie, queue
 * clicks and keys there, and only then call forecastSettings, which finds the input waiting. They
 * compare the working state, the file on disk and the calls recorded by the fake prompt kit.
 */
#include "numidor/forecasts/forecast_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "common/atomic_file.h"
#include "common/synthetic_draws.h"
#include "common/test_folder.h"
#include "numidor/core/fake_prompt_kit.h"
#include "platform/kit/kit.h"

namespace numidor::forecasts {
namespace {

TEST(ForecastSettings, IntervalChecks) {
  struct Case {
    const char* start;
    const char* end;
    bool accepted;
    // Compared only for accepted cases, so the refused rows just hold 0.
    float wantStart, wantEnd;
  };
  // 400 draws.
  const Case cases[] = {
      {"70", "", true, 70, 400},    {"69", "", false, 0, 0},     {"399", "", true, 399, 400},
      {"400", "", false, 0, 0},     {"200", "200", false, 0, 0}, {"200", "201", true, 200, 201},
      {"", "", true, 71, 400},      {"abc", "300", true, 71, 300}, {"100", "401", false, 0, 0},
      {"100", "99", false, 0, 0},
  };
  for (const Case& c : cases) {
    SettingsAnswers a;
    a.start = c.start;
    a.end = c.end;
    // The best-period search refuses 70 and takes the rest alike.
    const auto search = settingsInterval(a, 400, 71);
    // Of these rows only "70" lies between the two lowest starts: it passes the default 70 and
    // fails 71. An empty or non-numeric start becomes 71 and passes both.
    EXPECT_EQ(search.has_value(), c.accepted && std::string(c.start) != "70") << c.start;
    const auto got = settingsInterval(a, 400);
    ASSERT_EQ(got.has_value(), c.accepted) << c.start << " / " << c.end;
    if (got) {
      EXPECT_EQ(got->start, c.wantStart);
      EXPECT_EQ(got->end, c.wantEnd);
    }
  }
}

TEST(ForecastSettings, FileHoldsFiveNumbersALineAndKeepsWhatItDoesNotHold) {
  TestFolder folder("regprono");
  const ForecastSettings s{71, 400, 45, 10, 2};
  ASSERT_TRUE(writeForecastSettings(folder.path, s).ok());
  // The space before each number comes from numText, the one after it from the file format.
  EXPECT_EQ(readWholeFile(folder.path / "RegProno.txt").value_or(""), " 71 \r\n 400 \r\n 45 \r\n 10 \r\n 2 \r\n");
  ForecastSettings back;
  ASSERT_TRUE(readForecastSettings(folder.path, back).ok());
  EXPECT_EQ(forecastSettingsBytes(back), forecastSettingsBytes(s));

  // Any letter case is the same file.
  std::filesystem::remove(folder.path / "RegProno.txt");
  // Holds two of the five values, so the read runs past the end at the third. Binary mode keeps
  // the CR LF pairs as written.
  std::ofstream(folder.path / "regprono.TXT", std::ios::binary) << " 80 \r\n 90 \r\n";
  // Five different values show which fields were replaced: 80 and 90 arrive, while 3, 4 and 5
  // stay.
  ForecastSettings partial{1, 2, 3, 4, 5};
  const Status st = readForecastSettings(folder.path, partial);
  EXPECT_EQ(st.kind, ErrorKind::pastEnd);
  EXPECT_EQ(forecastSettingsBytes(partial), " 80 \r\n 90 \r\n 3 \r\n 4 \r\n 5 \r\n");

  std::filesystem::remove(folder.path / "regprono.TXT");
  EXPECT_EQ(readForecastSettings(folder.path, partial).kind, ErrorKind::fileNotFound);
  // The start taken from the short file must survive the failed read that followed.
  EXPECT_EQ(partial.forecastStart, 80);
}

TEST(ForecastSettings, ExtrasLabelNamesTheGamesLowestCount) {
  EXPECT_EQ(extrasLabel(2), "Nbre Numéros comp(2 à 5)");
  EXPECT_EQ(extrasLabel(1), "Nbre Numéros comp(1 à 5)");
}

// The section with its dialog driven by posted clicks and keys. One pass
// takes every queued click, then the keys, so a test types into one box.
class SettingsSection : public ::testing::Test {
 protected:
  // With 400 draws an empty end box means 400, and the Euro game puts the floor of the extra
  // numbers at 2.
  SettingsSection() : folder_("settings-section") {
    n_->folder = folder_.path;
    n_->promptKit = fake_.table();
    n_->instantWaits = true;
    n_->game = gameParams(Game::euro);
    n_->history = syntheticHistory(DrawFileKind::euro, 400, 2);
  }
  // The context and screen come before the kit reset, and TearDown undoes them in the reverse
  // order. Resetting at both ends keeps one test's dialog objects out of the next.
  void SetUp() override {
    gfx::createContext();
    gfx::openScreen(1024, 768);
    kit::aKReset();
  }
  void TearDown() override {
    kit::aKReset();
    gfx::destroyContext(nullptr);
  }
  // The dialog the section will make lies where the same dialog made now lies.
  SettingsDialog layout() {
    // The status is dropped on purpose of the missing-file test: without a file the dialog is laid
    // out from the default settings.
    ForecastSettings s;
    readForecastSettings(folder_.path, s);
    return makeSettingsDialog(s, n_->history.drawCount, n_->game.extraCount);
  }
  // Posts a press (1) and a release (0) at the object's centre. Only the position travels, so the
  // object number serves just to look up the rectangle.
  static void click(int kind, int object) {
    const kit::Rect r = kit::aKObjectRect(kind, object);
    const int x = (r.x1 + r.x2) / 2, y = (r.y1 + r.y2) / 2;
    gfx::postMouseEvent({x, y, 1});
    gfx::postMouseEvent({x, y, 0});
  }
  static void type(const std::string& keys) {
    for (char c : keys) gfx::postKey(c);
  }
  // The marker keeps a missing file from passing for an empty one.
  std::string file() const { return readWholeFile(folder_.path / "RegProno.txt").value_or("<missing>"); }

  // Declared before n_, so the folder and the fake kit are destroyed after the program state that
  // was set up with them.
  TestFolder folder_;
  numidor::testing::FakePromptKit fake_;
  std::unique_ptr<Numidor> n_ = std::make_unique<Numidor>();
};

TEST_F(SettingsSection, EmptyBoxesGiveTheDefaultsAndAreStored) {
  writeForecastSettings(folder_.path, {});
  const SettingsDialog d = layout();
  // The graph answer shows up in forecastGraph alone, since the file has no line for it.
  click(kit::kRadioButton, d.graphNo);
  click(kit::kButton, d.validate);
  forecastSettings(*n_);
  const ForecastState& s = n_->forecast;
  EXPECT_EQ(n_->forecastSet, 1);
  EXPECT_EQ(s.rangeStart, 71);
  EXPECT_EQ(s.rangeEnd, 400);
  EXPECT_EQ(s.calcPeriod, 45);
  EXPECT_EQ(s.calcSelection, 5);
  EXPECT_EQ(s.calcExtraCount, 2);
  EXPECT_EQ(s.forecastGraph, 0);
  EXPECT_EQ(file(), " 71 \r\n 400 \r\n 45 \r\n 5 \r\n 2 \r\n");
  EXPECT_TRUE(fake_.calls.empty());
}

TEST_F(SettingsSection, TypedNumbersAreHeldToTheirBounds) {
  struct Case {
    // Member pointers let one loop pair each number box with the working value it ends in.
    int SettingsDialog::*box;
    const char* typed;
    float ForecastState::*value;
    float want;
  };
  const Case cases[] = {
      {&SettingsDialog::period, "3", &ForecastState::calcPeriod, 5},
      {&SettingsDialog::period, "80", &ForecastState::calcPeriod, 70},
      {&SettingsDialog::selection, "25", &ForecastState::calcSelection, 20},
      {&SettingsDialog::extras, "1", &ForecastState::calcExtraCount, 2},  // the Euromillion floor
      {&SettingsDialog::extras, "9", &ForecastState::calcExtraCount, 5},
  };
  for (const Case& c : cases) {
    writeForecastSettings(folder_.path, {});
    const SettingsDialog d = layout();
    click(kit::kNumberBox, d.*c.box);
    // Two backspaces clear the proposed value, which has at most two digits here (45, 5 or 2), so
    // "3" does not become "453".
    type("\b\b");
    type(c.typed);
    click(kit::kButton, d.validate);
    forecastSettings(*n_);
    EXPECT_EQ(n_->forecast.*c.value, c.want) << c.typed;
    EXPECT_EQ(n_->forecast.forecastGraph, 1);
  }
}

TEST_F(SettingsSection, CancelChangesNothingButMarksTheSettingsAsMade) {
  writeForecastSettings(folder_.path, {100, 300, 30, 8, 3});
  // Unlike the file's 100, so a commit on cancel would show.
  n_->forecast.rangeStart = 120;
  const SettingsDialog d = layout();
  click(kit::kNumberBox, d.period);
  click(kit::kButton, d.cancel);
  // The 9 goes to the period box and must reach neither calcPeriod nor the file.
  type("\b\b9");
  n_->forecastSet = 0;
  forecastSettings(*n_);
  EXPECT_EQ(n_->forecastSet, 1);  // set as soon as the file was read
  EXPECT_EQ(n_->forecast.rangeStart, 120);
  EXPECT_EQ(n_->forecast.calcPeriod, 0);
  EXPECT_EQ(n_->forecast.settings.forecastPeriod, 30);  // what the dialog proposed
  EXPECT_EQ(file(), " 100 \r\n 300 \r\n 30 \r\n 8 \r\n 3 \r\n");
  EXPECT_TRUE(fake_.calls.empty());
}

TEST_F(SettingsSection, MissingFileIsToldAndTheDialogShowsItsDefaults) {
  const SettingsDialog d = layout();
  click(kit::kButton, d.validate);
  fake_.answers = {"6"};  // "Continue?" Yes
  forecastSettings(*n_);
  ASSERT_EQ(fake_.calls.size(), 1u);
  // The failed read does not stop the section: after Yes, validating creates the file with the
  // dialog's defaults.
  EXPECT_EQ(file(), " 71 \r\n 400 \r\n 45 \r\n 5 \r\n 2 \r\n");
}

}  // namespace
}  // namespace numidor::forecasts
