// The crowd: DetourCrowd over the surface's mesh, and how agents' objects and bodies follow it.

#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshImpl.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

using namespace nav_detail;

namespace {

struct FreeCrowd {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

constexpr float kMaxAgentRadius = 2.0f;   // m, sizes the crowd's neighbour grid
constexpr float kArriveTolerance = 0.05f; // m past the stopping distance that counts as there
// m inside the stopping distance an agent aims to rest at: resting just outside it, the agent
// would never satisfy "within the stopping distance", the test its behaviour acts on.
constexpr float kRestInside = 0.2f;
constexpr float kBrakeShare = 0.8f;       // of the acceleration planned for braking, leaving slack
constexpr float kTurnMinSpeed = 0.1f;     // m/s below which an agent keeps its heading
constexpr float kTeleportNotice = 0.01f;  // m an object may be moved by others before the agent follows
constexpr float kRestingSpeed = 1e-4f;    // m/s under which a still agent's body is at rest (0.6 cm a minute)
// A body held still that slides slower than this (down a slope, a physics artefact rather than
// a walk) for kCreepRestTime is put to rest when it has nowhere to go.
constexpr float kCreepSpeed = 0.08f;      // m/s, the bodies' own sleep threshold
constexpr float kCreepRestTime = 1.0f;    // s

const glm::vec3 kNearExtents{2.0f, 4.0f, 2.0f};   // m, around an agent or a target
const glm::vec3 kWideExtents{25.0f, 50.0f, 25.0f};  // m, for agents and targets off the mesh

glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }
// Distance on the ground plane. Height is ignored, so a body hovering or sunk a little over its
// crowd position still counts as being there.
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Finds the walkable polygon closest to p, first in the small box and then in the wide one, so the
// usual case stays cheap. A point 10 m beside the mesh misses the 2 m half extent and is found by
// the 25 m one. Detour reports success even for an empty box, hence the extra test of ref. Returns
// 0 and leaves out untouched when both fail.
dtPolyRef Nearest(const NavMesh::Impl& m, const glm::vec3& p, glm::vec3& out) {
    dtPolyRef ref = 0;
    float q[3];
    for (const glm::vec3* extents : {&kNearExtents, &kWideExtents}) {
        if (dtStatusSucceed(m.query->findNearestPoly(&p.x, &extents->x, &m.filter, &ref, q)) && ref) {
            out = V(q);
            return ref;
        }
    }
    return 0;
}

// Heading about Y in radians, 0 along +Z and a quarter turn along +X. PostStep() measures velocity
// the same way, so the two angles can be subtracted.
float Yaw(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    return std::atan2(f.x, f.z);
}

}  // namespace

// Mesh is borrowed from the surface, and the dtCrowd works on the same mesh, so this must be
// dropped before that mesh is freed. The reportedFull flag limits the log to one line per crowd; a
// new crowd may report again.
struct NavSystem::Crowd {
    std::unique_ptr<dtCrowd, FreeCrowd> crowd;
    NavMesh* mesh = nullptr;
    bool reportedFull = false;
};

NavSystem::NavSystem(Scene& scene, std::string cacheDir) : _scene(scene), _cacheDir(std::move(cacheDir)) {}
NavSystem::~NavSystem() = default;

// ---------------------------------------------------------------- mesh and crowd

NavMesh* NavSystem::Mesh() { return _surface ? _surface->Mesh() : nullptr; }

bool PrepareNavMesh(Scene& scene, std::ostream& log, const std::string& cacheDir) {
    // Not live yet: the surfaces have not announced themselves; the first active one will lead.
    std::vector<NavMeshSurface*> all;
    scene.FindAll(all);
    return !all.empty() && all.front()->Prepare(log, cacheDir);
}

// Creates the crowd on first need. Mesh() may run a build, which calls back into MeshChanged(), so
// it comes before anything of the new crowd exists. A crowd that fails to initialise is not
// stored, and the next call starts over.
bool NavSystem::EnsureCrowd() {
    if (_crowd) return true;
    NavMesh* mesh = Mesh();
    if (!mesh) return false;
    auto c = std::make_unique<Crowd>();
    c->crowd.reset(dtAllocCrowd());
    c->mesh = mesh;
    if (!c->crowd || !c->crowd->init(_surface->maxAgents, kMaxAgentRadius, mesh->GetImpl().mesh.get())) {
        if (_scene.GetApp().log)
            *_scene.GetApp().log << _surface->Object().Path() << ": NavMeshSurface: no memory for a crowd of "
                                 << _surface->maxAgents << " agents (maxAgents)\n";
        return false;
    }
    // Slot 0 is the one ParamsOf() selects, so this tunes avoidance for all agents. The settings
    // are copied first to keep the values not named here. Few divisions and a low depth mean fewer
    // velocities sampled per agent, at the price of coarser avoidance.
    dtObstacleAvoidanceParams avoid = *c->crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    c->crowd->setObstacleAvoidanceParams(0, &avoid);
    c->crowd->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
    _crowd = std::move(c);
    return true;
}

