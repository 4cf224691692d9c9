/*
 * Creates, updates and destroys contacts as the broad phase reports pairs. A pair's pointer, a
 * real contact or the shared null contact, comes back when the pair ends and decides what is done.
 * Real contacts sit in the world's list for their whole life, but in the two bodies' lists only
 * while their manifold has points, a rule that Collide keeps and DestroyContact relies on. Collide
 * first cuts motion back to the times of impact that rbConservative leaves in m_toi, then
 * evaluates manifolds at those poses.
 */
#include "Dynamics/rbContactManager.h"

#include <cstring>

#include "Collision/Shapes/rbShape.h"
#include "Collision/rbCollision.h"
#include "Dynamics/Joints/rbJoint.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

namespace {

// Pushes one node onto the front of each body's list. The nodes must not be linked already: a node
// that is still the head would become its own next.
void LinkNodes(rbContact* c) {
  rbBody* body1 = c->m_shape1->m_body;
  rbBody* body2 = c->m_shape2->m_body;

  c->m_node1.contact = c;
  c->m_node1.other = body2;
  c->m_node1.prev = nullptr;
  c->m_node1.next = body1->m_contactList;
  if (body1->m_contactList) body1->m_contactList->prev = &c->m_node1;
  body1->m_contactList = &c->m_node1;

  c->m_node2.contact = c;
  c->m_node2.other = body1;
  c->m_node2.prev = nullptr;
  c->m_node2.next = body2->m_contactList;
  if (body2->m_contactList) body2->m_contactList->prev = &c->m_node2;
  body2->m_contactList = &c->m_node2;
}

void UnlinkNode(rbContactNode* node, rbBody* body) {
  if (node->prev) node->prev->next = node->next;
  if (node->next) node->next->prev = node->prev;
  // Has to run before node->next is cleared, or the rest of the body's list would be lost.
  if (node == body->m_contactList) body->m_contactList = node->next;
  node->prev = nullptr;
  node->next = nullptr;
}

void UnlinkNodes(rbContact* c) {
  UnlinkNode(&c->m_node1, c->m_shape1->m_body);
  UnlinkNode(&c->m_node2, c->m_shape2->m_body);
}

bool BothAsleep(const rbContact* c) {
  return c->m_shape1->m_body->IsSleeping() && c->m_shape2->m_body->IsSleeping();
}

}  // namespace

void* rbContactManager::PairAdded(void* proxyUserData1, void* proxyUserData2) {
  rbShape* shape1 = static_cast<rbShape*>(proxyUserData1);
  rbShape* shape2 = static_cast<rbShape*>(proxyUserData2);
  // Refused pairs get the null contact's address, which PairRemoved recognises and ignores.
  if (!shape1 || !shape2) return &m_nullContact;

  rbBody* body1 = shape1->m_body;
  rbBody* body2 = shape2->m_body;

  if (body1->IsStatic() && body2->IsStatic()) return &m_nullContact;
  if (body1 == body2) return &m_nullContact;

  // Only the first joint between the two bodies decides.
  for (rbJointNode* jn = body2->m_jointList; jn; jn = jn->next) {
    if (jn->other == body1) {
      if (!jn->joint->m_collideConnected) return &m_nullContact;
      break;
    }
  }

  if (m_world->m_filter && !m_world->m_filter->ShouldCollide(shape1, shape2)) return &m_nullContact;

  // A static body goes first, so the dynamic body is body 2.
  if (body2->m_invMass == 0.0f) {
    rbShape* tmp = shape1;
    shape1 = shape2;
    shape2 = tmp;
  }

  rbContact* c = rbContact::Create(shape1, shape2, &m_world->m_blockAllocator);
  if (!c) return &m_nullContact;

  c->m_prev = nullptr;
  c->m_next = m_world->m_contactList;
  if (m_world->m_contactList) m_world->m_contactList->m_prev = c;
  m_world->m_contactList = c;
  ++m_world->m_contactCount;
  // The bodies' lists do not hold the contact yet; Collide links it when Evaluate first gives it
  // points.
  return c;
}

void rbContactManager::PairRemoved(void*, void*, void* pairUserData) {
  if (!pairUserData || pairUserData == &m_nullContact) return;
  rbContact* c = static_cast<rbContact*>(pairUserData);
  if (m_destroyImmediate) {
    DestroyContact(c);
  } else {
    // A marked contact stays in the world's list, and Collide goes on evaluating it, until one of
    // the clean-up methods destroys it.
    c->m_flags |= rbContact::e_destroyFlag;
  }
}

