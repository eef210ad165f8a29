#include "common/GridHelpers.h"
