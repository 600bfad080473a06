#include "images/SceneGray.h"

// The engine has no shader program cache yet, so there is no shared sprite
// program state to switch: nothing happens, as when the cache is missing.
void SetGlobalSceneGray(bool /*gray*/) {}
