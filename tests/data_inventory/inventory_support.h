// Settings and a company folder for the inventory table tests: the shared
// small company (support/company.h) and the global constants answered from
// a map.
#pragma once

#include "data_inventory/global_settings.h"
#include "support/company.h"
