// Trigger and contact events: pairs are read from Bullet's manifolds after the step,
// compared with the previous step's, and the begins and ends queued; PhysicsEvents()
// delivers the queue. Pairs live in ordered maps keyed by creation serials, so the same
// scene delivers the same events in the same order on every run.
#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {
// Points further apart than this are kept by Bullet for warm starting but do not touch.
constexpr float kTouchDistance = 0.01f;

// A handler that throws is logged by message name and object and then swallowed, so one faulty
// script cannot stop the remaining events of the queue from being delivered. The second catch
// covers exceptions that do not derive from std::exception.
template <class F>
void Guarded(const char* what, Behaviour* b, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("physics", "{} of {} threw: {}", what, b->Name(), e.what());
    } catch (...) {
        Log::Error("physics", "{} of {} threw", what, b->Name());
    }
}
}  // namespace

// Turns a contact's child index into the collider it belongs to. A static or trigger proxy is
// itself the collider entry; for a body the index is a position in `children`, which BuildBody
// keeps in the same order as the compound's child shapes. A body without children gives null, so
// callers have to check.
ColliderEntry* PhysicsWorldImpl::ColliderAt(Proxy* p, int index) {
    if (p->kind != Proxy::Kind::Body) return static_cast<ColliderEntry*>(p);
    auto* b = static_cast<BodyEntry*>(p);
    if (b->children.empty()) return nullptr;
    // A direct body uses its single child's shape without a compound, so the index does not number
    // its children; an index such as -1 also falls back to child 0.
    if (index < 0 || index >= static_cast<int>(b->children.size()) || b->direct) index = 0;
    return b->children[static_cast<size_t>(index)];
}

// Fills one side of an event. Either part may be missing: static geometry has no body, and an
// entry whose component is gone leaves its fields empty. The game objects are stored as well
// because Receivers needs them at delivery, when the component itself may no longer resolve.
Side PhysicsWorldImpl::SideOf(ColliderEntry* e, BodyEntry* body) {
    Side s;
    if (e && e->c) {
        s.collider = e->c;
        s.colliderObject = e->c->GetGameObject();
    }
    if (body && body->rb) {
        s.rigidbody = body->rb;
        s.bodyObject = body->rb->GetGameObject();
    }
    return s;
}

// All the manifolds of one body pair (a compound has one per child shape) into the
// contact data of its begin event.
ContactPair PhysicsWorldImpl::MakeContact(const Seen* first, const Seen* last) {
    ContactPair cp;
    bool sidesSet = false;
    for (const Seen* s = first; s != last; ++s) {
        // `manifold` is an index into the dispatcher's current list, so this works only while no
        // manifold has been added or released since RecordPairs filled the list.
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(s->manifold);
        auto* p0 = static_cast<Proxy*>(m->getBody0()->getUserPointer());
        auto* p1 = static_cast<Proxy*>(m->getBody1()->getUserPointer());
        // Side A is the older proxy, as in the pair key. With serials 7 for body 0 and 3 for body
        // 1, `swapped` is true and body 1 becomes A; normals, child indices and surface points
        // must then be exchanged too.
        bool swapped = p0->serial > p1->serial;
        Proxy* a = swapped ? p1 : p0;
        Proxy* b = swapped ? p0 : p1;
        BodyEntry* ba = a->Body();
        BodyEntry* bb = b->Body();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // The same limit as in RecordPairs, which admits a manifold only if a point passes it,
            // so at least one point of the range gets through and the sides are set.
            if (pt.getDistance() > kTouchDistance) continue;
            // Bullet's normal points from body 1 to body 0; we want it towards A.
            btVector3 normal = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            ColliderEntry* ca = ColliderAt(a, swapped ? pt.m_index1 : pt.m_index0);
            ColliderEntry* cb = ColliderAt(b, swapped ? pt.m_index0 : pt.m_index1);
            // The event names one collider per side, taken from the first touching point. Other
            // children of a compound that touch as well appear in the stored contacts.
            if (!sidesSet) {
                sidesSet = true;
                cp.a = SideOf(ca, ba);
                cp.b = SideOf(cb, bb);
                // Velocities from before the solver: the speed of the hit, not the rebound.
                Vector3 at = FromBt(swapped ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
                // Velocity of the body's material at the contact point: v + w x r, with r measured
                // from the centre of mass. Spinning at (0, 0, 2) with r = (1, 0, 0) adds (0, 2,
                // 0). A missing body counts as standing still. Kinematic bodies ask Bullet, since
                // PrePoses stores zero as their pre-step velocity.
                auto pointVelocity = [&](BodyEntry* body) {
                    if (!body || body->dead) return Vector3{};
                    Vector3 com = FromBt(body->body->getWorldTransform().getOrigin());
                    if (body->isKinematic) return FromBt(body->body->getVelocityInLocalPoint(ToBt(at - com)));
                    return body->preVelocity + Vector3::Cross(body->preAngular, at - com);
                };
                cp.relativeVelocityA = pointVelocity(ba) - pointVelocity(bb);
            }
            StoredContact sc;
            // The two surface points differ by the gap or the penetration depth; the middle is the
            // same seen from either side.
            sc.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            sc.normal = FromBt(normal);
            sc.separation = pt.getDistance();
            if (ca) sc.a = ca->c;
            if (cb) sc.b = cb->c;
            // Sums the normal impulses as vectors along the normal towards A, which makes the
            // total the push on A. Friction impulses are not part of it.
            cp.impulseOnA += FromBt(normal * pt.getAppliedImpulse());
            cp.contacts.push_back(std::move(sc));
        }
    }
    return cp;
}

