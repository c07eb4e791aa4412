// Contact and trigger events: the touching collider pairs after a step, diffed against the
// pairs of the step before.

#include <algorithm>

#include "engine/physics/WorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

// Points closer than this count as touching. A little above zero so a body resting on the
// ground, whose contact distance hovers around zero, does not begin and end every step.
constexpr float kTouchDistance = 0.01f;  // m

// The generations matter as much as the key: a slot freed and reused between two steps keeps its
// index, yet must count as a different pair. A changed trigger flag also makes a different pair,
// so the old one ends and a new one begins.
bool SamePair(const ContactPair& a, const ContactPair& b) {
    return a.key == b.key && a.generationLo == b.generationLo && a.generationHi == b.generationHi &&
           a.trigger == b.trigger;
}

// Orders by the same four fields that SamePair compares. GatherEvents needs the two to agree, both
// to find duplicates side by side after sorting and to match this step's list against the last
// one, so a field added to one belongs in the other.
bool PairLess(const ContactPair& a, const ContactPair& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.generationLo != b.generationLo) return a.generationLo < b.generationLo;
    if (a.generationHi != b.generationHi) return a.generationHi < b.generationHi;
    return a.trigger < b.trigger;
}

}  // namespace

// Finds the collider behind a Bullet object: the first user index says whether it stands for a
// collider or a body, the second holds the slot. An object of neither kind, or a body without
// children, gives kNoSlot.
uint32_t PhysicsWorld::Impl::ColliderOfObject(const btCollisionObject* object, int childIndex) const {
    const uint32_t slot = static_cast<uint32_t>(object->getUserIndex2());
    if (object->getUserIndex() == kObjectCollider) return slot;
    if (object->getUserIndex() != kObjectBody) return kNoSlot;
    const BodyRecord& b = bodies.At(slot);
    if (b.children.empty()) return kNoSlot;
    // While the body uses a shape other than its own compound, the child index does not refer to
    // `children`, so the first collider stands for the whole body.
    if (b.body->getCollisionShape() != b.shape.get()) return b.children[0].collider;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < b.children.size()) return b.children[childIndex].collider;
    return b.children[0].collider;
}

