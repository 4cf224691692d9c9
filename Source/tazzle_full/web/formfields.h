// CFormFields: the ordered (name, value) pairs of a multipart form, as the
// HTTP request functions send them and the sharing protocol lists them; also
// the (field name, file path) pairs of a form's file parts.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tazzle {

using CFormFields = std::vector<std::pair<std::string, std::string>>;

}  // namespace tazzle
