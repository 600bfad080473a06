#include "actors/ActorFactory.h"

#include "actors/HumActor.h"
#include "actors/NpcActor.h"

TActor* NewActorOfRace(uint8_t race) {
    switch (race) {
    case 0:
    case 1:
    case 150:
        return new THumActor();
    case 50:
        return new TNpcActor();
    default:
        return new TActor();
    }
}
