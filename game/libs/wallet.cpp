#include "game/libs/wallet.h"

#include <limits>
#include <optional>
#include <string>

#include "game/libs/share.h"
#include "game/libs/user.h"
#include "game/libs/utils.h"

namespace game::wallet {

namespace {

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

const char* columnOf(Currency currency) {
  return currency == Currency::Gold ? "gold" : "diamond";
}

// The statement changed the one profile row, or it did not go through.
Outcome outcomeOf(std::optional<int> changed, Outcome none, std::string_view what) {
  if (!changed) return Outcome::Refused;
  if (*changed == 1) return Outcome::Done;
  utils::log(std::string("wallet: ") + std::string(what));
  db::Transaction::refuse();
  return none;
}

// What a change of no amount or a negative one comes to, without asking the
// save: nothing to do, or a caller's fault that must not land.
std::optional<Outcome> withoutTheSave(std::string_view change, std::int64_t amount) {
  if (amount > 0) return std::nullopt;
  if (amount == 0) return Outcome::Done;
  utils::log("wallet: a " + std::string(change) + " of " + std::to_string(amount) + " is refused");
  db::Transaction::refuse();
  return Outcome::Refused;
}

}  // namespace

Outcome pay(Currency currency, std::int64_t amount) {
  if (std::optional<Outcome> outcome = withoutTheSave("payment", amount)) return *outcome;
  const std::string column = columnOf(currency);
  return outcomeOf(
      db::change("UPDATE udb SET " + column + " = " + column + " - ? WHERE " + column + " >= ?", {amount, amount}),
      Outcome::Short, "the save holds less than " + std::to_string(amount) + " " + column + "; nothing is paid");
}

Outcome credit(Currency currency, std::int64_t amount) {
  if (std::optional<Outcome> outcome = withoutTheSave("credit", amount)) return *outcome;
  const std::string column = columnOf(currency);
  // SQLite turns an integer sum that overflows into a real; the CASE keeps the
  // total a whole number at the top instead.
  return outcomeOf(db::change("UPDATE udb SET " + column + " = CASE WHEN " + column + " > ? THEN ? ELSE " + column +
                                  " + ? END",
                              {kMost - amount, kMost, amount}),
                   Outcome::Refused, "the save has no profile to credit");
}

Outcome settle(db::Transaction& change, Outcome paid) {
  if (change.commit()) return Outcome::Done;
  return paid == Outcome::Done ? Outcome::Refused : paid;
}

std::int64_t held(const db::Udb& player, Currency currency) {
  return currency == Currency::Gold ? player.gold : player.diamond;
}

std::int64_t saturatedSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? kMost : std::numeric_limits<std::int64_t>::min();
}

void show(Currency currency, std::optional<std::int64_t> change) {
  user::loadUdb();
  if (currency == Currency::Gold) {
    share::setGold(user::profile.gold, change);
  } else {
    share::setDiamond(user::profile.diamond, change);
  }
}

}  // namespace game::wallet
