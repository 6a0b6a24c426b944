// The content the program shows: the built-in resource set as ShowContent views.
#pragma once

#include "show/show_content.h"

namespace md::show {

const ShowContent& builtin_show_content();

} // namespace md::show
