#include "actors/MonsterActors.h"


