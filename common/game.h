// The four games, their parameters and the flags that name them in the
// exchange files.
//
// numidor holds its game as a game word ("loto", "superloto", "euro",
// "euro2004") and the parameters that follow from it; every parameter file it
// writes ends with the four GameFlags in the order isEuro2004, isEuro,
// isSuperloto, isLotoOnly. A receiving program tests them in that order and
// the first flag equal to 1 decides.
#pragma once

#include <string>
#include <string_view>

namespace numidor {

enum class Game { none, loto, superloto, euro, euro2004 };

// The four 0/1 values as they are written into and read from files.
struct GameFlags {
  int isEuro2004 = 0;
  int isEuro = 0;
  int isSuperloto = 0;
  int isLotoOnly = 0;

  bool operator==(const GameFlags&) const = default;
};

// What follows from the game word, held as numidor holds it (single values).
struct GameParams {
  std::string gameName;  // empty when no game is loaded
  float isEuro2004 = 0;
  float isEuro = 0;
  float isSuperloto = 0;
  float isLotoOnly = 0;
  float numberMax = 0;   // highest main number: 49 or 50
  float extraCount = 0;  // chance number (1) or stars (2)
  float extraMax = 0;    // highest extra ball: 10 or 12
};

// Game of a game word, compared exactly; Game::none for any other text.
Game gameFromName(std::string_view word);
// "loto", "superloto", "euro", "euro2004", or "" for Game::none.
const char* gameName(Game game);

// The row of the game table (all zero for Game::none).
GameParams gameParams(Game game);
// The flags numidor sends for a game: loto 0 0 0 1, superloto 0 0 1 0,
// euro 0 1 0 0, euro2004 1 1 0 0, none 0 0 0 0.
GameFlags gameFlags(Game game);
// The flags of numidor's current parameters (a value counts when it is 1).
GameFlags flagsOf(const GameParams& params);

// The game the flags name: tested in the order isEuro2004, isEuro,
// isSuperloto, isLotoOnly, only the value 1 counts, the first set flag
// decides; Game::none when no flag is 1 (the receivers then load the merged
// Euromillion history, see loadCalcDraws).
Game gameFromFlags(const GameFlags& flags);

// The draw files of each game.
inline constexpr const char* lotoFileName = "tiragesloto.csv";
inline constexpr const char* superlotoFileName = "tirageslotosuperloto2.csv";
inline constexpr const char* euroFileName = "tirageseuro.csv";
inline constexpr const char* euro2004FileName = "tirageseuro2004.csv";

// numidor's settings files: the chosen game, and the forecast settings.
inline constexpr const char* baseFileName = "base.ini";
inline constexpr const char* forecastSettingsFileName = "RegProno.txt";

}  // namespace numidor