// Collects this step's touching pairs, sorts them by key and merges them with the pairs of the
// step before. Step calls it right after the simulation and before the next Sync, because the
// collected manifold indices go stale once objects leave the world.
void PhysicsWorldImpl::RecordPairs() {
    seenTriggers.clear();
    seenContacts.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        // A manifold without points only means that the bounding boxes are near each other.
        if (points == 0) continue;
        auto* p0 = static_cast<Proxy*>(m->getBody0()->getUserPointer());
        auto* p1 = static_cast<Proxy*>(m->getBody1()->getUserPointer());
        // Components removed while the step was locked leave dead entries until the next purge.
        // Skipping them here makes their keys go missing, which the merge turns into exits.
        if (!p0 || !p1 || p0->dead || p1->dead) continue;
        if (p0->kind == Proxy::Kind::Trigger || p1->kind == Proxy::Kind::Trigger) {
            // Trigger pairs are per collider: a body's child shapes each enter on their own.
            for (int k = 0; k < points; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                // Triggers need actual touch or overlap, while solid pairs accept a gap up to
                // kTouchDistance: a gap of 0.005 counts as a contact but does not enter a trigger.
                if (pt.getDistance() > 0.0f) continue;
                ColliderEntry* c0 = ColliderAt(p0, pt.m_index0);
                ColliderEntry* c1 = ColliderAt(p1, pt.m_index1);
                if (!c0 || !c1 || !c0->c || !c1->c) continue;
                // Several points of one collider pair produce several records with the same key;
                // the merge below folds them into one.
                seenTriggers.push_back({std::minmax(c0->serial, c1->serial), i, k});
            }
            continue;
        }
        bool touching = false;
        for (int k = 0; k < points && !touching; ++k)
            touching = m->getContactPoint(k).getDistance() <= kTouchDistance;
        if (touching) seenContacts.push_back({std::minmax(p0->serial, p1->serial), i, 0});
    }
    // The merges walk both lists once from front to back, so they rely on key order and on equal
    // keys being neighbours.
    std::sort(seenTriggers.begin(), seenTriggers.end());
    std::sort(seenContacts.begin(), seenContacts.end());

    // Merge with the last step's sorted lists: new keys begin, missing keys end (also when a
    // side was disabled or destroyed: the end goes to the side that is left).
    std::vector<QueuedEvent> enters, exits;
    nextTriggers.clear();
    size_t old = 0;
    // Example: known pairs 2-5 and 3-4, seen pairs 2-5 and 2-7. Key 2-5 is carried over silently,
    // 2-7 is unknown and enters, and 3-4 is left over at the end and exits.
    for (size_t i = 0; i < seenTriggers.size();) {
        size_t j = i + 1;
        while (j < seenTriggers.size() && seenTriggers[j].key == seenTriggers[i].key) ++j;
        const PairKey& key = seenTriggers[i].key;
        for (; old < triggerPairs.size() && triggerPairs[old].key < key; ++old) {
            QueuedEvent e;
            e.type = QueuedEvent::Type::TriggerExit;
            e.trigger = triggerPairs[old].pair;
            exits.push_back(std::move(e));
        }
        if (old < triggerPairs.size() && triggerPairs[old].key == key) {
            // The sides stored at the enter are carried along, so the exit can still be described
            // after an entry has been purged.
            nextTriggers.push_back(triggerPairs[old++]);
        } else {
            // The first record of the group leads back to its contact point; both colliders were
            // checked for null when it was recorded.
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(seenTriggers[i].manifold);
            const btManifoldPoint& pt = m->getContactPoint(seenTriggers[i].point);
            auto* p0 = static_cast<Proxy*>(m->getBody0()->getUserPointer());
            auto* p1 = static_cast<Proxy*>(m->getBody1()->getUserPointer());
            ColliderEntry* c0 = ColliderAt(p0, pt.m_index0);
            ColliderEntry* c1 = ColliderAt(p1, pt.m_index1);
            // A is always the older collider so the key and the sides agree.
            if (c0->serial > c1->serial) std::swap(c0, c1), std::swap(p0, p1);
            KnownTrigger kt{key, TriggerPair{SideOf(c0, p0->Body()), SideOf(c1, p1->Body())}};
            QueuedEvent e;
            e.type = QueuedEvent::Type::TriggerEnter;
            e.trigger = kt.pair;
            enters.push_back(std::move(e));
            nextTriggers.push_back(std::move(kt));
        }
        i = j;
    }
    for (; old < triggerPairs.size(); ++old) {
        QueuedEvent e;
        e.type = QueuedEvent::Type::TriggerExit;
        e.trigger = triggerPairs[old].pair;
        exits.push_back(std::move(e));
    }
    // Within a step, trigger enters come before trigger exits, and both before collision enters
    // and exits. Joint breaks of the same step are already in the queue, as CheckJoints runs
    // earlier.
    for (auto& e : enters) queue.push_back(std::move(e));
    for (auto& e : exits) queue.push_back(std::move(e));
    enters.clear();
    exits.clear();

    nextContacts.clear();
    old = 0;
    for (size_t i = 0; i < seenContacts.size();) {
        size_t j = i + 1;
        while (j < seenContacts.size() && seenContacts[j].key == seenContacts[i].key) ++j;
        const PairKey& key = seenContacts[i].key;
        for (; old < contactPairs.size() && contactPairs[old].key < key; ++old) {
            QueuedEvent e;
            e.type = QueuedEvent::Type::CollisionExit;
            e.contact.a = contactPairs[old].a;
            e.contact.b = contactPairs[old].b;
            exits.push_back(std::move(e));
        }
        if (old < contactPairs.size() && contactPairs[old].key == key) {
            // A contact that goes on sends no event and keeps the sides of its first touch.
            nextContacts.push_back(contactPairs[old++]);
        } else {
            QueuedEvent e;
            e.type = QueuedEvent::Type::CollisionEnter;
            // The end is computed from the first element because j may equal the list's size,
            // where indexing would be out of range.
            e.contact = MakeContact(&seenContacts[i], &seenContacts[0] + j);
            nextContacts.push_back({key, e.contact.a, e.contact.b});
            enters.push_back(std::move(e));
        }
        i = j;
    }
    // An exit carries the two sides only; its contact list stays empty.
    for (; old < contactPairs.size(); ++old) {
        QueuedEvent e;
        e.type = QueuedEvent::Type::CollisionExit;
        e.contact.a = contactPairs[old].a;
        e.contact.b = contactPairs[old].b;
        exits.push_back(std::move(e));
    }
    for (auto& e : enters) queue.push_back(std::move(e));
    for (auto& e : exits) queue.push_back(std::move(e));
    // The new lists become the reference for the next step. The old ones keep their storage and
    // are cleared at the start of their next merge.
    triggerPairs.swap(nextTriggers);
    contactPairs.swap(nextContacts);
}

