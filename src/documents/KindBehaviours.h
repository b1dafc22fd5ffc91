#pragma once
// The behaviour of each document kind that is built, by kind name. Screens
// keep their own instance; tools and services that post by kind name ask here.
#include "documents/KindBehaviour.h"

#include <memory>

namespace doc {
// A new behaviour of the kind, or nullptr when the kind has no posting yet.
std::unique_ptr<KindBehaviour> behaviourFor(const QString& kindName);
}
