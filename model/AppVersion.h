#pragma once

/** The editor's version ("1.4"), set once by the build's project version and
    shared by the window, every program's --version and the package. */
namespace AppVersion
{
extern const char* const text;
}
