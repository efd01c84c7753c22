#include <gtest/gtest.h>

#include "platform/dbf/cdx.h"
