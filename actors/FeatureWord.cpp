#include "actors/FeatureWord.h"
