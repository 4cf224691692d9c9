// This display test program's sanitizer settings.
#include "support/displayleaks.h"
