// The error of authored data that cannot be used, naming the file and the field.
#pragma once

#include <stdexcept>

namespace zel {

class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace zel
