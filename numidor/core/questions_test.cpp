// Number questions and the reference-draw question, answered by a fake promptkit.
#include "numidor/core/questions.h"

#include <gtest/gtest.h>

#include <memory>

#include "numidor/core/fake_prompt_kit.h"

namespace numidor {
namespace {

// Runs the number questions against a fake prompt kit that takes its answers from a queue and logs
// the boxes shown. A test sets the draw count and the answers, asks, then compares the returned
// value and the boxes. An emptied queue shows that the question went on as long as expected.
class Questions : public ::testing::Test {
 protected:
  Questions() {
    n->promptKit = fake.table();
    n->instantWaits = true;
  }
  testing::FakePromptKit fake;
  std::unique_ptr<Numidor> n = std::make_unique<Numidor>();
};

TEST_F(Questions, ReferenceDraw) {
  struct Case {
    const char* name;
    int drawCount;
    std::vector<std::string> answers;  // MsgBox, then InputBoxes
    std::optional<float> expected;
    int inputBoxes;
  };
  // In the longest case 29 is too low, 201 too high, and "0", the empty text and "abc" are refused
  // as well; " 45.0 x" reads as 45, which makes six input boxes. With 20 draws the range is 30 to
  // 20, so 25 is asked again and only the empty answer ends it.
  const Case cases[] = {
      {"yes takes the newest", 200, {"6"}, 200.0f, 0},
      {"cancel leads back", 200, {"2"}, std::nullopt, 0},
      {"lower bound accepted", 200, {"7", "30"}, 30.0f, 1},
      {"draw count accepted", 200, {"7", "200"}, 200.0f, 1},
      {"out of range and empty asked again", 200, {"7", "29", "201", "0", "", "abc", " 45.0 x"}, 45.0f, 6},
      {"short history: empty answer leads back", 20, {"7", "25", ""}, std::nullopt, 2},
      {"short history: yes leads back", 20, {"6"}, std::nullopt, 0},
      {"no game: empty answer leads back", 0, {"7", ""}, std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.calls.clear();
    fake.answers.assign(c.answers.begin(), c.answers.end());
    n->history.drawCount = c.drawCount;
    // No case expects -1, so a refDraw that was not set cannot match by chance.
    n->refDraw = -1;
    ReferenceDrawQuestion q;
    q.title = "ECARTS";
    const std::optional<float> got = askReferenceDraw(*n, q);
    EXPECT_EQ(got, c.expected);
    if (c.expected) {
      EXPECT_EQ(n->refDraw, *c.expected);
    }
    EXPECT_EQ(fake.titlesOf("InputBox").size(), std::size_t(c.inputBoxes));
    EXPECT_TRUE(fake.answers.empty());
  }
}

TEST_F(Questions, ReferenceDrawTexts) {
  fake.answers = {"7", "100"};
  n->history.drawCount = 1947;
  ReferenceDrawQuestion q;
  q.title = "STATISTIQUES";
  askReferenceDraw(*n, q);
  ASSERT_EQ(fake.calls.size(), 2u);
  EXPECT_EQ(fake.calls[0].title, "STATISTIQUES");
  EXPECT_EQ(fake.calls[0].text, "A partir du dernier tirage ");
  EXPECT_EQ(fake.calls[0].style, 3);
  EXPECT_EQ(fake.calls[1].title, "Numéro Tirage ? ");
  EXPECT_EQ(fake.calls[1].text, "numero de tirage > 30  et   <  1947");
}

TEST_F(Questions, NumberInRange) {
  NumberQuestion q{"Titre", "Nombre (1 à 5)", 1, 5, true};
  // 9 is above the range and -1 below it, so only the third answer is returned.
  fake.answers = {"9", "-1", "3"};
  EXPECT_EQ(askNumber(*n, q), 3.0f);

  // Zero allowed when the question says so.
  NumberQuestion zero{"Titre", "Nombre (0 à 5)", 0, 5, false};
  fake.answers = {"0"};
  EXPECT_EQ(askNumber(*n, zero), 0.0f);

  // An empty range: nothing can pass, so Cancel ends the question.
  NumberQuestion empty{"Titre", "Nombre", 10, 5, true};
  // "7" fails the range of 10 to 5 but is not empty, so the question is asked once more before the
  // empty answer ends it.
  fake.answers = {"7", ""};
  EXPECT_EQ(askNumber(*n, empty), std::nullopt);
  EXPECT_TRUE(fake.answers.empty());
}

}  // namespace
}  // namespace numidor
