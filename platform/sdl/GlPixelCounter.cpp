/*
 * Recycles GL sample queries: Begin takes one from the free list or makes one, End closes it, and
 * Collect reads every pending result into its pass and frees the query for reuse.
 */
#include "platform/sdl/GlPixelCounter.h"

namespace rx {

GlPixelCounter::~GlPixelCounter() {
  for (const auto& [query, pass] : pending_) free_.push_back(query);
  if (!free_.empty()) glDeleteQueries(static_cast<GLsizei>(free_.size()), free_.data());
}

void GlPixelCounter::Begin(GlPassStats& pass) {
  if (!on_ || open_) return;
  GLuint query = 0;
  if (free_.empty()) {
    glGenQueries(1, &query);
  } else {
    query = free_.back();
    free_.pop_back();
  }
  glBeginQuery(GL_SAMPLES_PASSED, query);
  // The pass is kept by address, so it must outlive the next Collect.
  pending_.push_back({query, &pass});
  open_ = true;
}

void GlPixelCounter::End() {
  if (!open_) return;
  glEndQuery(GL_SAMPLES_PASSED);
  open_ = false;
}

void GlPixelCounter::Collect() {
  End();
  for (const auto& [query, pass] : pending_) {
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    pass->pixels += samples;
    free_.push_back(query);
  }
  pending_.clear();
}

}  // namespace rx
