#pragma once
// Switches the look of the whole scene between normal colours and grey.

// Main thread only. Switching to the state already in use changes nothing.
void SetGlobalSceneGray(bool gray);
