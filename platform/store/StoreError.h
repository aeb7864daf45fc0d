#pragma once
// Raised when the saved-progress store cannot be opened at all (a folder or file that cannot be
// written). The message names the path; the program shows it and stops start-up.
#include <stdexcept>

namespace rx {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace rx
