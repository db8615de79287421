#include "model/ModelCatalogue.h"

bool subwooferFlag = false;
