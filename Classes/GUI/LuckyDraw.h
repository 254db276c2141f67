// The prize rules of the lucky draw: which prize a chest holds. Items come
// from the lucky pool (RandomData 0's "LuckyPool", Lucky records 1 ... n);
// a prize the player owns already, or has won before, turns into gold. The
// very first draw of the player's life gives the first prize she does not
// own; once every prize of the pool has been won, every draw is gold.
//
//   LuckyDraw draw(*player);
//   LuckyPrize prize = draw.next();   // stages "luckyOne" on the first draw
//   draw.award(prize);                // saves it (one flush with "luckyOne")
#pragma once

class Player;

struct LuckyPrize {
  enum Kind { kItem = 1, kGold = 2 };
  Kind kind = kGold;
  int value = 0;    // the ItemSubMenu id of an item, the amount of gold
  int luckyId = 0;  // the Lucky record of an item; 0 for gold
};

class LuckyDraw {
 public:
  // Prizes recorded as won ("count") from which on every draw is gold.
  static constexpr int kAllWonCount = 24;
  static constexpr int kGoldLow = 40;
  static constexpr int kGoldHigh = 70;

  explicit LuckyDraw(Player& player) : player_(player) {}

  // The first-draw rule while the setting "luckyOne" is false, else the
  // ordinary rule. The first draw sets "luckyOne" in the store without a
  // flush: award() writes it together with the prize.
  LuckyPrize next();
  // Saves a won prize at once: gold through earnGold, an item through
  // grantSubMenuItem (then recorded with saveLuckyID).
  void award(const LuckyPrize& prize);

  // The size n of the lucky pool; 0 (logged) without RandomData 0.
  int poolSize() const;

 private:
  LuckyPrize firstDraw();
  LuckyPrize ordinaryDraw() const;
  // The item of Lucky record `luckyId`, or gold when it is owned, won
  // before, or has no record.
  LuckyPrize prizeOf(int luckyId) const;
  bool isTaken(int luckyId, int entry) const;
  static LuckyPrize gold(int amount);
  // The larger gold of a player who has won every prize.
  static int tieredGold();

  Player& player_;
};
