/*
 * Hands game::startUp to engine::runMain and returns its result as exit status.
 */
#include "engine/runtime/runtime.h"
#include "game/game.h"

int main(int argc, char** argv) { return engine::runMain(argc, argv, game::startUp, engine::RunEnd::EndProcess); }
