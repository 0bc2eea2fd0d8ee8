#include "NavFixture.h"
