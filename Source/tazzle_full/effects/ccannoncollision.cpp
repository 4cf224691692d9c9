/*
 * Turns a touch on a body into one line of console script for a delayed explosion. OnCollision
 * holds back repeats, asks MakeLine for the text and hands it to the console; an empty text means
 * no firing.
 */
#include "tazzle_full/effects/ccannoncollision.h"

#include <cmath>
#include <sstream>

#include "Dynamics/rbBody.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

std::string CCannonCollision::MakeLine() const {
  if (m_body == nullptr) return std::string();
  const float a = m_body->m_rotation;
  const float rx = relativePosition.x;
  const float ry = relativePosition.y;
  // Turns the offset by the body's rotation, then adds its position: (10, 0) at a quarter turn on
  // a body at (100, 50) gives (100, 60). The point is fixed now and does not follow the body
  // during the delay.
  const float x = rx * std::cos(a) - ry * std::sin(a) + m_body->m_position.x;
  const float y = rx * std::sin(a) + ry * std::cos(a) + m_body->m_position.y;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(explosionRadius) ||
      !std::isfinite(explosionForce))
    return std::string();
  // Every number in a form the console reads back as a number.
  std::ostringstream line;
  line << "SetTimeOut( \"Game::PhysicsAddExplosion(" << FormatConsoleNumber(x) << ", "
       << FormatConsoleNumber(y) << ", " << FormatConsoleNumber(explosionRadius) << ", "
       << FormatConsoleNumber(explosionForce) << ")\", " << explosionTime << ");";
  return line.str();
}

void CCannonCollision::OnCollision(rbBody*, float, const rbVec2&) {
  if (m_body == nullptr) return;
  const unsigned int now = vemo::CGlobalAppTimer::GetSingletonPtr()->GetMilliseconds();
  // The rest time in 64 bits: a time near the top of its range must not wrap
  // round to a short one.
  const unsigned long long rest = static_cast<unsigned long long>(explosionTime) + 1000ULL;
  // Unsigned subtraction stays right when the counter wraps: 5 - 4294967290 is 11. With an
  // explosionTime of 500, a gap of 1500 is refused and 1501 fires.
  if (static_cast<unsigned int>(now - lastFiring) <= rest) return;
  const std::string line = MakeLine();
  if (line.empty()) return;
  // Set before the console is looked up, so an attempt without a console also starts the rest.
  lastFiring = now;
  if (!vemo::CApplicationFactory::HasInstance()) return;
  vemo::CConsole* console = vemo::CApplicationFactory::GetSingletonPtr()->GetConsole();
  if (console != nullptr) console->Execute(line, false);
}

void CCannonCollision::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  std::string type = GetType();
  vemo::XmlBindAttribute(serializer, "type", &type);
  vemo::XmlBindObject(serializer, "RelativePosition", &relativePosition);
  vemo::XmlBindValue(serializer, "ExplosionRadius", &explosionRadius);
  vemo::XmlBindValue(serializer, "ExplosionForce", &explosionForce);
  vemo::XmlBindValue(serializer, "ExplosionTime", &explosionTime);
  if (serializer->IsReading()) lastFiring = 0;
}

}  // namespace tazzle
