#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

/** Records one figure line ("name: value"). `make bench` prints all of them
    together at the end of its run, so a script can read them. */
inline void recordFigure(const std::string& name, double value)
{
    std::printf("%s: %.2f\n", name.c_str(), value);
    if (const char* path = std::getenv("KORVANE_FIGURES"))
        if (FILE* f = std::fopen(path, "a"))
        {
            std::fprintf(f, "%s: %.2f\n", name.c_str(), value);
            std::fclose(f);
        }
}