namespace {

// The objects a side's messages go to: the collider's object, and the body's object when
// the collider sits on a child of it. Only live, active objects hear anything.
std::vector<GameObject*> Receivers(const Side& s) {
    std::vector<GameObject*> out;
    GameObject* c = s.colliderObject.Get();
    GameObject* b = s.bodyObject.Get();
    if (c && c->ActiveInHierarchy()) out.push_back(c);
    // The comparison with c prevents a double message when collider and body share an object. A
    // wheel collider on a child of a car reaches both the wheel's and the car's scripts.
    if (b && b != c && b->ActiveInHierarchy()) out.push_back(b);
    return out;
}

// Shows the stored pair from one side. Impulse, relative velocity and normals are stored for A, so
// B gets them negated: (0, 5, 0) on A reads (0, -5, 0) on B.
Collision MakeCollision(const ContactPair& p, bool forA) {
    const Side& other = forA ? p.b : p.a;
    Collision c;
    c.collider = other.collider.Get();
    c.rigidbody = other.rigidbody.Get();
    // The body's object stands for the whole thing that was hit; without a live body the
    // collider's own object is reported.
    c.gameObject = c.rigidbody ? other.bodyObject.Get() : other.colliderObject.Get();
    c.transform = c.gameObject ? c.gameObject->GetTransform() : nullptr;
    c.impulse = forA ? p.impulseOnA : -p.impulseOnA;
    c.relativeVelocity = forA ? p.relativeVelocityA : -p.relativeVelocityA;
    c.contacts.reserve(p.contacts.size());
    for (const StoredContact& s : p.contacts) {
        ContactPoint cp;
        cp.point = s.point;
        cp.normal = forA ? s.normal : -s.normal;
        cp.separation = s.separation;
        cp.thisCollider = forA ? s.a.Get() : s.b.Get();
        cp.otherCollider = forA ? s.b.Get() : s.a.Get();
        c.contacts.push_back(cp);
    }
    return c;
}

template <class F>
void ForBehaviours(GameObject* g, F&& fn) {
    // Collision and trigger messages reach disabled behaviours too, so a script can switch
    // itself on when hit; the list is copied because a handler may add components.
    for (Behaviour* b : g->GetComponents<Behaviour>()) fn(b);
}

}  // namespace

