/*
 * Keeps the installed device as a bare pointer; installing null removes it.
 */
#include "platform/audio/AudioBackend.h"

namespace rx {
namespace {
AudioBackend* gBackend = nullptr;
}  // namespace

void AudioBackend::Install(AudioBackend* backend) { gBackend = backend; }
AudioBackend* AudioBackend::Installed() { return gBackend; }

}  // namespace rx