// Agents stay registered but lose their slots, since an index from the old crowd would point at
// some other agent in the next one. A destination becomes a pending request, which Place() issues
// again once the agent stands on the new crowd.
void NavSystem::DropCrowd() {
    for (NavAgent* a : _agents) {
        a->_crowdIndex = -1;
        a->_pathPending = false;
        if (a->_hasDestination) a->_requestPending = true;
    }
    _crowd.reset();
}

int NavSystem::CrowdAgentCount() const {
    if (!_crowd) return 0;
    int n = 0;
    // In Detour getAgentCount() is the size of the pool, not the number in use, so free slots have
    // to be passed over.
    for (int i = 0; i < _crowd->crowd->getAgentCount(); ++i)
        if (_crowd->crowd->getAgent(i)->active) ++n;
    return n;
}

void NavSystem::Add(NavMeshSurface& surface) {
    if (std::find(_surfaces.begin(), _surfaces.end(), &surface) != _surfaces.end()) return;
    _surfaces.push_back(&surface);
    if (!_surface) {
        _surface = &surface;
        DropCrowd();
    }
}

// Removing a surface that is not in charge leaves the crowd alone. Otherwise the crowd goes with
// its mesh, and the surface that has been active longest takes over; its crowd is made when next
// needed.
void NavSystem::Remove(NavMeshSurface& surface) {
    std::erase(_surfaces, &surface);
    if (_surface != &surface) return;
    DropCrowd();
    _surface = _surfaces.empty() ? nullptr : _surfaces.front();
}

void NavSystem::MeshChanged(NavMeshSurface& surface) {
    if (&surface == _surface) DropCrowd();
}

// ---------------------------------------------------------------- agents

namespace {

// Built afresh every step by PreStep(), so changes to an agent's fields take effect while it
// walks. The lower bounds keep a zero or negative field from giving the crowd an agent without
// size or acceleration.
dtCrowdAgentParams ParamsOf(const NavAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.05f);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.1f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    // Neighbours are looked for within twelve radii, or one second of travel if that is more:
    // radius 0.5 and speed 3.5 give 6 m, radius 0.1 at the same speed gives 3.5 m.
    p.collisionQueryRange = std::max(p.radius * 12.0f, p.maxSpeed);
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

glm::vec3 Feet(const NavAgent& a) { return a.GetTransform().Position() - glm::vec3(0, a.baseOffset, 0); }

}  // namespace

// Only registers the agent. It gets its crowd slot later, from Place(), in the next step or when a
// destination is set.
void NavSystem::Add(NavAgent& agent) {
    if (std::find(_agents.begin(), _agents.end(), &agent) != _agents.end()) return;
    _agents.push_back(&agent);
    agent._crowdIndex = -1;
    if (agent._hasDestination) agent._requestPending = true;
}

void NavSystem::Remove(NavAgent& agent) {
    if (agent._crowdIndex >= 0 && _crowd) _crowd->crowd->removeAgent(agent._crowdIndex);
    agent._crowdIndex = -1;
    agent._pathPending = false;
    std::erase(_agents, &agent);
}

// Gives the agent a slot in the crowd, making the crowd if needed; does nothing when it has one.
// Failure changes nothing on the agent, and PreStep() tries again every step, so an agent can join
// once a mesh or a slot becomes available.
bool NavSystem::Place(NavAgent& agent) {
    if (agent._crowdIndex >= 0) return true;
    if (!EnsureCrowd()) return false;
    glm::vec3 point;
    if (!Nearest(_crowd->mesh->GetImpl(), Feet(agent), point)) return false;
    const dtCrowdAgentParams params = ParamsOf(agent);
    const int index = _crowd->crowd->addAgent(&point.x, &params);
    if (index < 0) {
        if (!_crowd->reportedFull && _scene.GetApp().log)
            *_scene.GetApp().log << agent.Object().Path() << ": NavAgent: the crowd is full (maxAgents = "
                                 << _surface->maxAgents << " on " << _surface->Object().Path() << ")\n";
        _crowd->reportedFull = true;
        return false;
    }
    agent._crowdIndex = index;
    agent._pathPending = false;
    // An object without a body is put on the mesh at once. One with a body stays where physics has
    // it, and PostStep() steers it towards its crowd position.
    if (!agent._body) {
        // Off the mesh: it starts from the nearest point.
        const glm::vec3 placed = point + glm::vec3(0, agent.baseOffset, 0);
        if (glm::distance(placed, agent.GetTransform().Position()) > kTeleportNotice) agent.GetTransform().SetPosition(placed);
        agent._lastWritten = agent.GetTransform().Position();
    }
    if (agent._requestPending) {
        agent._requestPending = false;
        // A value far from any target makes sure Request() cannot take the new path for a small
        // move of the old one. Its own call to Place() returns at once, as the index is already
        // set.
        agent._requested = glm::vec3(std::numeric_limits<float>::max());
        Request(agent, agent._destination);
    }
    return true;
}