// Sends the queued events to the scripts in queue order. Handlers run outside the step, so they
// may add, remove or destroy components.
void PhysicsWorldImpl::Deliver() {
    if (queue.empty()) return;
    std::vector<QueuedEvent> events;
    // The queue is taken over first: an event queued by a handler's action waits for the next
    // delivery and cannot disturb this loop.
    events.swap(queue);
    for (QueuedEvent& e : events) {
        switch (e.type) {
            case QueuedEvent::Type::TriggerEnter:
            case QueuedEvent::Type::TriggerExit: {
                bool enter = e.type == QueuedEvent::Type::TriggerEnter;
                for (int side = 0; side < 2; ++side) {
                    const Side& self = side == 0 ? e.trigger.a : e.trigger.b;
                    const Side& other = side == 0 ? e.trigger.b : e.trigger.a;
                    // Receivers are worked out at this moment, so objects deactivated or destroyed
                    // by an earlier handler are passed over.
                    for (GameObject* g : Receivers(self))
                        ForBehaviours(g, [&](Behaviour* b) {
                            // Resolved again for each behaviour because the previous handler may
                            // have destroyed the collider; the handler can therefore be given
                            // null.
                            Collider* oc = other.collider.Get();
                            if (enter)
                                Guarded("OnTriggerEnter", b, [&] { b->OnTriggerEnter(oc); });
                            else
                                Guarded("OnTriggerExit", b, [&] { b->OnTriggerExit(oc); });
                        });
                }
                break;
            }
            case QueuedEvent::Type::CollisionEnter:
            case QueuedEvent::Type::CollisionExit: {
                bool enter = e.type == QueuedEvent::Type::CollisionEnter;
                for (int side = 0; side < 2; ++side) {
                    const Side& self = side == 0 ? e.contact.a : e.contact.b;
                    auto receivers = Receivers(self);
                    if (receivers.empty()) continue;
                    Collision c = MakeCollision(e.contact, side == 0);
                    for (GameObject* g : receivers)
                        ForBehaviours(g, [&](Behaviour* b) {
                            if (enter)
                                Guarded("OnCollisionEnter", b, [&] { b->OnCollisionEnter(c); });
                            else
                                Guarded("OnCollisionExit", b, [&] { b->OnCollisionExit(c); });
                        });
                }
                break;
            }
            case QueuedEvent::Type::JointBreak: {
                Joint* j = e.joint.Get();
                // A joint destroyed since it broke sends nothing.
                if (!j) break;
                GameObject* g = j->GetGameObject();
                ForBehaviours(
                    g, [&](Behaviour* b) { Guarded("OnJointBreak", b, [&] { b->OnJointBreak(e.force); }); });
                // The handle is resolved a second time since an OnJointBreak handler may have
                // destroyed the joint.
                if ((j = e.joint.Get())) {
                    j->onBreak.Invoke(e.force);
                    Object::Destroy(j);
                }
                break;
            }
        }
    }
}

}  // namespace engine
