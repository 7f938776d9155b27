#pragma once

// The accessibility layer in one include: elements, values, errors, names and
// the screens the geometry works against.
#include "platform/accessibility/Backend.h"
#include "platform/accessibility/Element.h"
#include "platform/accessibility/Error.h"
#include "platform/accessibility/Names.h"
#include "platform/accessibility/ScreenFrames.h"
#include "platform/accessibility/Value.h"