// False has two meanings. If the agent has no place yet, the target is kept and requested when
// Place() succeeds; if no polygon lies near the target, the earlier destination stays in force.
bool NavSystem::Request(NavAgent& agent, const glm::vec3& target) {
    if (!Place(agent)) {
        agent._destination = target;
        agent._hasDestination = true;
        agent._requestPending = true;
        return false;
    }
    glm::vec3 point;
    const dtPolyRef ref = Nearest(_crowd->mesh->GetImpl(), target, point);
    if (!ref) return false;
    agent._destination = target;
    agent._hasDestination = true;
    const dtCrowdAgent* ag = _crowd->crowd->getAgent(agent._crowdIndex);
    // Game code sets a chased target every frame; small moves keep the path found so far
    // instead of searching again each step.
    const bool following = ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
                           ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
    // The further the target, the more it may drift: 2 m at 40 m away, and never less than 0.25 m.
    // Drift is measured from the point last requested, not from the last call, so many small moves
    // add up and do start a new search.
    const float tolerance = std::max(0.25f, 0.05f * glm::distance(V(ag->npos), point));
    if (following && glm::distance(point, agent._requested) <= tolerance) return true;
    if (!_crowd->crowd->requestMoveTarget(agent._crowdIndex, ref, &point.x)) return false;
    agent._requested = point;
    agent._pathPending = true;
    return true;
}

// Forgets the destination but keeps the slot, so the others still avoid the agent.
void NavSystem::Reset(NavAgent& agent) {
    agent._hasDestination = false;
    agent._requestPending = false;
    agent._pathPending = false;
    agent._remaining = 0.0f;
    if (agent._crowdIndex >= 0 && _crowd) _crowd->crowd->resetMoveTarget(agent._crowdIndex);
}

bool NavSystem::Warp(NavAgent& agent, const glm::vec3& position) {
    if (!EnsureCrowd()) return false;
    glm::vec3 point;
    if (!Nearest(_crowd->mesh->GetImpl(), position, point)) return false;
    const glm::vec3 placed = point + glm::vec3(0, agent.baseOffset, 0);
    if (agent._body) agent._body->Teleport(placed, agent.GetTransform().Rotation());
    else agent.GetTransform().SetPosition(placed);
    // Its corridor still starts at the old place, so the agent leaves the crowd and joins again; a
    // destination it had is then searched from the new position.
    if (agent._crowdIndex >= 0) _crowd->crowd->removeAgent(agent._crowdIndex);
    agent._crowdIndex = -1;
    if (agent._hasDestination) agent._requestPending = true;
    return Place(agent);
}

glm::vec3 NavSystem::CrowdVelocity(const NavAgent& agent) const {
    if (agent._crowdIndex < 0 || !_crowd) return glm::vec3(0.0f);
    return V(_crowd->crowd->getAgent(agent._crowdIndex)->vel);
}

bool NavSystem::OnMesh(const NavAgent& agent) const {
    return agent._crowdIndex >= 0 && _crowd &&
           _crowd->crowd->getAgent(agent._crowdIndex)->state != DT_CROWDAGENT_STATE_INVALID;
}

// ---------------------------------------------------------------- the step

