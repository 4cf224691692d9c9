// The printable digest: a short fingerprint of some bytes, exactly as many
// characters long as asked, each from 32 (space) to 125. Equal inputs give
// equal texts. It is no cryptographic hash: a byte b and the byte 256 - b have
// the same effect, and anyone can forge a match. The game keeps these texts in
// its files and compares them with new ones later, so the digest's constants
// must never change.
//
// Empty input, or a length of 0 or less, gives the empty text. Stateless.
#pragma once

#include <string>

#include "vemo/io/bytebuffer.h"

namespace vemo {

std::string DigestBuffer(const CByteBuffer& buffer, int length);
std::string DigestString(const std::string& text, int length);
// The file is read with carriage returns before every bare line feed, so LF
// and CR LF files digest alike. An unreadable file digests to the empty text
// (and its error line is logged).
std::string DigestFile(const std::string& fileName, int length);

}  // namespace vemo
