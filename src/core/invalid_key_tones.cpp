/*
 * Plays three short tones in rising order through the program's console.
 */
#include "core/invalid_key_tones.hpp"

namespace kelvoran {

void invalidKeyTones(ProgramContext& program) {
    for (const int hertz : {1000, 2000, 3000}) program.console.playTone(hertz, 1);
}

}  // namespace kelvoran
