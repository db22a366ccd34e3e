// The page's constants: the facts its scripts share with the player, written as a script
// from the C++ tables when the page is built.
#pragma once
#include <string>

namespace kelmo::webtools {

// The text of constants.js: one frozen object, KelmoConstants.
std::string PageConstantsScript();

}  // namespace kelmo::webtools
