#pragma once

/** True while the current model is a subwoofer. Written only by the config
    page's applyModel (the first step of every model change), read on the
    message thread by the config page, the EQ and crossover tabs and the
    crossover response design. False before the first model change. */
extern bool subwooferFlag;
