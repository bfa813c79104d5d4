#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Una propiedad incumplida es un hallazgo: aborta y libFuzzer guarda la entrada que la rompió.
#define FUZZ_COMPROBAR(condicion)                                                                            \
    do {                                                                                                     \
        if (!(condicion)) {                                                                                  \
            std::fprintf(stderr, "propiedad incumplida: %s (%s:%d)\n", #condicion, __FILE__, __LINE__);      \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