void NavSystem::FixedStep(float dt) {
    if (_surface) _surface->Mesh();  // the first step settles it: kept from the worker, or cut now
    if (_agents.empty() || dt <= 0.0f || !EnsureCrowd()) return;
    for (size_t i = 0; i < _agents.size(); ++i) PreStep(*_agents[i], dt);
    // Bodies at rest with nowhere to go sit the crowd's update out: it would steer them nowhere
    // and follow each over the surface again, the dearest part of the update, to the place the
    // body already put it. The others still see them as neighbours to keep clear of.
    dtCrowd& crowd = *_crowd->crowd;
    for (NavAgent* a : _agents) {
        a->_sittingOut = false;
        if (a->_crowdIndex < 0 || !a->_body || a->_hasDestination) continue;
        dtCrowdAgent* ag = crowd.getEditableAgent(a->_crowdIndex);
        const bool still = ag->desiredSpeed == 0.0f && dtVlenSqr(ag->vel) == 0.0f && dtVlenSqr(ag->dvel) == 0.0f &&
                           dtVlenSqr(ag->nvel) == 0.0f;
        if (ag->state != DT_CROWDAGENT_STATE_WALKING || ag->targetState != DT_CROWDAGENT_TARGET_NONE || !still) continue;
        ag->state = DT_CROWDAGENT_STATE_OFFMESH;  // skipped by every pass of the update but the grid's
        a->_sittingOut = true;
    }
    crowd.update(dt, nullptr);
    for (NavAgent* a : _agents) {
        if (!a->_sittingOut) continue;
        a->_sittingOut = false;
        dtCrowdAgent* ag = crowd.getEditableAgent(a->_crowdIndex);
        ag->state = DT_CROWDAGENT_STATE_WALKING;
        // What the update does to an agent without a path: its corridor is its one polygon.
        ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
    }
    for (size_t i = 0; i < _agents.size(); ++i) PostStep(*_agents[i], dt);
}

void NavSystem::PreStep(NavAgent& agent, float /*dt*/) {
    if (agent._crowdIndex < 0 && !Place(agent)) return;
    dtCrowd& crowd = *_crowd->crowd;
    dtCrowdAgent* ag = crowd.getEditableAgent(agent._crowdIndex);
    const NavMesh::Impl& mesh = _crowd->mesh->GetImpl();
    const glm::vec3 feet = Feet(agent);
    const float snap = std::max(agent.radius, 0.5f);
    bool moved = false;  // something other than the crowd put the agent elsewhere
    glm::vec3 point;
    if (agent._body) {
        // The body went where physics let it: the crowd starts from there.
        if (Flat(feet, V(ag->npos)) <= snap) {
            // A body at rest where the crowd already stands (most waiting creatures) would be
            // followed to the same place: the surface query is the dearest part of the step.
            if (feet != agent._lastFeet || V(ag->npos) != agent._lastFollowed) {
                ag->corridor.movePosition(&feet.x, mesh.query.get(), crowd.getFilter(0));
                dtVcopy(ag->npos, ag->corridor.getPos());
                agent._lastFeet = feet;
                agent._lastFollowed = V(ag->npos);
            }
        } else if (Nearest(mesh, feet, point) && Flat(point, feet) <= snap) {
            moved = true;  // pushed or teleported onto another part of the mesh
        }
    } else if (glm::distance(agent.GetTransform().Position(), agent._lastWritten) > kTeleportNotice) {
        moved = Nearest(mesh, feet, point);
    }
    if (moved) {
        crowd.removeAgent(agent._crowdIndex);
        agent._crowdIndex = -1;
        if (agent._hasDestination) agent._requestPending = true;
        if (!Place(agent)) return;
        ag = crowd.getEditableAgent(agent._crowdIndex);
    }

    dtCrowdAgentParams params = ParamsOf(agent);
    if (agent._stopped) {
        params.maxSpeed = 0.0f;
    } else if (agent._hasDestination && !agent._pathPending) {
        // Brakes so as to come to rest at the stopping distance rather than overshoot it.
        const float left = agent._remaining - std::max(agent.stoppingDistance - kRestInside, 0.0f);
        params.maxSpeed = left <= kArriveTolerance
                              ? 0.0f
                              : std::min(params.maxSpeed, std::sqrt(2.0f * kBrakeShare * params.maxAcceleration * left));
    }
    // Never sent anywhere: avoidance can only choose standing still, so it is not asked.
    if (!agent._hasDestination && ag->desiredSpeed == 0.0f && ag->dvel[0] == 0.0f && ag->dvel[1] == 0.0f &&
        ag->dvel[2] == 0.0f)
        params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    ag->params = params;
}

