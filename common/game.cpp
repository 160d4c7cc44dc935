/*
 * Converts between the game word, the Game value, the parameter row and the four flags, without
 * keeping any state. gameParams builds on gameName and gameFlags, while flagsOf and gameFromFlags
 * lead from a parameter row back to its Game. A new game word has to go into both gameFromName and
 * gameName, which must agree.
 */
#include "common/game.h"

namespace numidor {

Game gameFromName(std::string_view word) {
  if (word == "loto") return Game::loto;
  if (word == "superloto") return Game::superloto;
  if (word == "euro") return Game::euro;
  if (word == "euro2004") return Game::euro2004;
  return Game::none;
}

const char* gameName(Game game) {
  switch (game) {
    case Game::loto: return "loto";
    case Game::superloto: return "superloto";
    case Game::euro: return "euro";
    case Game::euro2004: return "euro2004";
    case Game::none: break;
  }
  return "";
}

GameParams gameParams(Game game) {
  GameParams p;
  p.gameName = gameName(game);
  const GameFlags f = gameFlags(game);
  // The flags 0 and 1 are exact as floats, so flagsOf can compare them with == 1.
  p.isEuro2004 = static_cast<float>(f.isEuro2004);
  p.isEuro = static_cast<float>(f.isEuro);
  p.isSuperloto = static_cast<float>(f.isSuperloto);
  p.isLotoOnly = static_cast<float>(f.isLotoOnly);
  switch (game) {
    case Game::loto:
    case Game::superloto:
      p.numberMax = 49;
      p.extraCount = 1;
      p.extraMax = 10;
      break;
    case Game::euro:
    case Game::euro2004:
      p.numberMax = 50;
      p.extraCount = 2;
      p.extraMax = 12;
      break;
    case Game::none:
      break;
  }
  return p;
}

GameFlags gameFlags(Game game) {
  switch (game) {
    case Game::loto: return {0, 0, 0, 1};
    case Game::superloto: return {0, 0, 1, 0};
    case Game::euro: return {0, 1, 0, 0};
    case Game::euro2004: return {1, 1, 0, 0};
    case Game::none: break;
  }
  return {};
}

GameFlags flagsOf(const GameParams& params) {
  return {params.isEuro2004 == 1 ? 1 : 0, params.isEuro == 1 ? 1 : 0,
          params.isSuperloto == 1 ? 1 : 0, params.isLotoOnly == 1 ? 1 : 0};
}

Game gameFromFlags(const GameFlags& flags) {
  // This test comes before isEuro because euro2004 sets both: 1 1 0 0 would otherwise give euro.
  if (flags.isEuro2004 == 1) return Game::euro2004;
  if (flags.isEuro == 1) return Game::euro;
  if (flags.isSuperloto == 1) return Game::superloto;
  if (flags.isLotoOnly == 1) return Game::loto;
  return Game::none;
}

}  // namespace numidor