void rbContactManager::DestroyContact(rbContact* c) {
  if (c->m_prev) c->m_prev->m_next = c->m_next;
  if (c->m_next) c->m_next->m_prev = c->m_prev;
  if (c == m_world->m_contactList) m_world->m_contactList = c->m_next;
  c->m_prev = nullptr;
  c->m_next = nullptr;

  // Only a touching contact has linked nodes. Its bodies are woken because they may lose a
  // support, and both must still exist here.
  if (c->m_manifoldCount > 0) {
    c->m_shape1->m_body->WakeUp();
    c->m_shape2->m_body->WakeUp();
    UnlinkNodes(c);
  }

  rbContact::Destroy(c, &m_world->m_blockAllocator);
  --m_world->m_contactCount;
}

void rbContactManager::CleanContactList() {
  rbContact* c = m_world->m_contactList;
  while (c) {
    // Read first, since DestroyContact clears m_next and gives the contact up.
    rbContact* next = c->m_next;
    if (c->m_flags & rbContact::e_destroyFlag) DestroyContact(c);
    c = next;
  }
}

void rbContactManager::CleanContactsOf(const rbBody* body) {
  rbContact* c = m_world->m_contactList;
  while (c) {
    rbContact* next = c->m_next;
    if ((c->m_flags & rbContact::e_destroyFlag) &&
        (c->m_shape1->m_body == body || c->m_shape2->m_body == body)) {
      DestroyContact(c);
    }
    c = next;
  }
}

void rbContactManager::Collide(const rbTimeStep* step) {
  if (step->dt > 0.0f && rbWorld::s_enablePositionCorrection) {
    // Bodies the listener marked for destruction in this step are out of the
    // body list, but their contacts are evaluated below and solved in the
    // positions pass: they take part in the pass as the live bodies do, so
    // that their shapes end where their bodies are.
    auto forEachBody = [this](auto&& visit) {
      for (rbBody* b = m_world->m_bodyList; b; b = b->m_next) visit(b);
      for (rbBody* b = m_world->m_bodyDestroyList; b; b = b->m_next) visit(b);
    };
    forEachBody([](rbBody* b) {
      // rbConservative only ever lowers m_toi, so each step has to start again from the full 1.
      b->m_toi = 1.0f;
      if (b->IsSleeping()) {
        b->m_flags |= rbBody::e_toiFixedFlag;
      } else {
        b->m_flags &= ~rbBody::e_toiFixedFlag;
      }
    });

    // Each round settles the bodies of the earliest impact; a round that finds
    // none ends the pass. Every round fixes at least one more body.
    for (;;) {
      float minToi = 1.0f;
      rbContact* best = nullptr;
      for (rbContact* c = m_world->m_contactList; c; c = c->m_next) {
        if (BothAsleep(c)) continue;
        // Also lowers m_toi of both bodies, even when this contact is not the earliest.
        float t = rbConservative(c->m_shape1, c->m_shape2);
        if (t < minToi) {
          minToi = t;
          best = c;
        }
      }
      if (!best) break;
      // With both bodies fixed rbConservative returns 1 for this pair, so later rounds cannot pick
      // it again.
      best->m_shape1->m_body->m_flags |= rbBody::e_toiFixedFlag;
      best->m_shape2->m_body->m_flags |= rbBody::e_toiFixedFlag;
    }

    forEachBody([](rbBody* b) {
      if (b->m_flags & (rbBody::e_frozenFlag | rbBody::e_sleepFlag)) return;
      float t = b->m_toi;
      const float rotation = b->m_rotation;
      // Blends between the poses at the start and end of the step: from 0 to 8 with t = 0.25 gives
      // 2.
      b->m_position = t * b->m_position + (1.0f - t) * b->m_position0;
      b->m_rotation = (1.0f - t) * b->m_rotation0 + t * b->m_rotation;
      // With t = 1 the rotation mostly keeps every bit, and so does its
      // matrix.
      if (std::memcmp(&rotation, &b->m_rotation, sizeof rotation) != 0) b->m_R.Set(b->m_rotation);
      b->QuickSyncShapes();
    });
  }

  for (rbContact* c = m_world->m_contactList; c; c = c->m_next) {
    if (BothAsleep(c)) continue;
    int32_t oldCount = c->m_manifoldCount;
    c->Evaluate();
    int32_t newCount = c->m_manifoldCount;
    // Only a change between no points and some touches the lists: 0 to 2 links, 2 to 1 does
    // nothing, 1 to 0 unlinks.
    if (oldCount == 0 && newCount > 0) {
      LinkNodes(c);
    } else if (oldCount > 0 && newCount == 0) {
      UnlinkNodes(c);
    }
  }
}