void NavSystem::UpdateRemaining(NavAgent& agent) {
    const dtCrowdAgent* ag = _crowd->crowd->getAgent(agent._crowdIndex);
    if (!agent._hasDestination) {
        agent._remaining = 0.0f;
        return;
    }
    const glm::vec3 pos = V(ag->npos);
    // Without a path yet, the straight line to the requested point stands in for its length.
    if (agent._pathPending || ag->corridor.getPathCount() == 0) {
        agent._remaining = glm::distance(pos, agent._requested);
        return;
    }
    // Sums the legs from corner to corner. From (0, 0, 0) over (3, 0, 0) to (3, 0, 4) that is 3 +
    // 4 = 7 m; if the last corner is not the end and the target lies at (3, 0, 10), another 6 m
    // are added.
    float d = 0.0f;
    glm::vec3 p = pos;
    for (int i = 0; i < ag->ncorners; ++i) {
        const glm::vec3 c = V(&ag->cornerVerts[i * 3]);
        d += glm::distance(p, c);
        p = c;
    }
    // The crowd looks a few corners ahead; past them the rest is at least the straight line.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += glm::distance(p, V(ag->corridor.getTarget()));
    agent._remaining = d;
}

void NavSystem::PostStep(NavAgent& agent, float dt) {
    if (agent._crowdIndex < 0) return;
    const dtCrowdAgent* ag = _crowd->crowd->getAgent(agent._crowdIndex);
    if (!ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID) return;
    if (agent._pathPending && ag->targetState != DT_CROWDAGENT_TARGET_REQUESTING &&
        ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE && ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
        agent._pathPending = false;
    UpdateRemaining(agent);

    Transform& t = agent.GetTransform();
    const glm::vec3 vel = V(ag->vel);
    const glm::vec3 pos = V(ag->npos);
    if (agent._body) {
        const glm::vec3 feet = Feet(agent);
        glm::vec3 v = vel;
        if (Flat(feet, pos) > std::max(agent.radius, 0.5f)) {
            // Off the mesh: walk back to where the crowd stands.
            glm::vec3 back(pos.x - feet.x, 0.0f, pos.z - feet.z);
            v = back * (std::max(agent.speed, 0.5f) / std::max(glm::length(back), 1e-4f));
        }
        const glm::vec3 current = agent._body->Velocity();
        // A body the crowd holds still and that rests on the ground may fall asleep: most of a
        // level's creatures stand waiting, and each awake one costs a terrain contact every
        // step. One on a slope creeps down it; with nowhere to go it is put to rest once it has
        // crept for a while, and wakes as the others do (sent somewhere, or struck).
        const bool held = v.x == 0.0f && v.z == 0.0f;
        const float speed = glm::length(current);
        if (held && (agent._idle || !agent._hasDestination) && speed < kCreepSpeed)
            agent._creeping = std::min(agent._creeping + dt, kCreepRestTime);
        else
            agent._creeping = 0.0f;
        const bool crept = agent._creeping >= kCreepRestTime;
        const bool resting = held && (speed < kRestingSpeed || crept);
        const bool sleeping = agent._body->IsSleeping();
        if (crept && !sleeping) agent._body->Sleep();
        else if (!resting || !sleeping) agent._body->SetVelocity({v.x, current.y, v.z}, !resting);
        const glm::vec3 w = agent._body->AngularVelocity();
        if (w.x != 0.0f || w.z != 0.0f) agent._body->SetAngularVelocity({0.0f, w.y, 0.0f});
    } else {
        const glm::vec3 placed = pos + glm::vec3(0, agent.baseOffset, 0);
        t.SetPosition(placed);
        agent._lastWritten = t.Position();
    }

    const glm::quat rotation = t.Rotation();
    float yaw = Yaw(rotation);
    const bool upright = (rotation * glm::vec3(0, 1, 0)).y > 0.9999f;
    bool turn = !upright && agent._body;
    if (agent.angularSpeed > 0.0f && glm::length(glm::vec2(vel.x, vel.z)) > kTurnMinSpeed) {
        const float want = std::atan2(vel.x, vel.z);
        float delta = std::remainder(want - yaw, 2.0f * glm::pi<float>());
        const float most = glm::radians(agent.angularSpeed) * dt;
        delta = std::clamp(delta, -most, most);
        if (delta != 0.0f) {
            yaw += delta;
            turn = true;
        }
    }
    if (turn) t.SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
}

// ---------------------------------------------------------------- registration

void RegisterNavComponents(ComponentRegistry& registry) {
    registry.Register<NavMeshSurface>();
    registry.Register<NavAgent>();
}

void AddNavSystem(SceneSystemFactory& systems, std::string cacheDir) {
    systems.Add([cacheDir](Scene& scene) { return std::make_unique<NavSystem>(scene, cacheDir); });
    systems.AddPreparer(PrepareStage::Derived, [cacheDir] {
        return PrepareJob([cacheDir](Scene& scene, std::ostream& log) { PrepareNavMesh(scene, log, cacheDir); });
    });
}

}  // namespace engine
