#include "engine/platform/RuntimeParts.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// The one piece of process state: which runtime is current on this thread. The runtimes alive
// are found from it through their own links, so nothing else needs to list them.
thread_local RuntimeParts* tCurrent = nullptr;

}  // namespace

RuntimeParts::RuntimeParts() {
  if (tCurrent) {
    RuntimeParts* newest = tCurrent;
    while (newest->newer_) newest = newest->newer_;
    newest->newer_ = this;
    older_ = newest;
  }
  tCurrent = this;
}

void RuntimeParts::Retire() {
  if (older_) older_->newer_ = newer_;
  if (newer_) newer_->older_ = older_;
  RuntimeParts* newest = newer_ ? newer_ : older_;
  while (newest && newest->newer_) newest = newest->newer_;
  older_ = newer_ = nullptr;
  if (tCurrent == this) tCurrent = newest;
}

RuntimeParts::CurrentScope::CurrentScope(RuntimeParts& runtime) : previous_(tCurrent) { tCurrent = &runtime; }

RuntimeParts::CurrentScope::~CurrentScope() {
  // A runtime that ended inside the scope is not handed back: only one still linked to the
  // current one (or none, when there was none before) is.
  bool previousLives = previous_ == nullptr;
  RuntimeParts* newest = tCurrent;
  for (RuntimeParts* r = tCurrent; r; r = r->older_) previousLives = previousLives || r == previous_;
  for (RuntimeParts* r = tCurrent; r; r = r->newer_) {
    previousLives = previousLives || r == previous_;
    newest = r;
  }
  tCurrent = previousLives ? previous_ : newest;
}

RuntimeParts& RuntimeParts::Current() {
  if (!tCurrent) {
    std::fputs("endzone: no engine runtime is running\n", stderr);
    std::abort();
  }
  return *tCurrent;
}

bool RuntimeParts::HasCurrent() { return tCurrent != nullptr; }

}  // namespace engine
