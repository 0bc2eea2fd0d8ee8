// Trigger volumes: which pairs overlap after each physics step, and their notifications.
#include <algorithm>
#include <utility>

#include "core/SceneObject.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "physics/VolumeListener.h"
#include "physics/detail/BulletBackend.h"
#include "physics/detail/Notify.h"

namespace shadeon::detail {

namespace {

enum class VolumeEvent { Enter, Stay, Leave };

// Holds references and registration orders instead of entry pointers, because a listener told
// earlier may have destroyed or re-registered either collider before this notice is delivered.
struct Notice {
    VolumeEvent kind;
    uint64_t orderA, orderB;
    Ref<Collider> a, b;
};

bool keyLess(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) { return a1 != a2 ? a1 < a2 : b1 < b2; }

// Tells the behaviours of `self`'s party (its object, and its rigid body's object when that is
// another one) about `other`.
void notifyParty(Collider& self, Collider& other, VolumeEvent kind) {
    const char* step = kind == VolumeEvent::Enter ? "volume enter" : kind == VolumeEvent::Stay ? "volume stay" : "volume leave";
    const Ref<Collider> otherRef(&other);
    auto call = [&](VolumeListener& listener) {
        // Looked up again for each listener, as the one before may have destroyed the other
        // collider.
        Collider* o = otherRef.get();
        if (!o) return;
        if (kind == VolumeEvent::Enter) listener.onVolumeEnter(*o);
        else if (kind == VolumeEvent::Stay) listener.onVolumeStay(*o);
        else listener.onVolumeLeave(*o);
    };
    SceneObject& own = self.object();
    const RigidBody* body = self.attachedBody();
    // Taken before the first notification: its listeners may destroy self or the body, so neither
    // is touched afterwards.
    const Ref<SceneObject> bodyObject(body && &body->object() != &own ? &body->object() : nullptr);
    notifyObject<VolumeListener>(own, step, call);
    if (SceneObject* o = bodyObject.get()) notifyObject<VolumeListener>(*o, step, call);
}


}  // namespace

bool BulletBackend::isMover(const ColliderEntry& e) const {
    return e.controller || e.body || e.collider->movingParty_;
}

// Rebuilds the mover list and trigger count only when marked dirty. movers_ holds plain pointers
// into colliders_, so a change to the registered colliders has to set the flag before the list is
// used again.
void BulletBackend::refreshMovers() {
    if (!moversDirty_) return;
    moversDirty_ = false;
    movers_.clear();
    triggerCount_ = 0;
    for (const auto& e : colliders_) {
        if (isMover(*e)) movers_.push_back(e.get());
        triggerCount_ += e->trigger ? 1 : 0;
    }
}

// Collects the overlapping pairs, sorts them by registration order, merges them with the sorted
// pairs of the last step to get the notices, and delivers these last, when no list is being walked
// that a listener could change.
void BulletBackend::updateVolumes() {
    sync();
    refreshMovers();
    // Every pair has a trigger in it: without one, and none left from the last step, nothing to do.
    if (triggerCount_ == 0 && pairs_.empty()) return;

    // Pairs overlapping now: each moving party against what its bounds touch (only triggers,
    // unless it is one itself).
    std::vector<std::pair<ColliderEntry*, ColliderEntry*>> found;
    for (ColliderEntry* m : movers_) {
        const btBroadphaseProxy* proxy = m->object.getBroadphaseHandle();
        if (!proxy) continue;
        candidates_.clear();
        // Triggers are all in the volumes' broadphase; a trigger that moves meets the rest too.
        const auto gather = [&](const btBroadphaseProxy* p, const btDbvtVolume&) {
            ColliderEntry* e = colliderOf(p);
            if (e) candidates_.push_back(e);
        };
        walk_.box(*volumePhase_, proxy->m_aabbMin, proxy->m_aabbMax, gather);
        if (m->trigger) walk_.box(*broadphase_, proxy->m_aabbMin, proxy->m_aabbMax, gather);
        for (ColliderEntry* c : candidates_) {
            if (c == m || !(m->trigger || c->trigger)) continue;
            // With movers of order 3 and 7, the pass of 7 skips 3 and the pass of 3 keeps 7. A
            // candidate that is no mover has no pass of its own, so it is kept whatever its order.
            if (isMover(*c) && c->order < m->order) continue;  // that mover's own pass finds the pair
            if (m->body && m->body == c->body) continue;
            if (&m->collider->object() == &c->collider->object()) continue;
            if (!layersCollide(m->collider->object().layer(), c->collider->object().layer())) continue;
            if (!overlapping(*m, *c)) continue;
            // The lower order goes first, so a pair has the same key whichever side found it.
            found.emplace_back(m->order < c->order ? std::make_pair(m, c) : std::make_pair(c, m));
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        return keyLess(x.first->order, x.second->order, y.first->order, y.second->order);
    });
    // A pair left in twice would match the old list once and then count as new.
    found.erase(std::unique(found.begin(), found.end()), found.end());

    // Against the pairs of the last step: enter, stay, leave, in pair order.
    std::vector<VolumePair> next;
    next.reserve(found.size());
    std::vector<Notice> notices;
    std::size_t i = 0, j = 0;
    // Both lists are sorted by the same key, so one pass is enough. Old (1,4), (2,5) against found
    // (2,5), (3,6) gives leave for (1,4), stay for (2,5) and enter for (3,6), if the old pairs had
    // been entered.
    while (i < pairs_.size() || j < found.size()) {
        const bool oldFirst =
            j == found.size() ||
            (i < pairs_.size() && keyLess(pairs_[i].orderA, pairs_[i].orderB, found[j].first->order, found[j].second->order));
        const bool newFirst =
            !oldFirst && (i == pairs_.size() ||
                          keyLess(found[j].first->order, found[j].second->order, pairs_[i].orderA, pairs_[i].orderB));
        if (oldFirst) {
            const VolumePair& p = pairs_[i++];
            // A pair whose enter was not delivered ends silently, so listeners get no leave
            // without an enter.
            if (p.entered) notices.push_back({VolumeEvent::Leave, p.orderA, p.orderB, p.a, p.b});
        } else if (newFirst) {
            const auto& [a, b] = found[j++];
            next.push_back({a->order, b->order, a->ref, b->ref, false});
            notices.push_back({VolumeEvent::Enter, a->order, b->order, a->ref, b->ref});
        } else {
            next.push_back(pairs_[i++]);
            ++j;
            const VolumePair& p = next.back();
            // An enter skipped at delivery in an earlier step is tried again here while the pair
            // still overlaps.
            notices.push_back({p.entered ? VolumeEvent::Stay : VolumeEvent::Enter, p.orderA, p.orderB, p.a, p.b});
        }
    }
    // Must come before delivery, which looks pairs up in pairs_ and marks them entered there.
    pairs_ = std::move(next);

    // The order is compared because the same collider may have come back under a new registration.
    auto live = [](const Ref<Collider>& ref, uint64_t order) {
        const Collider* c = ref.get();
        return c && c->entry_ && c->entry_->order == order;
    };
    for (const Notice& n : notices) {
        if (!n.a.get() || !n.b.get()) continue;
        if (n.kind != VolumeEvent::Leave) {
            // Both must still take part as the same registration (not re-enabled in between).
            if (!live(n.a, n.orderA) || !live(n.b, n.orderB)) continue;
            // Searched afresh for each notice, since a listener may have caused pairs to be
            // erased; an index kept from the merge could then point at the wrong one. A pair no
            // longer listed gets no notice.
            auto it = std::lower_bound(pairs_.begin(), pairs_.end(), n, [](const VolumePair& p, const Notice& k) {
                return keyLess(p.orderA, p.orderB, k.orderA, k.orderB);
            });
            if (it == pairs_.end() || it->orderA != n.orderA || it->orderB != n.orderB) continue;
            // Set before the listeners run, so that if one of them ends the pair, leaveAll sees it
            // as entered and queues the leave.
            it->entered = true;
        }
        notifyParty(*n.a.get(), *n.b.get(), n.kind);
        if (!n.a.get() || !n.b.get()) continue;
        // The first party's listeners may have ended the pair. A leave still goes to the second
        // party as long as both colliders exist.
        if (n.kind != VolumeEvent::Leave && (!live(n.a, n.orderA) || !live(n.b, n.orderB))) continue;
        notifyParty(*n.b.get(), *n.a.get(), n.kind);
    }
}

// Drops all pairs of this registration and queues a leave for those already entered. Nothing is
// notified here, so no listener runs while pairs_ is being edited; deliverLeaves does that later.
void BulletBackend::leaveAll(ColliderEntry& e) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->orderA != e.order && it->orderB != e.order) {
            ++it;
            continue;
        }
        if (it->entered) {
            // Remembers which side had the lower order, so the leave reaches the parties in the
            // same order as the enter did.
            const bool selfFirst = it->orderA == e.order;
            pendingLeaves_.push_back({e.ref, selfFirst ? it->b : it->a, selfFirst});
        }
        it = pairs_.erase(it);
    }
}

void BulletBackend::deliverLeaves() {
    std::vector<PendingLeave> batch;
    // Swapped out first, so leaves queued by the listeners wait for the next call instead of
    // growing the list under this loop.
    batch.swap(pendingLeaves_);
    for (const PendingLeave& l : batch) {
        const Ref<Collider>& first = l.selfFirst ? l.self : l.other;
        const Ref<Collider>& second = l.selfFirst ? l.other : l.self;
        if (!first.get() || !second.get()) continue;
        notifyParty(*first.get(), *second.get(), VolumeEvent::Leave);
        if (!first.get() || !second.get()) continue;
        notifyParty(*second.get(), *first.get(), VolumeEvent::Leave);
    }
}

}  // namespace shadeon::detail
