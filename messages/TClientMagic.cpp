/*
 * Defines the two shared skill lists, which start out empty.
 */
#include "messages/TClientMagic.h"

std::vector<TClientMagic*> g_MagicList;
std::vector<TClientMagic*> g_SerieMagicList;