// Conservative advancement: moves both shapes forward by the gap divided by a bound on their
// closing speed, measures again, and repeats until they nearly touch.
float rbConservative(rbShape* shape1, rbShape* shape2) {
  rbBody* body1 = shape1->m_body;
  rbBody* body2 = shape2->m_body;

  const uint32_t advanced = rbBody::e_staticFlag | rbBody::e_continuousFlag;
  // Two bodies that are neither static nor continuous are not advanced against each other, and
  // their m_toi stays as it is.
  if (!(body1->m_flags & advanced) && !(body2->m_flags & advanced)) return 1.0f;
  if ((body1->m_flags & rbBody::e_toiFixedFlag) && (body2->m_flags & rbBody::e_toiFixedFlag))
    return 1.0f;

  // Start pose and displacement over the step of each body; a settled body
  // stays where it was settled.
  rbVec2 x1, d1, x2, d2;
  float a1, dr1, a2, dr2;
  if (body1->m_flags & rbBody::e_toiFixedFlag) {
    float t = body1->m_toi;
    x1 = t * body1->m_position + (1.0f - t) * body1->m_position0;
    a1 = t * body1->m_rotation + (1.0f - t) * body1->m_rotation0;
    d1.SetZero();
    dr1 = 0.0f;
  } else {
    x1 = body1->m_position0;
    a1 = body1->m_rotation0;
    d1 = body1->m_position - body1->m_position0;
    dr1 = body1->m_rotation - body1->m_rotation0;
  }
  if (body2->m_flags & rbBody::e_toiFixedFlag) {
    float t = body2->m_toi;
    x2 = t * body2->m_position + (1.0f - t) * body2->m_position0;
    a2 = t * body2->m_rotation + (1.0f - t) * body2->m_rotation0;
    d2.SetZero();
    dr2 = 0.0f;
  } else {
    x2 = body2->m_position0;
    a2 = body2->m_rotation0;
    d2 = body2->m_position - body2->m_position0;
    dr2 = body2->m_rotation - body2->m_rotation0;
  }

  // The shapes serve as scratch from here on; Collide sets their poses again for bodies neither
  // frozen nor asleep.
  shape1->QuickSync(x1, rbMat22(a1));
  shape2->QuickSync(x2, rbMat22(a2));

  const int32_t maxIterations = 50;
  float t = 0.0f;
  float denominator = 0.0f;
  float result = 0.0f;
  bool stopped = false;
  for (int32_t i = 0; i < maxIterations; ++i) {
    rbVec2 p1, p2;
    float distance = rbDistance(&p1, &p2, shape1, shape2);

    if (distance < rb_linearSlop) {
      // Touching at the start of the step needs no advancement.
      result = i == 0 ? 1.0f : t;
      stopped = true;
      break;
    }

    if (i == 0) {
      rbVec2 n = p2 - p1;
      n.Normalize();
      // Closing distance over the whole step: the approach along the normal plus the most that
      // each turn can sweep at the shape's largest radius. It is computed once and reused in later
      // rounds.
      denominator =
          rbDot(n, d1 - d2) + rbAbs(dr1) * shape1->m_maxRadius + rbAbs(dr2) * shape2->m_maxRadius;
      if (rbAbs(denominator) < rb_epsilon) {
        result = 1.0f;
        stopped = true;
        break;
      }
    }

    // A gap of 4 closing at 8 per step gives t = 0.5. A negative value means the shapes separate,
    // one above 1 that they do not meet in this step.
    float newT = t + distance / denominator;
    if (newT < 0.0f || newT > 1.0f) {
      result = 1.0f;
      stopped = true;
      break;
    }
    // Stops when a round hardly advances: from t = 0.5 the next value must reach about 0.500006.
    if (newT < t * 1.0000119f) {
      result = t;
      stopped = true;
      break;
    }

    t = newT;
    shape1->QuickSync(x1 + t * d1, rbMat22(a1 + t * dr1));
    shape2->QuickSync(x2 + t * d2, rbMat22(a2 + t * dr2));
  }
  // All iterations were used up, so the time reached so far stands.
  if (!stopped) result = t;

  // A body in several contacts keeps its earliest time; a result of 1 changes nothing.
  body1->m_toi = rbMin(body1->m_toi, result);
  body2->m_toi = rbMin(body2->m_toi, result);
  return result;
}
