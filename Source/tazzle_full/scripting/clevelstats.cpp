/*
 * Moves one statistics record to or from the XML element the serializer stands on, through a
 * single list of bindings, so a field added to it is covered both ways.
 */
#include "tazzle_full/scripting/clevelstats.h"

#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

void CLevelStats::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  vemo::XmlBindAttribute(serializer, "time", &time);
  vemo::XmlBindAttribute(serializer, "drawn_objects", &drawn_objects);
  vemo::XmlBindAttribute(serializer, "drawn_ropes", &drawn_ropes);
  vemo::XmlBindAttribute(serializer, "clicked_ball", &clicked_ball);
  vemo::XmlBindAttribute(serializer, "drawn_pins", &drawn_pins);
  vemo::XmlBindAttribute(serializer, "drawing_under_the_ball", &drawing_under_the_ball);
  vemo::XmlBindAttribute(serializer, "erased_objects", &erased_objects);
  vemo::XmlBindAttribute(serializer, "has_awesome_solution", &has_awesome_solution);
  // The flag is not stored, so the caller sets it before reading as well as writing; without it
  // the three texts keep their present values.
  if (!withFileNames) return;
  BindEscapedText(serializer, "LevelFilename", &LevelFilename);
  BindEscapedText(serializer, "PlaybackFile", &PlaybackFile);
  BindEscapedText(serializer, "Version", &Version);
}

}  // namespace tazzle
