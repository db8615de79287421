#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

/** Records one figure line ("name: value"). `make bench` prints all of them
    together at the end of its run, so a script can read them. A ratio has two
    decimals; a count (`decimals` 0) has none. */
inline void recordFigure(const std::string& name, double value, int decimals = 2)
{
    std::printf("%s: %.*f\n", name.c_str(), decimals, value);
    if (const char* path = std::getenv("KORVANE_FIGURES"))
        if (FILE* f = std::fopen(path, "a"))
        {
            std::fprintf(f, "%s: %.*f\n", name.c_str(), decimals, value);
            std::fclose(f);
        }
}
