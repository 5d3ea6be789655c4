/*
 * Subscribes to the xCollider beside it and forwards what it reports to Fire, until OnDestroy
 * unsubscribes through the stored handle.
 */
#include "motion/OnCollider.h"

namespace Quarn {

namespace {
const Engine::Registered<OnCollider> registered("OnCollider");
}

void OnCollider::Awake() {
    if (isRegistered) return;
    xCollider* x = gameObject().GetComponent<xCollider>();
    if (!x) return;
    x->onCollider.Add(this, &OnCollider::Heard);
    source = x;
    // Set only after subscribing, so a call that found no xCollider can be repeated.
    isRegistered = true;
}

void OnCollider::OnDestroy() {
    if (xCollider* x = source.Get()) x->onCollider.Remove(this, &OnCollider::Heard);
}

void OnCollider::Heard(xCollider& other, bool begun) {
    Fire(other.gameObject(), begun);
}

}  // namespace Quarn