void PhysicsWorld::Impl::GatherEvents() {
    newPairs.clear();
    const int manifoldCount = dispatcher->getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int contacts = m->getNumContacts();
        if (contacts == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < contacts; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet keeps points that are near but apart, with a positive distance; penetration
            // is negative. At 0.004 m a point counts, at 0.03 m it is skipped, and a manifold with
            // skipped points alone adds no pair.
            if (pt.getDistance() > kTouchDistance) continue;
            const uint32_t c0 = ColliderOfObject(o0, pt.m_index0);
            const uint32_t c1 = ColliderOfObject(o1, pt.m_index1);
            if (c0 == kNoSlot || c1 == kNoSlot || c0 == c1) continue;
            const bool zeroIsLo = c0 < c1;
            const uint32_t lo = zeroIsLo ? c0 : c1;
            const uint32_t hi = zeroIsLo ? c1 : c0;
            // The lower slot goes in the upper half, so a pair has one key whichever object Bullet
            // lists first: slots 7 and 3 both ways give 0x0000000300000007. `emit` unpacks it
            // again.
            const uint64_t key = (static_cast<uint64_t>(lo) << 32) | hi;
            // Points of one manifold mostly name the same pair: extend the last entry.
            ContactPair* entry = nullptr;
            if (!newPairs.empty() && newPairs.back().key == key) entry = &newPairs.back();
            if (!entry) {
                ContactPair p;
                p.key = key;
                p.generationLo = colliders.Generation(lo);
                p.generationHi = colliders.Generation(hi);
                p.trigger = colliders.At(lo).isTrigger || colliders.At(hi).isTrigger;
                // Lower than the depth of any point that passed the distance test, so the first
                // point is sure to fill in `point` and `normal`.
                p.depth = -1e30f;
                newPairs.push_back(p);
                entry = &newPairs.back();
            }
            // Impulses add up over all touching points, while point and normal come from the
            // deepest one alone.
            entry->impulse += pt.getAppliedImpulse();
            const float depth = -pt.getDistance();
            if (depth > entry->depth) {
                entry->depth = depth;
                entry->point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                // Bullet's normal points from object 1 towards object 0; ours from hi to lo.
                entry->normal = zeroIsLo ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            }
        }
    }
    // Only the last entry was checked above, so a pair may still occur several times. Sorting
    // brings those entries together and gives the order the walk below relies on.
    std::sort(newPairs.begin(), newPairs.end(), PairLess);
    // Merge the entries of one pair that came from several manifolds.
    size_t write = 0;
    for (size_t read = 0; read < newPairs.size(); ++read) {
        if (write > 0 && SamePair(newPairs[write - 1], newPairs[read])) {
            ContactPair& into = newPairs[write - 1];
            into.impulse += newPairs[read].impulse;
            if (newPairs[read].depth > into.depth) {
                into.depth = newPairs[read].depth;
                into.point = newPairs[read].point;
                into.normal = newPairs[read].normal;
            }
            continue;
        }
        // `write` never passes `read`, so compacting in place overwrites no entry that is still to
        // be read.
        newPairs[write++] = newPairs[read];
    }
    newPairs.resize(write);

    auto emit = [this](const ContactPair& p, bool begins) {
        uint32_t a = static_cast<uint32_t>(p.key >> 32);
        uint32_t b = static_cast<uint32_t>(p.key);
        uint32_t genA = p.generationLo, genB = p.generationHi;
        btVector3 normal = p.normal;  // from b towards a
        // A trigger pair is reported with the trigger as A, so ids and generations swap when the
        // lower slot is the plain collider. If both are triggers, the lower slot stays A.
        if (p.trigger && !colliders.At(a).isTrigger) {
            std::swap(a, b);
            std::swap(genA, genB);
            normal = -normal;
        }
        PhysicsEvent e;
        e.kind = p.trigger ? (begins ? PhysicsEventKind::TriggerEnter : PhysicsEventKind::TriggerExit)
                           : (begins ? PhysicsEventKind::CollisionBegin : PhysicsEventKind::CollisionEnd);
        const ColliderRecord& ca = colliders.At(a);
        const ColliderRecord& cb = colliders.At(b);
        e.colliderA = {a, genA};
        e.colliderB = {b, genB};
        e.bodyA = BodyIdOf(ca.bodySlot);
        e.bodyB = BodyIdOf(cb.bodySlot);
        e.ownerA = ca.owner;
        e.ownerB = cb.owner;
        e.bodyOwnerA = ca.bodySlot != kNoSlot ? bodies.At(ca.bodySlot).owner : 0;
        e.bodyOwnerB = cb.bodySlot != kNoSlot ? bodies.At(cb.bodySlot).owner : 0;
        if (begins && !p.trigger) {
            e.point = ToGlm(p.point);
            e.normal = ToGlm(normal);
            e.impulse = p.impulse;
            // Velocity of a point on a moving body: linear part plus spin cross arm, from the
            // values saved before the step, since the solver has by now changed the current ones.
            // With spin (0, 0, 2) and arm (3, 0, 0) the spin adds (0, 6, 0). Without a body it is
            // zero.
            auto velocityAt = [this](uint32_t bodySlot, const btVector3& point) {
                if (bodySlot == kNoSlot) return btVector3(0, 0, 0);
                const BodyRecord& body = bodies.At(bodySlot);
                return body.preLinear + body.preAngular.cross(point - body.preCom);
            };
            e.relativeVelocity = ToGlm(velocityAt(ca.bodySlot, p.point) - velocityAt(cb.bodySlot, p.point));
        }
        events.push_back(e);
    };

    // Both lists are sorted: walk them together.
    size_t i = 0, j = 0;
    // The smaller head is in one list only. With old pairs P, R and new pairs Q, R, in that order,
    // P ends, Q begins and R, found in both, gives no event. The size checks come first so that
    // neither list is read past its end.
    while (i < pairs.size() || j < newPairs.size()) {
        if (j == newPairs.size() || (i < pairs.size() && PairLess(pairs[i], newPairs[j]))) {
            emit(pairs[i++], false);
        } else if (i == pairs.size() || PairLess(newPairs[j], pairs[i])) {
            emit(newPairs[j++], true);
        } else {
            ++i;
            ++j;
        }
    }
    // This step's pairs become the ones the next step is compared with; the old list's storage is
    // reused after the clear at the top.
    pairs.swap(newPairs);
}

}  // namespace engine
