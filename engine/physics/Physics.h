#pragma once
// Everything game code needs from the physics layer.

#include "engine/physics/ColliderDesc.h"
#include "engine/physics/FrictionCurve.h"
#include "engine/physics/PhysicsEvent.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsResult.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBodyDesc.h"
#include "engine/physics/WheelSettings.h"
