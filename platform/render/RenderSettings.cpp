/*
 * Returns a reference into the current engine's RenderSystem, so changes take effect in place.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace rx {

RenderSettings& RenderSettings::Current() { return Engine::Current().System<RenderSystem>().settings; }

}  // namespace rx
