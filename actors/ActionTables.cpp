#include "actors/ActionTables.h"
